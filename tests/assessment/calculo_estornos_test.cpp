// The credit reversals the fiscal-book parameters ask of the own-operations step: the ICMS
// credit of the listed input categories (less their returns, excepted materials left out) in
// the share of the listed outputs, checked against the documents' own figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assessment/apuracao_dados.h"
#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;
using platform::db::Query;

double r2(double v) {
    return platform::roundHalfAway(v, 2);
}

// Sales categories: 10 own consumption, 11 sales, 12 return of purchases; entry categories: 20
// inputs, 21 other purchases. ICMS group items: 1 own consumption (5949 SP), 2 and 3 sales
// (5101 SP, 6101 MG).
class Estornos : public ::testing::Test {
protected:
    platform::db::Connection& c() { return f.connection(); }

    void SetUp() override {
        empresa = f.company({.razaoSocial = "Delta Alimentos"});
        apur = f.assessment({.empresa = empresa});
        insumo = f.item({.nome = "Farinha"});
        excecaoEntrada = f.item({.nome = "Óleo diesel"});
        excecaoDevolucao = f.item({.nome = "Embalagem"});
        c().executeScript(R"(
INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (30, 'Estorno consumo', 'C', 1);
INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (31, 'Estorno beneficiadas', 'C', 1);
INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (32, 'Outro débito', 'D', 0);
INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (10, 'Consumo próprio', 1);
INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (11, 'Venda', 1);
INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, OPERACAO) VALUES (12, 'Devolução de compra', 1, 'D');
INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) VALUES (20, 'Insumos', 1);
INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) VALUES (21, 'Outras compras', 1);
INSERT INTO OBRIX_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES (1, 100, 'Produção');
INSERT INTO OBRIX_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO) VALUES ('090', 'Outras');
INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO) VALUES (1, 1, 'SP', 10, 5949, '090', 0, 0);
INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO) VALUES (2, 1, 'SP', 11, 5101, '000', 18, 0);
INSERT INTO OBRIX_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO) VALUES (3, 1, 'MG', 11, 6101, '000', 12, 0);
INSERT INTO OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO (ID_ESTORNO_CONSUMO_PROPRIO, ID_PARAMETRO_LIVRO, SEQUENCIAL_ITEM_GRUPO_ICMS) VALUES (1, 1, 1);
INSERT INTO OBRIX_FIS.ESTORNO_FATURAMENTO_EFETIVO (ID_ESTORNO_FAT_EFETIVO, ID_PARAMETRO_LIVRO, SEQUENCIAL_ITEM_GRUPO_ICMS) VALUES (1, 1, 2);
INSERT INTO OBRIX_FIS.ESTORNO_FATURAMENTO_EFETIVO (ID_ESTORNO_FAT_EFETIVO, ID_PARAMETRO_LIVRO, SEQUENCIAL_ITEM_GRUPO_ICMS) VALUES (2, 1, 3);
INSERT INTO OBRIX_FIS.ESTORNO_CATEGORIA_ESCRITURADA (ID_ESTORNO_CAT_ESCRITURADA, ID_PARAMETRO_LIVRO, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (1, 1, 20);
INSERT INTO OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO (ID_ESTORNO_CAT_DEVOLUCAO, ID_PARAMETRO_LIVRO, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (1, 1, 12);
INSERT INTO OBRIX_FIS.ESTORNO_SAIDAS_SEM_RETORNO (ID_ESTORNO_SAIDAS_SEM_RETORNO, ID_PARAMETRO_LIVRO, SEQUENCIAL_ITEM_GRUPO_ICMS) VALUES (1, 1, 1);
INSERT INTO OBRIX_FIS.ESTORNO_BENEF_ESCRITURADA (ID_ESTORNO_BENEF_ESCRITURADA, ID_PARAMETRO_LIVRO, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (1, 1, 20);
)");
        Params p;
        p.set("e", empresa);
        p.set("esc", excecaoEntrada);
        p.set("dev", excecaoDevolucao);
        c().execute(
            "INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA,"
            " GERA_ESTORNO_CONSUMO_PROPRIO, CODIGO_AJUSTE_CONSUMO_PROPRIO, ID_HISTORICO_CONSUMO_PROPRIO,"
            " GERA_EST_SAIDAS_BENEFICIADAS, COD_AJUSTE_SAIDAS_BENEFICIADAS, ID_HIST_SAIDAS_BENEFICIADAS)"
            " VALUES (1, :e, 1, 'SP010301', 30, 0, 'SP010302', 31)",
            p);
        c().execute("INSERT INTO OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_ESC (ID_EST_PROPRIO_MATERIAL_ESC,"
                    " ID_ESTORNO_CAT_ESCRITURADA, CODIGO_MATERIAL) VALUES (1, 1, :esc)",
                    p);
        c().execute("INSERT INTO OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV (ID_EST_PROPRIO_MATERIAL_DEV,"
                    " ID_ESTORNO_CAT_DEVOLUCAO, CODIGO_MATERIAL) VALUES (1, 1, :dev)",
                    p);

        // Outputs: own consumption, sales of the listed items, a sale of no listed item (BA), a
        // sale of a listed CFOP under another tax situation, returns of purchases.
        consumo = saida(10, "SP", {.valorUnitario = 1000, .cfop = 5949, .cstIcms = "090", .aliquotaIcms = 0});
        vendaSp = saida(11, "SP", {.valorUnitario = 3000, .cfop = 5101});
        vendaMg = saida(11, "MG", {.valorUnitario = 1000, .cfop = 6101, .aliquotaIcms = 12});
        vendaBa = saida(11, "BA", {.valorUnitario = 500, .cfop = 6101, .aliquotaIcms = 7});
        vendaReduzida =
            saida(11, "SP", {.valorUnitario = 400, .cfop = 5101, .cstIcms = "020", .reducaoBase = 10});
        devolucao = saida(12, "SP", {.material = insumo, .valorUnitario = 200, .cfop = 5201});
        devolucaoExcecao = saida(12, "SP", {.material = excecaoDevolucao, .valorUnitario = 50, .cfop = 5201});
        // Inputs: the listed category, an excepted material, another category, a cancelled document.
        credito = entrada(20, {.material = insumo, .valorUnitario = 5000, .cfop = 1101});
        creditoExcecao = entrada(20, {.material = excecaoEntrada, .valorUnitario = 800, .cfop = 1101});
        entrada(21, {.material = insumo, .valorUnitario = 700, .cfop = 1101});
        entrada(20, {.material = insumo, .valorUnitario = 900, .cfop = 1101}, "C");
        erpdb::journal::clear();
    }

    erpdb::ItemTaxes saida(int categoria, const char* uf, erpdb::DocumentItemSpec item) {
        const auto nf = f.document(
            {.empresa = empresa, .saida = true, .participante = f.participant({.uf = uf}), .itens = {item}});
        Params p;
        p.set("nf", nf);
        p.set("c", categoria);
        c().execute(
            "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = :c WHERE ID_NOTA_FISCAL = :nf", p);
        todasSaidas += erpdb::computeTaxes(item).contabil;
        return erpdb::computeTaxes(item);
    }
    erpdb::ItemTaxes entrada(int categoria, erpdb::DocumentItemSpec item, const char* situacao = "A") {
        const auto nf = f.document({.empresa = empresa,
                                    .saida = false,
                                    .participante = f.participant({.uf = "SP"}),
                                    .situacaoNfe = situacao,
                                    .itens = {item}});
        Params p;
        p.set("nf", nf);
        p.set("c", categoria);
        c().execute(
            "UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = :c WHERE ID_NOTA_FISCAL = :nf",
            p);
        return erpdb::computeTaxes(item);
    }

    void calcula() {
        Params p;
        p.set("e", empresa);
        p.set("i", DateTime::fromCivil(2024, 11, 1));
        p.set("f", DateTime::fromCivil(2024, 11, 30));
        p.set("id", apur);
        c().execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e,"
                    " p_data_inicio => :i, p_data_final => :f, p_id_apuracao_icms => :id,"
                    " p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); END;",
                    p);
    }
    void parametros(const std::string& sets) { c().execute("UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET " + sets); }
    // The assessment's lines as "history/code/type/value/automatic".
    std::vector<std::string> linhas() {
        Params p;
        p.set("id", apur);
        std::vector<std::string> v;
        auto cur =
            c().openCursor("SELECT ID_HISTORICO_ICMS || '/' || CODIGO_AJUSTE || '/' || TIPO_AJUSTE || '/'"
                           " || TO_CHAR(VALOR, 'FM99990.00') || '/' || AUTOMATICO"
                           " FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id"
                           " ORDER BY ID_HISTORICO_ICMS, ID_APURACAO_ICMS_ITEM",
                           p);
        while (cur.next())
            v.push_back(cur.value(0).asString());
        return v;
    }
    static std::string texto(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return b;
    }

    erpdb::Fixture f;
    int empresa = 0;
    std::int64_t apur = 0, insumo = 0, excecaoEntrada = 0, excecaoDevolucao = 0;
    erpdb::ItemTaxes consumo, vendaSp, vendaMg, vendaBa, vendaReduzida, devolucao, devolucaoExcecao, credito,
        creditoExcecao;
    double todasSaidas = 0;
};

TEST_F(Estornos, OwnConsumptionReversesTheInputCreditInTheShareOfItsBilling) {
    ASSERT_GT(credito.icms, 0);
    ASSERT_GT(devolucao.icms, 0);
    // By hand: the listed input's credit less the listed return, times own consumption over own
    // consumption plus the sales of the listed items (the BA sale and the reduced sale are not).
    const double esperado = r2((credito.icms - devolucao.icms) * consumo.contabil /
                               (consumo.contabil + vendaSp.contabil + vendaMg.contabil));
    ASSERT_GT(esperado, 0);
    calcula();
    EXPECT_EQ(linhas(), std::vector<std::string>{"30/SP010301/EC/" + texto(esperado) + "/1"});

    // The summary shows it as a credit reversal.
    Query q(c());
    q.setSql(assessment::kSqlQryResumo);
    q.paramByName("DATA_INICIAL").setAsDateTime(DateTime::fromCivil(2024, 11, 1));
    q.paramByName("DATA_FINAL").setAsDateTime(DateTime::fromCivil(2024, 11, 30));
    q.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
    q.paramByName("ID_APURACAO").setAsInteger(apur);
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName("ESTORNOS_CREDITO_ICMS").asFloat(), esperado);

    // A recalculation replaces the generated line and keeps a hand-entered one.
    Params p;
    p.set("id", apur);
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,"
                " ID_HISTORICO_ICMS, CODIGO_AJUSTE, TIPO_AJUSTE, VALOR, ORIGEM, AUTOMATICO)"
                " VALUES (900, :id, 32, 'SP000099', 'MA', 12, 'M', 0)",
                p);
    c().execute("DELETE FROM OBRIX_FIS.ESTORNO_FATURAMENTO_EFETIVO WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 3");
    calcula();
    calcula();
    const double semMg =
        r2((credito.icms - devolucao.icms) * consumo.contabil / (consumo.contabil + vendaSp.contabil));
    EXPECT_EQ(linhas(),
              (std::vector<std::string>{"30/SP010301/EC/" + texto(semMg) + "/1", "32/SP000099/MA/12.00/0"}));
    EXPECT_EQ(erpdb::journal::count("OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS"), 3);
}

TEST_F(Estornos, NoLineWhenTheSwitchIsOffOrNothingIsBilledOrLeftToReverse) {
    struct Caso {
        const char* quando;
        const char* parametros;
        const char* mudanca; // a change of the fixture's rows, or nullptr
    };
    const Caso casos[] = {
        {"switch off", "GERA_ESTORNO_CONSUMO_PROPRIO = 0", nullptr},
        {"switch empty", "GERA_ESTORNO_CONSUMO_PROPRIO = NULL", nullptr},
        {"no own-consumption billing", "GERA_ESTORNO_CONSUMO_PROPRIO = 1",
         "DELETE FROM OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO"},
        {"own-consumption document cancelled", "GERA_ESTORNO_CONSUMO_PROPRIO = 1",
         "UPDATE OBRIX_NFE.NOTA_FISCAL SET SITUACAO_NFE = 'C' WHERE ID_NOTA_FISCAL IN"
         " (SELECT ID_NOTA_FISCAL FROM OBRIX_MAT.NOTA_SAIDA WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 10)"},
        {"nothing billed", "GERA_ESTORNO_CONSUMO_PROPRIO = 1",
         "DELETE FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL FROM "
         "OBRIX_MAT.NOTA_SAIDA"
         " WHERE SEQUENCIAL_CATEGORIA_PEDIDO IN (10, 11))"},
        {"returns above the credit", "GERA_ESTORNO_CONSUMO_PROPRIO = 1",
         "DELETE FROM OBRIX_FIS.ESTORNO_CATEGORIA_ESCRITURADA"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.quando);
        // Each case on the fixture as it was, with the line of a first calculation.
        c().startTransaction();
        calcula();
        ASSERT_EQ(linhas().size(), 1u);
        parametros(k.parametros);
        if (k.mudanca) c().execute(k.mudanca);
        calcula();
        EXPECT_TRUE(linhas().empty());
        c().rollback();
    }
}

TEST_F(Estornos, BenefitedOutputsReverseInTheShareOfAllOutputs) {
    parametros("GERA_ESTORNO_CONSUMO_PROPRIO = 0, GERA_EST_SAIDAS_BENEFICIADAS = 1");
    // Its own lists: the input category without exceptions, no return category.
    const double esperado = r2((credito.icms + creditoExcecao.icms) * consumo.contabil / todasSaidas);
    calcula();
    EXPECT_EQ(linhas(), std::vector<std::string>{"31/SP010302/EC/" + texto(esperado) + "/1"});
}

TEST_F(Estornos, ParametersThatCannotGiveACreditReversalStopTheStepWithTheirCause) {
    struct Caso {
        const char* parametros;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"ID_HISTORICO_CONSUMO_PROPRIO = 32", "não é um histórico de estorno de crédito"},
        {"CODIGO_AJUSTE_CONSUMO_PROPRIO = '  '",
         "Código de ajuste ou histórico do estorno de consumo próprio"},
        {"ID_HISTORICO_CONSUMO_PROPRIO = NULL",
         "Código de ajuste ou histórico do estorno de consumo próprio"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.parametros);
        parametros(
            std::string("CODIGO_AJUSTE_CONSUMO_PROPRIO = 'SP010301', ID_HISTORICO_CONSUMO_PROPRIO = 30, ") +
            k.parametros);
        try {
            calcula();
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(k.mensagem), std::string::npos) << e.what();
        }
        EXPECT_TRUE(linhas().empty());
    }
}

} // namespace
