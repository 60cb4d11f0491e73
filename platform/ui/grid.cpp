#include "platform/ui/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/core/datetime.h"
#include "platform/core/displayformat.h"
#include "platform/db/field.h"
#include "platform/ui/format.h"
#include "platform/ui/translation.h"

namespace platform::ui {

namespace {

std::string dateText(const platform::DateTime& d) {
    const auto c = d.civil();
    return platform::formatDateTime(c.hour || c.minute || c.second ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", d);
}

bool isNumericType(db::FieldType t) {
    return t == db::FieldType::Integer || t == db::FieldType::Float;
}

} // namespace

// ---- column ----

GridColumn::GridColumn(DBGrid* grid, std::string_view name, std::string_view caption,
                       std::string_view fieldName, int width)
    : QObject(grid), grid_(grid), caption_(caption), fieldName_(fieldName), width_(width) {
    setObjectName(qs(name));
}

int GridColumn::index() const {
    const auto& cs = grid_->columns_;
    auto it = std::find(cs.begin(), cs.end(), this);
    return it == cs.end() ? -1 : static_cast<int>(it - cs.begin());
}

void GridColumn::setCaption(std::string_view c) {
    caption_ = std::string(c);
    grid_->columnChanged(this);
}

void GridColumn::setFieldName(std::string_view f) {
    fieldName_ = std::string(f);
    fieldIndex_ = -2;
    grid_->columnChanged(this);
}

db::Field* GridColumn::field() const {
    db::Query* q = grid_->dataSet();
    if (!q || !q->active() || fieldName_.empty()) return nullptr;
    return q->findField(fieldName_);
}

int GridColumn::width() const {
    if (grid_->view()) {
        const int w = grid_->view()->columnWidth(index());
        if (w > 0) return w;
    }
    return width_;
}

void GridColumn::setWidth(int w) {
    width_ = std::max(w, minWidth_);
    grid_->columnChanged(this);
}

void GridColumn::setMinWidth(int w) {
    minWidth_ = w;
    if (width_ < w) width_ = w;
    grid_->columnChanged(this);
}

void GridColumn::setVisible(bool on) {
    visible_ = on;
    grid_->columnChanged(this);
}

TextAlign GridColumn::alignment() const {
    if (alignment_) return *alignment_;
    const db::Field* f = field();
    return f && isNumericType(f->dataType()) ? TextAlign::Right : TextAlign::Left;
}

void GridColumn::setAlignment(TextAlign a) {
    alignment_ = a;
    grid_->columnChanged(this);
}

void GridColumn::setHeaderAlignment(TextAlign a) {
    headerAlignment_ = a;
    grid_->columnChanged(this);
}

void GridColumn::setDisplayFormat(std::string_view f) {
    displayFormat_ = std::string(f);
    grid_->columnChanged(this);
}

void GridColumn::setCheckBox(bool on, std::string_view checked, std::string_view unchecked) {
    checkBox_ = on;
    valueChecked_ = std::string(checked);
    valueUnchecked_ = std::string(unchecked);
    grid_->columnChanged(this);
}

void GridColumn::setSortOrder(SortOrder s) {
    sortOrder_ = s;
    grid_->columnChanged(this);
}

void GridColumn::setSummary(SummaryKind kind, std::string_view format) {
    summaryKind_ = kind;
    summaryFormat_ = std::string(format);
    if (kind != SummaryKind::None) grid_->setShowFooter(true);
    grid_->invalidateSummaries();
    grid_->columnChanged(this);
}

void GridColumn::setBand(int band) {
    band_ = band;
    grid_->columnChanged(this);
}

void GridColumn::setButton(bool on) {
    button_ = on;
    grid_->columnChanged(this);
}

std::string GridColumn::textOf(const Variant& v) const {
    if (v.isNull()) return {};
    db::Field* f = field();
    const db::FieldType type = f ? f->dataType() : db::FieldType::Unknown;
    const std::string& mask =
        !displayFormat_.empty() ? displayFormat_ : (f ? f->displayFormat() : displayFormat_);
    if (type == db::FieldType::DateTime || v.isDate()) {
        const platform::DateTime d = v.asDateTime();
        if (!mask.empty()) return platform::formatDateTime(mask, d);
        return dateText(d);
    }
    if (!mask.empty() && (v.isNumeric() || isNumericType(type))) return formatFloat(mask, v.asFloat());
    return v.asString();
}

Variant GridCell::value(std::string_view fieldName) const {
    db::Query* q = grid ? grid->dataSet() : nullptr;
    if (!q || !q->active()) return {};
    db::Field* f = q->findField(fieldName);
    if (!f) return {};
    if (recNo == q->recNo()) return f->value();
    return q->valueAt(recNo, f->index());
}

Variant GridCell::value() const {
    return column ? grid->valueAt(recNo, column) : Variant();
}

// ---- model ----

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DBGrid* g) : QAbstractTableModel(g), grid_(g) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_->rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(grid_->columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        GridColumn* c = grid_->rawColumn(index.column());
        if (!c) return {};
        if (role == Qt::DisplayRole)
            return c->isCheckBox() ? QVariant() : QVariant(qs(grid_->textAt(index.row() + 1, c)));
        if (role == Qt::EditRole) {
            const Variant v = grid_->valueAt(index.row() + 1, c);
            return qs(v.isNull() ? std::string() : (c->field() ? c->field()->asString() : v.asString()));
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(qtAlign(c->alignment()) | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal) return {};
        GridColumn* c = grid_->rawColumn(section);
        if (!c) return {};
        if (role == Qt::DisplayRole) return qs(c->caption());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(qtAlign(c->headerAlignment()) | Qt::AlignVCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        GridColumn* c = grid_->rawColumn(index.column());
        if (c && editable(c) && !c->isCheckBox()) f |= Qt::ItemIsEditable;
        return f;
    }
    bool editable(GridColumn* c) const {
        if (grid_->readOnly_ || c->readOnly()) return false;
        db::Field* f = c->field();
        db::Query* q = grid_->dataSet();
        return f && q && !f->readOnly() && q->canModify();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        GridColumn* c = grid_->rawColumn(index.column());
        if (!c || !editable(c)) return false;
        bool ok = false;
        dispatch(grid_, [&] {
            db::Query* q = grid_->dataSet();
            if (q->recNo() != index.row() + 1) q->moveTo(index.row() + 1);
            if (q->state() == db::DataSetState::Browse) q->edit();
            if (db::Field* f = c->field()) f->setAsString(ss(value.toString()));
            ok = true;
        });
        return ok;
    }
    void reset() {
        beginResetModel();
        grid_->rows_ = grid_->rowCount();
        endResetModel();
    }
    void rowChanged(int row) {
        if (row >= 0 && row < grid_->rows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void beginColumn(int i) { beginInsertColumns(QModelIndex(), i, i); }
    void endColumn() { endInsertColumns(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void headerChanged() { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1)); }

private:
    DBGrid* grid_;
};

// ---- cells ----

namespace {
// The editing button of a cell: at its right, as tall as the cell and a little narrower.
constexpr int kCellButtonWidth = 17;
QRect cellButtonRect(const QRect& cell) {
    return QRect(cell.right() - kCellButtonWidth + 1, cell.top() + 1, kCellButtonWidth - 1,
                 cell.height() - 2);
}
} // namespace

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* g) : QStyledItemDelegate(g), grid_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        GridColumn* c = grid_->rawColumn(index.column());
        if (c && !c->pickList().empty()) {
            auto* combo = new QComboBox(parent);
            for (const auto& item : c->pickList())
                combo->addItem(qs(item));
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.state & QStyle::State_HasFocus;
        CellStyle st = grid_->styleFor(index.row(), index.column(), selected, focused);
        p->save();
        p->fillRect(option.rect, st.background);
        GridColumn* c = grid_->rawColumn(index.column());
        if (c && c->isCheckBox()) {
            const Variant v = grid_->valueAt(index.row() + 1, c);
            QStyleOptionButton box;
            const int side = std::min(option.rect.height() - 4, 13);
            box.rect =
                QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
            box.state =
                QStyle::State_Enabled |
                (!v.isNull() && v.asString() == c->valueChecked() ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p);
        } else {
            QFont f = option.font;
            f.setBold(st.bold);
            QRect r = option.rect.adjusted(3, 0, -3, 0);
            if (c && c->hasButton() && grid_->model_->editable(c)) {
                QStyleOptionButton botao;
                botao.rect = cellButtonRect(option.rect);
                botao.state = QStyle::State_Enabled | QStyle::State_Raised;
                botao.text = QStringLiteral("...");
                botao.fontMetrics = QFontMetrics(option.font);
                QApplication::style()->drawControl(QStyle::CE_PushButton, &botao, p);
                r.setRight(botao.rect.left() - 3);
            }
            p->setFont(f);
            p->setPen(st.foreground);
            const QString text = index.data(Qt::DisplayRole).toString();
            const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            p->drawText(r, static_cast<int>(align),
                        QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width()));
        }
        if (focused) {
            QPen pen(st.foreground, 1, Qt::DotLine);
            p->setPen(pen);
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    DBGrid* grid_;
};

class GridView : public QTableView {
public:
    explicit GridView(DBGrid* g) : QTableView(g), grid_(g) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        QTableView::paintEvent(e);
        if (grid_->rows_ == 0) {
            QPainter p(viewport());
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                       qs(gridText("NoDataToDisplay")));
        }
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        if (dx) grid_->layoutColumns();
    }

private:
    DBGrid* grid_;
};

// The band strip above the header and the footer below the rows.
class GridStrip : public QWidget {
public:
    GridStrip(DBGrid* g, bool footer) : QWidget(g), grid_(g), footer_(footer) {
        setFixedHeight(QFontMetrics(font()).height() + 6);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        const int x0 = grid_->view_->viewport()->mapTo(grid_, QPoint(0, 0)).x() - x();
        const QRect area(x0, 0, grid_->view_->viewport()->width(), height());
        p.setClipRect(area);
        if (footer_) {
            for (GridColumn* c : grid_->visibleColumns()) {
                const int i = c->index();
                const QRect r(x0 + grid_->view_->columnViewportPosition(i), 1, grid_->view_->columnWidth(i),
                              height() - 2);
                if (c->summaryKind() == SummaryKind::None) continue;
                QStyleOptionFrame frame;
                frame.rect = r.adjusted(1, 0, -1, 0);
                frame.state = QStyle::State_Sunken;
                style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
                p.setPen(palette().color(QPalette::WindowText));
                p.drawText(r.adjusted(4, 0, -4, 0),
                           static_cast<int>(qtAlign(c->alignment()) | Qt::AlignVCenter),
                           qs(grid_->footerText(c)));
            }
            return;
        }
        // Bands: consecutive visible columns of one band share its caption, drawn in the part in view.
        for (const auto& [band, r] : grid_->bandSpans()) {
            QStyleOptionHeader h;
            h.rect = r;
            style()->drawControl(QStyle::CE_HeaderSection, &h, &p, this);
            p.setPen(palette().color(QPalette::ButtonText));
            const QRect emVista = r.intersected(area).adjusted(3, 0, -3, 0);
            p.drawText(
                emVista, Qt::AlignCenter,
                fontMetrics().elidedText(qs(grid_->band(band).caption), Qt::ElideRight, emVista.width()));
        }
    }

private:
    DBGrid* grid_;
    bool footer_;
};

// ---- grid ----

DBGrid::DBGrid(QWidget* parent, std::string_view name) : Control(parent, name) {
    link_.grid = this;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    bandStrip_ = new GridStrip(this, false);
    view_ = new GridView(this);
    view_->setObjectName(objectName() + "_view");
    footer_ = new GridStrip(this, true);
    box->addWidget(bandStrip_);
    box->addWidget(view_, 1);
    box->addWidget(footer_);
    bandStrip_->hide();
    footer_->hide();
    model_ = new GridModel(this);
    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(this));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(view_->font()).height() + 5);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(view_);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    resize(320, 200);

    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex& prev) {
                if (cur.isValid()) focusCol_ = cur.column();
                if (!syncing_) userMoved(cur);
                if (cur.column() != prev.column()) dispatch(this, onFocusedColumnChanged);
                view_->viewport()->update();
            });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        GridColumn* c = column(section);
        if (c && onTitleClick) dispatch(this, [&] { onTitleClick(*c); });
        layoutColumns();
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int w) {
        // (a width the fitting gives is not the column's set width)
        if (GridColumn* c = column(section); c && !fitting_) c->width_ = w;
        bandStrip_->update();
        footer_->update();
    });
    connect(view_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& p) {
                const int section = view_->horizontalHeader()->logicalIndexAt(p);
                QMenu menu(this);
                QAction* fit = menu.addAction(qs(gridText("BestFit")));
                QAction* all = menu.addAction(qs(gridText("BestFitAll")));
                fit->setEnabled(section >= 0);
                QAction* chosen = menu.exec(view_->horizontalHeader()->mapToGlobal(p));
                if (chosen == fit)
                    bestFit(column(section));
                else if (chosen == all)
                    for (GridColumn* c : visibleColumns())
                        bestFit(c);
            });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { dispatch(this, onDblClick); });
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        GridColumn* c = column(index.column());
        if (c && c->isCheckBox() && model_->editable(c)) {
            dispatch(this, [&] {
                db::Query* q = dataSet();
                if (q->recNo() != index.row() + 1) q->moveTo(index.row() + 1);
                db::Field* f = c->field();
                if (!f) return;
                if (q->state() == db::DataSetState::Browse) q->edit();
                const bool on = !f->isNull() && f->asString() == c->valueChecked();
                f->setAsString(on ? c->valueUnchecked() : c->valueChecked());
            });
        }
        dispatch(this, onCellClick);
    });
}

DBGrid::~DBGrid() {
    link_.setDataSource(nullptr);
}

QTableView* DBGrid::view() const {
    return view_;
}

void DBGrid::setDataSource(DataSource* ds) {
    link_.setDataSource(ds);
}

GridColumn* DBGrid::addColumn(std::string_view name, std::string_view caption, std::string_view fieldName,
                              int width) {
    autoColumns_ = false;
    const int i = columnCount();
    model_->beginColumn(i);
    auto* c = new GridColumn(this, name, caption, fieldName, width);
    columns_.push_back(c);
    summaries_.clear();
    model_->endColumn();
    columnChanged(c);
    return c;
}

// Columns made from the fields are built for each open of the data set when the grid hears
// of the open (before the data set's after-open handler runs), or when first asked for.
void DBGrid::ensureColumns() const {
    if (columnsBuilt_ || !(columns_.empty() || autoColumns_)) return;
    db::Query* q = dataSet();
    if (q && q->active()) const_cast<DBGrid*>(this)->createColumnsFromFields();
}

GridColumn* DBGrid::column(int i) const {
    ensureColumns();
    return i >= 0 && i < columnCount() ? columns_[static_cast<size_t>(i)] : nullptr;
}

GridColumn* DBGrid::columnByField(std::string_view fieldName) const {
    ensureColumns();
    for (GridColumn* c : columns_)
        if (qs(c->fieldName()).compare(qs(fieldName), Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

GridColumn* DBGrid::columnByName(std::string_view name) const {
    ensureColumns();
    for (GridColumn* c : columns_)
        if (c->objectName() == qs(name)) return c;
    return nullptr;
}

std::vector<GridColumn*> DBGrid::visibleColumns() const {
    ensureColumns();
    std::vector<GridColumn*> out;
    for (GridColumn* c : columns_)
        if (c->visible()) out.push_back(c);
    return out;
}

void DBGrid::clearColumns() {
    model_->beginReset();
    for (GridColumn* c : columns_)
        delete c;
    columns_.clear();
    summaries_.clear();
    model_->endReset();
    layoutColumns();
}

void DBGrid::createColumnsFromFields() {
    db::Query* q = dataSet();
    clearColumns();
    autoColumns_ = true;
    if (!q || !q->active()) return;
    columnsBuilt_ = true;
    for (int i = 0; i < q->fieldCount(); ++i) {
        db::Field& f = q->fields(i);
        if (!f.visible()) continue;
        // As wide as its values (up to 40 characters), and never narrower than its caption.
        const QFontMetrics fm(font());
        const int largura = std::max(std::clamp(f.displayWidth(), 4, 40) * fm.averageCharWidth() + 8,
                                     fm.horizontalAdvance(qs(f.displayLabel())) + 16);
        GridColumn* c =
            addColumn(objectName().toStdString() + f.fieldName(), f.displayLabel(), f.fieldName(), largura);
        if (isNumericType(f.dataType())) c->setAlignment(TextAlign::Right);
    }
    autoColumns_ = true;
}

int DBGrid::addBand(std::string_view caption) {
    bands_.push_back({std::string(caption), true});
    bandStrip_->show();
    bandStrip_->update();
    return bandCount() - 1;
}

void DBGrid::setReadOnly(bool on) {
    readOnly_ = on;
}

void DBGrid::setAlternateRowColors(bool on, QColor even, QColor odd) {
    alternate_ = on;
    evenColor_ = even;
    oddColor_ = odd;
    view_->viewport()->update();
}

void DBGrid::setMultiSelect(bool on) {
    multiSelect_ = on;
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DBGrid::setShowFooter(bool on) {
    showFooter_ = on;
    footer_->setVisible(on);
}

void DBGrid::setShowHeader(bool on) {
    view_->horizontalHeader()->setVisible(on);
}

void DBGrid::setRowSelect(bool on) {
    view_->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Fitted, the visible columns share the grid's width in the proportions of their set widths
// (a column of 120 stays twice as wide as one of 60); without, they keep the set widths.
void DBGrid::setFitColumnsToWidth(bool on) {
    fit_ = on;
    view_->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on) {
        fitColumns();
        return;
    }
    for (GridColumn* c : columns_)
        if (c->index() >= 0) view_->setColumnWidth(c->index(), c->width_);
}

void DBGrid::fitColumns() {
    if (!fit_ || fitting_) return;
    std::vector<GridColumn*> shown;
    long long total = 0;
    for (GridColumn* c : columns_)
        if (c->visible() && c->index() >= 0) {
            shown.push_back(c);
            total += std::max(1, c->width_);
        }
    const int room = view_->viewport()->width();
    if (shown.empty() || room <= 0) return;
    fitting_ = true;
    int used = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        GridColumn* c = shown[i];
        int w = i + 1 == shown.size()
                    ? room - used
                    : static_cast<int>(static_cast<long long>(room) * std::max(1, c->width_) / total);
        w = std::max({w, c->minWidth_, 8});
        view_->setColumnWidth(c->index(), w);
        used += w;
    }
    fitting_ = false;
    bandStrip_->update();
    footer_->update();
}

int DBGrid::selectedIndex() const {
    const auto vis = visibleColumns();
    for (size_t i = 0; i < vis.size(); ++i)
        if (vis[i]->index() == focusCol_) return static_cast<int>(i);
    return 0;
}

void DBGrid::setSelectedIndex(int index) {
    const auto vis = visibleColumns();
    if (index < 0 || index >= static_cast<int>(vis.size())) return;
    setFocusedColumn(vis[static_cast<size_t>(index)]);
}

GridColumn* DBGrid::focusedColumn() const {
    const auto vis = visibleColumns();
    const int i = selectedIndex();
    return i < static_cast<int>(vis.size()) ? vis[static_cast<size_t>(i)] : nullptr;
}

void DBGrid::setFocusedColumn(GridColumn* c) {
    if (!c) return;
    const int old = focusCol_;
    focusCol_ = c->index();
    int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
    if (db::Query* q = dataSet(); q && q->active() && q->recNo() > 0) row = q->recNo() - 1;
    if (row >= 0 && row < rows_) {
        const bool was = syncing_;
        syncing_ = true;
        view_->selectionModel()->setCurrentIndex(model_->index(row, focusCol_),
                                                 QItemSelectionModel::NoUpdate);
        syncing_ = was;
        view_->scrollTo(model_->index(row, focusCol_));
    }
    if (old != focusCol_) dispatch(this, onFocusedColumnChanged);
    view_->viewport()->update();
}

void DBGrid::moveToNextColumn() {
    const auto vis = visibleColumns();
    if (vis.empty()) return;
    setSelectedIndex((selectedIndex() + 1) % static_cast<int>(vis.size()));
}

std::vector<int> DBGrid::selectedRows() const {
    std::vector<int> out;
    for (const QModelIndex& i : view_->selectionModel()->selectedRows())
        out.push_back(i.row() + 1);
    std::sort(out.begin(), out.end());
    if (out.empty())
        if (db::Query* q = dataSet(); q && q->active() && q->recNo() > 0) out.push_back(q->recNo());
    return out;
}

void DBGrid::selectAll() {
    if (multiSelect_) view_->selectAll();
}

void DBGrid::clearSelection() {
    view_->clearSelection();
}

int DBGrid::rowCount() const {
    db::Query* q = dataSet();
    if (!q || !q->active()) return 0;
    return std::max(q->recordCount(), q->recNo());
}

Variant DBGrid::valueAt(int recNo, const GridColumn* c) const {
    db::Query* q = dataSet();
    if (!q || !q->active() || !c) return {};
    if (c->fieldIndex_ == -2) {
        db::Field* f = c->field();
        c->fieldIndex_ = f ? f->index() : -1;
    }
    if (c->fieldIndex_ < 0) return {};
    if (recNo == q->recNo()) return q->fields(c->fieldIndex_).value();
    return q->valueAt(recNo, c->fieldIndex_);
}

std::string DBGrid::textAt(int recNo, const GridColumn* c) const {
    db::Query* q = dataSet();
    if (!q || !q->active() || !c) return {};
    if (recNo == q->recNo() && c->displayFormat().empty())
        if (db::Field* f = c->field()) return f->displayText();
    return c->textOf(valueAt(recNo, c));
}

void DBGrid::invalidateSummaries() const {
    summaries_.clear();
}

Variant DBGrid::summaryValue(const GridColumn* c) const {
    if (!c || c->summaryKind() == SummaryKind::None) return {};
    const int i = c->index();
    if (summaries_.size() != columns_.size()) summaries_.assign(columns_.size(), std::nullopt);
    auto& cached = summaries_[static_cast<size_t>(i)];
    if (cached) return *cached;
    const int n = rowCount();
    Variant result;
    if (c->summaryKind() == SummaryKind::Count) {
        result = Variant(n);
    } else {
        // Compensated (Neumaier) summation: a column of amounts adds up to its decimal total,
        // not to the binary drift of a plain running sum.
        double sum = 0, carry = 0, mn = 0, mx = 0;
        int count = 0;
        for (int r = 1; r <= n; ++r) {
            const Variant v = valueAt(r, c);
            if (v.isNull()) continue;
            const double d = v.asFloat();
            const double t = sum + d;
            carry += std::fabs(sum) >= std::fabs(d) ? (sum - t) + d : (d - t) + sum;
            sum = t;
            mn = count ? std::min(mn, d) : d;
            mx = count ? std::max(mx, d) : d;
            ++count;
        }
        sum += carry;
        switch (c->summaryKind()) {
        case SummaryKind::Sum:
            result = Variant(sum);
            break;
        case SummaryKind::Min:
            result = count ? Variant(mn) : Variant();
            break;
        case SummaryKind::Max:
            result = count ? Variant(mx) : Variant();
            break;
        case SummaryKind::Average:
            result = count ? Variant(sum / count) : Variant();
            break;
        default:
            break;
        }
    }
    cached = result;
    return result;
}

std::string DBGrid::footerText(const GridColumn* c) const {
    const Variant v = summaryValue(c);
    if (!c || c->summaryKind() == SummaryKind::None) return {};
    if (v.isNull()) return c->summaryFormat().empty() ? std::string() : formatFloat(c->summaryFormat(), 0);
    return formatFloat(c->summaryFormat(), v.asFloat());
}

GridTable DBGrid::exportTable() const {
    GridTable t;
    const auto cols = visibleColumns();
    for (GridColumn* c : cols) {
        t.captions.push_back(c->caption());
        t.fieldNames.push_back(c->fieldName());
    }
    const int n = rowCount();
    t.rows.reserve(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        std::vector<Variant> row;
        row.reserve(cols.size());
        for (GridColumn* c : cols)
            row.push_back(valueAt(r, c));
        t.rows.push_back(std::move(row));
    }
    return t;
}

CellStyle DBGrid::styleFor(int row, int column, bool selected, bool focused) const {
    CellStyle st;
    st.selected = selected;
    st.focused = focused;
    if (selected) {
        st.background = palette().color(QPalette::Highlight);
        st.foreground = palette().color(QPalette::HighlightedText);
    } else {
        st.background = alternate_ && (row % 2 == 1) ? oddColor_ : evenColor_;
        st.foreground = colors::black;
    }
    if (onCustomDrawCell) {
        GridCell cell;
        cell.grid = this;
        cell.recNo = row + 1;
        cell.column = this->column(column);
        dispatch(const_cast<DBGrid*>(this), [&] { onCustomDrawCell(cell, st); });
    }
    return st;
}

void DBGrid::columnChanged(GridColumn* c) {
    const int i = c->index();
    if (i < 0) return;
    view_->setColumnHidden(i, !c->visible());
    if (fit_)
        fitColumns();
    else
        view_->setColumnWidth(i, c->width_);
    model_->headerChanged();
    layoutColumns();
}

void DBGrid::layoutColumns() {
    // The sort indicator follows the columns' sort order (sorting is the window's).
    QHeaderView* h = view_->horizontalHeader();
    int sorted = -1;
    SortOrder order = SortOrder::None;
    for (GridColumn* c : columns_)
        if (c->sortOrder() != SortOrder::None) {
            sorted = c->index();
            order = c->sortOrder();
        }
    h->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
        h->setSortIndicator(sorted, order == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    bool anyBand = false;
    for (GridColumn* c : columns_)
        anyBand |= c->band() >= 0;
    bandStrip_->setVisible(anyBand || !bands_.empty());
    bandStrip_->update();
    footer_->update();
}

void DBGrid::bestFit(GridColumn* c) {
    if (!c) return;
    QFontMetrics fm(view_->font());
    int w = fm.horizontalAdvance(qs(c->caption())) + 16;
    const QModelIndex top = view_->indexAt(QPoint(0, 0));
    const int first = top.isValid() ? top.row() : 0;
    const int visibleRows =
        view_->viewport()->height() / std::max(1, view_->verticalHeader()->defaultSectionSize()) + 1;
    for (int r = first; r < std::min(rows_, first + visibleRows); ++r)
        w = std::max(w, fm.horizontalAdvance(qs(textAt(r + 1, c))) + 10);
    c->setWidth(std::max(w, c->minWidth()));
}

void DBGrid::refresh() {
    for (GridColumn* c : columns_)
        c->fieldIndex_ = -2;
    invalidateSummaries();
    model_->reset();
    syncCurrentRow();
    footer_->update();
}

void DBGrid::syncCurrentRow() {
    db::Query* q = dataSet();
    if (!q || !q->active()) return;
    const int row = q->recNo() - 1;
    if (row < 0 || row >= rows_) return;
    const bool was = syncing_;
    syncing_ = true;
    const QModelIndex idx = model_->index(row, std::clamp(focusCol_, 0, std::max(0, columnCount() - 1)));
    if (view_->currentIndex().row() != row) {
        const auto flags = multiSelect_ ? QItemSelectionModel::NoUpdate
                                        : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        view_->selectionModel()->setCurrentIndex(idx, flags);
    }
    syncing_ = was;
    view_->scrollTo(idx);
}

void DBGrid::userMoved(const QModelIndex& current) {
    if (!current.isValid()) return;
    db::Query* q = dataSet();
    if (!q || !q->active()) return;
    const int recNo = current.row() + 1;
    if (q->recNo() == recNo) return;
    dispatch(this, [&] { q->moveTo(recNo); });
    if (q->recNo() != recNo) syncCurrentRow(); // the move was refused (a failed post)
}

QRect DBGrid::bandArea() const {
    const int x0 = view_->viewport()->mapTo(this, QPoint(0, 0)).x() - bandStrip_->x();
    return QRect(x0, 0, view_->viewport()->width(), bandStrip_->height());
}

std::vector<std::pair<int, QRect>> DBGrid::bandSpans() const {
    std::vector<std::pair<int, QRect>> spans;
    const int x0 = bandArea().x();
    const auto cols = visibleColumns();
    size_t i = 0;
    while (i < cols.size()) {
        const int band = cols[i]->band();
        size_t j = i;
        while (j + 1 < cols.size() && cols[j + 1]->band() == band)
            ++j;
        if (band >= 0 && band < bandCount() && bands_[static_cast<size_t>(band)].visible) {
            const int a = cols[i]->index(), b = cols[j]->index();
            const int left = x0 + view_->columnViewportPosition(a);
            const int right = x0 + view_->columnViewportPosition(b) + view_->columnWidth(b);
            spans.emplace_back(band, QRect(left, 0, right - left, bandStrip_->height()));
        }
        i = j + 1;
    }
    return spans;
}

QRect DBGrid::bandCaptionRect(int band) const {
    for (const auto& [b, r] : bandSpans())
        if (b == band) return r.intersected(bandArea());
    return {};
}

QWidget* DBGrid::bandStrip() const {
    return bandStrip_;
}

void DBGrid::fitToContents(GridColumn* c, bool exact) {
    if (!c) return;
    QFontMetrics fm(view_->font());
    int w = fm.horizontalAdvance(qs(c->caption())) + 16;
    for (int r = 1; r <= rows_; ++r)
        w = std::max(w, fm.horizontalAdvance(qs(textAt(r, c))) + 10);
    if (c->summaryKind() != SummaryKind::None)
        w = std::max(w, QFontMetrics(footer_->font()).horizontalAdvance(qs(footerText(c))) + 10);
    if (exact || w > c->width()) c->setWidth(std::max(w, c->minWidth()));
}

QRect DBGrid::buttonRect(int recNo, const GridColumn* c) const {
    if (!c || !c->hasButton() || recNo < 1 || recNo > rows_) return {};
    GridColumn* col = const_cast<GridColumn*>(c);
    if (!model_->editable(col) || !c->visible()) return {};
    return cellButtonRect(view_->visualRect(model_->index(recNo - 1, c->index())));
}

void DBGrid::pressButton(int recNo, GridColumn* c) {
    view_->setCurrentIndex(model_->index(recNo - 1, c->index()));
    db::Query* q = dataSet();
    if (!q || q->recNo() != recNo) return; // the move was refused
    if (c->onButtonClick) dispatch(this, [&] { c->onButtonClick(*c); });
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fitColumns();
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint at = me->position().toPoint();
        const QModelIndex i = view_->indexAt(at);
        GridColumn* c = i.isValid() ? rawColumn(i.column()) : nullptr;
        if (me->button() == Qt::LeftButton && c && buttonRect(i.row() + 1, c).contains(at)) {
            pressButton(i.row() + 1, c);
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const QModelIndex i = view_->currentIndex();
        GridColumn* c = i.isValid() ? rawColumn(i.column()) : nullptr;
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
            (ke->modifiers() & Qt::ControlModifier) && c && !buttonRect(i.row() + 1, c).isEmpty()) {
            pressButton(i.row() + 1, c);
            return true;
        }
    }
    if (watched == view_) {
        if (event->type() == QEvent::FocusIn)
            Control::focusInEvent(static_cast<QFocusEvent*>(event));
        else if (event->type() == QEvent::FocusOut)
            Control::focusOutEvent(static_cast<QFocusEvent*>(event));
        else if (event->type() == QEvent::KeyPress && (onKeyDown || onKeyPress)) {
            // The grid's key events (the rows view has the focus).
            auto* ke = static_cast<QKeyEvent*>(event);
            int key = ke->key();
            if (onKeyDown) {
                dispatch(this, [&] { onKeyDown(key, ke->modifiers()); });
                if (key == 0) return true;
            }
            char16_t ch = keyChar(ke);
            if (ch != 0 && onKeyPress) {
                dispatch(this, [&] { onKeyPress(ch); });
                if (ch == 0) return true;
            }
        }
    }
    return Control::eventFilter(watched, event);
}

std::string DBGrid::Link::captionOf(const db::Field& f) const {
    const GridColumn* c = grid->columnByField(f.fieldName());
    return c ? c->caption() : std::string();
}

void DBGrid::Link::activeChanged() {
    for (GridColumn* c : grid->columns_)
        c->fieldIndex_ = -2;
    db::Query* q = dataSet();
    // Columns of the grid's own stay; columns made from the fields follow each open.
    if (!q || !q->active())
        grid->columnsBuilt_ = false;
    else
        grid->ensureColumns();
    grid->refresh();
}

void DBGrid::Link::stateChanged() {
    if (grid->rowCount() != grid->rows_)
        grid->refresh();
    else {
        db::Query* q = dataSet();
        if (q && q->active()) grid->model_->rowChanged(q->recNo() - 1);
    }
}

void DBGrid::Link::recordChanged(db::Field* f) {
    db::Query* q = dataSet();
    if (!q || !q->active()) return;
    if (grid->rowCount() != grid->rows_) {
        grid->refresh();
        return;
    }
    if (f) {
        if (GridColumn* c = grid->columnByField(f->fieldName()); c && c->summaryKind() != SummaryKind::None)
            grid->invalidateSummaries();
        grid->model_->rowChanged(q->recNo() - 1);
        grid->footer_->update();
        return;
    }
    grid->syncCurrentRow();
    grid->model_->rowChanged(q->recNo() - 1);
}

// Cells and footers are read as they are painted: a field's new display format only repaints.
void DBGrid::Link::displayChanged(db::Field*) {
    grid->view_->viewport()->update();
    grid->footer_->update();
}

void DBGrid::Link::dataSetChanged() {
    grid->refresh();
}

} // namespace platform::ui
