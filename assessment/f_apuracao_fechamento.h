#pragma once
// Closing and reopening an assessment period (the detail window's btnReabrir), and the one
// closed test every window of the assessment uses.
//
// Closing stamps the period's row with the closing user and the server's date, copies the
// summary's ICMS totals into it and carries the same stamp to its IPI row and to every partial
// assessment linked to it (and their IPI rows); reopening clears the stamp from the same rows.
// Each is one transaction: all of it or nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace assessment {

// How the windows show the stamps of a calculation and of a closing (the server's date and
// time): the same form in the period list and in the detail window.
inline constexpr const char* kFormatoCarimbo = "dd/mm/yyyy hh:nn:ss";

// The one closed test: a period is closed once its row names who closed it or when.
bool ApuracaoFechadaNaLinha(platform::db::Query& row);

// The order of periods (own-operations rows, type "P", of the company; the row itself left out).
// An earlier period still open.
bool ExisteApuracaoAnterior(platform::db::Connection& c, std::int64_t empresa, std::int64_t id,
                            platform::DateTime dataInicial);
// A later period already closed.
bool ExisteApuracaoPosterior(platform::db::Connection& c, std::int64_t empresa, std::int64_t id,
                             platform::DateTime dataFinal);
// An earlier period closed after `dataApuracao` (this period's last calculation; a period never
// calculated passes the zero date 30/12/1899, so any earlier closed period counts).
bool ExisteApuracaoAnteriorDataFechamento(platform::db::Connection& c, std::int64_t empresa, std::int64_t id,
                                          platform::DateTime dataInicial,
                                          std::optional<platform::DateTime> dataApuracao);

// The payment data a tax that leaves an amount to pay must have before the period closes: the
// refusal for the current row of a summary, or nothing. `nome` is the tax as messages name it
// ("ICMS Próprio", "ICMS ST", "DIFAL", "FCP"); `uf` the state, empty for own operations.
std::optional<std::string> FaltaPagamento(const platform::Variant& obrigacao,
                                          const platform::Variant& receita,
                                          const platform::Variant& vencimento, const std::string& nome,
                                          const std::string& uf);

// Writes the closing stamp (or, with a Null user and date, removes it) on the period's rows and on
// those of its partial assessments, ICMS and IPI, in the caller's transaction.
void GravaCarimboFechamento(platform::db::Connection& c, std::int64_t id, const platform::Variant& usuario,
                            const platform::Variant& data);

} // namespace assessment
