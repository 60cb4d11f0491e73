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
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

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
    const std::int64_t material = UmValor(conn, erpdbSql().text("demo/material_sem_parametro"));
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
    p.set("prop", UmValor(conn, erpdbSql().text("ms_mt/proxima_propriedade_rural")));
    p.set("ordem", UmValor(conn, erpdbSql().text("ms_mt/proxima_ordem_compra_gado")));
    p.set("acerto", UmValor(conn, erpdbSql().text("ms_mt/proximo_acerto")));
    p.set("nfp", UmValor(conn, erpdbSql().text("ms_mt/proxima_nota_produtor")));
    const DateTime dia = DateTime::fromCivil(o.year, o.month, 12);
    p.set("dia", dia);
    conn.execute(erpdbSql().text("ms_mt/insere_propriedade_rural"), p);
    conn.execute(erpdbSql().text("ms_mt/insere_ordem_compra_gado"), p);
    conn.execute(erpdbSql().text("ms_mt/insere_acerto"), p);
    conn.execute(erpdbSql().text("ms_mt/insere_nota_produtor"), p);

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
    conn.execute(erpdbSql().text("ms_mt/nota_entrada_acerto"), p);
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
