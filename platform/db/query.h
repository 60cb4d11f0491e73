#pragma once
// The toolkit's query: SQL as a list of lines, parameters, fields, navigation, editing,
// events, bookmarks, locate, cached updates with a paired UpdateSql, and observer hooks for
// data-aware controls. It is the only data set of the layer (DataSet is an alias).
//
// Rows are fetched lazily from SQLite as they are reached, so a grid over 100,000 rows opens
// at once; recordCount() counts without fetching. In uni-directional mode only the current
// row is kept (generators: memory flat however many rows; prior/last/bookmarks refused).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/types.h"

namespace platform::db {

class Connection;
class Database;
class Query;
class UpdateSql;
using DataSet = Query;

// A list of text lines (the toolkit's string list) that tells its owner when it changes.
class SqlLines {
public:
    std::string text() const;            // lines joined with "\n" (no trailing newline)
    void setText(std::string_view text); // split at line breaks
    int count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const;
    const std::string& strings(int i) const { return (*this)[i]; }
    void setStrings(int i, std::string_view s);
    void add(std::string_view line);
    void insert(int i, std::string_view line);
    void remove(int i); // the toolkit's Delete(i)
    void clear();
    int indexOf(std::string_view line) const; // exact match, -1 when absent
    const std::vector<std::string>& lines() const { return lines_; }
    void assign(const std::vector<std::string>& lines);
    // Called after every change (the query closes itself and re-reads its parameters).
    std::function<void()> onChange;

private:
    void changed() {
        if (onChange) onChange();
    }
    std::vector<std::string> lines_;
};

// What a data-aware control (through its data source) follows. All default to nothing.
class DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    virtual void activeChanged(Query&) {}        // opened or closed
    virtual void stateChanged(Query&) {}         // browse / edit / insert / inactive
    virtual void recordChanged(Query&) {}        // current record moved (scroll)
    virtual void fieldChanged(Query&, Field&) {} // a value of the current row changed
    // How a field shows changed (its display format): the controls show its value again.
    virtual void fieldDisplayChanged(Query&, Field&) {}
    virtual void dataSetChanged(Query&) {} // rows inserted, deleted, refreshed, cancelled
    // post() is starting (before beforePost): write every pending typed value into its field.
    // Sent even while controls are disabled, so that nothing typed is lost.
    virtual void updateData(Query&) {}
    // The caption a user reads for the field (a bound control's label, a grid column's title);
    // empty: none. Messages about a field name it by this when the field has no display label.
    virtual std::string captionOf(Query&, const Field&) { return {}; }
    // The data set is being destroyed: drop every pointer to it (no removeObserver needed).
    virtual void dataSetDestroyed(Query&) {}
};

enum class UpdateKind { Modify, Insert, Delete };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text values match when they start with the key
};

using Bookmark = std::int64_t; // 0 is no bookmark

class Query {
public:
    Query();
    explicit Query(Connection& connection);
    explicit Query(Database& database);
    virtual ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // --- Where it runs ---
    // The database by name ("Data_Base"), looked up without regard to case when the query
    // opens or executes; or a database object or a connection given directly.
    void setDatabaseName(std::string name);
    const std::string& databaseName() const { return databaseName_; }
    void setDatabase(Database* db);
    void setConnection(Connection* c);
    Connection& connection(); // the connection in use; raises when none

    // Component name (the window's name for it, "MainTable").
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // --- SQL and parameters ---
    // Changing the SQL closes the query and rebuilds the parameter list; values are kept by name.
    SqlLines& sql() { return sql_; }
    const SqlLines& sql() const { return sql_; }
    void setSql(std::string_view text) { sql_.setText(text); }
    Params& params() { return params_; }
    int paramCount() const { return params_.count(); }
    Param& paramByName(std::string_view name) { return params_.paramByName(name); }
    // Translates and prepares now (errors surface here instead of at open).
    void prepare();
    [[nodiscard]] bool prepared() const;
    void unprepare();

    // --- Running ---
    void open();
    void close();
    [[nodiscard]] bool active() const;
    void setActive(bool a) { a ? open() : close(); }
    // Executes a statement that returns no rows (DML, DDL, block). OUT parameters are filled.
    void execSql();
    // The rows changed by the last write: the statement of execSql; the update statement a post or
    // a delete ran at once; the update statements of applyUpdates, summed over the rows it wrote
    // (a caller that needs each row's count applies one row at a time).
    std::int64_t rowsAffected() const;
    // Closes and reopens, staying on the same row number where possible.
    void refresh();

    // Forward-only reading: only the current row is kept. Set before open.
    void setUniDirectional(bool u);
    bool uniDirectional() const;

    // --- Fields ---
    int fieldCount() const;
    Field& fields(int i);
    Field& fieldByName(std::string_view name); // raises platform::Error "Field 'X' not found"
    Field* findField(std::string_view name);   // nullptr when absent
    // How messages name a field: its display label, else the caption of a control showing it
    // (the label beside an edit, a grid column's title), else its name.
    std::string fieldCaption(const Field& f);
    std::vector<std::string> fieldNames() const;
    // The column names of the statement, prepared when it is not yet, without running it.
    std::vector<std::string> columnNames();
    // The types of the statement's columns as its text declares them (a column of a table or view,
    // an expression whose type the translator knows, a bare bind column (":d D") by the parameter
    // bound to it: its declared type, else its value's), prepared without running it; Unknown where
    // only a value read tells (an unbound parameter, a NULL, a CASE of mixed kinds).
    std::vector<FieldType> columnTypes();

    // --- Navigation ---
    void first();
    void next();
    void prior();
    void last();
    int moveBy(int distance); // returns the distance moved
    [[nodiscard]] bool eof() const;
    [[nodiscard]] bool bof() const;
    [[nodiscard]] bool isEmpty() const;
    // Number of visible rows (deleted rows under cached updates excluded). Counts without
    // fetching the rows when they have not been reached yet.
    int recordCount();
    // 1-based number of the current row; 0 when there is none.
    int recNo() const;
    // Goes to the given 1-based row (clamped); fetches up to it.
    void moveTo(int recNo);
    // Values of a row by 1-based number without moving (grids). Fetches up to it.
    Variant valueAt(int recNo, int fieldIndex);

    Bookmark bookmark() const; // of the current row; 0 when none
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b); // raises when the row is gone
    // Finds the first row whose fields (names separated by ";") match the values; moves there and
    // returns true, or stays and returns false.
    bool locate(std::string_view fieldNames, const std::vector<Variant>& values, LocateOptions options = {});
    bool locate(std::string_view fieldName, const Variant& value, LocateOptions options = {}) {
        return locate(fieldName, std::vector<Variant>{value}, options);
    }

    // --- Editing ---
    DataSetState state() const;
    // In edit or insert state: a row is being changed.
    [[nodiscard]] bool editing() const;
    void insert(); // a new row before the current one
    void append(); // a new row at the end
    void edit();
    void post();
    void cancel();
    void deleteRecord();   // the toolkit's Delete
    bool modified() const; // the current edit changed a value
    // Whether the data set accepts edits (true once opened; the write path needs an update object
    // or cached updates).
    bool canModify() const;

    // Update statements run by post/delete (immediately, or by applyUpdates under cached updates).
    void setUpdateObject(UpdateSql* u);
    UpdateSql* updateObject() const;

    // --- Cached updates ---
    void setCachedUpdates(bool c); // set while closed
    bool cachedUpdates() const;
    [[nodiscard]] bool updatesPending() const;
    // Runs the update statements of every pending row in the caller's transaction (none is started
    // or committed here); rowsAffected then counts the rows they changed. On a failure the rows
    // stay pending and the error propagates.
    void applyUpdates();
    // Marks the applied rows as the new original state (clears the update cache).
    void commitUpdates();
    // Drops every pending change: edited rows get their old values back, inserted rows go,
    // deleted rows come back.
    void cancelUpdates();
    UpdateStatus updateStatus() const; // of the current row

    // --- Events (the toolkit's; each gets the query) ---
    using Event = std::function<void(Query&)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onNewRecord;

    // --- Observers (data sources) ---
    // On open, observers hear activeChanged/stateChanged before afterOpen runs, so the handler
    // sees what they built from the fields (grid columns).
    void addObserver(DataSetObserver* o);
    void removeObserver(DataSetObserver* o);
    // Suspends observer notifications; enableControls sends one dataSetChanged when the count
    // returns to zero.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

private:
    friend class Field;
    friend class UpdateSql;
    friend class Connection;
    friend struct ConnectionImplAccess;

    std::int64_t applyRowChecked(UpdateKind kind, const std::vector<Variant>& values,
                                 const std::vector<Variant>& old);

    struct Impl;
    struct Row;

    // Field access of the current row (Field calls these).
    Variant fieldValue(int index) const;
    std::string fieldText(int index) const;
    Variant fieldOldValue(int index) const;
    void setFieldValue(int index, const Variant& v);
    bool fieldModified(int index) const;
    void fieldDisplayChanged(Field& f);
    bool fieldIsNull(int index) const;

    // Called by the connection before a rollback: lazy rows are read to the end (the engine would
    // abort the cursor) and applied-but-uncommitted cached updates become pending again.
    void connectionRollingBack();
    // Called before the connection writes: lazy rows are read to the end first, so that the rows a
    // query shows are those of the moment it opened (the engine's cursor would see the change).
    void connectionWriting();
    // Called when the connection closes under an open query: the cursor is dropped (no more rows).
    void connectionClosing(Connection& c);

    void sqlChanged();
    void setState(DataSetState s);
    void checkActive() const;
    void checkBrowse();
    std::string databaseName_;
    std::string name_;
    SqlLines sql_;
    Params params_;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::db
