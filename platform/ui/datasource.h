#pragma once
// The data source between a data set (platform::db::Query) and the data-aware controls
// and grids bound to it. It follows the data set (open/close, state, scroll, field
// changes) and, when a post starts, asks every bound control to write its pending value
// into its field, so `MainTable->post()` saves what the user typed.
//
// Lifetime: a data set destroyed first tells its data sources, which unbind from it
// (dataSet() becomes null and the controls show nothing).
#include <QObject>
class QWidget;
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/query.h"
#include "platform/ui/application.h"

namespace platform::ui {

class DataSource;

// The caption a user reads for a control: a check box's or a group's own text, else the label
// whose accelerator focuses it, else the label placed just above it or just to its left in the
// same parent ("&" and a trailing ":" left out). Empty when there is none.
std::string controlCaption(const QWidget* control);

// One control's tie to a data source (and, for field links, to one field).
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    db::Query* dataSet() const;
    bool active() const; // bound to an open data set
    db::DataSetState state() const;
    bool editing() const; // the data set is in edit or insert state

    // Called by the data source.
    virtual void activeChanged() {}
    virtual void stateChanged() {}
    virtual void recordChanged(db::Field* field) { (void)field; } // null: the whole row
    virtual void dataSetChanged() { recordChanged(nullptr); }
    virtual void displayChanged(db::Field* field) { (void)field; } // how a field shows
    virtual void updateData() {}
    // The caption the control shows for `field` (see DataSetObserver::captionOf); empty: none.
    virtual std::string captionOf(const db::Field& field) const {
        (void)field;
        return {};
    }

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

// A tie to one field, with the callbacks a control needs.
class FieldDataLink : public DataLink {
public:
    std::string fieldName() const { return fieldName_; }
    void setFieldName(std::string_view name);
    db::Field* field() const; // null when unbound, inactive or absent
    // True when the value may be changed now or by entering edit state (auto-edit).
    bool canModify() const;
    // Enters edit state when needed (browse + auto-edit); false when editing is refused.
    bool edit();
    // The control has a value not yet written.
    bool modified() const { return modified_; }
    void setModified();
    void reset() { modified_ = false; }
    bool readOnly = false;
    // The control the link belongs to: its caption names the field in messages.
    QWidget* control = nullptr;

    std::function<void()> onDataChange;   // show the field's value
    std::function<void()> onUpdateData;   // write the control's value into the field
    std::function<void()> onActiveChange; // bound/unbound, state: refresh read-only look

    // Writes the pending value now (a validation error propagates).
    void updateRecord();

    void activeChanged() override;
    void stateChanged() override;
    void recordChanged(db::Field* field) override;
    void displayChanged(db::Field* field) override;
    void updateData() override;
    std::string captionOf(const db::Field& field) const override;

private:
    std::string fieldName_;
    bool modified_ = false;
};

class DataSource : public QObject, public db::DataSetObserver {
    Q_OBJECT
public:
    DataSource(QObject* owner, std::string_view name, db::Query* dataSet = nullptr);
    ~DataSource() override;

    std::string name() const { return ss(objectName()); }
    db::Query* dataSet() const { return dataSet_; }
    void setDataSet(db::Query* dataSet);
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    db::DataSetState state() const;

    // Asks the bound controls to write their pending values (the data set's UpdateRecord).
    void updateRecord();

    // Events of the data source (window code).
    std::function<void()> onStateChange;
    std::function<void(db::Field*)> onDataChange; // null: the row changed

    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    // db::DataSetObserver
    void activeChanged(db::Query&) override;
    void stateChanged(db::Query&) override;
    void recordChanged(db::Query&) override;
    void fieldChanged(db::Query&, db::Field&) override;
    void fieldDisplayChanged(db::Query&, db::Field&) override;
    void dataSetChanged(db::Query&) override;
    void updateData(db::Query&) override;
    std::string captionOf(db::Query&, const db::Field&) override;
    void dataSetDestroyed(db::Query&) override;

private:
    template <class F> void forLinks(F f);
    db::Query* dataSet_ = nullptr;
    bool autoEdit_ = true;
    bool enabled_ = true;
    bool updating_ = false;
    std::vector<DataLink*> links_;
};

} // namespace platform::ui
