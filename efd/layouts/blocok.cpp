// Block K of the rows "010" to "018", each over its own table (no K010 before 2023, no K260/K265
// before 2017, no joint production before 2019):
// production and stock control. K010 gives the layout the assessment asks for; K100 the period with
// the stock balances at its end (K200) and then what the layout holds of the reclassifications
// (K220), the own production orders (K230) each followed by what it consumed (K235: deboning,
// carcass quarters, offal, requisitioned inputs), what third parties industrialised (K250 with the
// inputs applied, K255) and the reprocessing and repair orders (K260 with what they consumed,
// K265). The collection pass reads the same statements before block 0 so that block 0 lists every
// item, unit, holder and document the block writes.
#include <set>
#include <string>
#include <vector>

#include "efd/engine/escritor.h"
#include "efd/layouts/blocok_leiaute.h"
#include "platform/core/datetime.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace blocok {

namespace {

// The records whose layouts differ; any other record of the block is in every layout.
struct TRegistroLeiaute {
    std::string_view Reg;
    bool Simplificado;
    bool Completo;
};
constexpr TRegistroLeiaute kRegistrosLeiaute[] = {
    {"K220", true, true},  {"K230", true, true},  {"K235", false, true}, {"K250", true, true},
    {"K255", false, true}, {"K260", false, true}, {"K265", false, true}, {"K290", true, true},
    {"K291", true, true},  {"K292", false, true}, {"K300", true, true},  {"K301", true, true},
    {"K302", false, true},
};

void Inclui(TListasChave& listas, TChave chave, Query& q, const char* campo) {
    if (!q.fieldByName(campo).isNull()) listas.Inclui(chave, q.fieldByName(campo).value(), Variant());
}

// An item of type "M" is a material (key 6, by its number); any other a product (key 10).
void ItemOuMaterial(TListasChave& listas, Query& q, const char* item, const char* tipo,
                    const char* material) {
    if (q.fieldByName(tipo).asString() == "M")
        listas.Inclui(kChaveMateriais, q.fieldByName(item).value(), q.fieldByName(material).value());
    else
        listas.Inclui(kChaveProdutos, q.fieldByName(item).value(), Variant());
}

} // namespace

bool GeraBlocoK(TGeracaoEFD& g) {
    return g.Valor("GERA_BLOCO_K") == 1;
}

std::string IndicadorLeiaute(TGeracaoEFD& g) {
    Query& q = g.Plano().AbreSql("K010");
    const std::string ind = q.eof() ? std::string(kRestrito) : q.fieldByName("IND_TP_LEIAUTE").asString();
    q.close();
    return ind;
}

bool NoLeiaute(std::string_view indicador, std::string_view reg) {
    for (const TRegistroLeiaute& r : kRegistrosLeiaute)
        if (r.Reg == reg)
            return (indicador == kCompleto && r.Completo) || (indicador == kSimplificado && r.Simplificado);
    return true;
}

void ColetaProduto(TListasChave& listas, Query& q) {
    Inclui(listas, kChaveProdutos, q, "COD_ITEM");
}

void ColetaInsumo(TListasChave& listas, Query& q) {
    ItemOuMaterial(listas, q, "COD_ITEM", "TIPO", "CODIGO_MATERIAL");
    Inclui(listas, kChaveUnidades, q, "UNID");
}

} // namespace blocok

namespace {

using blocok::ColetaInsumo;
using blocok::ColetaProduto;
using blocok::Inclui;
using blocok::ItemOuMaterial;

// What a line of the block puts into the key lists of block 0.
using TColetaK = void (*)(TListasChave&, Query&);

// A record of the block with what its lines give block 0.
struct TRegistroK {
    TRegistroPlano Plano;
    TColetaK Coleta;
};

// A record whose every line is followed by the lines of its children, in this order (several
// children may write one register: the variants of K235 and K265).
struct TGrupoK {
    TRegistroK Pai;
    std::vector<TRegistroK> Filhos{};
};

void ColetaK200(TListasChave& listas, Query& q) {
    if (!q.fieldByName("ID_ENTIDADE").isNull() && q.fieldByName("ID_ENTIDADE").asInt64() > 0)
        listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName("ID_ENTIDADE").value());
    ItemOuMaterial(listas, q, "COD_ITEM", "TIPO", "CODIGO_MATERIAL");
    Inclui(listas, kChaveUnidades, q, "UNID");
}

void ColetaK220(TListasChave& listas, Query& q) {
    ItemOuMaterial(listas, q, "COD_ITEM_ORI", "TIPO_ORI", "CODIGO_MATERIAL_ORI");
    ItemOuMaterial(listas, q, "COD_ITEM_DEST", "TIPO_DEST", "CODIGO_MATERIAL_DEST");
}

void ColetaK230(TListasChave& listas, Query& q) {
    ColetaProduto(listas, q);
}

// An applied input, and the technical-sheet item it stood in for (0200 lists both).
void ColetaK255(TListasChave& listas, Query& q) {
    ColetaInsumo(listas, q);
    if (!q.fieldByName("SUBSTITUIDO").isNull())
        ItemOuMaterial(listas, q, "COD_INS_SUBST", "TIPO_SUBST", "SUBSTITUIDO");
}

void ColetaK260(TListasChave& listas, Query& q) {
    ColetaProduto(listas, q);
}

// The file's K200 lines: the positive balances (the negative ones are listed, ColetaSaldosK200).
const TRegistroK& RegistroK200() {
    static const TRegistroK r{{.Reg = "K200", .Fixos = {{"saldos_negativos", "N"}}}, ColetaK200};
    return r;
}

// The balances at the period's end, read once for the collection pass (saldos_negativos "S": the
// positive and the negative ones): a positive one names what block 0 lists (ColetaK200); a negative
// one, which K200 cannot write, goes with its balance (as K200 would write it), unit and holder into
// key 25 for the inconsistency listing.
void ColetaSaldosK200(TGeracaoEFD& g) {
    platform::db::Params v;
    v.set("saldos_negativos", std::string("S"));
    const TRegistroLeiaute& k200 = *g.Leiaute().Registro("K200");
    for (Query& q = g.Plano().AbreSql(RegistroK200().Plano.Instrucao(), v); !q.eof(); q.next()) {
        const platform::db::Field& qtd = q.fieldByName("QTD");
        if (qtd.asFloat() > 0) {
            ColetaK200(g.Listas(), q);
            continue;
        }
        std::string saldo = TextoDoCampo(k200, static_cast<std::size_t>(qtd.index()), qtd) + " " +
                            q.fieldByName("UNID").asString();
        if (q.fieldByName("IND_EST").asString() != "0")
            saldo += " (IND_EST " + q.fieldByName("IND_EST").asString() + ", participante " +
                     q.fieldByName("COD_PART").asString() + ")";
        g.Listas().Inclui(kChaveSaldosNegativos, Variant(saldo), q.fieldByName("CODIGO_MATERIAL").value());
    }
}

const TRegistroK& RegistroK220() {
    static const TRegistroK r{{.Reg = "K220"}, ColetaK220};
    return r;
}

// A K230 line's consumption is read over its range, for its product and produced quantity; its
// inputs and quarters also for its own orders (cost order and grouping).
const TGrupoK& GrupoK230() {
    const std::vector<std::pair<std::string, std::string>> pai = {
        {"dt_inicio", "DT_INICIO"},
        {"dt_final", "DT_FINAL"},
        {"sequencial_produto", "SEQUENCIAL_PRODUTO"},
        {"peso_produzido", "QTDE_ENC"},
        {"ordem_custo", "ORDEM_CUSTO"},
        {"agrupamento", "AGRUPAMENTO"}};
    static const TGrupoK g{
        .Pai = {{.Reg = "K230"}, ColetaK230},
        .Filhos = {{{.Reg = "K235", .Sql = "K235_desossa", .ParametrosPai = pai}, ColetaProduto},
                   {{.Reg = "K235", .Sql = "K235_tendal", .ParametrosPai = pai}, ColetaProduto},
                   {{.Reg = "K235", .Sql = "K235_miudos", .ParametrosPai = pai}, ColetaProduto},
                   {{.Reg = "K235", .ParametrosPai = pai}, ColetaInsumo}},
    };
    return g;
}

// A K250 line's item is read as an input's (a material of type 03 or 04 that is no product in the
// model of 2016); its applied inputs by its day and product, and completed to its quantity.
const TGrupoK& GrupoK250() {
    static const TGrupoK g{
        .Pai = {{.Reg = "K250"}, ColetaInsumo},
        .Filhos = {{{.Reg = "K255",
                     .ParametrosPai = {{"data_consumo", "DATA_PRODUCAO"},
                                       {"sequencial_produto", "SEQUENCIAL_PRODUTO"},
                                       {"quantidade", "QTDE"}}},
                    ColetaK255}},
    };
    return g;
}

const TGrupoK& GrupoK260() {
    const std::vector<std::pair<std::string, std::string>> pai = {
        {"dt_inicio", "DT_INICIO"},
        {"dt_final", "DT_FINAL"},
        {"id_tabela_pcp", "ID_TABELA_PCP"},
        {"sequencial_produto", "SEQUENCIAL_PRODUTO"},
        {"peso_produzido", "QTDE_ENC"}};
    static const TGrupoK g{
        .Pai = {{.Reg = "K260"}, ColetaK260},
        .Filhos = {{{.Reg = "K265", .Sql = "K265_desossa", .ParametrosPai = pai}, ColetaProduto},
                   {{.Reg = "K265", .Sql = "K265_tendal", .ParametrosPai = pai}, ColetaProduto},
                   {{.Reg = "K265", .Sql = "K265_insumos", .ParametrosPai = pai}, ColetaInsumo}},
    };
    return g;
}

// The records after K200, in the block's order (each layout writes its share of them).
std::vector<const TGrupoK*> GruposMovimento() {
    static const TGrupoK k220{.Pai = RegistroK220()};
    return {&k220, &GrupoK230(), &GrupoK250(), &GrupoK260()};
}

// Whether the run writes the record: the layout K010 declares holds it, and the code's table has it.
bool Escreve(const TExecutorPlano& plano, const std::string& leiaute, const TRegistroK& r) {
    return blocok::NoLeiaute(leiaute, r.Plano.Reg) && !plano.Omitido(r.Plano.Reg);
}

// Every line of the group the layout holds, each parent line followed by its children's.
// A record the layout K010 declares leaves out, or one the file's layout code does not have, is
// never read.

template <class Visita>
void Percorre(TExecutorPlano& plano, const TGrupoK& grupo, const std::string& leiaute, Visita&& visita) {
    if (!Escreve(plano, leiaute, grupo.Pai)) return;
    std::vector<const TRegistroK*> filhos;
    for (const TRegistroK& filho : grupo.Filhos)
        if (Escreve(plano, leiaute, filho)) filhos.push_back(&filho);
    for (Query& q = plano.Abre(grupo.Pai.Plano); !q.eof(); q.next()) {
        visita(grupo.Pai, q);
        for (const TRegistroK* filho : filhos)
            for (Query& f = plano.Abre(filho->Plano, &q); !f.eof(); f.next())
                visita(*filho, f);
    }
}

// Writes the group's lines and stores the count of each register it wrote once (a register
// written by several variants counts all of them); a register the layout leaves out stores none.
void Emite(TGeracaoEFD& g, const TGrupoK& grupo, const std::string& leiaute) {
    TExecutorPlano& plano = g.Plano();
    if (!Escreve(plano, leiaute, grupo.Pai)) return;
    Percorre(plano, grupo, leiaute, [&](const TRegistroK& r, Query& q) { plano.EscreveLinha(r.Plano, q); });
    TEscritorEFD& escritor = g.Escritor();
    escritor.GravaContagem(grupo.Pai.Plano.Reg);
    std::set<std::string> contados;
    for (const TRegistroK& filho : grupo.Filhos)
        if (Escreve(plano, leiaute, filho) && contados.insert(filho.Plano.Reg).second)
            escritor.GravaContagem(filho.Plano.Reg);
}

void Coleta(TGeracaoEFD& g, const TGrupoK& grupo, const std::string& leiaute) {
    TListasChave& listas = g.Listas();
    Percorre(g.Plano(), grupo, leiaute, [&](const TRegistroK& r, Query& q) { r.Coleta(listas, q); });
}

void ParametrosK(TGeracaoEFD& g) {
    g.DefineValor("tipo_agrupamento", static_cast<std::int64_t>(g.Valor("TIPO_DOC_BLOCO_K")));
}

} // namespace

void BlocoK_Coleta(TGeracaoEFD& g) {
    if (!blocok::GeraBlocoK(g)) return;
    ParametrosK(g);
    const std::string indicador = blocok::IndicadorLeiaute(g);
    ColetaSaldosK200(g);
    for (const TGrupoK* grupo : GruposMovimento())
        Coleta(g, *grupo, indicador);
    BlocoK_ConjuntaColeta(g);
}

// Whether block K has content this run; its statements' grouping follows the period's switch.
bool BlocoK_Gera(TGeracaoEFD& g) {
    if (!blocok::GeraBlocoK(g)) return false;
    ParametrosK(g);
    return true;
}

namespace {

// Whether a movement after K200 has a line: the block has movement without stock balances too.
bool BlocoK_TemMovimentos(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    const std::string leiaute = blocok::IndicadorLeiaute(g);
    for (const TGrupoK* grupo : GruposMovimento()) {
        if (!Escreve(plano, leiaute, grupo->Pai)) continue;
        Query& q = plano.Abre(grupo->Pai.Plano);
        const bool tem = !q.eof();
        q.close();
        if (tem) return true;
    }
    return BlocoK_ConjuntaTemLinhas(g);
}

} // namespace

void BlocoK_Abertura(TGeracaoEFD& g, const TBlocoAberto& bloco) {
    if (!bloco.Movimento()) return;
    TEscritorEFD& escritor = g.Escritor();
    // The layouts before K010 open the block with K100.
    if (!g.Plano().Omitido("K010")) {
        escritor.EscreveCampos("K010", {blocok::IndicadorLeiaute(g)});
        escritor.GravaContagem("K010");
    }
    const TOpcoesEFD& o = g.Opcoes();
    const TRegistroLeiaute& k100 = *g.Leiaute().Registro("K100");
    escritor.EscreveCampos("K100", {TextoNaForma(k100.Forma(1), platform::Variant(o.DataInicial)),
                                    TextoNaForma(k100.Forma(2), platform::Variant(o.DataFinal))});
    escritor.GravaContagem("K100");
}

void BlocoK_Movimentos(TGeracaoEFD& g, const TBlocoAberto& bloco) {
    if (!bloco.Movimento()) return;
    // The movements of the period the layout K010 declares holds (and the code's table has).
    const std::string indicador = blocok::IndicadorLeiaute(g);
    for (const TGrupoK* grupo : GruposMovimento())
        Emite(g, *grupo, indicador);
    BlocoK_Conjunta(g);
}

std::vector<TRegistroPlano> RegistrosK_Movimentos() {
    std::vector<TRegistroPlano> v;
    for (const TGrupoK* grupo : GruposMovimento()) {
        TRegistroPlano r = grupo->Pai.Plano;
        for (const TRegistroK& filho : grupo->Filhos)
            r.Filhos.push_back(filho.Plano);
        v.push_back(std::move(r));
    }
    return v;
}

TBlocoPlano BlocoK_018() {
    TBlocoPlano bloco{.Letra = "K",
                      .Registros = {RegistroK200().Plano},
                      .Quando = BlocoK_Gera,
                      .ComMovimento = BlocoK_TemMovimentos,
                      .Antes = BlocoK_Abertura,
                      .Depois = BlocoK_Movimentos,
                      .DosGanchos = {{.Reg = "K010", .Composto = true}, {.Reg = "K100", .Composto = true}},
                      // K010's layout indicator, and the run's joint production in its work table.
                      .Instrucoes = {"K010", "K290_limpa", "K290_producao"},
                      // The grouping its statements read, and the joint production's work table once.
                      .Valores = {"tipo_agrupamento", "k290_preparada"}};
    for (const std::vector<TRegistroPlano>& lista : {RegistrosK_Movimentos(), RegistrosK_Conjunta()})
        bloco.DosGanchos.insert(bloco.DosGanchos.end(), lista.begin(), lista.end());
    return bloco;
}

} // namespace efd
