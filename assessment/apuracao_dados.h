#pragma once
// The assessment period's database side: the SQL of the period list, of the tax summaries and
// of the document totals, and the record rules that do not depend on a window (the month a new
// period covers, the month-overlap test, the closed test, the validations before saving, the
// deletion of a period with everything that belongs to it, the payment data of a state row).
//
// Every statement binds its values (dates as dates, keys as numbers); the windows call these
// routines with the shared connection and keep the transaction decisions to themselves unless
// a routine says otherwise.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace assessment {

// --- SQL of the queries -------------------------------------------------------------------

// QryEmpresa: one row per establishment group (trimmed CGC and INSCRICAO_ESTADUAL, person type,
// state), the group's smallest company, only companies the user may work with; ordered by RAZAO.
extern const char* const kSqlQryEmpresa;
// A group is listed only when the user may work with every company of it (its figures are the
// whole group's): the number of groups left out because only some of their companies are
// permitted.
extern const char* const kSqlGruposNaoPermitidos;
// MainTable: the own-operations periods of :codigo_empresa (partials left out), newest first.
extern const char* const kSqlMainTable;
// UPD_MainTable statements (by ID_APURACAO_ICMS).
extern const char* const kSqlMainTableModify;
extern const char* const kSqlMainTableInsert;
extern const char* const kSqlMainTableDelete;
// QryResumo: own-operations ICMS and IPI of one period (:DATA_INICIAL, :DATA_FINAL,
// :CODIGO_EMPRESA, :ID_APURACAO); always one row.
extern const char* const kSqlQryResumo;
// Q_ResumoIcmsST (:p_id_apuracao_icms), one row per state.
extern const char* const kSqlResumoIcmsST;
// Q_ResumoDIFAL / Q_ResumoFCP (:p_id_apuracao_icms), one row per state.
extern const char* const kSqlResumoDIFAL;
extern const char* const kSqlResumoFCP;
// Q_ResumoFundersul (:id_apuracao_icms) and its update statement.
extern const char* const kSqlResumoFundersul;
extern const char* const kSqlResumoFundersulModify;
// Q_ResumoFundeinfra (:id_apuracao_icms, :codigo_empresa, :data_inicial, :data_final).
extern const char* const kSqlResumoFundeinfra;
// Q_TabelaObrigacaoIcms: ID_TABELA_OBRIGACAO_ICMS, DESCRICAO_OBRIGACAO.
extern const char* const kSqlTabelaObrigacaoIcms;
// Q_EFDClassificacaoEstabelecimento.
extern const char* const kSqlClassificacaoEstabelecimento;
// Document totals (:CODIGO_EMPRESA, :DATA_INICIAL, :DATA_FINAL).
extern const char* const kSqlUfSaida;
extern const char* const kSqlCfopSaida;
extern const char* const kSqlUfEntrada;
extern const char* const kSqlCfopEntrada;

// Portaria CAT 66 comparison of the period (:CODIGO_EMPRESA, :DATA_INICIAL, :DATA_FINAL): per
// document, CST, CFOP and rate, the GIA amounts beside the C190/D190 amounts, PORTARIA_CAT (the
// document adjustments of the row), EXITE_C197_D197 (their sum over the list), "Divergência".
extern const char* const kSqlDebitoPortariaCAT;
extern const char* const kSqlCreditoPortariaCAT;
// The adjustments of one comparison row (:cfop, :cst, :id_nota_fiscal, :id_apuracao_icms).
extern const char* const kSqlDebitoPortariaC197D197;
extern const char* const kSqlCreditoPortariaC197D197;

// --- Record rules ---------------------------------------------------------------------------

// True when no own-operations row (type "P", partials included) of the company touches the
// calendar month of `data`. `excluir` leaves one row out (the row being edited).
bool VerificaSeDataDisponivel(platform::db::Connection& c, std::int64_t empresa, platform::DateTime data,
                              std::optional<std::int64_t> excluir = std::nullopt);

// The date whose month a new period of the company covers: `hoje` when its month is free,
// else the month after the company's latest type "P" row.
platform::DateTime BuscaPeriodoCadastrar(platform::db::Connection& c, std::int64_t empresa,
                                         platform::DateTime hoje);

// True when the stored row has a closing user or a closing date (a missing row: false).
bool PeriodoFechadoNoBanco(platform::db::Connection& c, std::int64_t idApuracao);

// The companies whose documents' special debits the summary of a period counts: the scope of the
// EFD file of the period's layout code (EscopoEFD of framework/geradores.h: "EMPRESA", "CNPJ",
// "CNPJ_INSCRICAO"), so that the figure the window shows and the closing stores is the one E110
// DEB_ESP and E116 of that file carry; empty when the layout declares none (the summary then
// counts the establishment group). The period is named by its first day.
std::string EscopoEmpresasResumo(platform::db::Connection& c, platform::DateTime dataInicial);
// Binds :ESCOPO_EMPRESAS of a summary query (the principal's QryResumo or a partial's) for the
// period starting on `dataInicial`; the other parameters stay the caller's.
void DefineEscopoResumo(platform::db::Query& resumo, platform::DateTime dataInicial);

// The special debit (DEBITOS_EXTRA_APURACAO, E110 DEB_ESP) of an assessment's own summary: the
// principal's, or a partial's when `principal` names its period, in the scope of its layout.
platform::Variant DebitoEspecialDoResumo(platform::db::Connection& c, std::int64_t id, std::int64_t empresa,
                                         platform::DateTime inicial, platform::DateTime final_,
                                         const platform::Variant& principal);

// Stores the special debit (DEBITO_ESPECIAL, E110 DEB_ESP) of every closed assessment that has
// none stored, as a period closed before the program stored it: the figure of its own summary
// (the principal's or the partial's) in the scope of its layout's file, which is what its closing
// stores. A stored figure is never changed, nor any other column of a closed row. One
// transaction; the number of assessments filled. The module runs it when it receives the database.
int GravaDebitosEspeciaisNaoGravados(platform::db::Connection& c);

// At a period's closing, stores the special debit of each partial assessment linked to the
// period (`principal`) from the partial's own summary, in the caller's transaction.
void GravaDebitosEspeciaisParciais(platform::db::Connection& c, std::int64_t principal);

// Fills a new period row of MainTable (in insert state) as the list does when a period is
// created: the key from OBRIX_FIS.SQ_APURACAO_ICMS, zero totals, the month, the defaults of the
// options, the company's record 1400 switch and what the company's latest period carries over.
void PreencheNovoPeriodo(platform::db::Connection& c, platform::db::Query& row, std::int64_t empresa,
                         platform::DateTime hoje);

// A refused save: the message (shown with the given kind) and the control to focus.
struct Recusa {
    enum class Tipo { Informacao, Aviso };
    std::string mensagem;
    Tipo tipo = Tipo::Informacao;
    std::string foco; // component name of the detail window, or empty
};

// The checks before saving a period row (in edit or insert state). Sets ANO and MES, clears
// the class of a non-industrial row, sets DESCRICAO_HISTORICO_ICMS, and returns the first
// failed check. `geraBlocoK` is the state of the detail window's Block K box.
std::optional<Recusa> ValidaPeriodo(platform::db::Connection& c, platform::db::Query& row, bool inserindo,
                                    bool geraBlocoK);

// The history check of the returns of sales: nullopt and the description when valid.
std::optional<Recusa> ValidaHistoricoDevolucao(platform::db::Connection& c, const std::string& idTexto,
                                               std::string& descricao);

// Deletes a period and everything that belongs to it (its partial assessments and their links,
// its ICMS lines with their refunds, documents and additional information, its IPI, ST and
// DIFAL/FCP rows and lines) in one transaction of its own, or in the caller's when one is open.
// A closed period (closing user or date stored) is refused with the two-line
// "Operação não permitida!" error and nothing is deleted; on any failure nothing is deleted.
void ExcluiApuracao(platform::db::Connection& c, std::int64_t idApuracao);
// The same without the period's own row and in the caller's transaction: what the period list's
// delete removes before its cached delete of the row (the closed test included).
void ExcluiDependentesApuracao(platform::db::Connection& c, std::int64_t idApuracao);
// Deletes a partial assessment's dependants (titles, the principal's copies of its lines, its
// own lines and rows): what it generated goes back into its open principal's generated lines.
// Defined beside the partial list of the detail window.
void ExcluiApuracaoParcial(platform::db::Connection& c, std::int64_t parcial, std::int64_t principal);
extern const char* const kMsgApuracaoFechada;

// Payment data of a state row of ST ("ST") or DIFAL/FCP ("DIFAL"): written typed, in the
// caller's transaction (no commit here). A revenue code not of the state's form is refused
// (platform::Error naming "Código Receita"), nothing written.
void GravaPagamentoEstado(platform::db::Connection& c, const std::string& tipo, std::int64_t idEstado,
                          const platform::Variant& idObrigacao, const platform::Variant& codigoReceita,
                          const platform::Variant& vencimento);

// Due date of a FUNDERSUL/FUNDEINFRA line: written typed by the line's key.
void GravaVencimentoLinha(platform::db::Connection& c, std::int64_t idItem,
                          const platform::Variant& vencimento);

// The FUNDEINFRA due date: stored on the period's FUNDEINFRA lines (origin "I") whose due date
// (their own, or the calculated one when they have none) is `anterior`.
void GravaVencimentoFundeinfra(platform::db::Connection& c, std::int64_t idApuracao, std::int64_t empresa,
                               platform::DateTime dataFinal, const platform::Variant& anterior,
                               const platform::Variant& vencimento);

} // namespace assessment
