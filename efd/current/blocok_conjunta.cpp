// Block K of layout "018", joint production: the documents of joint production orders (K290) with
// the items they produced (K291) and what they consumed (K292: deboning, carcass quarters,
// requisitioned inputs, offal), and the joint production industrialised by third parties per day
// (K300) with its products (K301) and what the industrialiser consumed (K302). Written only for the
// complete layout. The period's joint production is gathered once per run into a session-private
// work table, one row per order and product; every K29x statement reads it, so a document's lines
// are always those of its own orders. A quantity that shows as zero in the file is not written.
#include "efd/current/perfil018.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

// Key list of the items of joint production (K291), read by the deboning and quarter statements.
constexpr int kChaveProducaoConjunta = 92;
// Marks a run whose work table is already filled (the collection pass fills it).
constexpr const char* kPreparada = "k290_preparada";

const std::vector<std::pair<std::string, std::string>> kDocumento = {
    {"chave_k290", "CHAVE_K290"}, {"dt_inicio", "DT_INICIO"}, {"dt_final", "DT_FINAL"}};

const TRegistroPlano& PlanoK290() {
    static const TRegistroPlano plano{.Reg = "K290", .Sql = "018/K290"};
    return plano;
}
const TRegistroPlano& PlanoK291() {
    static const TRegistroPlano plano{.Reg = "K291", .Sql = "018/K291", .ParametrosPai = kDocumento};
    return plano;
}
// The consumption of one document, in the order the file lists it.
const std::vector<TRegistroPlano>& PlanosK292() {
    static const std::vector<TRegistroPlano> planos{
        {.Reg = "K292", .Sql = "018/K292_desossa", .ParametrosPai = kDocumento},
        {.Reg = "K292", .Sql = "018/K292_tendal", .ParametrosPai = kDocumento},
        {.Reg = "K292", .Sql = "018/K292_insumos", .ParametrosPai = kDocumento},
        {.Reg = "K292", .Sql = "018/K292_miudos", .ParametrosPai = kDocumento},
    };
    return planos;
}
const TRegistroPlano& PlanoK292Insumos() {
    return PlanosK292()[2];
}
const TRegistroPlano& PlanoK300() {
    static const TRegistroPlano plano{.Reg = "K300", .Sql = "018/K300"};
    return plano;
}
const TRegistroPlano& PlanoK301() {
    static const TRegistroPlano plano{
        .Reg = "K301", .Sql = "018/K301", .ParametrosPai = {{"data_producao", "DATA_PRODUCAO"}}};
    return plano;
}
const TRegistroPlano& PlanoK302() {
    static const TRegistroPlano plano{
        .Reg = "K302", .Sql = "018/K302", .ParametrosPai = {{"data_consumo", "DATA_PRODUCAO"}}};
    return plano;
}

// Joint production is written when block K has content and the assessment asks for the complete
// layout (K010 "1").
bool ProducaoConjuntaNoLeiaute(TGeracaoEFD& g) {
    if (g.Chave("GERA_BLOCO_K") != 1) return false;
    Query& q = g.Plano().AbreSql("018/K010");
    const bool completo = !q.eof() && q.fieldByName("IND_TP_LEIAUTE").asString() == "1";
    q.close();
    return completo;
}

// The period's joint production into the run's work table, once per run.
void PreparaProducaoConjunta(TGeracaoEFD& g) {
    if (g.Chave(kPreparada) == 1) return;
    g.DefineChave("tipo_agrupamento", static_cast<std::int64_t>(g.Chave("TIPO_DOC_BLOCO_K")));
    g.Plano().ExecutaSql("018/K290_limpa");
    g.Plano().ExecutaSql("018/K290_producao");
    g.DefineChave(kPreparada, static_cast<std::int64_t>(1));
}

// Every row of a child statement for the parent's current row.
void EscreveFilho(TExecutorPlano& plano, const TRegistroPlano& registro, Query& pai) {
    for (Query& q = plano.Abre(registro, &pai); !q.eof(); q.next())
        plano.EscreveLinha(registro, q);
}

// Block 0 lists a product under its code (key 10), a material under its code with "M" and its
// number (key 6); the item goes to the block K items (15) and its unit to the units (11).
void InsumoParaBloco0(TListasChave& listas, Query& q) {
    if (q.fieldByName("TIPO").asString() == "M")
        listas.Inclui(6, q.fieldByName("COD_ITEM").value(), q.fieldByName("CODIGO_MATERIAL").value());
    else
        listas.Inclui(10, q.fieldByName("COD_ITEM").value(), Variant());
    if (!q.fieldByName("UNID").isNull()) listas.Inclui(11, q.fieldByName("UNID").value(), Variant());
    listas.Inclui(15, q.fieldByName("COD_ITEM").value(), Variant());
}

void ProdutoParaBloco0(TListasChave& listas, Query& q) {
    listas.Inclui(10, q.fieldByName("COD_ITEM").value(), Variant());
    listas.Inclui(15, q.fieldByName("COD_ITEM").value(), Variant());
}

} // namespace

void BlocoK_ConjuntaColeta(TGeracaoEFD& g) {
    TListasChave& listas = g.Listas();
    // The items of an earlier run on this session are not this run's.
    listas.Limpa(kChaveProducaoConjunta);
    if (!ProducaoConjuntaNoLeiaute(g)) return;
    PreparaProducaoConjunta(g);
    TExecutorPlano& plano = g.Plano();
    // Every document's items first: the deboning and quarter statements of any document read the
    // whole list.
    for (Query& k290 = plano.Abre(PlanoK290()); !k290.eof(); k290.next()) {
        listas.Inclui(14, k290.fieldByName("COD_DOC_OP").value(), Variant());
        for (Query& k291 = plano.Abre(PlanoK291(), &k290); !k291.eof(); k291.next()) {
            ProdutoParaBloco0(listas, k291);
            listas.Inclui(kChaveProducaoConjunta, k291.fieldByName("COD_ITEM").value(), Variant());
        }
    }
    for (Query& k290 = plano.Abre(PlanoK290()); !k290.eof(); k290.next()) {
        for (const TRegistroPlano& k292 : PlanosK292()) {
            const bool insumos = &k292 == &PlanoK292Insumos();
            for (Query& q = plano.Abre(k292, &k290); !q.eof(); q.next()) {
                if (insumos)
                    InsumoParaBloco0(listas, q);
                else
                    ProdutoParaBloco0(listas, q);
            }
        }
    }
    for (Query& k300 = plano.Abre(PlanoK300()); !k300.eof(); k300.next()) {
        for (Query& q = plano.Abre(PlanoK301(), &k300); !q.eof(); q.next())
            listas.Inclui(10, q.fieldByName("COD_ITEM").value(), Variant());
        for (Query& q = plano.Abre(PlanoK302(), &k300); !q.eof(); q.next())
            InsumoParaBloco0(listas, q);
    }
}

void BlocoK_Conjunta(TGeracaoEFD& g) {
    if (!ProducaoConjuntaNoLeiaute(g)) return;
    PreparaProducaoConjunta(g);
    TExecutorPlano& plano = g.Plano();
    TEscritorEFD& escritor = g.Escritor();
    for (Query& k290 = plano.Abre(PlanoK290()); !k290.eof(); k290.next()) {
        plano.EscreveLinha(PlanoK290(), k290);
        EscreveFilho(plano, PlanoK291(), k290);
        for (const TRegistroPlano& k292 : PlanosK292())
            EscreveFilho(plano, k292, k290);
    }
    escritor.GravaContagem("K290");
    escritor.GravaContagem("K291");
    escritor.GravaContagem("K292");
    for (Query& k300 = plano.Abre(PlanoK300()); !k300.eof(); k300.next()) {
        plano.EscreveLinha(PlanoK300(), k300);
        EscreveFilho(plano, PlanoK301(), k300);
        EscreveFilho(plano, PlanoK302(), k300);
    }
    escritor.GravaContagem("K300");
    escritor.GravaContagem("K301");
    escritor.GravaContagem("K302");
}

} // namespace efd
