#pragma once
// Data-aware controls: each shows the field `dataField` of the current row of its data
// source, enters edit state when the user changes it (auto-edit), writes its value back
// when the focus leaves it, when the window clears its active control and before a post,
// and is read-only while the source cannot edit. Cancel brings the stored value back.
//
//     DBEdit2 = new DBEdit(Panel1, "DBEdit2");
//     DBEdit2->setDataSource(DS_MainTable);
//     DBEdit2->setDataField("NOME_CONTADOR");
#include <optional>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"

namespace platform::ui {

// What every data-aware control offers.
class DataAware {
public:
    virtual ~DataAware() = default;
    DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(DataSource* ds) { link_.setDataSource(ds); }
    std::string dataField() const { return link_.fieldName(); }
    void setDataField(std::string_view name) { link_.setFieldName(name); }
    db::Field* field() const { return link_.field(); }
    bool readOnly() const { return link_.readOnly; }
    // Writes the control's pending value into the field now (errors propagate).
    void updateRecord() { link_.updateRecord(); }
    FieldDataLink& dataLink() { return link_; }

protected:
    FieldDataLink link_;
};

class DBEdit : public Control<QLineEdit>, public DataAware {
    Q_OBJECT
public:
    DBEdit(QWidget* parent, std::string_view name);
    std::string text() const { return ss(QLineEdit::text()); }
    // Text as if typed by the user (enters edit state, writes on exit).
    void setText(std::string_view t);
    void setReadOnly(bool on);
    void setCharCaseUpper(bool on) { upper_ = on; }
    // Without a call, numeric fields stand at the right and texts at the left.
    void setTextAlign(TextAlign a);
    Event onChange;

protected:
    void doEnter() override;
    void doExit() override;

private:
    void refresh();
    void look();
    bool showing_ = false;
    bool upper_ = false;
    std::optional<TextAlign> align_;
};

class DBMemo : public Control<QPlainTextEdit>, public DataAware {
    Q_OBJECT
public:
    DBMemo(QWidget* parent, std::string_view name);
    std::string text() const { return ss(toPlainText()); }
    void setText(std::string_view t);
    void setReadOnly(bool on);
    Event onChange;

protected:
    void doExit() override;

private:
    void refresh();
    bool showing_ = false;
};

class DBCheckBox : public Control<QCheckBox>, public DataAware {
    Q_OBJECT
public:
    DBCheckBox(QWidget* parent, std::string_view name, std::string_view caption = {});
    std::string caption() const { return ss(QCheckBox::text()); }
    void setCaption(std::string_view c) { QCheckBox::setText(qs(c)); }
    // Field values for the two states (several checked values may be separated by ";").
    std::string valueChecked = "1";
    std::string valueUnchecked = "0";
    bool checked() const { return isChecked(); }
    // As a user click: enters edit state and writes the value.
    void setChecked(bool on);
    void setReadOnly(bool on);

private:
    void refresh();
    bool showing_ = false;
};

class DBComboBox : public Control<QComboBox>, public DataAware {
    Q_OBJECT
public:
    DBComboBox(QWidget* parent, std::string_view name, ComboStyle style = ComboStyle::DropDownList);
    void setItems(const std::vector<std::string>& items);
    // Items that show a text and store a value ("(10) - ICMS a recolher" stores "10"); a
    // numeric field matches an item by number. Without values the text is stored.
    void setItems(const std::vector<std::string>& texts, const std::vector<std::string>& values);
    void addItem(std::string_view text, std::string_view value);
    using QComboBox::addItem;
    std::vector<std::string> items() const;
    void setSorted(bool on);
    std::string text() const { return ss(currentText()); }
    // What a choice writes into the field: the item's value, else its text.
    std::string value() const;
    // The item of a stored field value (-1: none).
    int indexOfValue(const Variant& stored) const;
    // As a user choice: enters edit state and writes the value.
    void setText(std::string_view t);
    void setReadOnly(bool on);
    Event onChange;

protected:
    void doExit() override;
    void showEvent(QShowEvent* e) override;
    // Read-only (a list of choices): drawn as a read-only edit, its text without the arrow.
    void paintEvent(QPaintEvent* e) override;

private:
    void refresh();
    void userChanged();
    bool showing_ = false;
    bool sorted_ = false;
};

// A combo showing the `listField` of the rows of `listSource`, keyed by `keyField`.
// Bound to a field, a choice writes the key into it; without a field, a choice moves the
// list data set to the chosen row.
class DBLookupComboBox : public Control<QComboBox>, public DataAware {
    Q_OBJECT
public:
    DBLookupComboBox(QWidget* parent, std::string_view name);
    void setListSource(DataSource* ds);
    DataSource* listSource() const { return listLink_.dataSource(); }
    std::string keyField;
    std::string listField;
    void setFields(std::string_view key, std::string_view list);
    Variant keyValue() const;
    // Selects the row of that key (the user's choice when `asUser`).
    void setKeyValue(const Variant& key, bool asUser = false);
    std::string text() const { return ss(currentText()); }
    void setReadOnly(bool on);
    void reloadList();
    Event onChange;  // the user chose a row
    Event onCloseUp; // the list closed

protected:
    void hidePopup() override;
    // Read-only: drawn as a read-only edit, its text without the arrow.
    void paintEvent(QPaintEvent* e) override;

private:
    void refresh();
    void chose(int index);
    class ListLink : public DataLink {
    public:
        DBLookupComboBox* owner = nullptr;
        void activeChanged() override { owner->reloadList(); }
        void dataSetChanged() override { owner->reloadList(); }
    } listLink_;
    std::vector<Variant> keys_;
    bool showing_ = false;
};

class DBRadioGroup : public RadioGroup, public DataAware {
    Q_OBJECT
public:
    DBRadioGroup(QWidget* parent, std::string_view name, std::string_view caption = {});
    // The items; the choice shown follows the field at once.
    void setItems(const std::vector<std::string>& items);
    // Field values by item (empty: the items' texts). A numeric field matches an item by
    // number, a text field by its exact text. Prefer setValues, which shows the row's choice
    // at once; a direct assignment takes effect at the next data change or show.
    std::vector<std::string> values;
    void setValues(std::vector<std::string> v);
    std::string value() const;
    // As a user choice.
    void setValue(std::string_view v);
    void setReadOnly(bool on);
    // The item of a stored field value (-1: none).
    int indexOfValue(const Variant& stored) const;

protected:
    void changed() override;
    void showEvent(QShowEvent* e) override;

private:
    void refresh();
    bool showing_ = false;
};

class DBDateEdit : public DateEdit, public DataAware {
    Q_OBJECT
public:
    DBDateEdit(QWidget* parent, std::string_view name);
    // As typed by the user (empty: Null).
    void setDate(std::optional<platform::DateTime> d);
    void setReadOnly(bool on);

protected:
    void doExit() override;

private:
    void refresh();
    bool showing_ = false;
};

class DBImage : public Image, public DataAware {
    Q_OBJECT
public:
    DBImage(QWidget* parent, std::string_view name);
    // Writes the file's bytes into the field.
    void loadPicture(const std::string& path);

private:
    void refresh();
};

enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

// The navigator: buttons that move, insert, delete, edit, post, cancel and refresh the
// data set; their enabled states follow it.
class DBNavigator : public Control<QFrame> {
    Q_OBJECT
public:
    DBNavigator(QWidget* parent, std::string_view name);
    void setDataSource(DataSource* ds) { link_.setDataSource(ds); }
    DataSource* dataSource() const { return link_.dataSource(); }
    void setVisibleButtons(const std::vector<NavButton>& buttons);
    // Asks "Excluir registro?" (confirmation, OK/Cancel) before a delete.
    bool confirmDelete = true;
    // Runs the button's action (as a click on it); errors reach the caller.
    void btnClick(NavButton b);
    QToolButton* button(NavButton b) const;
    std::function<void(NavButton)> beforeAction; // may stop the action with platform::Abort
    std::function<void(NavButton)> onClick;      // after the action

private:
    void updateButtons();
    class Link : public DataLink {
    public:
        DBNavigator* nav = nullptr;
        void activeChanged() override { nav->updateButtons(); }
        void stateChanged() override { nav->updateButtons(); }
        void recordChanged(db::Field* f) override {
            if (!f) nav->updateButtons();
        }
        void dataSetChanged() override { nav->updateButtons(); }
    } link_;
    std::vector<QToolButton*> buttons_;
};

} // namespace platform::ui
