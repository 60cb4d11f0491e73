// The demo rows of the assessment's calculation, added to the demo month of the São Paulo
// establishment group (companies 1 and 2) so that a calculation of that month shows every
// summary with figures: ICMS ST retained in two states (internal sales and sales to a
// registered substitute state), the presumed credit of part of the sales, the state funds
// (FEEF, FUNDERSUL, FUNDEINFRA) with their parameters, the DIFAL and poverty-fund codes of the
// fiscal-book parameters, and one document that lacks its access key (an inconsistency). The
// DIFAL and FCP rows come from the month's interstate sales to consumers of the base demo.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;

void demoApuracao(Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    const int matriz = kDemoCompanies[0];
    auto exec = [&](const std::string& sql, Params p = {}) { conn.execute(sql, p); };
    Params pe;
    pe.set("e", matriz);
    pe.set("inicio", first);

    // Histories of the funds' lines: FEEF and FUNDERSUL are paid apart from the assessment
    // (extra-assessment debits); FUNDEINFRA is information of the assessment (E115).
    exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, ESTORNO, "
         "EXTRA_APURACAO,"
         " EFD_GIA, DIEF) VALUES (21, 'FEEF - Fundo Estadual de Equilíbrio Fiscal', 2, 'D', 0, 1, 1, 0)");
    exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, ESTORNO, "
         "EXTRA_APURACAO,"
         " EFD_GIA, DIEF) VALUES (22, 'Contribuição ao FUNDERSUL', 2, 'D', 0, 1, 1, 0)");
    exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, TIPO, ESTORNO, "
         "EXTRA_APURACAO,"
         " EFD_GIA, DIEF) VALUES (23, 'Contribuição ao FUNDEINFRA', NULL, 'T', 0, 0, 1, 0)");

    // Fiscal-book parameters: FEEF at 10 % of the benefit from the demo month on, the FUNDERSUL
    // history and codes, the DIFAL codes.
    exec("UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET CALCULA_FEEF = 1, PERCENTUAL_FEEF = 10, "
         "COMPETENCIA_INICIO_FEEF = :inicio,"
         " ID_HISTORICO_ICMS = 21, CODIGO_RECEITA_FEEF = '9800', ID_TABELA_OBRIGACAO_FEEF = 8,"
         " ID_HISTORICO_FUNDERSUL = 22, CODIGO_RECEITA_FUNDERSUL = '910', ID_TABELA_OBRIGACAO_FUNDERSUL = 8,"
         " CODIGO_RECEITA_DIFAL = '1141', ID_TABELA_OBRIGACAO_DIFAL = 4 WHERE CODIGO_EMPRESA = :e",
         pe);
    // FUNDEINFRA: contribution generated and paid with the assessment (1: "A"), at 1,65 %.
    if (conn.selectValue("SELECT COUNT(*) FROM OBRIX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :e", pe)
            .asInt64() == 0)
        exec("INSERT INTO OBRIX_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (:e)", pe);
    exec("UPDATE OBRIX_VEN.PARAMETROS SET GERAR_CONTRIBUICAO_FUNDEINFRA = 1, RECOLHIMENTO_FUNDEINFRA = 1,"
         " ALIQUOTA_FUNDEINFRA = 1.65 WHERE CODIGO_EMPRESA = :e",
         pe);
    exec("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CODIGO_EMPRESA)"
         " VALUES (901, 'Venda com contribuição ao FUNDEINFRA', :e)",
         pe);
    exec("INSERT INTO OBRIX_VEN.CATEGORIA_AJUSTES_EFD (ID_CATEGORIA_AJUSTES_EFD, "
         "SEQUENCIAL_CATEGORIA_PEDIDO, UF, FINALIDADE,"
         " CODIGO_AJUSTE, CODIGO_AJUSTE_DOC_FISCAL, ID_HISTORICO_ICMS) VALUES (901, 901, 'SP', 'FI', "
         "'SP99990001',"
         " 'SP90990001', 23)");

    // The first sales of production of the month: ten in the FUNDEINFRA category, twenty with a
    // presumed credit of 5 % of their base, eight with the FUNDERSUL contribution.
    std::vector<std::int64_t> vendas;
    {
        auto cur = conn.openCursor(
            "SELECT N.ID_NOTA_FISCAL FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = :e AND "
            "N.TIPO_DOCUMENTO = 1"
            " AND NVL(N.SITUACAO_NFE, 'A') = 'A' AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I"
            " WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND I.CFOP = 5101) ORDER BY N.ID_NOTA_FISCAL",
            pe);
        while (cur.next() && vendas.size() < 30)
            vendas.push_back(cur.value(0).asInt64());
    }
    for (std::size_t k = 0; k < vendas.size(); ++k) {
        Params p;
        p.set("nf", vendas[k]);
        if (k < 10)
            exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 901 WHERE ID_NOTA_FISCAL = "
                 ":nf",
                 p);
        if (k >= 10)
            exec("UPDATE OBRIX_NFE.ITEM_NOTA SET BASE_CREDITO_PRESUMIDO = BASE_CALCULO_ICMS, "
                 "ALIQUOTA_CREDITO_PRESUMIDO = 5,"
                 " VALOR_CREDITO_PRESUMIDO = ROUND(BASE_CALCULO_ICMS * 0.05, 2), ID_HISTORICO_CRED_PRESUMIDO "
                 "= 7,"
                 " COD_AJUSTE_PRESUMIDO_APURACAO = 'SP020001' WHERE ID_NOTA_FISCAL = :nf AND CFOP = 5101",
                 p);
        if (k < 8)
            exec("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_FUNDERSUL = ROUND(VALOR_CONTABIL * 0.003, 2)"
                 " WHERE ID_NOTA_FISCAL = :nf",
                 p);
    }

    // ICMS ST: sales of the group's products with ST to customers in São Paulo and to customers in
    // Rio de Janeiro, where the establishment is registered as substitute taxpayer.
    exec("INSERT INTO OBRIX_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF, "
         "INSCRICAO_ESTADUAL)"
         " VALUES (901, :e, 'RJ', '86752093')",
         pe);
    // A product the group sells, under its own code (not the one renamed in the month).
    Variant material, produto;
    {
        auto cur = conn.openCursor(
            "SELECT I.CODIGO_MATERIAL, I.CODIGO_PRODUTO FROM OBRIX_NFE.ITEM_NOTA I, OBRIX_NFE.NOTA_FISCAL N"
            " WHERE N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL AND N.CODIGO_EMPRESA = :e AND N.TIPO_DOCUMENTO = 1"
            " AND I.CFOP = 5101 AND I.CODIGO_PRODUTO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
            "OBRIX.PARAMETRO_LOG L"
            " WHERE L.CHAVE IN (TO_CHAR(I.CODIGO_MATERIAL), I.CODIGO_PRODUTO)) ORDER BY I.CODIGO_MATERIAL "
            "DESC",
            pe);
        if (cur.next()) {
            material = cur.value(0);
            produto = cur.value(1);
        }
    }
    DataWriter w(conn);
    for (const auto& [uf, cfop, aliquota, aliquotaSt] :
         {std::tuple{"SP", 5401, 18.0, 18.0}, std::tuple{"RJ", 6401, 12.0, 20.0}}) {
        Params pu;
        pu.set("uf", std::string(uf));
        auto clientes =
            conn.openCursor("SELECT ID_ENTIDADE FROM OBRIX_VEN.ENTIDADE WHERE UF = :uf AND TIPO = 'J'"
                            " ORDER BY ID_ENTIDADE",
                            pu);
        std::vector<std::int64_t> ids;
        while (clientes.next())
            ids.push_back(clientes.value(0).asInt64());
        for (int k = 0; k < 6 && !ids.empty(); ++k) {
            DocumentSpec d;
            d.empresa = matriz;
            d.participante = ids[static_cast<std::size_t>(k) % ids.size()];
            d.emissao = first + static_cast<double>(3 + 4 * k);
            DocumentItemSpec it;
            it.material = material.isNull() ? 0 : material.asInt64();
            it.produto = produto.isNull() ? std::string() : produto.asString();
            it.quantidade = 40 + 15 * k;
            it.valorUnitario = 12.9;
            it.cfop = cfop;
            it.cstIcms = "010";
            it.aliquotaIcms = aliquota;
            it.mvaSt = 45;
            it.aliquotaIcmsSt = aliquotaSt;
            it.cstPis = "01";
            it.cstCofins = "01";
            d.itens = {it};
            w.document(d);
            ++sum.documents;
            ++sum.documentItems;
        }
    }

    // One sale of the second company whose access key was lost: the inconsistency notice.
    exec("UPDATE OBRIX_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = (SELECT "
         "MIN(N.ID_NOTA_FISCAL)"
         " FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = 2 AND N.TIPO_DOCUMENTO = 1 AND N.MODELO = "
         "'55'"
         " AND NVL(N.SITUACAO_NFE, 'A') = 'A')");

    // The periods whose return adjustments of E110 are both on name their history (other debits),
    // as the detail window requires before it saves them.
    exec("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 1 WHERE ID_HISTORICO_ICMS IS NULL"
         " AND DEVOLUCAO_SAIDA_DEBITO_E110 = 1 AND DEVOLUCAO_SAIDA_CREDITO_E110 = 1");
    // Block K is mandatory from the company's start date on; the periods say so, as the detail
    // window sets it, so that opening and leaving one changes nothing.
    exec("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1 WHERE NVL(GERA_BLOCO_K, 0) = 0 AND EXISTS "
         "(SELECT 1"
         " FROM OBRIX_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = OBRIX_FIS.APURACAO_ICMS.CODIGO_EMPRESA"
         " AND TRUNC(E.DATA_VIGENCIA_BLOCO_K) <= OBRIX_FIS.APURACAO_ICMS.DATA_INICIAL)");
}

} // namespace erpdb
