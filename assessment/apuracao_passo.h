#pragma once
// The pieces of a calculation that the detail window and the partial-assessment window share:
// one procedure step on an assessment row, the row refreshed from the database, and the IPI row
// written from a summary.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace assessment {

// Puts `row` (an OBRIX_FIS.APURACAO_ICMS row) into edit state with the values the database
// holds for it.
void RecarregaLinhaGravada(platform::db::Query& row);
// After an action on the row that committed nothing: the row's edits and cached updates dropped
// and the row as the database holds it, in edit state, so the window shows nothing the database
// did not take. Never raises.
void RestauraLinhaGravada(platform::db::Query& row) noexcept;

// Another session changed a period row after the window read it: closed, reopened or calculated
// it. Its text names the period and the closing state the database now holds; nothing was written.
class PeriodoAlterado : public platform::Error {
public:
    using platform::Error::Error;
};

// A save of a period row keys it as the window read it (its modify statement changes no row when
// the stored closing or calculation stamps are no longer those read). Called after the row's update
// statements ran, in the save's transaction: a modified row that changed no stored row raises
// PeriodoAlterado, so the caller's transaction writes nothing.
void ConfereGravacaoPeriodo(platform::db::Query& row);
// Before a run that relies on the period's state (a generation): raises PeriodoAlterado when the
// stored closing or calculation stamps differ from those the window read.
void ConferePeriodoGravado(platform::db::Query& row);
// The window forgets its pending edits of the row and reads it again as stored (the list reopened
// on the same period), in edit state.
void RecarregaPeriodo(platform::db::Query& row);

// One step of a calculation: saves the row being edited (`grava`), runs the block `sql` with
// `params`, stamps the row (USUARIO_APURACAO, DATA_APURACAO) after taking what the procedure left
// in the database, posts and commits. On a failure it rolls back, leaves the row as the database
// holds it, in edit state, and raises the error again; earlier steps stay committed.
void ExecutaPassoApuracao(platform::db::Query& row, const std::function<void()>& grava,
                          const std::string& sql, platform::db::Params params);

// Inserts or updates the IPI row of the assessment `id` (OBRIX_FIS.APURACAO_IPI) from the IPI
// figures of `resumo` (the summary open on it) and the row's period, accountant and stamp
// columns, calculated on `dataApuracao` (its day). In the caller's transaction state.
void GravaApuracaoIPI(platform::db::Query& row, platform::db::Query& resumo, std::int64_t id,
                      platform::DateTime dataApuracao);

// The own-operations totals of `resumo` (the ICMS summary open on the row) copied into the row
// being edited (OBRIX_FIS.APURACAO_ICMS: balances, debits, credits, deductions, document totals),
// so that the stored row holds what the window shows. Nothing when the summary has no row.
void CopiaTotaisDoResumo(platform::db::Query& row, platform::db::Query& resumo);

// The figures of every state of an ICMS ST summary (OBRIX_FIS.APURACAO_ICMS_ST), and of a DIFAL
// or FCP summary with its payment data (OBRIX_FIS.APURACAO_DIFAL), written back into their rows:
// the summary is posted when edited and reopened first, so what it shows is what is stored.
// Inside a caller's transaction the caller commits; otherwise each state row commits on its own.
void GravaResumoIcmsST(platform::db::Query& resumo);
void GravaResumoDIFAL(platform::db::Query& resumo);

} // namespace assessment
