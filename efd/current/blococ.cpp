// Block C of layout "018": the invoice group (each C100 document followed by its DIFAL line, its
// complementary information with the documents, receipts and places it names, its items, its
// analytic lines with their poverty fund and its observations with their adjustments), the
// fiscal-printer group (C400 to C490) and the utility group (each C500 bill followed by its
// items and its analytic lines).
#include <iterator>

#include "efd/current/perfil018.h"

namespace efd {

namespace {

const TRegistroPlano& PlanoC100() {
    using Ligacoes = std::vector<std::pair<std::string, std::string>>;
    static const Ligacoes doDocumento = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const Ligacoes doModelo = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}, {"cod_mod", "COD_MOD"}};
    static const TRegistroPlano plano{
        .Reg = "C100",
        .Sql = "018/C100",
        .Filhos =
            {
                {.Reg = "C101", .Sql = "018/C101", .ParametrosPai = doDocumento},
                {.Reg = "C110",
                 .Sql = "018/C110",
                 .ParametrosPai = doDocumento,
                 .Filhos = {{.Reg = "C113", .Sql = "018/C113", .ParametrosPai = doDocumento},
                            {.Reg = "C114", .Sql = "018/C114", .ParametrosPai = doDocumento},
                            {.Reg = "C115", .Sql = "018/C115", .ParametrosPai = doDocumento},
                            {.Reg = "C116", .Sql = "018/C116", .ParametrosPai = doDocumento}}},
                {.Reg = "C120",
                 .Sql = "018/C120",
                 .ParametrosPai = doModelo,
                 .QuandoPai = CampoPaiEm("COD_MOD", {"01"})},
                {.Reg = "C130",
                 .Sql = "018/C130",
                 .ParametrosPai = doDocumento,
                 .QuandoPai = CampoPaiEm("IND_OPER", {"1"})},
                {.Reg = "C140",
                 .Sql = "018/C140",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "C141", .Sql = "018/C141", .ParametrosPai = {{"chave_titulo", "CHAVE"}}}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"01"})},
                {.Reg = "C160",
                 .Sql = "018/C160",
                 .ParametrosPai = doModelo,
                 .QuandoPai = CampoPaiEm("COD_MOD", {"01", "04"})},
                {.Reg = "C170",
                 .Sql = "018/C170",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "C172",
                             .Sql = "018/C172",
                             .ParametrosPai = {{"id_item_nota", "ID_ITEM_NOTA"}},
                             .QuandoPai = CampoPaiEm("MODELO_DOC", {"01"})}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"01", "1B", "04", "55"})},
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

// Each utility bill followed by its items and its analytic lines.
const TRegistroPlano& PlanoC500() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "C500",
        .Sql = "018/C500",
        .Filhos = {{.Reg = "C510", .Sql = "018/C510", .ParametrosPai = doDocumento},
                   {.Reg = "C590", .Sql = "018/C590", .ParametrosPai = doDocumento}},
    };
    return plano;
}

// Each electronic tax receipt followed by its analytic lines and observations.
const TRegistroPlano& PlanoC800() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "C800",
        .Sql = "018/C800",
        .Filhos = {{.Reg = "C850", .Sql = "018/C850", .ParametrosPai = doDocumento},
                   {.Reg = "C855", .Sql = "018/C855", .ParametrosPai = doDocumento}},
    };
    return plano;
}

// Each daily summary of a receipt equipment followed by its analytic lines and observations.
const TRegistroPlano& PlanoC860() {
    static const std::vector<std::pair<std::string, std::string>> doResumo = {
        {"sat_numero_serie_equipamento", "SAT_NUMERO_SERIE_EQUIPAMENTO"},
        {"data_emissao", "DATA_EMISSAO"},
        {"codigo_empresa", "CODIGO_EMPRESA"}};
    static const TRegistroPlano plano{
        .Reg = "C860",
        .Sql = "018/C860",
        .Filhos = {{.Reg = "C890", .Sql = "018/C890", .ParametrosPai = doResumo},
                   {.Reg = "C895", .Sql = "018/C895", .ParametrosPai = doResumo}},
    };
    return plano;
}

} // namespace

void ColetaBlocosCD_018(TGeracaoEFD& g) {
    g.Plano().ExecutaSql("018/coleta_blocos_cd");
    g.Plano().ExecutaSql("018/C113_participantes");
    g.Plano().ExecutaSql("018/C510_itens");
}

std::vector<const TRegistroPlano*> PlanosBlocoC_018() {
    return {&PlanoC100(), &PlanoC400(), &PlanoC500(), &PlanoC800(), &PlanoC860()};
}

void BlocoC_018(TGeracaoEFD& g) {
    TExecutorPlano& plano = g.Plano();
    // The leading statements, opened once, decide IND_MOV; each group is then walked in file order.
    const std::vector<const TRegistroPlano*> grupos = PlanosBlocoC_018();
    std::vector<platform::db::Query*> consultas(grupos.size());
    bool temMovimento = false;
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        consultas[i] = &plano.Abre(*grupos[i]);
        temMovimento = temMovimento || !consultas[i]->eof();
    }
    g.Escritor().AbreBloco("C", temMovimento);
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        // The fiscal-printer group stores its counts also without terminals.
        if (!consultas[i]->eof() || grupos[i] == &PlanoC400()) plano.EmiteAberto(*grupos[i], *consultas[i]);
        consultas[i]->close();
    }
    g.Escritor().FechaBloco("C");
}

} // namespace efd
