// The base month's last day as its users live it: each company sells to a company of another state
// in the afternoon of the month's last day, and imports an input for its production with the IPI
// of its clearance (CFOP 3101, the IPI credited as an industrial establishment's by equivalence),
// entered that morning. The period's files count a document by its day, whatever its hour.
#include "erpdb/demo_internal.h"
#include "platform/core/datetime.h"

namespace erpdb::demo {

using platform::DateTime;

void insereUltimoDia(DemoBase& b) {
    const DateTime ultimo =
        DateTime::fromCivil(b.o.year, b.o.month, platform::daysInMonth(b.o.year, b.o.month));
    // The input an industrial supplier taxes (the laminated packaging), under its entry CST.
    const ItemInfo* insumo = nullptr;
    for (const auto& i : b.items)
        if (i.ipi > 0 && std::string(i.cstIpiEntrada) == "00") insumo = &i;
    for (const DemoCompany& c : b.companies) {
        std::int64_t cliente = 0;
        std::string ufCliente;
        for (const auto& p : b.parts)
            if (!cliente && p.tipo == "J" && p.uf != c.uf && p.uf != "EX") {
                cliente = p.id;
                ufCliente = p.uf;
            }
        if (cliente && !c.products.empty()) {
            const ItemInfo& produto = b.itemOf(c.products.front());
            DocumentItemSpec it;
            it.material = produto.codigo;
            it.quantidade = produto.preco > 1000 ? 1 : 40;
            it.valorUnitario = produto.preco;
            it.cfop = 6101;
            it.cstIcms = std::to_string(produto.origem) + "00";
            it.aliquotaIcms = interstateRate(c.uf, ufCliente, produto.origem);
            if (c.ipi > 0) {
                it.cstIpi = "50";
                it.aliquotaIpi = c.ipi;
            }
            DocumentSpec d;
            d.empresa = c.codigo;
            d.participante = cliente;
            d.emissao = ultimo + 15.0 / 24.0;
            d.itens = {it};
            b.w.document(d);
            ++b.sum.documents;
            ++b.sum.documentItems;
        }
        if (insumo && b.foreignId) {
            DocumentItemSpec it;
            it.material = insumo->codigo;
            it.quantidade = 5000;
            it.valorUnitario = insumo->preco;
            it.cfop = 3101;
            it.cstIcms = "100";
            it.aliquotaIcms = internalRate(c.uf);
            it.cstIpi = "00";
            it.aliquotaIpi = insumo->ipi;
            it.cstPis = "50";
            it.cstCofins = "50";
            DocumentSpec d;
            d.empresa = c.codigo;
            d.saida = false;
            d.participante = b.foreignId;
            d.emitente = 0;
            d.origem = "ES";
            d.emissao = ultimo;
            d.entradaSaida = ultimo + 10.0 / 24.0;
            d.itens = {it};
            b.w.document(d);
            ++b.sum.documents;
            ++b.sum.documentItems;
        }
    }
}

} // namespace erpdb::demo
