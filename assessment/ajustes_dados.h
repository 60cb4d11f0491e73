#pragma once
// The rules of the adjustment lines ("lançamentos") of an assessment that need no window: which
// tax and which group of lines a list shows, whether the assessment they belong to is still
// open, the refund table of a history's subitem, the free texts that go into the official files,
// and the check that a line's documents do not exceed its value.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(ajustes);

namespace assessment {

// The tax of a list of lines, from the text the callers pass ("ICMS", "IPI", "ST", "DIFAL",
// "FCP"), tested in that order: the first word the text contains wins.
enum class TributoAjuste { ICMS, IPI, ST, DIFAL, FCP };
// Raises platform::Error with the list's message when the text names none of them.
TributoAjuste TributoDoTipo(const std::string& tipo);
// The catalog's folder word of the tax ("icms", "ipi", "st", "difal"; FCP lines are DIFAL's).
const char* ArquivoDoTributo(TributoAjuste t);

// The group of lines a caption names ("Outros Débitos - ICMS", "Deduções - ICMS ST", ...): the
// history's type letter, whether it is a reversal and whether it is outside the assessment.
struct GrupoAjuste {
    std::string tipo; // "D" debit, "C" credit, "E" deduction
    int estorno = 0;
    int extraApuracao = 0;
};
GrupoAjuste GrupoDoDetalhe(const std::string& detalhe);

// The phrase of the extra-assessment group.
extern const char* const kExtraApuracao;

// The assessment (OBRIX_FIS.APURACAO_ICMS key) the lines of `idApuracao` belong to: the key
// itself for ICMS and IPI, the state row's assessment for ST, DIFAL and FCP (0 when none).
std::int64_t ApuracaoDasLinhas(platform::db::Connection& c, TributoAjuste t, std::int64_t idApuracao);
// True while that assessment is open: the assessment's one closed test (a closing user or a
// closing date stored closes it).
bool ApuracaoAberta(platform::db::Connection& c, TributoAjuste t, std::int64_t idApuracao);
extern const char* const kMsgApuracaoJaFechada; // "Apuração já está fechada."

// A history's subitem as the whole number of its code: stored with decimals (7.04) it is the
// item and subitem, times 100 (704); stored whole (704) it is that number already, as the GIA reads it.
long CodigoSubitem(double subitemGravado);
// The refund table of a history's subitem ("Q25" to "Q28"), or empty for a subitem that takes
// no refund; the subitem as the history stores it (7.04 or 704).
std::string TabelaRessarcimento(double subitemGravado);
// The note beside the refund fields: a line per refund table with its fields and subitems
// ("Q26 (I.E.Substituído, Nota Fiscal, Data, Valor): 2.10, 2.11").
std::string NotaRessarcimento();

// A free text typed into an adjustment goes into the official files, whose lines are
// separated by CR LF and whose fields by "|": each CR, LF or "|" becomes a blank (a CR LF pair
// one blank). `trocou` tells whether anything was replaced.
std::string TextoParaArquivo(const std::string& texto, bool& trocou);
// The message that tells the user the text of `campo` was changed.
std::string MensagemTextoTrocado(const std::string& campo);

// The refusal of a document whose items add up to more than the line's value: both totals
// named, as "R$" amounts with two decimals.
std::string MensagemSomaItens(double soma, double valorAjuste);
// The largest total of the items of one document of an ICMS line (0 without documents).
double MaiorSomaDocumento(platform::db::Connection& c, std::int64_t idLinha);

// Applies the pending cached changes of a query and marks them applied: in its own transaction,
// or in the caller's when one is open (the commit then stays the caller's).
void AplicaPendentes(platform::db::Query& q);

// Deletes what hangs from an ICMS line (refunds, additional information, documents and their
// items) and its copies in the principal assessment, in the caller's transaction.
void ExcluiDependentesLinha(platform::db::Connection& c, std::int64_t idLinha);

} // namespace assessment
