#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

#include "platform/ui/dialogs.h"

#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/field.h"

namespace platform::ui {

namespace {

// A combo that cannot be changed, drawn as a read-only edit: the read-only panel and the chosen
// text, no arrow to invite a click. False when the combo draws itself.
bool pintaSomenteLeitura(QComboBox* c) {
    if (c->isEditable() || fieldEditable(c) || !c->isEnabled()) return false;
    QPainter p(c);
    QStyleOptionFrame o;
    o.initFrom(c);
    o.lineWidth = 1;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    c->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, c);
    p.setPen(c->palette().color(QPalette::Text));
    const QRect r = c->rect().adjusted(4, 0, -4, 0);
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
               c->fontMetrics().elidedText(c->currentText(), Qt::ElideRight, r.width()));
    return true;
}

} // namespace

namespace {

// Runs `f` with `flag` set (the control is showing the field, not the user typing).
template <class F> void showing(bool& flag, F f) {
    const bool was = flag;
    flag = true;
    try {
        f();
    } catch (...) {
        flag = was;
        throw;
    }
    flag = was;
}

bool matchesChecked(const std::string& value, const std::string& checked) {
    const QString v = qs(value);
    for (const QString& c : qs(checked).split(';'))
        if (v.compare(c, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A field that has a current row to read.
db::Field* readable(db::Field* f) {
    if (!f) return nullptr;
    db::Query& q = f->dataSet();
    if (q.state() == db::DataSetState::Insert || q.state() == db::DataSetState::Edit) return f;
    return q.active() && !q.isEmpty() && q.recNo() > 0 ? f : nullptr;
}

// The first key the user types into a bound line edit puts the data set into edit state,
// which shows the field again: the typed text and the cursor are put back. False when the
// data set cannot be edited.
bool editKeepingTyped(QLineEdit* edit, FieldDataLink& link, bool& showingFlag) {
    if (link.editing()) return true;
    const QString typed = edit->text();
    const int pos = edit->cursorPosition();
    bool ok = false;
    showing(showingFlag, [&] { ok = link.edit(); });
    if (!ok) return false;
    if (edit->text() != typed) {
        showing(showingFlag, [&] { edit->setText(typed); });
        edit->setCursorPosition(pos);
    }
    return true;
}

std::string firstValue(const std::string& values) {
    const auto p = values.find(';');
    return p == std::string::npos ? values : values.substr(0, p);
}

} // namespace

// ---- DBEdit ----

DBEdit::DBEdit(QWidget* parent, std::string_view name) : Control(parent, name) {
    link_.control = this;
    mouseClicks_ = true;
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { look(); };
    link_.onUpdateData = [this] {
        if (db::Field* f = field()) f->setAsString(text());
    };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (showing_) return;
        dispatch(this, [this] {
            if (!editKeepingTyped(this, link_, showing_)) {
                refresh();
                QApplication::beep();
                return;
            }
            if (upper_) {
                const int pos = cursorPosition();
                showing(showing_, [&] { QLineEdit::setText(QLineEdit::text().toUpper()); });
                setCursorPosition(pos);
            }
            link_.setModified();
        });
    });
    connect(this, &QLineEdit::textChanged, this, [this] { dispatch(this, onChange); });
    look();
}

void DBEdit::setText(std::string_view t) {
    if (!link_.editing() && !link_.edit()) return;
    showing(showing_, [&] { QLineEdit::setText(qs(t)); });
    link_.setModified();
}

void DBEdit::setReadOnly(bool on) {
    link_.readOnly = on;
    look();
}

void DBEdit::setTextAlign(TextAlign a) {
    align_ = a;
    look();
}

void DBEdit::look() {
    db::Field* f = field();
    QLineEdit::setReadOnly(!link_.canModify());
    // Amounts and numbers stand at the right, as on paper, unless the window says otherwise.
    const bool numeric =
        f && (f->dataType() == db::FieldType::Float || f->dataType() == db::FieldType::Integer);
    const TextAlign a = align_ ? *align_ : (numeric ? TextAlign::Right : TextAlign::Left);
    QLineEdit::setAlignment(qtAlign(a) | Qt::AlignVCenter);
    // No maximum length from the column: a pasted text would be cut without a word. What was
    // typed reaches the field whole; a text longer than its column is refused on posting, naming
    // the field and its limit.
}

void DBEdit::refresh() {
    if (showing_ && link_.modified()) return;
    db::Field* f = readable(field());
    QString t;
    // The display format holds in every state of the data set (a row being edited shows
    // "2.129.331,08" like a row in browse); only the focused edit shows the plain value to type.
    const bool focused = hasFocus();
    if (f) t = qs(focused ? f->asString() : f->displayText());
    showing(showing_, [&] {
        QLineEdit::setText(t);
        if (!focused) setCursorPosition(0); // the text shows from its first character
    });
    link_.reset();
    look();
}

void DBEdit::doEnter() {
    if (!link_.modified()) refresh();
    Control::doEnter();
}

void DBEdit::doExit() {
    link_.updateRecord();
    refresh();
    Control::doExit();
}

// ---- DBMemo ----

DBMemo::DBMemo(QWidget* parent, std::string_view name) : Control(parent, name) {
    link_.control = this;
    mouseClicks_ = true;
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { QPlainTextEdit::setReadOnly(!link_.canModify()); };
    link_.onUpdateData = [this] {
        if (db::Field* f = field()) f->setAsString(text());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        dispatch(this, [this] {
            if (!link_.editing()) {
                const QString typed = toPlainText();
                bool ok = false;
                showing(showing_, [&] { ok = link_.edit(); });
                if (!ok) {
                    refresh();
                    return;
                }
                if (toPlainText() != typed) showing(showing_, [&] { setPlainText(typed); });
            }
            link_.setModified();
            if (onChange) onChange();
        });
    });
    QPlainTextEdit::setReadOnly(true);
}

void DBMemo::setText(std::string_view t) {
    if (!link_.editing() && !link_.edit()) return;
    showing(showing_, [&] { setPlainText(qs(t)); });
    link_.setModified();
}

void DBMemo::setReadOnly(bool on) {
    link_.readOnly = on;
    QPlainTextEdit::setReadOnly(!link_.canModify());
}

void DBMemo::refresh() {
    db::Field* f = readable(field());
    showing(showing_, [&] { setPlainText(f ? qs(f->asString()) : QString()); });
    link_.reset();
    QPlainTextEdit::setReadOnly(!link_.canModify());
}

void DBMemo::doExit() {
    link_.updateRecord();
    Control::doExit();
}

// ---- DBCheckBox ----

DBCheckBox::DBCheckBox(QWidget* parent, std::string_view name, std::string_view caption)
    : Control(parent, name) {
    link_.control = this;
    QCheckBox::setText(qs(caption));
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify()); };
    link_.onUpdateData = [this] {
        if (db::Field* f = field()) f->setAsString(isChecked() ? firstValue(valueChecked) : valueUnchecked);
    };
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!showing_) {
            dispatch(this, [this] {
                bool ok = link_.editing();
                if (!ok) showing(showing_, [&] { ok = link_.edit(); });
                if (!ok) {
                    refresh();
                    return;
                }
                link_.setModified();
                link_.updateRecord();
            });
        }
        dispatch(this, onClick);
    });
}

void DBCheckBox::setChecked(bool on) {
    QCheckBox::setChecked(on);
}

void DBCheckBox::setReadOnly(bool on) {
    link_.readOnly = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
}

void DBCheckBox::refresh() {
    db::Field* f = field();
    bool on = false;
    f = readable(f);
    if (f && !f->isNull()) {
        on = f->dataType() == db::FieldType::Boolean ? f->asBoolean()
                                                     : matchesChecked(f->asString(), valueChecked);
    }
    showing(showing_, [&] { QCheckBox::setChecked(on); });
    link_.reset();
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
}

// ---- DBComboBox ----

DBComboBox::DBComboBox(QWidget* parent, std::string_view name, ComboStyle style) : Control(parent, name) {
    link_.control = this;
    setEditable(style == ComboStyle::DropDown);
    setInsertPolicy(QComboBox::NoInsert);
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { setEnabled(isEnabled()); };
    link_.onUpdateData = [this] {
        if (db::Field* f = field()) f->setAsString(value());
    };
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { userChanged(); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!showing_ && isEditable() && lineEdit() && lineEdit()->isModified()) userChanged();
    });
}

void DBComboBox::userChanged() {
    if (showing_) return;
    dispatch(this, [this] {
        const QString chosen = currentText();
        bool ok = link_.editing();
        if (!ok) showing(showing_, [&] { ok = link_.edit(); });
        if (!ok) {
            refresh();
            return;
        }
        if (currentText() != chosen) showing(showing_, [&] { setCurrentText(chosen); });
        link_.setModified();
        if (!isEditable()) link_.updateRecord();
        if (onChange) onChange();
    });
}

void DBComboBox::setItems(const std::vector<std::string>& items) {
    setItems(items, {});
}

void DBComboBox::setItems(const std::vector<std::string>& texts, const std::vector<std::string>& values) {
    showing(showing_, [&] {
        QComboBox::clear();
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i < values.size())
                QComboBox::addItem(qs(texts[i]), qs(values[i]));
            else
                QComboBox::addItem(qs(texts[i]));
        }
        if (sorted_) model()->sort(0);
    });
    refresh();
}

void DBComboBox::addItem(std::string_view text, std::string_view value) {
    showing(showing_, [&] { QComboBox::addItem(qs(text), qs(value)); });
    refresh();
}

std::string DBComboBox::value() const {
    const int i = currentIndex();
    if (isEditable() || i < 0) return text();
    const QVariant v = itemData(i);
    return v.isValid() ? ss(v.toString()) : ss(itemText(i));
}

int DBComboBox::indexOfValue(const Variant& stored) const {
    if (stored.isNull()) return -1;
    const bool numeric = stored.isNumeric();
    const std::string text = stored.asString();
    for (int i = 0; i < count(); ++i) {
        const QVariant item = itemData(i);
        const std::string candidate = ss(item.isValid() ? item.toString() : itemText(i));
        if (numeric && item.isValid()) {
            const auto n = platform::textToFloat(candidate, '.');
            if (n && *n == stored.asFloat()) return i;
        } else if (candidate == text) {
            return i;
        }
    }
    return -1;
}

void DBComboBox::showEvent(QShowEvent* e) {
    if (!link_.modified()) refresh();
    Control::showEvent(e);
}

std::vector<std::string> DBComboBox::items() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(ss(itemText(i)));
    return out;
}

void DBComboBox::setSorted(bool on) {
    sorted_ = on;
    if (on) model()->sort(0);
}

void DBComboBox::setText(std::string_view t) {
    const int i = findText(qs(t), Qt::MatchExactly);
    showing(showing_, [&] {
        if (isEditable())
            setEditText(qs(t));
        else
            setCurrentIndex(i);
    });
    showing_ = false;
    if (!link_.editing() && !link_.edit()) {
        refresh();
        return;
    }
    link_.setModified();
    link_.updateRecord();
}

void DBComboBox::setReadOnly(bool on) {
    link_.readOnly = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
    setFieldReadOnly(this, !link_.canModify());
}

void DBComboBox::refresh() {
    db::Field* f = readable(field());
    const QString v = f && !f->isNull() ? qs(f->asString()) : QString();
    showing(showing_, [&] {
        if (isEditable())
            setEditText(v);
        else
            setCurrentIndex(f ? indexOfValue(f->value()) : -1);
    });
    link_.reset();
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
    setFieldReadOnly(this, !link_.canModify());
}

void DBComboBox::paintEvent(QPaintEvent* e) {
    if (!pintaSomenteLeitura(this)) Control::paintEvent(e);
}

void DBComboBox::doExit() {
    link_.updateRecord();
    Control::doExit();
}

// ---- DBLookupComboBox ----

DBLookupComboBox::DBLookupComboBox(QWidget* parent, std::string_view name) : Control(parent, name) {
    link_.control = this;
    listLink_.owner = this;
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { refresh(); };
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!showing_) dispatch(this, [this, i] { chose(i); });
    });
}

void DBLookupComboBox::setListSource(DataSource* ds) {
    listLink_.setDataSource(ds);
}

void DBLookupComboBox::setFields(std::string_view key, std::string_view list) {
    keyField = std::string(key);
    listField = std::string(list);
    reloadList();
}

void DBLookupComboBox::reloadList() {
    const Variant keep = keyValue();
    showing(showing_, [&] {
        QComboBox::clear();
        keys_.clear();
        db::Query* q = listLink_.dataSet();
        if (!q || !q->active() || keyField.empty()) return;
        db::Field* kf = q->findField(keyField);
        db::Field* lf = q->findField(listField.empty() ? keyField : listField);
        if (!kf || !lf) return;
        const int n = q->recordCount();
        for (int r = 1; r <= n; ++r) {
            keys_.push_back(q->valueAt(r, kf->index()));
            QComboBox::addItem(qs(q->valueAt(r, lf->index()).asString()));
        }
    });
    if (field())
        refresh();
    else
        setKeyValue(keep);
}

Variant DBLookupComboBox::keyValue() const {
    if (db::Field* f = readable(field())) return f->value();
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(i)] : Variant();
}

void DBLookupComboBox::setKeyValue(const Variant& key, bool asUser) {
    int found = -1;
    if (!key.isNull())
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == key) {
                found = static_cast<int>(i);
                break;
            }
    showing(showing_, [&] { setCurrentIndex(found); });
    if (asUser && found >= 0) chose(found);
}

void DBLookupComboBox::chose(int index) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) return;
    const Variant key = keys_[static_cast<size_t>(index)];
    if (!link_.fieldName().empty()) {
        // A read-only combo (or one whose data set cannot change) keeps the stored value, also
        // while the row is being edited and when the choice comes from the keyboard.
        bool ok = link_.canModify() && link_.editing();
        if (!ok && link_.canModify()) showing(showing_, [&] { ok = link_.edit(); });
        if (!ok) {
            refresh();
            return;
        }
        if (db::Field* f = field()) f->setValue(key);
        showing(showing_, [&] { setCurrentIndex(index); });
    } else if (db::Query* q = listLink_.dataSet()) {
        q->locate(keyField, key);
    }
    if (onChange) onChange();
}

void DBLookupComboBox::setReadOnly(bool on) {
    link_.readOnly = on;
    refresh();
}

void DBLookupComboBox::refresh() {
    if (link_.fieldName().empty()) return;
    db::Field* f = readable(field());
    setKeyValue(f ? f->value() : Variant());
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
    setFieldReadOnly(this, !link_.canModify());
}

void DBLookupComboBox::paintEvent(QPaintEvent* e) {
    if (!pintaSomenteLeitura(this)) Control::paintEvent(e);
}

void DBLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    dispatch(this, onCloseUp);
}

// ---- DBRadioGroup ----

DBRadioGroup::DBRadioGroup(QWidget* parent, std::string_view name, std::string_view caption)
    : RadioGroup(parent, name, caption) {
    link_.control = this;
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify()); };
    link_.onUpdateData = [this] {
        if (db::Field* f = field()) {
            const std::string v = value();
            f->setAsString(v);
        }
    };
}

std::string DBRadioGroup::value() const {
    const int i = itemIndex();
    if (i < 0) return {};
    const auto it = items();
    if (static_cast<size_t>(i) < values.size()) return values[static_cast<size_t>(i)];
    return static_cast<size_t>(i) < it.size() ? it[static_cast<size_t>(i)] : std::string();
}

void DBRadioGroup::setValue(std::string_view v) {
    const auto it = items();
    for (size_t i = 0; i < it.size(); ++i) {
        const std::string& candidate = i < values.size() ? values[i] : it[i];
        if (candidate == v) {
            setItemIndex(static_cast<int>(i));
            return;
        }
    }
    setItemIndex(-1);
}

void DBRadioGroup::setReadOnly(bool on) {
    link_.readOnly = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
}

void DBRadioGroup::setItems(const std::vector<std::string>& items) {
    RadioGroup::setItems(items);
    refresh();
}

void DBRadioGroup::setValues(std::vector<std::string> v) {
    values = std::move(v);
    refresh();
}

int DBRadioGroup::indexOfValue(const Variant& stored) const {
    if (stored.isNull()) return -1;
    const auto it = items();
    // A numeric field matches by number ("0" is the value of a row holding 0 or 0.0), a text
    // field by its exact text.
    const bool numeric = stored.isNumeric();
    const std::string text = stored.asString();
    for (size_t i = 0; i < it.size(); ++i) {
        const std::string& candidate = i < values.size() ? values[i] : it[i];
        if (numeric) {
            const auto n = platform::textToFloat(candidate, '.');
            if (n && *n == stored.asFloat()) return static_cast<int>(i);
        } else if (candidate == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DBRadioGroup::showEvent(QShowEvent* e) {
    refresh();
    RadioGroup::showEvent(e);
}

void DBRadioGroup::refresh() {
    db::Field* f = readable(field());
    const int index = f ? indexOfValue(f->value()) : -1;
    showing(showing_, [&] {
        const bool was = updating_;
        updating_ = true;
        setItemIndex(index);
        updating_ = was;
    });
    link_.reset();
    setAttribute(Qt::WA_TransparentForMouseEvents, !link_.canModify());
}

// A user choice: edit state, then the value at once.
void DBRadioGroup::changed() {
    if (showing_) return;
    bool ok = link_.editing();
    if (!ok) showing(showing_, [&] { ok = link_.edit(); });
    if (!ok) {
        refresh();
        return;
    }
    link_.setModified();
    link_.updateRecord();
}

// ---- DBDateEdit ----

DBDateEdit::DBDateEdit(QWidget* parent, std::string_view name) : DateEdit(parent, name) {
    link_.control = this;
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { QLineEdit::setReadOnly(!link_.canModify()); };
    link_.onUpdateData = [this] {
        db::Field* f = field();
        if (!f) return;
        const auto d = checkedDate();
        if (d)
            f->setAsDateTime(*d);
        else
            f->clear();
    };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (showing_) return;
        dispatch(this, [this] {
            if (!editKeepingTyped(this, link_, showing_)) {
                refresh();
                return;
            }
            link_.setModified();
        });
    });
    QLineEdit::setReadOnly(true);
}

void DBDateEdit::setDate(std::optional<platform::DateTime> d) {
    if (!link_.editing() && !link_.edit()) return;
    showing(showing_, [&] { DateEdit::setDate(d); });
    link_.setModified();
    link_.updateRecord();
}

void DBDateEdit::setReadOnly(bool on) {
    link_.readOnly = on;
    QLineEdit::setReadOnly(!link_.canModify());
}

void DBDateEdit::refresh() {
    db::Field* f = readable(field());
    std::optional<platform::DateTime> d;
    if (f && !f->isNull()) d = f->asDateTime();
    showing(showing_, [&] { DateEdit::setDate(d); });
    link_.reset();
    QLineEdit::setReadOnly(!link_.canModify());
}

void DBDateEdit::doExit() {
    link_.updateRecord();
    DateEdit::doExit();
}

// ---- DBImage ----

DBImage::DBImage(QWidget* parent, std::string_view name) : Image(parent, name) {
    link_.onDataChange = [this] { refresh(); };
    link_.onActiveChange = [this] { refresh(); };
}

void DBImage::loadPicture(const std::string& path) {
    QFile file(qs(path));
    if (!file.open(QIODevice::ReadOnly)) throw platform::IoError(path, ss(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (!link_.editing() && !link_.edit()) throw platform::Error("Cannot modify a read-only dataset");
    if (db::Field* f = field())
        f->setAsString(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void DBImage::refresh() {
    db::Field* f = readable(field());
    if (!f || f->isNull())
        clearPicture();
    else
        loadFromBytes(f->asString());
}

// ---- DBNavigator ----

namespace {
struct NavInfo {
    const char* text;
    const char* hint;
};
const NavInfo kNav[] = {{"|<", "Primeiro"}, {"<", "Anterior"},      {">", "Próximo"}, {">|", "Último"},
                        {"+", "Inserir"},   {"-", "Excluir"},       {"^", "Editar"},  {"\u2713", "Gravar"},
                        {"x", "Cancelar"},  {"\u21bb", "Atualizar"}};
} // namespace

DBNavigator::DBNavigator(QWidget* parent, std::string_view name) : Control(parent, name) {
    link_.nav = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 10; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(kNav[i].text));
        b->setToolTip(QString::fromUtf8(kNav[i].hint));
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this,
                [this, i] { dispatch(this, [this, i] { btnClick(NavButton(i)); }); });
        buttons_.push_back(b);
    }
    resize(240, 25);
    updateButtons();
}

QToolButton* DBNavigator::button(NavButton b) const {
    return buttons_[static_cast<size_t>(b)];
}

void DBNavigator::setVisibleButtons(const std::vector<NavButton>& visible) {
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setVisible(std::find(visible.begin(), visible.end(), NavButton(i)) != visible.end());
}

void DBNavigator::btnClick(NavButton b) {
    db::Query* q = link_.dataSet();
    if (!q || !q->active()) return;
    if (beforeAction) beforeAction(b);
    switch (b) {
    case NavButton::First:
        q->first();
        break;
    case NavButton::Prior:
        q->prior();
        break;
    case NavButton::Next:
        q->next();
        break;
    case NavButton::Last:
        q->last();
        break;
    case NavButton::Insert:
        q->insert();
        break;
    case NavButton::Delete:
        if (!confirmDelete ||
            messageDlg("Excluir registro?", MsgKind::Confirmation, Buttons::OkCancel) == mrOk)
            q->deleteRecord();
        break;
    case NavButton::Edit:
        q->edit();
        break;
    case NavButton::Post:
        q->post();
        break;
    case NavButton::Cancel:
        q->cancel();
        break;
    case NavButton::Refresh:
        q->refresh();
        break;
    }
    if (onClick) onClick(b);
    updateButtons();
}

void DBNavigator::updateButtons() {
    db::Query* q = link_.dataSet();
    const bool active = q && q->active();
    const bool editing = link_.editing();
    const bool browse = active && !editing;
    const bool empty = !active || q->isEmpty();
    const bool canModify = active && q->canModify();
    button(NavButton::First)->setEnabled(browse && !q->bof());
    button(NavButton::Prior)->setEnabled(browse && !q->bof());
    button(NavButton::Next)->setEnabled(browse && !q->eof());
    button(NavButton::Last)->setEnabled(browse && !q->eof());
    button(NavButton::Insert)->setEnabled(canModify);
    button(NavButton::Delete)->setEnabled(canModify && !empty);
    button(NavButton::Edit)->setEnabled(canModify && browse && !empty);
    button(NavButton::Post)->setEnabled(canModify && editing);
    button(NavButton::Cancel)->setEnabled(canModify && editing);
    button(NavButton::Refresh)->setEnabled(browse);
}

} // namespace platform::ui
