// Layouts "008" (2014) and "009" (2015) over one small plant month: a product made from a
// technical sheet by a production order with its input requisitioned, a stock balance and an IPI
// assessment with reversals. A row per layout and switch of block K: the file against its
// code's register table and block 9, COD_VER, block K of "009" (its frame alone: in force from
// 2016) and no 0210, none in "008".
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks_k/fabrica.h"
#include "efd/layouts/perfis.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::Variant;

DateTime Dia2015(int dia) {
    return DateTime::fromCivil(2015, 11, dia);
}

// The plant in November 2015 (the fixture's own month is of 2024).
struct Fabrica2015 : Fabrica {
    std::int64_t apuracao2015 = f.assessment({.empresa = empresa, .ano = 2015, .mes = 11});
    Item carne = Produto("CARNE");
    Item sal = Material("Sal");

    Fabrica2015() {
        // Beef is made by its sheet of 0.02 kg of salt per kg; order 601 made 100 kg and was
        // served 2 kg of salt.
        Insere("OBRIX_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1},
                                                {"SEQUENCIAL_PRODUTO", carne.produto},
                                                {"CODIGO_MATERIAL", sal.material},
                                                {"QUANTIDADE", 0.02}});
        Ordem(601, Dia2015(4), Dia2015(12));
        Lote(1, 601, carne, Dia2015(5), 100);
        Requisicao(1, 601, sal, Dia2015(6), 2);
        // 42 kg of salt in stock at the end of the month.
        Insere("OBRIX_MAT.CONTA_CORRENTE_ESTOQUE", {{"ID_CONTA_CORRENTE_ESTOQUE", 880001},
                                                    {"CODIGO_EMPRESA", empresa},
                                                    {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                    {"CODIGO_MATERIAL", sal.material},
                                                    {"DATA_SALDO", Dia2015(2)},
                                                    {"OPERACAO", "E"},
                                                    {"QUANTIDADE", 42},
                                                    {"VALOR", 84}});
        Insere(
            "OBRIX_MAT.ESTOQUE",
            {{"CODIGO_ALMOXARIFADO", almoxarifado}, {"CODIGO_MATERIAL", sal.material}, {"QUANTIDADE", 42}});
    }

    void BlocoK(bool gera) {
        platform::db::Params p;
        p.set("g", gera ? 1 : 0);
        p.set("id", apuracao2015);
        f.connection().execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = :g WHERE ID_APURACAO_ICMS = :id", p);
    }

    ArquivoEFD Gera(const std::string& leiaute) {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao2015, (dir / "efd.txt").string(), 2015, 11),
                      efd::PerfilEFD(leiaute));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{});
        return a;
    }
};

// Guide 2.0.17 (2015) puts block K and 0210 in force from January 2016 and its table of the year's
// blocks has no K: a 2015 file has no block K (not even its frame) and no 0210, whatever the
// assessment asks for, and block 0 lists none of the items only block K would name (the salt), as
// "008" (guide 2.0.15).
TEST(EfdLeiaute009, NoBlockKContentAndNo0210Before2016) {
    struct Caso {
        std::string leiaute;
        bool geraK;
        std::vector<std::string> blocoK; // the lines of block K, in order
        bool reclassificacao = false;    // a reclassification order of the month too
    };
    const Caso casos[] = {
        {"009", true, {}},
        {"009", false, {}},
        {"009", true, {}, true},
        {"008", true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + (c.geraK ? " com bloco K" : " sem bloco K") +
                     (c.reclassificacao ? " e reclassificação" : ""));
        Fabrica2015 p;
        p.BlocoK(c.geraK);
        if (c.reclassificacao) {
            const Fabrica::Item destino = p.Produto("CARNE2");
            p.Ordem(701, Dia2015(10), Dia2015(10), "C");
            p.Insere(
                "OBRIX_PCP.ORDEM_PRODUCAO",
                {{"ORDEM_PRODUCAO", 7011}, {"ID_TABELA_PCP", 701}, {"SEQUENCIAL_PRODUTO", p.carne.produto}});
            p.Insere(
                "OBRIX_PCP.ITEM_TABELA_PCP",
                {{"ID_ITEM_TABELA_PCP", 1}, {"ID_TABELA_PCP", 701}, {"SEQUENCIAL_PRODUTO", destino.produto}});
            p.Lote(7, 701, destino, Dia2015(10), 5);
        }
        const ArquivoEFD a = p.Gera(c.leiaute);
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), c.leiaute);
        EXPECT_EQ(a.Linhas.front().Campo("DT_INI"), "01112015");
        std::vector<std::string> blocoK;
        for (const auto& l : a.Texto())
            if (l.rfind("|K", 0) == 0) blocoK.push_back(l);
        EXPECT_EQ(blocoK, c.blocoK);
        EXPECT_TRUE(a.Registros("0210").empty());
        const auto itens = a.Valores("0200", "COD_ITEM");
        EXPECT_EQ(std::find(itens.begin(), itens.end(), p.sal.codigo), itens.end());
        EXPECT_EQ(std::find(itens.begin(), itens.end(), "CARNE"), itens.end());
    }
}

// E520 of both layouts: a reversal counts against what it reverses.
TEST(EfdLeiaute009, IpiReversalsGoToTheOtherSide) {
    for (const std::string leiaute : {"008", "009"}) {
        SCOPED_TRACE(leiaute);
        Fabrica2015 p;
        platform::db::Params v;
        v.set("id", p.apuracao2015);
        p.f.connection().execute("UPDATE OBRIX_FIS.APURACAO_IPI SET VALOR_SAIDA = 100, VALOR_ENTRADA = 50, "
                                 "ESTORNO_CREDITO = 30, ESTORNO_DEBITO = 12, IMPOSTO_RECOLHER = 68, "
                                 "SALDO_CREDOR_PERIODO_ANTERIOR = 0, SALDO_CREDOR_TRANSPORTAR = 0 "
                                 "WHERE ID_APURACAO_IPI = :id",
                                 v);
        ASSERT_EQ(
            p.f.connection()
                .selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :id", v)
                .asInt64(),
            1);
        const ArquivoEFD a = p.Gera(leiaute);
        const LinhaEFD e520 = a.Registros("E520").at(0);
        EXPECT_EQ(e520.Campo("VL_DEB_IPI"), "100,00");
        EXPECT_EQ(e520.Campo("VL_CRED_IPI"), "50,00");
        EXPECT_EQ(e520.Campo("VL_OD_IPI"), "30,00"); // the credit reversed
        EXPECT_EQ(e520.Campo("VL_OC_IPI"), "12,00"); // the debit reversed
        EXPECT_EQ(e520.Campo("VL_SD_IPI"), "68,00"); // 100 + 30 - 50 - 12
    }
}

} // namespace
