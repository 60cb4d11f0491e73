// The demo rows of EFD block 1 beyond the documents, for the companies that keep register 1400
// (the São Paulo group): the month's assessments ask for 1400; the month's purchases from rural
// producers of the state take an entry category with the state's municipal-participation item;
// the companies declare 1601 with their customers' receipts and manual deposits at the group's
// bank agency, in the demo month (a receivable with two titles and a cheque, a deposit) and in
// December 2023 (a receivable), the period of the layout "017" file.
#include "erpdb/demo.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Params;

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/") + nome);
}

// A credit movement of the company; its key.
std::int64_t Movimento(platform::db::Connection& conn, int empresa, const DateTime& data, const char* origem,
                       double valor) {
    const std::int64_t id = conn.selectValue(Sql("efd_bloco1_proximo_movimento")).asInt64();
    Params p;
    p.set("id", id);
    p.set("empresa", empresa);
    p.set("data", data);
    p.set("origem", std::string(origem));
    p.set("valor", valor);
    conn.execute(Sql("efd_bloco1_movimento"), p);
    return id;
}

void Titulo(platform::db::Connection& conn, int empresa, std::int64_t movimento, const DateTime& data,
            double bruto) {
    Params p;
    p.set("empresa", empresa);
    p.set("movimento", movimento);
    p.set("data", data);
    p.set("valor", bruto);
    p.set("bruto", bruto);
    conn.execute(Sql("efd_bloco1_recebimento"), p);
}

} // namespace

void demoEfdBloco1(platform::db::Connection& conn, const DemoOptions& o, DemoSummary&) {
    const int matriz = kDemoCompanies[0];
    const DateTime inicio = DateTime::fromCivil(o.year, o.month, 1);
    Params mes;
    mes.set("inicio", inicio);

    // 1400: the switch of the month, the producers' category and its DIPAM item per book.
    conn.execute(Sql("efd_bloco1_apuracao_1400"), mes);
    conn.execute(Sql("efd_bloco1_categoria_produtor"));
    std::vector<std::int64_t> livros;
    for (auto cur = conn.openCursor(Sql("efd_bloco1_livros_1400")); cur.next();)
        livros.push_back(cur.value(0).asInt64());
    for (const std::int64_t livro : livros) {
        Params p;
        p.set("livro", livro);
        conn.execute(Sql("efd_bloco1_dipam_produtor"), p);
    }
    conn.execute(Sql("efd_bloco1_nota_produtor_categoria"), mes);
    conn.execute(Sql("efd_bloco1_nota_produtor_municipio"));

    // 1601: the companies' switches and history, the agency and the movements of the matrix.
    conn.execute(Sql("efd_bloco1_empresa_1601"));
    conn.execute(Sql("efd_bloco1_historico_1601"));
    conn.execute(Sql("efd_bloco1_credito_em_conta"));
    Params a;
    a.set("empresa", matriz);
    conn.execute(Sql("efd_bloco1_agencia"), a);

    const DateTime dia12 = DateTime::fromCivil(o.year, o.month, 12);
    const std::int64_t receber = Movimento(conn, matriz, dia12, "R", 5330.50);
    Titulo(conn, matriz, receber, dia12, 1250.00);
    Titulo(conn, matriz, receber, dia12, 3480.50);
    Params c;
    c.set("movimento", receber);
    c.set("data", dia12);
    c.set("bruto", 600.00);
    conn.execute(Sql("efd_bloco1_cheque"), c);
    Movimento(conn, matriz, DateTime::fromCivil(o.year, o.month, 20), "B", 2000.00);

    const DateTime dezembro = DateTime::fromCivil(2023, 12, 15);
    const std::int64_t anterior = Movimento(conn, matriz, dezembro, "R", 980.00);
    Titulo(conn, matriz, anterior, dezembro, 980.00);
}

} // namespace erpdb
