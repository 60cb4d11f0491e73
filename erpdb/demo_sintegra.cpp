// The demo rows the Sintegra file reads beyond the base demo and the GIA's: in the demo month
// of the São Paulo group a telecommunication bill (records 76 and 77), a consumer note (61),
// the cargo note of the freight service (71), an indirect export (85 and 86), voided CT-e
// numbers (70), and an entry category of the GRF with the GRF code of a material (record 88
// GRF set) with the carrier that brought it; and the system's software house (record 88 SF).
#include <string>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Params;

namespace {

std::int64_t Um(platform::db::Connection& conn, const std::string& sql, const Params& p = {}) {
    const auto v = conn.selectValue(sql, p);
    return v.isNull() ? 0 : v.asInt64();
}

} // namespace

void generateDemoSintegra(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    auto exec = [&](const std::string& sql, Params p = {}) { conn.execute(sql, p); };
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    const DateTime last = platform::lastDayOfMonth(first);
    // The system's software house, which the Mato Grosso do Sul record-88 set names.
    exec("UPDATE OBRIX.CONFIG_OBRIX SET SOFTWARE_HOUSE_NOME = 'Obrix Sistemas de Gestão Ltda', "
         "SOFTWARE_HOUSE_CNPJ = '07.526.557/0001-00', SOFTWARE_HOUSE_CPF_TECNICO = '390.533.447-05', "
         "SOFTWARE_HOUSE_FONE = '(11) 3061-8200', SOFTWARE_HOUSE_EMAIL = 'fiscal@obrixsistemas.com.br'");
    const int sp =
        static_cast<int>(Um(conn, "SELECT MIN(CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA WHERE UF = 'SP'"));
    if (sp == 0) return;
    Params e;
    e.set("e", sp);
    e.set("ini", first);
    e.set("fim", last);
    DataWriter w(conn);
    const DateTime dia = first + 14.0;
    auto documento = [&](DocumentSpec d) {
        const std::int64_t id = w.document(d);
        ++sum.documents;
        sum.documentItems += static_cast<std::int64_t>(d.itens.size());
        return id;
    };

    // A telecommunication bill of the month (model 22).
    const std::int64_t tele =
        Um(conn, "SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE UF = 'SP' AND TIPO = 'J'");
    DocumentSpec conta;
    conta.empresa = sp;
    conta.saida = false;
    conta.participante = tele;
    conta.modelo = "22";
    conta.serie = "U";
    conta.emissao = dia;
    DocumentItemSpec servico;
    servico.descricao = "Serviço de telecomunicação - dados";
    servico.unidade = "UN";
    servico.valorUnitario = 1890.40;
    servico.cfop = 1303;
    servico.aliquotaIcms = 25;
    servico.cstPis = "50";
    servico.cstCofins = "50";
    conta.itens = {servico};
    documento(conta);

    // A consumer note of the counter sales (model 02).
    const std::int64_t pessoa =
        Um(conn, "SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE UF = 'SP' AND TIPO = 'F'");
    const std::int64_t material = Um(
        conn,
        "SELECT MIN(M.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'P' AND NOT EXISTS "
        "(SELECT 1 FROM OBRIX.PARAMETRO_LOG L WHERE L.CHAVE = TO_CHAR(M.CODIGO_MATERIAL) OR L.CHAVE IN "
        "(SELECT P.CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL))");
    for (int k = 0; k < 2; ++k) {
        DocumentSpec cupom;
        cupom.empresa = sp;
        cupom.participante = pessoa;
        cupom.modelo = "02";
        cupom.serie = "D1";
        cupom.emissao = dia;
        DocumentItemSpec it;
        it.material = material;
        it.quantidade = 1 + k;
        it.valorUnitario = 245.90;
        it.cfop = 5102;
        cupom.itens = {it};
        documento(cupom);
    }

    // The cargo note the company's freight service (the GIA's CT-e) carried.
    const std::int64_t freteNs = Um(conn,
                                    "SELECT MAX(S.SEQUENCIAL_NOTA_SAIDA) FROM OBRIX_MAT.NOTA_SAIDA S JOIN "
                                    "OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
                                    "S.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = :e AND N.MODELO = '57' AND "
                                    "N.TIPO_DOCUMENTO = 1 AND N.DATA_EMISSAO "
                                    "BETWEEN :ini AND :fim",
                                    e);
    const std::int64_t cargaNs = Um(conn,
                                    "SELECT MIN(S.SEQUENCIAL_NOTA_SAIDA) FROM OBRIX_MAT.NOTA_SAIDA S JOIN "
                                    "OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
                                    "S.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = :e AND N.MODELO = '55' AND "
                                    "N.SITUACAO_NFE = 'A' AND N.DATA_EMISSAO "
                                    "BETWEEN :ini AND :fim",
                                    e);
    if (freteNs > 0 && cargaNs > 0) {
        Params p;
        p.set("id", Um(conn, "SELECT NVL(MAX(ID_FRETE_CTRC), 0) + 1 FROM OBRIX_PEC.FRETE_CTRC"));
        p.set("frete", freteNs);
        p.set("carga", cargaNs);
        exec("INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, "
             "SEQUENCIAL_NOTA_SAIDA, "
             "ID_CIDADE_COLETA, VALOR_TOTAL) VALUES (:id, :frete, :carga, (SELECT MIN(ID_CIDADE) FROM "
             "OBRIX_FIN.CIDADE "
             "WHERE NOME = 'São Paulo'), 1380)",
             p);
    }

    // Two voided CT-e numbers of the month.
    {
        Params p;
        p.set("id", Um(conn, "SELECT NVL(MAX(ID_CTE_INUTILIZACAO), 0) + 1 FROM OBRIX_FIS.CTE_INUTILIZACAO"));
        p.set("e", sp);
        p.set("d", dia);
        exec("INSERT INTO OBRIX_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, CODIGO_EMPRESA, MODELO, SERIE, "
             "NUM_DOC_INI, "
             "NUM_DOC_FIM, DATA) VALUES (:id, :e, '57', '1', 1090, 1091, :d)",
             p);
    }

    // An indirect export through a trading company: its items go to record 86.
    const std::int64_t exterior = Um(conn, "SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE UF = 'EX'");
    if (exterior > 0) {
        DocumentSpec exp;
        exp.empresa = sp;
        exp.participante = exterior;
        exp.emissao = dia;
        DocumentItemSpec it;
        it.material = material;
        it.quantidade = 8;
        it.valorUnitario = 402.15;
        it.cfop = 7101;
        it.cstIcms = "041";
        it.aliquotaIcms = 0;
        it.cstPis = "08";
        it.aliquotaPis = 0;
        it.cstCofins = "08";
        it.aliquotaCofins = 0;
        exp.itens = {it};
        const std::int64_t nf = documento(exp);
        Params p;
        p.set("id", Um(conn, "SELECT NVL(MAX(ID_INVOICE), 0) + 1 FROM OBRIX_VEN.INVOICE"));
        p.set("e", sp);
        p.set("d", dia + 3.0);
        p.set("nf", nf);
        exec("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_INVOICE, DATA_BL, NUMERO_BL, "
             "NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE, DATA_RE, CODIGO_PAIS, NAT_EXP) VALUES "
             "(:id, :e, "
             "'INV-2024-121', :d, 'MAEU5512098', '2241190021', :d, '24/1190021-001', :d, '2496', 2)",
             p);
        exec("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_NOTA_SAIDA, "
             "NUMERO_CONTAINER) "
             "SELECT (SELECT NVL(MAX(ID_CONTAINER), 0) + 1 FROM OBRIX_VEN.CONTAINER), :id, "
             "S.SEQUENCIAL_NOTA_SAIDA, "
             "'MAEU5512098' FROM OBRIX_MAT.NOTA_SAIDA S WHERE S.ID_NOTA_FISCAL = :nf",
             p);
    }

    // The GRF: an entry category of the set, two entries of the month in it, and the GRF code of
    // their first material.
    exec("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
         "REGISTRO_88_GRF, "
         "LIVRO_FISCAL) VALUES ((SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_ENTRADA), 0) + 1 FROM "
         "OBRIX_MAT.CATEGORIA_NOTA_ENTRADA), 'Compras de combustíveis - GRF', 1, 1)");
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
         "MAX(SEQUENCIAL_CATEGORIA_ENTRADA) FROM "
         "OBRIX_MAT.CATEGORIA_NOTA_ENTRADA WHERE REGISTRO_88_GRF = 1) WHERE SEQUENCIAL_NOTA_ENTRADA IN "
         "(SELECT "
         "MIN(NE.SEQUENCIAL_NOTA_ENTRADA) FROM OBRIX_MAT.NOTA_ENTRADA NE JOIN OBRIX_NFE.NOTA_FISCAL N ON "
         "N.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = :e AND N.MODELO = '55' AND "
         "N.SITUACAO_NFE = 'A' "
         "AND N.DATA_SAIDA_ENTRADA BETWEEN :ini AND :fim)",
         e);
    // The carrier that brought the GRF entry by road, with its truck's plate.
    exec("INSERT INTO OBRIX_MAT.MODALIDADE_TRANSPORTE (CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO, "
         "UTILIZA_PLACA) "
         "VALUES (1, 'Rodoviário', 1)");
    exec("INSERT INTO OBRIX_MAT.MODALIDADE_TRANSPORTE (CODIGO_MODALIDADE_TRANSPORTE, DESCRICAO, "
         "UTILIZA_PLACA) "
         "VALUES (4, 'Dutoviário', 0)");
    exec("INSERT INTO OBRIX_VEN.TRANSPORTADORA (ID_TRANSPORTADORA, NOME, CGC, INSCRICAO_ESTADUAL, UF, "
         "PLACA_VEICULO, "
         "UF_PLACA) VALUES (1, 'Transportes Rodoanel Ltda', '12.345.678/0001-95', '110.042.490.114', 'SP', "
         "'FRT-4B21', "
         "'SP')");
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_TRANSPORTADORA = 1, CODIGO_MODALIDADE_TRANSPORTE = 1 WHERE "
         "SEQUENCIAL_CATEGORIA_ENTRADA IN (SELECT C.SEQUENCIAL_CATEGORIA_ENTRADA FROM "
         "OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C "
         "WHERE C.REGISTRO_88_GRF = 1)");
    exec("INSERT INTO OBRIX_FIS.PRODUTO_SEFAZ_GRF (CODIGO_MATERIAL, CODIGO_PRODUTO_GRF) SELECT "
         "MIN(I.CODIGO_MATERIAL), "
         "'GRF-0001' FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = "
         "I.ID_NOTA_FISCAL "
         "JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
         "NE.SEQUENCIAL_CATEGORIA_ENTRADA "
         "WHERE C.REGISTRO_88_GRF = 1 AND I.CODIGO_MATERIAL IS NOT NULL HAVING COUNT(*) > 0");
}

} // namespace erpdb
