#pragma once
// What every control of the toolkit shares: its name, hint, colour, the enter/exit,
// click, double-click and key events, and the alignment inside its parent.
#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QWidget>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/application.h"

namespace platform::ui {

using Event = std::function<void()>;
using KeyEvent =
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)>; // Qt::Key codes; 0 drops the key
using KeyPressEvent = std::function<void(char16_t& key)>; // 13 Enter, 27 Esc, 8 backspace; 0 drops the key

// Toolkit colours used by the windows.
namespace colors {
inline const QColor window{255, 255, 255};
inline const QColor btnFace{240, 240, 240};
inline const QColor scrollBar{200, 200, 200};
inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
inline const QColor navy{0, 0, 128};
inline const QColor red{255, 0, 0};
inline const QColor grayText{109, 109, 109};
inline const QColor menu{240, 240, 240};
// A field that cannot be edited, and the text of a disabled field.
inline const QColor readOnly{240, 240, 240};
inline const QColor disabledText{64, 64, 64};
// A colour written as the toolkit's integer value (0x00BBGGRR), e.g. 6956042.
inline QColor fromValue(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
} // namespace colors

// Alignment of a control inside its parent, as the toolkit arranges it: top and bottom
// controls take the full width in their order, left and right the remaining height,
// the client control the rest. Controls without alignment keep their geometry.
enum class Align { None, Top, Bottom, Left, Right, Client };
void setAlign(QWidget* control, Align align);
Align alignOf(const QWidget* control);
// The size a container needs to show each of its visible children whole: the controls placed
// by position (their right and bottom edges, with a small margin) and the aligned ones (their
// heights and widths along the edges, and what the client one needs in turn). Panels, group
// boxes, page controls and their pages are looked into; other controls count by their size.
QSize contentsSize(const QWidget* container);

// Sets the background colour of a control (edits: the text area). A field (an edit, a memo, a spin
// or date edit, a combo) shows it while it can be edited; see applyFieldLook.
void setColor(QWidget* control, const QColor& color);
// The one look of a field by its state, kept by the application for every field as it is shown,
// made read-only or editable, disabled or enabled: an editable field in its own colour (white when
// the window gave none), one that cannot be edited (read-only or disabled) in the read-only colour
// `colors::readOnly` (or the window's own colour when that is not white), its text black when
// read-only and `colors::disabledText` when disabled, both legible on either background. A combo
// is read-only by `setFieldReadOnly`.
void applyFieldLook(QWidget* field);
// Whether the control is a field that look applies to.
bool isField(const QWidget* control);
// Whether the field takes typing or a choice now (enabled and not read-only).
bool fieldEditable(const QWidget* field);
// Marks a field with no read-only state of its own (a combo) read-only or not, and shows it.
void setFieldReadOnly(QWidget* field, bool readOnly);
QColor colorOf(const QWidget* control);
void setFontColor(QWidget* control, const QColor& color);

// Captions and hints of any component (controls, menu items, tab sheets, forms), by the
// toolkit's meaning of "caption": used by the translation component and by scripts.
std::string captionOf(const QObject* component);
bool setCaptionOf(QObject* component, std::string_view caption);
std::string hintOf(const QObject* component);
bool setHintOf(QObject* component, std::string_view hint);

// True when the control is visible, enabled (with its parents) and takes the focus.
bool canFocus(const QWidget* control);

class Form;
Form* parentForm(const QObject* component);

// Exit errors raised while code (not the user) moves the focus are handed to that code.
namespace detail {
struct ExitCapture {
    bool active = false;
    std::exception_ptr error;
};
ExitCapture& exitCapture();
void runExit(QObject* sender, const std::function<void()>& exit);
} // namespace detail

// What the form needs of any control without knowing its Qt class.
class ControlCore {
public:
    virtual ~ControlCore() = default;
    virtual void flushExit() = 0;
    virtual bool entered() const = 0;
    // A control made of inner focusable parts (a radio group) is one stop for Enter and Tab.
    virtual bool composite() const { return false; }
    // The inner part that takes the focus when the control is entered (null: any).
    virtual QWidget* focusPart() const { return nullptr; }
};

// A control that moves its focused column on Enter (the data-aware grid).
class ColumnNavigable {
public:
    virtual ~ColumnNavigable() = default;
    virtual void moveToNextColumn() = 0;
};

// The event plumbing of a control over a Qt widget class.
template <class Base> class Control : public Base, public ControlCore {
public:
    template <class... A>
    explicit Control(QWidget* parent, std::string_view name, A&&... args)
        : Base(std::forward<A>(args)..., parent) {
        this->setObjectName(qs(name));
    }

    Event onEnter, onExit, onClick, onDblClick;
    KeyEvent onKeyDown;
    KeyPressEvent onKeyPress;

    std::string name() const { return ss(this->objectName()); }
    std::string hint() const { return ss(this->toolTip()); }
    void setHint(std::string_view h) { this->setToolTip(qs(h)); }
    void setColor(const QColor& c) { platform::ui::setColor(this, c); }
    QColor color() const { return colorOf(this); }
    void setAlign(Align a) { platform::ui::setAlign(this, a); }
    void setBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    bool canFocus() const { return platform::ui::canFocus(this); }
    // Without a tab stop the control is left out of Enter and Tab moves (a click still focuses it).
    void setTabStop(bool on) { this->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }
    bool tabStop() const { return (this->focusPolicy() & Qt::TabFocus) != 0; }

    // Runs the exit step now when the control was entered and has not been left
    // (used when code takes the focus away from an inactive window).
    void flushExit() override {
        if (entered_) leave();
    }
    bool entered() const override { return entered_; }

protected:
    // Data-aware controls write their value here, before the exit event.
    virtual void doExit() {
        if (onExit) onExit();
    }
    virtual void doEnter() {
        if (onEnter) onEnter();
    }
    // Controls whose click is a mouse release on the control (labels, edits, panels).
    bool mouseClicks_ = false;

    void focusInEvent(QFocusEvent* e) override {
        Base::focusInEvent(e);
        if (entered_) return;
        entered_ = true;
        dispatch(this, [this] { doEnter(); });
    }
    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
        if (entered_) leave();
    }
    void keyPressEvent(QKeyEvent* e) override {
        int key = e->key();
        bool dropped = false;
        if (onKeyDown) {
            dispatch(this, [&] { onKeyDown(key, e->modifiers()); });
            dropped = key == 0;
        }
        if (!dropped && onKeyPress) {
            char16_t ch = keyChar(e);
            if (ch != 0) {
                dispatch(this, [&] { onKeyPress(ch); });
                dropped = ch == 0;
            }
        }
        if (dropped) {
            e->accept();
            return;
        }
        Base::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Base::mouseReleaseEvent(e);
        if (mouseClicks_ && e->button() == Qt::LeftButton && onClick && this->rect().contains(e->pos()))
            dispatch(this, onClick);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Base::mouseDoubleClickEvent(e);
        if (onDblClick) dispatch(this, onDblClick);
    }

public:
    static char16_t keyChar(const QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
        }
        const QString t = e->text();
        return t.isEmpty() ? char16_t(0) : char16_t(t.at(0).unicode());
    }

private:
    void leave() {
        entered_ = false;
        detail::runExit(this, [this] { doExit(); });
    }
    bool entered_ = false;
};

} // namespace platform::ui
