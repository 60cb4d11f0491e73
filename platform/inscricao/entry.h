#pragma once

// The outside entry of the state-registration library as the module loads it:
// the file "DllInscE32.Dll" in the application's folder, the entry
// "ConsisteInscricaoEstadual" over two zero-terminated one-byte (Windows-1252)
// texts, the registration and the two-letter state code. It returns 0 for a
// valid registration, 1 for an invalid one and 2 for bad arguments (a null
// pointer, an empty registration, an unknown state).

namespace platform::inscricao {

inline constexpr const char* kLibraryFileName = "DllInscE32.Dll";
inline constexpr const char* kEntryName = "ConsisteInscricaoEstadual";

using ConsisteInscricaoEstadualFn = int (*)(const char* registration, const char* state);

} // namespace platform::inscricao
