// The demo rows of the EFD's blocks C and D beyond the documents of the base demo, in the demo
// month of the São Paulo group:
// - the access key of the sale whose key was lost is given back (the EFD is generated once the
//   period's documents are in order) and NF-e numbers voided in the month (C100 of situation 05);
// - three electronic tax receipts (CF-e SAT, C800) of a SAT equipment, one of them cancelled and
//   replaced by the next one, whose book observation says so (C855);
// - a purchase of packaging on a model 1 invoice of a small local shop, which is not bound to the
//   NF-e, paid in three instalments (C100 with C110, C140 and C141);
// - a freight the company rendered to a person in another state, with the rate differential
//   shared with the state where the service ends (D100 with D101);
// - the freight of an interstate purchase for use and consumption, brought by a carrier of
//   Paraná: no credit of its ICMS, the rate differential due with its book observation (D100 with
//   D195 and D197).
// What a São Paulo establishment of 2024 cannot have is left out: fiscal printers (São Paulo
// ceased every ECF on 1 October 2023 and requires the CF-e SAT), documents of model 1 of its own
// issue (it is bound to the NF-e in all its operations, Protocolo ICMS 42/2009), transport
// documents of models 7 and 8 (replaced by the CT-e, Ajuste SINIEF 09/2007), and the daily SAT
// summaries of profiles B and C (the establishment keeps profile A).
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
#include "erpdb/demo_meses_documentos.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

namespace demo {

std::int64_t novoFornecedor(DataWriter& w, DemoSummary& sum, Rng& rng, const char* nome, const Endereco& e,
                            const std::string& cnpj) {
    const City& cidade = cityOf(e.uf);
    const std::int64_t id = w.participant({.nome = nome,
                                           .tipo = "J",
                                           .cpfCnpj = cnpj,
                                           .inscricaoEstadual = stateRegistration(rng, e.uf),
                                           .uf = e.uf,
                                           .cep = e.cep,
                                           .cidade = cidade.nome,
                                           .codigoMunicipioIbge = cidade.ibge,
                                           .logradouro = e.logradouro,
                                           .numero = e.numero,
                                           .bairro = e.bairro});
    ++sum.participants;
    Params p;
    p.set("id", id);
    w.connection().execute(erpdbSql().text("demo/efd_cd_fornecedor"), p);
    return id;
}

// An item line of a material as its register describes it (name, unit, NCM and main product),
// found by its name or its code; no material when there is none.
DocumentItemSpec ItemDoMaterial(Connection& conn, const std::string& nome, std::int64_t codigo) {
    Params p;
    p.set("nome", nome);
    p.set("codigo", codigo);
    auto cur = conn.openCursor(erpdbSql().text("demo/efd_cd_material"), p);
    DocumentItemSpec it;
    if (cur.next()) {
        it.material = cur.value(0).asInt64();
        it.descricao = cur.value(1).asString();
        it.unidade = cur.value(2).asString();
        it.ncm = cur.value(3).asString();
        it.produto = cur.value(4).isNull() ? std::string() : cur.value(4).asString();
    }
    return it;
}

} // namespace demo

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/efd_cd_") + nome);
}

std::int64_t Um(Connection& conn, const std::string& sql, const Params& p = {}) {
    const auto v = conn.selectValue(sql, p);
    return v.isNull() ? 0 : v.asInt64();
}

// The lost access key, rebuilt from the sale's own data.
void devolveChavesPerdidas(Connection& conn, int empresa, DateTime first, DateTime last) {
    Params p;
    p.set("e", empresa);
    p.set("ini", first);
    p.set("fim", last);
    auto cur = conn.openCursor(Sql("nfe_sem_chave"), p);
    while (cur.next()) {
        const auto civil = cur.value(3).asDateTime().civil();
        Params u;
        u.set("id", cur.value(0));
        u.set("chave", accessKey("35", civil.year, civil.month, cur.value(4).asString(), "55",
                                 std::atoi(cur.value(1).asString().c_str()),
                                 std::atoll(cur.value(2).asString().c_str()), 1,
                                 static_cast<long long>(cur.value(0).asInt64() * 7907 % 100000000)));
        conn.execute(Sql("nfe_grava_chave"), u);
    }
}

// Writes one of the month's documents and counts it with its items.
std::int64_t Documento(DataWriter& w, DemoSummary& sum, const DocumentSpec& d) {
    const std::int64_t id = w.document(d);
    ++sum.documents;
    sum.documentItems += static_cast<std::int64_t>(d.itens.size());
    return id;
}

// The serial number of the counter's SAT equipment, as its register and the receipts' keys carry it.
constexpr std::int64_t kSerieSat = 900012345;

// A SAT equipment of the counter and three receipts of the 18th, one cancelled and replaced by
// the next one, whose book observation says so.
void recibosSat(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, int empresa,
                const std::string& cnpj, std::int64_t primeiro = 10231) {
    DocumentItemSpec item =
        demo::ItemDoMaterial(conn, std::string(), Um(conn, erpdbSql().text("demo/produto_sem_parametro")));
    if (item.material == 0) return;
    item.valorUnitario = 18.9;
    item.cfop = 5102;
    // The equipment is registered once; the months of other years use the same one.
    Params ps;
    ps.set("e", empresa);
    ps.set("serie", std::to_string(kSerieSat));
    std::int64_t pdv = Um(conn, Sql("sat_existente"), ps);
    if (pdv == 0) {
        pdv = Um(conn, Sql("sat_proximo"));
        Params p = ps;
        p.set("pdv", pdv);
        conn.execute(Sql("sat_insere"), p);
    }
    const std::string n1 = std::to_string(primeiro), n2 = std::to_string(primeiro + 1),
                      n3 = std::to_string(primeiro + 2);
    const std::string substituicao = "CF-e-SAT emitido em substituição ao CF-e-SAT " + n2 + ", cancelado";
    const struct {
        const char* numero;
        double quantidade;
        const char* situacao;
        const char* observacao;
    } recibos[] = {{n1.c_str(), 2, "A", nullptr},
                   {n2.c_str(), 1, "C", nullptr},
                   {n3.c_str(), 3, "A", substituicao.c_str()}};
    const DateTime emissao = DateTime::fromCivil(o.year, o.month, 18, 11, 0);
    std::int64_t cupom = Um(conn, Sql("cupom_ultimo"));
    for (const auto& r : recibos) {
        item.quantidade = r.quantidade;
        const std::int64_t nf =
            Documento(w, sum,
                      {.empresa = empresa,
                       .modelo = "59",
                       .serie = "1",
                       .documento = r.numero,
                       .emissao = emissao,
                       .situacaoNfe = r.situacao,
                       .chaveAcesso = cfeSatKey("35", o.year, o.month, cnpj, kSerieSat, std::atoll(r.numero),
                                                std::atoll(r.numero) * 7907 % 1000000),
                       .observacoesLivro =
                           r.observacao ? std::vector<std::string>{r.observacao} : std::vector<std::string>{},
                       .itens = {item}});
        Params p;
        p.set("c", ++cupom);
        p.set("e", empresa);
        p.set("pdv", pdv);
        p.set("n", r.numero);
        p.set("d", emissao);
        p.set("nf", nf);
        conn.execute(Sql("cupom_insere"), p);
        conn.execute(Sql("cupom_nota"), p);
    }
}

// Packaging bought on the 7th on a model 1 invoice of a local shop, in three monthly instalments
// of a trade bill (its last one takes the cents the division leaves).
void compraModelo1(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, demo::Rng& rng,
                   int empresa) {
    const DocumentItemSpec caixa = demo::ItemDoMaterial(conn, "Caixa de papelão ondulado");
    const DocumentItemSpec filme = demo::ItemDoMaterial(conn, "Embalagem plástica laminada");
    if (caixa.material == 0 || filme.material == 0) return;
    const std::int64_t loja = demo::novoFornecedor(w, sum, rng, "Casa das Embalagens Ipiranga Ltda",
                                                   {"SP", "04208-000", "Rua Silva Bueno", "1544", "Ipiranga"},
                                                   demo::cnpjWithDigits(rng.digits(8), "0001"));
    auto item = [](DocumentItemSpec it, double quantidade, double unitario) {
        it.quantidade = quantidade;
        it.valorUnitario = unitario;
        it.cfop = 1101;
        it.cstIcms = "000";
        it.aliquotaIcms = 18;
        it.cstIpi = "49";
        it.cstPis = "50";
        it.cstCofins = "50";
        return it;
    };
    const DocumentSpec d{.empresa = empresa,
                         .saida = false,
                         .participante = loja,
                         .modelo = "01",
                         .serie = "1",
                         .documento = "4518",
                         .emissao = DateTime::fromCivil(o.year, o.month, 7),
                         .entradaSaida = DateTime::fromCivil(o.year, o.month, 8),
                         .observacoes =
                             "Pagamento em 3 parcelas de 30, 60 e 90 dias. Entrega pelo próprio fornecedor.",
                         .itens = {item(caixa, 2000, 2.35), item(filme, 10000, 0.42)}};
    const std::int64_t nf = Documento(w, sum, d);

    Params n;
    n.set("nf", nf);
    std::int64_t sequencial = 0;
    double total = 0;
    {
        auto entrada = conn.openCursor(Sql("nota_entrada"), n);
        if (!entrada.next()) return;
        sequencial = entrada.value(0).asInt64();
        total = entrada.value(1).asFloat();
    }
    conn.execute(Sql("compra_a_prazo"), n);
    conn.execute(Sql("titulo_duplicata"));
    const double parcela = platform::roundHalfAway(total / 3, 2);
    for (int k = 1; k <= 3; ++k) {
        Params t;
        t.set("e", empresa);
        t.set("entidade", loja);
        t.set("entrada", sequencial);
        t.set("numero", fmt::format("{}-{}/3", d.documento, k));
        t.set("parcela", k);
        t.set("emissao", d.emissao);
        t.set("vencimento", d.emissao + 30.0 * k);
        t.set("valor", k < 3 ? parcela : platform::roundHalfAway(total - 2 * parcela, 2));
        conn.execute(Sql("titulo_pagar"), t);
        conn.execute(Sql("vencimento"), t);
    }
}

// The freight the company rendered with its own truck to a person in another state, carrying the
// month's first sale to such a person on the day of the sale: taxed at the interstate rate, the differential
// to the internal rate of the state where the service ends and its poverty fund shared as for a sale to a
// final consumer.
void freteAConsumidor(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, int empresa,
                      const std::string& modelo = "57") {
    std::int64_t pessoa = 0, carga = 0;
    std::string uf;
    DateTime dia;
    {
        Params v;
        v.set("e", empresa);
        v.set("ini", DateTime::fromCivil(o.year, o.month, 1));
        v.set("fim", platform::lastDayOfMonth(DateTime::fromCivil(o.year, o.month, 1)));
        auto venda = conn.openCursor(Sql("consumidor_fora"), v);
        if (!venda.next()) return;
        pessoa = venda.value(0).asInt64();
        uf = venda.value(1).asString();
        dia = venda.value(2).asDateTime();
        carga = venda.value(3).asInt64();
    }
    // The differential to a consumer of another state is shared from 2016 on (EC 87/2015); before,
    // the service was taxed at São Paulo's internal rate of transport services.
    const bool partilha = o.year >= 2016;
    // A transport service note of model 07 itemises the service (EFD D110 of 2009 to 2011): the
    // company's service material, made once.
    std::int64_t servico = 0;
    if (modelo == "07") {
        const std::string nome = "Serviço de transporte rodoviário de cargas";
        Params s;
        s.set("nome", nome);
        const auto existente = conn.selectValue(Sql("servico_transporte"), s);
        servico = existente.isNull() ? w.item({.nome = nome, .unidade = "UN", .ncm = "", .tipoEfd = "09"})
                                     : existente.asInt64();
    }
    Params n;
    n.set("e", empresa);
    const std::int64_t nf = Documento(
        w, sum,
        {.empresa = empresa,
         .participante = pessoa,
         .modelo = modelo,
         .serie = "1",
         // A transport service note of model 07 takes the company's next number of its model.
         .documento = modelo == "57" ? std::to_string(Um(conn, Sql("cte_proximo"), n)) : std::string(),
         .emissao = dia,
         .itens = {{.material = servico,
                    .descricao = "Prestação de serviço de transporte rodoviário de cargas",
                    .unidade = "UN",
                    .valorUnitario = 1640,
                    .cfop = 6357,
                    .cstIcms = "000",
                    .aliquotaIcms = partilha ? demo::interstateRate("SP", uf, 0) : 12,
                    .aliquotaDifalDestino = partilha ? demo::internalRate(uf) : 0,
                    .aliquotaFcp = partilha ? demo::fcpRate(uf) : 0}}});
    Params p;
    p.set("nf", nf);
    p.set("id", nf);
    p.set("carga", carga);
    p.set("cidade", demo::cityOf("SP").ibge);
    p.set("dest", demo::cityOf(uf).ibge);
    conn.execute(Sql("cte_prestacao"), p);
    conn.execute(Sql("cte_carga"), p);
    conn.execute(erpdbSql().text("demo/nota_municipios_frete"), p);
}

// The freight of the 12th of office paper bought in Paraná for the company's own use, brought by a
// carrier of Curitiba on its CT-e: the ICMS of the service gives no credit (use and consumption),
// the rate differential to the internal rate is due, its adjustment code on the item and its book
// observation on the document.
void freteUsoConsumo(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, demo::Rng& rng,
                     int empresa) {
    const std::string cnpj = demo::cnpjWithDigits(rng.digits(8), "0001");
    const std::int64_t transportadora =
        demo::novoFornecedor(w, sum, rng, "Transportes Serra do Mar Ltda",
                             {"PR", "81460-000", "Rua João Bettega", "3100", "Cidade Industrial"}, cnpj);
    const std::int64_t numero = 48213;
    const double aliquota = demo::interstateRate("PR", "SP", 0);
    const DocumentItemSpec frete{.descricao = "Frete rodoviário de material de uso e consumo",
                                 .unidade = "UN",
                                 .valorUnitario = 640,
                                 .cfop = 2352,
                                 .cstIcms = "000",
                                 .aliquotaIcms = aliquota,
                                 .cstPis = "70",
                                 .aliquotaPis = 0,
                                 .cstCofins = "70",
                                 .aliquotaCofins = 0,
                                 .diferencialAliquota = demo::internalRate("SP") - aliquota,
                                 .codigoAjusteDifal = "SP70000001"};
    const std::string observacao =
        fmt::format("Dif. Aliquota no vr de R$ {} - frete interestadual de material de uso e consumo",
                    platform::formatNumber(computeTaxes(frete).diferencial, "FM9999999990D00"));
    const std::int64_t nf =
        Documento(w, sum,
                  {.empresa = empresa,
                   .saida = false,
                   .participante = transportadora,
                   .modelo = "57",
                   .serie = "1",
                   .documento = std::to_string(numero),
                   .emissao = DateTime::fromCivil(o.year, o.month, 12, 14, 0),
                   .entradaSaida = DateTime::fromCivil(o.year, o.month, 13),
                   .chaveAcesso = accessKey("41", o.year, o.month, cnpj, "57", 1, numero, 1, 30481177),
                   .observacoesLivro = {observacao},
                   .itens = {frete}});
    Params p;
    p.set("id", nf);
    p.set("nf", nf);
    p.set("cidade", demo::cityOf("PR").ibge);
    p.set("dest", demo::cityOf("SP").ibge);
    conn.execute(erpdbSql().text("demo/nota_municipios_frete"), p);
    // As the base demo enters its purchases for use and consumption: no credit in the month's books.
    conn.execute(erpdbSql().text("demo/item_sem_credito"), p);
}

} // namespace

namespace demo {

void recibosSatDoMes(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, int empresa) {
    Params e;
    e.set("e", empresa);
    const auto cnpj = conn.selectValue(Sql("empresa_cnpj"), e);
    if (cnpj.isNull()) return;
    // The receipts of November 2024 are numbered from 10231 on; an earlier month's, 100 a month before.
    const std::int64_t meses = (2024 * 12 + 11) - (o.year * 12 + o.month);
    recibosSat(conn, o, sum, w, empresa, cnpj.asString(), std::max<std::int64_t>(1, 10231 - 100 * meses));
}

void freteAConsumidorDoMes(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w,
                           int empresa, const std::string& modelo) {
    freteAConsumidor(conn, o, sum, w, empresa, modelo);
}

} // namespace demo

void generateDemoEfdCd(Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    const DateTime last = platform::lastDayOfMonth(first);
    const int sp = kDemoCompanies[0];
    Params e;
    e.set("e", sp);
    const auto cnpj = conn.selectValue(Sql("empresa_cnpj"), e);
    if (cnpj.isNull()) return;

    devolveChavesPerdidas(conn, sp, first, last);

    // Three NF-e numbers of series 1 voided on the 20th, after the month's last number.
    {
        Params p;
        p.set("e", sp);
        p.set("d", DateTime::fromCivil(o.year, o.month, 20, 16, 30));
        conn.execute(Sql("nfe_inutiliza"), p);
    }

    DataWriter w(conn);
    recibosSat(conn, o, sum, w, sp, cnpj.asString());
    demo::Rng rng(o.seed ^ 0x5EEDCDu);
    compraModelo1(conn, o, sum, w, rng, sp);
    freteAConsumidor(conn, o, sum, w, sp);
    freteUsoConsumo(conn, o, sum, w, rng, sp);
}

} // namespace erpdb
