#pragma once
// The standard controls the windows use. Each takes its parent and its name (the Qt
// objectName) first: `new Edit(Panel1, "edtCaminho")`. Texts are UTF-8 std::string.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/ui/control.h"

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;

namespace platform::ui {

enum class TextAlign { Left, Right, Center };
Qt::Alignment qtAlign(TextAlign a);

class Label : public Control<QLabel> {
    Q_OBJECT
    Q_PROPERTY(QString caption READ qCaption WRITE setQCaption)
public:
    Label(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(QLabel::text()); }
    void setCaption(std::string_view c) { QLabel::setText(qs(c)); }
    void setAlignment(TextAlign a) { QLabel::setAlignment(qtAlign(a) | Qt::AlignVCenter); }
    // The control the accelerator of the caption focuses.
    void setFocusControl(QWidget* w) { setBuddy(w); }

private:
    QString qCaption() const { return QLabel::text(); }
    void setQCaption(const QString& c) { QLabel::setText(c); }
};

class Edit : public Control<QLineEdit> {
    Q_OBJECT
public:
    Edit(QWidget* parent, std::string_view name);
    std::string text() const { return ss(QLineEdit::text()); }
    // Set from code, the text shows from its first character (not scrolled to its end).
    void setText(std::string_view t) {
        QLineEdit::setText(qs(t));
        if (!hasFocus()) setCursorPosition(0);
    }
    void setTextAlign(TextAlign a) { QLineEdit::setAlignment(qtAlign(a) | Qt::AlignVCenter); }
    void setPasswordChar(bool on) { setEchoMode(on ? Password : Normal); }
    void selectAll() { QLineEdit::selectAll(); }
    Event onChange; // every change of the text, typed or set
};

class Memo : public Control<QPlainTextEdit> {
    Q_OBJECT
public:
    Memo(QWidget* parent, std::string_view name);
    // The whole text; lines end with a line break ("\r\n" when `crlf`).
    std::string text(bool crlf = false) const;
    void setText(std::string_view t);
    std::vector<std::string> lines() const;
    void addLine(std::string_view line);
    void clear() { QPlainTextEdit::clear(); }
    void setWordWrap(bool on) { setLineWrapMode(on ? WidgetWidth : NoWrap); }
    void setBorderless();
    Event onChange;
};

class Button : public Control<QPushButton> {
    Q_OBJECT
public:
    Button(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(QPushButton::text()); }
    void setCaption(std::string_view c) { QPushButton::setText(qs(c)); }
    // A button with a modal result closes its modal window with that result.
    ModalResult modalResult = mrNone;
    // Runs the click (the handler, then the modal result) as the toolkit's Click does:
    // also when the button is hidden; errors reach the caller.
    void click();
};

class SpeedButton : public Control<QToolButton> {
    Q_OBJECT
public:
    SpeedButton(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(QToolButton::text()); }
    void setCaption(std::string_view c);
    void setFlat(bool on) { setAutoRaise(on); }
    void setGlyph(const QIcon& icon);
    // Runs the handler now, also while the button is hidden; errors reach the caller.
    void click();
    // On a tool bar the button is never narrower than its caption (with its shortcut letter)
    // in its own font: a width set smaller grows to it.
    void fitCaption();

protected:
    bool event(QEvent* e) override;
};

class CheckBox : public Control<QCheckBox> {
    Q_OBJECT
public:
    CheckBox(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(QCheckBox::text()); }
    void setCaption(std::string_view c) { QCheckBox::setText(qs(c)); }
    bool checked() const { return isChecked(); }
    void setChecked(bool on) { QCheckBox::setChecked(on); }
    // onClick (inherited) runs whenever the checked state changes, by the user or by code.
};

class RadioButton : public Control<QRadioButton> {
    Q_OBJECT
public:
    RadioButton(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(QRadioButton::text()); }
    void setCaption(std::string_view c) { QRadioButton::setText(qs(c)); }
    bool checked() const { return isChecked(); }
    void setChecked(bool on) { QRadioButton::setChecked(on); }
};

class RadioGroup : public Control<QGroupBox> {
    Q_OBJECT
    Q_PROPERTY(QString caption READ qCaption WRITE setQCaption)
public:
    RadioGroup(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(title()); }
    void setCaption(std::string_view c) { setTitle(qs(c)); }
    void setItems(const std::vector<std::string>& items);
    std::vector<std::string> items() const { return items_; }
    int itemIndex() const;        // -1: none chosen
    void setItemIndex(int index); // -1 clears the choice
    void setColumns(int columns);
    QRadioButton* button(int index) const;
    // onClick (inherited) runs whenever the chosen item changes.
    bool composite() const override { return true; }
    QWidget* focusPart() const override;

protected:
    // Runs when the chosen item changes, before onClick (data-aware groups write here).
    virtual void changed() {}
    bool updating_ = false;

private:
    QString qCaption() const { return title(); }
    void setQCaption(const QString& c) { setTitle(c); }
    void rebuild();
    std::vector<std::string> items_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_ = nullptr;
    QGridLayout* grid_ = nullptr;
    int columns_ = 1;
};

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public Control<QComboBox> {
    Q_OBJECT
public:
    ComboBox(QWidget* parent, std::string_view name, ComboStyle style = ComboStyle::DropDownList);
    void setStyle(ComboStyle s);
    void setItems(const std::vector<std::string>& items);
    std::vector<std::string> items() const;
    void addItem(std::string_view item) { QComboBox::addItem(qs(item)); }
    void clear() { QComboBox::clear(); }
    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }
    int indexOf(std::string_view item) const { return findText(qs(item), Qt::MatchExactly); }
    void removeItem(int index) { QComboBox::removeItem(index); }
    std::string text() const { return ss(currentText()); }
    void setText(std::string_view t);
    void setSorted(bool on);
    Event onChange; // the user chose an item or typed
private:
    bool sorted_ = false;
};

class ListBox : public Control<QListWidget> {
    Q_OBJECT
public:
    ListBox(QWidget* parent, std::string_view name);
    void setItems(const std::vector<std::string>& items);
    std::vector<std::string> items() const;
    void addItem(std::string_view item) { QListWidget::addItem(qs(item)); }
    int itemIndex() const { return currentRow(); }
    void setItemIndex(int i) { setCurrentRow(i); }
    void setMultiSelect(bool on) { setSelectionMode(on ? ExtendedSelection : SingleSelection); }
    bool selected(int i) const { return item(i) && item(i)->isSelected(); }
    void setSelected(int i, bool on) {
        if (item(i)) item(i)->setSelected(on);
    }
};

enum class Bevel3D { None, Raised, Lowered };

class Panel : public Control<QFrame> {
    Q_OBJECT
    Q_PROPERTY(QString caption READ qCaption WRITE setQCaption)
public:
    Panel(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(caption_); }
    void setCaption(std::string_view c) {
        caption_ = qs(c);
        update();
    }
    void setBevel(Bevel3D outer);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString qCaption() const { return caption_; }
    void setQCaption(const QString& c) {
        caption_ = c;
        update();
    }
    QString caption_;
};

// A horizontal or vertical line (the toolkit's bevel).
class Bevel : public Control<QFrame> {
    Q_OBJECT
public:
    Bevel(QWidget* parent, std::string_view name, bool horizontal = true);
};

class GroupBox : public Control<QGroupBox> {
    Q_OBJECT
public:
    GroupBox(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(title()); }
    void setCaption(std::string_view c) { setTitle(qs(c)); }
};

class TabSheet;

class PageControl : public Control<QTabWidget> {
    Q_OBJECT
public:
    PageControl(QWidget* parent, std::string_view name);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet* page(int index) const;
    TabSheet* activePage() const;
    void setActivePage(TabSheet* page);
    int activePageIndex() const; // among every page, shown or not
    void setActivePageIndex(int index);
    Event onChange; // the active page changed

private:
    friend class TabSheet;
    void addPage(TabSheet* page);
    void showPage(TabSheet* page, bool visible);
    std::vector<TabSheet*> pages_;
};

// A page of a page control: `new TabSheet(PageControl1, "TabSheet4", "Fechamento")`.
// onShow runs each time the page becomes the shown page.
class TabSheet : public Control<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString caption READ qCaption WRITE setQCaption)
public:
    TabSheet(PageControl* pages, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(caption_); }
    void setCaption(std::string_view c) { setQCaption(qs(c)); }
    bool tabVisible() const { return tabVisible_; }
    void setTabVisible(bool on);
    PageControl* pageControl() const { return pages_; }
    int pageIndex() const;
    Event onShow, onHide;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QString qCaption() const { return caption_; }
    void setQCaption(const QString& c);
    PageControl* pages_;
    QString caption_;
    bool tabVisible_ = true;
};

// A bar that resizes the aligned control before it by dragging.
class Splitter : public Control<QWidget> {
    Q_OBJECT
public:
    Splitter(QWidget* parent, std::string_view name, Align align = Align::Left);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QWidget* neighbour() const;
    QPoint start_;
    int startSize_ = 0;
};

class Image : public Control<QLabel> {
    Q_OBJECT
public:
    Image(QWidget* parent, std::string_view name);
    bool loadFromFile(const std::string& path);
    void setPicture(const QImage& image);
    void loadFromBytes(const std::string& bytes); // PNG, JPEG, BMP...
    void clearPicture();
    bool empty() const;
    void setStretch(bool on);

private:
    void refresh();
    QImage image_;
    bool stretch_ = false;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class StatusBar : public Control<QFrame> {
    Q_OBJECT
public:
    StatusBar(QWidget* parent, std::string_view name);
    void setPanels(const std::vector<int>& widths); // the last panel takes the rest
    int panelCount() const { return static_cast<int>(labels_.size()); }
    std::string panelText(int i) const;
    void setPanelText(int i, std::string_view t);
    std::string simpleText() const { return panelText(0); }
    void setSimpleText(std::string_view t) { setPanelText(0, t); }

private:
    std::vector<QLabel*> labels_;
    QHBoxLayout* row_;
};

// Holds speed buttons (and other controls) left to right; a speed button created with
// the tool bar as parent joins it.
class ToolBar : public Control<QFrame> {
    Q_OBJECT
public:
    ToolBar(QWidget* parent, std::string_view name);
    void addControl(QWidget* w);
    QFrame* addSeparator(std::string_view name = {});
    void setButtonSize(int width, int height);
    QSize buttonSize() const { return buttonSize_; }

protected:
    bool event(QEvent* e) override;

private:
    void fitButtons();
    QHBoxLayout* row_;
    QSize buttonSize_{70, 26};
};

// A date with an empty state: the text "dd/mm/yyyy" or nothing (Null).
class DateEdit : public Control<QLineEdit> {
    Q_OBJECT
public:
    DateEdit(QWidget* parent, std::string_view name);
    std::optional<platform::DateTime> date() const; // nullopt when empty
    // Raises platform::Error when the text is neither empty nor a valid date.
    std::optional<platform::DateTime> checkedDate() const;
    void setDate(std::optional<platform::DateTime> d);
    void clear() { setDate(std::nullopt); }
    bool isEmpty() const;
    std::string text() const { return ss(QLineEdit::text()); }
    void setText(std::string_view t) { QLineEdit::setText(qs(t)); }
    Event onChange;

protected:
    void doExit() override;
};

enum class PickerKind { Date, Time, DateTime };

class DateTimePicker : public Control<QDateTimeEdit> {
    Q_OBJECT
public:
    DateTimePicker(QWidget* parent, std::string_view name, PickerKind kind = PickerKind::Date);
    platform::DateTime dateTime() const;
    void setDateTime(platform::DateTime d);
    platform::DateTime date() const { return dateTime().date(); }
    Event onChange;
};

// A numeric or currency entry: shows the value with group separators and fixed decimals
// when it is not focused; plain while typing.
class CurrencyEdit : public Control<QLineEdit> {
    Q_OBJECT
public:
    CurrencyEdit(QWidget* parent, std::string_view name, int decimals = 2);
    std::string text() const { return ss(QLineEdit::text()); }
    double value() const;
    void setValue(double v);
    int decimals() const { return decimals_; }
    void setDecimals(int d);
    Event onChange;

protected:
    void doEnter() override;
    void doExit() override;

private:
    void showFormatted();
    int decimals_;
    double value_ = 0;
};

// The Qt date of a DateTime and back.
QDate toQDate(platform::DateTime d);
QDateTime toQDateTime(platform::DateTime d);
platform::DateTime fromQDateTime(const QDateTime& d);

} // namespace platform::ui
