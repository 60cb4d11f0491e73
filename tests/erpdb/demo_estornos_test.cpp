// The demo's reversal parameters feed the calculation: the São Paulo group's month, once its
// own operations are calculated, carries the own-consumption reversal with the parameters'
// code and history, of the amount the demo's documents give when summed here in plain SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"
#include "tests/support/banco_demo.h"

namespace {

using platform::db::Params;

// Sums over the group's valid documents of the month, for one list of the first company's header.
const char* const kGrupo = " AND V.CODIGO_EMPRESA IN (1, 2) AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')";
const char* const kCasaItem =
    " AND EXISTS (SELECT 1 FROM OBRIX_VEN.ITEM_GRUPO_ICMS G, OBRIX_FIS.{} L, OBRIX_FIS.PARAMETRO_LIVROS P"
    " WHERE P.CODIGO_EMPRESA = 1 AND L.ID_PARAMETRO_LIVRO = P.ID_PARAMETRO_LIVRO"
    " AND G.SEQUENCIAL_ITEM_GRUPO_ICMS = L.SEQUENCIAL_ITEM_GRUPO_ICMS"
    " AND G.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO AND G.CODIGO_NATUREZA_OPERACAO = "
    "V.CFOP"
    " AND G.DESTINO = NVL(V.UF, V.UF_EMPRESA)"
    " AND SUBSTR(G.CODIGO_SITUACAO_TRIBUTARIA, 2, 2) = SUBSTR(LPAD(V.CST_ICMS, 3, '0'), 2, 2))";

std::string comLista(const std::string& lista) {
    std::string s = kCasaItem;
    s.replace(s.find("{}"), 2, lista);
    return s;
}

TEST(DemoEstornos, TheGroupsMonthCarriesTheOwnConsumptionReversalOfItsDocuments) {
    auto conn = testsupport::BancoDemo({.documents = 400});
    auto soma = [&](const std::string& sql) { return conn->selectValue(sql).asFloat(); };

    const double proprio =
        soma("SELECT NVL(SUM(V.VALOR_CONTABIL), 0) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V WHERE 1 = 1" +
             std::string(kGrupo) + comLista("ESTORNO_CONSUMO_PROPRIO"));
    const double efetivo =
        soma("SELECT NVL(SUM(V.VALOR_CONTABIL), 0) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V WHERE 1 = 1" +
             std::string(kGrupo) + comLista("ESTORNO_FATURAMENTO_EFETIVO"));
    const double credito = soma("SELECT NVL(SUM(V.VALOR_ICMS), 0) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V, "
                                "OBRIX_FIS.ESTORNO_CATEGORIA_ESCRITURADA K,"
                                " OBRIX_FIS.PARAMETRO_LIVROS P WHERE P.CODIGO_EMPRESA = 1 AND "
                                "K.ID_PARAMETRO_LIVRO = P.ID_PARAMETRO_LIVRO"
                                " AND V.SEQUENCIAL_CATEGORIA_ENTRADA = K.SEQUENCIAL_CATEGORIA_ENTRADA" +
                                std::string(kGrupo) +
                                " AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_ESC M"
                                " WHERE M.ID_ESTORNO_CAT_ESCRITURADA = K.ID_ESTORNO_CAT_ESCRITURADA AND "
                                "M.CODIGO_MATERIAL = V.CODIGO_MATERIAL)");
    const double devolucoes = soma("SELECT NVL(SUM(V.VALOR_ICMS), 0) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V, "
                                   "OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO K,"
                                   " OBRIX_FIS.PARAMETRO_LIVROS P WHERE P.CODIGO_EMPRESA = 1 AND "
                                   "K.ID_PARAMETRO_LIVRO = P.ID_PARAMETRO_LIVRO"
                                   " AND V.SEQUENCIAL_CATEGORIA_PEDIDO = K.SEQUENCIAL_CATEGORIA_PEDIDO" +
                                   std::string(kGrupo) +
                                   " AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV M"
                                   " WHERE M.ID_ESTORNO_CAT_DEVOLUCAO = K.ID_ESTORNO_CAT_DEVOLUCAO AND "
                                   "M.CODIGO_MATERIAL = V.CODIGO_MATERIAL)");
    ASSERT_GT(proprio, 0);
    ASSERT_GT(efetivo, 0);
    ASSERT_GT(credito, devolucoes);
    const double esperado = platform::roundHalfAway(
        (platform::roundHalfAway(credito, 2) - platform::roundHalfAway(devolucoes, 2)) * proprio /
            (proprio + efetivo),
        2);

    Params p;
    p.set("id", conn->selectValue(
                        "SELECT MIN(ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1"
                        " AND TRUNC(DATA_INICIAL) = TO_DATE('01/11/2024', 'DD/MM/YYYY')")
                    .asInt64());
    conn->execute("BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => 1,"
                  " p_data_inicio => TO_DATE('01/11/2024', 'DD/MM/YYYY'),"
                  " p_data_final => TO_DATE('30/11/2024', 'DD/MM/YYYY'), p_id_apuracao_icms => :id,"
                  " p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); END;",
                  p);
    auto cur = conn->openCursor(
        "SELECT I.VALOR, H.TIPO, H.ESTORNO, I.ID_HISTORICO_ICMS - P.ID_HISTORICO_CONSUMO_PROPRIO"
        " FROM OBRIX_FIS.APURACAO_ICMS_ITEM I, OBRIX_FIS.HISTORICO_ICMS H, OBRIX_FIS.PARAMETRO_LIVROS P"
        " WHERE I.ID_APURACAO_ICMS = :id AND I.CODIGO_AJUSTE = 'SP010301' AND I.AUTOMATICO = 1"
        " AND H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND P.CODIGO_EMPRESA = 1",
        p);
    ASSERT_TRUE(cur.next()) << "no reversal line";
    EXPECT_DOUBLE_EQ(cur.value(0).asFloat(), esperado);
    EXPECT_EQ(cur.value(1).asString() + cur.value(2).asString() + cur.value(3).asString(), "C10");
    EXPECT_FALSE(cur.next());
}

// Each company's own-consumption reversal carries a code of its own state's table of assessment
// adjustments: its UF, 0 (own operations), 1 (credit reversal) and four digits.
TEST(DemoEstornos, EachCompanyCarriesTheReversalCodeOfItsOwnState) {
    auto conn = testsupport::BancoDemo({.documents = 100});
    auto cur =
        conn->openCursor("SELECT E.UF, P.CODIGO_AJUSTE_CONSUMO_PROPRIO FROM OBRIX_FIS.PARAMETRO_LIVROS P,"
                         " OBRIX_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
                         " ORDER BY P.CODIGO_EMPRESA");
    std::vector<std::string> ufs;
    while (cur.next()) {
        const std::string uf = cur.value(0).asString(), codigo = cur.value(1).asString();
        ufs.push_back(uf);
        EXPECT_EQ(codigo.size(), 8u) << uf;
        EXPECT_EQ(codigo.substr(0, 4), uf + "01") << codigo;
        EXPECT_EQ(codigo.find_first_not_of("0123456789", 2), std::string::npos) << codigo;
    }
    EXPECT_EQ(ufs, (std::vector<std::string>{"SP", "SP", "MS", "MT", "SC", "BA", "PA"}));
}

} // namespace
