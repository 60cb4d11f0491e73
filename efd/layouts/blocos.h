#pragma once
// The statements' catalog of every layout code, and the view-based plan (rows "005" to "018"): its
// blocks, their named hooks and collection passes, and the checks before the file. Block 0 and
// block H serve the first generation ("002" to "004", primeira_blocos.h) too.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "efd/engine/geracao.h"
#include "efd/layouts/perfis.h"
#include "platform/db/sqlfiles.h"

// The statements of every layout code, one file per register and range of codes ("018/C100",
// "010-013/1600"): the catalog each row's chain of folders reads.
OBX_SQL_CATALOG(efdleiautes);

namespace efd {

// A child's guard: the parent row's field is one of the values (a model, a direction).
std::function<bool(platform::db::Query&)> CampoPaiEm(std::string campo, std::vector<std::string> valores);

// Whether the row's run empties the key list (a list the row fills and its report reads).
bool ListaDaGeracao(const TGeracaoEFD& geracao, TChave chave);

// The checks before the file is written: the fiscal-printer series (key 12), the
// rate-differential notes without adjustment code (key 16), the accountant's configuration
// (refuses the run when missing) and the adjustment lines of block E without code (key 21,
// listed: VerificaCodigosAjuste).
void Verificacoes018(TGeracaoEFD& geracao);
// Those checks but the adjustment lines', which "005" to "009" refuse instead (Verificacoes007).
void Verificacoes018_Documentos(TGeracaoEFD& geracao);
// Parts of those checks: the company's state registration (refuses the run without one or with
// one that fails its state's check digits) and the inventory's base date against the period
// (refuses what H005 DT_INV cannot hold), both checked by every layout code ("002" to "018"), the
// accountant's configuration (refuses without one) and e-mail (key 18, listed) and the documents
// no register can carry (key 17, listed).
void Verificacoes018_Cadastros(TGeracaoEFD& geracao);
void Verificacoes018_Contador(TGeracaoEFD& geracao);
void Verificacoes018_DocumentosSemRegistro(TGeracaoEFD& geracao);
// The documents of the period the year's file must leave out, listed for the user, by every layout
// code ("002" to "018"): the incoming NFC-e (model 65) no entry may carry (key 26, where the
// year's guide leaves them out) and the export notes no invoice carries, which no 1100 can
// declare (key 27).
void Verificacoes018_NaoEscrituraveis(TGeracaoEFD& geracao);
// Block 0 of every generation, one walk in order: 0000 (its switches become run values), 0002,
// 0005, 0015 after the hook Bloco0_Substitutos (the fixed assets of key 4, the substitute
// registrations), 0100, 0150 after the hook Bloco0_Coletas (the collection passes and the
// registration check), 0190, 0200 with the items' tree of the row, 0300 to 0600 when the period has
// assets (0500 after the hook Bloco0_ContaInventario), 0400 to 0460. What a generation decides by
// its own rule is a named hook.
struct TGanchosBloco0 {
    std::string SemAbertura; // the refusal when 0000 has no row
    // Key 4 with the period's fixed assets, read before 0015: whether 0300 to 0600 are written.
    // Empty: the assets a collection pass listed, written when 0300 has a row.
    std::function<bool(TGeracaoEFD&)> Bens{};
    // Before 0015: the company's registrations as substitute in other states into the work table
    // its statement reads; empty: the statement reads them itself.
    std::function<void(TGeracaoEFD&, bool validar)> Substitutos{};
    // What 0200 lists of each line it writes (an item without the NCM its type requires).
    std::function<void(TGeracaoEFD&, platform::db::Query&)> ItemSemNcm{};
    // The statements the hooks open by name.
    std::vector<TInstrucao> Instrucoes{};
};
TBlocoPlano Bloco0(TRegistroPlano plano0200, TGanchosBloco0 ganchos);
// The hooks of the view-based generations ("005" to "018"): the assets of bens_periodo, 0015 by the
// registration rule (Bloco0_Substitutos018), the materials without NCM in key 8.
TGanchosBloco0 Bloco0_Ganchos018();
bool Bloco0_Bens018(TGeracaoEFD& geracao);
void Bloco0_Substitutos018(TGeracaoEFD& geracao, bool validar);
void Bloco0_ItemSemNcm018(TGeracaoEFD& geracao, platform::db::Query& q);
// Block 0 of layout "018".
TBlocoPlano Bloco0_018();
// The same with the items' tree of a layout of its own (0200 with the children it writes).
TBlocoPlano Bloco0_018(TRegistroPlano plano0200);
// The items' tree of layout "018": each 0200 item followed by its former description (0205) and
// its unit conversions (0220).
TRegistroPlano Plano0200_018();
// What block 0 lists for the compositions (0210) a layout writes under its 0200 items: each
// material COD_ITEM_COMP names (key 6), read through the row's own 0200 and 0210 statements when
// the period has block K, so that every component has its 0200 and its unit its 0190. Runs after
// every other pass, over the items 0200 will list; a row whose 0200 has no 0210 lists nothing.
void Bloco0_Coleta0210(TGeracaoEFD& geracao);
// Lists the units of the period's items that 0220 cannot convert (no stored factor; 0220 writes
// no line for them) into key 22, which the inconsistency listing reads.
void Bloco0_ListaSemConversao(TGeracaoEFD& geracao);
// The run's month of document item lines (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM), emptied and filled once
// before the checks: block 0 and the collection passes read it in place of the fiscal views.
void Bloco0_PreparaMes(TGeracaoEFD& geracao);
// Fills the run's documents in the order of C100 (OBRIX_FIS.TEMP_EFD_NOTA), every generation.
void Bloco0_PreparaNotas(TGeracaoEFD& geracao);
// Block C: the invoice group (C100 ...), the fiscal-printer group (C400 ...), the utility group
// (C500 ...) and the electronic receipts (C800 ..., C860 ...).
TBlocoPlano BlocoC_018();
// The record trees of blocks C and D in file order (the benchmark reads their rows alone).
std::vector<const TRegistroPlano*> PlanosBlocoC_018();
std::vector<const TRegistroPlano*> PlanosBlocoD_018();
// The collection pass of blocks C and D: the items, units and participants their lines name
// beyond the item lines C170 (keys 10, 6, 11, 13).
void ColetaBlocosCD_018(TGeracaoEFD& geracao);
// Block D: the transport documents (D100 ...) and the communication documents (D500 ...).
TBlocoPlano BlocoD_018();
// Block E: the ICMS assessment (E100 to E116), ST (E200 to E250), DIFAL/FCP (E300 to E316, each
// state's E310 written under its E300 line by the hook BlocoE_E310), the IPI assessment of an
// industrial establishment (E500 to E530, guarded by BlocoE_Industrial).
TBlocoPlano BlocoE_018();
// Whether the establishment is industrial (IND_ATIV 0): block E then writes the IPI assessment
// E500 to E530.
bool BlocoE_Industrial(TGeracaoEFD& geracao);
// What block 0 lists for block E: the participants and items of the E113 document lines.
void BlocoE_Coleta(TGeracaoEFD& geracao);
// Block G: the CIAP of the period (G110 with G125, G130, G140).
TBlocoPlano BlocoG_018();
// Block H when the window asks for the inventory: H005 (composed by the hook before the records)
// and the H010 lines of the inventory at the base date when it is worth something.
TBlocoPlano BlocoH_018();
// The inventory's pass ("Gerar Bloco H - Inventário Físico"): its total and what block 0 lists.
void BlocoH_Coleta(TGeracaoEFD& geracao);
// Block K: the stock balances (K200) when the period asks for block K, opened by the hook
// `BlocoK_Abertura` (K010, K100) and followed by `BlocoK_Movimentos`.
TBlocoPlano BlocoK_018();
// Whether block K has content this run (GERA_BLOCO_K 1); sets the grouping its statements read.
bool BlocoK_Gera(TGeracaoEFD& geracao);
// K010 with the layout of block K the assessment asks for, and K100 with the period.
void BlocoK_Abertura(TGeracaoEFD& geracao, const TBlocoAberto& bloco);
// The movements after K200 that the layout K010 declares holds, then joint production.
void BlocoK_Movimentos(TGeracaoEFD& geracao, const TBlocoAberto& bloco);
// What block 0 lists for block K: the holders, items and units of K200, K230 and K235; and the
// balances K200 would give below zero, which it does not write (key 25, for the inconsistency
// listing).
void BlocoK_Coleta(TGeracaoEFD& geracao);
// The records of block K that its hooks write (the manifest and the plan check list them).
std::vector<TRegistroPlano> RegistrosK_Movimentos();
// Block K, joint production (complete layout): K290 with K291/K292, K300 with K301/K302.
void BlocoK_Conjunta(TGeracaoEFD& geracao);
// Whether joint production writes a line this run (the layout holds it and a K290 or K300 has a row).
bool BlocoK_ConjuntaTemLinhas(TGeracaoEFD& geracao);
// What block 0 lists for joint production (keys 6, 10, 11) and its items (key 92).
void BlocoK_ConjuntaColeta(TGeracaoEFD& geracao);
// The records of joint production (the manifest and the plan check list them).
std::vector<TRegistroPlano> RegistrosK_Conjunta();
// Block 1: 1010 (the hook `Bloco1_1010`), the exports (1100 to 1110), the values per
// municipality (1400), the card receipts (1601), the contingency NF-e (1700, 1710).
TBlocoPlano Bloco1_018();
// Block 1 of a layout without 1010 ("005"): the "018" records, its movement by what they write.
TBlocoPlano Bloco1_Sem1010();
// 1010: "S" for each group of block 1 whose leading record returned a row.
void Bloco1_1010(TGeracaoEFD& geracao, const TBlocoAberto& bloco);
// What block 0 lists for block 1: the card operators and intermediaries, the exported items, the
// suppliers and units of the indirect-export purchases; and what block 1 cannot write, for the
// inconsistency listing: the exports without the data 1100 requires (key 23: the type, number or
// date of the declaration, the clearance date, the country, a DE's registration), the contingency
// runs without authorization (key 24). 1100 is one line per declaration and registration, of the
// invoices whose containers carry a note of the run whether or not a sales order names them, and
// 1105 each item of their notes once.
void Bloco1_Coleta(TGeracaoEFD& geracao);
// The contingency runs of 1700 that have no authorization stored for their series and device,
// which 1700 does not write (its NUM_AUT is the authorization's digits): into key 24 for the
// inconsistency listing (every code whose table has 1700).
void Bloco1_Lista1700SemAutorizacao(TGeracaoEFD& geracao);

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
// Whether the run checks the participants' registrations ("config_inscricao": value 1).
bool Bloco0_ValidaInscricoes(TGeracaoEFD& geracao);
// 0150: each candidate of "inscricao_0150" with its decided registration into the 0150 work
// table (emptied by the caller, "limpa_0150"), which the statement "0150" reads.
void Bloco0_Registro0150(TGeracaoEFD& geracao, bool validar);

} // namespace efd
