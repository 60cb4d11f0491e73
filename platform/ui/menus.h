#pragma once
// Menus: items with captions, shortcuts and separators, pop-up menus of a form or a
// control, and the form's main menu. The shortcuts of a pop-up menu's items work, with
// the menu closed, while the focus is in a control the menu is attached to (the form
// itself for the form's menu), and they take precedence over the control's own keys. A tool bar button and
// its menu item run one handler: bind the item to the button (`Novo1->onClick = [this]{ B_Novo->click(); }`).
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

namespace platform::ui {

// Shortcut text of the toolkit: "Ins", "Ctrl+Del", "Alt+Enter", "Ctrl+F", "Esc", "F3",
// "Alt+F4", "Enter". Empty: none. Raises platform::Error on a text it cannot read.
QKeySequence shortCut(std::string_view text);

class PopupMenu;

class MenuItem : public QAction {
    Q_OBJECT
public:
    // A separator has the caption "-".
    MenuItem(QObject* parent, std::string_view name, std::string_view caption = {},
             std::string_view shortcut = {});
    std::string name() const { return ss(objectName()); }
    std::string caption() const { return ss(text()); }
    void setCaption(std::string_view c);
    void setShortCut(std::string_view s) { setShortcut(shortCut(s)); }
    bool isSeparatorItem() const { return isSeparator(); }
    // Runs the handler now (also when the item is disabled or hidden); errors reach the caller.
    void click();
    Event onClick;
    // The item stands for a control (a toolbar button whose click its handler runs): it is
    // enabled exactly while the control is, so its shortcut and its menu entry obey the
    // control's state. Passing nullptr ends the link.
    void standFor(QWidget* control);
    QWidget* standsFor() const { return control_; }

    // Sub-items (an item with sub-items opens a sub-menu).
    MenuItem* add(std::string_view name, std::string_view caption, std::string_view shortcut = {});
    MenuItem* addSeparator(std::string_view name = {});
    std::vector<MenuItem*> items() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* sub_ = nullptr;
    QWidget* control_ = nullptr;
    QMetaObject::Connection controlGone_;
};

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    // `owner`: the window (or control) the menu belongs to.
    PopupMenu(QWidget* owner, std::string_view name);
    std::string name() const { return ss(objectName()); }
    MenuItem* add(std::string_view name, std::string_view caption, std::string_view shortcut = {});
    MenuItem* addSeparator(std::string_view name = {});
    std::vector<MenuItem*> items() const;
    // Shows this menu on a right click of `control` (the toolkit's PopupMenu property) and
    // makes the items' shortcuts work inside it.
    void attachTo(QWidget* control);
    Event onPopup;

private:
    QWidget* owner_;
    std::vector<QPointer<QWidget>> attached_;
};

class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    MainMenu(QWidget* form, std::string_view name);
    MenuItem* add(std::string_view name, std::string_view caption);
};

} // namespace platform::ui
