// The base demo's month: each company's period, its documents (sales, purchases, returns,
// imports and exports, a fixed asset with its CIAP record, freight and electricity) and the stock.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/decimal.h"

#include "erpdb/demo_internal.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb::demo {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

namespace {

// The ICMS credit rate a Simples Nacional supplier informs on its documents (LC 123/2006, art. 23).
constexpr double kCreditoSimples = 2.56;

// The document adjustment code of the rate differential of use and consumption (table 5.3 of the
// state: third character 7, a special debit paid apart from the assessment, of own operations);
// the file carries it in C197/D197, E110 DEB_ESP and an E116 obligation.
std::string codigoAjusteDifal(const std::string& uf) {
    return uf + "70000001";
}

// The exit CST of the IPI of a purchase returned, from the entry CST the purchase had: the IPI
// credited goes back as a debit (00 -> 50); zero rate, not taxed and other entries keep their kind.
std::string cstIpiDevolucaoCompra(const std::string& entrada) {
    if (entrada == "00") return "50";
    if (entrada == "01") return "51";
    if (entrada == "02") return "52";
    if (entrada == "03") return "53";
    if (entrada.empty()) return entrada;
    return "99";
}

// An entry that carries no ICMS credit in the month's books: use and consumption, and a fixed
// asset, whose ICMS is credited through its CIAP record instead. As the entry book shows it, its
// amount goes to "Outras" and the item has no base, rate or ICMS of the month (the interstate
// rate stays for the rate differential).
void lancaSemCredito(DemoBase& b, std::int64_t nota) {
    Params p;
    p.set("nf", nota);
    b.exec(erpdbSql().text("demo/item_sem_credito"), p);
}

// An item of a sale or purchase: up to `maxQuantity` units at the item's price give or take
// 10 %, taxed in full at `aliquota` (the callers adjust the CST for their operation).
DocumentItemSpec itemTraded(Rng& rng, const ItemInfo& info, int maxQuantity, int cfop, double aliquota) {
    DocumentItemSpec it;
    it.material = info.codigo;
    it.quantidade = rng.range(1, maxQuantity);
    it.valorUnitario = platform::roundHalfAway(info.preco * (0.9 + 0.2 * rng.unit()), 2);
    it.cfop = cfop;
    it.aliquotaIcms = aliquota;
    it.cstIcms = std::to_string(info.origem) + "00";
    return it;
}

} // namespace

void insereApuracoes(DemoBase& b) {
    auto& w = b.w;
    const auto& o = b.o;
    const auto& companies = b.companies;
    const auto officeId = b.officeId;
    for (const auto& c : companies) {
        AssessmentSpec a;
        a.empresa = c.codigo;
        a.ano = o.year;
        a.mes = o.month;
        a.atividadePreponderante = (c.uf == "MT" || c.uf == "BA") ? 2 : 0;
        a.nomeContador = "Marcelo Augusto Figueiredo";
        a.cpfContador = std::stoll(cpfContadorDemo());
        a.crcContador = "SP-215874/O-3";
        auto id = w.assessment(a);
        Params p;
        p.set("id", id);
        p.set("esc", officeId);
        // As a user leaves the period after saving it: block K on (it is mandatory from the
        // company's date, 2017, on), and with both return adjustments of E110 on, their history.
        b.exec(erpdbSql().text("demo/apuracao_escritorio_bloco_k"), p);
    }
}

// A forklift bought for the plant: its ICMS is credited through the CIAP, 1/48 a month, not in
// the month's credit; and the product whose description changed during the month (EFD 0205).
void insereAtivoImobilizado(DemoBase& b, const DemoCompany& c, std::int64_t fornecedor, DateTime first) {
    auto& w = b.w;
    auto& sum = b.sum;
    const int days = platform::daysInMonth(b.o.year, b.o.month);
    const double rate = internalRate(c.uf);
    auto dayDate = [&](int day) { return first + static_cast<double>(day - 1); };
    // A forklift bought for the plant: its ICMS is credited through the CIAP, 1/48 a month,
    // not in the month's credit.
    DocumentSpec d;
    d.empresa = c.codigo;
    d.saida = false;
    d.participante = fornecedor;
    d.emissao = dayDate(3);
    d.entradaSaida = dayDate(4);
    DocumentItemSpec it;
    it.material = b.items[22].codigo;
    it.valorUnitario = 128000;
    it.cfop = 1551;
    it.aliquotaIcms = rate;
    it.cstPis = "50";
    it.cstCofins = "50";
    d.itens = {it};
    auto nf = w.document(d);
    lancaSemCredito(b, nf);
    ++sum.documents;
    ++sum.documentItems;
    const double icms = computeTaxes(it).icms;
    Params p;
    p.set("nf", nf);
    p.set("e", c.codigo);
    p.set("d", dayDate(4));
    p.set("icms", icms);
    p.set("parcela", platform::roundHalfAway(icms / 48, 2));
    b.exec(erpdbSql().text("demo/insere_objeto_custo"), p);
    b.exec(erpdbSql().text("demo/insere_categoria_bem"), p);
    b.exec(erpdbSql().text("demo/insere_bem"), p);
    b.exec(erpdbSql().text("demo/insere_ciap"), p);
    // The product's description changed during the month (EFD 0205).
    Params h;
    h.set("chave", std::to_string(c.products.front()));
    h.set("d", dayDate(std::min(days, 10)));
    b.exec(erpdbSql().text("demo/insere_parametro_log_produto"), h);
}

// The freight (CT-e) and the electricity bill of a company's month.
void insereFretesEEnergia(DemoBase& b, const DemoCompany& c, int count, DateTime first) {
    auto& conn = b.conn;
    auto& w = b.w;
    auto& rng = b.rng;
    auto& sum = b.sum;
    const int days = platform::daysInMonth(b.o.year, b.o.month);
    const double rate = internalRate(c.uf);
    auto dayDate = [&](int day) { return first + static_cast<double>(day - 1); };
    // Freight (CT-e) and electricity bill of the month.
    const int freights = std::max(1, count / 200);
    for (int k = 0; k < freights; ++k) {
        DocumentSpec d;
        d.empresa = c.codigo;
        d.saida = false;
        d.modelo = "57";
        d.participante = b.carrierId;
        int day = 1 + static_cast<int>(rng.raw() % static_cast<std::uint64_t>(days));
        d.emissao = dayDate(day);
        d.entradaSaida = d.emissao;
        DocumentItemSpec it;
        it.descricao = "Serviço de transporte rodoviário de cargas";
        it.unidade = "UN";
        it.valorUnitario = platform::roundHalfAway(800 + 2400 * rng.unit(), 2);
        bool interstate = c.uf != "SP";
        it.cfop = interstate ? 2352 : 1352;
        it.aliquotaIcms = interstate ? interstateRate("SP", c.uf, 0) : 12;
        it.cstPis = "50";
        it.cstCofins = "50";
        d.itens = {it};
        w.document(d);
        Params p;
        p.set("cidade", std::string(cityOf("SP").ibge));
        p.set("dest", std::string(cityOf(c.uf).ibge));
        p.set("id", conn.selectValue(erpdbSql().text("fixture/ultima_nota_fiscal")));
        b.exec(erpdbSql().text("demo/nota_municipios_frete"), p);
        ++sum.documents;
        ++sum.documentItems;
    }
    {
        DocumentSpec d;
        d.empresa = c.codigo;
        d.saida = false;
        d.modelo = "06";
        d.serie = "U";
        d.participante = b.utilities.at(c.uf);
        d.emissao = dayDate(std::min(days, 10));
        d.entradaSaida = dayDate(std::min(days, 12));
        d.codigoTipoLigacao = 3;
        d.codigoGrupoTensao = 4;
        DocumentItemSpec it;
        it.descricao = "Energia elétrica - consumo do mês";
        it.unidade = "KWH";
        it.quantidade = rng.range(18000, 64000);
        it.valorUnitario = 0.72;
        it.cfop = 1252;
        it.aliquotaIcms = rate;
        it.cstPis = "50";
        it.cstCofins = "50";
        d.itens = {it};
        w.document(d);
        ++sum.documents;
        ++sum.documentItems;
    }
}

void insereDocumentos(DemoBase& b) {
    auto& w = b.w;
    auto& rng = b.rng;
    auto& sum = b.sum;
    const auto& o = b.o;
    const auto& companies = b.companies;
    const auto& parts = b.parts;
    const auto foreignId = b.foreignId;
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    const int days = platform::daysInMonth(o.year, o.month);
    const bool difalEra = o.year >= 2016;
    const bool nfceEra = o.year >= 2015;
    auto itemOf = [&b](std::int64_t code) -> const ItemInfo& { return b.itemOf(code); };
    auto partsIn = [&](const std::string& uf, const std::string& tipo, bool same) {
        std::vector<std::int64_t> v;
        for (const auto& p : parts)
            if (p.tipo == tipo && ((p.uf == uf) == same) && p.uf != "EX") v.push_back(p.id);
        return v;
    };
    std::map<std::int64_t, std::string> ufDoParceiro;
    for (const auto& p : parts)
        ufDoParceiro.emplace(p.id, p.uf);
    auto ufOf = [&](std::int64_t id) {
        const auto it = ufDoParceiro.find(id);
        return it == ufDoParceiro.end() ? std::string("SP") : it->second;
    };
    // A plant's month sells goods bought for resale beside its own production: each under the CFOP
    // of the sale of goods bought from others.
    auto cfopDoItem = [&](const ItemInfo& info, int cfop) {
        if (!b.planta || info.tipoEfd != "00") return cfop;
        switch (cfop) {
        case 5101:
            return 5102;
        case 6101:
            return 6102;
        case 6107:
            return 6108;
        case 7101:
            return 7102;
        case 5401:
            return 5403;
        default:
            return cfop;
        }
    };

    for (std::size_t ci = 0; ci < companies.size(); ++ci) {
        const DemoCompany& c = companies[ci];
        const int count = ci < 2 ? o.documents / 4 : o.documents / 10;
        const double rate = internalRate(c.uf);
        const auto localJ = partsIn(c.uf, "J", true);
        const auto remoteJ = partsIn(c.uf, "J", false);
        const auto remoteF = partsIn(c.uf, "F", false);
        const auto localF = partsIn(c.uf, "F", true);
        std::deque<Issued> lastIn, lastOut;
        bool negada = false;

        auto dayDate = [&](int day) { return first + static_cast<double>(day - 1); };
        auto saleItems = [&](bool interstate, const std::string& destUf, bool consumer, bool st, int cfop) {
            std::vector<DocumentItemSpec> its;
            int n = 1 + static_cast<int>(rng.raw() % (b.planta ? 7 : 4));
            for (int k = 0; k < n; ++k) {
                const ItemInfo& info = itemOf(c.products[rng.raw() % c.products.size()]);
                // Before EC 87/2015 a sale to a consumer of another state was taxed at the internal rate
                // of the state of origin; from 2016 at the interstate rate, with the DIFAL.
                DocumentItemSpec it = itemTraded(
                    rng, info, info.preco > 1000 ? 2 : 120, cfopDoItem(info, cfop),
                    interstate && !(consumer && !difalEra) ? interstateRate(c.uf, destUf, info.origem)
                                                           : rate);
                if (c.uf == "MS" && !interstate) { // basic-basket reduction of the base
                    it.cstIcms = std::to_string(info.origem) + "20";
                    it.reducaoBase = 41.18;
                }
                if (c.uf == "MT" && !interstate && !consumer) { // deferred internal grain sales
                    it.cstIcms = std::to_string(info.origem) + "51";
                }
                if (st && !interstate) {
                    it.cstIcms = std::to_string(info.origem) + "10";
                    it.mvaSt = 70;
                    it.aliquotaIcmsSt = rate;
                }
                if (c.ipi > 0) {
                    it.cstIpi = "50";
                    it.aliquotaIpi = c.ipi;
                }
                if (consumer && interstate && difalEra) {
                    it.aliquotaDifalDestino = internalRate(destUf);
                    it.aliquotaFcp = fcpRate(destUf);
                }
                if (cfop / 1000 == 7) { // exports are outside the ICMS
                    it.cstIcms = std::to_string(info.origem) + "41";
                    it.aliquotaIcms = 0;
                    it.cstIpi = it.cstIpi.empty() ? "" : "53";
                    it.aliquotaIpi = 0;
                    it.cstPis = "08";
                    it.aliquotaPis = 0;
                    it.cstCofins = "08";
                    it.aliquotaCofins = 0;
                }
                its.push_back(it);
            }
            return its;
        };
        // A purchase of the company's inputs or goods for resale: each item under the CFOP of its use
        // (x101 industrialisation, x102 resale; `cfopBase` 1000, 2000 or 3000), with the ICMS its supplier
        // charges; the IPI of an industrial supplier on an input for industrialisation is credited (CST
        // "00"), an input without IPI takes its entry CST, goods for resale no IPI credit ("49"). A supplier
        // of the Simples Nacional charges no IPI and informs the ICMS credit it allows (LC 123/2006, art.
        // 23): the company books it under CST x90 at that rate.
        auto purchaseItems = [&](bool interstate, const std::string& fromUf, int cfopBase, bool simples) {
            std::vector<DocumentItemSpec> its;
            int n = 1 + static_cast<int>(rng.raw() % (b.planta ? 5 : 3));
            for (int k = 0; k < n; ++k) {
                const ItemInfo& info = itemOf(c.materials[rng.raw() % c.materials.size()]);
                const bool revenda = info.tipoEfd == "00";
                DocumentItemSpec it =
                    itemTraded(rng, info, info.preco > 100 ? 10 : 2000, cfopBase + (revenda ? 102 : 101),
                               interstate ? interstateRate(fromUf, c.uf, info.origem) : rate);
                if (simples) {
                    it.cstIcms = std::to_string(info.origem) + "90";
                    it.aliquotaIcms = kCreditoSimples;
                }
                if (revenda || simples) {
                    it.cstIpi = "49";
                } else {
                    it.cstIpi = info.cstIpiEntrada;
                    it.aliquotaIpi = info.ipi;
                }
                it.cstPis = "50";
                it.cstCofins = "50";
                its.push_back(it);
            }
            return its;
        };
        // Material for the company's own use and consumption: no credit of its ICMS or IPI; from
        // another state the rate differential to the internal rate is due, with its adjustment code.
        auto consumptionItems = [&](bool interstate, const std::string& fromUf, int cfop) {
            std::vector<DocumentItemSpec> its;
            int n = 1 + static_cast<int>(rng.raw() % 2);
            for (int k = 0; k < n; ++k) {
                const ItemInfo& info = itemOf(c.consumo[rng.raw() % c.consumo.size()]);
                DocumentItemSpec it = itemTraded(
                    rng, info, 200, cfop, interstate ? interstateRate(fromUf, c.uf, info.origem) : rate);
                if (interstate) {
                    it.diferencialAliquota = rate - it.aliquotaIcms;
                    it.codigoAjusteDifal = codigoAjusteDifal(c.uf);
                }
                it.cstIpi = "49";
                it.cstPis = "70";
                it.aliquotaPis = 0;
                it.cstCofins = "70";
                it.aliquotaCofins = 0;
                its.push_back(it);
            }
            return its;
        };

        for (int k = 0; k < count; ++k) {
            DocumentSpec d;
            d.empresa = c.codigo;
            bool semCredito = false; // use and consumption: no ICMS credit
            const int day = 1 + static_cast<int>(rng.raw() % static_cast<std::uint64_t>(days));
            d.emissao = dayDate(day);
            int dia = day; // the day it counts in the books: issue of an exit, entry of an entry
            const double r = rng.unit();
            bool outgoing = true;
            if (r < 0.38) { // internal sale to a company
                d.participante = rng.pick(localJ.empty() ? remoteJ : localJ);
                d.itens = saleItems(false, c.uf, false, c.st, c.st ? 5401 : 5101);
            } else if (r < 0.56) { // interstate sale to a company
                d.participante = rng.pick(remoteJ);
                std::string uf = ufOf(d.participante);
                d.itens = saleItems(true, uf, false, false, 6101);
            } else if (r < 0.60) { // interstate sale to a consumer (DIFAL)
                d.participante = rng.pick(remoteF);
                std::string uf = ufOf(d.participante);
                d.itens = saleItems(true, uf, true, false, 6107);
            } else if (r < 0.66) { // consumer sale inside the state
                d.participante = rng.pick(localF.empty() ? remoteF : localF);
                if (nfceEra && !localF.empty()) {
                    d.modelo = "65";
                    d.serie = "1";
                }
                d.itens = saleItems(false, c.uf, true, false, 5101);
                if (localF.empty()) d.itens = saleItems(true, ufOf(d.participante), true, false, 6107);
            } else if (r < 0.67) { // export
                d.participante = foreignId;
                d.itens = saleItems(false, "EX", false, false, 7101);
            } else if (r < 0.70) { // return of a purchase
                if (!lastIn.empty()) {
                    const Issued& ref = lastIn[rng.raw() % lastIn.size()];
                    d.participante = ref.participante;
                    d.devolveNota = ref.id;
                    // Not before the purchase came in; its taxes as the purchase had them, under the
                    // exit's codes.
                    dia = std::max(day, ref.dia);
                    d.emissao = dayDate(dia);
                    DocumentItemSpec it = ref.item;
                    it.quantidade = std::max(1.0, std::floor(it.quantidade / 2));
                    it.cfop = it.cfop / 1000 == 2 ? (it.cfop % 1000 == 102 ? 6202 : 6201)
                                                  : (it.cfop % 1000 == 102 ? 5202 : 5201);
                    it.cstIpi = cstIpiDevolucaoCompra(it.cstIpi);
                    it.cstPis = "49";
                    it.cstCofins = "49";
                    it.diferencialAliquota = 0;
                    it.codigoAjusteDifal.clear();
                    d.itens = {it};
                    d.observacoes = "Devolução parcial de mercadoria recebida com avaria.";
                } else {
                    d.participante = rng.pick(localJ.empty() ? remoteJ : localJ);
                    d.itens = saleItems(false, c.uf, false, false, 5101);
                }
            } else {
                outgoing = false;
                d.saida = false;
                const int dEntry = std::min(days, day + static_cast<int>(rng.raw() % 3));
                d.entradaSaida = dayDate(dEntry);
                dia = dEntry;
                if (r < 0.88) { // purchase
                    bool interstate = rng.unit() < 0.45;
                    d.participante = rng.pick(interstate ? remoteJ : (localJ.empty() ? remoteJ : localJ));
                    std::string uf = ufOf(d.participante);
                    interstate = uf != c.uf;
                    bool simples = rng.unit() < 0.12;
                    d.itens = purchaseItems(interstate, uf, interstate ? 2000 : 1000, simples);
                    if (simples)
                        d.observacoes = fmt::format(
                            "Documento emitido por ME ou EPP optante pelo Simples Nacional. Permite o "
                            "aproveitamento do crédito de ICMS correspondente à alíquota de {}%, nos termos "
                            "do "
                            "art. 23 da LC 123/2006.",
                            platform::formatNumber(kCreditoSimples, "FM990D00"));
                } else if (r < 0.92) { // use and consumption, from another state or the company's own
                    const bool interstate = rng.unit() < 0.6;
                    d.participante = rng.pick(interstate || localJ.empty() ? remoteJ : localJ);
                    std::string uf = ufOf(d.participante);
                    d.itens = consumptionItems(uf != c.uf, uf, uf != c.uf ? 2556 : 1556);
                    if (uf != c.uf)
                        d.observacoesLivro = {
                            "Dif. Aliquota no vr de uso e consumo - recolhimento no período"};
                    semCredito = true;
                } else if (r < 0.95) { // import
                    d.participante = foreignId;
                    d.itens = purchaseItems(false, c.uf, 3000, false);
                    for (auto& it : d.itens) {
                        it.cstIcms = "100";
                        it.aliquotaIcms = rate;
                    }
                    d.emitente = 0;
                    d.origem = "ES";
                } else if (!lastOut.empty()) { // a customer returns a sale
                    const Issued& ref = lastOut[rng.raw() % lastOut.size()];
                    d.participante = ref.participante;
                    d.devolveNota = ref.id;
                    // Not before the sale; in the month it came in.
                    dia = std::max(day, ref.dia);
                    d.emissao = dayDate(dia);
                    d.entradaSaida = dayDate(std::min(days, std::max(dia, dEntry)));
                    dia = std::min(days, std::max(dia, dEntry));
                    DocumentItemSpec it = ref.item;
                    it.cstIpi = it.cstIpi == "50" ? "00" : it.cstIpi.empty() ? "" : "49";
                    it.cstPis = "50";
                    it.cstCofins = "50";
                    it.quantidade = std::max(1.0, std::floor(it.quantidade / 3));
                    it.cfop = it.cfop / 1000 == 6 ? 2201 : 1201;
                    it.aliquotaDifalDestino = 0;
                    it.aliquotaFcp = 0;
                    d.itens = {it};
                    d.origem = "DS";
                    for (const auto& pt : parts) // a person's return comes in on the company's own document
                        if (pt.id == d.participante && pt.tipo == "F") d.emitente = 0;
                } else {
                    d.participante = rng.pick(localJ.empty() ? remoteJ : localJ);
                    d.itens = purchaseItems(ufOf(d.participante) != c.uf, ufOf(d.participante),
                                            ufOf(d.participante) != c.uf ? 2000 : 1000, false);
                }
            }
            if (outgoing) {
                double s = rng.unit();
                if (s < 0.02)
                    d.situacaoNfe = "C";
                else if (s < 0.025 || (!negada && k >= count / 2 && d.modelo == "55" && d.devolveNota == 0))
                    d.situacaoNfe = "G"; // at least one denied note a company
                else if (s < 0.035 && d.modelo == "55" && b.contingencia)
                    d.formaEmissao = 5; // issued in contingency (FS-DA)
                if (d.situacaoNfe == "G") negada = true;
            }
            if (rng.unit() < 0.08 && d.observacoes.empty())
                d.observacoes = fmt::format("Pedido {} - entrega programada.", rng.range(10000, 99999));
            auto id = w.document(d);
            if (semCredito) lancaSemCredito(b, id);
            ++sum.documents;
            sum.documentItems += static_cast<std::int64_t>(d.itens.size());
            // Returns are made of purchases for resale or production only.
            if (d.situacaoNfe == "A" && d.devolveNota == 0 && d.modelo == "55" && !semCredito) {
                auto& q = outgoing ? lastOut : lastIn;
                if (d.participante != foreignId)
                    q.push_back(Issued{id, d.participante, d.itens.front(), dia});
                if (q.size() > 40) q.pop_front();
            }
        }

        if (c.codigo == 1 && b.ativoImobilizado) insereAtivoImobilizado(b, c, localJ.front(), first);
        // The authorization of the company's contingency forms (EFD 1700).
        if (b.contingencia) {
            Params e;
            e.set("e", c.codigo);
            b.exec(erpdbSql().text("demo/insere_contingencia_nfe"), e);
        }
        insereFretesEEnergia(b, c, count, first);
    }
}

void insereEstoque(DemoBase& b) {
    auto& conn = b.conn;
    const auto& o = b.o;
    const DateTime first = DateTime::fromCivil(o.year, o.month, 1);
    {
        std::int64_t next = conn.selectValue(erpdbSql().text("demo/proximo_movimento_estoque")).asInt64();
        for (const auto& c : b.companies) {
            Params q;
            q.set("e", c.codigo);
            auto alm = conn.selectValue(erpdbSql().text("demo/almoxarifado_da_empresa"), q);
            if (alm.isNull()) continue;
            std::vector<std::int64_t> stocked = c.products;
            stocked.insert(stocked.end(), c.materials.begin(), c.materials.end());
            for (auto m : stocked) {
                const ItemInfo& info = b.itemOf(m);
                // More than the month can take out: a sale has at most 4 items of at most 120
                // units (2 of the costly goods).
                double qty = info.preco > 1000 ? 3.0 * o.documents + 100 : 130.0 * o.documents + 1000;
                Params p;
                p.set("id", next++);
                p.set("e", c.codigo);
                p.set("alm", alm);
                p.set("m", m);
                p.set("d", first - 1.0);
                p.set("q", qty);
                p.set("v", platform::roundHalfAway(qty * info.preco * 0.6, 2));
                b.exec(erpdbSql().text("demo/insere_movimento_estoque_inicial"), p);
            }
        }
        b.exec(erpdbSql().text("demo/insere_estoque"));
    }
}

} // namespace erpdb::demo
