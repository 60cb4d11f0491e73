// Block K of the rows "014" to "018", joint production: the documents of joint production orders
// (K290) with the items they produced (K291) and what they consumed (K292: deboning, carcass
// quarters, requisitioned inputs, offal), and the joint production industrialised by third parties
// per day (K300) with its products (K301) and what the industrialiser consumed (K302). The complete
// layout writes them all, the simplified one the documents and their products without the
// consumption (K290, K291, K300, K301), the layout of stock balances none. The period's joint
// production is gathered once per run into a session-private work table, one row per order and
// product; every K29x statement reads it, so a document's lines are always those of its own orders.
// A quantity that shows as zero in the file is not written.
#include "efd/layouts/blocok_leiaute.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

using blocok::ColetaInsumo;
using blocok::ColetaProduto;
using blocok::NoLeiaute;

// Marks a run whose work table is already filled (the collection pass fills it).
constexpr const char* kPreparada = "k290_preparada";

// A function, not a namespace-scope table: the profile table may be built while the program's
// static objects are still being made (the launch's registry).
const std::vector<std::pair<std::string, std::string>>& Documento() {
    static const std::vector<std::pair<std::string, std::string>> v = {
        {"chave_k290", "CHAVE_K290"}, {"dt_inicio", "DT_INICIO"}, {"dt_final", "DT_FINAL"}};
    return v;
}

const TRegistroPlano& PlanoK290() {
    static const TRegistroPlano plano{.Reg = "K290"};
    return plano;
}
const TRegistroPlano& PlanoK291() {
    static const TRegistroPlano plano{.Reg = "K291", .ParametrosPai = Documento()};
    return plano;
}
// The consumption of one document, in the order the file lists it.
const std::vector<TRegistroPlano>& PlanosK292() {
    static const std::vector<TRegistroPlano> planos{
        {.Reg = "K292", .Sql = "K292_desossa", .ParametrosPai = Documento()},
        {.Reg = "K292", .Sql = "K292_tendal", .ParametrosPai = Documento()},
        {.Reg = "K292", .Sql = "K292_insumos", .ParametrosPai = Documento()},
        {.Reg = "K292", .Sql = "K292_miudos", .ParametrosPai = Documento()},
    };
    return planos;
}
const TRegistroPlano& PlanoK292Insumos() {
    return PlanosK292()[2];
}
const TRegistroPlano& PlanoK300() {
    static const TRegistroPlano plano{.Reg = "K300"};
    return plano;
}
const TRegistroPlano& PlanoK301() {
    static const TRegistroPlano plano{.Reg = "K301", .ParametrosPai = {{"data_producao", "DATA_PRODUCAO"}}};
    return plano;
}
const TRegistroPlano& PlanoK302() {
    static const TRegistroPlano plano{.Reg = "K302", .ParametrosPai = {{"data_consumo", "DATA_PRODUCAO"}}};
    return plano;
}

// The layout of the run when block K has content and its layout writes joint production (the
// complete and the simplified one); empty otherwise.
std::string ProducaoConjuntaNoLeiaute(TGeracaoEFD& g) {
    // The layouts before joint production (no K290 in their table) write none of it.
    if (!blocok::GeraBlocoK(g) || g.Plano().Omitido("K290")) return {};
    std::string leiaute = blocok::IndicadorLeiaute(g);
    return NoLeiaute(leiaute, "K290") ? leiaute : std::string();
}

// The period's joint production into the run's work table, once per run.
void PreparaProducaoConjunta(TGeracaoEFD& g) {
    if (g.Valor(kPreparada) == 1) return;
    g.DefineValor("tipo_agrupamento", static_cast<std::int64_t>(g.Valor("TIPO_DOC_BLOCO_K")));
    g.Plano().ExecutaSql("K290_limpa");
    g.Plano().ExecutaSql("K290_producao");
    g.DefineValor(kPreparada, static_cast<std::int64_t>(1));
}

// Every row of a child statement for the parent's current row.
void EscreveFilho(TExecutorPlano& plano, const TRegistroPlano& registro, Query& pai) {
    for (Query& q = plano.Abre(registro, &pai); !q.eof(); q.next())
        plano.EscreveLinha(registro, q);
}

} // namespace

void BlocoK_ConjuntaColeta(TGeracaoEFD& g) {
    TListasChave& listas = g.Listas();
    // The items of an earlier run on this session are not this run's.
    listas.Limpa(kChaveProducaoConjunta);
    const std::string leiaute = ProducaoConjuntaNoLeiaute(g);
    if (leiaute.empty()) return;
    PreparaProducaoConjunta(g);
    TExecutorPlano& plano = g.Plano();
    // Every document's items first: the deboning and quarter statements of any document read the
    // whole list.
    for (Query& k290 = plano.Abre(PlanoK290()); !k290.eof(); k290.next()) {
        for (Query& k291 = plano.Abre(PlanoK291(), &k290); !k291.eof(); k291.next()) {
            ColetaProduto(listas, k291);
            listas.Inclui(kChaveProducaoConjunta, k291.fieldByName("COD_ITEM").value(), Variant());
        }
    }
    if (NoLeiaute(leiaute, "K292")) {
        for (Query& k290 = plano.Abre(PlanoK290()); !k290.eof(); k290.next()) {
            for (const TRegistroPlano& k292 : PlanosK292()) {
                const bool insumos = &k292 == &PlanoK292Insumos();
                for (Query& q = plano.Abre(k292, &k290); !q.eof(); q.next()) {
                    if (insumos)
                        ColetaInsumo(listas, q);
                    else
                        ColetaProduto(listas, q);
                }
            }
        }
    }
    const bool k302 = NoLeiaute(leiaute, "K302");
    for (Query& k300 = plano.Abre(PlanoK300()); !k300.eof(); k300.next()) {
        for (Query& q = plano.Abre(PlanoK301(), &k300); !q.eof(); q.next())
            listas.Inclui(kChaveProdutos, q.fieldByName("COD_ITEM").value(), Variant());
        if (!k302) continue;
        for (Query& q = plano.Abre(PlanoK302(), &k300); !q.eof(); q.next())
            ColetaInsumo(listas, q);
    }
}

bool BlocoK_ConjuntaTemLinhas(TGeracaoEFD& g) {
    if (ProducaoConjuntaNoLeiaute(g).empty()) return false;
    PreparaProducaoConjunta(g);
    TExecutorPlano& plano = g.Plano();
    for (const TRegistroPlano* r : {&PlanoK290(), &PlanoK300()}) {
        Query& q = plano.Abre(*r);
        const bool tem = !q.eof();
        q.close();
        if (tem) return true;
    }
    return false;
}

std::vector<TRegistroPlano> RegistrosK_Conjunta() {
    TRegistroPlano k290 = PlanoK290(), k300 = PlanoK300();
    k290.Filhos.push_back(PlanoK291());
    k290.Filhos.insert(k290.Filhos.end(), PlanosK292().begin(), PlanosK292().end());
    k300.Filhos = {PlanoK301(), PlanoK302()};
    return {k290, k300};
}

void BlocoK_Conjunta(TGeracaoEFD& g) {
    const std::string leiaute = ProducaoConjuntaNoLeiaute(g);
    if (leiaute.empty()) return;
    PreparaProducaoConjunta(g);
    TExecutorPlano& plano = g.Plano();
    TEscritorEFD& escritor = g.Escritor();
    const bool k292 = NoLeiaute(leiaute, "K292"), k302 = NoLeiaute(leiaute, "K302");
    for (Query& k290 = plano.Abre(PlanoK290()); !k290.eof(); k290.next()) {
        plano.EscreveLinha(PlanoK290(), k290);
        EscreveFilho(plano, PlanoK291(), k290);
        if (!k292) continue;
        for (const TRegistroPlano& consumo : PlanosK292())
            EscreveFilho(plano, consumo, k290);
    }
    escritor.GravaContagem("K290");
    escritor.GravaContagem("K291");
    if (k292) escritor.GravaContagem("K292");
    for (Query& k300 = plano.Abre(PlanoK300()); !k300.eof(); k300.next()) {
        plano.EscreveLinha(PlanoK300(), k300);
        EscreveFilho(plano, PlanoK301(), k300);
        if (k302) EscreveFilho(plano, PlanoK302(), k300);
    }
    escritor.GravaContagem("K300");
    escritor.GravaContagem("K301");
    if (k302) escritor.GravaContagem("K302");
}

} // namespace efd
