#pragma once
// The key lists of one run (OBRIX.CLAUSULA_IN on the run's connection). The table is
// session-private, so two users generating at once never see each other's keys or counts.
// They are written through the framework's key-list writer (TClausulaIn), both statements
// prepared once per run.
#include <memory>
#include <string_view>

#include "framework/u_obrix.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace efd {

// The run's key lists: what each key of OBRIX.CLAUSULA_IN holds during a run. A statement reads a
// list by its name (`CHAVE = :chave_empresas`, ValoresDasListas), never by its number.
enum TChave : int {
    kChaveContagens = 2,              // (record, count) of each record type written, for block 9
    kChaveBens = 4,                   // the fixed assets of 0300: CIAP entries of the period, main assets
    kChaveEmpresas = 5,               // the companies of the run by the layout's company scope
    kChaveMateriais = 6,              // (item code, material) of the materials block 0 lists in 0200
    kChaveInscricoesInvalidas = 7,    // participants whose state registration failed the check
    kChaveItensSemNcm = 8,            // the materials 0200 lists without the NCM their type requires
    kChaveDescricoesSemNcm = 9,       // the items without material 0200 lists without NCM (description)
    kChaveProdutos = 10,              // the products block 0 lists in 0200
    kChaveUnidades = 11,              // the units block 0 lists in 0190
    kChaveSeriesEcf = 12,             // the fiscal-printer sales whose series the run refuses
    kChaveParticipantes = 13,         // the participants block 0 lists in 0150 (entity id, or a CNPJ)
    kChaveNotasDifal = 16,            // the rate-differential notes without adjustment code
    kChaveDocumentosSemRegistro = 17, // the documents of the period no register can carry (listed)
    kChaveContadorSemEmail = 18,      // the assessment whose accountant has no e-mail (listed)
    kChaveItensSelecionados = 19,     // the inventory items ticked for H010 (the selection list of "002")
    kChaveInventarioSemConta = 20, // the company whose H010 lines have no account (first generation, listed)
    kChaveAjustesSemCodigo = 21,   // the adjustment lines without code (register, item; listed)
    kChaveUnidadesSemConversao =
        22, // (unit, material) of the period's items without the factor 0220 needs (listed)
    kChaveExportacoesIncompletas = 23,     // (what it lacks, invoice) the exports 1100 cannot write (listed)
    kChaveContingenciaSemAutorizacao = 24, // (the run, first number) 1700 runs without authorization (listed)
    kChaveSaldosNegativos = 25,            // (balance and unit, material) K200's negative balances (listed)
    kChaveNfceRecebidas = 26,              // the incoming NFC-e (model 65) no entry may carry (listed)
    kChaveExportacoesSemInvoice = 27,      // the export notes no invoice carries, so no 1100 (listed)
    kChaveInventarioNaoEscrito =
        30,                      // (why and what, material) the inventory lines H010 cannot carry (listed)
    kChaveProducaoConjunta = 92, // the products of joint production (K292)
};

// The run values that name the key lists in the statements, one per key above ("chave_empresas" 5,
// "chave_participantes" 13, ...). The run binds them with its other values; a statement opened
// outside the run takes them with platform::db::assignParams(query, ValoresDasListas()).
const platform::db::Params& ValoresDasListas();

class TListasChave {
public:
    explicit TListasChave(platform::db::Connection& conexao);
    void Limpa(TChave chave);
    // IncluirClausulaIN: one row (chave, caracter, numero); a Null caracter or numero stays Null.
    void Inclui(TChave chave, const platform::Variant& caracter, const platform::Variant& numero);
    platform::db::Connection& Conexao() { return conexao_; }

private:
    platform::db::Connection& conexao_;
    TClausulaIn lista_;
};

} // namespace efd
