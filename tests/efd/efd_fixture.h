#pragma once
// A small database for the EFD tests: one company (two codes of one establishment), an
// assessment of November 2024 and helpers that run the layout-"018" engine and read the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "efd/current/perfil018.h"
#include "efd/engine/geracao.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "support/arquivo_efd.h"

namespace efdtest {

class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("efdtest-" + std::to_string(::getpid()) + "-" + std::to_string(++contador()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& nome) const { return path_ / nome; }
    const std::filesystem::path& path() const { return path_; }
    // Names of the files in the folder (a failed run must leave no temporary file behind).
    std::vector<std::string> arquivos() const {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }

private:
    static int& contador() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

inline efd::TOpcoesEFD Opcoes(int empresa, long long apuracao, const std::string& caminho, int ano = 2024,
                              int mes = 11) {
    efd::TOpcoesEFD o;
    o.CodigoEmpresa = empresa;
    o.IdApuracaoIcms = static_cast<int>(apuracao);
    o.DataInicial = platform::DateTime::fromCivil(ano, mes, 1);
    o.DataFinal = platform::lastDayOfMonth(o.DataInicial);
    o.Caminho = caminho;
    return o;
}

inline void Gera(platform::db::Connection& c, const efd::TOpcoesEFD& o,
                 const efd::TPerfilEFD& perfil = efd::Perfil018()) {
    efd::TGeracaoEFD g(c, perfil, o);
    g.Executa();
}

inline std::string Conteudo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace efdtest
