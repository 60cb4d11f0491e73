#include "platform/ui/menus.h"

#include <QContextMenuEvent>

#include "platform/core/errors.h"

namespace platform::ui {

QKeySequence shortCut(std::string_view text) {
    if (text.empty()) return {};
    QString t = qs(text).trimmed();
    Qt::KeyboardModifiers mods;
    QStringList parts = t.split('+');
    QString key = parts.takeLast().trimmed();
    if (key.isEmpty() && t.endsWith('+')) key = "+";
    for (const QString& p : parts) {
        const QString m = p.trimmed().toLower();
        if (m == "ctrl")
            mods |= Qt::ControlModifier;
        else if (m == "alt")
            mods |= Qt::AltModifier;
        else if (m == "shift")
            mods |= Qt::ShiftModifier;
        else
            throw platform::Error("Atalho inválido: " + std::string(text));
    }
    const QString k = key.toLower();
    int code = 0;
    static const std::pair<const char*, int> names[] = {
        {"enter", Qt::Key_Return},   {"return", Qt::Key_Return},      {"esc", Qt::Key_Escape},
        {"escape", Qt::Key_Escape},  {"ins", Qt::Key_Insert},         {"insert", Qt::Key_Insert},
        {"del", Qt::Key_Delete},     {"delete", Qt::Key_Delete},      {"home", Qt::Key_Home},
        {"end", Qt::Key_End},        {"pgup", Qt::Key_PageUp},        {"pgdn", Qt::Key_PageDown},
        {"up", Qt::Key_Up},          {"down", Qt::Key_Down},          {"left", Qt::Key_Left},
        {"right", Qt::Key_Right},    {"space", Qt::Key_Space},        {"tab", Qt::Key_Tab},
        {"bksp", Qt::Key_Backspace}, {"backspace", Qt::Key_Backspace}};
    for (const auto& [n, c] : names)
        if (k == n) code = c;
    if (!code && k.size() >= 2 && k[0] == 'f') {
        bool ok = false;
        const int f = k.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 24) code = Qt::Key_F1 + f - 1;
    }
    if (!code && key.size() == 1) code = key.toUpper()[0].unicode();
    if (!code) throw platform::Error("Atalho inválido: " + std::string(text));
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(code)));
}

MenuItem::MenuItem(QObject* parent, std::string_view name, std::string_view caption,
                   std::string_view shortcut)
    : QAction(parent) {
    setObjectName(qs(name));
    setCaption(caption);
    if (!shortcut.empty()) setShortcut(shortCut(shortcut));
    setShortcutContext(Qt::WindowShortcut);
    connect(this, &QAction::triggered, this, [this] {
        dispatch(this, [this] {
            // A shortcut never acts for a control the user could not use.
            if (control_ && !control_->isEnabled()) return;
            click();
        });
    });
}

void MenuItem::standFor(QWidget* control) {
    if (control_) {
        control_->removeEventFilter(this);
        disconnect(controlGone_);
    }
    control_ = control;
    if (!control) return;
    control->installEventFilter(this);
    controlGone_ = connect(control, &QObject::destroyed, this, [this] { control_ = nullptr; });
    setEnabled(control->isEnabled());
}

bool MenuItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && event->type() == QEvent::EnabledChange) setEnabled(control_->isEnabled());
    return QAction::eventFilter(watched, event);
}

void MenuItem::setCaption(std::string_view c) {
    setSeparator(c == "-");
    setText(qs(c));
}

void MenuItem::click() {
    if (onClick) onClick();
}

MenuItem* MenuItem::add(std::string_view name, std::string_view caption, std::string_view shortcut) {
    if (!sub_) {
        sub_ = new QMenu();
        connect(this, &QObject::destroyed, sub_, &QObject::deleteLater);
        setMenu(sub_);
    }
    auto* item = new MenuItem(this, name, caption, shortcut);
    sub_->addAction(item);
    return item;
}

MenuItem* MenuItem::addSeparator(std::string_view name) {
    return add(name, "-");
}

std::vector<MenuItem*> MenuItem::items() const {
    std::vector<MenuItem*> out;
    if (sub_)
        for (QAction* a : sub_->actions())
            if (auto* m = qobject_cast<MenuItem*>(a)) out.push_back(m);
    return out;
}

PopupMenu::PopupMenu(QWidget* owner, std::string_view name) : QMenu(owner), owner_(owner) {
    setObjectName(qs(name));
    connect(this, &QMenu::aboutToShow, this, [this] { dispatch(this, onPopup); });
}

MenuItem* PopupMenu::add(std::string_view name, std::string_view caption, std::string_view shortcut) {
    auto* item = new MenuItem(this, name, caption, shortcut);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(item);
    for (auto& c : attached_)
        if (c) c->addAction(item);
    return item;
}

MenuItem* PopupMenu::addSeparator(std::string_view name) {
    return add(name, "-");
}

std::vector<MenuItem*> PopupMenu::items() const {
    std::vector<MenuItem*> out;
    for (QAction* a : actions())
        if (auto* m = qobject_cast<MenuItem*>(a)) out.push_back(m);
    return out;
}

void PopupMenu::attachTo(QWidget* control) {
    if (!control) return;
    attached_.emplace_back(control);
    for (MenuItem* item : items())
        control->addAction(item);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& p) { popup(control->mapToGlobal(p)); });
}

MainMenu::MainMenu(QWidget* form, std::string_view name) : QMenuBar(form) {
    setObjectName(qs(name));
    resize(form ? form->width() : 200, sizeHint().height());
    setAlign(this, Align::Top);
}

MenuItem* MainMenu::add(std::string_view name, std::string_view caption) {
    auto* item = new MenuItem(this, name, caption);
    addAction(item);
    return item;
}

} // namespace platform::ui
