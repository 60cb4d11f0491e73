// The demo rows of the first generation's consumer sales, fiscal printer and communication
// services (layout codes "002" to "004", November 2009 to 2011), for the São Paulo plant's
// factory shop, each month before it is calculated, so that its assessment counts them:
// - consumer-sale notes of model 02, series D, issued when the shop's fiscal printer was out of
//   service, summarised by day (C300 to C321; one of them cancelled, C310), and two notes to a
//   consumer identified by her CPF that the shop books one by one (C350 to C390);
// - the shop's fiscal printer (ECF, model 2D coupons) with a Z reduction on two days, one coupon
//   cancelled (C400 to C490);
// - the plant's fixed and mobile telephone bills (model 22, D500 and D590), taken without ICMS
//   credit: an industrial establishment credits the ICMS of communication only in the cases of
//   Lei Complementar 87/1996, art. 33, IV, which the plant's use is not; each bill's text says so
//   (0450, and in "002" and "003" the observation D590 names, 0460).
// The goods are the company's own production, sold in the state at the internal rate (CFOP
// 5101, 18 %), with the PIS and COFINS of the non-cumulative regime.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "erpdb/demo_internal.h"
#include "erpdb/demo_meses_documentos.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::demo {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/efd_primeira_consumidor_") + nome);
}

std::int64_t CategoriaPedido(DemoBase& b, const char* descricao, int c300, int c350, int c400) {
    Params p;
    p.set("descricao", descricao);
    p.set("c300", c300);
    p.set("c350", c350);
    p.set("c400", c400);
    b.exec(Sql("categoria_pedido"), p);
    return b.conn.selectValue(Sql("ultima_pedido")).asInt64();
}

void LigaSaida(DemoBase& b, std::int64_t nota, std::int64_t categoria, std::int64_t pdv = 0) {
    Params p;
    p.set("id", nota);
    p.set("categoria", categoria);
    p.set("pdv", pdv > 0 ? Variant(pdv) : Variant());
    b.exec(Sql("liga_saida"), p);
}

// A sale to a consumer of the shop: the company's products at their price, taxed in full.
DocumentSpec Venda(int empresa, const std::string& modelo, const std::string& serie, const DateTime& dia,
                   const std::vector<std::pair<const ItemInfo*, int>>& itens, bool cancelada = false,
                   std::int64_t comprador = 0) {
    DocumentSpec d;
    d.empresa = empresa;
    d.saida = true;
    d.participante = comprador;
    d.modelo = modelo;
    d.serie = serie;
    d.emissao = dia;
    d.situacaoNfe = cancelada ? "C" : "A";
    d.modalidadeFrete = 9;
    d.itens.clear();
    for (const auto& [info, quantidade] : itens) {
        DocumentItemSpec it;
        it.material = info->codigo;
        it.quantidade = quantidade;
        it.valorUnitario = info->preco;
        it.cfop = 5101;
        it.cstIcms = std::to_string(info->origem) + "00";
        it.aliquotaIcms = 18;
        d.itens.push_back(it);
    }
    return d;
}

void NotasModelo02(DemoBase& b, const DemoCompany& c, const DateTime& inicio) {
    const ItemInfo& biscoito = b.itemOf(c.products.at(0));
    const ItemInfo& macarrao = b.itemOf(c.products.at(1));
    const ItemInfo& molho = b.itemOf(c.products.at(2));
    const std::int64_t resumo =
        CategoriaPedido(b, "Venda a consumidor - nota modelo 2 (resumo diário)", 1, 0, 0);
    const std::int64_t avulsa =
        CategoriaPedido(b, "Venda a consumidor identificado - nota modelo 2", 0, 1, 0);
    // Two days of notes while the printer was out of service, one cancelled on the first.
    const std::vector<DocumentSpec> resumidas = {
        Venda(c.codigo, "02", "D", inicio + 8.0, {{&biscoito, 1}, {&macarrao, 2}}),
        Venda(c.codigo, "02", "D", inicio + 8.0, {{&molho, 1}}, true),
        Venda(c.codigo, "02", "D", inicio + 8.0, {{&macarrao, 1}, {&molho, 2}}),
        Venda(c.codigo, "02", "D", inicio + 15.0, {{&biscoito, 2}}),
        Venda(c.codigo, "02", "D", inicio + 15.0, {{&biscoito, 1}, {&molho, 1}}),
    };
    for (const auto& d : resumidas)
        LigaSaida(b, b.w.document(d), resumo);
    // A consumer who asks for her CPF on the note (not a contributor: a buyer with a state
    // registration gets an NF-e).
    ParticipantSpec consumidora;
    consumidora.nome = "Maria Aparecida de Souza";
    consumidora.tipo = "F";
    const std::int64_t comprador = b.w.participant(consumidora);
    for (const auto& d :
         {Venda(c.codigo, "02", "D", inicio + 22.0, {{&macarrao, 6}, {&molho, 4}}, false, comprador),
          Venda(c.codigo, "02", "D", inicio + 22.0, {{&biscoito, 3}}, false, comprador)})
        LigaSaida(b, b.w.document(d), avulsa);
}

void CuponsEcf(DemoBase& b, const DemoCompany& c, const DateTime& inicio) {
    const ItemInfo& biscoito = b.itemOf(c.products.at(0));
    const ItemInfo& macarrao = b.itemOf(c.products.at(1));
    const ItemInfo& farinha = b.itemOf(c.products.at(3));
    const std::int64_t categoria = CategoriaPedido(b, "Venda a consumidor - cupom fiscal (ECF)", 0, 0, 1);
    Params pp;
    pp.set("empresa", c.codigo);
    pp.set("serie", "ECF");
    Variant existente = b.conn.selectValue(Sql("pdv_existente"), pp);
    if (existente.isNull()) {
        Params p = pp;
        p.set("codigo", "001");
        p.set("modelo", "IF ST120 FI");
        p.set("numero_serie", "BE050975610000012345");
        b.exec(Sql("pdv"), p);
        existente = b.conn.selectValue(Sql("pdv_existente"), pp);
    }
    const std::int64_t pdv = existente.asInt64();
    for (const auto& [codigo, descricao, carga] : std::vector<std::tuple<const char*, const char*, int>>{
             {"01T1800", "Tributado ICMS 18,00 %", 1}, {"Can-T", "Cancelamentos de ICMS", 0}}) {
        Params p;
        p.set("codigo", codigo);
        p.set("descricao", descricao);
        p.set("carga", carga);
        b.exec(Sql("totalizador"), p);
    }
    // Two days of coupons, each closed by its Z reduction; one coupon cancelled on the first.
    struct Dia {
        double dia;
        std::vector<std::pair<std::vector<std::pair<const ItemInfo*, int>>, bool>> cupons;
    };
    const std::vector<Dia> dias = {
        {9.0, {{{{&biscoito, 1}}, false}, {{{&macarrao, 2}, {&farinha, 1}}, false}, {{{&farinha, 1}}, true}}},
        {16.0, {{{{&biscoito, 2}, {&macarrao, 1}}, false}, {{{&farinha, 2}}, false}}},
    };
    for (const auto& d : dias) {
        double tributado = 0, cancelado = 0;
        std::int64_t coo = 0;
        for (const auto& [itens, cancelada] : d.cupons) {
            const std::int64_t id =
                b.w.document(Venda(c.codigo, "2D", "ECF", inicio + d.dia, itens, cancelada));
            LigaSaida(b, id, categoria, pdv);
            Params pi;
            pi.set("id", id);
            const double valor = b.conn.selectValue(Sql("valores"), pi).asFloat();
            (cancelada ? cancelado : tributado) += valor;
            coo = b.conn.selectValue(Sql("numero"), pi).asInt64();
        }
        Params pg;
        pg.set("pdv", pdv);
        auto cur = b.conn.openCursor(Sql("grande_total"), pg);
        cur.next();
        const double grandeTotal = cur.value(0).asFloat();
        const std::int64_t crz = cur.value(1).asInt64();
        const double bruta = tributado + cancelado;
        Params pr;
        pr.set("pdv", pdv);
        pr.set("empresa", c.codigo);
        pr.set("data", inicio + d.dia);
        pr.set("crz", crz + 1);
        pr.set("coo", coo);
        pr.set("grande_total", (grandeTotal > 0 ? grandeTotal : 184350.0) + bruta);
        pr.set("venda_bruta", bruta);
        b.exec(Sql("reducao"), pr);
        for (const auto& [codigo, valor] : {std::pair{"01T1800", tributado}, std::pair{"Can-T", cancelado}}) {
            if (valor <= 0) continue; // a totaliser the day did not use
            Params pt;
            pt.set("codigo", codigo);
            pt.set("valor", valor);
            b.exec(Sql("reducao_item"), pt);
        }
    }
}

void ContasTelefone(DemoBase& b, const DemoCompany& c, const DateTime& inicio) {
    Params pc;
    pc.set("descricao", "Serviços de comunicação tomados");
    b.exec(Sql("categoria_entrada"), pc);
    const std::int64_t categoria = b.conn.selectValue(Sql("ultima_entrada")).asInt64();
    ParticipantSpec operadora;
    operadora.nome = "Telecomunicações Planalto Paulista S.A.";
    operadora.inscricaoEstadual = stateRegistration(b.rng, "SP");
    const std::int64_t fornecedor = b.w.participant(operadora);
    for (const auto& [dia, descricao, valor] : std::vector<std::tuple<double, const char*, double>>{
             {4.0, "Serviço de telefonia fixa", 1285.40}, {11.0, "Serviço móvel pessoal", 642.90}}) {
        DocumentSpec d;
        d.empresa = c.codigo;
        d.saida = false;
        d.participante = fornecedor;
        d.modelo = "22";
        d.serie = "U";
        d.emissao = inicio + dia;
        d.entradaSaida = inicio + dia + 2.0;
        d.modalidadeFrete = 9;
        d.observacoes = "ICMS sem direito a credito: servico de comunicacao fora das hipoteses da "
                        "LC 87/1996, art. 33, IV";
        DocumentItemSpec it;
        it.descricao = descricao;
        it.valorUnitario = valor;
        it.cfop = 1302;
        it.cstIcms = "090";
        it.aliquotaIcms = 0;
        it.cstPis = "70";
        it.aliquotaPis = 0;
        it.cstCofins = "70";
        it.aliquotaCofins = 0;
        d.itens = {it};
        const std::int64_t id = b.w.document(d);
        Params p;
        p.set("id", id);
        p.set("categoria", categoria);
        b.exec(Sql("liga_entrada"), p);
    }
}

} // namespace

void cuponsEcf(DemoBase& b) {
    const DateTime inicio = DateTime::fromCivil(b.o.year, b.o.month, 1);
    for (const auto& c : b.companies)
        if (c.codigo == kDemoCompanies[0] && c.products.size() >= 4) CuponsEcf(b, c, inicio);
}

void insereConsumidorPrimeiraGeracao(DemoBase& b) {
    const DateTime inicio = DateTime::fromCivil(b.o.year, b.o.month, 1);
    for (const auto& c : b.companies)
        if (c.codigo == kDemoCompanies[0] && c.products.size() >= 4) {
            NotasModelo02(b, c, inicio);
            CuponsEcf(b, c, inicio);
            ContasTelefone(b, c, inicio);
        }
}

} // namespace erpdb::demo
