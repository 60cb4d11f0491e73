// The demo rows of the EFD's blocks C and D beyond the documents of the base demo, in the demo
// month of the São Paulo group:
// - the access key of the sale whose key was lost is given back (the EFD is generated once the
//   period's documents are in order) and NF-e numbers voided in the month (C100 of situation 05);
// - three electronic tax receipts (CF-e SAT, C800) of a SAT equipment, one of them cancelled;
// - a purchase of packaging on a model 1 invoice of a small local shop, which is not bound to the
//   NF-e, paid in three instalments (C100 with C110, C140 and C141);
// - a freight the company rendered to a person in another state, with the rate differential
//   shared with the state where the service ends (D100 with D101);
// - the freight of an interstate purchase for use and consumption, brought by a carrier of
//   Paraná: no credit of its ICMS, the rate differential due with its book observation (D100 with
//   D195 and D197).
#include <string>

#include <fmt/format.h>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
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

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/efd_cd_") + nome);
}

std::int64_t Um(Connection& conn, const char* nome, const Params& p = {}) {
    const auto v = conn.selectValue(Sql(nome), p);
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

// A SAT equipment of the counter and three receipts of the 18th, one cancelled.
void recibosSat(Connection& conn, const DemoOptions& o, DemoSummary& sum, int empresa,
                const std::string& cnpj) {
    const std::int64_t material = Um(conn, "material_venda");
    if (material == 0) return;
    const std::int64_t pdv = Um(conn, "sat_proximo");
    {
        Params p;
        p.set("pdv", pdv);
        p.set("e", empresa);
        conn.execute(Sql("sat_insere"), p);
    }
    DataWriter w(conn);
    const struct {
        const char* numero;
        double quantidade;
        const char* situacao;
    } recibos[] = {{"10231", 2, "A"}, {"10232", 1, "C"}, {"10233", 3, "A"}};
    std::int64_t cupom = Um(conn, "cupom_ultimo");
    for (const auto& r : recibos) {
        DocumentSpec d;
        d.empresa = empresa;
        d.modelo = "59";
        d.serie = "1";
        d.documento = r.numero;
        d.emissao = DateTime::fromCivil(o.year, o.month, 18, 11, 0);
        d.situacaoNfe = r.situacao;
        d.chaveAcesso = accessKey("35", o.year, o.month, cnpj, "59", 1, std::atoll(r.numero), 1, 12345678);
        DocumentItemSpec it;
        it.material = material;
        it.quantidade = r.quantidade;
        it.valorUnitario = 18.9;
        it.cfop = 5102;
        d.itens = {it};
        const std::int64_t nf = w.document(d);
        ++sum.documents;
        ++sum.documentItems;
        Params p;
        p.set("c", ++cupom);
        p.set("e", empresa);
        p.set("pdv", pdv);
        p.set("n", r.numero);
        p.set("d", d.emissao);
        p.set("nf", nf);
        conn.execute(Sql("cupom_insere"), p);
        conn.execute(Sql("cupom_nota"), p);
    }
}

// A supplier or carrier of the month's new documents, with a valid registration of its state.
std::int64_t novoFornecedor(DataWriter& w, demo::Rng& rng, const char* nome, const std::string& uf,
                            const std::string& cnpj, int qual) {
    const demo::City& cidade = demo::cityOf(uf, qual);
    ParticipantSpec s;
    s.nome = nome;
    s.tipo = "J";
    s.cpfCnpj = cnpj;
    s.inscricaoEstadual = demo::stateRegistration(rng, uf);
    s.uf = uf;
    s.cep = cidade.cep;
    s.cidade = cidade.nome;
    s.codigoMunicipioIbge = cidade.ibge;
    s.logradouro = cidade.logradouro;
    s.numero = std::to_string(200 + qual * 57);
    const std::int64_t id = w.participant(s);
    Params p;
    p.set("id", id);
    w.connection().execute(Sql("fornecedor"), p);
    return id;
}

// Packaging bought on the 7th on a model 1 invoice of a local shop, in three monthly instalments
// of a trade bill (its last one takes the cents the division leaves).
void compraModelo1(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, demo::Rng& rng,
                   int empresa) {
    Params caixa, filme;
    caixa.set("nome", std::string("Caixa de papelão ondulado"));
    filme.set("nome", std::string("Embalagem plástica laminada"));
    const std::int64_t materialCaixa = Um(conn, "material", caixa);
    const std::int64_t materialFilme = Um(conn, "material", filme);
    if (materialCaixa == 0 || materialFilme == 0) return;
    const std::int64_t loja = novoFornecedor(w, rng, "Casa das Embalagens Ipiranga Ltda", "SP",
                                             demo::cnpjWithDigits(rng.digits(8), "0001"), 0);
    ++sum.participants;

    DocumentSpec d;
    d.empresa = empresa;
    d.saida = false;
    d.participante = loja;
    d.modelo = "01";
    d.serie = "1";
    d.documento = "4518";
    d.emissao = DateTime::fromCivil(o.year, o.month, 7);
    d.entradaSaida = DateTime::fromCivil(o.year, o.month, 8);
    d.observacoes = "Pagamento em 3 parcelas de 30, 60 e 90 dias. Entrega pelo próprio fornecedor.";
    auto item = [](std::int64_t material, double quantidade, double unitario) {
        DocumentItemSpec it;
        it.material = material;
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
    d.itens = {item(materialCaixa, 2000, 2.35), item(materialFilme, 10000, 0.42)};
    const std::int64_t nf = w.document(d);
    ++sum.documents;
    sum.documentItems += static_cast<std::int64_t>(d.itens.size());

    std::int64_t sequencial = 0;
    double total = 0;
    {
        Params n;
        n.set("nf", nf);
        auto entrada = conn.openCursor(Sql("nota_entrada"), n);
        if (!entrada.next()) return;
        sequencial = entrada.value(0).asInt64();
        total = entrada.value(1).asFloat();
    }
    conn.execute(Sql("especie_duplicata"));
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

// The freight of the 21st the company rendered with its own truck to a person in another state:
// taxed at the interstate rate, the differential to the internal rate of the state where the
// service ends and its poverty fund shared as for a sale to a final consumer.
void freteAConsumidor(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, int empresa) {
    std::int64_t pessoa = 0;
    std::string uf;
    {
        auto consumidor = conn.openCursor(Sql("consumidor_fora"));
        if (!consumidor.next()) return;
        pessoa = consumidor.value(0).asInt64();
        uf = consumidor.value(1).asString();
    }
    DocumentSpec d;
    d.empresa = empresa;
    d.participante = pessoa;
    d.modelo = "57";
    d.serie = "1";
    {
        Params n;
        n.set("e", empresa);
        d.documento = std::to_string(Um(conn, "cte_proximo", n));
    }
    d.emissao = DateTime::fromCivil(o.year, o.month, 21, 9, 30);
    DocumentItemSpec it;
    it.descricao = "Prestação de serviço de transporte rodoviário de cargas";
    it.unidade = "UN";
    it.valorUnitario = 1640;
    it.cfop = 6357;
    it.cstIcms = "000";
    it.aliquotaIcms = demo::interstateRate("SP", uf, 0);
    it.aliquotaDifalDestino = demo::internalRate(uf);
    it.aliquotaFcp = demo::fcpRate(uf);
    d.itens = {it};
    const std::int64_t nf = w.document(d);
    ++sum.documents;
    ++sum.documentItems;
    Params p;
    p.set("nf", nf);
    conn.execute(Sql("cte_prestacao"), p);
}

// The freight of the 12th of office paper bought in Paraná for the company's own use, brought by a
// carrier of Curitiba on its CT-e: the ICMS of the service gives no credit (use and consumption),
// the rate differential to the internal rate is due, its adjustment code on the item and its book
// observation on the document.
void freteUsoConsumo(Connection& conn, const DemoOptions& o, DemoSummary& sum, DataWriter& w, demo::Rng& rng,
                     int empresa) {
    const std::string cnpj = demo::cnpjWithDigits(rng.digits(8), "0001");
    const std::int64_t transportadora =
        novoFornecedor(w, rng, "Transportes Serra do Mar Ltda", "PR", cnpj, 0);
    ++sum.participants;
    const std::string numero = "48213";
    const double aliquota = demo::interstateRate("PR", "SP", 0);
    const double diferencial = demo::internalRate("SP") - aliquota;
    DocumentSpec d;
    d.empresa = empresa;
    d.saida = false;
    d.participante = transportadora;
    d.modelo = "57";
    d.serie = "1";
    d.documento = numero;
    d.emissao = DateTime::fromCivil(o.year, o.month, 12, 14, 0);
    d.entradaSaida = DateTime::fromCivil(o.year, o.month, 13);
    d.chaveAcesso = accessKey("41", o.year, o.month, cnpj, "57", 1, std::atoll(numero.c_str()), 1, 30481177);
    DocumentItemSpec it;
    it.descricao = "Frete rodoviário de material de uso e consumo";
    it.unidade = "UN";
    it.valorUnitario = 640;
    it.cfop = 2352;
    it.cstIcms = "000";
    it.aliquotaIcms = aliquota;
    it.cstPis = "70";
    it.aliquotaPis = 0;
    it.cstCofins = "70";
    it.aliquotaCofins = 0;
    it.diferencialAliquota = diferencial;
    it.codigoAjusteDifal = "SP40000001";
    const double valorDiferencial = computeTaxes(it).diferencial;
    d.observacoesLivro = {fmt::format("Dif. Aliquota no vr de R$ {} - frete interestadual de material de uso "
                                      "e consumo",
                                      platform::formatNumber(valorDiferencial, "FM9999999990D00"))};
    d.itens = {it};
    const std::int64_t nf = w.document(d);
    ++sum.documents;
    ++sum.documentItems;
    Params p;
    p.set("nf", nf);
    p.set("origem", demo::cityOf("PR").ibge);
    p.set("destino", demo::cityOf("SP").ibge);
    conn.execute(Sql("frete_municipios"), p);
    conn.execute(Sql("frete_sem_credito"), p);
}

} // namespace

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

    recibosSat(conn, o, sum, sp, cnpj.asString());

    demo::Rng rng(o.seed ^ 0x5EEDCDu);
    DataWriter w(conn);
    compraModelo1(conn, o, sum, w, rng, sp);
    freteAConsumidor(conn, o, sum, w, sp);
    freteUsoConsumo(conn, o, sum, w, rng, sp);
}

} // namespace erpdb
