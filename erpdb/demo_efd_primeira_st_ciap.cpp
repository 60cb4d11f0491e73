// The demo rows of the first generation's records beyond the documents of the base months
// (11/2009, 11/2010 and 11/2011 of the São Paulo group's principal company): two sales of the
// company's production with ICMS-ST to customers in Rio de Janeiro, where the company is
// registered as substitute taxpayer (0015, E200 to E250 of the state); an export to the United
// States with its invoice, declaration and bill of lading (1100, 1105); and the fixed assets of
// the CIAP: a forklift bought in November 2010 and one bought in November 2011, each credited
// through the CIAP at 1/48 a month, not in the month's credit (0300 to 0600, block G of the
// 2011 file). The month is calculated and closed again afterwards, so that its assessment (own
// ICMS, the ST of each state and its payment data) counts these documents as well.
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_declaracoes.h"
#include "erpdb/demo_internal.h"
#include "erpdb/demo_meses_documentos.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/efd_primeira_st_ciap_") + nome);
}

std::string Texto(const char* nome) {
    return erpdbSql().text(nome);
}

Variant Valor(platform::db::Connection& conn, const std::string& sql, const Params& p = {}) {
    auto cur = conn.openCursor(sql, p);
    return cur.next() ? cur.value(0) : Variant();
}

} // namespace

namespace demo {

// Two sales of the company's product to customers in Rio de Janeiro, with the ST retained for the
// state (its internal rate of 19 %, the 45 % margin of the product).
void vendasStRj(platform::db::Connection& conn, DataWriter& w, int empresa, const DateTime& inicio) {
    Params pe;
    pe.set("e", empresa);
    Variant material, produto;
    {
        auto cur = conn.openCursor(Texto("apuracao/item_vendido_st"), pe);
        if (!cur.next()) return;
        material = cur.value(0);
        produto = cur.value(1);
    }
    Params pu;
    pu.set("uf", std::string("RJ"));
    std::vector<std::int64_t> clientes;
    for (auto cur = conn.openCursor(Texto("apuracao/clientes_da_uf"), pu); cur.next();)
        clientes.push_back(cur.value(0).asInt64());
    for (std::size_t k = 0; k < 2 && !clientes.empty(); ++k) {
        DocumentSpec d;
        d.empresa = empresa;
        d.participante = clientes[k % clientes.size()];
        d.emissao = inicio + static_cast<double>(6 + 10 * k);
        d.itens = {{.material = material.isNull() ? 0 : material.asInt64(),
                    .produto = produto.isNull() ? std::string() : produto.asString(),
                    .quantidade = 60 + 25 * static_cast<double>(k),
                    .valorUnitario = 11.4,
                    .cfop = 6401,
                    .cstIcms = "010",
                    .aliquotaIcms = 12,
                    .mvaSt = 45,
                    .aliquotaIcmsSt = 19}};
        w.document(d);
    }
}

// An export of the company's product (CFOP 7101, outside the ICMS) on the customer's order, with its
// sales order, invoice and container.
std::int64_t exportacao(platform::db::Connection& conn, DataWriter& w, int empresa, const DateTime& inicio) {
    const Variant estrangeiro = Valor(conn, Sql("estrangeiro"));
    Params pe;
    pe.set("e", empresa);
    auto cur = conn.openCursor(Texto("apuracao/item_vendido_st"), pe);
    if (estrangeiro.isNull() || !cur.next()) return 0;
    DocumentSpec d;
    d.empresa = empresa;
    d.participante = estrangeiro.asInt64();
    d.emissao = inicio + 11.0;
    d.itens = {demo_declaracoes::itemSemIncidencia({.material = cur.value(0).asInt64(),
                                                    .produto = cur.value(1).asString(),
                                                    .quantidade = 1800,
                                                    .valorUnitario = 9.85,
                                                    .cfop = 7101})};
    const std::int64_t nf = w.document(d);
    Params pn;
    pn.set("nf", nf);
    const Variant ns = Valor(conn, Sql("nota_saida"), pn);
    if (ns.isNull()) return nf;
    const std::string ano = std::to_string(inicio.year());
    Params p;
    p.set("id", Valor(conn, Texto("demo/proxima_invoice")));
    p.set("e", empresa);
    // The customer's order, invoiced, and the sales order of the export to the United States.
    p.set("ns", ns);
    p.set("cliente", estrangeiro);
    p.set("data", inicio + 2.0);
    conn.execute(Sql("pedido"), p);
    conn.execute(Sql("pedido_nota"), p);
    conn.execute(Sql("ordem_venda"), p);
    p.set("numero", "INV-" + ano + "-031");
    p.set("bl", inicio + 14.0);
    p.set("conhecimento", "MSCU" + ano.substr(2) + "40317");
    p.set("declaracao", ano.substr(2) + "10457821");
    p.set("re", ano.substr(2) + "/0457821-001");
    conn.execute(Sql("invoice"), p);
    p.set("numero", "MSCU" + ano.substr(2) + "40317");
    conn.execute(Sql("container"), p);
    return nf;
}

// A forklift bought from the plant's supplier of machinery on the day: its ICMS credited through
// the CIAP (installment 1 of 48 in the month), not in the month's credit.
void bemCiap(platform::db::Connection& conn, DataWriter& w, int empresa, const DateTime& dia,
             const std::string& codigo) {
    const Variant material = Valor(conn, Sql("material_bem"));
    const Variant fornecedor = Valor(conn, Sql("fornecedor_bem"));
    if (material.isNull() || fornecedor.isNull()) return;
    DocumentSpec d;
    d.empresa = empresa;
    d.saida = false;
    d.participante = fornecedor.asInt64();
    d.emissao = dia - 1.0;
    d.entradaSaida = dia;
    const DocumentItemSpec it{.material = material.asInt64(),
                              .valorUnitario = 94500,
                              .cfop = 1551,
                              .aliquotaIcms = 18,
                              .cstPis = "50",
                              .cstCofins = "50"};
    d.itens = {it};
    const std::int64_t nf = w.document(d);
    const double icms = computeTaxes(it).icms;
    Params p;
    p.set("nf", nf);
    conn.execute(Texto("demo/item_sem_credito"), p);
    p.set("e", empresa);
    p.set("d", dia);
    p.set("codigo", codigo);
    p.set("descricao", std::string("Empilhadeira elétrica 2,5 t - doca ") + codigo.substr(codigo.size() - 1));
    p.set("local", std::string("Galpão de expedição"));
    conn.execute(Sql("bem"), p);
    p.set("parcela", 1);
    p.set("valor", platform::roundHalfAway(icms / 48, 2));
    p.set("icms", icms);
    conn.execute(Sql("ciap"), p);
}

// The month's installment of an asset bought in an earlier month (:codigo), of the same value as
// its first.
void parcelaCiap(platform::db::Connection& conn, const std::string& codigo, const DateTime& mes,
                 int parcela) {
    Params p;
    p.set("codigo", codigo);
    p.set("d", mes);
    p.set("parcela", parcela);
    conn.execute(Sql("parcela"), p);
}

} // namespace demo

void demoEfdPrimeiraP1e(platform::db::Connection& conn, int year, int month) {
    const int empresa = kDemoCompanies[0];
    const DateTime inicio = DateTime::fromCivil(year, month, 1);
    Params pm;
    pm.set("empresa", empresa);
    pm.set("inicio", inicio);
    if (Valor(conn, Texto("meses_anteriores/apuracao_do_mes"), pm).isNull()) return;
    DataWriter w(conn);
    demo::vendasStRj(conn, w, empresa, inicio);
    demo::exportacao(conn, w, empresa, inicio);
    if (year == 2010) demo::bemCiap(conn, w, empresa, inicio + 9.0, "IMB-000121");
    if (year == 2011) {
        demo::parcelaCiap(conn, "IMB-000121", inicio, 13);
        demo::bemCiap(conn, w, empresa, inicio + 7.0, "IMB-000122");
    }
    // The installments of the asset bought in the month in the older months after it, to its 48th
    // (those months were made before this one's configuration; their calculation reads no CIAP).
    if (year == 2010 || year == 2011) {
        const std::string codigo = year == 2010 ? "IMB-000121" : "IMB-000122";
        for (const auto& m : mesesAnterioresDemo()) {
            const int parcela = (m.ano * 12 + m.mes) - (year * 12 + month) + 1;
            if (m.ano >= 2012 && parcela >= 2 && parcela <= 48)
                demo::parcelaCiap(conn, codigo, DateTime::fromCivil(m.ano, m.mes, 1), parcela);
        }
    }
    demo::calculaEFecha(conn, empresa, "SP", inicio, true);
}

} // namespace erpdb
