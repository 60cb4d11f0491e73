// The demo documents of the records under the C100 notes of the first generation of the EFD file
// (layout codes "002" to "004", 2009 to 2011), in the month of the São Paulo group's principal
// company: a sale of corn to a cereal wholesaler of the state (ICMS deferred) that the wholesaler
// partly returns on its own NF-e, naming the sale (C110 with C113), and a paper note (model 1) of a
// stationery shop for office paper, booked without ICMS credit and paid in two instalments (C140
// with C141). None of them carries ICMS, so the month's assessment, calculated and closed before,
// stays what the documents say. The categories of the notes up to the month take the switches of
// these records.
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

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/") + nome);
}

std::int64_t Chave(platform::db::Connection& conn, const char* sql, const char* nome,
                   const platform::Variant& v) {
    Params p;
    p.set(nome, v);
    const platform::Variant r = conn.selectValue(Sql(sql), p);
    return r.isNull() ? 0 : r.asInteger();
}

} // namespace

namespace {

// The month's documents, in a database that holds the demo's registers (a test's gets none).
// Answers whether it wrote them.
bool NotasC100(platform::db::Connection& conn, const DateTime& inicio) {
    const int year = inicio.year(), month = inicio.month();
    const int empresa = kDemoCompanies[0];
    const std::int64_t atacadista =
        Chave(conn, "efd_primeira_c100_entidade", "nome", std::string("Atacadão Central de Cereais Ltda"));
    const std::int64_t papelaria = Chave(conn, "efd_primeira_c100_entidade", "nome",
                                         std::string("Papelaria e Suprimentos Campinas Ltda"));
    const std::int64_t milho =
        Chave(conn, "efd_primeira_c100_material", "nome", std::string("Milho em grãos"));
    const std::int64_t papel =
        Chave(conn, "efd_primeira_c100_material", "nome", std::string("Papel sulfite A4 (pacote)"));
    if (!atacadista || !papelaria || !milho || !papel) return false;
    const std::string textoDevolucao =
        "Devolução parcial da NF-e de venda de milho em grãos: umidade acima da "
        "contratada. ICMS diferido nos termos do RICMS/SP.";
    Params feito;
    feito.set("texto", textoDevolucao);
    feito.set("empresa", empresa);
    feito.set("inicio", inicio);
    feito.set("fim", platform::lastDayOfMonth(inicio) + 1);
    if (conn.selectValue(Sql("efd_primeira_c100_feito"), feito).asInteger() > 0) return false;

    DataWriter w(conn);
    // Corn of its own production to a wholesaler of the state: ICMS deferred (CST 051), PIS and
    // COFINS suspended.
    const DocumentItemSpec venda{.material = milho,
                                 .quantidade = 30,
                                 .valorUnitario = 980,
                                 .cfop = 5101,
                                 .cstIcms = "051",
                                 .aliquotaIcms = 0,
                                 .cstPis = "09",
                                 .aliquotaPis = 0,
                                 .cstCofins = "09",
                                 .aliquotaCofins = 0};
    const std::int64_t nota = w.document({.empresa = empresa,
                                          .participante = atacadista,
                                          .emissao = DateTime::fromCivil(year, month, 6),
                                          .observacoes = "ICMS diferido nos termos do RICMS/SP.",
                                          .itens = {venda}});
    // Two tonnes back above the moisture agreed, on the wholesaler's NF-e of return.
    DocumentItemSpec devolvido = venda;
    devolvido.quantidade = 2;
    devolvido.cfop = 1201;
    devolvido.cstPis = "98";
    devolvido.cstCofins = "98";
    w.document({.empresa = empresa,
                .saida = false,
                .participante = atacadista,
                .emissao = DateTime::fromCivil(year, month, 13),
                .origem = "DS",
                .observacoes = textoDevolucao,
                .devolveNota = nota,
                .itens = {devolvido}});
    // Office paper on a stationery shop's model 1 note, for use and consumption: no ICMS credit,
    // no PIS or COFINS credit; a duplicate in two instalments at 30 and 60 days.
    const DateTime emissao = DateTime::fromCivil(year, month, 16);
    const std::int64_t compra = w.document({.empresa = empresa,
                                            .saida = false,
                                            .participante = papelaria,
                                            .modelo = "01",
                                            .emissao = emissao,
                                            .itens = {{.material = papel,
                                                       .quantidade = 40,
                                                       .valorUnitario = 27.5,
                                                       .cfop = 1556,
                                                       .cstIcms = "000",
                                                       .cstPis = "98",
                                                       .aliquotaPis = 0,
                                                       .cstCofins = "98",
                                                       .aliquotaCofins = 0}}});
    Params sem;
    sem.set("nota", compra);
    conn.execute(Sql("efd_primeira_c100_sem_credito"), sem);
    conn.execute(Sql("efd_cd_titulo_duplicata"));
    const std::int64_t entrada = Chave(conn, "efd_primeira_c100_nota_entrada", "nota", compra);
    for (int parcela = 1; parcela <= 2; ++parcela) {
        Params t;
        t.set("e", empresa);
        t.set("entidade", papelaria);
        t.set("numero", std::to_string(compra) + "/" + std::to_string(parcela));
        t.set("emissao", emissao);
        t.set("vencimento", emissao + 30 * parcela);
        t.set("valor", 550.0);
        conn.execute(Sql("efd_cd_titulo_pagar"), t);
        t.set("entrada", entrada);
        t.set("parcela", parcela);
        conn.execute(Sql("efd_cd_vencimento"), t);
    }
    return true;
}

} // namespace

void demoEfdPrimeiraNotasC100(platform::db::Connection& conn, int year, int month) {
    const DateTime inicio = DateTime::fromCivil(year, month, 1);
    Params mes;
    mes.set("fim", platform::lastDayOfMonth(inicio) + 1);
    // The new notes take the categories the month's notes without one took.
    if (NotasC100(conn, inicio)) {
        conn.execute(Sql("efd_primeira_categoria_entrada"));
        conn.execute(Sql("efd_primeira_liga_entrada"), mes);
        conn.execute(Sql("efd_primeira_categoria_pedido"));
        conn.execute(Sql("efd_primeira_liga_pedido"), mes);
    }
    conn.execute(Sql("efd_primeira_c100_switches_entrada"), mes);
    conn.execute(Sql("efd_primeira_c100_switches_pedido"), mes);
}

} // namespace erpdb
