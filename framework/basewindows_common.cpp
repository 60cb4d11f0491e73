#include "framework/basewindows_common.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <typeinfo>

#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"
#include "platform/ui/menus.h"
#include "platform/ui/translation.h"

OBX_SQL_CATALOG(framework);

namespace basewindows {

using namespace platform::ui;

BarraFerramentas CriaBarraFerramentas(Form* form) {
    BarraFerramentas b;
    b.Panel_ToolBar = new Panel(form, "Panel_ToolBar");
    b.Panel_ToolBar->setColor(colors::white);
    b.Panel_ToolBar->setBevel(Bevel3D::None);
    b.Panel_ToolBar->setFixedHeight(37);
    b.Panel_ToolBar->setAlign(Align::Top);

    b.Panel_TopToolBar = new Panel(b.Panel_ToolBar, "Panel_TopToolBar");
    b.Panel_TopToolBar->setColor(colors::white);
    b.Panel_TopToolBar->setBevel(Bevel3D::None);
    b.Panel_TopToolBar->setFixedHeight(5);
    b.Panel_TopToolBar->setAlign(Align::Top);

    b.Bevel_Panel = new Bevel(b.Panel_ToolBar, "Bevel_Panel", true);
    b.Bevel_Panel->setFixedHeight(2);
    b.Bevel_Panel->setAlign(Align::Bottom);

    b.ToolBar1 = new ToolBar(b.Panel_ToolBar, "ToolBar1");
    b.ToolBar1->setColor(colors::white);
    b.ToolBar1->setButtonSize(70, 26);
    b.ToolBar1->setAlign(Align::Client);

    b.Panel_Separator_1 = new Panel(form, "Panel_Separator_1");
    b.Panel_Separator_1->setBevel(Bevel3D::None);
    b.Panel_Separator_1->setFixedHeight(1);
    b.Panel_Separator_1->setAlign(Align::Top);
    return b;
}

SpeedButton* CriaBotao(ToolBar* barra, std::string_view nome, std::string_view caption, std::string_view hint,
                       bool visivel) {
    auto* b = new SpeedButton(barra, nome, caption);
    b->setFlat(true);
    b->setHint(hint);
    b->setFixedSize(65, 26);
    QFont f("MS Sans Serif");
    f.setPointSize(8);
    f.setBold(true);
    b->setFont(f);
    setFontColor(b, colors::navy);
    b->setVisible(visivel);
    return b;
}

void CriaDivisor(ToolBar* barra, std::string_view nome) {
    barra->addSeparator(nome);
}

Direitos CarregaDireitos() {
    // A query of its own, freed also when reading fails; the error reaches the caller.
    platform::db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(frameworkSql().text("direitos"));
    q.open();
    Direitos d;
    d.NO_Insert = q.fieldByName("NO_INSERT").asInteger() == 1;
    d.NO_Update = q.fieldByName("NO_UPDATE").asInteger() == 1;
    d.NO_Delete = q.fieldByName("NO_DELETE").asInteger() == 1;
    q.close();
    return d;
}

namespace {

std::string NomeDaClasse(const QObject& objeto) {
    int estado = 0;
    char* nome = abi::__cxa_demangle(typeid(objeto).name(), nullptr, nullptr, &estado);
    std::string classe = estado == 0 && nome ? nome : typeid(objeto).name();
    std::free(nome);
    // A class inside a namespace answers by its own name.
    if (const auto p = classe.rfind("::"); p != std::string::npos) classe.erase(0, p + 2);
    return classe;
}

} // namespace

std::string RotinaDe(const QObject& janela) {
    // The window the user opened answers for every window it opened: the outermost window
    // of the owner chain.
    const QObject* aberta = &janela;
    for (const QObject* p = janela.parent(); p; p = p->parent())
        if (qobject_cast<const Form*>(p)) aberta = p;
    return NomeDaClasse(*aberta);
}

void DefineRotina(std::string_view rotina) {
    platform::db::Database* db = platform::db::Database::find("Data_Base");
    if (!db || !db->connected()) return;
    platform::db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(frameworkSql().text("rotina_sessao"));
    q.paramByName("rotina").setAsString(std::string(rotina));
    q.execSql();
}

Direitos DireitosDe(const QObject& janela) {
    DefineRotina(RotinaDe(janela));
    return CarregaDireitos();
}

const std::array<std::string, 3>& TextosSemPermissao(Acao acao) {
    static const std::array<std::string, 3> inclusao = {"Usuário sem permissão para incluir registros.",
                                                        "Usuario sin permiso para incluir registros.",
                                                        "User not allowed to insert records."};
    static const std::array<std::string, 3> alteracao = {"Usuário sem permissão para alterar registros.",
                                                         "Usuario sin permiso para modificar registros.",
                                                         "User not allowed to change records."};
    static const std::array<std::string, 3> exclusao = {"Usuário sem permissão para excluir registros.",
                                                        "Usuario sin permiso para borrar registros.",
                                                        "User not allowed to delete records."};
    return acao == Acao::Inclusao ? inclusao : acao == Acao::Alteracao ? alteracao : exclusao;
}

void RecusaDireito(Acao acao) {
    const int idioma = std::clamp(LangDispatcher::main().activeLanguage(), 1, 3);
    messageDlg(TextosSemPermissao(acao)[static_cast<std::size_t>(idioma - 1)], MsgKind::Warning, Buttons::Ok);
    platform::abortSilently();
}

void VerificaDireitosDaLista(platform::db::Query& lista, const QObject& janela, std::string pergunta) {
    using platform::db::DataSetState;
    using platform::db::Query;
    QPointer<const QObject> dona(&janela);
    const auto exige = [dona](Acao acao) {
        if (dona && Negado(DireitosDe(*dona), acao)) RecusaDireito(acao);
    };
    const auto antes = [](Query::Event& evento, std::function<void(Query&)> verifica) {
        evento = [verifica = std::move(verifica), proprio = std::move(evento)](Query& q) {
            verifica(q);
            if (proprio) proprio(q);
        };
    };
    antes(lista.beforeInsert, [exige](Query&) { exige(Acao::Inclusao); });
    antes(lista.beforeEdit, [exige](Query&) { exige(Acao::Alteracao); });
    antes(lista.beforePost,
          [exige](Query& q) { exige(q.state() == DataSetState::Insert ? Acao::Inclusao : Acao::Alteracao); });
    antes(lista.beforeDelete, [exige, pergunta = std::move(pergunta)](Query&) {
        exige(Acao::Exclusao);
        if (messageDlg(pergunta, MsgKind::Confirmation, Buttons::YesNo) != mrYes) platform::abortSilently();
    });
}

std::string NomeEntreAspas(std::string_view nome) {
    std::string out = "\"";
    for (char c : nome) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void OrdenaPorCampo(platform::db::Query& query, std::string_view campo, bool whereSoQuandoAusente,
                    std::string_view sufixo) {
    CursorGuard cursor(Cursor::HourGlass);
    auto& sql = query.sql();
    // The last line holding the ORDER BY marker; the first line counts as not found.
    int marca = -1;
    bool temWhere = false;
    for (int i = 0; i < sql.count(); ++i) {
        if (sql[i].find(kMarcaOrderBy) != std::string::npos) marca = i;
        if (sql[i].find(kMarcaWhere) != std::string::npos) temWhere = true;
    }
    const bool achou = marca > 0;
    // Changing the text keeps the parameter values by name.
    if (achou) {
        while (sql.count() > marca)
            sql.remove(sql.count() - 1);
    }
    if (!achou && !(whereSoQuandoAusente && temWhere)) sql.add(kMarcaWhere);
    sql.add(kMarcaOrderBy);
    sql.add("ORDER BY " + NomeEntreAspas(campo) + std::string(sufixo));
    query.open();
}

TPrintDialog::TPrintDialog(QObject* owner, std::string_view name) : QObject(owner) {
    setObjectName(qs(name));
}

bool TPrintDialog::Execute() {
    return dialogs().print(options);
}

Congelamento ModoCongelamento(const QObject* c) {
    if (!c) return Congelamento::Nenhum;
    if (qobject_cast<const MenuItem*>(c)) return Congelamento::Desabilita;
    if (qobject_cast<const SpeedButton*>(c)) return Congelamento::Desabilita;
    if (qobject_cast<const DBGrid*>(c)) return Congelamento::SomenteLeitura;
    if (dynamic_cast<const DataAware*>(c)) {
        // Every data-aware control has a read-only mode.
        return Congelamento::SomenteLeitura;
    }
    if (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c) ||
        qobject_cast<const QTextEdit*>(c) || qobject_cast<const QAbstractSpinBox*>(c))
        return Congelamento::SomenteLeitura;
    if (qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
        qobject_cast<const QListWidget*>(c) || qobject_cast<const RadioGroup*>(c))
        return Congelamento::Desabilita;
    return Congelamento::Nenhum;
}

bool SomenteLeitura(const QObject* c) {
    if (auto* g = qobject_cast<const DBGrid*>(c)) return g->readOnly();
    if (auto* d = dynamic_cast<const DataAware*>(c)) return d->readOnly();
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(c)) return m->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(c)) return t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(c)) return s->isReadOnly();
    return false;
}

void DefineSomenteLeitura(QObject* c, bool valor) {
    if (auto* g = qobject_cast<DBGrid*>(c)) return g->setReadOnly(valor);
    if (auto* x = qobject_cast<DBEdit*>(c)) return x->setReadOnly(valor);
    if (auto* x = qobject_cast<DBMemo*>(c)) return x->setReadOnly(valor);
    if (auto* x = qobject_cast<DBCheckBox*>(c)) return x->setReadOnly(valor);
    if (auto* x = qobject_cast<DBComboBox*>(c)) return x->setReadOnly(valor);
    if (auto* x = qobject_cast<DBLookupComboBox*>(c)) return x->setReadOnly(valor);
    if (auto* x = qobject_cast<DBRadioGroup*>(c)) return x->setReadOnly(valor);
    if (auto* x = qobject_cast<DBDateEdit*>(c)) return x->setReadOnly(valor);
    if (auto* d = dynamic_cast<DataAware*>(c)) {
        // A data-aware control of another kind: its link refuses the writes.
        d->dataLink().readOnly = valor;
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->setReadOnly(valor);
    if (auto* m = qobject_cast<QPlainTextEdit*>(c)) return m->setReadOnly(valor);
    if (auto* t = qobject_cast<QTextEdit*>(c)) return t->setReadOnly(valor);
    if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) return s->setReadOnly(valor);
}

bool Habilitado(const QObject* c) {
    if (auto* a = qobject_cast<const QAction*>(c)) return a->isEnabled();
    // The control's own state, not the one it inherits from a disabled parent.
    if (auto* w = qobject_cast<const QWidget*>(c)) return !w->testAttribute(Qt::WA_ForceDisabled);
    return true;
}

void DefineHabilitado(QObject* c, bool valor) {
    if (auto* a = qobject_cast<QAction*>(c)) return a->setEnabled(valor);
    if (auto* w = qobject_cast<QWidget*>(c)) return w->setEnabled(valor);
}

} // namespace basewindows

std::unique_ptr<platform::db::UpdateSql> basewindows::PreparaCriterios(platform::db::Query& query,
                                                                       std::string_view nome) {
    query.setName(std::string(nome));
    query.setDatabaseName("Data_Base");
    query.setCachedUpdates(true);
    query.sql().setText(frameworkSql().text("filtro_criterios"));
    auto upd = std::make_unique<platform::db::UpdateSql>(query);
    upd->setName("Upd_Criterio");
    upd->modifySql().add("/* inserido para permitir alterar */");
    upd->insertSql().add("/* inserido para permitir inserir */");
    upd->deleteSql().add("/* inserido para permitir excluir */");
    query.setUpdateObject(upd.get());
    return upd;
}
