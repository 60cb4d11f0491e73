#include "platform/ui/application.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFont>
#include <QTimer>

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace platform::ui {

namespace {

int g_argc = 1;
char g_arg0[] = "obrix";
char* g_argv[] = {g_arg0, nullptr};

// Keeps every field's look with its state (applyFieldLook): as it is first shown, made read-only
// or editable, disabled or enabled.
class FieldLook : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::ReadOnlyChange:
        case QEvent::EnabledChange:
            if (watched->isWidgetType()) applyFieldLook(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

void applyLook(QApplication* app) {
    // The fonts the windows were drawn with; DejaVu Sans stands in where they are missing.
    for (const char* family : {"Verdana", "Tahoma", "MS Sans Serif", "MS Shell Dlg 2"})
        QFont::insertSubstitution(family, "DejaVu Sans");
    QFont f("Tahoma");
    f.setPointSize(8);
    app->setFont(f);
    app->setStyle("Fusion");
    static FieldLook* look = nullptr;
    if (!look) {
        look = new FieldLook(app);
        app->installEventFilter(look);
    }
}

Cursor g_cursor = Cursor::Default;

Qt::CursorShape shapeOf(Cursor c) {
    switch (c) {
    case Cursor::HourGlass:
        return Qt::WaitCursor;
    case Cursor::SqlWait:
        return Qt::BusyCursor;
    case Cursor::Hand:
        return Qt::PointingHandCursor;
    case Cursor::IBeam:
        return Qt::IBeamCursor;
    case Cursor::No:
        return Qt::ForbiddenCursor;
    case Cursor::Arrow:
    case Cursor::Default:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

Application::Application() {
    if (!QApplication::instance()) {
        new QApplication(g_argc, g_argv); // the process's one application; lives to the end
    }
    applyLook(qt());
    title_ = "OBRIX";
}

Application& Application::instance() {
    static Application app;
    return app;
}

QApplication* Application::qt() const {
    return qobject_cast<QApplication*>(QApplication::instance());
}

void Application::handleException(QObject* sender, std::exception_ptr error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const platform::Abort&) {
            return; // the silent stop
        } catch (const std::exception& e) {
            if (handler_) {
                handler_(sender, e);
            } else {
                messageDlg(e.what(), MsgKind::Error, Buttons::Ok);
            }
        } catch (...) {
            platform::Error unknown("Erro desconhecido");
            if (handler_)
                handler_(sender, unknown);
            else
                messageDlg(unknown.what(), MsgKind::Error, Buttons::Ok);
        }
    } catch (const platform::Abort&) {
    } catch (const std::exception& e) {
        // The handler itself failed: nothing may escape into the event loop.
        std::fprintf(stderr, "exception handler failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "exception handler failed\n");
    }
}

void Application::processMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::release(QObject* object) {
    if (!object) return;
    if (auto* f = qobject_cast<Form*>(object)) {
        f->release();
        return;
    }
    object->deleteLater();
}

QString Application::exeDir() const {
    QString d = QCoreApplication::applicationDirPath();
    if (!d.endsWith('/')) d += '/';
    return d;
}

void Application::own(QObject* object) {
    owned_.emplace_back(object);
}

void Application::freeOwned() {
    while (!owned_.empty()) {
        QPointer<QObject> p = owned_.back();
        owned_.pop_back();
        if (!p) continue;
        if (auto* f = qobject_cast<Form*>(p.data()))
            f->free();
        else
            delete p.data();
    }
}

void dispatch(QObject* sender, const std::function<void()>& handler) noexcept {
    if (!handler) return;
    try {
        handler();
    } catch (...) {
        application().handleException(sender, std::current_exception());
    }
}

void setScreenCursor(Cursor c) {
    if (c == g_cursor) return;
    if (g_cursor != Cursor::Default) QApplication::restoreOverrideCursor();
    g_cursor = c;
    if (c != Cursor::Default) QApplication::setOverrideCursor(QCursor(shapeOf(c)));
}

Cursor screenCursor() {
    return g_cursor;
}

void setClipboardText(std::string_view text) {
    application();
    QApplication::clipboard()->setText(qs(text));
}

std::string clipboardText() {
    application();
    return ss(QApplication::clipboard()->text());
}

} // namespace platform::ui
