#include "efd/layouts/primeira_c100.h"

#include "efd/layouts/blocos.h"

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

// The item's records in step with C170's cursor: the note's order, then the item's.
const std::vector<std::string>& NaOrdemDoC170() {
    static const std::vector<std::string> ordem = [] {
        std::vector<std::string> colunas = OrdemDasNotas_004();
        colunas.insert(colunas.end(), {"NUMERO_ITEM", "ID_ITEM_NOTA"});
        return colunas;
    }();
    return ordem;
}

// A note's adjustments in step with C195's cursor: the note's order, then the observation's place
// (C197 yields the first's alone).
const std::vector<std::string>& NaOrdemDoC195() {
    static const std::vector<std::string> ordem = [] {
        std::vector<std::string> colunas = OrdemDasNotas_004();
        colunas.push_back("ORDEM_OBS");
        return colunas;
    }();
    return ordem;
}

} // namespace

const std::vector<std::string>& OrdemDasNotas_004() {
    static const std::vector<std::string> ordem = {"NOTA_TIPO",     "NOTA_EMITENTE", "NOTA_ENTIDADE",
                                                   "NOTA_MODELO",   "NOTA_SERIE",    "NOTA_DOCUMENTO",
                                                   "ID_NOTA_FISCAL"};
    return ordem;
}

std::vector<TRegistroPlano> RegistrosC100_004() {
    // ISSQN and last entries belong to the items of outgoing notes.
    const Guarda saida = CampoPaiEm("TIPO_DOCUMENTO", {"1"});
    return {
        {.Reg = "C110",
         .Intercala = OrdemDasNotas_004(),
         .Filhos = {{.Reg = "C113", .Intercala = OrdemDasNotas_004()},
                    {.Reg = "C114", .Intercala = OrdemDasNotas_004()},
                    {.Reg = "C115", .Intercala = OrdemDasNotas_004()}},
         .QuandoPai = Viva},
        {.Reg = "C120", .Intercala = OrdemDasNotas_004(), .QuandoPai = VivaDoModelo({"01"})},
        {.Reg = "C130", .Intercala = OrdemDasNotas_004(), .QuandoPai = Viva},
        {.Reg = "C140",
         .Intercala = OrdemDasNotas_004(),
         .Filhos = {{.Reg = "C141", .Intercala = OrdemDasNotas_004()}},
         .QuandoPai = VivaDoModelo({"01"})},
        {.Reg = "C160", .Intercala = OrdemDasNotas_004(), .QuandoPai = VivaDoModelo({"01", "04"})},
        {.Reg = "C170",
         .Intercala = OrdemDasNotas_004(),
         .Filhos = {{.Reg = "C172", .Intercala = NaOrdemDoC170(), .QuandoPai = saida},
                    {.Reg = "C176", .Intercala = NaOrdemDoC170(), .QuandoPai = saida}},
         .QuandoPai = CampoPaiEm("GERA_ITENS", {"1"})},
        {.Reg = "C190", .Intercala = OrdemDasNotas_004(), .QuandoPai = CampoPaiEm("GERA_ANALITICO", {"1"})},
        {.Reg = "C195",
         .Intercala = OrdemDasNotas_004(),
         .Filhos = {{.Reg = "C197", .Intercala = NaOrdemDoC195()}},
         .QuandoPai = Viva},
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
