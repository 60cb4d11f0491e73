// Layouts "008" (2014) and "009" (2015) over one small plant month: a product made from a
// technical sheet by a production order with its input requisitioned, a stock balance and an IPI
// assessment with reversals. A row per layout and switch of block K: the file against its
// code's register table and block 9, COD_VER, block K of "009" (no K010, K220 with one
// quantity, 0210 under the product with its component listed in 0200), none in "008".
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

std::vector<std::string> Regs(const ArquivoEFD& a, char bloco) {
    std::vector<std::string> v;
    for (const auto& l : a.Linhas)
        if (l.Reg()[0] == bloco && std::find(v.begin(), v.end(), l.Reg()) == v.end()) v.push_back(l.Reg());
    return v;
}

TEST(EfdLeiaute009, BlockKAndComponentsByLayoutAndSwitch) {
    struct Caso {
        std::string leiaute;
        bool geraK;
        std::vector<std::string> blocoK; // the registers of block K the file holds, in order
        bool com0210;
        bool semEstoque = false; // the salt used up: production without any stock balance
    };
    const Caso casos[] = {
        {"009", true, {"K001", "K100", "K200", "K230", "K235", "K990"}, true},
        {"009", false, {"K001", "K990"}, false},
        // Movements without stock balances still make the block.
        {"009", true, {"K001", "K100", "K230", "K235", "K990"}, true, true},
        // "008" has no block K: the switch of the assessment changes nothing.
        {"008", true, {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leiaute + (c.geraK ? " com bloco K" : " sem bloco K"));
        Fabrica2015 p;
        p.BlocoK(c.geraK);
        if (c.semEstoque)
            p.Sql("DELETE FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE = 880001");
        const ArquivoEFD a = p.Gera(c.leiaute);
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), c.leiaute);
        EXPECT_EQ(a.Linhas.front().Campo("DT_INI"), "01112015");
        EXPECT_EQ(Regs(a, 'K'), c.blocoK);
        const std::string sal = p.sal.codigo;
        if (c.geraK) {
            if (c.leiaute == "009") {
                EXPECT_EQ(a.Registros("K001").at(0).Campo(1), "0");
                EXPECT_EQ(a.Registros("K100").at(0).Campos,
                          (std::vector<std::string>{"K100", "01112015", "30112015"}));
                EXPECT_EQ(a.Registros("K230").at(0).Campo("COD_ITEM"), "CARNE");
                EXPECT_EQ(a.Registros("K230").at(0).Campo("QTD_ENC"), "100,000");
                EXPECT_EQ(a.Registros("K235").at(0).Campo("COD_ITEM"), sal);
                EXPECT_EQ(a.Registros("K235").at(0).Campo("QTD"), "2,000");
                EXPECT_EQ(a.Valores("K200", "COD_ITEM"),
                          c.semEstoque ? std::vector<std::string>{} : std::vector<std::string>{sal});
            }
        } else if (c.leiaute == "009") {
            EXPECT_EQ(a.Registros("K001").at(0).Campo(1), "1");
        }
        // 0210 right after the product's 0200, naming a component 0200 lists.
        const auto texto = a.Texto();
        const auto produto = std::find_if(
            texto.begin(), texto.end(), [](const std::string& l) { return l.rfind("|0200|CARNE|", 0) == 0; });
        if (c.com0210) {
            ASSERT_NE(produto, texto.end());
            ASSERT_NE(produto + 1, texto.end());
            EXPECT_EQ(*(produto + 1), "|0210|" + sal + "|0,020000|0,0000|");
            EXPECT_NE(
                std::find(a.Valores("0200", "COD_ITEM").begin(), a.Valores("0200", "COD_ITEM").end(), sal),
                a.Valores("0200", "COD_ITEM").end());
        } else {
            EXPECT_TRUE(a.Registros("0210").empty());
        }
    }
}

TEST(EfdLeiaute009, ReclassificationCarriesOneQuantity) {
    Fabrica2015 p;
    p.BlocoK(true);
    const Fabrica::Item destino = p.Produto("CARNE2");
    // A reclassification order of the month turned 5 kg of beef into another code.
    p.Ordem(701, Dia2015(10), Dia2015(10), "C");
    p.Insere("OBRIX_PCP.ORDEM_PRODUCAO",
             {{"ORDEM_PRODUCAO", 7011}, {"ID_TABELA_PCP", 701}, {"SEQUENCIAL_PRODUTO", p.carne.produto}});
    p.Insere("OBRIX_PCP.ITEM_TABELA_PCP",
             {{"ID_ITEM_TABELA_PCP", 1}, {"ID_TABELA_PCP", 701}, {"SEQUENCIAL_PRODUTO", destino.produto}});
    p.Lote(7, 701, destino, Dia2015(10), 5);
    const ArquivoEFD a = p.Gera("009");
    EXPECT_EQ(Linhas(a, {"K220"}), std::vector<std::string>{"|K220|10112015|CARNE|CARNE2|5,000|"});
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
