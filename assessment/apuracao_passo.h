#pragma once
// The pieces of a calculation that the detail window and the partial-assessment window share:
// one procedure step on an assessment row, the row refreshed from the database, and the IPI row
// written from a summary.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace assessment {

// Puts `row` (an OBRIX_FIS.APURACAO_ICMS row) into edit state with the values the database
// holds for it.
void RecarregaLinhaGravada(platform::db::Query& row);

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
