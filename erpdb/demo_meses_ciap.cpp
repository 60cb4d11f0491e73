// The CIAP of the São Paulo group's principal company beyond the forklifts' installments, as its
// CIAP book shows it month by month (demo_meses_documentos.cpp makes the forklifts):
// - an overhead crane bought in December 2012 (a month the demo holds no document of), credited at
//   1/48 a month: its forty-eighth and last installment falls in November 2016, the month the
//   crane leaves the CIAP (G125 "SI" and "BA");
// - the forklift IMB-000123 of November 2015 sold on 22 November 2018, at its 37th installment, by
//   an NF-e of the establishment (CFOP 5551, the sale of a fixed asset held for years, outside the
//   ICMS): the asset's write-off names the sale's item (G125 "SI" and "AT", G130 and G140 of the
//   sale);
// - the forklift IMB-000125 of December 2023 in its 12th installment in the base month;
// - every month's CIAP credit, the month's installments at the share of its taxed and export sales
//   (EFD G110 ICMS_APROP), an adjustment line of the month's assessment entered by hand before it is
//   calculated again, so that it reaches E111 and the assessment's credits (São Paulo's code
//   SP020799, other credits); set again when documents come to the month after it;
// - a purchase of wheat billed for a future delivery (CFOP 1922, on a paper note of model 01): its
//   goods do not move with the note (C170 IND_MOV 1), and it bills sacks of the wheat kept in
//   kilograms (0220 with the factor 50).
#include <cstdint>
#include <string>

#include "erpdb/demo_declaracoes.h"
#include "erpdb/demo_meses_documentos.h"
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

// The overhead crane: bought on 14/12/2012 for 72.000,00 with ICMS at 18 % (12.960,00), 270,00 a
// month.
constexpr const char* kPonteRolante = "IMB-000130";
constexpr int kPonteAno = 2012, kPonteMes = 12;
constexpr double kPonteIcms = 12960.0;
// The forklift sold, its month and day, its price.
constexpr const char* kBemVendido = "IMB-000123";
constexpr int kVendaAno = 2018, kVendaMes = 11, kVendaDia = 22;
constexpr double kVendaValor = 41500.0;
// The forklift of December 2023 whose installments reach the base month.
constexpr const char* kBemDe2023 = "IMB-000125";
constexpr int kBem2023Ano = 2023, kBem2023Mes = 12;

// São Paulo's code of table 5.1.1 for another credit of the assessment, other hypotheses (fourth
// character 2), and the demo's history of other credits.
constexpr const char* kAjusteCreditoCiap = "SP020799";
constexpr int kHistoricoOutrosCreditos = 3;

int parcelaDoMes(int ano, int mes, int compraAno, int compraMes) {
    return (ano * 12 + mes) - (compraAno * 12 + compraMes) + 1;
}

void vendaDoBem(DemoBase& b, int empresa) {
    Params pb;
    pb.set("codigo", std::string(kBemVendido));
    const auto material = b.conn.selectValue(Sql("ciap_material_do_bem"), pb);
    std::int64_t cliente = 0;
    for (const auto& pt : b.parts)
        if (pt.tipo == "J" && pt.uf == "SP") {
            cliente = pt.id;
            break;
        }
    if (material.isNull() || cliente == 0) return;
    DocumentSpec d;
    d.empresa = empresa;
    d.participante = cliente;
    d.emissao = DateTime::fromCivil(kVendaAno, kVendaMes, kVendaDia, 10, 0);
    d.modalidadeFrete = 1; // the buyer collects the forklift
    d.itens = {demo_declaracoes::itemSemIncidencia(
        {.material = material.asInt64(), .valorUnitario = kVendaValor, .cfop = 5551})};
    const std::int64_t nf = b.w.document(d);
    ++b.sum.documents;
    ++b.sum.documentItems;
    Params p;
    p.set("codigo", std::string(kBemVendido));
    p.set("d", DateTime::fromCivil(kVendaAno, kVendaMes, kVendaDia));
    p.set("nf", nf);
    b.exec(Sql("ciap_baixa"), p);
}

void parcela(DemoBase& b, const char* codigo, const DateTime& inicio, int numero, double icms) {
    Params p;
    p.set("codigo", std::string(codigo));
    p.set("d", inicio);
    p.set("parcela", numero);
    p.set("icms", icms);
    p.set("valor", platform::roundHalfAway(icms / 48, 2));
    b.exec(Sql("ciap_parcela"), p);
}

} // namespace

void ciapSaidasDoMes(DemoBase& b, int empresa, const DateTime& inicio) {
    const int ano = inicio.year(), mes = inicio.month();
    const int n = parcelaDoMes(ano, mes, kPonteAno, kPonteMes);
    if (n >= 1 && n <= 48) {
        Params p;
        p.set("codigo", std::string(kPonteRolante));
        if (b.conn.selectValue(erpdbSql().text("demo/efd_primeira_st_ciap_bem_existe"), p).asInt64() == 0) {
            p.set("e", empresa);
            p.set("d", DateTime::fromCivil(kPonteAno, kPonteMes, 14));
            p.set("descricao", std::string("Ponte rolante 10 t - nave de produção"));
            p.set("local", std::string("Nave de produção"));
            p.set("valor", 72000.0);
            b.exec(Sql("ciap_bem_sem_nota"), p);
        }
        parcela(b, kPonteRolante, inicio, n, kPonteIcms);
    }
    if (ano == kVendaAno && mes == kVendaMes) vendaDoBem(b, empresa);
}

void creditoCiapDoMes(DemoBase& b, int empresa, const DateTime& inicio, bool consolida) {
    Params pm;
    pm.set("empresa", empresa);
    pm.set("inicio", inicio);
    const auto apuracao = b.conn.selectValue(Sql("apuracao_do_mes"), pm);
    if (apuracao.isNull()) return;
    pm.set("fim", platform::lastDayOfMonth(inicio));
    pm.set("consolidar", consolida ? 1 : 0);
    pm.set("so_notas_c100", inicio.year() <= 2011 ? 1 : 0);
    const auto credito = b.conn.selectValue(Sql("ciap_credito_do_mes"), pm);
    if (credito.isNull() || credito.asFloat() <= 0) return;
    Params p;
    p.set("id", apuracao);
    p.set("historico", kHistoricoOutrosCreditos);
    p.set("valor", credito.asFloat());
    p.set("observacao", std::string("Crédito do ativo permanente - CIAP do mês (parcelas × índice de saídas "
                                    "tributadas e exportação)"));
    p.set("codigo", std::string(kAjusteCreditoCiap));
    // A month whose CIAP line is in already takes the credit of its documents as they are now.
    if (b.conn.execute(Sql("ciap_credito_atualiza"), p) > 0) return;
    p.set("item", demo_declaracoes::proximaChave(b.conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM",
                                                 "OBRIX_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS_ITEM"));
    b.exec(Sql("insere_ajuste_e111"), p);
}

void creditoCiapDosMesesAnteriores(DemoBase& b) {
    // After the first generation's months: their assets' installments reach the months from 2012
    // (demoEfdPrimeiraP1e), so each month's credit and closing come once every installment is in;
    // from November 2011, the first month with installments (G110 of layout "004").
    const int principal = kDemoCompanies[0];
    for (const auto& mes : mesesAnterioresDemo())
        if (mes.ano >= 2011) {
            const DateTime inicio = DateTime::fromCivil(mes.ano, mes.mes, 1);
            creditoCiapDoMes(b, principal, inicio, true);
            calculaEFecha(b.conn, principal, "SP", inicio, true);
        }
}

void ciapDoMesBase(DemoBase& b, int empresa) {
    const DateTime inicio = DateTime::fromCivil(b.o.year, b.o.month, 1);
    const int n = parcelaDoMes(b.o.year, b.o.month, kBem2023Ano, kBem2023Mes);
    Params p;
    p.set("codigo", std::string(kBemDe2023));
    if (n >= 2 && n <= 48 &&
        b.conn.selectValue(erpdbSql().text("demo/efd_primeira_st_ciap_bem_existe"), p).asInt64() > 0)
        parcelaCiap(b.conn, kBemDe2023, inicio, n);
    creditoCiapDoMes(b, empresa, inicio, true);
}

void exportacaoEEntregaFuturaDoMesBase(DemoBase& b, int empresa) {
    const DateTime inicio = DateTime::fromCivil(b.o.year, b.o.month, 1);
    // A writer of its own, made after the older months: its keys and numbers follow what the
    // database holds, and it moves no stock (the base month's stock is the base demo's documents').
    DemoBase m(b.conn, b.o);
    m.items = b.items;
    m.parts = b.parts;
    if (exportacao(m.conn, m.w, empresa, inicio) != 0) {
        ++m.sum.documents;
        ++m.sum.documentItems;
    }
    faturamentoParaEntregaFutura(m, empresa, inicio);
    b.sum.documents += m.sum.documents;
    b.sum.documentItems += m.sum.documentItems;
}

void faturamentoParaEntregaFutura(DemoBase& b, int empresa, const DateTime& inicio) {
    // The mill's wheat, kept in kilograms and traded in sacks of 50 kg (the unit's factor is the
    // material's own): the note bills 40 sacks.
    const ItemInfo* insumo = nullptr;
    for (const auto& i : b.items)
        if (i.tipoEfd == "01" && i.ncm == std::string("10019900")) {
            insumo = &i;
            break;
        }
    std::int64_t fornecedor = 0;
    for (const auto& pt : b.parts)
        if (pt.tipo == "J" && pt.uf == "SP") {
            fornecedor = pt.id;
            break;
        }
    if (insumo == nullptr || fornecedor == 0) return;
    DocumentSpec d;
    d.empresa = empresa;
    d.saida = false;
    d.participante = fornecedor;
    d.modelo = "01";
    d.modalidadeFrete = 1; // the freight is the buyer's (C100 IND_FRT 1)
    d.emissao = inicio + 5.0;
    d.entradaSaida = inicio + 6.0;
    DocumentItemSpec it;
    it.material = insumo->codigo;
    it.unidade = "SC";
    it.quantidade = 40;
    it.valorUnitario = platform::roundHalfAway(insumo->preco * 50, 2);
    it.cfop = 1922;
    it.cstIcms = std::to_string(insumo->origem) + "90";
    it.aliquotaIcms = 0;
    it.cstPis = "98";
    it.aliquotaPis = 0;
    it.cstCofins = "98";
    it.aliquotaCofins = 0;
    d.itens = {it};
    b.w.document(d);
    ++b.sum.documents;
    ++b.sum.documentItems;
}

} // namespace erpdb::demo
