// The older months of the demo: a small month of the São Paulo establishment group (companies 1
// and 2) for the file of each older EFD layout, made by the base demo's own builders with the
// month's date, so that its documents are those of that year: DIFAL of the sales to consumers of
// other states only from 2016 (EC 87/2015), NFC-e only from 2015, block K only from the
// company's start date on. Each month is calculated by the database's own procedures (own ICMS,
// ICMS ST and DIFAL/FCP per state) and closed as a tax user hands it over: the summary's balances
// in the period's rows, the payment data of what is left to pay, the stamps. Only the group's
// principal company has the month's assessment; the second company (same CNPJ and state
// registration: one establishment) has documents in the months marked `mesmoCnpj`, and the
// assessment, as the file of the month, counts both. In the months marked `segundaEmpresaAoFim`
// its documents come after every other month and the base month (segundaEmpresaAoFim), so that
// no later document's number or key moves. No NF-e of these months was issued in
// contingency, so that the launch asks no question about them.
//
// Beyond the base demo's builders each month has what its year's file writes (demo_meses_documentos.cpp):
// the counter's fiscal printer or SAT receipts, a freight rendered, the ST sales to the substitute's
// state, an export, the CIAP installments, adjustments of the assessment and of the ST by hand, and
// the NF-e numbers voided in the month. December 2023 ("017") takes the assessment the EFD blocks'
// demo rows made for it.
//
// One line a month in kMesesAnteriores: each older layout code adds its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
#include "erpdb/demo_meses_documentos.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

namespace {

// The documents of a month are given for the default demo (3500 documents in the base month) and
// scale with the demo's size: a small test database makes small older months too.
constexpr MesAnteriorDemo kMesesAnteriores[] = {
    {.ano = 2009, .mes = 11, .documentos = 300, .leiaute = "002"},
    {.ano = 2010, .mes = 11, .documentos = 300, .leiaute = "003"},
    {.ano = 2011, .mes = 11, .documentos = 300, .leiaute = "004"},
    {.ano = 2012, .mes = 3, .documentos = 300, .leiaute = "005", .mesmoCnpj = true},
    {.ano = 2012, .mes = 9, .documentos = 300, .leiaute = "006", .mesmoCnpj = true},
    {.ano = 2013, .mes = 11, .documentos = 300, .leiaute = "007", .mesmoCnpj = true},
    {.ano = 2014, .mes = 11, .documentos = 500, .leiaute = "008", .mesmoCnpj = true},
    {.ano = 2015, .mes = 11, .documentos = 500, .leiaute = "009", .mesmoCnpj = true},
    {.ano = 2016, .mes = 11, .documentos = 600, .leiaute = "010", .mesmoCnpj = true},
    {.ano = 2017, .mes = 11, .documentos = 600, .leiaute = "011", .mesmoCnpj = true},
    {.ano = 2018, .mes = 11, .documentos = 600, .leiaute = "012", .mesmoCnpj = true},
    {.ano = 2019, .mes = 11, .documentos = 600, .leiaute = "013", .mesmoCnpj = true, .cartoes = true},
    {.ano = 2020,
     .mes = 11,
     .documentos = 800,
     .leiaute = "014",
     .mesmoCnpj = true,
     .segundaEmpresaAoFim = true,
     .cartoes = true},
    {.ano = 2021,
     .mes = 11,
     .documentos = 800,
     .leiaute = "015",
     .mesmoCnpj = true,
     .segundaEmpresaAoFim = true,
     .cartoes = true},
    {.ano = 2022, .mes = 11, .documentos = 800, .leiaute = "016", .mesmoCnpj = true},
    // December 2023: its assessment (with an adjustment by hand and the substitute's states) is made
    // by the EFD blocks' demo rows (demoEfdBlocos); the month brings its documents.
    {.ano = 2023, .mes = 12, .documentos = 800, .leiaute = "017", .mesmoCnpj = true},
};

} // namespace

std::vector<MesAnteriorDemo> mesesAnterioresDemo() {
    return {std::begin(kMesesAnteriores), std::end(kMesesAnteriores)};
}

int documentosMesAnterior(const MesAnteriorDemo& mes, const DemoOptions& o) {
    const double escala = static_cast<double>(o.documents) / demo::kDocumentosDemoPadrao;
    return std::max(40, static_cast<int>(std::lround(mes.documentos * escala)));
}

namespace demo {

using platform::DateTime;
using platform::db::Params;

namespace {

std::string sql(const char* nome) {
    return erpdbSql().text(std::string("meses_anteriores/") + nome);
}

// The principal assessment of the company's month; 0 when the month has none.
std::int64_t apuracaoDoMes(platform::db::Connection& conn, int empresa, const DateTime& inicio) {
    Params pm;
    pm.set("empresa", empresa);
    pm.set("inicio", inicio);
    auto cur = conn.openCursor(sql("apuracao_do_mes"), pm);
    return cur.next() ? cur.value(0).asInt64() : 0;
}

} // namespace

// Calculates and closes the principal assessment of the month: of every company of its CNPJ
// (`consolida`), or of the company alone.
void calculaEFecha(platform::db::Connection& conn, int empresa, const std::string& uf, const DateTime& inicio,
                   bool consolida) {
    Params pm;
    pm.set("empresa", empresa);
    pm.set("inicio", inicio);
    std::int64_t id = 0;
    DateTime fim;
    {
        auto cur = conn.openCursor(sql("apuracao_do_mes"), pm);
        if (!cur.next()) return;
        id = cur.value(0).asInt64();
        fim = cur.value(1).asDateTime();
    }

    Params p;
    p.set("id", id);
    // Block K from the company's start date on.
    conn.execute(sql("bloco_k_vigencia"), p);

    Params pc;
    pc.set("empresa", empresa);
    pc.set("inicio", inicio);
    pc.set("fim", fim);
    pc.set("id", id);
    pc.set("consolidar", consolida ? 1 : 0);
    conn.execute(sql("calcula_icms"), pc);
    conn.execute(sql("calcula_icms_st"), pc);
    conn.execute(sql("calcula_difal"), pc);

    Params pf = p;
    pf.set("consolidar", consolida ? 1 : 0);
    faixaDasNotasDoPeriodo(conn, id, pf);
    conn.execute(sql("fecha_icms"), pf);
    conn.execute(sql("fecha_ipi"), pf);
    // What is left to pay per state, due on the 9th of the next month.
    const DateTime vencimento = platform::addMonths(inicio, 1) + 8.0;
    Params ps;
    ps.set("id", id);
    ps.set("uf", uf);
    ps.set("vencimento", vencimento);
    conn.execute(sql("pagamento_st"), ps);
    Params pd;
    pd.set("id", id);
    pd.set("vencimento", vencimento);
    conn.execute(sql("pagamento_difal"), pd);
}

namespace {

// The card receipts of the month: every authorised NFC-e of the company is a coupon of its point
// of sale received in full by card of one acquirer, every third sale by debit card and the others
// by credit card, each charged by the acquirer's card tariff of that card (1.2% debit, 2.5%
// credit).
void recebimentosCartao(DemoBase& b, int empresa, const DateTime& inicio) {
    const std::int64_t adquirente = b.w.participant({.nome = "Paulista Meios de Pagamento S.A.",
                                                     .cpfCnpj = cnpjWithDigits(b.rng.digits(8), "0001"),
                                                     .inscricaoEstadual = stateRegistration(b.rng, "SP"),
                                                     .cep = "04543-011",
                                                     .logradouro = "Avenida Brigadeiro Faria Lima",
                                                     .numero = "3900",
                                                     .bairro = "Itaim Bibi"});
    ++b.sum.participants;
    struct Venda {
        platform::Variant nota, numero, data, valor;
    };
    std::vector<Venda> vendas;
    {
        Params p;
        p.set("empresa", empresa);
        p.set("inicio", inicio);
        p.set("fim", platform::addMonths(inicio, 1));
        auto cur = b.conn.openCursor(sql("cartao_nfce"), p);
        while (cur.next())
            vendas.push_back({cur.value(0), cur.value(1), cur.value(2), cur.value(3)});
    }
    const std::int64_t tarifas = b.conn.selectValue(sql("cartao_tarifa_ultima")).asInt64();
    for (const bool debito : {false, true}) {
        Params t;
        t.set("tarifa", tarifas + (debito ? 2 : 1));
        t.set("operadora", adquirente);
        t.set("tipo", debito ? "D" : "C");
        t.set("taxa", debito ? 1.2 : 2.5);
        b.conn.execute(sql("cartao_tarifa"), t);
    }
    std::int64_t cupom = b.conn.selectValue(erpdbSql().text("demo/efd_cd_cupom_ultimo")).asInt64();
    for (std::size_t i = 0; i < vendas.size(); ++i) {
        const bool debito = i % 3 == 2;
        Params p;
        p.set("tarifa", tarifas + (debito ? 2 : 1));
        p.set("cupom", ++cupom);
        p.set("empresa", empresa);
        p.set("numero", vendas[i].numero);
        p.set("data", vendas[i].data);
        p.set("valor", vendas[i].valor);
        p.set("nf", vendas[i].nota);
        p.set("operadora", adquirente);
        p.set("taxa", debito ? 1.2 : 2.5);
        p.set("tipo", debito ? "D" : "C");
        b.conn.execute(sql("cartao_cupom"), p);
        b.conn.execute(sql("cartao_cupom_nota"), p);
        b.conn.execute(sql("cartao_recebimento"), p);
    }
}

// The options of an older month: its date, its size for the demo's, and the month's seed (`fluxo`
// apart: another stream of the same month).
DemoOptions opcoesDoMes(const MesAnteriorDemo& mes, const DemoOptions& base, std::uint64_t fluxo) {
    DemoOptions o = base;
    o.year = mes.ano;
    o.month = mes.mes;
    o.documents = documentosMesAnterior(mes, base);
    o.seed = base.seed + static_cast<std::uint64_t>(mes.ano * 100 + mes.mes) + fluxo;
    return o;
}

// The base demo's registers for a builder of an older month; a writer of its own, whose keys and
// numbers follow what the database holds, without the base month's fixed-key asset or contingency.
void cadastrosDaBase(DemoBase& b, const DemoBase& base) {
    b.genreIds = base.genreIds;
    b.items = base.items;
    b.parts = base.parts;
    b.foreignId = base.foreignId;
    b.carrierId = base.carrierId;
    b.officeId = base.officeId;
    b.utilities = base.utilities;
    b.ativoImobilizado = false;
    b.contingencia = false;
    b.planta = base.planta;
}

} // namespace

void insereMesesAnteriores(const DemoBase& base) {
    const int principal = kDemoCompanies[0];
    for (const auto& mes : kMesesAnteriores) {
        const DemoOptions o = opcoesDoMes(mes, base.o, 0);
        DemoBase b(base.conn, o);
        cadastrosDaBase(b, base);
        std::string uf;
        for (const auto& c : base.companies)
            if (c.codigo == principal) {
                b.companies = {c};
                uf = c.uf;
            }
        const DateTime inicio = DateTime::fromCivil(o.year, o.month, 1);
        if (apuracaoDoMes(base.conn, principal, inicio) == 0) insereApuracoes(b);
        b.companies.clear();
        for (const auto& c : base.companies)
            if (c.codigo == principal ||
                (mes.mesmoCnpj && !mes.segundaEmpresaAoFim && c.codigo == kDemoCompanies[1]))
                b.companies.push_back(c);
        insereDocumentos(b);
        if (mes.ano <= 2011) insereConsumidorPrimeiraGeracao(b);
        insereDocumentosDoAno(b, mes, apuracaoDoMes(base.conn, principal, inicio));
        if (mes.cartoes) recebimentosCartao(b, principal, inicio);
        insereEstoqueMesAnterior(b, mes);
        inutilizaNumerosDoMes(b, mes);
        calculaEFecha(base.conn, principal, uf, inicio, true);
    }
}

void segundaEmpresaAoFim(const DemoBase& base) {
    const int principal = kDemoCompanies[0];
    for (const auto& mes : kMesesAnteriores) {
        if (!mes.segundaEmpresaAoFim) continue;
        // A stream of its own: the principal company's month is made from the month's seed.
        const DemoOptions o = opcoesDoMes(mes, base.o, 1000000);
        DemoBase b(base.conn, o);
        cadastrosDaBase(b, base);
        std::string uf;
        for (const auto& c : base.companies) {
            if (c.codigo == kDemoCompanies[1]) b.companies = {c};
            if (c.codigo == principal) uf = c.uf;
        }
        if (b.companies.empty()) continue;
        // Its sales, purchases, returns, imports and exports, its electricity bill and freight, as in
        // the months that hold them with the principal's.
        insereDocumentos(b);
        const DateTime inicio = DateTime::fromCivil(o.year, o.month, 1);
        // The establishment's CIAP credit counts these sales too; the month calculated and closed again.
        creditoCiapDoMes(b, principal, inicio, true);
        calculaEFecha(base.conn, principal, uf, inicio, true);
    }
}

} // namespace demo

void calculaEFechaMesDemo(platform::db::Connection& conn, int empresa, int year, int month) {
    platform::db::Params p;
    p.set("empresa", empresa);
    const std::string uf = conn.selectValue(erpdbSql().text("demo/uf_da_empresa"), p).asString();
    demo::calculaEFecha(conn, empresa, uf, platform::DateTime::fromCivil(year, month, 1), true);
}

} // namespace erpdb
