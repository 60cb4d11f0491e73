// Block D of layout "018": the transport documents D100 with their analytic lines, observations
// and adjustments, and the communication documents D500 with their items and analytic lines.
#include "efd/current/perfil018.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoD100() {
    using Ligacoes = std::vector<std::pair<std::string, std::string>>;
    static const Ligacoes doDocumento = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const Ligacoes doModelo = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}, {"cod_mod", "COD_MOD"}};
    static const TRegistroPlano plano{
        .Reg = "D100",
        .Sql = "018/D100",
        .Filhos =
            {
                {.Reg = "D101",
                 .Sql = "018/D101",
                 .ParametrosPai = doDocumento,
                 .QuandoPai = CampoPaiEm("COD_MOD", {"07", "57"})},
                {.Reg = "D110",
                 .Sql = "018/D110",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "D120", .Sql = "018/D120", .ParametrosPai = doDocumento}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"07"})},
                {.Reg = "D130",
                 .Sql = "018/D130",
                 .ParametrosPai = doModelo,
                 .QuandoPai = CampoPaiEm("COD_MOD", {"08", "8B"})},
                {.Reg = "D160",
                 .Sql = "018/D160",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "D162",
                             .Sql = "018/D162",
                             .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"},
                                               {"id_entidade_remetente", "ID_ENTIDADE_REMETENTE"},
                                               {"id_entidade_destinatario", "ID_ENTIDADE_DESTINATARIO"}}}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"08", "8B", "09", "10", "11", "26", "27"})},
                {.Reg = "D190",
                 .Sql = "018/D190",
                 .ParametrosPai = doDocumento,
                 .QuandoPai = CampoPaiEm("COD_MOD",
                                         {"07", "08", "8B", "09", "10", "11", "26", "27", "57", "63", "67"})},
                {.Reg = "D195",
                 .Sql = "018/D195",
                 .ParametrosPai = doDocumento,
                 .Filhos = {{.Reg = "D197",
                             .Sql = "018/D197",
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
        .Sql = "018/D500",
        .Filhos =
            {
                {.Reg = "D510", .Sql = "018/D510", .ParametrosPai = doDocumento},
                {.Reg = "D590", .Sql = "018/D590", .ParametrosPai = doDocumento},
            },
    };
    return plano;
}

} // namespace

std::vector<const TRegistroPlano*> PlanosBlocoD_018() {
    return {&PlanoD100(), &PlanoD500()};
}

void BlocoD_018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    platform::db::Query& d100 = plano.Abre(PlanoD100());
    platform::db::Query& d500 = plano.Abre(PlanoD500());
    const bool temD100 = !d100.eof(), temD500 = !d500.eof();
    g.Escritor().AbreBloco("D", temD100 || temD500);
    if (temD100) plano.EmiteAberto(PlanoD100(), d100);
    d100.close();
    if (temD500) plano.EmiteAberto(PlanoD500(), d500);
    d500.close();
    g.Escritor().FechaBloco("D");
}

} // namespace efd
