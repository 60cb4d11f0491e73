#include "taxbooks/livros_comum.h"

#include <charconv>

#include "framework/datamodule_library.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/database.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dialogs.h"

namespace ui = platform::ui;
using platform::db::DataSetState;
using platform::db::Query;

namespace taxbooks {

std::string Sql(std::string_view nome) {
    return taxbooksSql().text(nome);
}

void MostraLivro(const std::string& mensagem) {
    ui::messageDlg(mensagem, ui::MsgKind::Error, ui::Buttons::Ok, "Parametro livro");
}

void RecusaLivro(const std::string& mensagem) {
    MostraLivro(mensagem);
    platform::abortSilently();
}

std::optional<std::int64_t> CodigoDigitado(std::string_view texto, const std::string& mensagem) {
    const std::string t(platform::text::trim(texto));
    if (t.empty()) return std::nullopt;
    std::int64_t valor = 0;
    const char* fim = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), fim, valor);
    if (ec != std::errc() || p != fim) RecusaLivro(mensagem);
    return valor;
}

void MontaLista(Query& q, platform::db::UpdateSql& upd, std::string_view nomeQuery, std::string_view select,
                std::string_view insere, std::string_view altera, std::string_view exclui) {
    q.setName(std::string(nomeQuery));
    q.setDatabaseName("Data_Base");
    q.setSql(Sql(select));
    const std::string base(select);
    const auto texto = [&](std::string_view dado, const char* sufixo) -> std::string {
        const std::string nome = dado.empty() ? base + sufixo : std::string(dado);
        return taxbooksSql().contains(nome) ? Sql(nome) : std::string();
    };
    const std::string i = texto(insere, "_insere"), a = texto(altera, "_altera"),
                      e = texto(exclui, "_exclui");
    if (i.empty() && a.empty() && e.empty()) return;
    upd.insertSql().setText(i);
    upd.modifySql().setText(a);
    upd.deleteSql().setText(e);
    q.setUpdateObject(&upd);
    q.setCachedUpdates(true);
}

void GravaPendentes(Query& q) {
    if (!q.cachedUpdates() || !q.updatesPending()) return;
    try {
        q.applyUpdates();
    } catch (...) {
        q.cancelUpdates();
        throw;
    }
    q.commitUpdates();
}

void Reabre(Query& q) {
    q.close();
    q.open();
}

bool Editando(const Query& q) {
    return q.state() == DataSetState::Edit || q.state() == DataSetState::Insert;
}

namespace {

template <class T> bool eh(const QWidget* w) {
    return w->metaObject() == &T::staticMetaObject;
}

template <class T> void alterna(QWidget* w, bool editavel, bool tabStopLeitura) {
    auto* c = static_cast<T*>(w);
    if (editavel) {
        c->setEnabled(true);
        c->setReadOnly(false);
        c->setTabStop(true);
        c->setColor(ui::colors::white);
    } else {
        c->setReadOnly(true);
        c->setTabStop(tabStopLeitura);
        c->setColor(ui::colors::menu);
    }
}

} // namespace

void HabilitaCampo(QWidget* controle, int flag) {
    if (controle == nullptr) return;
    const bool editavel = flag != 0;
    if (eh<ui::Edit>(controle)) {
        alterna<ui::Edit>(controle, editavel, false);
    } else if (eh<ui::DBEdit>(controle)) {
        alterna<ui::DBEdit>(controle, editavel, false);
    } else if (eh<ui::Memo>(controle)) {
        auto* c = static_cast<ui::Memo*>(controle);
        if (editavel) c->setEnabled(true);
        c->setReadOnly(!editavel);
        c->setTabStop(true);
        c->setColor(editavel ? ui::colors::white : ui::colors::menu);
    } else if (eh<ui::DBMemo>(controle)) {
        alterna<ui::DBMemo>(controle, editavel, true);
    } else if (eh<ui::DBLookupComboBox>(controle)) {
        alterna<ui::DBLookupComboBox>(controle, editavel, false);
    } else if (eh<ui::DBDateEdit>(controle)) {
        alterna<ui::DBDateEdit>(controle, editavel, false);
    } else if (eh<ui::DBComboBox>(controle)) {
        alterna<ui::DBComboBox>(controle, editavel, false);
    } else if (eh<ui::DateEdit>(controle)) {
        auto* c = static_cast<ui::DateEdit*>(controle);
        if (editavel) c->setEnabled(true);
        c->setReadOnly(!editavel);
        c->setTabStop(editavel);
        c->setColor(editavel ? ui::colors::white : ui::colors::menu);
    }
}

EditCodigo::EditCodigo(QWidget* parent, std::string_view name, ui::DataSource* ds, std::string_view campo,
                       std::string mensagem)
    : Edit(parent, name), mensagem_(std::move(mensagem)) {
    link_.control = this;
    link_.setDataSource(ds);
    link_.setFieldName(campo);
    link_.onDataChange = [this] { Mostra(); };
    link_.onActiveChange = [this] { Mostra(); };
}

void EditCodigo::Mostra() {
    platform::db::Field* f = link_.field();
    const std::string valor = f ? f->asString() : std::string();
    if (valor != text()) setText(valor);
}

std::optional<std::int64_t> EditCodigo::Grava() {
    const auto codigo = CodigoDigitado(text(), mensagem_);
    platform::db::Field* f = link_.field();
    if (f == nullptr) return codigo;
    const bool igual = codigo ? (!f->isNull() && f->asString() == std::to_string(*codigo)) : f->isNull();
    if (igual) return codigo;
    if (!Editando(f->dataSet())) f->dataSet().edit();
    if (codigo)
        f->setAsFloat(static_cast<double>(*codigo));
    else
        f->clear();
    return codigo;
}

LiberaJanela::~LiberaJanela() {
    if (janela == nullptr) return;
    if (diferida)
        janela->release();
    else
        janela->free();
}

std::string BuscaDescricaoHistorico(std::int64_t id) {
    Query q;
    q.setDatabaseName("Data_Base");
    q.setSql(Sql("editor/historico_descricao"));
    q.paramByName("ID_HISTORICO_ICMS").setAsFloat(static_cast<double>(id));
    q.open();
    std::string d = q.isEmpty() ? std::string() : q.fields(0).asString();
    q.close();
    return d;
}

} // namespace taxbooks
