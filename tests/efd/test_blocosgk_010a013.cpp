// Blocks G and K of layouts "010" to "013" beside "018" over small fixtures: the production orders
// of the 2016 to 2019 model (a start date of an earlier month as the order has it, joint
// production written as production where the year's table has no K290, the reprocessing where it
// has K260) and the CIAP exits of the
// guides of 2016 and 2017 (the end of the appropriation at the last installment, the other exits at
// a write-off).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "blocks_k/fabrica.h"
#include "efd/layouts/blocos.h"
#include "efd_fixture.h"
#include "support/listagem.h"

namespace {

using namespace efdtest;
using platform::DateTime;
using platform::Variant;

ArquivoEFD GeraCodigo(platform::db::Connection& c, const std::string& codigo, int empresa, long long apuracao,
                      int ano = 2024, int mes = 11) {
    TempDir dir;
    Gera(c, Opcoes(empresa, apuracao, (dir / "efd.txt").string(), ano, mes), efd::PerfilEFD(codigo));
    ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", codigo);
    EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
    return a;
}

// Three orders of November 2024 (complete block K, one document per order): one programmed on
// 25 October and still open, whose October requisition is not November's consumption; one of
// joint production; one programmed and closed in the month. "018" clamps the first order's start
// to the period and leaves the joint order to its joint-production records; "010" to "013" write the day the
// order was programmed, and "010" to "012" the joint order as a production order with its
// consumption ("013" has K290: guide 3.0.3, K230 "exceto produção conjunta").
TEST(EfdLeiautes010Blocos, ProductionOrdersOfThe2016To2019Model) {
    Fabrica p;
    p.Chaves(2);
    const auto corte = p.Produto("CORTE");
    const auto bandeja = p.Material("Bandeja");
    p.Ordem(501, Dia(25, 10), Variant());
    p.Lote(1, 501, corte, Dia(4), 100);
    p.Requisicao(1, 501, bandeja, Dia(28, 10), 7);
    p.Requisicao(2, 501, bandeja, Dia(5), 3);
    p.Ordem(502, Dia(6), Dia(8));
    p.Sql("UPDATE OBRIX_PCP.TABELA_PCP SET PRODUCAO_CONJUNTA = 1 WHERE ID_TABELA_PCP = 502");
    p.Lote(2, 502, corte, Dia(7), 40);
    p.Requisicao(3, 502, bandeja, Dia(7), 2);
    p.Ordem(503, Dia(12), Dia(14));
    p.Lote(3, 503, corte, Dia(13), 60);

    const std::vector<std::string> k230018 = {"|K230|01112024||2-501|CORTE|100,000|",
                                              "|K230|12112024|14112024|2-503|CORTE|60,000|"};
    const std::vector<std::string> k230010 = {"|K230|25102024||2-501|CORTE|100,000|",
                                              "|K230|06112024|08112024|2-502|CORTE|40,000|",
                                              "|K230|12112024|14112024|2-503|CORTE|60,000|"};
    const std::string k235 = "|K235|05112024|" + bandeja.codigo + "|3,000||";
    const std::string k235Conjunta = "|K235|07112024|" + bandeja.codigo + "|2,000||";
    struct Caso {
        std::string codigo;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {"018", {k230018[0], k235, k230018[1]}},
        {"013", {k230010[0], k235, k230010[2]}},
        {"012", {k230010[0], k235, k230010[1], k235Conjunta, k230010[2]}},
        {"011", {k230010[0], k235, k230010[1], k235Conjunta, k230010[2]}},
        {"010", {k230010[0], k235, k230010[1], k235Conjunta, k230010[2]}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ArquivoEFD a = GeraCodigo(p.f.connection(), c.codigo, p.empresa, p.apuracao);
        EXPECT_EQ(Linhas(a, {"K230", "K235"}), c.linhas);
        // Every item the block names is listed in 0200.
        const auto itens = a.Valores("0200", "COD_ITEM");
        for (const char* reg : {"K230", "K235"})
            for (const auto& item : a.Valores(reg, "COD_ITEM"))
                EXPECT_NE(std::find(itens.begin(), itens.end(), item), itens.end()) << reg << " " << item;
    }
}

// A reprocessing order (801: 45 kg of beef out on the 10th, 40 back on the 15th, salt consumed)
// and a joint-production order (502: cuts and offal from one flow, packaging consumed), each code
// as its year's guide writes them: no K260 in the table of 2016 (guide 2.0.19); K260/K265 from
// 2017 (2.0.20 and 2.0.22, the reprocessing "no período de apuração do Registro K100"); the joint
// order as a production order (K230/K235) until 2018, in K290/K291/K292 from 2019 (3.0.3, K230
// "exceto produção conjunta").
TEST(EfdLeiautes010Blocos, ReprocessingAndJointProductionAsEachYearsGuideGives) {
    Fabrica p;
    p.Chaves(2);
    const auto carne = p.Produto("CARNE"), corte = p.Produto("CORTE"), miudo = p.Produto("MIUDO");
    const auto sal = p.Material("Sal"), bandeja = p.Material("Bandeja", "02", "UN");
    p.Ordem(801, Dia(10), Dia(15), "R");
    p.Lote(21, 801, carne, Dia(14), 40, "REP");
    p.Requisicao(21, 801, sal, Dia(12), 1.25);
    p.Ordem(502, Dia(6), Dia(8));
    p.Sql("UPDATE OBRIX_PCP.TABELA_PCP SET PRODUCAO_CONJUNTA = 1 WHERE ID_TABELA_PCP = 502");
    p.Lote(2, 502, corte, Dia(7), 40);
    p.Lote(3, 502, miudo, Dia(7), 15);
    p.Requisicao(3, 502, bandeja, Dia(7), 2);

    const std::vector<std::string> k260 = {"|K260|801|CARNE|10112024|40,000|15112024|40,000|",
                                           "|K265|" + sal.codigo + "|1,250|0|"};
    const std::vector<std::string> comoProducao = {"|K230|06112024|08112024|2-502|CORTE|40,000|",
                                                   "|K235|07112024|" + bandeja.codigo + "|2,000||",
                                                   "|K230|06112024|08112024|2-502|MIUDO|15,000|"};
    const std::vector<std::string> conjunta = {"|K290|06112024|08112024|2-502|", "|K291|CORTE|40|",
                                               "|K291|MIUDO|15|", "|K292|" + bandeja.codigo + "|2,000|"};
    const auto junta = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Caso {
        std::string codigo;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {"010", comoProducao},
        {"011", junta(comoProducao, k260)},
        {"012", junta(comoProducao, k260)},
        {"013", junta(k260, conjunta)},
        {"014", junta(k260, conjunta)},
        {"018", junta(k260, conjunta)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ArquivoEFD a = GeraCodigo(p.f.connection(), c.codigo, p.empresa, p.apuracao);
        EXPECT_EQ(Linhas(a, {"K230", "K235", "K260", "K265", "K290", "K291", "K292"}), c.linhas);
        const auto itens = a.Valores("0200", "COD_ITEM");
        for (const char* reg : {"K230", "K235", "K260", "K265", "K291"})
            for (const auto& item : a.Valores(reg, "COD_ITEM"))
                EXPECT_NE(std::find(itens.begin(), itens.end(), item), itens.end()) << reg << " " << item;
    }
}

// A stock balance below zero at the period's end (20 kg of flour in, 28 out: -8 by plain SQL over
// the movements) can be carried by no K200 line (guide 2.0.19 to 3.1.8, K200 field 04: the stock
// "existente"): every code with block K leaves it out of K200 and of 0200 and lists it with its
// balance as an inconsistency of the run; the positive balances stay.
TEST(EfdLeiautes010Blocos, ANegativeBalanceIsListedNotWrittenInK200) {
    Fabrica p;
    const auto farinha = p.Material("Farinha");
    for (const auto& [id, operacao, quantidade] :
         {std::tuple{1, "E", 20.0}, std::tuple{2, "S", 18.0}, std::tuple{3, "S", 10.0}}) {
        p.Insere("OBRIX_MAT.CONTA_CORRENTE_ESTOQUE", {{"ID_CONTA_CORRENTE_ESTOQUE", 880000 + id},
                                                      {"CODIGO_EMPRESA", p.empresa},
                                                      {"CODIGO_ALMOXARIFADO", p.almoxarifado},
                                                      {"CODIGO_MATERIAL", farinha.material},
                                                      {"DATA_SALDO", Dia(2 + id)},
                                                      {"OPERACAO", operacao},
                                                      {"QUANTIDADE", quantidade},
                                                      {"VALOR", 10.0}});
    }
    p.Insere("OBRIX_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", p.almoxarifado},
                                   {"CODIGO_MATERIAL", farinha.material},
                                   {"QUANTIDADE", -8.0}});
    const double saldo = p.f.connection()
                             .selectValue("SELECT SUM(DECODE(OPERACAO, 'E', QUANTIDADE, -QUANTIDADE)) FROM "
                                          "OBRIX_MAT.CONTA_CORRENTE_ESTOQUE WHERE CODIGO_MATERIAL = :m",
                                          efdtest::Valores({{"m", farinha.material}}))
                             .asFloat();
    ASSERT_EQ(saldo, -8.0);
    for (const char* codigo : {"010", "011", "012", "013", "014", "018"}) {
        SCOPED_TRACE(codigo);
        const ArquivoEFD a = GeraCodigo(p.f.connection(), codigo, p.empresa, p.apuracao);
        const auto k200 = a.Valores("K200", "COD_ITEM");
        EXPECT_FALSE(k200.empty()) << "the positive balances stay";
        EXPECT_EQ(std::find(k200.begin(), k200.end(), farinha.codigo), k200.end());
        const auto itens = a.Valores("0200", "COD_ITEM");
        EXPECT_EQ(std::find(itens.begin(), itens.end(), farinha.codigo), itens.end());
        EXPECT_EQ(LinhasDaSecao(p.f.connection(), efd::PerfilEFD(codigo), Dia(1), Dia(30),
                                "Saldos de Estoque Negativos no Fim do Período (registro K200, não escritos)",
                                "RG_INSCRICAO"),
                  std::vector<std::string>{std::to_string(farinha.material) + ": -8,000 KG"});
    }
}

// Three CIAP assets of November 2016: one at its forty-eighth and last installment, one at its
// tenth, one written off in the month without a document. "010" and "011" (guides 2.0.19 and
// 2.0.20, G125 items 1.5 and 1.6) end the appropriation of the first with "BA" beside its "SI"
// line and give the written-off one "OT" beside its "SI", never "BA".
TEST(EfdLeiautes010Blocos, CiapExitsOfThe2016Guide) {
    erpdb::Fixture f;
    const int empresa = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = empresa, .ano = 2016, .mes = 11});
    auto& con = f.connection();
    platform::db::Params p;
    p.set("e", empresa);
    p.set("d", DateTime::fromCivil(2016, 11, 30));
    p.set("aquisicao", DateTime::fromCivil(2012, 12, 10));
    p.set("baixa", DateTime::fromCivil(2016, 11, 20));
    struct Bem {
        int id;
        const char* codigo;
        int parcela;
        bool baixado;
    };
    for (const Bem& b :
         {Bem{1, "IMB-48", 48, false}, Bem{2, "IMB-10", 10, false}, Bem{3, "IMB-BX", 30, true}}) {
        p.set("id", b.id);
        p.set("codigo", b.codigo);
        p.set("parcela", b.parcela);
        con.execute(std::string("INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, "
                                "DATA_AQUISICAO, DATA_BAIXA, VALOR) VALUES (:id, :e, :codigo, 'Máquina', "
                                ":aquisicao, ") +
                        (b.baixado ? ":baixa" : "NULL") + ", 4800)",
                    p);
        con.execute(
            "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
            "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (:id, :id, :d, :parcela, 18, 864, 1)",
            p);
    }
    const std::vector<std::string> comuns = {"|G125|IMB-10|01112016|SI|864,00|0,00|0,00|0,00|010|18,00|",
                                             "|G125|IMB-48|01112016|SI|864,00|0,00|0,00|0,00|048|18,00|"};
    const std::string si = "|G125|IMB-BX|01112016|SI|864,00|0,00|0,00|0,00|030|18,00|";
    // An exit line leaves fields 05 to 10 empty ("não devem ser informados").
    const std::string ba48 = "|G125|IMB-48|30112016|BA|||||||";
    const std::string ot = "|G125|IMB-BX|20112016|OT|||||||";
    struct Caso {
        std::string codigo;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {"010", {comuns[0], comuns[1], ba48, si, ot}},
        {"011", {comuns[0], comuns[1], ba48, si, ot}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ArquivoEFD a = GeraCodigo(con, c.codigo, empresa, apuracao, 2016, 11);
        EXPECT_EQ(Linhas(a, {"G125"}), c.linhas);
        // The three installments are the period's appropriation, whatever the exits.
        EXPECT_EQ(a.Valores("G110", "SOM_PARC"), std::vector<std::string>{"54,00"});
        // No document names these assets: no G130 under any line.
        EXPECT_TRUE(a.Registros("G130").empty());
    }
}

} // namespace
