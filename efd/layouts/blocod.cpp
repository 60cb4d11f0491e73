// Block D of the view-based rows ("005" to "018"): the transport documents D100 with their analytic
// lines, observations and adjustments, and the communication documents D500 with their items and
// analytic lines.
#include "efd/layouts/blocos.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoD100() {
    using Ligacoes = std::vector<std::pair<std::string, std::string>>;
    static const Ligacoes doDocumento = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const Ligacoes doModelo = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}, {"cod_mod", "COD_MOD"}};
    static const TRegistroPlano plano{
        .Reg = "D100",
        .Filhos =
            {
                {.Reg = "D101",
                 .ParametrosPai = doDocumento,
                 .QuandoPai = CampoPaiEm("COD_MOD", {"07", "57"})},
                {.Reg = "D110",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "D120", .ParametrosPai = doDocumento}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"07"})},
                {.Reg = "D130", .ParametrosPai = doModelo, .QuandoPai = CampoPaiEm("COD_MOD", {"08", "8B"})},
                {.Reg = "D160",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "D162",
                             .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"},
                                               {"id_entidade_remetente", "ID_ENTIDADE_REMETENTE"},
                                               {"id_entidade_destinatario", "ID_ENTIDADE_DESTINATARIO"}}}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"08", "8B", "09", "10", "11", "26", "27"})},
                {.Reg = "D190",
                 .ParametrosPai = doDocumento,
                 .QuandoPai = CampoPaiEm("COD_MOD",
                                         {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "63", "67"})},
                {.Reg = "D195",
                 .ParametrosPai = doDocumento,
                 .Filhos = {{.Reg = "D197",
                             .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"},
                                               {"id_observacao_livro", "ID_OBSERVACAO_LIVRO"},
                                               {"gera_d197", "GERA_D197"}}}}},
            },
    };
    return plano;
}

// Each communication document followed by its items and its analytic lines.
const TRegistroPlano& PlanoD500() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "D500",
        .Filhos =
            {
                {.Reg = "D510", .ParametrosPai = doDocumento},
                {.Reg = "D590", .ParametrosPai = doDocumento},
            },
    };
    return plano;
}

} // namespace

std::vector<const TRegistroPlano*> PlanosBlocoD_018() {
    return {&PlanoD100(), &PlanoD500()};
}

TBlocoPlano BlocoD_018() {
    return {.Letra = "D", .Registros = {PlanoD100(), PlanoD500()}};
}

} // namespace efd
