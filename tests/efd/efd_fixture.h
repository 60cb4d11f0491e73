#pragma once
// A small database for the EFD tests: one company (two codes of one establishment), an
// assessment of November 2024 and helpers that run the engine and read the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "efd/engine/geracao.h"
#include "efd/layouts/blocos.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "support/arquivo_efd.h"
#include "tests/support/banco_demo.h"
#include "tests/support/tempdir.h"

namespace efdtest {

using TempDir = testsupport::TempDir;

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

// The demo month the tests share.
using testsupport::ApuracaoDemo;
using testsupport::BancoDemo;

// The accountant with the e-mail register 0100 requires.
inline std::int64_t Contador(erpdb::Fixture& f) {
    return f.participant({.nome = "Contador de Teste",
                          .tipo = "F",
                          .cpfCnpj = "12345678909",
                          .email = "contador@escritorio.com.br"});
}

// Bound values of a statement by name.
inline platform::db::Params Valores(std::initializer_list<std::pair<const char*, platform::Variant>> v) {
    platform::db::Params p;
    for (const auto& [k, x] : v)
        p.set(k, x);
    return p;
}

// The November file of `ano` of one company by a layout code's row, read back with its table.
inline ArquivoEFD GeraNovembro(platform::db::Connection& c, int empresa, const std::string& codigo, int ano,
                               const TempDir& dir) {
    const auto caminho = dir / ("efd-" + codigo + ".txt");
    efd::TOpcoesEFD o = Opcoes(empresa, 0, caminho.string(), ano, 11);
    o.Empresas = {empresa};
    Gera(c, o, efd::PerfilEFD(codigo));
    return LeArquivoEFD(caminho, codigo);
}

inline std::string Conteudo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace efdtest
