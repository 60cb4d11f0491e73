// The DIEF demo rows of the Pará company: its accountant, the chart accounts mapped to the DIEF
// expense and stock codes with balances of the year before the demo year, the revenue codes
// of the Anexo III with a line of the month, how the Anexo II declares each CFOP of the
// company's tax-substitution documents, and its closed demo month.
#include "erpdb/demo_declaracoes.h"

#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

void generateDemoDief(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int pa = empresaDe(conn, "PA");
    if (pa == 0) return;
    contador(conn, pa, o, "Marcelo Augusto Figueiredo", cpfContador(), "PA9087", "PA");
    Params p;
    p.set("e", pa);
    // Expense accounts ("04") are debit accounts, stock accounts ("01") assets.
    conn.execute(erpdbSql().text("dief/conta_tipo_classificacao"));
    // The statements of a DIEF list (expenses or stock): the list's code at an ordinal position, the
    // company's parameter row of that code and the account row tied to it.
    struct ListaDief {
        const char* codigoDaOrdem;
        const char* parametro;
        const char* conta;
    };
    const ListaDief despesas{"dief/despesa_da_ordem", "dief/insere_parametro_despesa",
                             "dief/insere_conta_despesa"};
    const ListaDief estoques{"dief/estoque_da_ordem", "dief/insere_parametro_estoque",
                             "dief/insere_conta_estoque"};
    auto mapeia = [&](const ListaDief& lista, const char* classificacao, int ordem) {
        Params q;
        q.set("e", pa);
        q.set("c", std::string(classificacao));
        q.set("o", ordem);
        const auto ref = conn.selectValue(erpdbSql().text(lista.codigoDaOrdem), q);
        const auto conta = conn.selectValue(erpdbSql().text("dief/conta_da_classificacao"), q);
        if (ref.isNull() || conta.isNull()) return;
        q.set("ref", ref);
        q.set("conta", conta);
        conn.execute(erpdbSql().text(lista.parametro), q);
        conn.execute(erpdbSql().text(lista.conta), q);
    };
    mapeia(despesas, "4.2.01.001", 1);
    mapeia(despesas, "4.1.01.001", 2);
    mapeia(estoques, "1.1.04.001", 1);
    mapeia(estoques, "1.1.04.002", 2);
    // Balances of the head office at the end of the two years before the demo year.
    static const std::pair<const char*, double> saldos[] = {{"4.2.01.001", 18450.30},
                                                            {"4.1.01.001", 412870.55},
                                                            {"1.1.04.001", 96540.00},
                                                            {"1.1.04.002", 58210.75}};
    int k = 0;
    for (const auto& [classificacao, valor] : saldos) {
        for (int ano = o.year - 2; ano <= o.year - 1; ++ano) {
            Params q;
            q.set("c", std::string(classificacao));
            q.set("d", DateTime::fromCivil(ano, 12, 31));
            q.set("v", valor * (ano == o.year - 1 ? 1.0 : 0.82) + k);
            conn.execute(erpdbSql().text("dief/insere_saldo_conta"), q);
        }
        ++k;
    }
    // Revenue codes of the Anexo III.
    conn.execute(erpdbSql().text("dief/outra_obrigacao_st_interna"));
    conn.execute(erpdbSql().text("dief/outra_obrigacao_diferencial"));
    conn.execute(erpdbSql().text("dief/outra_obrigacao_antecipacao"));
    // How the Anexo II declares the CFOPs of the company's documents: "1" those with tax
    // substitution, "3" the others (a CFOP without a nature gets one).
    conn.execute(erpdbSql().text("dief/natureza_cfops_da_empresa"), p);
    conn.execute(erpdbSql().text("dief/natureza_st_todas"), p);
    conn.execute(erpdbSql().text("dief/natureza_st_retidas"), p);
    const std::int64_t apuracao = apuracaoDe(conn, pa, o);
    if (apuracao == 0) return;
    p.set("a", apuracao);
    conn.execute(erpdbSql().text("dief/insere_anexo_iii"), p);
    fechaApuracao(conn, apuracao);
}

} // namespace erpdb
