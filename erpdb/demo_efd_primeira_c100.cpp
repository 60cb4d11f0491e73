// The demo documents of the records under the C100 notes of the first generation of the EFD file
// (layout codes "002" to "004", 2009 to 2011), in the month of the São Paulo group's principal
// company: a sale of corn to a cereal wholesaler of the state (ICMS deferred) that the wholesaler
// partly returns on its own NF-e, naming the sale (C110 with C113), its freight by the wholesaler
// and its IPI code that of goods outside the tax (E510), and a paper note (model 1) of a
// stationery shop for office paper by the box, booked without ICMS credit and paid in two
// instalments (0220, C100 IND_PGTO "a prazo", C140 with C141). None of them carries ICMS, so the month's
// assessment, calculated and closed before, stays what the documents say. The categories of the notes up to
// the month take the switches of these records.
#include <iterator>
#include <string>
#include <vector>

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

// The prices of the month's year: the tonne of corn the wholesaler pays (the harvest's market) and
// the box of ten packs of office paper.
struct PrecosDoAno {
    int ano;
    double toneladaMilho, caixaPapel;
};
constexpr PrecosDoAno kPrecosDoAno[] = {{2009, 330, 110}, {2010, 360, 120}, {2011, 480, 130}};

PrecosDoAno PrecosDe(int ano) {
    for (const auto& p : kPrecosDoAno)
        if (p.ano == ano) return p;
    return kPrecosDoAno[std::size(kPrecosDoAno) - 1];
}

// Corn of the company's own production to a wholesaler of the state, tonnes at the year's price:
// ICMS deferred (CST 051), outside the IPI (grain is "NT" in the TIPI: exit CST 53), PIS and COFINS
// suspended.
DocumentItemSpec Milho(std::int64_t material, double toneladas, int ano) {
    return {.material = material,
            .quantidade = toneladas,
            .valorUnitario = PrecosDe(ano).toneladaMilho,
            .cfop = 5101,
            .cstIcms = "051",
            .aliquotaIcms = 0,
            .cstIpi = "53",
            .cstPis = "09",
            .aliquotaPis = 0,
            .cstCofins = "09",
            .aliquotaCofins = 0};
}

// Whether the principal company's month already holds a note of the demo with the text, so that a
// month configured twice gets its documents once.
bool Feito(platform::db::Connection& conn, const std::string& texto, const DateTime& inicio) {
    Params feito;
    feito.set("texto", texto);
    feito.set("empresa", kDemoCompanies[0]);
    feito.set("inicio", inicio);
    feito.set("fim", platform::lastDayOfMonth(inicio) + 1);
    return conn.selectValue(Sql("efd_primeira_c100_feito"), feito).asInteger() > 0;
}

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
    if (Feito(conn, textoDevolucao, inicio)) return false;

    DataWriter w(conn);
    const PrecosDoAno precos = PrecosDe(year);
    // Thirty tonnes of corn that the wholesaler's own trucks collect (freight by the addressee).
    const DocumentItemSpec venda = Milho(milho, 30, year);
    const std::int64_t nota = w.document({.empresa = empresa,
                                          .participante = atacadista,
                                          .emissao = DateTime::fromCivil(year, month, 6),
                                          .observacoes = "ICMS diferido nos termos do RICMS/SP.",
                                          .modalidadeFrete = 1,
                                          .itens = {venda}});
    // Two tonnes back above the moisture agreed, on the wholesaler's NF-e of return.
    DocumentItemSpec devolvido = venda;
    devolvido.quantidade = 2;
    devolvido.cfop = 1201;
    devolvido.cstIpi = "03";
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
    // no PIS or COFINS credit; a duplicate in two instalments at 30 and 60 days. The shop sells it
    // by the box of ten packs, the unit of the note's line (0220 gives the box's factor).
    Params caixa;
    caixa.set("material", papel);
    caixa.set("fator", 10.0);
    conn.execute(Sql("efd_primeira_c100_conversao"), caixa);
    const DateTime emissao = DateTime::fromCivil(year, month, 16);
    const std::int64_t compra = w.document({.empresa = empresa,
                                            .saida = false,
                                            .participante = papelaria,
                                            .modelo = "01",
                                            .emissao = emissao,
                                            .itens = {{.material = papel,
                                                       .unidade = "CX",
                                                       .quantidade = 4,
                                                       .valorUnitario = precos.caixaPapel,
                                                       .cfop = 1556,
                                                       .cstIcms = "000",
                                                       .cstPis = "98",
                                                       .aliquotaPis = 0,
                                                       .cstCofins = "98",
                                                       .aliquotaCofins = 0}}});
    Params sem;
    sem.set("nota", compra);
    conn.execute(Sql("efd_primeira_c100_sem_credito"), sem);
    conn.execute(Sql("efd_primeira_c100_a_prazo"), sem);
    conn.execute(Sql("efd_cd_titulo_duplicata"));
    const std::int64_t entrada = Chave(conn, "efd_primeira_c100_nota_entrada", "nota", compra);
    for (int parcela = 1; parcela <= 2; ++parcela) {
        Params t;
        t.set("e", empresa);
        t.set("entidade", papelaria);
        t.set("numero", std::to_string(compra) + "/" + std::to_string(parcela));
        t.set("emissao", emissao);
        t.set("vencimento", emissao + 30 * parcela);
        t.set("valor", 4 * precos.caixaPapel / 2);
        conn.execute(Sql("efd_cd_titulo_pagar"), t);
        t.set("entrada", entrada);
        t.set("parcela", parcela);
        conn.execute(Sql("efd_cd_vencimento"), t);
    }
    return true;
}

// The plant as the sender of the goods its road bills of lading of the month carry (2010, model
// 08: D160 names the sender and the addressee of the cargo, D162 the sale carried with its
// volumes): the company in the partners' register, by its CNPJ, made once.
void RemetenteDosFretes(platform::db::Connection& conn, const DateTime& inicio) {
    Params pe;
    pe.set("empresa", kDemoCompanies[0]);
    pe.set("inicio", inicio);
    pe.set("fim", platform::lastDayOfMonth(inicio) + 1);
    std::vector<std::int64_t> fretes;
    for (auto cur = conn.openCursor(Sql("efd_primeira_c100_fretes_sem_remetente"), pe); cur.next();)
        fretes.push_back(cur.value(0).asInt64());
    if (fretes.empty()) return;
    std::string nome, cnpj, ie, uf, cep, logradouro, numero, bairro;
    {
        Params pc;
        pc.set("empresa", kDemoCompanies[0]);
        auto cur = conn.openCursor(Sql("efd_primeira_c100_empresa"), pc);
        if (!cur.next()) return;
        nome = cur.value(0).asString();
        cnpj = cur.value(1).asString();
        ie = cur.value(2).asString();
        uf = cur.value(3).asString();
        cep = cur.value(4).asString();
        logradouro = cur.value(5).asString();
        numero = cur.value(6).asString();
        bairro = cur.value(7).asString();
    }
    std::int64_t remetente = Chave(conn, "efd_primeira_c100_entidade_cnpj", "cnpj", cnpj);
    if (!remetente) {
        DataWriter w(conn);
        remetente = w.participant({.nome = nome,
                                   .cpfCnpj = cnpj,
                                   .inscricaoEstadual = ie,
                                   .uf = uf,
                                   .cep = cep,
                                   .logradouro = logradouro,
                                   .numero = numero,
                                   .bairro = bairro});
    }
    for (const std::int64_t frete : fretes) {
        Params p;
        p.set("remetente", remetente);
        p.set("frete", frete);
        conn.execute(Sql("efd_primeira_c100_frete_remetente"), p);
        Params v;
        v.set("frete", frete);
        conn.execute(Sql("efd_primeira_c100_volumes_da_carga"), v);
    }
}

// From 2010, on the 23rd, with the tax authority's authorisation service out of reach, three more
// loads of corn to the wholesaler on NF-e issued in contingency on the security form (FS-DA), one
// after the other; the second, whose load did not leave, cancelled once the service was back
// (1700, and its number in 1710). Deferred ICMS, as the month's other corn: the closed assessment
// stays what it was. Answers whether it wrote them.
bool VendasEmContingencia(platform::db::Connection& conn, const DateTime& inicio) {
    const int year = inicio.year(), month = inicio.month();
    if (year < 2010) return false;
    const std::int64_t atacadista =
        Chave(conn, "efd_primeira_c100_entidade", "nome", std::string("Atacadão Central de Cereais Ltda"));
    const std::int64_t milho =
        Chave(conn, "efd_primeira_c100_material", "nome", std::string("Milho em grãos"));
    if (!atacadista || !milho) return false;
    const std::string texto = "ICMS diferido nos termos do RICMS/SP. DANFE impresso em contingência (FS-DA).";
    if (Feito(conn, texto, inicio)) return false;
    DataWriter w(conn);
    for (const char* situacao : {"A", "C", "A"})
        w.document({.empresa = kDemoCompanies[0],
                    .participante = atacadista,
                    .emissao = DateTime::fromCivil(year, month, 23),
                    .situacaoNfe = situacao,
                    .observacoes = texto,
                    .modalidadeFrete = 1,
                    .formaEmissao = 5,
                    .itens = {Milho(milho, 10, year)}});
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

void demoEfdPrimeiraContingencia(platform::db::Connection& conn, int year, int month) {
    const DateTime inicio = DateTime::fromCivil(year, month, 1);
    Params mes;
    mes.set("fim", platform::lastDayOfMonth(inicio) + 1);
    if (VendasEmContingencia(conn, inicio)) {
        conn.execute(Sql("efd_primeira_categoria_pedido"));
        conn.execute(Sql("efd_primeira_liga_pedido"), mes);
        conn.execute(Sql("efd_primeira_c100_switches_pedido"), mes);
    }
    RemetenteDosFretes(conn, inicio);
}

} // namespace erpdb
