// The demo rows of the Mato Grosso do Sul and Mato Grosso companies beyond the base demo and the
// GIA's: the meat packer's purchase of cattle from a rural producer of its state, settled
// against a cattle purchase order with the producer's own note (Sintegra record 88 ST), its
// accountant's identification (record 88 EC), and the demo month of both companies calculated
// and closed, as a tax user hands over the month whose GIA and Sintegra files the demo writes.
#include <string>

#include "erpdb/demo.h"
#include "erpdb/demo_declaracoes.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace {

std::int64_t UmValor(Connection& conn, const std::string& sql, const Params& p = {}) {
    const auto v = conn.selectValue(sql, p);
    return v.isNull() ? 0 : v.asInt64();
}

// The cattle bought by the company from a rural producer of its state in the demo month: the
// producer, the rural property with its producer registration, the purchase order, its
// settlement with the producer's note, and the company's entry note of the purchase.
void compraGado(Connection& conn, int empresa, const DemoOptions& o, DemoSummary& sum) {
    const std::int64_t material = UmValor(
        conn,
        "SELECT MIN(M.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'M' AND NOT EXISTS "
        "(SELECT 1 FROM OBRIX.PARAMETRO_LOG L WHERE L.CHAVE = TO_CHAR(M.CODIGO_MATERIAL))");
    DataWriter w(conn);
    const std::int64_t pr = w.participant({.nome = "Aparecido Nogueira Bastos",
                                           .tipo = "F",
                                           .cpfCnpj = "52998224725",
                                           .uf = "MS",
                                           .cep = "79800-000",
                                           .cidade = "Dourados",
                                           .codigoMunicipioIbge = "5003702",
                                           .logradouro = "Rodovia MS-156, km 12",
                                           .numero = "S/N",
                                           .bairro = "Zona Rural"});
    ++sum.participants;

    Params p;
    p.set("e", empresa);
    p.set("pr", pr);
    p.set("prop",
          UmValor(conn, "SELECT NVL(MAX(ID_PROPRIEDADE_RURAL), 0) + 1 FROM OBRIX_PEC.PROPRIEDADE_RURAL"));
    p.set("ordem",
          UmValor(conn, "SELECT NVL(MAX(ID_ORDEM_COMPRA_GADO), 0) + 1 FROM OBRIX_PEC.ORDEM_COMPRA_GADO"));
    p.set("acerto", UmValor(conn, "SELECT NVL(MAX(ID_ACERTO), 0) + 1 FROM OBRIX_PEC.ACERTO"));
    p.set(
        "nfp",
        UmValor(conn, "SELECT NVL(MAX(ID_NOTA_FISCAL_PRODUTOR), 0) + 1 FROM OBRIX_PEC.NOTA_FISCAL_PRODUTOR"));
    const DateTime dia = DateTime::fromCivil(o.year, o.month, 12);
    p.set("dia", dia);
    conn.execute("INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, "
                 "INSCRICAO_PRODUTOR, "
                 "CEP, UF, ID_CIDADE) SELECT :prop, ID_ENTIDADE, 'Fazenda Santa Luzia', '283104562', CEP, "
                 "UF, ID_CIDADE "
                 "FROM OBRIX_VEN.ENTIDADE WHERE ID_ENTIDADE = :pr",
                 p);
    conn.execute(
        "INSERT INTO OBRIX_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_ENTIDADE, "
        "ID_PROPRIEDADE_RURAL, DATA, ORIGEM) VALUES (:ordem, :e, :pr, :prop, :dia, 'F')",
        p);
    conn.execute(
        "INSERT INTO OBRIX_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, DATA) VALUES (:acerto, :ordem, :dia)",
        p);
    conn.execute(
        "INSERT INTO OBRIX_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ACERTO, ID_ENTIDADE, "
        "ID_PROPRIEDADE_RURAL, MODELO, SERIE, NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, CFOP, VALOR) VALUES "
        "(:nfp, :acerto, :pr, :prop, '04', '1', '18452', :dia, 5101, 148800)",
        p);

    // The company's own entry note of the purchase: 48 head of cattle for slaughter, ICMS
    // deferred.
    const std::int64_t nf = w.document({.empresa = empresa,
                                        .saida = false,
                                        .participante = pr,
                                        .emitente = 0,
                                        .emissao = dia,
                                        .itens = {{.material = material,
                                                   .descricao = "Boi gordo para abate",
                                                   .unidade = "CB",
                                                   .quantidade = 48,
                                                   .valorUnitario = 3100,
                                                   .cfop = 1101,
                                                   .cstIcms = "051",
                                                   .aliquotaIcms = 0}}});
    ++sum.documents;
    ++sum.documentItems;
    p.set("nf", nf);
    conn.execute("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_ACERTO = :acerto, ID_PROPRIEDADE_RURAL = :prop "
                 "WHERE ID_NOTA_FISCAL = :nf",
                 p);
}

} // namespace

void generateDemoMsMt(Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    using namespace demo_declaracoes;
    const int ms = empresaDe(conn, "MS");
    if (ms != 0) {
        compraGado(conn, ms, o, sum);
        // The accountant's CPF, phone and e-mail (Sintegra record 88 EC).
        contador(conn, ms, o, "Marcelo Augusto Figueiredo", "258.369.147-50", "MS-004321/O-7", "MS");
    }
    for (const char* uf : {"MS", "MT"}) {
        const int empresa = empresaDe(conn, uf);
        if (empresa == 0) continue;
        if (const std::int64_t apuracao = apuracaoDe(conn, empresa, o)) fechaApuracao(conn, apuracao);
    }
}

} // namespace erpdb
