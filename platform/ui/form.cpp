#include "platform/ui/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "platform/core/errors.h"
#include "platform/ui/scripting.h"

namespace platform::ui {

namespace {
void bringToFront(QWidget* w) {
    static const bool offscreen = QGuiApplication::platformName() == "offscreen";
    if (!offscreen) w->raise(); // the offscreen platform has no stacking order
    w->activateWindow();
}
} // namespace

Form::Form(QWidget* owner, std::string_view name) : QWidget(owner, Qt::Window) {
    application();
    if (!name.empty()) setObjectName(qs(name));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, colors::btnFace);
    setPalette(p);
    setAutoFillBackground(true);
    setWindowTitle(objectName());
    resize(400, 300);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onDestroy = [this] { FormDestroy(); };
    onClose = [this](CloseAction& a) { FormClose(a); };
    onCloseQuery = [this](bool& c) { FormCloseQuery(c); };
    onKeyDown = [this](int& k, Qt::KeyboardModifiers m) { FormKeyDown(k, m); };
    onKeyPress = [this](char16_t& k) { FormKeyPress(k); };
    qApp->installEventFilter(this);
    applyFlags();
}

Form::~Form() {
    if (loop_) loop_->quit();
}

void Form::created() {
    if (created_) return;
    created_ = true;
    dispatch(this, onCreate);
}

void Form::applyFlags() {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
    switch (borderStyle_) {
    case BorderStyle::None:
        f |= Qt::FramelessWindowHint;
        break;
    case BorderStyle::Dialog:
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case BorderStyle::ToolWindow:
    case BorderStyle::SizeToolWindow:
        f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    default:
        f |= Qt::WindowTitleHint;
        break;
    }
    if (borderStyle_ != BorderStyle::None) {
        if (icons_.systemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons_.minimize && borderStyle_ != BorderStyle::Dialog) f |= Qt::WindowMinimizeButtonHint;
        if (icons_.maximize && borderStyle_ != BorderStyle::Dialog) f |= Qt::WindowMaximizeButtonHint;
    }
    const bool wasVisible = isVisible();
    setWindowFlags(f);
    if (wasVisible) QWidget::show();
}

void Form::setBorderStyle(BorderStyle b) {
    borderStyle_ = b;
    applyFlags();
}

void Form::setBorderIcons(BorderIcons icons) {
    icons_ = icons;
    applyFlags();
}

WindowState Form::state() const {
    const auto s = QWidget::windowState();
    if (s & Qt::WindowMaximized) return WindowState::Maximized;
    if (s & Qt::WindowMinimized) return WindowState::Minimized;
    return WindowState::Normal;
}

void Form::setState(WindowState s) {
    switch (s) {
    case WindowState::Normal:
        QWidget::setWindowState(Qt::WindowNoState);
        break;
    case WindowState::Minimized:
        QWidget::setWindowState(Qt::WindowMinimized);
        break;
    case WindowState::Maximized:
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QWidget::setWindowState(Qt::WindowMaximized);
        break;
    }
}

void Form::placeOnScreen() {
    if (placed_) return;
    placed_ = true;
    // The window opens at least as large as its controls need: none is cut at the edge.
    if (state() == WindowState::Normal) {
        const QSize need = size().expandedTo(contentsSize(this));
        if (need != size()) {
            if (minimumSize() == maximumSize())
                setFixedSize(need);
            else
                resize(need);
        }
    }
    if (position_ == FormPosition::ScreenCenter || position_ == FormPosition::MainFormCenter ||
        position_ == FormPosition::OwnerFormCenter) {
        QRect area;
        if (position_ == FormPosition::OwnerFormCenter && parentWidget())
            area = parentWidget()->window()->geometry();
        else if (QScreen* s = QGuiApplication::primaryScreen())
            area = s->availableGeometry();
        if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
    }
    if ((borderStyle_ == BorderStyle::Single || borderStyle_ == BorderStyle::Dialog ||
         borderStyle_ == BorderStyle::ToolWindow) &&
        state() == WindowState::Normal)
        setFixedSize(size());
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    placeOnScreen();
    dispatch(this, onShow);
}

void Form::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) dispatch(this, onActivate);
}

void Form::closeEvent(QCloseEvent* e) {
    // The window's close box: the toolkit's close, with its question and its action.
    e->ignore();
    QTimer::singleShot(0, this, [this] { close(); });
}

bool Form::closeQuery() {
    bool canClose = true;
    bool failed = true;
    dispatch(this, [&] {
        if (onCloseQuery) onCloseQuery(canClose);
        failed = false;
    });
    return canClose && !failed;
}

ModalResult showModalAndFree(Form* form) {
    ModalResult r = mrNone;
    try {
        r = form->showModal();
    } catch (...) {
        form->free();
        throw;
    }
    form->free();
    return r;
}

ModalResult Form::showModal() {
    if (loop_) throw platform::Error("A janela \"" + name() + "\" já está em execução modal.");
    QPointer<Form> self(this);
    QEventLoop loop;
    loop_ = &loop;
    forceEnd_ = false;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QWidget::show();
    if (!self) return mrCancel;
    bringToFront(this);
    CloseAction action = CloseAction::Hide;
    if (!detail::modalStarted(*this)) {
        forceEnd_ = true;
        modalResult_ = mrAbort;
    }
    emit modalShown(this);
    while (self) {
        // An event loop that cannot run (the application is quitting) ends the modal run:
        // waiting on would spin without ever handling an event.
        if (modalResult_ == mrNone && loop.exec(QEventLoop::DialogExec) == -1) {
            forceEnd_ = true;
            modalResult_ = mrCancel;
        }
        if (!self) break;
        if (forceEnd_) break;
        if (modalResult_ == mrNone) continue;
        action = CloseAction::None;
        bool failed = true;
        if (closeQuery()) {
            action = CloseAction::Hide;
            dispatch(this, [&] {
                if (onClose) onClose(action);
                failed = false;
            });
            if (failed) action = CloseAction::None;
        }
        if (!self) break;
        if (action != CloseAction::None) break;
        modalResult_ = mrNone;
    }
    if (!self) return mrCancel;
    loop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    const ModalResult r = modalResult_;
    if (action == CloseAction::Free) release();
    return r;
}

void Form::setModalResult(ModalResult r) {
    modalResult_ = r;
    if (loop_ && r != mrNone) loop_->quit();
}

void Form::abortModal() {
    if (!loop_) return;
    forceEnd_ = true;
    modalResult_ = mrAbort;
    loop_->quit();
}

void Form::show() {
    QWidget::show();
    bringToFront(this);
}

bool Form::close() {
    if (loop_) {
        setModalResult(mrCancel);
        return true;
    }
    if (!closeQuery()) return false;
    CloseAction action = CloseAction::Hide;
    bool failed = true;
    dispatch(this, [&] {
        if (onClose) onClose(action);
        failed = false;
    });
    if (failed) return false;
    switch (action) {
    case CloseAction::None:
        return false;
    case CloseAction::Hide:
        hide();
        break;
    case CloseAction::Free:
        hide();
        release();
        break;
    case CloseAction::Minimize:
        showMinimized();
        break;
    }
    return true;
}

void Form::release() {
    if (releasePending_ || freeing_) return;
    releasePending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { free(); }, Qt::QueuedConnection);
}

void Form::free() {
    if (freeing_) return;
    freeing_ = true;
    for (Form* owned : findChildren<Form*>(Qt::FindDirectChildrenOnly))
        owned->free();
    dispatch(this, onDestroy);
    if (loop_) abortModal();
    // Components first, while the window's own members (its data sets) still exist.
    std::vector<QPointer<QObject>> kids;
    for (QObject* c : children())
        kids.emplace_back(c);
    for (auto& c : kids)
        if (c) delete c.data();
    delete this;
}

QObject* Form::findComponent(std::string_view name) const {
    const QString n = qs(name);
    if (n.isEmpty()) return nullptr;
    if (objectName() == n) return const_cast<Form*>(this);
    // Components of owned windows belong to those windows.
    std::vector<const QObject*> pending{this};
    while (!pending.empty()) {
        const QObject* o = pending.back();
        pending.pop_back();
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            QObject* c = *it;
            if (qobject_cast<Form*>(c)) continue;
            if (c->objectName().compare(n, Qt::CaseInsensitive) == 0) return c;
            pending.push_back(c);
        }
    }
    return nullptr;
}

std::vector<QObject*> Form::components() const {
    std::vector<QObject*> out;
    std::vector<const QObject*> stack{this};
    // Depth first, children in creation order.
    std::function<void(const QObject*)> walk = [&](const QObject* o) {
        for (QObject* c : o->children()) {
            if (qobject_cast<Form*>(c)) continue;
            const QString n = c->objectName();
            if (!n.isEmpty() && !n.startsWith("qt_")) out.push_back(c);
            walk(c);
        }
    };
    walk(this);
    return out;
}

namespace {
QWidget* controlOf(QWidget* w) {
    while (w && w->parentWidget() && w->parentWidget()->focusProxy() == w && !w->isWindow())
        w = w->parentWidget();
    return w;
}
} // namespace

QWidget* Form::activeControl() const {
    QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this) w = focusWidget();
    if (!w || w == this) return nullptr;
    return controlOf(w);
}

void Form::setActiveControl(QWidget* control) {
    QWidget* current = QApplication::focusWidget();
    if (!current || current->window() != this) current = focusWidget();
    if (current == this) current = nullptr;
    QPointer<QWidget> previous = current;
    auto& cap = detail::exitCapture();
    const bool outer = !cap.active;
    cap.active = true;
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    else if (current)
        current->clearFocus();
    // An inactive window gets no focus events: leave the control explicitly.
    if (previous && previous != control) {
        if (auto* core = dynamic_cast<ControlCore*>(previous.data()); core && core->entered())
            core->flushExit();
        else if (auto* core2 = dynamic_cast<ControlCore*>(controlOf(previous.data()));
                 core2 && core2->entered())
            core2->flushExit();
    }
    if (!outer) return;
    cap.active = false;
    if (cap.error) {
        std::exception_ptr e = cap.error;
        cap.error = nullptr;
        if (previous && canFocus(previous)) previous->setFocus(Qt::OtherFocusReason);
        std::rethrow_exception(e);
    }
}

namespace {
// The composite control (radio group) that holds `w`, if any.
QWidget* compositeOf(QWidget* w, const QWidget* window) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (auto* core = dynamic_cast<ControlCore*>(p); core && core->composite()) return p;
    return nullptr;
}
} // namespace

void Form::selectNext(QWidget* current, bool forward) {
    QWidget* start = current ? current : (focusWidget() ? focusWidget() : this);
    if (start->focusProxy()) start = start->focusProxy();
    // The control being left, with its inner parts (a radio group's buttons, a grid's view).
    QWidget* leaving = compositeOf(start, this);
    if (!leaving) leaving = controlOf(start);
    QWidget* w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) return;
        if (w->window() != this || w == this) continue;
        if (leaving && (leaving == w || leaving->isAncestorOf(w))) continue;
        if (w->focusProxy()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!canFocus(w)) continue;
        QWidget* target = w;
        if (QWidget* c = compositeOf(w, this)) {
            auto* core = dynamic_cast<ControlCore*>(c);
            if (!canFocus(c) && !c->isEnabled()) continue;
            if (QWidget* part = core->focusPart(); part && canFocus(part)) target = part;
        }
        QWidget* before = QApplication::focusWidget();
        target->setFocus(Qt::TabFocusReason);
        if (before && before != target && before->window() == this && !isActiveWindow()) {
            if (auto* core = dynamic_cast<ControlCore*>(controlOf(before)); core && core->entered())
                core->flushExit();
        }
        return;
    }
}

void Form::setTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous && w) QWidget::setTabOrder(previous, w);
        if (w) previous = w;
    }
}

bool Form::navigateOnEnter(char16_t& key, bool memoKeepsEnter) {
    if (key != 13) return false;
    QWidget* a = activeControl();
    if (auto* grid = dynamic_cast<ColumnNavigable*>(a)) {
        grid->moveToNextColumn();
        return true;
    }
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this) focused = focusWidget();
    if (memoKeepsEnter && (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused)))
        return true;
    key = 0;
    selectNext(a ? a : focused, true);
    return true;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // A menu shortcut active where the focus is wins over the control's own use of the
        // key (an edit's Ctrl+Del, Home...), as in the toolkit.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this) return false;
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
            for (QAction* a : p->actions())
                if (a->isEnabled() && a->shortcut() == keys &&
                    (a->shortcutContext() != Qt::WindowShortcut || p == this)) {
                    event->ignore(); // not overridden: the shortcut runs
                    return true;
                }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !keyPreview_) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    // A key event climbs the parents of its target: the form sees it once, at the
    // control that has the focus (or at the first receiver when none has it).
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == this) {
        if (w != focused) return false;
    } else {
        static QEvent* lastEvent = nullptr;
        static QPointer<QWidget> lastTarget;
        if (event == lastEvent && lastTarget && w != lastTarget && w->isAncestorOf(lastTarget)) return false;
        lastEvent = event;
        lastTarget = w;
    }
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = ke->key();
    if (onKeyDown) {
        dispatch(this, [&] { onKeyDown(key, ke->modifiers()); });
        if (key == 0) return true;
    }
    char16_t ch = Control<QWidget>::keyChar(ke);
    // Ctrl+Enter is a line feed, as in the toolkit: no move to the next control or column.
    if (ch == 13 && (ke->modifiers() & Qt::ControlModifier)) ch = 10;
    if (ch != 0 && onKeyPress) {
        dispatch(this, [&] { onKeyPress(ch); });
        if (ch == 0) return true;
    }
    return false;
}

void Form::saveScreenshot(const std::string& path) {
    const QString p = qs(path);
    QDir().mkpath(QFileInfo(p).absolutePath());
    ensurePolished();
    if (QLayout* l = layout()) l->activate();
    const QPixmap pix = grab();
    if (pix.isNull() || !pix.save(p, "PNG"))
        throw platform::IoError(path, "não foi possível gravar a imagem");
}

} // namespace platform::ui
