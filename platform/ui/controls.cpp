#include "platform/ui/controls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimeZone>

#include <cmath>

#include "platform/core/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/format.h"

namespace platform::ui {

Qt::Alignment qtAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Left:
        return Qt::AlignLeft;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Center:
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

Label::Label(QWidget* parent, std::string_view name, std::string_view caption) : Control(parent, name) {
    mouseClicks_ = true;
    QLabel::setText(qs(caption));
    setTextFormat(Qt::PlainText);
}

Edit::Edit(QWidget* parent, std::string_view name) : Control(parent, name) {
    mouseClicks_ = true;
    connect(this, &QLineEdit::textChanged, this, [this] { dispatch(this, onChange); });
}

Memo::Memo(QWidget* parent, std::string_view name) : Control(parent, name) {
    mouseClicks_ = true;
    connect(this, &QPlainTextEdit::textChanged, this, [this] { dispatch(this, onChange); });
}

std::string Memo::text(bool crlf) const {
    std::string out;
    for (const auto& l : lines()) {
        out += l;
        out += crlf ? "\r\n" : "\n";
    }
    return out;
}

void Memo::setText(std::string_view t) {
    QString s = qs(t);
    s.replace("\r\n", "\n");
    if (s.endsWith('\n')) s.chop(1);
    setPlainText(s);
}

std::vector<std::string> Memo::lines() const {
    std::vector<std::string> out;
    const QString all = toPlainText();
    if (all.isEmpty()) return out;
    for (const QString& l : all.split('\n'))
        out.push_back(ss(l));
    return out;
}

void Memo::addLine(std::string_view line) {
    appendPlainText(qs(line));
}

void Memo::setBorderless() {
    setFrameShape(QFrame::NoFrame);
}

Button::Button(QWidget* parent, std::string_view name, std::string_view caption) : Control(parent, name) {
    QPushButton::setText(qs(caption));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { dispatch(this, [this] { click(); }); });
}

void Button::click() {
    if (onClick) onClick();
    if (modalResult != mrNone)
        if (Form* f = parentForm(this)) f->setModalResult(modalResult);
}

SpeedButton::SpeedButton(QWidget* parent, std::string_view name, std::string_view caption)
    : Control(parent, name) {
    QToolButton::setText(qs(caption));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
    connect(this, &QToolButton::clicked, this, [this] { dispatch(this, [this] { click(); }); });
    if (auto* tb = qobject_cast<ToolBar*>(parent)) tb->addControl(this);
}

void SpeedButton::setCaption(std::string_view c) {
    QToolButton::setText(qs(c));
    fitCaption();
}

void SpeedButton::setGlyph(const QIcon& icon) {
    setIcon(icon);
    setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    fitCaption();
}

void SpeedButton::fitCaption() {
    if (!qobject_cast<ToolBar*>(parentWidget())) return;
    // The style's own measure of the caption (mnemonic marks left out), icon and margins.
    const int need = QToolButton::sizeHint().width();
    if (maximumWidth() < need) setMaximumWidth(need);
    if (minimumWidth() < need) setMinimumWidth(need);
}

bool SpeedButton::event(QEvent* e) {
    const bool handled = Control::event(e);
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::Show:
        fitCaption();
        break;
    default:
        break;
    }
    return handled;
}

void SpeedButton::click() {
    if (onClick) onClick();
}

CheckBox::CheckBox(QWidget* parent, std::string_view name, std::string_view caption) : Control(parent, name) {
    QCheckBox::setText(qs(caption));
    connect(this, &QCheckBox::toggled, this, [this] { dispatch(this, onClick); });
}

RadioButton::RadioButton(QWidget* parent, std::string_view name, std::string_view caption)
    : Control(parent, name) {
    QRadioButton::setText(qs(caption));
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) dispatch(this, onClick);
    });
}

RadioGroup::RadioGroup(QWidget* parent, std::string_view name, std::string_view caption)
    : Control(parent, name) {
    setTitle(qs(caption));
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 2, 6, 2);
    grid_->setSpacing(2);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && !updating_)
            dispatch(this, [this] {
                changed();
                if (onClick) onClick();
            });
    });
}

void RadioGroup::setItems(const std::vector<std::string>& items) {
    items_ = items;
    rebuild();
}

void RadioGroup::setColumns(int columns) {
    columns_ = std::max(1, columns);
    rebuild();
}

void RadioGroup::rebuild() {
    const int keep = itemIndex();
    const bool wasUpdating = updating_;
    updating_ = true;
    for (auto* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    const int n = static_cast<int>(items_.size());
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(qs(items_[static_cast<size_t>(i)]), this);
        group_->addButton(b, i);
        grid_->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        buttons_.push_back(b);
    }
    if (keep >= 0 && keep < n) setItemIndex(keep);
    updating_ = wasUpdating;
}

int RadioGroup::itemIndex() const {
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (index == itemIndex()) return;
    if (index < 0 || index >= static_cast<int>(buttons_.size())) {
        group_->setExclusive(false);
        for (auto* b : buttons_)
            b->setChecked(false);
        group_->setExclusive(true);
        if (!updating_)
            dispatch(this, [this] {
                changed();
                if (onClick) onClick();
            });
        return;
    }
    buttons_[static_cast<size_t>(index)]->setChecked(true);
}

QWidget* RadioGroup::focusPart() const {
    const int i = itemIndex();
    return i >= 0 ? button(i) : (buttons_.empty() ? nullptr : buttons_.front());
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)]
                                                                   : nullptr;
}

ComboBox::ComboBox(QWidget* parent, std::string_view name, ComboStyle style) : Control(parent, name) {
    setStyle(style);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { dispatch(this, onChange); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (isEditable() && lineEdit() && lineEdit()->isModified()) dispatch(this, onChange);
    });
}

void ComboBox::setStyle(ComboStyle s) {
    setEditable(s == ComboStyle::DropDown);
    setInsertPolicy(QComboBox::NoInsert);
}

void ComboBox::setItems(const std::vector<std::string>& items) {
    QComboBox::clear();
    for (const auto& i : items)
        QComboBox::addItem(qs(i));
    if (sorted_) model()->sort(0);
    setCurrentIndex(-1);
}

std::vector<std::string> ComboBox::items() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(ss(itemText(i)));
    return out;
}

void ComboBox::setText(std::string_view t) {
    const int i = findText(qs(t), Qt::MatchExactly);
    if (isEditable()) {
        if (i >= 0) setCurrentIndex(i);
        setEditText(qs(t));
    } else {
        setCurrentIndex(i);
    }
}

void ComboBox::setSorted(bool on) {
    sorted_ = on;
    if (on) model()->sort(0);
}

ListBox::ListBox(QWidget* parent, std::string_view name) : Control(parent, name) {
    connect(this, &QListWidget::itemClicked, this, [this] { dispatch(this, onClick); });
}

void ListBox::setItems(const std::vector<std::string>& items) {
    clear();
    for (const auto& i : items)
        QListWidget::addItem(qs(i));
}

std::vector<std::string> ListBox::items() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(ss(item(i)->text()));
    return out;
}

Panel::Panel(QWidget* parent, std::string_view name, std::string_view caption) : Control(parent, name) {
    mouseClicks_ = true;
    caption_ = qs(caption);
    setBevel(Bevel3D::Raised);
    setAutoFillBackground(true);
}

void Panel::setBevel(Bevel3D outer) {
    switch (outer) {
    case Bevel3D::None:
        setFrameShape(QFrame::NoFrame);
        break;
    case Bevel3D::Raised:
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        break;
    case Bevel3D::Lowered:
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        break;
    }
}

void Panel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::PlaceholderText));
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

Bevel::Bevel(QWidget* parent, std::string_view name, bool horizontal) : Control(parent, name) {
    setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}

GroupBox::GroupBox(QWidget* parent, std::string_view name, std::string_view caption) : Control(parent, name) {
    setTitle(qs(caption));
}

PageControl::PageControl(QWidget* parent, std::string_view name) : Control(parent, name) {
    connect(this, &QTabWidget::currentChanged, this, [this] { dispatch(this, onChange); });
}

void PageControl::addPage(TabSheet* page) {
    pages_.push_back(page);
    addTab(page, qs(page->caption()));
}

void PageControl::showPage(TabSheet* page, bool visible) {
    const int i = indexOf(page);
    // Only a change: the toolkit's tab bar forgets a pending relayout when a tab is set to the
    // state it already has, and a tab shown just before would keep no place on the strip.
    if (i >= 0 && isTabVisible(i) != visible) setTabVisible(i, visible);
}

TabSheet* PageControl::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

TabSheet* PageControl::activePage() const {
    return qobject_cast<TabSheet*>(currentWidget());
}

void PageControl::setActivePage(TabSheet* page) {
    if (page) setCurrentWidget(page);
}

int PageControl::activePageIndex() const {
    TabSheet* a = activePage();
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[static_cast<size_t>(i)] == a) return i;
    return -1;
}

void PageControl::setActivePageIndex(int index) {
    setActivePage(page(index));
}

TabSheet::TabSheet(PageControl* pages, std::string_view name, std::string_view caption)
    : Control(pages, name), pages_(pages) {
    caption_ = qs(caption);
    if (pages_) pages_->addPage(this);
}

void TabSheet::setQCaption(const QString& c) {
    caption_ = c;
    if (pages_) {
        const int i = pages_->indexOf(this);
        if (i >= 0) pages_->setTabText(i, c);
    }
}

void TabSheet::setTabVisible(bool on) {
    tabVisible_ = on;
    if (pages_) pages_->showPage(this, on);
}

int TabSheet::pageIndex() const {
    if (!pages_) return -1;
    for (int i = 0; i < pages_->pageCount(); ++i)
        if (pages_->page(i) == this) return i;
    return -1;
}

void TabSheet::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) dispatch(this, onShow);
}

void TabSheet::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) dispatch(this, onHide);
}

Splitter::Splitter(QWidget* parent, std::string_view name, Align align) : Control(parent, name) {
    const bool vertical = align == Align::Left || align == Align::Right;
    resize(vertical ? 3 : 100, vertical ? 100 : 3);
    setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    platform::ui::setAlign(this, align);
}

QWidget* Splitter::neighbour() const {
    // The aligned control placed just before the splitter, on the same side.
    QWidget* found = nullptr;
    if (!parentWidget()) return nullptr;
    for (QObject* o : parentWidget()->children()) {
        if (o == this) break;
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isHidden() && alignOf(w) == alignOf(this)) found = w;
    }
    return found;
}

void Splitter::mousePressEvent(QMouseEvent* e) {
    start_ = e->globalPosition().toPoint();
    QWidget* n = neighbour();
    const Align a = alignOf(this);
    startSize_ = n ? ((a == Align::Left || a == Align::Right) ? n->width() : n->height()) : 0;
}

void Splitter::mouseMoveEvent(QMouseEvent* e) {
    QWidget* n = neighbour();
    if (!n || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint d = e->globalPosition().toPoint() - start_;
    const Align a = alignOf(this);
    int size = startSize_;
    switch (a) {
    case Align::Left:
        size += d.x();
        break;
    case Align::Right:
        size -= d.x();
        break;
    case Align::Top:
        size += d.y();
        break;
    case Align::Bottom:
        size -= d.y();
        break;
    default:
        return;
    }
    size = std::max(10, size);
    if (a == Align::Left || a == Align::Right)
        n->resize(size, n->height());
    else
        n->resize(n->width(), size);
    if (parentWidget()->layout()) parentWidget()->layout()->invalidate();
}

Image::Image(QWidget* parent, std::string_view name) : Control(parent, name) {
    mouseClicks_ = true;
    setAlignment(Qt::AlignCenter);
}

bool Image::loadFromFile(const std::string& path) {
    QImage img;
    if (!img.load(qs(path))) return false;
    setPicture(img);
    return true;
}

void Image::loadFromBytes(const std::string& bytes) {
    QImage img;
    img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    setPicture(img);
}

void Image::setPicture(const QImage& image) {
    image_ = image;
    refresh();
}

void Image::clearPicture() {
    image_ = QImage();
    clear();
}

bool Image::empty() const {
    return image_.isNull();
}

void Image::setStretch(bool on) {
    stretch_ = on;
    refresh();
}

void Image::refresh() {
    if (image_.isNull()) {
        clear();
        return;
    }
    QPixmap p = QPixmap::fromImage(image_);
    if (stretch_ && width() > 0 && height() > 0)
        p = p.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(p);
}

void Image::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (stretch_) refresh();
}

StatusBar::StatusBar(QWidget* parent, std::string_view name) : Control(parent, name) {
    setFrameShape(QFrame::NoFrame);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 1, 2, 1);
    row_->setSpacing(2);
    resize(200, 19);
    setPanels({0});
    platform::ui::setAlign(this, Align::Bottom);
}

void StatusBar::setPanels(const std::vector<int>& widths) {
    for (auto* l : labels_)
        delete l;
    labels_.clear();
    for (size_t i = 0; i < widths.size(); ++i) {
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        if (i + 1 < widths.size()) l->setFixedWidth(widths[i]);
        row_->addWidget(l, i + 1 == widths.size() ? 1 : 0);
        labels_.push_back(l);
    }
}

std::string StatusBar::panelText(int i) const {
    return i >= 0 && i < panelCount() ? ss(labels_[static_cast<size_t>(i)]->text()) : std::string();
}

void StatusBar::setPanelText(int i, std::string_view t) {
    if (i >= 0 && i < panelCount()) labels_[static_cast<size_t>(i)]->setText(qs(t));
}

ToolBar::ToolBar(QWidget* parent, std::string_view name) : Control(parent, name) {
    setFrameShape(QFrame::NoFrame);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 2, 2, 2);
    row_->setSpacing(0);
    row_->addStretch(1);
}

void ToolBar::addControl(QWidget* w) {
    if (auto* b = qobject_cast<QToolButton*>(w))
        b->setFixedSize(buttonSize_.width() - 5, buttonSize_.height());
    row_->insertWidget(row_->count() - 1, w);
    fitButtons();
}

void ToolBar::fitButtons() {
    for (auto* b : findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly))
        b->fitCaption();
}

namespace {
// A separator right after another one, with no button shown between them (the buttons of a group
// hidden), is hidden with them: the row never shows two dividers side by side.
void recolheDivisores(QHBoxLayout* row) {
    bool divisorAntes = false;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w) continue;
        auto* f = qobject_cast<QFrame*>(w);
        const bool divisor = f && f->frameShape() == QFrame::VLine && !qobject_cast<QToolButton*>(w);
        if (!divisor) {
            if (!w->isHidden()) divisorAntes = false;
            continue;
        }
        const bool recolhe = divisorAntes;
        if (w->isHidden() != recolhe) w->setHidden(recolhe);
        divisorAntes = true;
    }
}
} // namespace

// A width given to a button after it joined (a fixed size) is checked before the row is laid out.
bool ToolBar::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) {
        fitButtons();
        recolheDivisores(row_);
    }
    return Control::event(e);
}

QFrame* ToolBar::addSeparator(std::string_view name) {
    auto* f = new QFrame(this);
    if (!name.empty()) f->setObjectName(qs(name));
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setFixedWidth(8);
    row_->insertWidget(row_->count() - 1, f);
    return f;
}

void ToolBar::setButtonSize(int width, int height) {
    buttonSize_ = QSize(width, height);
    for (auto* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        b->setFixedSize(width - 5, height);
    fitButtons();
}

// ---- dates ----

QDate toQDate(platform::DateTime d) {
    const auto c = d.civil();
    return QDate(c.year, c.month, c.day);
}

QDateTime toQDateTime(platform::DateTime d) {
    const auto c = d.civil();
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second, c.millisecond));
}

platform::DateTime fromQDateTime(const QDateTime& d) {
    return platform::DateTime::fromCivil(d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                                         d.time().minute(), d.time().second(), d.time().msec());
}

namespace {
std::optional<platform::DateTime> parseShortDate(const QString& text, bool& invalid) {
    invalid = false;
    QString digits;
    for (QChar c : text)
        if (c.isDigit()) digits += c;
    if (digits.isEmpty()) return std::nullopt;
    const QStringList parts = text.split('/', Qt::SkipEmptyParts);
    if (parts.size() == 3) {
        bool ok1, ok2, ok3;
        int d = parts[0].trimmed().toInt(&ok1), m = parts[1].trimmed().toInt(&ok2),
            y = parts[2].trimmed().toInt(&ok3);
        if (ok1 && ok2 && ok3) {
            if (parts[2].trimmed().size() <= 2) y += 2000;
            if (QDate(y, m, d).isValid()) return platform::DateTime::fromCivil(y, m, d);
        }
    }
    invalid = true;
    return std::nullopt;
}
} // namespace

DateEdit::DateEdit(QWidget* parent, std::string_view name) : Control(parent, name) {
    mouseClicks_ = true;
    setMaxLength(10);
    setPlaceholderText("  /  /    ");
    connect(this, &QLineEdit::textChanged, this, [this] { dispatch(this, onChange); });
}

std::optional<platform::DateTime> DateEdit::date() const {
    bool invalid = false;
    return parseShortDate(QLineEdit::text(), invalid);
}

std::optional<platform::DateTime> DateEdit::checkedDate() const {
    bool invalid = false;
    auto d = parseShortDate(QLineEdit::text(), invalid);
    if (invalid) throw platform::Error("'" + text() + "' não é uma data válida");
    return d;
}

bool DateEdit::isEmpty() const {
    for (QChar c : QLineEdit::text())
        if (c.isDigit()) return false;
    return true;
}

void DateEdit::setDate(std::optional<platform::DateTime> d) {
    QLineEdit::setText(d ? toQDate(*d).toString("dd/MM/yyyy") : QString());
}

void DateEdit::doExit() {
    auto d = checkedDate(); // an invalid date keeps the focus here
    if (d) setDate(d);      // normalised text
    Control::doExit();
}

DateTimePicker::DateTimePicker(QWidget* parent, std::string_view name, PickerKind kind)
    : Control(parent, name) {
    switch (kind) {
    case PickerKind::Date:
        setDisplayFormat("dd/MM/yyyy");
        break;
    case PickerKind::Time:
        setDisplayFormat("HH:mm:ss");
        break;
    case PickerKind::DateTime:
        setDisplayFormat("dd/MM/yyyy HH:mm:ss");
        break;
    }
    setCalendarPopup(kind != PickerKind::Time);
    QDateTimeEdit::setDateTime(QDateTime::currentDateTime());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { dispatch(this, onChange); });
}

platform::DateTime DateTimePicker::dateTime() const {
    return fromQDateTime(QDateTimeEdit::dateTime());
}

void DateTimePicker::setDateTime(platform::DateTime d) {
    QDateTimeEdit::setDateTime(toQDateTime(d));
}

CurrencyEdit::CurrencyEdit(QWidget* parent, std::string_view name, int decimals)
    : Control(parent, name), decimals_(decimals) {
    mouseClicks_ = true;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showFormatted();
    connect(this, &QLineEdit::textEdited, this, [this] { dispatch(this, onChange); });
}

double CurrencyEdit::value() const {
    if (!hasFocus()) return value_;
    const std::string t = ss(QLineEdit::text());
    std::string kept;
    bool sep = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            kept += c;
        else if ((c == ',') && !sep) {
            kept += '.';
            sep = true;
        }
    }
    if (kept.empty() || kept == ".") return 0;
    double v = std::strtod(kept.c_str(), nullptr);
    if (!t.empty() && t.front() == '-') v = -v;
    return v;
}

void CurrencyEdit::setValue(double v) {
    value_ = v;
    if (hasFocus())
        QLineEdit::setText(
            qs(formatFloat(decimals_ > 0 ? "0." + std::string(size_t(decimals_), '0') : "0", v)));
    else
        showFormatted();
}

void CurrencyEdit::setDecimals(int d) {
    decimals_ = std::max(0, d);
    setValue(value_);
}

void CurrencyEdit::showFormatted() {
    const std::string mask = decimals_ > 0 ? "#,##0." + std::string(size_t(decimals_), '0') : "#,##0";
    QLineEdit::setText(qs(formatFloat(mask, value_)));
}

void CurrencyEdit::doEnter() {
    QLineEdit::setText(
        qs(formatFloat(decimals_ > 0 ? "0." + std::string(size_t(decimals_), '0') : "0", value_)));
    Control::doEnter();
}

void CurrencyEdit::doExit() {
    const std::string t = ss(QLineEdit::text());
    std::string kept;
    bool sep = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            kept += c;
        else if (c == ',' && !sep) {
            kept += '.';
            sep = true;
        }
    }
    double v = kept.empty() || kept == "." ? 0 : std::strtod(kept.c_str(), nullptr);
    if (!t.empty() && t.front() == '-') v = -v;
    value_ = v;
    showFormatted();
    Control::doExit();
}

} // namespace platform::ui
