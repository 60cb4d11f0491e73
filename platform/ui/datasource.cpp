#include "platform/ui/datasource.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "platform/core/text.h"
#include "platform/db/field.h"

namespace platform::ui {

namespace {

std::string captionText(QString t) {
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return ss(t.trimmed());
}

} // namespace

std::string controlCaption(const QWidget* control) {
    if (!control) return {};
    if (auto* b = qobject_cast<const QAbstractButton*>(control); b && !b->text().trimmed().isEmpty())
        return captionText(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(control); g && !g->title().trimmed().isEmpty())
        return captionText(g->title());
    const QWidget* parent = control->parentWidget();
    if (!parent) return {};
    const QRect e = control->geometry();
    const QLabel* best = nullptr;
    int bestScore = std::numeric_limits<int>::max();
    for (const QLabel* l : parent->findChildren<const QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (l->isHidden() || l->text().trimmed().isEmpty()) continue;
        if (l->buddy() == control) return captionText(l->text());
        const QRect r = l->geometry();
        int score = std::numeric_limits<int>::max();
        // above: its bottom a few pixels over the control's top, starting near the control's left
        const int gapAbove = e.top() - (r.bottom() + 1);
        if (gapAbove >= -2 && gapAbove <= 12 && r.left() >= e.left() - 8 && r.left() < e.right())
            score = gapAbove + std::abs(r.left() - e.left());
        // to the left: on the control's line, ending just before it
        const int gapLeft = e.left() - (r.right() + 1);
        if (gapLeft >= -2 && gapLeft <= 40 && std::abs(r.center().y() - e.center().y()) <= e.height() / 2 + 2)
            score = std::min(score, gapLeft);
        if (score < bestScore) {
            bestScore = score;
            best = l;
        }
    }
    return best ? captionText(best->text()) : std::string();
}

// ---- DataLink ----

DataLink::~DataLink() {
    setDataSource(nullptr);
}

void DataLink::setDataSource(DataSource* source) {
    if (source == source_) return;
    if (source_) source_->removeLink(this);
    source_ = nullptr;
    if (source) source->addLink(this);
    activeChanged();
}

db::Query* DataLink::dataSet() const {
    return source_ && source_->enabled() ? source_->dataSet() : nullptr;
}

bool DataLink::active() const {
    db::Query* q = dataSet();
    return q && q->active();
}

db::DataSetState DataLink::state() const {
    db::Query* q = dataSet();
    return q ? q->state() : db::DataSetState::Inactive;
}

bool DataLink::editing() const {
    const auto s = state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// ---- FieldDataLink ----

void FieldDataLink::setFieldName(std::string_view name) {
    fieldName_ = std::string(name);
    modified_ = false;
    activeChanged();
}

db::Field* FieldDataLink::field() const {
    if (fieldName_.empty() || !active()) return nullptr;
    return dataSet()->findField(fieldName_);
}

bool FieldDataLink::canModify() const {
    db::Field* f = field();
    if (!f || readOnly || f->readOnly()) return false;
    db::Query* q = dataSet();
    if (!q->canModify()) return false;
    return editing() || (dataSource() && dataSource()->autoEdit());
}

bool FieldDataLink::edit() {
    if (!canModify()) return false;
    if (!editing()) dataSet()->edit();
    return editing();
}

void FieldDataLink::setModified() {
    modified_ = true;
}

void FieldDataLink::updateRecord() {
    if (!modified_) return;
    if (onUpdateData) onUpdateData();
    modified_ = false;
}

std::string FieldDataLink::captionOf(const db::Field& f) const {
    if (!control || !platform::text::iequals(f.fieldName(), fieldName_)) return {};
    return controlCaption(control);
}

void FieldDataLink::activeChanged() {
    modified_ = false;
    if (onActiveChange) onActiveChange();
    if (onDataChange) onDataChange();
}

void FieldDataLink::stateChanged() {
    if (onActiveChange) onActiveChange();
    // Cancel and post bring the stored value back into the control.
    if (!editing()) {
        modified_ = false;
        if (onDataChange) onDataChange();
    }
}

void FieldDataLink::recordChanged(db::Field* f) {
    if (f && f != field()) return;
    modified_ = false;
    if (onDataChange) onDataChange();
}

// A new display format: the control shows its field again, unless it holds a value typed and
// not yet written.
void FieldDataLink::displayChanged(db::Field* f) {
    if (f != field() || modified_) return;
    if (onDataChange) onDataChange();
}

void FieldDataLink::updateData() {
    updateRecord();
}

// ---- DataSource ----

DataSource::DataSource(QObject* owner, std::string_view name, db::Query* dataSet) : QObject(owner) {
    setObjectName(qs(name));
    setDataSet(dataSet);
}

DataSource::~DataSource() {
    for (DataLink* l : std::vector<DataLink*>(links_)) {
        l->source_ = nullptr;
        l->activeChanged();
    }
    links_.clear();
    if (dataSet_) dataSet_->removeObserver(this);
}

void DataSource::setDataSet(db::Query* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->removeObserver(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->addObserver(this);
    forLinks([](DataLink* l) { l->activeChanged(); });
}

void DataSource::setAutoEdit(bool on) {
    autoEdit_ = on;
    forLinks([](DataLink* l) { l->stateChanged(); });
}

void DataSource::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    forLinks([](DataLink* l) { l->activeChanged(); });
}

db::DataSetState DataSource::state() const {
    return dataSet_ && enabled_ ? dataSet_->state() : db::DataSetState::Inactive;
}

void DataSource::updateRecord() {
    if (updating_) return;
    updating_ = true;
    try {
        for (DataLink* l : std::vector<DataLink*>(links_))
            l->updateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void DataSource::addLink(DataLink* link) {
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
    link->source_ = this;
}

void DataSource::removeLink(DataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (link->source_ == this) link->source_ = nullptr;
}

template <class F> void DataSource::forLinks(F f) {
    for (DataLink* l : std::vector<DataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), l) != links_.end()) f(l);
}

std::string DataSource::captionOf(db::Query&, const db::Field& f) {
    // The control the value is typed into first (an edit's label), then a grid's column title.
    for (bool fieldLinks : {true, false})
        for (DataLink* l : links_)
            if ((dynamic_cast<FieldDataLink*>(l) != nullptr) == fieldLinks)
                if (std::string c = l->captionOf(f); !c.empty()) return c;
    return {};
}

void DataSource::activeChanged(db::Query&) {
    forLinks([](DataLink* l) { l->activeChanged(); });
}

void DataSource::stateChanged(db::Query&) {
    forLinks([](DataLink* l) { l->stateChanged(); });
    if (onStateChange) onStateChange();
}

void DataSource::recordChanged(db::Query&) {
    forLinks([](DataLink* l) { l->recordChanged(nullptr); });
    if (onDataChange) onDataChange(nullptr);
}

void DataSource::fieldChanged(db::Query&, db::Field& f) {
    forLinks([&f](DataLink* l) { l->recordChanged(&f); });
    if (onDataChange) onDataChange(&f);
}

void DataSource::fieldDisplayChanged(db::Query&, db::Field& f) {
    forLinks([&f](DataLink* l) { l->displayChanged(&f); });
}

void DataSource::dataSetChanged(db::Query&) {
    forLinks([](DataLink* l) { l->dataSetChanged(); });
    if (onDataChange) onDataChange(nullptr);
}

void DataSource::updateData(db::Query&) {
    updateRecord();
}

void DataSource::dataSetDestroyed(db::Query& q) {
    if (dataSet_ != &q) return;
    dataSet_ = nullptr; // the data set is going: no removeObserver
    forLinks([](DataLink* l) { l->activeChanged(); });
}

} // namespace platform::ui
