// Block D of layout "018": the transport documents D100 with their analytic lines and
// observations.
#include "efd/current/perfil018.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoD100() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "D100",
        .Sql = "018/D100",
        .Filhos = {
            {.Reg = "D190", .Sql = "018/D190", .ParametrosPai = doDocumento},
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

}  // namespace

void BlocoD_018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    platform::db::Query& d100 = plano.Abre(PlanoD100());
    const bool temMovimento = !d100.eof();
    g.Escritor().AbreBloco("D", temMovimento);
    if (temMovimento) plano.EmiteAberto(PlanoD100(), d100);
    d100.close();
    g.Escritor().FechaBloco("D");
}

}  // namespace efd
