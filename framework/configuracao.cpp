#include "framework/configuracao.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/text.h"
#include "platform/ui/application.h"

namespace {} // namespace

std::string Configuracao::caminhoArquivo() {
    if (const char* env = std::getenv("OBRIX_CONFIG"); env != nullptr && *env != '\0') return env;
    return platform::ui::ss(platform::ui::application().exeDir()) + "obrix.conf";
}

Configuracao Configuracao::leArquivo(const std::string& caminho) {
    Configuracao c;
    std::ifstream in(caminho);
    std::string linha;
    while (std::getline(in, linha)) {
        const std::string_view l = platform::text::trim(linha);
        if (l.empty() || l.front() == '#') continue;
        const std::size_t igual = l.find('=');
        if (igual == std::string_view::npos) continue;
        c.valores_[platform::text::upper(platform::text::trim(l.substr(0, igual)))] =
            std::string(platform::text::trim(l.substr(igual + 1)));
    }
    return c;
}

const Configuracao& Configuracao::instalacao() {
    static const Configuracao c = leArquivo(caminhoArquivo());
    return c;
}

std::string Configuracao::valor(std::string_view chave) const {
    auto it = valores_.find(platform::text::upper(platform::text::trim(chave)));
    return it == valores_.end() ? std::string() : it->second;
}

bool Configuracao::contem(std::string_view chave) const {
    return valores_.count(platform::text::upper(platform::text::trim(chave))) > 0;
}
