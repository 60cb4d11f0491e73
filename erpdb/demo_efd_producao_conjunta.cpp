// The demo rows of the EFD joint production (block K, K290 to K292): the wheat mill of the São
// Paulo group's main company ran one joint production order in the demo month, milling wheat
// into flour and bran (its co-products) and consuming packaging for the flour. Written only when
// the month's assessment asks for the complete layout of block K. Read from what the base demo
// made: the company, its warehouse, the wheat, the packaging and the flour; the bran is a new item.
#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Params;

void demoEfdKConjunta(platform::db::Connection& conn, const DemoOptions& o, DemoSummary&) {
    const int empresa = kDemoCompanies[0];
    const DateTime inicio = DateTime::fromCivil(o.year, o.month, 1);
    Params p;
    p.set("empresa", empresa);
    p.set("inicio", inicio);
    if (conn.selectValue(erpdbSql().text("demo/producao_conjunta_leiaute"), p).asInt64() == 0) return;

    DataWriter w(conn);
    const std::int64_t farelo = w.item({.codigoProduto = "auto",
                                        .nome = "Farelo de trigo",
                                        .unidade = "KG",
                                        .ncm = "23023010",
                                        .tipoEfd = "04",
                                        .tipoMaterial = "P"});
    p.set("trigo", std::string("Trigo em grão"));
    p.set("embalagem", std::string("Embalagem plástica laminada"));
    p.set("farinha", std::string("Farinha de trigo tipo 1 5 kg"));
    p.set("farelo", farelo);
    auto itens = conn.openCursor(erpdbSql().text("demo/producao_conjunta_itens"), p);
    if (!itens.next() || itens.value(0).isNull() || itens.value(1).isNull() || itens.value(2).isNull() ||
        itens.value(4).isNull())
        return;
    conn.execute(erpdbSql().text("demo/producao_conjunta_familia_farelo"), p);
    auto chaves = conn.openCursor(erpdbSql().text("demo/producao_conjunta_chaves"));
    chaves.next();

    Params k;
    k.set("empresa", empresa);
    k.set("familia", chaves.value(0));
    k.set("linha", chaves.value(1));
    k.set("ordem", chaves.value(2));
    k.set("almoxarifado", itens.value(4));
    conn.execute(erpdbSql().text("demo/producao_conjunta_familia"), k);
    conn.execute(erpdbSql().text("demo/producao_conjunta_linha"), k);
    k.set("programacao", inicio + 3.0);
    k.set("encerramento", inicio + 7.0);
    conn.execute(erpdbSql().text("demo/producao_conjunta_ordem"), k);

    // 10 t of wheat gave 250 bales of flour (6 packs of 5 kg each) and 2.4 t of bran.
    struct Lote {
        int produto; // column of producao_conjunta_itens
        double peso;
        double quantidade;
        double dia;
    };
    std::int64_t lote = chaves.value(3).asInt64();
    for (const Lote& l : {Lote{2, 3750, 125, 4}, Lote{2, 3750, 125, 6}, Lote{3, 2400, 2400, 6}}) {
        k.set("lote", lote++);
        k.set("produto", itens.value(l.produto));
        k.set("producao", inicio + l.dia);
        k.set("peso", l.peso);
        k.set("quantidade", l.quantidade);
        conn.execute(erpdbSql().text("demo/producao_conjunta_lote"), k);
    }
    struct Requisicao {
        int material; // column of producao_conjunta_itens
        double quantidade;
        double dia;
    };
    std::int64_t requisicao = chaves.value(4).asInt64();
    for (const Requisicao& r : {Requisicao{0, 6000, 3}, Requisicao{0, 4000, 5}, Requisicao{1, 1500, 4}}) {
        k.set("requisicao", requisicao++);
        k.set("material", itens.value(r.material));
        k.set("atendimento", inicio + r.dia);
        k.set("quantidade", r.quantidade);
        conn.execute(erpdbSql().text("demo/producao_conjunta_requisicao"), k);
    }
}

} // namespace erpdb
