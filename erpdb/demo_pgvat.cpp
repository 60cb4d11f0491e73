// The PGVAT demo rows: a credit line of the Pará company's demo month (record 5800), whose
// month the DIEF demo rows close, and a tractor the company bought the month before for its
// fixed assets, with its CIAP installment of the month (its supplier and item go to records
// 0150 and 0300); the file is written from the month's documents.
#include <cmath>

#include "erpdb/demo_declaracoes.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace {

// The tractor bought from a dealer of Goiás in the month before the demo month: its ICMS does
// not enter the month's credits but the CIAP, in 48 installments, the second in the demo month.
void bemDoAtivo(Connection& conn, int empresa, const DemoOptions& o) {
    const int anoAnterior = o.month == 1 ? o.year - 1 : o.year;
    const int mesAnterior = o.month == 1 ? 12 : o.month - 1;
    DataWriter w(conn);
    const auto revenda = w.participant({.nome = "Centro-Oeste Tratores e Implementos Ltda",
                                        .tipo = "J",
                                        .inscricaoEstadual = "10.487.563-1",
                                        .uf = "GO",
                                        .cep = "74063-010",
                                        .cidade = "Goiânia",
                                        .codigoMunicipioIbge = "5208707",
                                        .logradouro = "Avenida Anhanguera",
                                        .numero = "5210",
                                        .bairro = "Setor Oeste"});
    const auto trator = w.item({.nome = "Trator de esteira D6 para terraplenagem",
                                .unidade = "UN",
                                .ncm = "84291190",
                                .tipoEfd = "08"});
    const auto nota = w.document({.empresa = empresa,
                                  .saida = false,
                                  .participante = revenda,
                                  .emissao = DateTime::fromCivil(anoAnterior, mesAnterior, 14),
                                  .itens = {{.material = trator,
                                             .quantidade = 1,
                                             .valorUnitario = 486500,
                                             .cfop = 2551,
                                             .aliquotaIcms = 7}}});
    Params p;
    p.set("nf", nota);
    p.set("e", empresa);
    p.set("aquisicao", DateTime::fromCivil(anoAnterior, mesAnterior, 14));
    p.set("parcela", DateTime::fromCivil(o.year, o.month, 1));
    const double icms =
        conn.selectValue("SELECT SUM(VALOR_ICMS) FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :nf", p)
            .asFloat();
    p.set("icms", icms);
    p.set("valor", std::round(icms / 48 * 100) / 100);
    // The asset's ICMS goes to the CIAP, not to the month's credits.
    conn.execute(
        "UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_ICMS_OUTRAS = NVL(VALOR_ICMS_OUTRAS, 0) + BASE_CALCULO_ICMS, "
        "BASE_CALCULO_ICMS = 0, ALIQUOTA_ICMS = 0, VALOR_ICMS = 0 WHERE ID_NOTA_FISCAL = :nf",
        p);
    p.set("bem", conn.selectValue("SELECT NVL(MAX(ID_BEM), 0) + 1 FROM OBRIX_FIS.BEM").asInt64());
    p.set("ciap", conn.selectValue(
                          "SELECT NVL(MAX(ID_CONTA_CORRENTE_CIAP), 0) + 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP")
                      .asInt64());
    conn.execute(
        "INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, SEQUENCIAL_ITEM_ENTRADA, "
        "LOCALIZACAO, VIDA_UTIL, DATA_AQUISICAO, VALOR) SELECT :bem, :e, 'IMB-000212', 'Trator de esteira "
        "D6', "
        "I.SEQUENCIAL_ITEM_ENTRADA, 'Pátio de obras', 10, :aquisicao, I.QUANTIDADE * I.VALOR_UNITARIO FROM "
        "OBRIX_MAT.ITEM_ENTRADA I JOIN OBRIX_NFE.ITEM_NOTA N ON N.ID_ITEM_NOTA = I.ID_ITEM_NOTA WHERE "
        "N.ID_NOTA_FISCAL = :nf",
        p);
    conn.execute(
        "INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA, "
        "NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO) VALUES (:ciap, :bem, :parcela, 2, :valor, :icms, "
        "1)",
        p);
}

} // namespace

void generateDemoPgvat(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int pa = empresaDe(conn, "PA");
    if (pa == 0) return;
    const std::int64_t apuracao = apuracaoDe(conn, pa, o);
    if (apuracao == 0) return;
    // An other-credit line of the month (record 5800).
    ajuste(conn, apuracao, "C", "Crédito presumido - produtor", "Art. 3º do Anexo II do RICMS/PA", 1240.60,
           "Crédito presumido do mês");
    bemDoAtivo(conn, pa, o);
}

} // namespace erpdb
