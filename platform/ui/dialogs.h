#pragma once
// Message boxes and the file, folder and print dialogs, behind one service. The real
// service shows Qt dialogs; a test (or the host's script player) installs the scripted
// service, which answers from a queue and records every message shown.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/application.h"

namespace platform::ui {

enum class MsgKind { Information, Warning, Error, Confirmation, Custom };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    std::string caption; // empty: the kind's caption ("Informação", "Aviso", "Erro", "Confirmação")
    std::string text;
    Buttons buttons = Buttons::Ok;
};

struct FileDialogRequest {
    std::string title;
    // The toolkit's filter text: "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS".
    std::string filter;
    std::string defaultExt; // added to a name typed without extension
    std::string initialDir;
    std::string fileName;
};

struct PrintRequest {
    bool allowPageRange = false;
    int fromPage = 1, toPage = 1, minPage = 1, maxPage = 1;
    int copies = 1;
    std::string printerName; // filled by the dialog
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Returns the modal result of the button chosen (mrOk, mrYes, mrNo, mrCancel...).
    virtual ModalResult message(const MessageRequest& request) = 0;
    // The chosen file or folder; nullopt when cancelled.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> selectFolder(const std::string& title,
                                                    const std::string& initialDir) = 0;
    // True when the user confirmed; the request holds the choices.
    virtual bool print(PrintRequest& request) = 0;
};

// The service in use (the Qt one unless another was installed).
DialogService& dialogs();
// Installs a service; returns the previous one (null when it was the built-in Qt one).
std::shared_ptr<DialogService> setDialogService(std::shared_ptr<DialogService> service);

// Shortcuts through the current service.
ModalResult messageDlg(std::string_view text, MsgKind kind, Buttons buttons, std::string_view caption = {});
void showMessage(std::string_view text); // information, OK
std::string kindCaption(MsgKind kind);
// The toolkit's Portuguese button words: "OK", "Cancelar", "Sim", "Não", "Anular", "Repetir", "Ignorar".
std::string buttonCaption(ModalResult button);

// Qt dialogs.
class QtDialogService : public DialogService {
public:
    ModalResult message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::optional<std::string> selectFolder(const std::string& title, const std::string& initialDir) override;
    bool print(PrintRequest& request) override;
};

// The scripted service. Every dialog takes the next queued answer; an answer may name
// the text it expects (a part of the message). A dialog with no answer left, of another
// type than the answer, or whose text does not match, is a failure: it is recorded in
// failures(), reported to onFailure (a test fails there) and answered with Cancel (a
// file dialog: cancelled), so nothing ever waits for a user.
class ScriptedDialogService : public DialogService {
public:
    enum class DialogType { Message, OpenFile, SaveFile, Folder, Print };

    struct Shown {
        DialogType type = DialogType::Message;
        MsgKind kind = MsgKind::Information;
        std::string caption;
        std::string text; // message text, or the dialog title
        Buttons buttons = Buttons::Ok;
        ModalResult answer = mrNone;
        std::string fileAnswer;
        std::string fileName; // the name a file dialog proposed
    };

    // Queue answers.
    ScriptedDialogService& answer(ModalResult result, std::string expectedText = {});
    ScriptedDialogService& answerFile(std::optional<std::string> path,
                                      DialogType type = DialogType::SaveFile);
    ScriptedDialogService& answerFolder(std::optional<std::string> path);
    ScriptedDialogService& answerPrint(bool ok);
    // Messages of kind Information/Warning/Error with only an OK button are answered OK
    // without a queued answer when this is on (still recorded).
    ScriptedDialogService& autoConfirmOk(bool on = true);

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    const Shown* last() const { return shown_.empty() ? nullptr : &shown_.back(); }
    size_t pending() const { return queue_.size(); }
    // Drops the answers still queued.
    void clearPending() { queue_.clear(); }
    const std::vector<std::string>& failures() const { return failures_; }
    void clear();

    std::function<void(const std::string& problem)> onFailure;

    ModalResult message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::optional<std::string> selectFolder(const std::string& title, const std::string& initialDir) override;
    bool print(PrintRequest& request) override;

private:
    struct Answer {
        DialogType type;
        ModalResult result = mrNone;
        std::optional<std::string> path;
        std::string expected;
    };
    std::optional<Answer> take(DialogType type, const std::string& text);
    void fail(const std::string& problem);

    std::deque<Answer> queue_;
    std::vector<Shown> shown_;
    std::vector<std::string> failures_;
    bool autoOk_ = false;
};

// Installs a scripted service for the life of the object and puts the earlier one back.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScriptedDialogService& operator*() { return *service_; }
    ScriptedDialogService* operator->() { return service_.get(); }

private:
    std::shared_ptr<ScriptedDialogService> service_;
    std::shared_ptr<DialogService> previous_;
};

} // namespace platform::ui
