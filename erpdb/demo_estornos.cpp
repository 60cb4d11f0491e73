// The documents behind the demo's own-consumption reversal (the São Paulo group's month): the
// sales, the returns of purchases and the purchases for production of the month get the
// categories that the first company's reversal parameters list, and the first company issues
// a few documents of its production taken for its own use, of the ICMS group item of its
// own-consumption billing. Runs after every other area's demo rows; its statements are the
// demo_estornos_* files of erpdb/sql/calculo.
#include <string>

#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

namespace {

std::string sql(const std::string& nome) {
    return erpdbSql().text("calculo/demo_estornos_" + nome);
}

} // namespace

void demoEstornos(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    const int empresa = kDemoCompanies[0];
    Params pe;
    pe.set("empresa", empresa);
    const Variant cabecalho = conn.selectValue(sql("cabecalho"), pe);
    if (cabecalho.isNull()) return;
    Params pc;
    pc.set("parametro", cabecalho);

    // The month's documents of the group under the listed categories.
    const DateTime inicio = DateTime::fromCivil(o.year, o.month, 1);
    const DateTime fim = DateTime::fromJulian(
        DateTime::fromCivil(o.month == 12 ? o.year + 1 : o.year, o.month % 12 + 1, 1).julian() -
        1.0 / 86400.0);
    for (const auto& [lista, documentos] :
         {std::pair{"categoria_efetivo", "vendas"}, std::pair{"categoria_devolucao", "devolucoes"},
          std::pair{"categoria_insumos", "insumos"}}) {
        const Variant categoria = conn.selectValue(sql(lista), pc);
        if (categoria.isNull()) continue;
        Params p;
        p.set("categoria", categoria);
        p.set("empresa", empresa);
        p.set("ini", inicio);
        p.set("fim", fim);
        conn.execute(sql(documentos), p);
    }

    // Own consumption: four documents of the month of the item the company sells most.
    Variant categoria, cfop, cst;
    {
        auto cur = conn.openCursor(sql("item_consumo"), pc);
        if (!cur.next()) return;
        categoria = cur.value(0);
        cfop = cur.value(1);
        cst = cur.value(2);
    }
    Params pm;
    pm.set("empresa", empresa);
    pm.set("ini", inicio);
    pm.set("fim", fim);
    const Variant material = conn.selectValue(sql("material"), pm);
    const Variant participante = conn.selectValue(sql("participante"), pe);
    if (participante.isNull()) return;
    DataWriter w(conn);
    struct Consumo {
        int dia;
        double quantidade, valorUnitario;
    };
    for (const Consumo& k :
         {Consumo{6, 12, 1850}, Consumo{13, 8, 1850}, Consumo{20, 15, 1920}, Consumo{27, 10, 1920}}) {
        DocumentItemSpec item{.material = material.isNull() ? 0 : material.asInt64(),
                              .quantidade = k.quantidade,
                              .valorUnitario = k.valorUnitario,
                              .cfop = cfop.asInteger(),
                              .cstIcms = cst.asString(),
                              .aliquotaIcms = 0,
                              .cstPis = "49",
                              .aliquotaPis = 0,
                              .cstCofins = "49",
                              .aliquotaCofins = 0};
        const auto nf = w.document({.empresa = empresa,
                                    .saida = true,
                                    .participante = participante.asInt64(),
                                    .emissao = DateTime::fromCivil(o.year, o.month, k.dia),
                                    .observacoes = "Produção do estabelecimento para consumo próprio",
                                    .itens = {item}});
        Params p;
        p.set("categoria", categoria);
        p.set("nf", nf);
        conn.execute(sql("categoria_nota"), p);
        ++sum.documents;
        ++sum.documentItems;
    }
}

} // namespace erpdb
