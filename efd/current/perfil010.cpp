#include "efd/current/perfil010.h"

#include <algorithm>

#include "efd/current/blocok_leiaute.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

// The registers of the "017" plan that the table of "010" does not have (a function: the profile
// table may be built while the module's statics are still being made).
std::set<std::string, std::less<>> Omitidos010() {
    return {"0002", "1601", "C191", "C855", "C895", "K010", "K260",
            "K265", "K290", "K291", "K292", "K300", "K301", "K302"};
}

// The movements of the "018" block K that the model of "010" to "013" never writes: the
// reprocessing (K260, K265), which the tables of "011" on have.
TRegistrosFora ForaDoModelo010() {
    return {"K260"};
}

// 0210 under a 0200 product of type 03 or 04; its statement reads the period's switches.
TRegistroPlano Plano0210() {
    return {.Reg = "0210",
            .ParametrosPai = {{"cod_item", "COD_ITEM"}},
            .QuandoPai = CampoPaiEm("TIPO_ITEM", {"03", "04"})};
}

// The blocks of `base` with those of the same letter in `proprios` in their place.
std::vector<TBlocoPlano> Substitui(std::vector<TBlocoPlano> base, std::vector<TBlocoPlano> proprios) {
    for (TBlocoPlano& proprio : proprios) {
        auto it = std::find_if(base.begin(), base.end(),
                               [&](const TBlocoPlano& b) { return b.Letra == proprio.Letra; });
        if (it != base.end())
            *it = std::move(proprio);
        else
            base.push_back(std::move(proprio));
    }
    return base;
}

// The statements "010" to "013" read past the "017" files of the same name: the complementary
// information (0450, C110) and the referred documents (C113 and its participants) of "018", as no
// incoming note of these years names its related documents there; the book observations of C100
// and D100 alone (0460 of the layouts without C855 and C895, whose C800 notes name none).
TPastaPorInstrucao Instrucoes010ForaDaCadeia() {
    return {
        {"0450", "018"}, {"C110", "018"}, {"C113", "018"}, {"C113_participantes", "018"}, {"0460", "007"}};
}

bool GeraBlocoK010(TGeracaoEFD& g) {
    return BlocoK_Gera(g);
}

// The indicator of the "018" model that holds what "010" writes: everything ("1") or the stock
// balances alone ("2").
std::string Indicador010(TGeracaoEFD& g) {
    return std::string(BlocoK_Completo010(g) ? blocok::kCompleto : blocok::kRestrito);
}

void BlocoK_Movimentos010(TGeracaoEFD& g, const TBlocoAberto& bloco) {
    if (!bloco.Movimento()) return;
    BlocoK_EmiteMovimentos(g, Indicador010(g), ForaDoModelo010());
}

} // namespace

bool BlocoK_Completo010(TGeracaoEFD& g) {
    return g.Chave("BLOCO_K_COMPLETO") == 0;
}

void BlocoK_Coleta010(TGeracaoEFD& g) {
    if (!blocok::GeraBlocoK(g)) return;
    BlocoK_ColetaMovimentos(g, Indicador010(g), ForaDoModelo010());
}

TBlocoPlano BlocoK_010() {
    TBlocoPlano bloco{.Letra = "K",
                      .Registros = {{.Reg = "K200"}},
                      .Quando = GeraBlocoK010,
                      .Antes = BlocoK_Abertura,
                      .Depois = BlocoK_Movimentos010,
                      .DosGanchos = {{.Reg = "K100", .Composto = true}}};
    const std::vector<TRegistroPlano> movimentos = RegistrosK_Movimentos(ForaDoModelo010());
    bloco.DosGanchos.insert(bloco.DosGanchos.end(), movimentos.begin(), movimentos.end());
    return bloco;
}

TBlocoPlano Bloco1_010() {
    TBlocoPlano bloco = Bloco1_018();
    for (TRegistroPlano& r : bloco.Registros)
        if (r.Reg == "1601") r = {.Reg = "1600", .ContaSemLinhas = true};
    return bloco;
}

void Bloco1_Coleta1600(TGeracaoEFD& g) {
    TListasChave& listas = g.Listas();
    for (Query& q = g.Plano().Abre({.Reg = "1600"}); !q.eof(); q.next())
        if (!q.fieldByName("OPERADORA").isNull() && q.fieldByName("OPERADORA").asInt64() > 0)
            listas.Inclui(kChaveParticipantes, Variant(), q.fieldByName("OPERADORA").value());
}

TBlocoPlano Bloco0_010() {
    TRegistroPlano r = Plano0200_018();
    auto depois0205 = std::find_if(r.Filhos.begin(), r.Filhos.end(),
                                   [](const TRegistroPlano& f) { return f.Reg == "0205"; });
    r.Filhos.insert(depois0205 == r.Filhos.end() ? r.Filhos.begin() : depois0205 + 1, Plano0210());
    return Bloco0_018(std::move(r));
}

void Verificacoes010(TGeracaoEFD& g) {
    Verificacoes018_Cadastros(g);
    for (auto& q = g.Plano().AbreSql("valida_registro_c400"); !q.eof(); q.next())
        g.Listas().Inclui(kChaveSeriesEcf, Variant(), q.fields(0).value());
    Verificacoes018_DocumentosSemRegistro(g);
    Verificacoes018_Contador(g);
}

void AcrescentaPerfis010(std::vector<TPerfilEFD>& perfis, const TPerfilEFD& r017) {
    // "010" (Guia Prático 2.0.19, 2016). Its statements: sql/010 for itself, then the ranges of
    // codes each statement serves (010-011, 010-012, 010-013), then the "017" chain.
    TPerfilEFD r010 = r017;
    r010.Leiaute = "010";
    r010.CodVer = "010";
    r010.Pastas = {"010", "010-011", "010-012", "010-013", "017", "018"};
    // C120's third field is NUM_DOC__IM in the tables of "010" to "012" ("013" takes the newer name).
    r010.CamposRenomeados = {{"C120", "NUM_DOC__IM", "NUM_DOC_IMP"}};
    r010.Omitidos = Omitidos010();
    r010.PastaPorInstrucao = Instrucoes010ForaDaCadeia();
    // No joint-production records in the block K model of "010" to "013": a joint-production
    // order is written as production (K230 with its K235, K250 with its K255).
    r010.ConjuntaComoProducao = true;
    // K235 COD_INS_SUBST names the technical sheet's input that the consumed item stands in for
    // ("010" to "013"; the rows from "014" on write it blank).
    r010.InsumoSubstituido = true;
    // One establishment: the run's company, as the file of 2016 names one CNPJ and one
    // registration for every document it carries.
    r010.Escopo = TEscopoEmpresas::Empresa;
    r010.Legenda = "Escrituração Fiscal Digital - V. 2.0.18";
    r010.Janela = "TF_ExportacaoEFD218";
    r010.Gerador = "EFD:010";
    r010.ChavesDaGeracao = {
        kChaveContagens,        kChaveMateriais, kChaveInscricoesInvalidas, kChaveProdutos,
        kChaveUnidades,         kChaveSeriesEcf, kChaveParticipantes,       kChaveDocumentosSemRegistro,
        kChaveContadorSemEmail, kChaveBens};
    r010.Verificacoes = Verificacoes010;
    // A rebuild of the inventory keeps the lines stored for another base date of the period.
    r010.Blocos = Substitui(r017.Blocos, {Bloco0_010(), BlocoK_010(), Bloco1_010()});
    r010.Coletas = {ColetaBlocosCD_018, BlocoE_Coleta,     BlocoH_Coleta,    BlocoK_Coleta010,
                    Bloco1_Coleta,      Bloco1_Coleta1600, Bloco0_Coleta0210};

    // "011" (2.0.20, 2017): the DIFAL/FCP assessment in 22 fields (E310 of "018"), 0200 with CEST,
    // the rate-differential notes without adjustment code listed (key 16).
    TPerfilEFD r011 = r010;
    r011.Leiaute = "011";
    r011.CodVer = "011";
    r011.Pastas = {"011", "010-011", "010-012", "010-013", "017", "018"};
    r011.Omitidos.erase("K260");
    r011.Omitidos.erase("K265");
    r011.Legenda = "Escrituração Fiscal Digital - V. 2.0.19";
    r011.Janela = "TF_ExportacaoEFD219";
    r011.Gerador = "EFD:011";
    r011.ChavesDaGeracao.push_back(kChaveNotasDifal);
    r011.Verificacoes = Verificacoes018;

    // "012" (2.0.22, 2018): K220 with both quantities and D100 with the municipalities ("018");
    // C170 with each item's own physical movement.
    TPerfilEFD r012 = r011;
    r012.Leiaute = "012";
    r012.CodVer = "012";
    r012.Pastas = {"012", "010-012", "010-013", "017", "018"};
    r012.MovimentoDoItem = true;
    r012.Legenda = "Escrituração Fiscal Digital - V. 2.0.21";
    r012.Janela = "TF_ExportacaoEFD221";
    r012.Gerador = "EFD:012";

    // "013" (3.0.3, 2019): block B (a frame), C191 under C190, C120 of "018" and C170 in 38 fields,
    // K290 to K302 in its table (not written by the block K model of "010" to "013"), the card
    // sales of a tariff under the tariff's operator (013/1600).
    TPerfilEFD r013 = r012;
    r013.Leiaute = "013";
    r013.CodVer = "013";
    r013.Pastas = {"013", "010-013", "017", "018"};
    r013.CamposRenomeados.clear();
    for (const char* reg : {"C191", "K290", "K291", "K292", "K300", "K301", "K302"})
        r013.Omitidos.erase(reg);
    r013.Legenda = "Escrituração Fiscal Digital - V. 3.0.1";
    r013.Janela = "TF_ExportacaoEFD301";
    r013.Gerador = "EFD:013";

    for (TPerfilEFD* p : {&r010, &r011, &r012, &r013})
        perfis.push_back(std::move(*p));
}

const TPerfilEFD& Perfil010() {
    return PerfilEFD("010");
}

} // namespace efd
