#include "efd/layouts/primeira_c100.h"

#include "efd/layouts/perfil018.h"

namespace efd {

namespace {

using Guarda = std::function<bool(platform::db::Query&)>;

// A note that is neither cancelled nor denied nor a voided number (those keep their C100 line alone).
bool Viva(platform::db::Query& nota) {
    return nota.fieldByName("CANCELADA").asString() == "0";
}

// A live note of one of the models.
Guarda VivaDoModelo(std::vector<std::string> modelos) {
    return [modelo = CampoPaiEm("COD_MOD", std::move(modelos))](platform::db::Query& nota) {
        return Viva(nota) && modelo(nota);
    };
}

} // namespace

std::vector<TRegistroPlano> RegistrosC100_004() {
    using Ligacoes = std::vector<std::pair<std::string, std::string>>;
    static const Ligacoes daNota = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const Ligacoes doItem = {{"id_item_nota", "ID_ITEM_NOTA"}};
    // ISSQN and last entries belong to the items of outgoing notes.
    const Guarda saida = CampoPaiEm("TIPO_DOCUMENTO", {"1"});
    return {
        {.Reg = "C110",
         .ParametrosPai = daNota,
         .Filhos = {{.Reg = "C113", .ParametrosPai = daNota},
                    {.Reg = "C114", .ParametrosPai = daNota},
                    {.Reg = "C115", .ParametrosPai = daNota}},
         .QuandoPai = Viva},
        {.Reg = "C120", .ParametrosPai = daNota, .QuandoPai = VivaDoModelo({"01"})},
        {.Reg = "C130", .ParametrosPai = daNota, .QuandoPai = Viva},
        {.Reg = "C140",
         .ParametrosPai = daNota,
         .Filhos = {{.Reg = "C141", .ParametrosPai = {{"chave_titulo", "CHAVE"}}}},
         .QuandoPai = VivaDoModelo({"01"})},
        {.Reg = "C160", .ParametrosPai = daNota, .QuandoPai = VivaDoModelo({"01", "04"})},
        {.Reg = "C170",
         .ParametrosPai = daNota,
         .Filhos = {{.Reg = "C172", .ParametrosPai = doItem, .QuandoPai = saida},
                    {.Reg = "C176", .ParametrosPai = doItem, .QuandoPai = saida}},
         .QuandoPai = CampoPaiEm("GERA_ITENS", {"1"})},
        {.Reg = "C190", .ParametrosPai = daNota, .QuandoPai = CampoPaiEm("GERA_ANALITICO", {"1"})},
    };
}

std::vector<TCampoRenomeado> CamposRenomeadosC100_004() {
    return {{"C130", "VL_", "VL_IRRF"}, {"C130", "VL_", "VL_PREV"}};
}

void ColetaBlocoC_004(TGeracaoEFD& g) {
    g.Plano().ExecutaSql("coleta_c100_participantes");
    g.Plano().ExecutaSql("coleta_c176_participantes");
}

} // namespace efd
