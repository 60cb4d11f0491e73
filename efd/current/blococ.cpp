// Block C of layout "018", invoice group: each C100 document followed by its DIFAL line, its
// complementary information, its items, its analytic lines and its observations.
#include "efd/current/perfil018.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoC100() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "C100",
        .Sql = "018/C100",
        .Filhos = {
            {.Reg = "C101", .Sql = "018/C101", .ParametrosPai = doDocumento},
            {.Reg = "C110", .Sql = "018/C110", .ParametrosPai = doDocumento},
            {.Reg = "C170",
             .Sql = "018/C170",
             .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}, {"cod_mod", "COD_MOD"}}},
            {.Reg = "C190", .Sql = "018/C190", .ParametrosPai = doDocumento},
            {.Reg = "C195", .Sql = "018/C195", .ParametrosPai = doDocumento},
        },
    };
    return plano;
}

}  // namespace

void BlocoC_018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    platform::db::Query& c100 = plano.Abre(PlanoC100());
    const bool temMovimento = !c100.eof();
    g.Escritor().AbreBloco("C", temMovimento);
    if (temMovimento) plano.EmiteAberto(PlanoC100(), c100);
    c100.close();
    g.Escritor().FechaBloco("C");
}

}  // namespace efd
