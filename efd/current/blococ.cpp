// Block C of layout "018": the invoice group (each C100 document followed by its DIFAL line, its
// complementary information, its items, its analytic lines with their poverty fund and its
// observations with their adjustments), the fiscal-printer group (C400 to C490) and the utility
// group (each C500 bill followed by its analytic lines).
#include "efd/current/perfil018.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoC100() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "C100",
        .Sql = "018/C100",
        .Filhos =
            {
                {.Reg = "C101", .Sql = "018/C101", .ParametrosPai = doDocumento},
                {.Reg = "C110", .Sql = "018/C110", .ParametrosPai = doDocumento},
                {.Reg = "C170",
                 .Sql = "018/C170",
                 .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}, {"cod_mod", "COD_MOD"}}},
                {.Reg = "C190",
                 .Sql = "018/C190",
                 .ParametrosPai = doDocumento,
                 .Filhos = {{.Reg = "C191",
                             .Sql = "018/C191",
                             .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"},
                                               {"cst_icms", "CST_ICMS"},
                                               {"cfop", "CFOP"},
                                               {"aliq_icms", "ALIQ_CHAVE"}}}}},
                {.Reg = "C195",
                 .Sql = "018/C195",
                 .ParametrosPai = doDocumento,
                 .Filhos = {{.Reg = "C197",
                             .Sql = "018/C197",
                             .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"},
                                               {"id_observacao_livro", "ID_OBSERVACAO_LIVRO"},
                                               {"gera_c197", "GERA_C197"}}}}},
            },
    };
    return plano;
}

// Each fiscal-printer terminal followed by its Z reductions, each reduction by its PIS and COFINS,
// its totalisers, its sales with their items and its analytic lines.
const TRegistroPlano& PlanoC400() {
    static const std::vector<std::pair<std::string, std::string>> daReducao = {
        {"id_reducao_z", "ID_REDUCAO_Z"}};
    static const TRegistroPlano plano{
        .Reg = "C400",
        .Sql = "018/C400",
        .Filhos = {{.Reg = "C405",
                    .Sql = "018/C405",
                    .ParametrosPai = {{"sequencial_pdv", "SEQUENCIAL_PDV"}},
                    .Filhos =
                        {
                            {.Reg = "C410", .Sql = "018/C410", .ParametrosPai = daReducao},
                            {.Reg = "C420", .Sql = "018/C420", .ParametrosPai = daReducao},
                            {.Reg = "C460",
                             .Sql = "018/C460",
                             .ParametrosPai = daReducao,
                             .Filhos = {{.Reg = "C470",
                                         .Sql = "018/C470",
                                         .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}}}}},
                            {.Reg = "C490", .Sql = "018/C490", .ParametrosPai = daReducao},
                        }}},
    };
    return plano;
}

// Each utility bill followed by its analytic lines.
const TRegistroPlano& PlanoC500() {
    static const TRegistroPlano plano{
        .Reg = "C500",
        .Sql = "018/C500",
        .Filhos = {{.Reg = "C590",
                    .Sql = "018/C590",
                    .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}}}},
    };
    return plano;
}

} // namespace

void ColetaBlocosCD_018(TGeracaoEFD& g) {
    g.Plano().ExecutaSql("018/coleta_blocos_cd");
}

void BlocoC_018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    platform::db::Query& c100 = plano.Abre(PlanoC100());
    platform::db::Query& c400 = plano.Abre(PlanoC400());
    platform::db::Query& c500 = plano.Abre(PlanoC500());
    const bool temC100 = !c100.eof(), temC400 = !c400.eof(), temC500 = !c500.eof();
    g.Escritor().AbreBloco("C", temC100 || temC400 || temC500);
    if (temC100) plano.EmiteAberto(PlanoC100(), c100);
    c100.close();
    // The fiscal-printer group stores its counts also without terminals.
    plano.EmiteAberto(PlanoC400(), c400);
    c400.close();
    if (temC500) plano.EmiteAberto(PlanoC500(), c500);
    c500.close();
    g.Escritor().FechaBloco("C");
}

} // namespace efd
