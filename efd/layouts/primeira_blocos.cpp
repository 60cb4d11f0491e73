#include "efd/layouts/primeira_blocos.h"

#include <algorithm>

#include "efd/layouts/primeira_c100.h"
#include "efd/layouts/primeira_c300_d500.h"
#include "efd/layouts/primeira_complementos.h"

#include "platform/core/datetime.h"

namespace efd {

using platform::DateTime;
using platform::Variant;
using platform::db::Query;

namespace {

TRegistroPlano Simples(const std::string& reg) {
    return {.Reg = reg};
}

// 0200 with the NCM check of the layouts that list its faults (key 8 among the run's keys): an
// item of a type that requires an NCM and has none is written with a blank NCM and listed, by its
// material (key 8, "I" and the code) or, without material, by the note's description (key 9).
void ItemSemNcm004(TGeracaoEFD& g, Query& q) {
    const auto& chaves = g.Perfil().ChavesDaGeracao;
    if (std::find(chaves.begin(), chaves.end(), kChaveItensSemNcm) == chaves.end()) return;
    if (q.fieldByName("SEM_NCM").asInteger() != 1) return;
    if (!q.fieldByName("CODIGO_MATERIAL").isNull())
        g.Listas().Inclui(kChaveItensSemNcm, Variant("I"), q.fieldByName("CODIGO_MATERIAL").value());
    else
        g.Listas().Inclui(kChaveDescricoesSemNcm, q.fieldByName("DESCRICAO_ITEM").value(), Variant());
}

// The period's bounds against the dates the row's layout code takes.
void VerificaDatas(const TGeracaoEFD& g) {
    const TPeriodoDoLeiaute& periodo = g.Perfil().Periodo;
    const DateTime ini = g.Opcoes().DataInicial.date(), fim = g.Opcoes().DataFinal.date();
    if (periodo.De && (ini < *periodo.De || fim < *periodo.De)) throw TGeracaoRecusada(periodo.RecusaAntes);
    if (periodo.Ate && (ini > *periodo.Ate || fim > *periodo.Ate))
        throw TGeracaoRecusada(periodo.RecusaDepois);
}

} // namespace

void Verificacoes004(TGeracaoEFD& g) {
    VerificaDatas(g);
    Verificacoes018_Cadastros(g);
    Verificacoes018_NaoEscrituraveis(g);
    TExecutorPlano& plano = g.Plano();
    // Without the exercise configuration block 0 has no accountant, and every later line that
    // names a participant or an item would refer to a block 0 written without them.
    Query& conf = plano.Abre(Simples("0100"));
    const bool temConfiguracao = !conf.eof();
    conf.close();
    if (!temConfiguracao)
        throw TGeracaoRecusada(
            "Não existe Configuração do Exercício cadastrada para o Ano relativo ao período selecionado! ");
    // Block 0 lists the items and units of 1400 only for a layout whose block 1 writes it.
    const TBlocoPlano* bloco1 = g.Perfil().Bloco("1");
    const bool escreve1400 = !plano.Omitido("1400") && bloco1 &&
                             std::any_of(bloco1->Registros.begin(), bloco1->Registros.end(),
                                         [](const TRegistroPlano& r) { return r.Reg == "1400"; });
    g.DefineValor("escreve_1400", Variant(escreve1400 ? 1 : 0));
    Query& ap = plano.AbreSql("principal");
    g.DefineValor("id_apuracao_principal", ap.eof() ? Variant(0) : ap.fields(0).value());
    ap.close();
    // The fiscal-printer sales that no C400 carries (no equipment for their terminal or series)
    // and the assessment's adjustment lines that no E111 can carry (no code the guide admits), for
    // the inconsistency report of the layouts that list them.
    if (ListaDaGeracao(g, kChaveSeriesEcf))
        for (Query& q = plano.AbreSql("valida_registro_c400"); !q.eof(); q.next())
            g.Listas().Inclui(kChaveSeriesEcf, Variant(), q.fields(0).value());
    if (ListaDaGeracao(g, kChaveAjustesSemCodigo))
        for (Query& q = plano.AbreSql("ajustes_sem_codigo"); !q.eof(); q.next())
            g.Listas().Inclui(kChaveAjustesSemCodigo, Variant(), q.fields(0).value());
}

TBlocoPlano Bloco0_004() {
    // The assets are those the collection pass lists (Bloco0_Coleta004), written when 0300 has a row.
    return Bloco0(Plano0200_004(),
                  {.SemAbertura = "A empresa do arquivo não foi encontrada!", .ItemSemNcm = ItemSemNcm004});
}

TBlocoPlano BlocoC_004() {
    TBlocoPlano bloco{.Letra = "C", .Registros = {{.Reg = "C100", .Filhos = RegistrosC100_004()}}};
    for (auto& r : RegistrosC300_004())
        bloco.Registros.push_back(std::move(r));
    bloco.Registros.push_back(PlanoC500_004());
    return bloco;
}

TBlocoPlano BlocoD_004() {
    TBlocoPlano bloco{.Letra = "D", .Registros = {PlanoD100_004()}};
    for (auto& r : RegistrosD500_004())
        bloco.Registros.push_back(std::move(r));
    return bloco;
}

TBlocoPlano BlocoE_004() {
    return {.Letra = "E",
            .Registros = {{.Reg = "E100",
                           .Filhos = {{.Reg = "E110", .Filhos = {{.Reg = "E111"}, {.Reg = "E116"}}}}},
                          PlanoE200_004(),
                          {.Reg = "E500", .Filhos = {{.Reg = "E510"}, PlanoE520_004()}}},
            .Movimento = TMovimento::Sempre};
}

} // namespace efd
