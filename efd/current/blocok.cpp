// Block K of layout "018": production and stock control. K010 gives the layout the assessment asks
// for; K100 the period with the stock balances at its end (K200) and, for the complete layout, the
// production orders (K230) each followed by the inputs its orders consumed (K235). The collection
// pass reads the same statements before block 0 so that block 0 lists every item, unit and holder.
#include "efd/current/perfil018.h"
#include "platform/core/datetime.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

const TRegistroPlano& PlanoK200() {
    static const TRegistroPlano plano{.Reg = "K200", .Sql = "018/K200"};
    return plano;
}

const TRegistroPlano& PlanoK230() {
    static const TRegistroPlano plano{
        .Reg = "K230",
        .Sql = "018/K230",
        .Filhos = {{.Reg = "K235",
                    .Sql = "018/K235",
                    .ParametrosPai = {{"dt_inicio", "DT_INICIO"},
                                      {"dt_final", "DT_FINAL"},
                                      {"sequencial_produto", "SEQUENCIAL_PRODUTO"},
                                      {"ordem_custo", "ORDEM_CUSTO"},
                                      {"agrupamento", "AGRUPAMENTO"}}}},
    };
    return plano;
}

int Chave(TGeracaoEFD& g, const char* nome) {
    const auto* p = g.Parametros().findParam(nome);
    return p && !p->isNull() ? static_cast<int>(p->value().asInt64()) : 0;
}

bool GeraBlocoK(TGeracaoEFD& g) {
    return Chave(g, "GERA_BLOCO_K") == 1;
}

// The layout indicator of K010 ("0" simplified, "1" complete, "2" stock balances only).
std::string IndicadorLeiaute(TGeracaoEFD& g) {
    Query& q = g.Plano().AbreSql("018/K010");
    const std::string ind = q.eof() ? "2" : q.fieldByName("IND_TP_LEIAUTE").asString();
    q.close();
    return ind;
}

void ParametrosK(TGeracaoEFD& g) {
    g.DefineChave("tipo_agrupamento", static_cast<std::int64_t>(Chave(g, "TIPO_DOC_BLOCO_K")));
}

void ItemOuMaterial(TListasChave& listas, Query& q, const char* item, const char* tipo) {
    if (q.fieldByName(tipo).asString() == "M")
        listas.Inclui(6, q.fieldByName(item).value(), q.fieldByName("CODIGO_MATERIAL").value());
    else
        listas.Inclui(10, q.fieldByName(item).value(), Variant());
}

} // namespace

void BlocoK_Coleta(TGeracaoEFD& g) {
    if (!GeraBlocoK(g)) return;
    ParametrosK(g);
    TExecutorPlano& plano = g.Plano();
    TListasChave& listas = g.Listas();
    for (Query& q = plano.Abre(PlanoK200()); !q.eof(); q.next()) {
        if (!q.fieldByName("ID_ENTIDADE").isNull() && q.fieldByName("ID_ENTIDADE").asInt64() > 0)
            listas.Inclui(13, Variant(), q.fieldByName("ID_ENTIDADE").value());
        ItemOuMaterial(listas, q, "COD_ITEM", "TIPO");
        if (!q.fieldByName("UNID").isNull()) listas.Inclui(11, q.fieldByName("UNID").value(), Variant());
    }
    if (IndicadorLeiaute(g) != "1") return;
    const TRegistroPlano& k235 = PlanoK230().Filhos[0];
    for (Query& q = plano.Abre(PlanoK230()); !q.eof(); q.next()) {
        listas.Inclui(14, q.fieldByName("COD_DOC_OP").value(), Variant());
        listas.Inclui(10, q.fieldByName("COD_ITEM").value(), Variant());
        listas.Inclui(15, q.fieldByName("COD_ITEM").value(), Variant());
        for (Query& i = plano.Abre(k235, &q); !i.eof(); i.next()) {
            listas.Inclui(6, i.fieldByName("COD_ITEM").value(), i.fieldByName("CODIGO_MATERIAL").value());
            listas.Inclui(15, i.fieldByName("COD_ITEM").value(), Variant());
            if (!i.fieldByName("UNID").isNull()) listas.Inclui(11, i.fieldByName("UNID").value(), Variant());
        }
    }
    BlocoK_ConjuntaColeta(g);
}

void BlocoK_018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    TEscritorEFD& escritor = g.Escritor();
    Query* k200 = nullptr;
    if (GeraBlocoK(g)) {
        ParametrosK(g);
        k200 = &plano.Abre(PlanoK200());
    }
    const bool temMovimento = k200 && !k200->eof();
    escritor.AbreBloco("K", temMovimento);
    if (temMovimento) {
        const std::string indicador = IndicadorLeiaute(g);
        escritor.EscreveCampos("K010", {indicador});
        escritor.GravaContagem("K010");
        const TOpcoesEFD& o = g.Opcoes();
        const platform::NlsSettings nls{};
        escritor.EscreveCampos("K100", {platform::formatDate(o.DataInicial, "DDMMYYYY", nls),
                                        platform::formatDate(o.DataFinal, "DDMMYYYY", nls)});
        escritor.GravaContagem("K100");
        plano.EmiteAberto(PlanoK200(), *k200);
        // The production of the period only in the complete layout, as K010 declares it.
        if (indicador == "1") plano.Emite(PlanoK230());
        BlocoK_Conjunta(g);
    }
    if (k200) k200->close();
    escritor.FechaBloco("K");
}

} // namespace efd
