// Block E of the view-based rows ("005" to "018"): the own-operations ICMS assessment (E100 with
// E110 and its adjustment lines, additional information and obligations), the ICMS-ST assessment
// per state (E200), the DIFAL and poverty-fund assessment per state (E300) and, for an industrial
// establishment, the IPI assessment (E500). Every figure is the assessment's as calculated and
// closed.
#include "efd/layouts/blocos.h"

namespace efd {

using platform::db::Query;

namespace {

const TRegistroPlano& PlanoE110() {
    static const std::vector<std::pair<std::string, std::string>> doAjuste = {
        {"id_apuracao_icms_item", "ID_APURACAO_ICMS_ITEM"}};
    static const TRegistroPlano plano{
        .Reg = "E110",
        .Filhos =
            {
                {.Reg = "E111",
                 .Filhos = {{.Reg = "E112", .ParametrosPai = doAjuste},
                            {.Reg = "E113", .ParametrosPai = doAjuste}}},
                {.Reg = "E115"},
                {.Reg = "E116"},
            },
    };
    return plano;
}

const TRegistroPlano& PlanoE200() {
    static const std::vector<std::pair<std::string, std::string>> doEstado = {
        {"id_apuracao_icms_st", "ID_APURACAO_ICMS_ST"}};
    static const TRegistroPlano plano{
        .Reg = "E200",
        .Filhos = {{.Reg = "E210",
                    .ParametrosPai = doEstado,
                    .Filhos = {{.Reg = "E220", .ParametrosPai = doEstado},
                               {.Reg = "E250", .ParametrosPai = doEstado}}}},
    };
    return plano;
}

const std::vector<std::pair<std::string, std::string>>& DoEstadoDifal() {
    static const std::vector<std::pair<std::string, std::string>> v = {{"uf", "UF"}};
    return v;
}

const TRegistroPlano& PlanoE310() {
    static const TRegistroPlano plano{
        .Reg = "E310",
        .ParametrosPai = DoEstadoDifal(),
        .Filhos = {{.Reg = "E311", .ParametrosPai = DoEstadoDifal()},
                   {.Reg = "E316", .ParametrosPai = DoEstadoDifal()}},
    };
    return plano;
}

const TRegistroPlano& PlanoE300() {
    static const TRegistroPlano plano{.Reg = "E300"};
    return plano;
}

const TRegistroPlano& PlanoE500() {
    static const TRegistroPlano plano{
        .Reg = "E500",
        .Filhos = {{.Reg = "E510"}, {.Reg = "E520", .Filhos = {{.Reg = "E530"}}}},
    };
    return plano;
}

// Under each E300 state its E310: the state's DIFAL/FCP assessment, or the row of a state without
// movement when the assessment has none for it; then E311 and E316 of the state.
void BlocoE_E310(TGeracaoEFD& g, Query& e300) {
    TExecutorPlano& plano = g.Plano();
    TEscritorEFD& escritor = g.Escritor();
    const TRegistroPlano& e310 = PlanoE310();
    Query* q = &plano.Abre(e310, &e300);
    if (q->eof()) {
        platform::db::Params semMovimento;
        semMovimento.set("id_apuracao_icms", 0);
        semMovimento.set("uf", e300.fieldByName("UF").value());
        q = &plano.AbreSql(e310.Instrucao(), semMovimento);
    }
    for (; !q->eof(); q->next()) {
        escritor.EscreveLinha(*q, "E310");
        for (const auto& filho : e310.Filhos) {
            Query& qf = plano.Abre(filho, &e300);
            for (; !qf.eof(); qf.next())
                escritor.EscreveLinha(qf, filho.Reg);
            qf.close();
        }
    }
    q->close();
}

} // namespace

void BlocoE_Coleta(TGeracaoEFD& g) {
    TListasChave& listas = g.Listas();
    for (Query& q = g.Plano().AbreSql("coleta_e113"); !q.eof(); q.next()) {
        if (!q.fieldByName("ID_ENTIDADE").isNull())
            listas.Inclui(kChaveParticipantes, platform::Variant(), q.fieldByName("ID_ENTIDADE").value());
        if (!q.fieldByName("CODIGO_PRODUTO").isNull())
            listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), platform::Variant());
        else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
            listas.Inclui(kChaveMateriais, platform::Variant(), q.fieldByName("CODIGO_MATERIAL").value());
    }
}

bool BlocoE_Industrial(TGeracaoEFD& g) {
    Query& atividade = g.Plano().AbreSql("atividade");
    const bool industrial = !atividade.eof() && atividade.fieldByName("IND_ATIV").asInteger() == 0;
    atividade.close();
    return industrial;
}

TBlocoPlano BlocoE_018() {
    auto contado = [](TRegistroPlano r) {
        r.ContaSemLinhas = true;
        return r;
    };
    // The DIFAL/FCP assessment per state only where the layout has E300 (from 2016), each state's
    // E310 written under its line; the IPI assessment only for an industrial establishment.
    TRegistroPlano e300 = contado(PlanoE300());
    e300.PorLinha = BlocoE_E310;
    TRegistroPlano e500 = contado(PlanoE500());
    e500.Quando = [](TGeracaoEFD& g, const TBlocoAberto&) { return BlocoE_Industrial(g); };
    return {.Letra = "E",
            .Registros = {contado({.Reg = "E100", .Filhos = {PlanoE110()}}), contado(PlanoE200()),
                          std::move(e300), std::move(e500)},
            .Movimento = TMovimento::Sempre,
            .Depois = [](TGeracaoEFD& g, const TBlocoAberto&) { g.Plano().GravaContagens(PlanoE310()); },
            .DosGanchos = {PlanoE310()},
            .Instrucoes = {"atividade", {"E310", {"id_apuracao_icms", "uf"}}}};
}

} // namespace efd
