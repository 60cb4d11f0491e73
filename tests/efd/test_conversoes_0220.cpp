// 0220 of every generation: a unit the period's items use besides the item's inventory unit has
// its line only with the factor stored for it (OBRIX_MAT.CONVERSAO_UNIDADE); a unit without one
// has no line (no factor is assumed) and the run lists it, so the file is never written with a
// factor nobody recorded. A row per layout code, each in a month of its own year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "support/listagem.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using Texto = std::vector<std::string>;

constexpr const char* kSecao = "Unidades sem Fator de Conversão para a Unidade do Item (registro 0220)";

struct MesDeCompras {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Comércio Ltda", .inscricaoEstadual = "110.042.490.114"});
    std::int64_t fornecedor =
        f.participant({.nome = "Fornecedor Ltda", .inscricaoEstadual = "206.013.570.117"});
    // Screws kept in units, bought by the box of 12 (a stored factor) and by the piece (none).
    std::int64_t parafuso = f.item({.nome = "Parafuso sextavado", .unidade = "UN", .ncm = "73181500"});
    std::int64_t apuracao = 0;

    MesDeCompras(int a, bool primeiraGeracao) : ano(a) {
        f.writer().unit("CX", "Caixa com 12");
        f.writer().unit("PC", "Peça");
        Fator("CX", 12);
        f.document(
            {.empresa = empresa,
             .saida = false,
             .participante = fornecedor,
             .emissao = DateTime::fromCivil(ano, 11, 8),
             .itens = {
                 {.material = parafuso, .unidade = "CX", .quantidade = 3, .valorUnitario = 24, .cfop = 1102},
                 {.material = parafuso,
                  .unidade = "PC",
                  .quantidade = 7,
                  .valorUnitario = 2,
                  .cfop = 1102}}});
        apuracao = f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        if (primeiraGeracao) erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
    }
    void Fator(const std::string& unidade, double fator) {
        platform::db::Params p = Valores({{"m", parafuso}, {"u", unidade}, {"f", fator}});
        f.connection().execute(
            "INSERT INTO OBRIX_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA, FATOR) "
            "VALUES (:m, :u, :f)",
            p);
    }
    ArquivoEFD Gera(const std::string& codigo, const TempDir& dir) {
        const auto caminho = dir / ("efd-" + codigo + ".txt");
        efd::TOpcoesEFD o = Opcoes(empresa, apuracao, caminho.string(), ano, 11);
        o.Empresas = {empresa};
        efdtest::Gera(f.connection(), o, efd::PerfilEFD(codigo));
        ArquivoEFD a = LeArquivoEFD(caminho, codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), Texto{});
        return a;
    }
    // The listing's lines of the section: "material unit".
    Texto Listados(const std::string& codigo) {
        return LinhasDaSecao(f.connection(), efd::PerfilEFD(codigo), DateTime::fromCivil(ano, 11, 1),
                             DateTime::fromCivil(ano, 11, 30), kSecao, "RG_INSCRICAO", " ");
    }
};

Texto Conversoes(const ArquivoEFD& a) {
    Texto v;
    for (const auto& l : a.Registros("0220"))
        v.push_back(l.Campo(1) + " " + l.Campo(2));
    return v;
}

TEST(EfdConversoes0220, AUnitWithoutAStoredFactorIsListedNotWritten) {
    struct Caso {
        std::string codigo;
        int ano;
    };
    const Caso casos[] = {{"004", 2011}, {"007", 2013}, {"009", 2015}, {"010", 2016},
                          {"014", 2020}, {"016", 2022}, {"018", 2024}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        MesDeCompras m(c.ano, c.codigo <= "004");
        const std::string material = std::to_string(m.parafuso);
        TempDir dir;
        // The piece has no factor: the box alone is converted, the piece is listed.
        EXPECT_EQ(Conversoes(m.Gera(c.codigo, dir)), Texto{"CX 12,000000"});
        EXPECT_EQ(m.Listados(c.codigo), Texto{material + " PC"});
        // With its factor recorded the piece has its line and nothing is listed.
        m.Fator("PC", 0.5);
        EXPECT_EQ(Conversoes(m.Gera(c.codigo, dir)), (Texto{"CX 12,000000", "PC 0,500000"}));
        EXPECT_EQ(m.Listados(c.codigo), Texto{});
    }
}

} // namespace
