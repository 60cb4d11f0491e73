#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>

#include "platform/ui/form.h"

namespace platform::ui {

namespace {

std::shared_ptr<DialogService>& installed() {
    static std::shared_ptr<DialogService> s;
    return s;
}

QtDialogService& qtService() {
    static QtDialogService s;
    return s;
}

std::vector<ModalResult> buttonsOf(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return {mrOk};
    case Buttons::OkCancel:
        return {mrOk, mrCancel};
    case Buttons::YesNo:
        return {mrYes, mrNo};
    case Buttons::YesNoCancel:
        return {mrYes, mrNo, mrCancel};
    case Buttons::AbortRetryIgnore:
        return {mrAbort, mrRetry, mrIgnore};
    case Buttons::RetryCancel:
        return {mrRetry, mrCancel};
    }
    return {mrOk};
}

// "Desc|*.A|Desc2|*.B" -> Qt's "Desc (*.A *.a);;Desc2 (*.B *.b)".
QString qtFilter(const std::string& filter) {
    const QStringList parts = qs(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const qsizetype paren = desc.indexOf('(');
        if (paren > 0) desc = desc.left(paren).trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            if (p.toLower() != p) patterns << p.trimmed().toLower();
        }
        out << desc + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

std::string withDefaultExt(const QString& file, const std::string& ext) {
    if (file.isEmpty()) return {};
    QFileInfo fi(file);
    if (fi.suffix().isEmpty() && !ext.empty()) return ss(file + "." + qs(ext));
    return ss(file);
}

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

const char* typeName(ScriptedDialogService::DialogType t) {
    switch (t) {
    case ScriptedDialogService::DialogType::Message:
        return "mensagem";
    case ScriptedDialogService::DialogType::OpenFile:
        return "abrir arquivo";
    case ScriptedDialogService::DialogType::SaveFile:
        return "salvar arquivo";
    case ScriptedDialogService::DialogType::Folder:
        return "pasta";
    case ScriptedDialogService::DialogType::Print:
        return "impressão";
    }
    return "?";
}

} // namespace

DialogService& dialogs() {
    if (installed()) return *installed();
    return qtService();
}

std::shared_ptr<DialogService> setDialogService(std::shared_ptr<DialogService> service) {
    auto previous = installed();
    installed() = std::move(service);
    return previous;
}

std::string kindCaption(MsgKind kind) {
    switch (kind) {
    case MsgKind::Information:
        return "Informação";
    case MsgKind::Warning:
        return "Aviso";
    case MsgKind::Error:
        return "Erro";
    case MsgKind::Confirmation:
        return "Confirmação";
    case MsgKind::Custom:
        break;
    }
    return ss(application().title());
}

std::string buttonCaption(ModalResult b) {
    switch (b) {
    case mrOk:
        return "OK";
    case mrCancel:
        return "Cancelar";
    case mrYes:
        return "Sim";
    case mrNo:
        return "Não";
    case mrAbort:
        return "Anular";
    case mrRetry:
        return "Repetir";
    case mrIgnore:
        return "Ignorar";
    case mrAll:
        return "Todos";
    default:
        break;
    }
    return {};
}

ModalResult messageDlg(std::string_view text, MsgKind kind, Buttons buttons, std::string_view caption) {
    MessageRequest r;
    r.kind = kind;
    r.text = std::string(text);
    r.caption = std::string(caption);
    r.buttons = buttons;
    return dialogs().message(r);
}

void showMessage(std::string_view text) {
    messageDlg(text, MsgKind::Custom, Buttons::Ok);
}

// ---- Qt ----

ModalResult QtDialogService::message(const MessageRequest& request) {
    application();
    QMessageBox box(dialogParent());
    switch (request.kind) {
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgKind::Custom:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    box.setWindowTitle(qs(request.caption.empty() ? kindCaption(request.kind) : request.caption));
    box.setText(qs(request.text));
    std::vector<std::pair<QPushButton*, ModalResult>> map;
    const auto list = buttonsOf(request.buttons);
    for (ModalResult b : list) {
        QMessageBox::ButtonRole role =
            (b == mrCancel || b == mrNo || b == mrAbort) ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        map.emplace_back(box.addButton(qs(buttonCaption(b)), role), b);
    }
    box.setDefaultButton(map.front().first);
    // Esc: Cancel when the message has it, else the last button (No), or OK alone.
    QPushButton* escape = map.back().first;
    for (auto& [button, result] : map)
        if (result == mrCancel) escape = button;
    box.setEscapeButton(escape);
    box.exec();
    for (auto& [button, result] : map)
        if (box.clickedButton() == button) return result;
    return request.buttons == Buttons::Ok ? mrOk : mrCancel;
}

std::optional<std::string> QtDialogService::openFile(const FileDialogRequest& r) {
    application();
    QString f = QFileDialog::getOpenFileName(dialogParent(), qs(r.title),
                                             qs(r.initialDir.empty() ? r.fileName : r.initialDir),
                                             qtFilter(r.filter));
    if (f.isEmpty()) return std::nullopt;
    return ss(f);
}

std::optional<std::string> QtDialogService::saveFile(const FileDialogRequest& r) {
    application();
    QFileDialog dlg(dialogParent(), qs(r.title), qs(r.initialDir), qtFilter(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The question about an existing file belongs to the caller.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.fileName.empty()) dlg.selectFile(qs(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return withDefaultExt(dlg.selectedFiles().front(), r.defaultExt);
}

std::optional<std::string> QtDialogService::selectFolder(const std::string& title,
                                                         const std::string& initialDir) {
    application();
    QString d = QFileDialog::getExistingDirectory(dialogParent(), qs(title), qs(initialDir));
    if (d.isEmpty()) return std::nullopt;
    return ss(d);
}

bool QtDialogService::print(PrintRequest& r) {
    application();
    QPrinter printer;
    printer.setFromTo(r.fromPage, r.toPage);
    QPrintDialog dlg(&printer, dialogParent());
    dlg.setMinMax(r.minPage, r.maxPage);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, r.allowPageRange);
    if (dlg.exec() != QDialog::Accepted) return false;
    r.fromPage = printer.fromPage();
    r.toPage = printer.toPage();
    r.copies = printer.copyCount();
    r.printerName = ss(printer.printerName());
    return true;
}

// ---- scripted ----

ScriptedDialogService& ScriptedDialogService::answer(ModalResult result, std::string expectedText) {
    queue_.push_back({DialogType::Message, result, std::nullopt, std::move(expectedText)});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerFile(std::optional<std::string> path, DialogType type) {
    queue_.push_back({type, path ? mrOk : mrCancel, std::move(path), {}});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerFolder(std::optional<std::string> path) {
    return answerFile(std::move(path), DialogType::Folder);
}

ScriptedDialogService& ScriptedDialogService::answerPrint(bool ok) {
    queue_.push_back({DialogType::Print, ok ? mrOk : mrCancel, std::nullopt, {}});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::autoConfirmOk(bool on) {
    autoOk_ = on;
    return *this;
}

std::vector<std::string> ScriptedDialogService::texts() const {
    std::vector<std::string> t;
    for (const auto& s : shown_)
        t.push_back(s.text);
    return t;
}

void ScriptedDialogService::clear() {
    queue_.clear();
    shown_.clear();
    failures_.clear();
}

void ScriptedDialogService::fail(const std::string& problem) {
    failures_.push_back(problem);
    if (onFailure) onFailure(problem);
}

std::optional<ScriptedDialogService::Answer> ScriptedDialogService::take(DialogType type,
                                                                         const std::string& text) {
    if (queue_.empty()) {
        fail(std::string("diálogo inesperado (") + typeName(type) + "): " + text);
        return std::nullopt;
    }
    Answer a = queue_.front();
    queue_.pop_front();
    if (a.type != type) {
        fail(std::string("esperado diálogo de ") + typeName(a.type) + ", mostrado " + typeName(type) + ": " +
             text);
        return std::nullopt;
    }
    if (!a.expected.empty() && text.find(a.expected) == std::string::npos) {
        fail("texto esperado \"" + a.expected + "\", mostrado \"" + text + "\"");
        return std::nullopt;
    }
    return a;
}

ModalResult ScriptedDialogService::message(const MessageRequest& request) {
    Shown s;
    s.type = DialogType::Message;
    s.kind = request.kind;
    s.caption = request.caption.empty() ? kindCaption(request.kind) : request.caption;
    s.text = request.text;
    s.buttons = request.buttons;
    const auto allowed = buttonsOf(request.buttons);
    if (autoOk_ && request.buttons == Buttons::Ok && request.kind != MsgKind::Confirmation &&
        (queue_.empty() || queue_.front().type != DialogType::Message)) {
        s.answer = mrOk;
        shown_.push_back(s);
        return mrOk;
    }
    auto a = take(DialogType::Message, request.text);
    const bool hasCancel = std::find(allowed.begin(), allowed.end(), mrCancel) != allowed.end();
    ModalResult result = hasCancel ? mrCancel : allowed.back();
    if (a) {
        if (std::find(allowed.begin(), allowed.end(), a->result) == allowed.end()) {
            fail("resposta " + buttonCaption(a->result) +
                 " não está entre os botões da mensagem: " + request.text);
        } else {
            result = a->result;
        }
    }
    s.answer = result;
    shown_.push_back(s);
    return result;
}

std::optional<std::string> ScriptedDialogService::openFile(const FileDialogRequest& request) {
    auto a = take(DialogType::OpenFile, request.title);
    Shown s{DialogType::OpenFile,
            MsgKind::Custom,
            request.title,
            request.title,
            Buttons::OkCancel,
            mrCancel,
            {},
            {}};
    std::optional<std::string> path = a ? a->path : std::nullopt;
    if (path) {
        s.answer = mrOk;
        s.fileAnswer = *path;
    }
    s.fileName = request.fileName;
    shown_.push_back(s);
    return path;
}

std::optional<std::string> ScriptedDialogService::saveFile(const FileDialogRequest& request) {
    auto a = take(DialogType::SaveFile, request.title);
    Shown s{DialogType::SaveFile,
            MsgKind::Custom,
            request.title,
            request.title,
            Buttons::OkCancel,
            mrCancel,
            {},
            {}};
    std::optional<std::string> path;
    if (a && a->path) path = withDefaultExt(qs(*a->path), request.defaultExt);
    if (path) {
        s.answer = mrOk;
        s.fileAnswer = *path;
    }
    s.fileName = request.fileName;
    shown_.push_back(s);
    return path;
}

std::optional<std::string> ScriptedDialogService::selectFolder(const std::string& title, const std::string&) {
    auto a = take(DialogType::Folder, title);
    Shown s{DialogType::Folder, MsgKind::Custom, title, title, Buttons::OkCancel, mrCancel, {}, {}};
    std::optional<std::string> path = a ? a->path : std::nullopt;
    if (path) {
        s.answer = mrOk;
        s.fileAnswer = *path;
    }
    shown_.push_back(s);
    return path;
}

bool ScriptedDialogService::print(PrintRequest& request) {
    auto a = take(DialogType::Print, "");
    Shown s{DialogType::Print, MsgKind::Custom, "", "", Buttons::OkCancel, mrCancel, {}, {}};
    const bool ok = a && a->result == mrOk;
    if (ok) {
        s.answer = mrOk;
        request.printerName = "scripted";
    }
    shown_.push_back(s);
    return ok;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() : service_(std::make_shared<ScriptedDialogService>()) {
    previous_ = setDialogService(service_);
}

ScopedScriptedDialogs::~ScopedScriptedDialogs() {
    setDialogService(previous_);
}

} // namespace platform::ui
