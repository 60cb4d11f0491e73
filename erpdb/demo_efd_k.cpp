// The demo rows of the EFD block K movements of the São Paulo establishment group's demo month,
// when its assessment asks for the complete layout: a product transformation closed on the 12th
// (flour bales reclassified as pasta bales, K220), pasta made by a third party from the wheat
// bought in the month and closed on the 20th (K250 with the wheat it applied, K255), and tomato
// sauce reprocessed from the 8th to the 14th, repacked with plastic packaging (K260/K265). Read
// from what the base demo made: the group's company, its warehouse, its items, a wheat note.
// The pasta order also carries what the industrialisation by third parties of the 2016 model
// reads (layout "010"): the flour bales sent to the industrialiser on the 4th (CFOP 5901, ICMS
// suspended), its return on the 20th (the pasta charged under 1124, ICMS deferred on the value
// added; the flour applied under 1902, suspended), the order's closing day, and the pasta's group,
// family and yield over the flour (98 %), of which the flour is a registered raw material.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "erpdb/demo.h"
#include "erpdb/demo_internal.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

namespace {

struct ItemDemo {
    Variant material;
    Variant produto;
};

ItemDemo item(platform::db::Connection& conn, const char* nome) {
    Params p;
    p.set("nome", nome);
    auto c = conn.openCursor(erpdbSql().text("demo/efd_k_item"), p);
    ItemDemo i;
    if (c.next()) {
        i.material = c.value(0);
        i.produto = c.value(1);
    }
    return i;
}

} // namespace

void demoEfdK(platform::db::Connection& conn, const DemoOptions& o, DemoSummary& sum) {
    const int empresa = kDemoCompanies[0];
    const DateTime inicio = DateTime::fromCivil(o.year, o.month, 1);
    const auto dia = [&](int d) { return inicio + static_cast<double>(d - 1); };
    Params base;
    base.set("empresa", empresa);
    base.set("inicio", inicio);
    base.set("fim", platform::lastDayOfMonth(inicio));
    if (conn.selectValue(erpdbSql().text("demo/efd_k_apuracao"), base).isNull()) return;
    const Variant almoxarifado = conn.selectValue(erpdbSql().text("demo/efd_k_almoxarifado"), base);
    const ItemDemo farinha = item(conn, "Farinha de trigo tipo 1 5 kg");
    const ItemDemo macarrao = item(conn, "Macarrão espaguete 500 g");
    const ItemDemo molho = item(conn, "Molho de tomate tradicional 340 g");
    const ItemDemo trigo = item(conn, "Trigo em grão");
    const ItemDemo embalagem = item(conn, "Embalagem plástica laminada");
    if (almoxarifado.isNull() || farinha.produto.isNull() || macarrao.produto.isNull() ||
        molho.produto.isNull() || trigo.material.isNull() || embalagem.material.isNull())
        return;

    auto chaves = conn.openCursor(erpdbSql().text("demo/efd_k_chaves"));
    chaves.next();
    std::int64_t linha = chaves.value(0).asInt64(), ordem = chaves.value(1).asInt64(),
                 itemOrdem = chaves.value(2).asInt64(), lote = chaves.value(3).asInt64(),
                 requisicao = chaves.value(4).asInt64(), transformacao = chaves.value(5).asInt64(),
                 transformacaoItem = chaves.value(6).asInt64(), retorno = chaves.value(7).asInt64(),
                 remessa = chaves.value(8).asInt64(), familia = chaves.value(9).asInt64(),
                 grupo = chaves.value(10).asInt64(), materiaPrimaGrupo = chaves.value(11).asInt64(),
                 materiaPrimaFamilia = chaves.value(12).asInt64();
    const auto executa = [&](const char* arquivo,
                             std::initializer_list<std::pair<const char*, Variant>> valores) {
        Params p;
        p.set("empresa", empresa);
        for (const auto& [nome, valor] : valores)
            p.set(nome, valor);
        conn.execute(erpdbSql().text(std::string("demo/") + arquivo), p);
    };

    // Flour bales reclassified as pasta bales: 12 bales in two lots.
    executa("efd_k_insere_transformacao", {{"id", ++transformacao},
                                           {"data", dia(12)},
                                           {"origem", farinha.produto},
                                           {"destino", macarrao.produto},
                                           {"peso", 12}});
    for (double peso : {7.0, 5.0})
        executa("efd_k_insere_transformacao_item",
                {{"id", ++transformacaoItem}, {"transformacao", transformacao}, {"peso", peso}});

    // Pasta made by a third party: 400 bales returned on the 20th, with the wheat of the month.
    executa("efd_k_insere_linha",
            {{"id", ++linha}, {"descricao", "Industrialização por encomenda"}, {"tipo_processo", "B"}});
    executa("efd_k_insere_familia", {{"id", ++familia}, {"descricao", "Massas"}});
    executa("efd_k_insere_grupo", {{"id", ++grupo}, {"familia", familia}, {"descricao", "Massas secas"}});
    executa("efd_k_rendimento", {{"produto", macarrao.produto}, {"grupo", grupo}, {"rendimento", 98}});
    executa("efd_k_insere_materia_prima_grupo",
            {{"id", ++materiaPrimaGrupo}, {"grupo", grupo}, {"produto", farinha.produto}});
    executa("efd_k_insere_materia_prima_familia",
            {{"id", ++materiaPrimaFamilia}, {"familia", familia}, {"produto", farinha.produto}});
    executa("efd_k_insere_ordem", {{"id", ++ordem},
                                   {"linha", linha},
                                   {"familia", familia},
                                   {"programacao", dia(4)},
                                   {"encerramento", dia(20)},
                                   {"fechamento", dia(20)},
                                   {"operacao", "P"},
                                   {"origem", "B"}});
    executa("efd_k_insere_item_ordem",
            {{"id", ++itemOrdem}, {"ordem", ordem}, {"produto", macarrao.produto}, {"quantidade", 400}});
    Params nota = base;
    nota.set("material", trigo.material);
    const Variant itemTrigo = conn.selectValue(erpdbSql().text("demo/efd_k_item_retorno"), nota);
    if (!itemTrigo.isNull())
        executa("efd_k_insere_retorno", {{"id", ++retorno}, {"ordem", ordem}, {"item", itemTrigo}});
    // 410 bales of flour sent on the 4th; 400 bales of pasta back on the 20th.
    DataWriter w(conn);
    demo::Rng rng(o.seed ^ 0x4B250u);
    const std::int64_t industrializadora = demo::novoFornecedor(
        w, sum, rng, "Massas Mooca Industrialização por Encomenda Ltda",
        {"SP", "03104-001", "Rua da Mooca", "2100", "Mooca"}, demo::cnpjWithDigits(rng.digits(8), "0001"));
    const auto linhaNota = [&](const char* nome, double quantidade, double unitario, int cfop,
                               const char* cst) {
        DocumentItemSpec it = demo::ItemDoMaterial(conn, nome);
        it.quantidade = quantidade;
        it.valorUnitario = unitario;
        it.cfop = cfop;
        it.cstIcms = cst;
        it.aliquotaIcms = 0;
        it.cstIpi = cfop == 5901 ? "55" : "49";
        it.cstPis = it.cstCofins = cfop == 5901 ? "49" : "98";
        it.aliquotaPis = it.aliquotaCofins = 0;
        return it;
    };
    const std::vector<std::pair<DocumentSpec, bool>> notas = {
        {{.empresa = empresa,
          .saida = true,
          .participante = industrializadora,
          .emissao = dia(4),
          .itens = {linhaNota("Farinha de trigo tipo 1 5 kg", 410, 62, 5901, "050")}},
         true},
        {{.empresa = empresa,
          .saida = false,
          .participante = industrializadora,
          .emissao = dia(20),
          .itens = {linhaNota("Macarrão espaguete 500 g", 400, 4.5, 1124, "051"),
                    linhaNota("Farinha de trigo tipo 1 5 kg", 410, 62, 1902, "050")}},
         false}};
    for (const auto& [documento, remetida] : notas) {
        const std::int64_t id = w.document(documento);
        ++sum.documents;
        sum.documentItems += static_cast<std::int64_t>(documento.itens.size());
        if (remetida)
            executa("efd_k_insere_remessa", {{"id", ++remessa}, {"ordem", ordem}, {"nota", id}});
        else
            executa("efd_k_insere_retorno_produto",
                    {{"id", ++retorno}, {"ordem", ordem}, {"nota", id}, {"material", macarrao.material}});
    }

    // Tomato sauce reprocessed on the plant's own line: 60 boxes out on the 8th, back on the
    // 14th, repacked with 120 plastic packagings served on the 9th.
    executa("efd_k_insere_linha", {{"id", ++linha}, {"descricao", "Envase"}, {"tipo_processo", "P"}});
    executa("efd_k_insere_ordem", {{"id", ++ordem},
                                   {"linha", linha},
                                   {"familia", Variant()},
                                   {"programacao", dia(8)},
                                   {"encerramento", dia(14)},
                                   {"fechamento", Variant()},
                                   {"operacao", "R"},
                                   {"origem", Variant()}});
    executa("efd_k_insere_lote", {{"id", ++lote},
                                  {"almoxarifado", almoxarifado},
                                  {"ordem", ordem},
                                  {"produto", molho.produto},
                                  {"especie", "REP"},
                                  {"data", dia(14)},
                                  {"peso", 20.4},
                                  {"quantidade", 60}});
    executa("efd_k_insere_requisicao", {{"id", ++requisicao},
                                        {"material", embalagem.material},
                                        {"almoxarifado", almoxarifado},
                                        {"data", dia(9)},
                                        {"quantidade", 120},
                                        {"ordem", ordem}});
}

} // namespace erpdb
