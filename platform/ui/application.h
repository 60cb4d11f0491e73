#pragma once
// The application object of the process: the one QApplication, the exception handler
// that receives every exception escaping an event handler, the screen cursor, message
// processing, deferred release of objects and the clipboard.
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

class QApplication;
class QWidget;

namespace platform::ui {

// UTF-8 std::string <-> QString.
inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ss(const QString& s) {
    return s.toStdString();
}

// Modal results (the toolkit's values: a caller may store them as integers).
using ModalResult = int;
inline constexpr ModalResult mrNone = 0;
inline constexpr ModalResult mrOk = 1;
inline constexpr ModalResult mrCancel = 2;
inline constexpr ModalResult mrAbort = 3;
inline constexpr ModalResult mrRetry = 4;
inline constexpr ModalResult mrIgnore = 5;
inline constexpr ModalResult mrYes = 6;
inline constexpr ModalResult mrNo = 7;
inline constexpr ModalResult mrAll = 8;
inline constexpr ModalResult mrNoToAll = 9;
inline constexpr ModalResult mrYesToAll = 10;
inline constexpr ModalResult mrClose = 11;

// The screen cursor shapes the windows use.
enum class Cursor { Default, Arrow, HourGlass, SqlWait, Hand, IBeam, No };

// Receives an exception that escaped an event handler. `sender` is the component whose
// event ran (may be null). The silent platform::Abort never arrives here.
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

class Application {
public:
    // The application object; creates the QApplication when the process has none yet
    // (a plug-in loaded by the host finds the host's one).
    static Application& instance();

    QApplication* qt() const;

    // Title used as the caption of message boxes that name none.
    QString title() const { return title_; }
    void setTitle(const QString& t) { title_ = t; }

    // The exception handler slot. Without one, the error text is shown as an error
    // message through the dialog service.
    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    const ExceptionHandler& exceptionHandler() const { return handler_; }
    // Hands a caught exception to the handler (Abort swallowed). Never throws.
    void handleException(QObject* sender, std::exception_ptr error) noexcept;

    // Runs the pending events of the event loop and returns.
    void processMessages();

    // Frees `object` once the event loop runs again (so the caller may still read it now).
    // A Form is freed through Form::free() (its destroy event runs).
    void release(QObject* object);

    // The folder of the executable, with a trailing separator.
    QString exeDir() const;

    // Objects owned by the application: freed by freeOwned() (at unload) in reverse order.
    void own(QObject* object);
    void freeOwned();

private:
    Application();
    QString title_;
    ExceptionHandler handler_;
    std::vector<QPointer<QObject>> owned_;
};

inline Application& application() {
    return Application::instance();
}

// Runs an event handler: platform::Abort is swallowed, any other exception goes to the
// application's exception handler. Nothing escapes into the event loop.
void dispatch(QObject* sender, const std::function<void()>& handler) noexcept;

// Screen cursor: setting it applies to every window of the process.
void setScreenCursor(Cursor c);
Cursor screenCursor();

// Shows `c` while alive and restores the earlier cursor on destruction (also when an
// exception leaves the scope).
class CursorGuard {
public:
    explicit CursorGuard(Cursor c = Cursor::HourGlass) : previous_(screenCursor()) { setScreenCursor(c); }
    ~CursorGuard() { setScreenCursor(previous_); }
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    Cursor previous_;
};

// Clipboard text (UTF-8).
void setClipboardText(std::string_view text);
std::string clipboardText();

} // namespace platform::ui
