#include "efd/layouts/blocos_010_013.h"

#include <algorithm>

#include "efd/layouts/blocok_leiaute.h"

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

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

bool GeraBlocoK010(TGeracaoEFD& g) {
    return BlocoK_Gera(g);
}

void BlocoK_Movimentos010(TGeracaoEFD& g, const TBlocoAberto& bloco) {
    if (!bloco.Movimento()) return;
    // The "018" model's indicator by the row's switch: everything ("1") or the stock balances ("2").
    BlocoK_EmiteMovimentos(g, blocok::IndicadorLeiaute(g), ForaDoModelo010());
}

} // namespace

bool BlocoK_Completo010(TGeracaoEFD& g) {
    return blocok::IndicadorLeiaute(g) == blocok::kCompleto;
}

void BlocoK_Coleta010(TGeracaoEFD& g) {
    if (!blocok::GeraBlocoK(g)) return;
    BlocoK_ColetaMovimentos(g, blocok::IndicadorLeiaute(g), ForaDoModelo010());
}

TBlocoPlano BlocoK_010() {
    TBlocoPlano bloco{.Letra = "K",
                      .Registros = {{.Reg = "K200"}},
                      .Quando = GeraBlocoK010,
                      .Antes = BlocoK_Abertura,
                      .Depois = BlocoK_Movimentos010,
                      // K010 only where the layout has it (none of "010" to "013" has).
                      .DosGanchos = {{.Reg = "K010", .Composto = true}, {.Reg = "K100", .Composto = true}},
                      // The layout indicator, read by the row's switch (no K010 line is written).
                      .Instrucoes = {"K010"}};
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

} // namespace efd
