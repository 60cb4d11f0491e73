#pragma once
// Opening a written file in the desktop's office program (the system's default opener
// for the file's type).
#include <functional>
#include <string>

namespace platform::office {

// Hands a file to a program; false when no program took it.
using FileOpener = std::function<bool(const std::string& path)>;

// The desktop's default opener (QDesktopServices, xdg-open on Linux). False without a
// QGuiApplication or when no program is registered for the file.
FileOpener desktopOpener();

// Replaces the opener used by openInOfficeProgram (tests, the headless host); an empty
// function restores the desktop's.
void setFileOpener(FileOpener opener);

// Opens `path`. Raises platform::Error "Arquivo não encontrado: <path>." for a missing
// file and "Nenhum programa instalado para abrir o arquivo <path>." when no program
// opened it.
void openInOfficeProgram(const std::string& path);

} // namespace platform::office
