#pragma once
// Forms: the windows of the system. A window is a class derived from Form (or from a
// base window) that builds its components in its constructor and overrides the
// handlers it needs, calling the base handler first:
//
//     void FormShow() override { TF_Single_Form5::FormShow(); ... }
//
// Create windows with Form::create<T>(args...): it constructs the object and then runs
// its create event, so the handlers of the most derived class run.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/control.h"

namespace platform::ui {

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWindow };
enum class FormPosition { Designed, ScreenCenter, OwnerFormCenter, MainFormCenter, DefaultPos };
enum class CloseAction { None, Hide, Free, Minimize };
enum class WindowState { Normal, Minimized, Maximized };
struct BorderIcons {
    bool systemMenu = true;
    bool minimize = true;
    bool maximize = true;
};

class Form : public QWidget {
    Q_OBJECT

public:
    // `owner`: the window that owns this one (freed with it) or null for the application.
    explicit Form(QWidget* owner = nullptr, std::string_view name = {});
    ~Form() override;

    template <class T, class... A> static T* create(A&&... args) {
        T* f = new T(std::forward<A>(args)...);
        f->created();
        return f;
    }
    // Runs the create event once (Form::create calls it).
    void created();

    std::string name() const { return ss(objectName()); }
    std::string caption() const { return ss(windowTitle()); }
    void setCaption(std::string_view c) { setWindowTitle(qs(c)); }
    void setClientSize(int width, int height) { resize(width, height); }
    int clientWidth() const { return width(); }
    int clientHeight() const { return height(); }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle b);
    BorderIcons borderIcons() const { return icons_; }
    void setBorderIcons(BorderIcons icons);
    FormPosition position() const { return position_; }
    void setPosition(FormPosition p) { position_ = p; }
    WindowState state() const;
    void setState(WindowState s);
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    void setColor(const QColor& c) { platform::ui::setColor(this, c); }

    // Modal run: shows the window and returns once its modal result is set (by a button,
    // by code, or by close(), which gives mrCancel) and the close is allowed.
    ModalResult showModal();
    bool inModalRun() const { return loop_ != nullptr; }
    ModalResult modalResult() const { return modalResult_; }
    void setModalResult(ModalResult r);

    // Modeless show; close() asks the close query and runs the close event, whose
    // action hides (default), frees (deferred) or keeps the window.
    void show();
    bool close();

    // Deferred free: the window is freed once the event loop runs again.
    void release();
    // Frees now: the owned windows first, then the destroy event, then the object.
    void free();

    // Components by name (the Qt objectName), searched among every descendant.
    QObject* findComponent(std::string_view name) const;
    template <class T> T* find(std::string_view name) const { return qobject_cast<T*>(findComponent(name)); }
    // Every component of the window in creation order (descendant widgets, menus, items,
    // data sources...).
    std::vector<QObject*> components() const;

    // The control that has (or will get) the focus; setting null takes the focus away
    // so that a data-aware control writes its value into its field. An error raised by
    // that write (or by the control's exit event) reaches the caller.
    QWidget* activeControl() const;
    void setActiveControl(QWidget* control);
    // Moves the focus to the next (or previous) control in tab order from `current`.
    void selectNext(QWidget* current, bool forward = true);
    // Sets the tab order of the given controls, in that order.
    static void setTabOrder(std::initializer_list<QWidget*> controls);
    static void setTabOrder(QWidget* first, QWidget* second) { QWidget::setTabOrder(first, second); }

    // The Enter-key rule of the windows, for a key-press handler: in a data-aware grid
    // Enter moves to the next column (wrapping to the first; the key passes); in a memo
    // (when `memoKeepsEnter`) it passes to break the line; elsewhere the key is dropped
    // and the focus moves to the next control. Returns true when it acted.
    bool navigateOnEnter(char16_t& key, bool memoKeepsEnter = true);

    // Events; each is bound to the virtual handler of the same name. A window may
    // rebind or detach one (set it to nullptr).
    Event onCreate, onShow, onActivate, onDestroy;
    std::function<void(CloseAction&)> onClose;
    std::function<void(bool&)> onCloseQuery;
    KeyEvent onKeyDown;
    KeyPressEvent onKeyPress;

    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose(CloseAction& action) { (void)action; }
    virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
    virtual void FormDestroy() {}
    virtual void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
        (void)key;
        (void)modifiers;
    }
    virtual void FormKeyPress(char16_t& key) { (void)key; }

    // Saves the window's image to a PNG file (also offscreen). Raises platform::IoError.
    void saveScreenshot(const std::string& path);

signals:
    void modalShown(platform::ui::Form* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool closeQuery();
    void placeOnScreen();
    void applyFlags();

    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    BorderIcons icons_;
    FormPosition position_ = FormPosition::Designed;
    bool keyPreview_ = false;
    bool created_ = false;
    bool freeing_ = false;
    bool placed_ = false;
    bool releasePending_ = false;
    ModalResult modalResult_ = mrNone;
    QEventLoop* loop_ = nullptr;
    bool forceEnd_ = false;

public:
    // Ends a modal run at once with mrAbort, without the close query (the watchdog).
    void abortModal();
};

// Shows a window made for one use modally and frees it, however the run ends (an error out of
// the run is passed on after the window is freed). Returns the modal result.
ModalResult showModalAndFree(Form* form);

} // namespace platform::ui
