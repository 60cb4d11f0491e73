#pragma once
// Settings of the installation: the data module's design-time connection parameters
// (server alias, user name, password), the application role's password and the footer
// caption of printed reports. They live in the installation's configuration file, never in
// the source; their values are never logged or shown.
//
// The file is "obrix.conf" in the folder of the host's executable, or the file named by the
// environment variable OBRIX_CONFIG; one "KEY=VALUE" a line, "#" starts a comment line.
// Keys: SERVER NAME, USER NAME, PASSWORD, ROLE PASSWORD, FOOTER CAPTION.
#include <map>
#include <string>
#include <string_view>

class Configuracao {
public:
    // The installation's settings (read once; an absent file gives no settings).
    static const Configuracao& instalacao();
    // Reads a settings file; an absent file gives no settings.
    static Configuracao leArquivo(const std::string& caminho);
    // The path the installation's settings are read from.
    static std::string caminhoArquivo();

    // Value of a key (without regard to case); "" when absent.
    std::string valor(std::string_view chave) const;
    bool contem(std::string_view chave) const;

private:
    std::map<std::string, std::string> valores_; // keys upper case
};
