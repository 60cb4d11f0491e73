// Block D of layout "018": transport documents with their analytic lines, and a cancelled one.
#include <gtest/gtest.h>

#include "efd_fixture.h"

namespace {

using namespace efdtest;

TEST(EfdBlocoD_018, TransportDocumentsWithTheirAnalyticLines) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Transportes Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto tomador = f.participant({.nome = "Tomador Ltda"});
    const auto transportadora = f.participant({.nome = "Transportadora Ltda", .uf = "PR"});
    f.document({.empresa = a, .participante = tomador, .modelo = "57",
                .itens = {{.quantidade = 1, .valorUnitario = 850, .cfop = 5353, .aliquotaIcms = 12},
                          {.quantidade = 1, .valorUnitario = 150, .cfop = 5353, .aliquotaIcms = 12}}});
    f.document({.empresa = a, .saida = false, .participante = transportadora, .modelo = "57",
                .itens = {{.quantidade = 1, .valorUnitario = 300, .cfop = 2352, .aliquotaIcms = 12}}});
    f.document({.empresa = a, .participante = tomador, .modelo = "57", .situacaoNfe = "C",
                .itens = {{.quantidade = 1, .valorUnitario = 99, .cfop = 5353}}});
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    EXPECT_EQ(arq.Registros("D001").at(0).Campo(1), "0");
    const auto d100 = arq.Registros("D100");
    ASSERT_EQ(d100.size(), 3u);
    int cancelados = 0;
    for (const auto& l : d100) {
        EXPECT_EQ(l.Campo(4), "57");
        if (l.Campo(5) == "02") {
            ++cancelados;
            EXPECT_EQ(l.Campo(3), "");                     // no participant
            EXPECT_EQ(l.Campo(9).size(), 44u);             // the CT-e's key stays
            for (std::size_t i = 10; i < l.Campos.size(); ++i) EXPECT_EQ(l.Campo(i), "") << i;
            EXPECT_EQ(arq.Linhas.at(l.Numero).Reg(), l.Numero == d100.back().Numero ? "D990" : "D100");
        } else if (l.Campo(1) == "1") {
            EXPECT_EQ(l.Campo(3), std::to_string(tomador));
            EXPECT_EQ(l.Campo(14), "1000,00");  // VL_DOC
            EXPECT_EQ(l.Campo(19), "120,00");   // VL_ICMS
            EXPECT_EQ(l.Campo(23), "3550308");  // COD_MUN_ORIG: the company's city without a CT-e row
            // One analytic line for the two items of one CST, CFOP and rate.
            const auto& d190 = arq.Linhas.at(l.Numero);
            EXPECT_EQ(d190.Campos, (std::vector<std::string>{"D190", "000", "5353", "12,00", "1000,00", "1000,00",
                                                             "120,00", "0,00", ""}));
        } else {
            EXPECT_EQ(l.Campo(2), "1");
            EXPECT_EQ(l.Campo(3), std::to_string(transportadora));
        }
    }
    EXPECT_EQ(cancelados, 1);
    // Both participants of the valid documents, none of the cancelled one alone.
    std::vector<std::string> part = arq.Valores("0150", 1);
    std::sort(part.begin(), part.end());
    std::vector<std::string> esperado = {std::to_string(tomador), std::to_string(transportadora)};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(part, esperado);
}

}  // namespace
