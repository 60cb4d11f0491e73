#include "efd/layouts/primeira_c300_d500.h"

#include "efd/layouts/primeira_c100.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

const std::vector<std::pair<std::string, std::string>>& DaNota() {
    static const std::vector<std::pair<std::string, std::string>> p = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    return p;
}

// A C300 line's series, day and range: what its children select by.
const std::vector<std::pair<std::string, std::string>>& DoResumo() {
    static const std::vector<std::pair<std::string, std::string>> p = {
        {"serie", "SERIE"}, {"dia", "DIA"}, {"num_ini", "NUM_INI"}, {"num_fin", "NUM_FIN"}};
    return p;
}

TRegistroPlano PlanoC300() {
    std::vector<std::pair<std::string, std::string>> doAnalitico = DoResumo();
    doAnalitico.insert(doAnalitico.end(), {{"cst_icms", "CST_ICMS"}, {"cfop", "CFOP"}, {"aliq", "ALIQ"}});
    return {.Reg = "C300",
            .Filhos = {{.Reg = "C310", .ParametrosPai = DoResumo()},
                       {.Reg = "C320",
                        .ParametrosPai = DoResumo(),
                        .Filhos = {{.Reg = "C321", .ParametrosPai = doAnalitico}}}}};
}

TRegistroPlano PlanoC350() {
    return {
        .Reg = "C350",
        .Filhos = {{.Reg = "C370", .ParametrosPai = DaNota()}, {.Reg = "C390", .ParametrosPai = DaNota()}}};
}

// The terminals, their reductions and each reduction's PIS and COFINS, totalisers (each taxed,
// ST, exempt or untaxed one with the items it totals, C425), sales with their items and analytic
// lines. The reductions, their totalisers and the items of a sale are
// the same rows the later layouts read (018/C405, C420, C470); the first generation takes the
// sales of the categories that take C400.
TRegistroPlano PlanoC400() {
    static const std::vector<std::pair<std::string, std::string>> daReducao = {
        {"id_reducao_z", "ID_REDUCAO_Z"}};
    return {.Reg = "C400",
            .Filhos = {{.Reg = "C405",
                        .ParametrosPai = {{"sequencial_pdv", "SEQUENCIAL_PDV"}},
                        .Filhos = {{.Reg = "C410", .ParametrosPai = daReducao},
                                   {.Reg = "C420",
                                    .ParametrosPai = daReducao,
                                    .Filhos = {{.Reg = "C425",
                                                .ParametrosPai = {{"id_reducao_z", "ID_REDUCAO_Z"},
                                                                  {"cod_tot_par", "COD_TOT_PAR"}}}}},
                                   {.Reg = "C460",
                                    .ParametrosPai = daReducao,
                                    .Filhos = {{.Reg = "C470",
                                                .ParametrosPai = DaNota(),
                                                .QuandoPai =
                                                    CampoPaiEm("COD_SIT", {"00", "01", "06", "07", "08"})}}},
                                   {.Reg = "C490", .ParametrosPai = daReducao}}}},
            .ContaSemLinhas = true};
}

// A document that is neither cancelled nor denied (those keep their leading line alone).
bool Valido(Query& doc) {
    return doc.fieldByName("CANCELADA").asString() == "0";
}

// A valid document of one of the models.
std::function<bool(Query&)> ValidoDoModelo(std::vector<std::string> modelos) {
    return [modelo = CampoPaiEm("COD_MOD", std::move(modelos))](Query& doc) {
        return Valido(doc) && modelo(doc);
    };
}

} // namespace

TRegistroPlano PlanoC500_004() {
    return {.Reg = "C500",
            .Filhos = {{.Reg = "C510", .ParametrosPai = DaNota(), .QuandoPai = Valido},
                       {.Reg = "C590", .ParametrosPai = DaNota(), .QuandoPai = Valido}}};
}

TRegistroPlano PlanoD100_004() {
    // The document's records read once for the month in the order of D100 (the routes under the
    // last item and the documents of a cargo stay re-opened per line: a few a month).
    static const std::vector<std::pair<std::string, std::string>> doVolume = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"},
        {"id_entidade_remetente", "ID_ENTIDADE_REMETENTE"},
        {"id_entidade_destinatario", "ID_ENTIDADE_DESTINATARIO"}};
    return {
        .Reg = "D100",
        .Filhos = {
            {.Reg = "D110",
             .Intercala = OrdemDasNotas_004(),
             .Filhos = {{.Reg = "D120", .ParametrosPai = DaNota(), .QuandoPai = CampoPaiEm("ULTIMO", {"1"})}},
             .QuandoPai = ValidoDoModelo({"07"})},
            {.Reg = "D130", .Intercala = OrdemDasNotas_004(), .QuandoPai = ValidoDoModelo({"08", "8B"})},
            {.Reg = "D160",
             .Intercala = OrdemDasNotas_004(),
             .Filhos = {{.Reg = "D162", .ParametrosPai = doVolume}},
             .QuandoPai = ValidoDoModelo({"08", "8B", "09", "10", "11", "26", "27"})},
            {.Reg = "D190", .Intercala = OrdemDasNotas_004(), .QuandoPai = Valido}}};
}

std::vector<TRegistroPlano> RegistrosC300_004() {
    return {PlanoC300(), PlanoC350(), PlanoC400()};
}

std::vector<TRegistroPlano> RegistrosD500_004() {
    return {{.Reg = "D500",
             .Filhos = {
                 {.Reg = "D510", .ParametrosPai = DaNota(), .QuandoPai = CampoPaiEm("CANCELADA", {"0"})},
                 {.Reg = "D590", .ParametrosPai = DaNota(), .QuandoPai = CampoPaiEm("CANCELADA", {"0"})}}}};
}

void ColetaC300D500_004(TGeracaoEFD& g) {
    TListasChave& listas = g.Listas();
    Query& q = g.Plano().AbreSql("coleta_c300_d500");
    for (; !q.eof(); q.next()) {
        if (!q.fieldByName("PARTICIPANTE").isNull())
            listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName("PARTICIPANTE").value());
        if (!q.fieldByName("CODIGO_PRODUTO").isNull())
            listas.Inclui(kChaveProdutos, q.fieldByName("CODIGO_PRODUTO").value(), Variant());
        else if (!q.fieldByName("CODIGO_MATERIAL").isNull())
            listas.Inclui(kChaveMateriais, Variant(), q.fieldByName("CODIGO_MATERIAL").value());
        if (!q.fieldByName("UNIDADE").isNull())
            listas.Inclui(kChaveUnidades, q.fieldByName("UNIDADE").value(), Variant());
    }
    q.close();
}

std::vector<TCampoRenomeado> CamposRenomeadosD500_004() {
    std::vector<TCampoRenomeado> campos;
    for (const char* reg : {"D510", "D590"}) {
        campos.push_back({reg, "VL_BC_ICMS_UF", "VL_BC_ICMS_ST"});
        campos.push_back({reg, "VL_ICMS_UF", "VL_ICMS_ST"});
    }
    return campos;
}

} // namespace efd
