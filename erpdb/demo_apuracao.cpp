// The demo rows of the assessment's calculation, added to the demo month of the São Paulo
// establishment group (companies 1 and 2) so that a calculation of that month shows every
// summary with figures: ICMS ST retained in two states (internal sales and sales to a
// registered substitute state), the presumed credit of part of the sales, the DIFAL and
// poverty-fund codes of the fiscal-book parameters, and one document that lacks its access key
// (an inconsistency). The state funds go to the establishments of their states (demoFundosMsMt). The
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
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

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
    // (extra-assessment debits); FUNDEINFRA is information of the assessment (E115). The funds
    // belong to the states that set them up: the São Paulo group owes none; Mato Grosso's FEEF
    // and Mato Grosso do Sul's FUNDERSUL are those establishments' (demoFundosMsMt).
    exec(erpdbSql().text("apuracao/historico_feef"));
    exec(erpdbSql().text("apuracao/historico_fundersul"));
    exec(erpdbSql().text("apuracao/historico_fundeinfra"));

    // Fiscal-book parameters: the DIFAL codes.
    exec(erpdbSql().text("apuracao/parametro_livros_fundos"), pe);

    // The first sales of production of the month: twenty with a presumed credit of 5 % of their base.
    std::vector<std::int64_t> vendas;
    {
        auto cur = conn.openCursor(erpdbSql().text("apuracao/nota_venda_fundeinfra"), pe);
        while (cur.next() && vendas.size() < 30)
            vendas.push_back(cur.value(0).asInt64());
    }
    for (std::size_t k = 10; k < vendas.size(); ++k) {
        Params p;
        p.set("nf", vendas[k]);
        exec(erpdbSql().text("apuracao/item_credito_presumido"), p);
    }

    // ICMS ST: sales of the group's products with ST to customers in São Paulo and to customers in
    // Rio de Janeiro, where the establishment is registered as substitute taxpayer.
    exec(erpdbSql().text("apuracao/insere_substituto_rj"), pe);
    // A product the group sells, under its own code (not the one renamed in the month).
    Variant material, produto;
    {
        auto cur = conn.openCursor(erpdbSql().text("apuracao/item_vendido_st"), pe);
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
        auto clientes = conn.openCursor(erpdbSql().text("apuracao/clientes_da_uf"), pu);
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
    exec(erpdbSql().text("apuracao/nota_sem_chave"));

    // The periods whose return adjustments of E110 are both on name their history (other debits),
    // as the detail window requires before it saves them.
    exec(erpdbSql().text("apuracao/historico_devolucao_e110"));
    // Block K is mandatory from the company's start date on; the periods say so, as the detail
    // window sets it, so that opening and leaving one changes nothing.
    exec(erpdbSql().text("apuracao/gera_bloco_k"));
}

} // namespace erpdb
