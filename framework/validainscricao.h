#pragma once
// The state-registration (inscrição estadual) check through the outside library
// "DllInscE32.Dll" and its entry "ConsisteInscricaoEstadual".
#include <string>

// Result of the outside library for the registration in the state (two-letter code);
// callers read 1 as an invalid registration and any other value as valid. "ISENTO"
// (exact) is valid at once (0) without the library. The dots of the registration are
// removed; the library is loaded, by its full path in the application's folder (or in
// CaminhoAplicacao when that is set), and unloaded on every call.
// Raises "DllInscE32.Dll Checagem Inscrição Estadual não carregada" when it does not load
// and "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual"
// when it lacks the entry.
int ValidaInscricaoEstadual(const std::string& inscricao, const std::string& uf);

// The full path the library is loaded from.
std::string CaminhoDllInscricao();
