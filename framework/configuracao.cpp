#include "framework/configuracao.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/ui/application.h"

namespace {

std::string maiusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string_view apara(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string Configuracao::caminhoArquivo() {
    if (const char* env = std::getenv("OBRIX_CONFIG"); env != nullptr && *env != '\0') return env;
    return platform::ui::ss(platform::ui::application().exeDir()) + "obrix.conf";
}

Configuracao Configuracao::leArquivo(const std::string& caminho) {
    Configuracao c;
    std::ifstream in(caminho);
    std::string linha;
    while (std::getline(in, linha)) {
        const std::string_view l = apara(linha);
        if (l.empty() || l.front() == '#') continue;
        const std::size_t igual = l.find('=');
        if (igual == std::string_view::npos) continue;
        c.valores_[maiusculas(apara(l.substr(0, igual)))] = std::string(apara(l.substr(igual + 1)));
    }
    return c;
}

const Configuracao& Configuracao::instalacao() {
    static const Configuracao c = leArquivo(caminhoArquivo());
    return c;
}

std::string Configuracao::valor(std::string_view chave) const {
    auto it = valores_.find(maiusculas(apara(chave)));
    return it == valores_.end() ? std::string() : it->second;
}

bool Configuracao::contem(std::string_view chave) const { return valores_.count(maiusculas(apara(chave))) > 0; }
