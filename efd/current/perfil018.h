#pragma once
// Layout "018" (and "017" for periods before 2024): its profile for the EFD engine, the plan of
// its block 0 and the hooks block 0 needs.
#include <functional>
#include <string>
#include <vector>

#include "efd/engine/geracao.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(efd018);

namespace efd {

// Key list of the run's establishment group (the companies of the same CNPJ and state
// registration), filled once by the checks; every statement of the layout reads it.
inline constexpr int kChaveEmpresasGrupo = 5;
// Key list of the fixed assets of block 0 (0300): those with a CIAP entry in the period and their
// main assets; 0150, 0190, 0200, 0500 and 0600 read it.
inline constexpr int kChaveBens = 4;
// Key list of the documents of the period that no register of the file can carry (a document
// the assessment counts and the file would leave out): the inconsistency listing names them.
inline constexpr int kChaveDocumentosSemRegistro = 17;
// Key list of the assessment whose accountant has no e-mail (0100 EMAIL is required): listed.
inline constexpr int kChaveContadorSemEmail = 18;

// A child's guard: the parent row's field is one of the values (a model, a direction).
std::function<bool(platform::db::Query&)> CampoPaiEm(std::string campo, std::vector<std::string> valores);

// The profile of layout "018".
const TPerfilEFD& Perfil018();
// The profile of layout "017": the "018" run with the "017" register table and COD_VER "017"
// whatever the period.
const TPerfilEFD& Perfil017();

// The checks before the file is written: the establishment group, the fiscal-printer series
// (key 12), the rate-differential notes without adjustment code (key 16) and the accountant's
// configuration (refuses the run when missing).
void Verificacoes018(TGeracaoEFD& geracao);
// Parts of those checks: the company's state registration (refuses the run without one), the
// accountant's configuration (refuses without one) and e-mail (key 18, listed) and the documents no register
// can carry (key 17, listed).
void Verificacoes018_Cadastros(TGeracaoEFD& geracao);
void Verificacoes018_Contador(TGeracaoEFD& geracao);
void Verificacoes018_DocumentosSemRegistro(TGeracaoEFD& geracao);
// Block 0: 0000 to 0990.
void Bloco0_018(TGeracaoEFD& geracao);
// Block C: C001, the invoice group (C100 with C101, C110, C170, C190, C195), the utility group
// (C500 with C590), C990.
void BlocoC_018(TGeracaoEFD& geracao);
// The record trees of blocks C and D in file order (the benchmark reads their rows alone).
std::vector<const TRegistroPlano*> PlanosBlocoC_018();
std::vector<const TRegistroPlano*> PlanosBlocoD_018();
// The collection pass of blocks C and D: the items, units and participants their lines name
// beyond the item lines C170 (keys 10, 6, 11, 13).
void ColetaBlocosCD_018(TGeracaoEFD& geracao);
// Block D: D001, the transport documents (D100 with D190, D195), D990.
void BlocoD_018(TGeracaoEFD& geracao);
// Block E: E001, the ICMS assessment (E100 to E116), ST (E200 to E250), DIFAL/FCP (E300 to E316),
// the IPI assessment of an industrial establishment (E500 to E530), E990.
void BlocoE_018(TGeracaoEFD& geracao);
// What block 0 lists for block E: the participants and items of the E113 document lines.
void BlocoE_Coleta(TGeracaoEFD& geracao);
// Block G: G001, the CIAP of the period (G110 with G125, G130, G140), G990.
void BlocoG_018(TGeracaoEFD& geracao);
// Block H: H001, H005 and the H010 lines of the inventory at the base date, H990.
void BlocoH_018(TGeracaoEFD& geracao);
// The inventory's pass ("Gerar Bloco H - Inventário Físico"): its total and what block 0 lists.
void BlocoH_Coleta(TGeracaoEFD& geracao);
// Block K: K001, K010, K100, the stock balances (K200), the production orders of the complete
// layout with their inputs (K230, K235), K990.
void BlocoK_018(TGeracaoEFD& geracao);
// What block 0 lists for block K: the holders, items and units of K200, K230 and K235.
void BlocoK_Coleta(TGeracaoEFD& geracao);
// Block K, joint production (complete layout): K290 with K291/K292, K300 with K301/K302.
void BlocoK_Conjunta(TGeracaoEFD& geracao);
// What block 0 lists for joint production (keys 6, 10, 11, 14, 15) and its items (key 92).
void BlocoK_ConjuntaColeta(TGeracaoEFD& geracao);
// Block 1: 1001, 1010, the exports (1100 to 1110), the card receipts (1601), the contingency NF-e
// (1700, 1710), 1990.
void Bloco1_018(TGeracaoEFD& geracao);
// What block 0 lists for block 1: the card operators and intermediaries, the exported items, the
// suppliers and units of the indirect-export purchases.
void Bloco1_Coleta(TGeracaoEFD& geracao);

// The registration a participant of 0015 or 0150 is written with: the candidate's, or the
// entity's when the candidate's fails the state-registration check; an entity whose own
// registration fails too goes to key 7 (the inconsistency listing).
struct TCandidatoInscricao {
    std::string Inscricao;
    std::string Uf;
    std::string Tipo;   // "J", "F", "E"
    std::string Origem; // "FE": a third party's invoice
    platform::Variant IdEntidade;
};
std::string Bloco0_DecideInscricao(TGeracaoEFD& geracao, const TCandidatoInscricao& candidato, bool validar);

} // namespace efd
