// The records under each C100 note of the first generation ("002" to "004") read once for the month
// and written in step with C100's cursor: one supplier's two paper notes of the same number, one of
// series 1 and one without series (an empty series sorts after every series, as the database sorts
// it), and between them in that order a note of the same supplier issued in the month but entered in
// the next one, which C100 dates in the next month: each note's complementary information, items and
// analytic lines under its own C100, and none of the note of the next month anywhere.
#include <gtest/gtest.h>

#include "efd_fixture.h"
#include "erpdb/demo.h"

namespace {

using namespace efdtest;
using platform::DateTime;

struct Mes {
    int ano;
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Ferragens Ltda",
                             .cnpj = "11.222.333/0001-81",
                             .inscricaoEstadual = "110.042.490.114"});
    std::int64_t fornecedor =
        f.participant({.nome = "Metalúrgica do Vale Ltda", .inscricaoEstadual = "206.013.570.117"});
    std::int64_t parafuso =
        f.item({.nome = "Parafuso sextavado 1/2 pol", .unidade = "CX", .ncm = "73181500"});
    std::int64_t porca = f.item({.nome = "Porca sextavada 1/2 pol", .unidade = "CX", .ncm = "73181600"});
    std::int64_t comSerie = 0, semSerie = 0, doMesSeguinte = 0;

    explicit Mes(int a) : ano(a) {
        const auto item = [](std::int64_t material, double quantidade, double valor) {
            return erpdb::DocumentItemSpec{.material = material,
                                           .quantidade = quantidade,
                                           .valorUnitario = valor,
                                           .cfop = 1102,
                                           .cstIcms = "000",
                                           .aliquotaIcms = 12};
        };
        const auto compra = [&](const std::string& serie, const std::string& numero, DateTime emissao,
                                DateTime entrada, const std::string& texto,
                                std::vector<erpdb::DocumentItemSpec> itens) {
            return f.document({.empresa = empresa,
                               .saida = false,
                               .participante = fornecedor,
                               .modelo = "01",
                               .serie = serie,
                               .documento = numero,
                               .emissao = emissao,
                               .entradaSaida = entrada,
                               .observacoes = texto,
                               .itens = std::move(itens)});
        };
        const DateTime dia10 = DateTime::fromCivil(ano, 11, 10), dia28 = DateTime::fromCivil(ano, 11, 28);
        comSerie = compra("1", "500", dia10, dia10, "Pedido 812, série 1", {item(parafuso, 3, 50)});
        doMesSeguinte = compra("1", "501", dia28, DateTime::fromCivil(ano, 12, 2), "Pedido 815, em trânsito",
                               {item(porca, 7, 9)});
        semSerie = compra("1", "500", dia10, dia10, "Pedido 813, série única",
                          {item(parafuso, 10, 12.5), item(porca, 4, 30)});
        auto valores = Valores({{"n", semSerie}});
        f.connection().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET SERIE = NULL WHERE ID_NOTA_FISCAL = :n",
                               valores);
        f.assessment({.empresa = empresa, .ano = ano, .mes = 11, .fechada = true});
        erpdb::demoEfdPrimeiraGeracao(f.connection(), ano, 11);
        f.connection().execute("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTROC110 = 1");
    }
};

// COD_INF of a note's text: the note id's last six digits.
std::string CodInf(std::int64_t nota) {
    const std::string c = std::to_string(nota % 1000000);
    return std::string(6 - c.size(), '0') + c;
}

// Each C100 line with the lines of the note group that follow it (C110 to C190).
struct Nota {
    LinhaEFD c100;
    std::vector<LinhaEFD> filhos;
    std::vector<LinhaEFD> De(const std::string& reg) const {
        std::vector<LinhaEFD> v;
        for (const auto& l : filhos)
            if (l.Reg() == reg) v.push_back(l);
        return v;
    }
};

std::vector<Nota> Notas(const ArquivoEFD& a) {
    std::vector<Nota> notas;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C100") {
            notas.push_back({l, {}});
            dentro = true;
        } else if (l.Reg().front() != 'C' || l.Reg() >= "C200") {
            dentro = false;
        } else if (dentro) {
            notas.back().filhos.push_back(l);
        }
    }
    return notas;
}

struct Caso {
    std::string codigo;
    int ano;
};
const Caso kCasos[] = {{"002", 2009}, {"003", 2010}, {"004", 2011}};

TEST(EfdPrimeiraC100Intercalacao, EachNoteKeepsItsOwnLinesAndTheNextMonthsNoteHasNone) {
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        Mes m(c.ano);
        TempDir dir;
        const ArquivoEFD a = GeraNovembro(m.f.connection(), m.empresa, c.codigo, c.ano, dir);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});

        const std::vector<Nota> notas = Notas(a);
        ASSERT_EQ(notas.size(), 2u);
        // Series 1 first, the note without series after it.
        const Nota& primeira = notas[0];
        const Nota& segunda = notas[1];
        EXPECT_EQ(primeira.c100.Campo("NUM_DOC"), "500");
        EXPECT_EQ(primeira.c100.Campo("SER"), "1");
        EXPECT_EQ(segunda.c100.Campo("NUM_DOC"), "500");
        EXPECT_EQ(segunda.c100.Campo("SER"), "");

        const auto c110a = primeira.De("C110"), c110b = segunda.De("C110");
        ASSERT_EQ(c110a.size(), 1u);
        ASSERT_EQ(c110b.size(), 1u);
        EXPECT_EQ(c110a[0].Campo("COD_INF"), CodInf(m.comSerie));
        EXPECT_EQ(c110b[0].Campo("COD_INF"), CodInf(m.semSerie));

        // 3 x 50,00; then 10 x 12,50 and 4 x 30,00, one analytic line of 245,00.
        const auto c170a = primeira.De("C170"), c170b = segunda.De("C170");
        ASSERT_EQ(c170a.size(), 1u);
        ASSERT_EQ(c170b.size(), 2u);
        EXPECT_EQ(c170a[0].Campo("VL_ITEM"), "150,00");
        EXPECT_EQ(c170b[0].Campo("NUM_ITEM"), "1");
        EXPECT_EQ(c170b[0].Campo("VL_ITEM"), "125,00");
        EXPECT_EQ(c170b[1].Campo("NUM_ITEM"), "2");
        EXPECT_EQ(c170b[1].Campo("VL_ITEM"), "120,00");
        const auto c190a = primeira.De("C190"), c190b = segunda.De("C190");
        ASSERT_EQ(c190a.size(), 1u);
        ASSERT_EQ(c190b.size(), 1u);
        EXPECT_EQ(c190a[0].Campo("VL_OPR"), "150,00");
        EXPECT_EQ(c190b[0].Campo("VL_OPR"), "245,00");

        // The note entered in December: no line of it in the file.
        for (const auto& l : a.Registros("C110"))
            EXPECT_NE(l.Campo("COD_INF"), CodInf(m.doMesSeguinte));
        EXPECT_EQ(a.Registros("C110").size(), 2u);
        EXPECT_EQ(a.Registros("C170").size(), 3u);
        EXPECT_EQ(a.Registros("C190").size(), 2u);
    }
}

} // namespace
