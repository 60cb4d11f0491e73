#include "efd/layouts/blocos_010_013.h"

#include "efd/layouts/verificacoes_ajustes.h"

#include <algorithm>

namespace efd {

using platform::Variant;
using platform::db::Query;

namespace {

// 0210 under a 0200 product of type 03 or 04; its statement reads the period's switches.
TRegistroPlano Plano0210() {
    return {.Reg = "0210",
            .ParametrosPai = {{"cod_item", "COD_ITEM"}},
            .QuandoPai = CampoPaiEm("TIPO_ITEM", {"03", "04"})};
}

} // namespace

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
    Verificacoes018_NaoEscrituraveis(g);
    Verificacoes018_Contador(g);
    VerificaCodigosAjuste(g, TAjusteSemCodigo::Lista);
}

} // namespace efd
