#pragma once
// What the fiscal-book parameter windows share: the statements of the library, the
// validation box of the parameters ("Parametro livro", error icon, OK, then a silent stop),
// the switch of a control between editable and read-only (HabilitaCampo), and the detail
// lists that write each change at once.
#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/form.h"

OBX_SQL_CATALOG(taxbooks);

namespace taxbooks {

// The statement of a file of the library's catalog.
std::string Sql(std::string_view nome);

// Shows the message with the caption "Parametro livro", the error icon and OK, then aborts
// the action silently.
[[noreturn]] void RecusaLivro(const std::string& mensagem);
// The same box without the abort.
void MostraLivro(const std::string& mensagem);

// A code typed by the user as a whole number: empty text gives nothing; text that is not a
// whole number (after trimming) is refused with `mensagem` (RecusaLivro).
std::optional<std::int64_t> CodigoDigitado(std::string_view texto, const std::string& mensagem);

// A query of the library on "Data_Base": its statement from the catalog, and the update
// statements `<nome>_insere`, `<nome>_altera` and `<nome>_exclui` (or those given) with
// cached updates when any exists.
void MontaLista(platform::db::Query& q, platform::db::UpdateSql& upd, std::string_view nomeQuery,
                std::string_view select, std::string_view insere = {}, std::string_view altera = {},
                std::string_view exclui = {});
// Writes the list's pending changes at once (each statement commits unless the caller holds a
// transaction).
void GravaPendentes(platform::db::Query& q);
// Closes and opens the query again.
void Reabre(platform::db::Query& q);
// True while the data set is being edited or inserted.
bool Editando(const platform::db::Query& q);

// Switches a control between editable (flag non-zero: enabled, not read-only, tab stop,
// white) and read-only (read-only, menu colour; the tab stop off for the edits and combos, on
// for the memos), by its exact class; a control of another class is left as it is.
void HabilitaCampo(QWidget* controle, int flag);
inline void HabilitaCampo(QWidget* controle, bool flag) {
    HabilitaCampo(controle, flag ? 1 : 0);
}

// The edit of a numeric code of a row (a history, a category, a DIEF code): it shows the
// field's value and, when the user leaves it, writes the typed code into the field only when
// it is a whole number; other text is refused with the edit's message (RecusaLivro) and
// stays in the edit, so the field never receives text the database would not convert.
class EditCodigo : public platform::ui::Edit {
public:
    EditCodigo(QWidget* parent, std::string_view name, platform::ui::DataSource* ds, std::string_view campo,
               std::string mensagem);
    // Writes the typed code into the field (entering edit state); empty text clears it.
    // Returns the code, nothing when empty.
    std::optional<std::int64_t> Grava();
    // Shows the field's value again.
    void Mostra();

private:
    platform::ui::FieldDataLink link_;
    std::string mensagem_;
};

// Frees (or, for a dialog, releases) a window created for one use when the scope ends,
// however it ends.
struct LiberaJanela {
    platform::ui::Form* janela;
    bool diferida = false; // release (deferred) rather than free
    ~LiberaJanela();
};

// Text of the description of an ICMS history; empty when there is none.
std::string BuscaDescricaoHistorico(std::int64_t id);

} // namespace taxbooks
