// The demo rows the Sintegra file reads beyond the base demo and the GIA's: in the demo month
// of the São Paulo group a telecommunication bill (records 76 and 77), the cargo note of the freight service
// (71), an indirect export (85 and 86), voided CT-e numbers (70), and an entry category of the GRF with the
// GRF code of a material (record 88 GRF set) with the carrier that brought it; and the system's software
// house (record 88 SF).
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
    exec(erpdbSql().text("sintegra/software_house"));
    Params saoPaulo;
    saoPaulo.set("uf", std::string("SP"));
    const int sp = static_cast<int>(Um(conn, erpdbSql().text("demo/empresa_da_uf"), saoPaulo));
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
    const std::int64_t tele = Um(conn, erpdbSql().text("demo/cliente_da_uf"), saoPaulo);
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
    servico.aliquotaIcms = 18; // communications at São Paulo's modal rate (essential services, LC 194/2022)
    servico.cstPis = "50";
    servico.cstCofins = "50";
    conta.itens = {servico};
    {
        // A manufacturer takes no credit of the communication it buys (LC 87/1996, art. 33, IV): the
        // bill's ICMS goes to "Outras" in its books.
        Params p;
        p.set("nf", documento(conta));
        exec(erpdbSql().text("demo/item_sem_credito"), p);
    }

    // The cargo note the company's freight service (the GIA's CT-e) carried.
    const std::int64_t freteNs = Um(conn, erpdbSql().text("sintegra/ultimo_cte_do_mes"), e);
    const std::int64_t cargaNs = Um(conn, erpdbSql().text("sintegra/primeira_nfe_do_mes"), e);
    if (freteNs > 0 && cargaNs > 0) {
        Params p;
        p.set("id", Um(conn, erpdbSql().text("sintegra/proximo_frete_ctrc")));
        p.set("frete", freteNs);
        p.set("carga", cargaNs);
        exec(erpdbSql().text("sintegra/insere_frete_ctrc"), p);
    }

    // Two voided CT-e numbers of the month.
    {
        Params p;
        p.set("id", Um(conn, erpdbSql().text("sintegra/proxima_cte_inutilizacao")));
        p.set("e", sp);
        p.set("d", dia);
        exec(erpdbSql().text("sintegra/insere_cte_inutilizacao"), p);
    }

    // An indirect export through a trading company: its items go to record 86.
    const std::int64_t material = Um(conn, erpdbSql().text("demo/produto_sem_parametro"));
    const std::int64_t exterior = Um(conn, erpdbSql().text("demo/entidade_exterior"));
    if (exterior > 0) {
        DocumentSpec exp;
        exp.empresa = sp;
        exp.participante = exterior;
        exp.emissao = dia;
        exp.itens = {demo_declaracoes::itemSemIncidencia(
            {.material = material, .quantidade = 8, .valorUnitario = 402.15, .cfop = 7101})};
        const std::int64_t nf = documento(exp);
        Params p;
        p.set("id", Um(conn, erpdbSql().text("demo/proxima_invoice")));
        p.set("e", sp);
        p.set("d", dia + 3.0);
        p.set("nf", nf);
        exec(erpdbSql().text("sintegra/insere_invoice"), p);
        exec(erpdbSql().text("sintegra/insere_container"), p);
    }

    // The GRF: an entry category of the set, two entries of the month in it, and the GRF code of
    // their first material.
    exec(erpdbSql().text("sintegra/insere_categoria_grf"));
    exec(erpdbSql().text("sintegra/nota_entrada_categoria_grf"), e);
    // The carrier that brought the GRF entry by road, with its truck's plate.
    exec(erpdbSql().text("sintegra/modalidade_rodoviario"));
    exec(erpdbSql().text("sintegra/modalidade_dutoviario"));
    exec(erpdbSql().text("sintegra/insere_transportadora"));
    exec(erpdbSql().text("sintegra/nota_entrada_transportadora"));
    exec(erpdbSql().text("sintegra/insere_produto_grf"));
}

} // namespace erpdb
