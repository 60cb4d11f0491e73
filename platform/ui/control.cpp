#include "platform/ui/control.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

#include "platform/ui/form.h"

namespace platform::ui {

namespace {

const char* kAlign = "obxAlign";

// Arranges the aligned children of a container the way the toolkit does.
class AlignLayout : public QLayout {
public:
    explicit AlignLayout(QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
        setSizeConstraint(QLayout::SetNoConstraint);
    }
    ~AlignLayout() override {
        while (!items_.isEmpty())
            delete items_.takeFirst();
    }
    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < items_.size() ? items_.at(i) : nullptr; }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    QSize sizeHint() const override { return parentWidget() ? parentWidget()->size() : QSize(); }
    QSize minimumSize() const override { return QSize(0, 0); }
    Qt::Orientations expandingDirections() const override { return {}; }

    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        QRect rest = r;
        for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
            for (QLayoutItem* item : items_) {
                QWidget* w = item->widget();
                if (!w || w->isHidden() || alignOf(w) != pass) continue;
                switch (pass) {
                case Align::Top: {
                    const int h = w->height();
                    w->setGeometry(rest.left(), rest.top(), rest.width(), h);
                    rest.setTop(rest.top() + h);
                    break;
                }
                case Align::Bottom: {
                    const int h = w->height();
                    w->setGeometry(rest.left(), rest.bottom() - h + 1, rest.width(), h);
                    rest.setBottom(rest.bottom() - h);
                    break;
                }
                case Align::Left: {
                    const int wd = w->width();
                    w->setGeometry(rest.left(), rest.top(), wd, rest.height());
                    rest.setLeft(rest.left() + wd);
                    break;
                }
                case Align::Right: {
                    const int wd = w->width();
                    w->setGeometry(rest.right() - wd + 1, rest.top(), wd, rest.height());
                    rest.setRight(rest.right() - wd);
                    break;
                }
                case Align::Client:
                    w->setGeometry(rest);
                    break;
                case Align::None:
                    break;
                }
            }
        }
    }

private:
    QList<QLayoutItem*> items_;
};

} // namespace

void setAlign(QWidget* control, Align align) {
    if (!control) return;
    control->setProperty(kAlign, static_cast<int>(align));
    QWidget* parent = control->parentWidget();
    if (!parent) return;
    auto* layout = dynamic_cast<AlignLayout*>(parent->layout());
    if (!layout) {
        if (parent->layout()) return; // a container with a layout of its own arranges itself
        layout = new AlignLayout(parent);
    }
    if (layout->indexOf(control) < 0) layout->addWidget(control);
    layout->invalidate();
    layout->activate();
}

Align alignOf(const QWidget* control) {
    const QVariant v = control ? control->property(kAlign) : QVariant();
    return v.isValid() ? static_cast<Align>(v.toInt()) : Align::None;
}

namespace {

// Containers whose children are arranged by this library (positions or alignment).
bool looksInto(const QWidget* w) {
    if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QGroupBox*>(w)) return true;
    if (dynamic_cast<AlignLayout*>(w->layout())) return true;
    if (w->layout()) return false; // a layout of its own sizes it
    const QMetaObject* m = w->metaObject();
    return m->className() == QByteArray("platform::ui::Panel") ||
           m->className() == QByteArray("platform::ui::TabSheet") || m == &QWidget::staticMetaObject ||
           m == &QFrame::staticMetaObject;
}

QSize needOf(const QWidget* w) {
    return looksInto(w) ? contentsSize(w).expandedTo(w->minimumSize()) : w->size();
}

} // namespace

QSize contentsSize(const QWidget* container) {
    if (!container) return {};
    if (auto* tabs = qobject_cast<const QTabWidget*>(container)) {
        // Every page counts, shown or not: the user turns to each of them.
        QSize pages;
        for (int i = 0; i < tabs->count(); ++i)
            if (const QWidget* page = tabs->widget(i)) pages = pages.expandedTo(contentsSize(page));
        const QWidget* bar = tabs->tabBar();
        const int barHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
        return QSize(pages.width() + 4, pages.height() + barHeight + 4);
    }
    constexpr int kMargin = 4;
    int placedRight = 0, placedBottom = 0;
    int top = 0, bottom = 0, left = 0, right = 0;
    int acrossWidth = 0; // what top and bottom controls need across
    int alongHeight = 0; // what left and right controls need down
    QSize client;
    for (const QObject* o : container->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden()) continue;
        if (w->testAttribute(Qt::WA_DontShowOnScreen)) continue;
        switch (alignOf(w)) {
        case Align::None:
            if (container->layout() && !dynamic_cast<AlignLayout*>(container->layout())) break;
            placedRight = std::max(placedRight, w->x() + needOf(w).width() + kMargin);
            placedBottom = std::max(placedBottom, w->y() + needOf(w).height() + kMargin);
            break;
        case Align::Top:
            top += w->height();
            acrossWidth = std::max(acrossWidth, needOf(w).width());
            break;
        case Align::Bottom:
            bottom += w->height();
            acrossWidth = std::max(acrossWidth, needOf(w).width());
            break;
        case Align::Left:
            left += w->width();
            alongHeight = std::max(alongHeight, needOf(w).height());
            break;
        case Align::Right:
            right += w->width();
            alongHeight = std::max(alongHeight, needOf(w).height());
            break;
        case Align::Client:
            client = client.expandedTo(needOf(w));
            break;
        }
    }
    const int width = std::max({placedRight, acrossWidth, left + right + client.width()});
    const int height = std::max(placedBottom, top + bottom + std::max(alongHeight, client.height()));
    return QSize(width, height);
}

void setColor(QWidget* control, const QColor& color) {
    if (!control) return;
    control->setProperty("obxColor", color);
    control->setAutoFillBackground(true);
    if (isField(control)) return applyFieldLook(control);
    QPalette p = control->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Button, color);
    control->setPalette(p);
}

bool isField(const QWidget* w) {
    if (!w) return false;
    // The edit inside a combo or a spin box is its control's.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

bool fieldEditable(const QWidget* w) {
    if (!w || !w->isEnabled()) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return !m->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return !w->property("obxReadOnly").toBool();
}

void applyFieldLook(QWidget* w) {
    if (!isField(w)) return;
    const QVariant propria = w->property("obxColor");
    const QColor cor = propria.isValid() ? propria.value<QColor>() : colors::window;
    const QColor fundo = fieldEditable(w) ? cor : cor != colors::window ? cor : colors::readOnly;
    QPalette p = w->palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(grupo, QPalette::Base, fundo);
        p.setColor(grupo, QPalette::Button, fundo);
        if (propria.isValid()) p.setColor(grupo, QPalette::Window, fundo);
    }
    for (const auto papel : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(QPalette::Disabled, papel, colors::disabledText);
    if (p == w->palette()) return;
    w->setPalette(p);
}

void setFieldReadOnly(QWidget* w, bool readOnly) {
    if (!w || w->property("obxReadOnly").toBool() == readOnly) return applyFieldLook(w);
    w->setProperty("obxReadOnly", readOnly);
    applyFieldLook(w);
    w->update();
}

QColor colorOf(const QWidget* control) {
    if (!control) return {};
    const QVariant v = control->property("obxColor");
    if (v.isValid()) return v.value<QColor>();
    return control->palette().color(QPalette::Base);
}

void setFontColor(QWidget* control, const QColor& color) {
    if (!control) return;
    QPalette p = control->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    control->setPalette(p);
}

std::string captionOf(const QObject* c) {
    if (!c) return {};
    if (c->metaObject()->indexOfProperty("caption") >= 0) return ss(c->property("caption").toString());
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return ss(b->text());
    if (auto* l = qobject_cast<const QLabel*>(c)) return ss(l->text());
    if (auto* g = qobject_cast<const QGroupBox*>(c)) return ss(g->title());
    if (auto* a = qobject_cast<const QAction*>(c)) return ss(a->text());
    if (auto* w = qobject_cast<const QWidget*>(c); w && w->isWindow()) return ss(w->windowTitle());
    return {};
}

bool setCaptionOf(QObject* c, std::string_view caption) {
    if (!c) return false;
    if (c->metaObject()->indexOfProperty("caption") >= 0) return c->setProperty("caption", qs(caption));
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(qs(caption));
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(qs(caption));
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        g->setTitle(qs(caption));
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setText(qs(caption));
    else if (auto* w = qobject_cast<QWidget*>(c); w && w->isWindow())
        w->setWindowTitle(qs(caption));
    else
        return false;
    return true;
}

std::string hintOf(const QObject* c) {
    if (auto* a = qobject_cast<const QAction*>(c)) return ss(a->toolTip());
    if (auto* w = qobject_cast<const QWidget*>(c)) return ss(w->toolTip());
    return {};
}

bool setHintOf(QObject* c, std::string_view hint) {
    if (auto* a = qobject_cast<QAction*>(c))
        a->setToolTip(qs(hint));
    else if (auto* w = qobject_cast<QWidget*>(c))
        w->setToolTip(qs(hint));
    else
        return false;
    return true;
}

bool canFocus(const QWidget* w) {
    if (!w || w->focusPolicy() == Qt::NoFocus) return false;
    if (!w->isEnabled()) return false;
    // Visible with every parent up to its window (the window itself may still be hidden).
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (p->isHidden()) return false;
    return true;
}

Form* parentForm(const QObject* c) {
    for (const QObject* o = c; o; o = o->parent())
        if (auto* f = qobject_cast<const Form*>(o)) return const_cast<Form*>(f);
    return nullptr;
}

namespace detail {

ExitCapture& exitCapture() {
    static ExitCapture c;
    return c;
}

void runExit(QObject* sender, const std::function<void()>& exit) {
    try {
        exit();
    } catch (...) {
        ExitCapture& cap = exitCapture();
        if (cap.active) {
            if (!cap.error) cap.error = std::current_exception();
            return;
        }
        // The user left the control: the focus goes back to it and the error is shown.
        if (QPointer<QWidget> w = qobject_cast<QWidget*>(sender)) {
            QTimer::singleShot(0, w, [w] {
                if (w) w->setFocus(Qt::OtherFocusReason);
            });
        }
        application().handleException(sender, std::current_exception());
    }
}

} // namespace detail

} // namespace platform::ui
