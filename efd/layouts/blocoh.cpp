// Block H of every layout code ("002" to "018"): the physical inventory at the base date. The
// collection pass reads the inventory once before block 0 lists its participants and items and sums
// its value; block H writes H005 with that total and one H010 per item, ownership and participant.
// A line the file cannot carry (a balance below zero, a material of the fixed assets) is listed with
// the run's inconsistencies instead (key 26), never left out in silence.
#include "efd/layouts/blocos.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

constexpr const char* kTotalInventario = "TOTAL_INVENTARIO";

// The file's H010 lines: those it can carry (nao_escritos "N").
const TRegistroPlano& PlanoH010() {
    static const TRegistroPlano plano{.Reg = "H010", .Fixos = {{"nao_escritos", "N"}}};
    return plano;
}

// What the listing says of a line H010 cannot carry: why, the quantity and unit, and the value,
// as H010 would write them.
std::string InventarioNaoEscrito(TGeracaoEFD& g, Query& q) {
    const TRegistroLeiaute& h010 = *g.Leiaute().Registro("H010");
    const auto campo = [&](const char* nome) {
        const platform::db::Field& f = q.fieldByName(nome);
        return TextoDoCampo(h010, static_cast<std::size_t>(f.index()), f);
    };
    std::string texto =
        q.fieldByName("NAO_ESCRITO").asString() == "N" ? "Saldo negativo " : "Ativo imobilizado ";
    texto += campo("QTD") + " " + q.fieldByName("UNID").asString() + ", valor " + campo("VL_ITEM");
    if (q.fieldByName("IND_PROP").asString() != "0")
        texto += " (IND_PROP " + q.fieldByName("IND_PROP").asString() + ", participante " +
                 q.fieldByName("COD_PART").asString() + ")";
    return texto;
}

// The inventory's parameters from the window's options: the stored lines when the window's
// inventory grid shows them, else the system's stock.
void ParametrosInventario(TGeracaoEFD& g) {
    const TOpcoesEFD& o = g.Opcoes();
    const bool gravadas = o.LinhasGravadas;
    g.DefineValor("data_base", o.DataBase ? Variant(*o.DataBase) : Variant(o.DataFinal));
    g.DefineValor("custo", o.ValorUnitario);
    g.DefineValor("sequencial_tabela_preco", o.SeqTabelaPreco);
    g.DefineValor("codigo_conta_contabil", o.ContaContabil);
    g.DefineValor("situacao", std::string(o.NaoIncluirInativos ? "B" : "T"));
    g.DefineValor("ultimo_processamento", std::string(gravadas ? "S" : "N"));
    g.DefineValor("empresa", std::to_string(o.CodigoEmpresa));
    // The items ticked in the selection list (key 19), when the window offers one.
    g.DefineValor("selecao", o.ItensSelecionados ? 1 : 0);
    if (o.ItensSelecionados) {
        g.Listas().Limpa(kChaveItensSelecionados);
        for (const std::string& codigo : *o.ItensSelecionados)
            g.Listas().Inclui(kChaveItensSelecionados, Variant(codigo), Variant());
    }
}

} // namespace

void BlocoH_Coleta(TGeracaoEFD& g) {
    g.DefineValor(kTotalInventario, 0.0);
    g.Listas().Limpa(kChaveInventarioSemConta);
    g.Listas().Limpa(kChaveInventarioNaoEscrito);
    if (!g.Opcoes().GeraBlocoH) return;
    ParametrosInventario(g);
    TListasChave& listas = g.Listas();
    double total = 0;
    platform::db::Params v;
    v.set("nao_escritos", std::string("S"));
    Query& q = g.Plano().AbreSql(PlanoH010().Instrucao(), v);
    for (; !q.eof(); q.next()) {
        if (!q.fieldByName("NAO_ESCRITO").isNull()) {
            listas.Inclui(kChaveInventarioNaoEscrito, Variant(InventarioNaoEscrito(g, q)),
                          q.fieldByName("CODIGO_MATERIAL").value());
            continue;
        }
        // An inventory worth nothing writes no H010: nothing of it reaches block 0.
        if (q.fieldByName("VALOR_TOTAL").asFloat() <= 0) continue;
        total += q.fieldByName("VALOR_ITEM").asFloat();
        if (!q.fieldByName("PARTICIPANTE").isNull())
            listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName("PARTICIPANTE").value());
        if (!q.fieldByName("CODIGO_PRODUTO").isNull())
            listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
        else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
            listas.Inclui(kChaveMateriais, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
        else
            // A stored line whose code names no product or material: no 0200 can list it.
            throw TGeracaoRecusada("O item " + q.fieldByName("COD_ITEM").asString() +
                                   " do inventário (registro H010) não está cadastrado como produto ou "
                                   "material! Corrija o item nos Itens do Inventário - Registro H010. ");
        if (!q.fieldByName("UNID").isNull())
            listas.Inclui(kChaveUnidades, q.fieldByName("UNID").value(), Variant());
    }
    q.close();
    // The stored lines hold only what H010 can carry (the editor builds them from the same
    // statement): what the system's stock holds beyond them is listed all the same.
    if (g.Opcoes().LinhasGravadas) {
        platform::db::Params s;
        s.set("nao_escritos", std::string("S"));
        s.set("ultimo_processamento", std::string("N"));
        Query& e = g.Plano().AbreSql(PlanoH010().Instrucao(), s);
        for (; !e.eof(); e.next())
            if (!e.fieldByName("NAO_ESCRITO").isNull())
                listas.Inclui(kChaveInventarioNaoEscrito, Variant(InventarioNaoEscrito(g, e)),
                              e.fieldByName("CODIGO_MATERIAL").value());
        e.close();
    }
    g.DefineValor(kTotalInventario, platform::roundHalfAway(total, 2));
    // H010 lines without the account COD_CTA names (no account chosen in the window): the guides
    // require the field of the profiles A and B, so the run lists the company (key 20), and the
    // listing names it when its profile is one of them.
    if (total > 0 && g.Opcoes().ContaContabil.isNull())
        listas.Inclui(kChaveInventarioSemConta, Variant(), Variant(g.Opcoes().CodigoEmpresa));
}

namespace {

// H005 with the inventory's total: an inventory asked for is written also when it is worth
// nothing, with VL_INV 0 and no H010, as the published layout books a period without stock
// (Guia Prático, H005 field VL_INV).
void BlocoH_H005(TGeracaoEFD& g, const TBlocoAberto&) {
    const auto* p = g.Parametros().findParam(kTotalInventario);
    const double total = p && !p->isNull() ? p->value().asFloat() : 0.0;
    const TOpcoesEFD& o = g.Opcoes();
    const platform::DateTime base = o.DataBase ? *o.DataBase : o.DataFinal;
    // The date and the total in their fields' forms.
    const TRegistroLeiaute& h005 = *g.Leiaute().Registro("H005");
    std::vector<std::string> campos = {TextoNaForma(h005.Forma(1), Variant(base)),
                                       TextoNaForma(h005.Forma(2), Variant(total)), "01"};
    // MOT_INV ("01": the end of the period) only where the layout's H005 has the field.
    if (g.Leiaute().Campos("H005") < 4) campos.pop_back();
    g.Escritor().EscreveCampos("H005", campos);
    g.Escritor().GravaContagem("H005");
}

// H010 only under an inventory worth something (the layout allows none under VL_INV 0).
bool BlocoH_ComValor(TGeracaoEFD& g, const TBlocoAberto&) {
    const auto* p = g.Parametros().findParam(kTotalInventario);
    return p && !p->isNull() && p->value().asFloat() > 0;
}

} // namespace

TBlocoPlano BlocoH_018() {
    TRegistroPlano h010 = PlanoH010();
    h010.ContaSemLinhas = true;
    h010.Quando = BlocoH_ComValor;
    return {.Letra = "H",
            .Registros = {std::move(h010)},
            .Movimento = TMovimento::Sempre,
            // No inventory asked for: the block without data.
            .Quando = [](TGeracaoEFD& g) { return g.Opcoes().GeraBlocoH; },
            .Antes = BlocoH_H005,
            .DosGanchos = {{.Reg = "H005", .Composto = true}}};
}

} // namespace efd
