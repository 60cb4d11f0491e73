// What an older month of the São Paulo group's principal company has beyond the base demo's
// documents, as the company's books of that year show it (before the month is calculated):
// - its consumer sales at the counter: the fiscal printer (ECF, C400) up to 2015 (the first
//   generation's months make theirs with the model 02 notes), the CF-e SAT (C800) from 2016, when
//   São Paulo began to require it;
// - a freight it rendered with its own truck to a person of another state: on a transport service
//   note of model 07 up to 2011 (on a road bill of lading of model 08 in 2010: D130), on a CT-e
//   from 2012 (D100 of an exit);
// - from 2012 on, the two sales with ICMS-ST to Rio de Janeiro, the state of its substitute
//   registration (0015, E200), and an export with its declaration (1100), as the first
//   generation's months have them (demoEfdPrimeiraP1e);
// - the fixed assets of the CIAP: a forklift bought about every four years, each credited at 1/48
//   a month, so that every month from 2012 on has installments (G110, G125);
// - an adjustment of the assessment entered by hand (E111: a difference of tax found on review,
//   São Paulo's code SP000202 of table 5.1.1) and one of the ST assessment of Rio de Janeiro
//   (E220: a complement of the ST retained);
// - NF-e numbers voided in the month (C100 of situation 05) in the years that admit them (to 2022).
#include "erpdb/demo_meses_documentos.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "erpdb/demo_declaracoes.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::demo {

using platform::DateTime;
using platform::db::Params;

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("meses_anteriores/") + nome);
}

// The forklifts of the plant's docks bought from 2012 on, each in its month, credited through the
// CIAP in the 48 months from it (Lei Complementar 87/1996, art. 20, § 5º). The first two (IMB-000121
// of November 2010, IMB-000122 of November 2011) and their installments are the first generation's
// (demoEfdPrimeiraP1e).
struct BemCiap {
    const char* codigo;
    int ano;
    int mes;
};
constexpr BemCiap kBensCiap[] = {
    {"IMB-000123", 2015, 11}, {"IMB-000124", 2019, 11}, {"IMB-000125", 2023, 12}};

// São Paulo's code of table 5.1.1 for another debit of the assessment: a difference of tax the
// taxpayer found (E111, fourth character 0).
constexpr const char* kAjusteDiferencaApurada = "SP000202";
// Rio de Janeiro's code for another debit of the ICMS-ST assessment (E220: third character 1, ST;
// fourth 0, other debits).
constexpr const char* kAjusteStOutrosDebitos = "RJ100001";
constexpr int kHistoricoOutrosDebitos = 1;

// The month's installments of the CIAP assets, and the asset bought in the month.
void ciapDoMes(DemoBase& b, int empresa, const DateTime& inicio, int ano, int mes) {
    for (const auto& bem : kBensCiap) {
        const int parcela = (ano * 12 + mes) - (bem.ano * 12 + bem.mes) + 1;
        if (parcela == 1)
            bemCiap(b.conn, b.w, empresa, inicio + 7.0, bem.codigo);
        else if (parcela >= 2 && parcela <= 48)
            parcelaCiap(b.conn, bem.codigo, inicio, parcela);
    }
}

// The assessment's adjustment entered by hand: the difference of tax found on reviewing the month
// before's sales, an amount of the year.
void ajusteApuracao(DemoBase& b, std::int64_t apuracao, int ano) {
    Params p;
    p.set("item", demo_declaracoes::proximaChave(b.conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM",
                                                 "OBRIX_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS_ITEM"));
    p.set("id", apuracao);
    p.set("historico", kHistoricoOutrosDebitos);
    p.set("valor", 60.0 + 7.5 * (ano - 2009));
    p.set("observacao", std::string("Diferença de ICMS apurada em revisão das saídas do mês anterior"));
    p.set("codigo", std::string(kAjusteDiferencaApurada));
    b.exec(Sql("insere_ajuste_e111"), p);
}

// The ST assessment of Rio de Janeiro (made now when the calculation has not made it yet) with an
// adjustment entered by hand: the complement of the ST retained on a sale whose base was revised.
void ajusteSubstituicao(DemoBase& b, std::int64_t apuracao, int empresa, int ano) {
    Params pe;
    pe.set("empresa", empresa);
    pe.set("uf", std::string("RJ"));
    if (b.conn.selectValue(Sql("substituto_da_uf"), pe).asInt64() == 0) return;
    Params ps;
    ps.set("id", apuracao);
    ps.set("uf", std::string("RJ"));
    auto st = b.conn.selectValue(Sql("apuracao_st_da_uf"), ps);
    if (st.isNull()) {
        ps.set("st", demo_declaracoes::proximaChave(b.conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ST",
                                                    "OBRIX_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST"));
        b.exec(erpdbSql().text("efd_blocos/insere_st_sem_movimento"), ps);
        st = b.conn.selectValue(Sql("apuracao_st_da_uf"), ps);
    }
    Params p;
    p.set("st", st);
    p.set("id", apuracao);
    p.set("historico", kHistoricoOutrosDebitos);
    p.set("valor", 14.2 + 1.5 * (ano - 2009));
    p.set("observacao", std::string("Complemento do ICMS-ST retido - base de cálculo revisada"));
    p.set("codigo", std::string(kAjusteStOutrosDebitos));
    b.exec(Sql("insere_ajuste_e220"), p);
}

// A sale of the company's product to a person of another state, when the month has none (the
// freight rendered carries the month's first one): from 2016 at the interstate rate with the DIFAL
// of EC 87/2015, before at São Paulo's internal rate.
void vendaAConsumidorDeFora(DemoBase& b, int empresa, const DateTime& inicio) {
    Params v;
    v.set("e", empresa);
    v.set("ini", inicio);
    v.set("fim", platform::lastDayOfMonth(inicio));
    if (!b.conn.selectValue(erpdbSql().text("demo/efd_cd_consumidor_fora"), v).isNull()) return;
    const DemoCompany* c = nullptr;
    for (const auto& x : b.companies)
        if (x.codigo == empresa) c = &x;
    const Part* pessoa = nullptr;
    for (const auto& pt : b.parts)
        if (pt.tipo == "F" && pt.uf != "SP" && pt.uf != "EX") {
            pessoa = &pt;
            break;
        }
    if (c == nullptr || pessoa == nullptr || c->products.empty()) return;
    const ItemInfo& info = b.itemOf(c->products.front());
    const bool partilha = inicio.year() >= 2016;
    DocumentSpec d;
    d.empresa = empresa;
    d.participante = pessoa->id;
    d.emissao = inicio + 14.0;
    DocumentItemSpec it;
    it.material = info.codigo;
    it.quantidade = 3;
    it.valorUnitario = info.preco;
    it.cfop = 6107;
    it.cstIcms = std::to_string(info.origem) + "00";
    it.aliquotaIcms = partilha ? interstateRate(c->uf, pessoa->uf, info.origem) : internalRate(c->uf);
    if (partilha) {
        it.aliquotaDifalDestino = internalRate(pessoa->uf);
        it.aliquotaFcp = fcpRate(pessoa->uf);
    }
    d.itens = {it};
    b.w.document(d);
    ++b.sum.documents;
    ++b.sum.documentItems;
}

} // namespace

void insereDocumentosDoAno(DemoBase& b, const MesAnteriorDemo& mes, std::int64_t apuracao) {
    const int empresa = kDemoCompanies[0];
    const DateTime inicio = DateTime::fromCivil(mes.ano, mes.mes, 1);
    if (mes.ano >= 2012 && mes.ano <= 2015) cuponsEcf(b);
    if (mes.ano >= 2016) recibosSatDoMes(b.conn, b.o, b.sum, b.w, empresa);
    vendaAConsumidorDeFora(b, empresa, inicio);
    freteAConsumidorDoMes(b.conn, b.o, b.sum, b.w, empresa,
                          mes.ano == 2010   ? "08"
                          : mes.ano <= 2011 ? "07"
                                            : "57");
    if (mes.ano >= 2012) {
        vendasStRj(b.conn, b.w, empresa, inicio);
        exportacao(b.conn, b.w, empresa, inicio);
        ciapDoMes(b, empresa, inicio, mes.ano, mes.mes);
        ciapSaidasDoMes(b, empresa, inicio);
        faturamentoParaEntregaFutura(b, empresa, inicio);
    }
    if (apuracao == 0) return;
    // December 2023 has its adjustment of the assessment already (demoEfdBlocos).
    if (std::string(mes.leiaute) != "017") ajusteApuracao(b, apuracao, mes.ano);
    ajusteSubstituicao(b, apuracao, empresa, mes.ano);
}

void inutilizaNumerosDoMes(DemoBase& b, const MesAnteriorDemo& mes) {
    // From 2023 on the voided numbers are no longer written in C100 (COD_SIT 05).
    if (mes.ano > 2022) return;
    const int empresa = kDemoCompanies[0];
    Params pe;
    pe.set("e", empresa);
    const auto cnpj = b.conn.selectValue(erpdbSql().text("demo/efd_cd_empresa_cnpj"), pe);
    if (cnpj.isNull()) return;
    Params pn;
    pn.set("modelo", std::string("55"));
    pn.set("serie", std::string("1"));
    pn.set("cnpj", cnpj.asString());
    pn.set("proprio", 1);
    const auto ultimo = b.conn.selectValue(erpdbSql().text("fixture/ultimo_numero_emitente"), pn);
    if (ultimo.isNull()) return;
    const std::int64_t n = ultimo.asInt64();
    const int dia = std::min(28, platform::daysInMonth(mes.ano, mes.mes));
    // Two numbers skipped by the issuing program on the 28th, voided the same day...
    Params p;
    p.set("e", empresa);
    p.set("inicial", n + 1);
    p.set("final", n + 2);
    p.set("d", DateTime::fromCivil(mes.ano, mes.mes, dia, 17, 10));
    p.set("protocolo", std::to_string(135000000000000LL + (mes.ano % 100) * 10000000000LL +
                                      mes.mes * 100000000LL + (n % 100000000)));
    b.exec(Sql("inutiliza_nfe"), p);
    // ... and the sale issued after them, so that the next month's numbers follow.
    std::int64_t cliente = 0;
    for (const auto& pt : b.parts)
        if (pt.tipo == "J" && pt.uf == "SP") {
            cliente = pt.id;
            break;
        }
    const DemoCompany* c = nullptr;
    for (const auto& x : b.companies)
        if (x.codigo == empresa) c = &x;
    if (cliente == 0 || c == nullptr || c->products.empty()) return;
    const ItemInfo& info = b.itemOf(c->products.front());
    DataWriter w(b.conn);
    DocumentSpec d;
    d.empresa = empresa;
    d.participante = cliente;
    d.documento = std::to_string(n + 3);
    d.emissao = DateTime::fromCivil(mes.ano, mes.mes, dia, 17, 40);
    DocumentItemSpec it;
    it.material = info.codigo;
    it.quantidade = 24;
    it.valorUnitario = info.preco;
    it.cfop = 5101;
    it.cstIcms = std::to_string(info.origem) + "00";
    it.aliquotaIcms = internalRate(c->uf);
    d.itens = {it};
    w.document(d);
    ++b.sum.documents;
    ++b.sum.documentItems;
}

} // namespace erpdb::demo
