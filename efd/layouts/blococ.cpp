// Block C of the view-based rows ("005" to "018"): the invoice group (each C100 document followed
// by its DIFAL line, its complementary information with the documents, receipts and places it
// names, its items, its analytic lines with their poverty fund and its observations with their
// adjustments), the fiscal-printer group (C400 to C490) and the utility group (each C500 bill
// followed by its items and its analytic lines).
#include "efd/layouts/blocos.h"

namespace efd {

namespace {

// The document's records read once for the month: each statement yields the lines of every
// document in the order of C100, and the walker writes them in step with C100's cursor.
const std::vector<std::string>& NaOrdemDoC100() {
    static const std::vector<std::string> ordem = {"TIPO_DOCUMENTO", "DATA_EMISSAO", "ID_NOTA_FISCAL"};
    return ordem;
}

const TRegistroPlano& PlanoC100() {
    using Ligacoes = std::vector<std::pair<std::string, std::string>>;
    static const Ligacoes doModelo = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}, {"cod_mod", "COD_MOD"}};
    static const std::vector<std::string> naOrdemDoC190 = {"TIPO_DOCUMENTO", "DATA_EMISSAO", "ID_NOTA_FISCAL",
                                                           "CST_ICMS",       "CFOP",         "ALIQ_CHAVE"};
    static const TRegistroPlano plano{
        .Reg = "C100",
        .Filhos =
            {
                {.Reg = "C101", .Intercala = NaOrdemDoC100()},
                {.Reg = "C110",
                 .Intercala = NaOrdemDoC100(),
                 .Filhos = {{.Reg = "C113", .Intercala = NaOrdemDoC100()},
                            {.Reg = "C114", .Intercala = NaOrdemDoC100()},
                            {.Reg = "C115", .Intercala = NaOrdemDoC100()},
                            {.Reg = "C116", .Intercala = NaOrdemDoC100()}}},
                {.Reg = "C120", .ParametrosPai = doModelo, .QuandoPai = CampoPaiEm("COD_MOD", {"01"})},
                {.Reg = "C130", .Intercala = NaOrdemDoC100(), .QuandoPai = CampoPaiEm("IND_OPER", {"1"})},
                {.Reg = "C140",
                 .ParametrosPai = doModelo,
                 .Filhos = {{.Reg = "C141", .ParametrosPai = {{"chave_titulo", "CHAVE"}}}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"01"})},
                {.Reg = "C160", .ParametrosPai = doModelo, .QuandoPai = CampoPaiEm("COD_MOD", {"01", "04"})},
                {.Reg = "C170",
                 .Intercala = NaOrdemDoC100(),
                 .Filhos = {{.Reg = "C172",
                             .ParametrosPai = {{"id_item_nota", "ID_ITEM_NOTA"}},
                             .QuandoPai = CampoPaiEm("MODELO_DOC", {"01"})}},
                 .QuandoPai = CampoPaiEm("COD_MOD", {"01", "1B", "04", "55"})},
                {.Reg = "C190",
                 .Intercala = NaOrdemDoC100(),
                 .Filhos = {{.Reg = "C191", .Intercala = naOrdemDoC190}}},
                {.Reg = "C195",
                 .Intercala = NaOrdemDoC100(),
                 .Filhos = {{.Reg = "C197",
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
        .Filhos = {{.Reg = "C405",
                    .ParametrosPai = {{"sequencial_pdv", "SEQUENCIAL_PDV"}},
                    .Filhos =
                        {
                            {.Reg = "C410", .ParametrosPai = daReducao},
                            {.Reg = "C420", .ParametrosPai = daReducao},
                            {.Reg = "C460",
                             .ParametrosPai = daReducao,
                             .Filhos = {{.Reg = "C470",
                                         .ParametrosPai = {{"id_nota_fiscal", "ID_NOTA_FISCAL"}}}}},
                            {.Reg = "C490", .ParametrosPai = daReducao},
                        }}},
        // The group stores its counts also without terminals.
        .ContaSemLinhas = true,
    };
    return plano;
}

// Each utility bill followed by its items and its analytic lines.
const TRegistroPlano& PlanoC500() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "C500",
        .Filhos = {{.Reg = "C510", .ParametrosPai = doDocumento},
                   {.Reg = "C590", .ParametrosPai = doDocumento}},
    };
    return plano;
}

// Each electronic tax receipt followed by its analytic lines and observations.
const TRegistroPlano& PlanoC800() {
    static const std::vector<std::pair<std::string, std::string>> doDocumento = {
        {"id_nota_fiscal", "ID_NOTA_FISCAL"}};
    static const TRegistroPlano plano{
        .Reg = "C800",
        .Filhos = {{.Reg = "C850", .ParametrosPai = doDocumento},
                   {.Reg = "C855", .ParametrosPai = doDocumento}},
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
        .Filhos = {{.Reg = "C890", .ParametrosPai = doResumo}, {.Reg = "C895", .ParametrosPai = doResumo}},
    };
    return plano;
}

} // namespace

void ColetaBlocosCD_018(TGeracaoEFD& g) {
    // A layout without D197 ("005") lists none of the items only a D197 line would name.
    g.DefineValor("escreve_d197", g.Perfil().Omitidos.count("D197") ? 0 : 1);
    g.Plano().ExecutaSql("coleta_blocos_cd");
    g.Plano().ExecutaSql("C113_participantes");
    g.Plano().ExecutaSql("C510_itens");
}

std::vector<const TRegistroPlano*> PlanosBlocoC_018() {
    return {&PlanoC100(), &PlanoC400(), &PlanoC500(), &PlanoC800(), &PlanoC860()};
}

TBlocoPlano BlocoC_018() {
    return {.Letra = "C", .Registros = {PlanoC100(), PlanoC400(), PlanoC500(), PlanoC800(), PlanoC860()}};
}

} // namespace efd
