// The query (data set): lazy fetching, navigation, editing, cached updates, events, observers.
#include "platform/db/query.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>

#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/internal.h"
#include "platform/db/updatesql.h"

namespace platform::db {

using detail::upper;

// ---------------- SqlLines ----------------

std::string SqlLines::text() const {
    std::string s;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) s += '\n';
        s += lines_[i];
    }
    return s;
}
void SqlLines::setText(std::string_view text) {
    lines_.clear();
    std::size_t p = 0;
    while (p <= text.size()) {
        std::size_t e = text.find('\n', p);
        std::string_view l = text.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (e == std::string_view::npos) {
            if (!l.empty()) lines_.emplace_back(l);
            break;
        }
        lines_.emplace_back(l);
        p = e + 1;
    }
    changed();
}
const std::string& SqlLines::operator[](int i) const {
    if (i < 0 || i >= count()) throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    return lines_[static_cast<std::size_t>(i)];
}
void SqlLines::setStrings(int i, std::string_view s) {
    if (i < 0 || i >= count()) throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    lines_[static_cast<std::size_t>(i)] = std::string(s);
    changed();
}
void SqlLines::add(std::string_view line) {
    lines_.emplace_back(line);
    changed();
}
void SqlLines::insert(int i, std::string_view line) {
    if (i < 0 || i > count()) throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    lines_.insert(lines_.begin() + i, std::string(line));
    changed();
}
void SqlLines::remove(int i) {
    if (i < 0 || i >= count()) throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    lines_.erase(lines_.begin() + i);
    changed();
}
void SqlLines::clear() {
    lines_.clear();
    changed();
}
int SqlLines::indexOf(std::string_view line) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i] == line) return static_cast<int>(i);
    return -1;
}
void SqlLines::assign(const std::vector<std::string>& lines) {
    lines_ = lines;
    changed();
}

// ---------------- Query::Impl ----------------

struct Query::Row {
    // A row read from the engine is kept packed (one buffer: per column a tag byte and the value);
    // it is unpacked into `values` the first time it is edited.
    std::string_view packed; // in the query's arena
    // What only an edited or inserted row needs, allocated when it is first needed.
    struct Edits {
        std::vector<Variant> values;
        std::vector<Variant> original; // as read / as last committed (empty for inserted rows)
        std::vector<bool> blobModified;
    };
    std::unique_ptr<Edits> e;
    Edits& x() {
        if (!e) e = std::make_unique<Edits>();
        return *e;
    }
    bool unpacked() const { return e && !e->values.empty(); }
    UpdateStatus status = UpdateStatus::Unmodified;
    bool applied = false;
    bool fromDb = false;
    Bookmark id = 0;
};

struct Query::Impl {
    Query* q = nullptr;
    Database* database = nullptr;
    Connection* connection = nullptr;
    Connection* openedOn = nullptr; // connection the cursor lives on
    DataSetState state = DataSetState::Inactive;
    bool uni = false;
    bool cached = false;
    UpdateSql* updateObject = nullptr;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<FieldType> colTypes;
    bool eof = true, bof = true;
    bool rowModified = false;
    long cur = -1;
    std::int64_t rowsAffected = 0;
    int disableCount = 0;
    bool pendingChanged = false;
    std::vector<DataSetObserver*> observers;

    std::shared_ptr<const TranslatedStatement> tr;
    std::string sqlText;
    // The prepared statement: kept across close() while the SQL text, the connection, the schema
    // and the registry are unchanged, so that a re-open only re-binds.
    detail::Statement stmt;
    bool live = false; // the statement is a cursor being read (stepped since its last reset)
    Connection* stmtOn = nullptr;
    std::uint64_t stmtSchema = 0, stmtRegistry = 0;
    std::vector<FieldType> declTypes; // column types known before a row is read (Unknown: from the value)
    std::vector<int> declSizes;
    sqlite3_stmt* cursor() const { return live ? stmt.get() : nullptr; }
    bool exhausted = true;
    long fetchedDb = 0;
    long uniRecNo = 0;
    bool uniHasRow = false;
    // Rows in blocks of 4096, so that reading costs no allocation per row; pointers stay valid.
    static constexpr std::size_t kRowBlock = 4096;
    static constexpr std::size_t kArenaBlock = std::size_t{1} << 20;
    std::vector<std::unique_ptr<Row[]>> storage;
    std::size_t storageUsed = 0;
    // Arena of packed rows: large blocks, so a row costs no allocation of its own.
    std::vector<std::unique_ptr<char[]>> arena;
    std::size_t arenaUsed = 0, arenaSize = 0;
    // Packs the cursor's current row straight into the arena.
    std::string_view packInto(sqlite3_stmt* st, int n) {
        std::size_t need = 0;
        for (int i = 0; i < n; ++i) {
            int t = sqlite3_column_type(st, i);
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
                need += 9;
            else if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
                if (t == SQLITE_TEXT) sqlite3_column_text(st, i); // the text form first, then its length
                need += 5 + static_cast<std::size_t>(sqlite3_column_bytes(st, i));
            } else
                need += 1;
        }
        if (arena.empty() || arenaUsed + need > arenaSize) {
            arenaSize = std::max<std::size_t>(kArenaBlock, need);
            arena.push_back(std::make_unique_for_overwrite<char[]>(arenaSize));
            arenaUsed = 0;
        }
        char* base = arena.back().get() + arenaUsed;
        char* w = base;
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: {
                std::int64_t v = sqlite3_column_int64(st, i);
                *w++ = TInt;
                std::memcpy(w, &v, 8);
                w += 8;
                break;
            }
            case SQLITE_FLOAT: {
                double v = sqlite3_column_double(st, i);
                *w++ = TReal;
                std::memcpy(w, &v, 8);
                w += 8;
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                bool text = sqlite3_column_type(st, i) == SQLITE_TEXT;
                const char* p = text ? reinterpret_cast<const char*>(sqlite3_column_text(st, i))
                                     : static_cast<const char*>(sqlite3_column_blob(st, i));
                std::uint32_t len = static_cast<std::uint32_t>(sqlite3_column_bytes(st, i));
                if (text && len == 0) {
                    *w++ = TNull;
                    break;
                }
                *w++ = text ? TText : TBlob;
                std::memcpy(w, &len, 4);
                w += 4;
                if (len) std::memcpy(w, p, len);
                w += len;
                break;
            }
            default:
                *w++ = TNull;
            }
        }
        std::size_t used = static_cast<std::size_t>(w - base);
        arenaUsed += used;
        return {base, used};
    }

    Row& newRow() {
        if (storage.empty() || storageUsed == kRowBlock) {
            storage.push_back(std::make_unique<Row[]>(kRowBlock));
            storageUsed = 0;
        }
        return storage.back()[storageUsed++];
    }
    // Drops every row. The first block of rows and of the arena stay for the next open (a child
    // query re-opened for every parent row allocates nothing).
    void clearRows() {
        if (!storage.empty()) {
            std::size_t used = storage.size() == 1 ? storageUsed : kRowBlock;
            for (std::size_t k = 0; k < used; ++k)
                storage.front()[k] = Row();
            storage.resize(1);
        }
        storageUsed = 0;
        if (!arena.empty()) {
            if (arena.size() > 1 || arenaSize != kArenaBlock) {
                arena.clear();
                arenaSize = 0;
            }
        }
        arenaUsed = 0;
        order.clear();
        visible.clear();
    }
    std::vector<Row*> order;     // every row in data-set order (deleted included)
    std::vector<Row*> visible;   // rows shown (deleted excluded)
    std::vector<Variant> buffer; // edit / insert buffer
    std::vector<bool> bufferBlobModified;
    Row* editing = nullptr; // row being edited; nullptr while inserting
    long insertAt = -1;     // visible index of the row being inserted
    bool insertAppend = false;
    Bookmark nextId = 1;
    long dbCount = -1;
    bool fetching = false;
    std::map<std::string, Field*, std::less<>> lookup; // field by name as written

    ~Impl() { dropStatement(); }

    // The cursor has read its last row: the statement is reset (locks released) and kept.
    void cursorDone() {
        if (live) stmt.reset();
        live = false;
        if (openedOn) openedOn->impl().openQueries.erase(q);
    }
    // The query closes: the cursor ends, the statement stays for the next open.
    void endCursor() {
        cursorDone();
        openedOn = nullptr;
    }
    void dropStatement() {
        endCursor();
        stmt.finalize();
        if (stmtOn) stmtOn->impl().preparedQueries.erase(q);
        stmtOn = nullptr;
    }
    bool statementCurrent(Connection& c) const {
        return stmt && stmtOn == &c && stmtSchema == c.schemaVersion() &&
               stmtRegistry == c.impl().registryVersion;
    }
    // Translates and prepares the query's text on `c`, unless the kept statement still holds.
    void ensureStatement(Connection& c, const std::string& text) {
        if (statementCurrent(c)) return;
        dropStatement();
        sqlText = text;
        tr = c.impl().translation(sqlText);
        stmt = c.impl().prepare(*tr, sqlText);
        stmtOn = &c;
        stmtSchema = c.schemaVersion();
        stmtRegistry = c.impl().registryVersion;
        c.impl().preparedQueries.insert(q);
        sqlite3_stmt* st = stmt.get();
        int n = sqlite3_column_count(st);
        declTypes.assign(static_cast<std::size_t>(n), FieldType::Unknown);
        declSizes.assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            const char* d = sqlite3_column_decltype(st, i);
            int size = 0;
            FieldType t = d ? detail::fieldTypeOfDeclType(d, &size) : FieldType::Unknown;
            std::size_t ui = static_cast<std::size_t>(i);
            if (t == FieldType::Unknown && ui < tr->columnHints.size()) {
                t = tr->columnHints[ui];
                size = tr->columnSizes[ui];
            }
            declTypes[ui] = t;
            declSizes[ui] = size;
        }
        fieldsBuilt = false;
    }
    bool fieldsBuilt = false; // the fields follow the current statement's columns
    // The columns' types known before a row is read: the declared ones, and a bare bind column's
    // (":d D") that of the parameter bound to it, its declared type, else its value's (a date is a
    // date, not the day number it is stored as).
    std::vector<FieldType> typesBound(const Params& params) const {
        std::vector<FieldType> types = declTypes;
        for (std::size_t i = 0; i < types.size() && i < tr->columnBinds.size(); ++i) {
            const int b = tr->columnBinds[i];
            if (types[i] != FieldType::Unknown || b < 0 ||
                static_cast<std::size_t>(b) >= tr->bindNames.size())
                continue;
            const Param* p = params.findParam(tr->bindNames[static_cast<std::size_t>(b)]);
            if (!p) continue;
            const FieldType declared = p->dataType();
            const bool byValue = declared == FieldType::Unknown;
            if (declared == FieldType::DateTime || (byValue && p->value().isDate()))
                types[i] = FieldType::DateTime;
            else if (declared == FieldType::Integer || declared == FieldType::Float ||
                     (byValue && p->value().isNumeric()))
                types[i] = FieldType::Float;
        }
        return types;
    }

    Connection& conn() {
        if (connection) return *connection;
        if (database) return database->connection();
        std::string name = q->databaseName();
        if (!name.empty()) {
            Database* d = Database::find(name);
            if (!d) throw platform::Error("Database '" + name + "' not found");
            d->registerDataSet(q);
            database = d;
            return d->connection();
        }
        throw platform::Error("Query has no database");
    }

    Variant convert(sqlite3_stmt* st, int i) const {
        FieldType t = colTypes[static_cast<std::size_t>(i)];
        int ct = sqlite3_column_type(st, i);
        if (ct == SQLITE_NULL) return Variant();
        if (t == FieldType::DateTime && (ct == SQLITE_FLOAT || ct == SQLITE_INTEGER))
            return Variant(DateTime::fromJulian(sqlite3_column_double(st, i)));
        if (t == FieldType::Float && ct == SQLITE_INTEGER)
            return Variant(static_cast<double>(sqlite3_column_int64(st, i)));
        return detail::columnToVariant(st, i);
    }

    enum Tag : char { TNull = 0, TInt = 1, TReal = 2, TText = 3, TBlob = 4 };

    // Position of column i in a packed row.
    static std::size_t seek(std::string_view p, std::size_t col) {
        std::size_t o = 0;
        for (std::size_t k = 0; k < col; ++k) {
            char t = p[o++];
            if (t == TInt || t == TReal)
                o += 8;
            else if (t == TText || t == TBlob) {
                std::uint32_t len;
                std::memcpy(&len, p.data() + o, sizeof len);
                o += sizeof len + len;
            }
        }
        return o;
    }
    Variant unpackCell(std::string_view p, std::size_t col) const {
        std::size_t o = seek(p, col);
        char t = p[o++];
        FieldType ft = colTypes[col];
        switch (t) {
        case TInt: {
            std::int64_t v;
            std::memcpy(&v, p.data() + o, sizeof v);
            if (ft == FieldType::DateTime) return Variant(DateTime::fromJulian(static_cast<double>(v)));
            if (ft == FieldType::Float) return Variant(static_cast<double>(v));
            return Variant(v);
        }
        case TReal: {
            double v;
            std::memcpy(&v, p.data() + o, sizeof v);
            if (ft == FieldType::DateTime) return Variant(DateTime::fromJulian(v));
            return Variant(v);
        }
        case TText:
        case TBlob: {
            std::uint32_t len;
            std::memcpy(&len, p.data() + o, sizeof len);
            return Variant(std::string(p.data() + o + sizeof len, len));
        }
        default:
            return Variant();
        }
    }
    Variant cell(const Row* r, std::size_t col) const {
        if (r->unpacked()) return col < r->e->values.size() ? r->e->values[col] : Variant();
        if (r->packed.empty()) return Variant();
        return unpackCell(r->packed, col);
    }
    std::vector<Variant>& vals(Row* r) const {
        if (!r->unpacked() && !r->packed.empty()) {
            std::size_t n = colTypes.size();
            r->x().values.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                r->x().values.push_back(unpackCell(r->packed, i));
            r->packed = {};
        }
        if (r->x().values.size() < colTypes.size()) r->x().values.resize(colTypes.size());
        return r->x().values;
    }

    // Fetches one more row from the cursor into the buffered rows; false at the end.
    bool fetchOne() {
        if (exhausted || !live) return false;
        Connection& c = *openedOn;
        fetching = true;
        int rc;
        try {
            rc = c.impl().step(stmt.get(), *tr, sqlText);
        } catch (...) {
            fetching = false;
            throw;
        }
        fetching = false;
        if (rc != SQLITE_ROW) {
            exhausted = true;
            cursorDone();
            return false;
        }
        ++fetchedDb;
        if (uni) return true;
        Row& r = newRow();
        r.packed = packInto(stmt.get(), static_cast<int>(colTypes.size()));
        r.fromDb = true;
        r.id = nextId++;
        order.push_back(&r);
        visible.push_back(&r);
        return true;
    }
    void fetchTo(long index) {
        while (static_cast<long>(visible.size()) <= index && fetchOne()) {
        }
    }
    void fetchAll() {
        while (fetchOne()) {
        }
    }
    void rebuildVisible() {
        visible.clear();
        for (Row* r : order)
            if (r->status != UpdateStatus::Deleted) visible.push_back(r);
    }
    Row* current() const {
        if (cur < 0 || cur >= static_cast<long>(visible.size())) return nullptr;
        return visible[static_cast<std::size_t>(cur)];
    }
};

// ---------------- construction ----------------

Query::Query() : impl_(std::make_unique<Impl>()) {
    impl_->q = this;
    sql_.onChange = [this] { sqlChanged(); };
}
Query::Query(Connection& connection) : Query() {
    impl_->connection = &connection;
}
Query::Query(Database& database) : Query() {
    setDatabase(&database);
}

Query::~Query() {
    // Observers drop their pointer to this data set (each may remove itself meanwhile).
    for (DataSetObserver* o : std::vector<DataSetObserver*>(impl_->observers)) {
        if (std::find(impl_->observers.begin(), impl_->observers.end(), o) == impl_->observers.end())
            continue;
        try {
            o->dataSetDestroyed(*this);
        } catch (...) {
        }
    }
    impl_->observers.clear();
    try {
        impl_->dropStatement();
        impl_->state = DataSetState::Inactive;
    } catch (...) {
    }
    if (impl_->updateObject && impl_->updateObject->dataSet_ == this) impl_->updateObject->dataSet_ = nullptr;
    if (impl_->database) impl_->database->unregisterDataSet(this);
    sql_.onChange = nullptr;
}

void Query::setDatabaseName(std::string name) {
    close();
    if (impl_->database) impl_->database->unregisterDataSet(this);
    impl_->database = nullptr;
    databaseName_ = std::move(name);
}
void Query::setDatabase(Database* db) {
    close();
    if (impl_->database) impl_->database->unregisterDataSet(this);
    impl_->database = db;
    if (db) {
        db->registerDataSet(this);
        databaseName_ = db->databaseName();
    }
}
void Query::setConnection(Connection* c) {
    close();
    impl_->connection = c;
}
Connection& Query::connection() {
    return impl_->conn();
}

bool Query::active() const {
    return impl_->state != DataSetState::Inactive;
}
bool Query::uniDirectional() const {
    return impl_->uni;
}
int Query::fieldCount() const {
    return static_cast<int>(impl_->fields.size());
}
bool Query::eof() const {
    return impl_->eof;
}
bool Query::bof() const {
    return impl_->bof;
}
DataSetState Query::state() const {
    return impl_->state;
}
bool Query::editing() const {
    return state() == DataSetState::Edit || state() == DataSetState::Insert;
}
bool Query::modified() const {
    return impl_->rowModified;
}
UpdateSql* Query::updateObject() const {
    return impl_->updateObject;
}
bool Query::cachedUpdates() const {
    return impl_->cached;
}
std::int64_t Query::rowsAffected() const {
    return impl_->rowsAffected;
}
bool Query::controlsDisabled() const {
    return impl_->disableCount > 0;
}

void Query::sqlChanged() {
    close();
    impl_->dropStatement();
    impl_->tr.reset();
    Params fresh;
    for (const std::string& n : parameterNames(sql_.text()))
        fresh.add(n);
    assignParams(fresh, params_);
    params_ = std::move(fresh);
}

void Query::prepare() {
    Connection& c = impl_->conn();
    c.impl().sync();
    try {
        impl_->ensureStatement(c, sql_.text());
    } catch (DatabaseError& e) {
        impl_->dropStatement();
        e.setStatement(sql_.text());
        throw;
    }
}
bool Query::prepared() const {
    return impl_->stmt && impl_->tr != nullptr;
}
void Query::unprepare() {
    if (active()) close();
    impl_->dropStatement();
    impl_->tr.reset();
}

void Query::setUniDirectional(bool u) {
    if (active()) throw platform::Error("Cannot perform this operation on an open dataset");
    impl_->uni = u;
}
void Query::setCachedUpdates(bool c) {
    if (active() && c != impl_->cached)
        throw platform::Error("Cannot perform this operation on an open dataset");
    impl_->cached = c;
}
void Query::setUpdateObject(UpdateSql* u) {
    if (impl_->updateObject && impl_->updateObject->dataSet_ == this) impl_->updateObject->dataSet_ = nullptr;
    impl_->updateObject = u;
    if (u) u->dataSet_ = this;
}

// ---------------- notifications ----------------

namespace {
template <class F> void each(std::vector<DataSetObserver*> obs, F f) {
    for (auto* o : obs)
        f(o);
}
} // namespace

void Query::addObserver(DataSetObserver* o) {
    if (std::find(impl_->observers.begin(), impl_->observers.end(), o) == impl_->observers.end())
        impl_->observers.push_back(o);
}
void Query::removeObserver(DataSetObserver* o) {
    impl_->observers.erase(std::remove(impl_->observers.begin(), impl_->observers.end(), o),
                           impl_->observers.end());
}
void Query::disableControls() {
    ++impl_->disableCount;
}
void Query::enableControls() {
    if (impl_->disableCount > 0 && --impl_->disableCount == 0) {
        impl_->pendingChanged = false;
        each(impl_->observers, [&](DataSetObserver* o) { o->dataSetChanged(*this); });
    }
}

#define OBX_NOTIFY(call)                                                                                     \
    do {                                                                                                     \
        if (impl_->disableCount > 0) {                                                                       \
            impl_->pendingChanged = true;                                                                    \
        } else {                                                                                             \
            each(impl_->observers, [&](DataSetObserver* o) { o->call; });                                    \
        }                                                                                                    \
    } while (0)

static void fire(const Query::Event& e, Query& q) {
    if (e) e(q);
}

// ---------------- open / close / exec ----------------

void Query::open() {
    if (active()) return;
    fire(beforeOpen, *this);
    Connection& c = impl_->conn();
    if (c.impl().tracing()) c.impl().trace->record(TracedStatement::Kind::Query, sql_.text(), &params_);
    c.impl().sync();
    try {
        impl_->ensureStatement(c, sql_.text());
        c.impl().bind(impl_->stmt.get(), *impl_->tr, &params_);
    } catch (DatabaseError& e) {
        impl_->dropStatement();
        e.setStatement(sql_.text());
        throw;
    }
    sqlite3_stmt* st = impl_->stmt.get();
    int n = static_cast<int>(impl_->declTypes.size());
    if (n == 0) {
        impl_->dropStatement();
        throw platform::Error("Error creating cursor handle: the statement returns no rows");
    }
    impl_->openedOn = &c;
    impl_->live = true;
    impl_->exhausted = false;
    impl_->fetchedDb = 0;
    impl_->clearRows();
    impl_->dbCount = -1;
    c.impl().openQueries.insert(this);
    bool any;
    try {
        any = c.impl().step(st, *impl_->tr, impl_->sqlText) == SQLITE_ROW;
    } catch (DatabaseError& e) {
        impl_->endCursor();
        e.setStatement(impl_->sqlText);
        throw;
    }
    // Types: declared type of the column, else the translator's hint, else that of the parameter a
    // bare bind column is, else the first value.
    impl_->colTypes = impl_->typesBound(params_);
    for (int i = 0; i < n; ++i) {
        std::size_t ui = static_cast<std::size_t>(i);
        if (impl_->colTypes[ui] != FieldType::Unknown) continue;
        int ct = any ? sqlite3_column_type(st, i) : SQLITE_NULL;
        impl_->colTypes[ui] = ct == SQLITE_TEXT                              ? FieldType::String
                              : ct == SQLITE_BLOB                            ? FieldType::Blob
                              : (ct == SQLITE_INTEGER || ct == SQLITE_FLOAT) ? FieldType::Float
                                                                             : FieldType::String;
    }
    if (impl_->fieldsBuilt) {
        // The same statement again: the fields stay; only a type read from the value may change.
        for (int i = 0; i < n; ++i)
            if (impl_->declTypes[static_cast<std::size_t>(i)] == FieldType::Unknown)
                impl_->fields[static_cast<std::size_t>(i)]->type_ =
                    impl_->colTypes[static_cast<std::size_t>(i)];
    } else {
        // Fields: kept by name across reopening (display settings survive).
        std::vector<std::unique_ptr<Field>> old = std::move(impl_->fields);
        impl_->fields.clear();
        impl_->lookup.clear();
        for (int i = 0; i < n; ++i) {
            std::size_t ui = static_cast<std::size_t>(i);
            std::string name = sqlite3_column_name(st, i);
            std::unique_ptr<Field> f;
            for (auto& o : old)
                if (o && detail::iequals(o->fieldName(), name)) {
                    f = std::move(o);
                    break;
                }
            if (f) {
                f->index_ = i;
                f->type_ = impl_->colTypes[ui];
                f->size_ = impl_->declSizes[ui];
                f->name_ = name;
            } else {
                f = std::make_unique<Field>(*this, i, name, impl_->colTypes[ui], impl_->declSizes[ui]);
            }
            impl_->fields.push_back(std::move(f));
        }
        impl_->fieldsBuilt = true;
    }
    if (any) {
        impl_->fetchedDb = 1;
        if (impl_->uni) {
            impl_->uniHasRow = true;
            impl_->uniRecNo = 1;
        } else {
            Row& r = impl_->newRow();
            r.packed = impl_->packInto(st, n);
            r.fromDb = true;
            r.id = impl_->nextId++;
            impl_->order.push_back(&r);
            impl_->visible.push_back(&r);
        }
    } else {
        impl_->exhausted = true;
        impl_->uniHasRow = false;
        impl_->uniRecNo = 0;
        impl_->cursorDone();
    }
    // A buffered query reads its rows to the end now: the statement is reset and the session
    // holds no read lock while a window merely shows the rows, so other sessions can commit.
    if (any && !impl_->uni) {
        try {
            impl_->fetchAll();
        } catch (DatabaseError& e) {
            impl_->endCursor();
            impl_->clearRows();
            e.setStatement(impl_->sqlText);
            throw;
        }
    }
    impl_->state = DataSetState::Browse;
    impl_->cur = any ? 0 : -1;
    impl_->bof = true;
    impl_->eof = !any;
    impl_->rowModified = false;
    OBX_NOTIFY(activeChanged(*this));
    OBX_NOTIFY(stateChanged(*this));
    fire(afterOpen, *this);
    fire(afterScroll, *this);
}

void Query::close() {
    if (!impl_ || impl_->state == DataSetState::Inactive) return;
    fire(beforeClose, *this);
    impl_->endCursor();
    impl_->state = DataSetState::Inactive;
    impl_->clearRows();
    impl_->buffer.clear();
    impl_->editing = nullptr;
    impl_->cur = -1;
    impl_->eof = impl_->bof = true;
    impl_->uniHasRow = false;
    fire(afterClose, *this);
    OBX_NOTIFY(activeChanged(*this));
    OBX_NOTIFY(stateChanged(*this));
}

void Query::execSql() {
    Connection& c = impl_->conn();
    close();
    std::string text = sql_.text();
    impl_->rowsAffected = c.execute(text, params_);
}

void Query::refresh() {
    checkActive();
    int rn = recNo();
    close();
    open();
    if (rn > 1) moveTo(rn);
    OBX_NOTIFY(dataSetChanged(*this));
}

void Query::connectionRollingBack() {
    connectionWriting();
    for (Row* r : impl_->order)
        r->applied = false;
}

void Query::connectionClosing(Connection& c) {
    if (impl_->stmtOn == &c) {
        if (impl_->openedOn == &c) impl_->cursorDone();
        impl_->stmt.finalize();
        impl_->stmtOn = nullptr;
        impl_->tr.reset();
    }
    if (impl_->connection == &c) impl_->connection = nullptr;
    if (impl_->openedOn != &c) return;
    impl_->exhausted = true;
    impl_->uniHasRow = false;
    impl_->openedOn = nullptr;
}

void Query::connectionWriting() {
    if (!impl_->uni && impl_->live && !impl_->fetching) impl_->fetchAll();
}

// What the connection's internals may do to the queries open on it.
struct ConnectionImplAccess {
    static void rollingBack(Query& q) { q.connectionRollingBack(); }
    static void writing(Query& q) { q.connectionWriting(); }
};

void Connection::Impl::materializeOpenQueries() {
    std::vector<Query*> qs(openQueries.begin(), openQueries.end());
    for (Query* q : qs)
        ConnectionImplAccess::rollingBack(*q);
}

void Connection::Impl::beforeWrite() {
    if (openQueries.empty()) return;
    std::vector<Query*> qs(openQueries.begin(), openQueries.end());
    for (Query* q : qs)
        ConnectionImplAccess::writing(*q);
}

// ---------------- fields ----------------

Field& Query::fields(int i) {
    if (i < 0 || i >= fieldCount())
        throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    return *impl_->fields[static_cast<std::size_t>(i)];
}
Field* Query::findField(std::string_view name) {
    // The routines look the same names up row after row: remember them as written.
    auto& cache = impl_->lookup;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Field* found = nullptr;
    for (auto& f : impl_->fields)
        if (detail::iequals(f->fieldName(), name)) {
            found = f.get();
            break;
        }
    if (found) cache.emplace(std::string(name), found);
    return found;
}
Field& Query::fieldByName(std::string_view name) {
    if (Field* f = findField(name)) return *f;
    throw platform::Error((name_.empty() ? std::string() : name_ + ": ") + "Field '" + std::string(name) +
                          "' not found");
}
std::vector<std::string> Query::fieldNames() const {
    std::vector<std::string> v;
    for (auto& f : impl_->fields)
        v.push_back(f->fieldName());
    return v;
}

std::vector<std::string> Query::columnNames() {
    prepare();
    std::vector<std::string> v;
    sqlite3_stmt* st = impl_->stmt.get();
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        v.emplace_back(sqlite3_column_name(st, i));
    return v;
}

std::vector<FieldType> Query::columnTypes() {
    prepare();
    return impl_->typesBound(params_);
}

void Query::checkActive() const {
    if (impl_->state == DataSetState::Inactive)
        throw platform::Error((name_.empty() ? std::string("Query") : name_) +
                              ": Cannot perform this operation on a closed dataset");
}

Variant Query::fieldValue(int index) const {
    checkActive();
    std::size_t i = static_cast<std::size_t>(index);
    if (impl_->state == DataSetState::Edit || impl_->state == DataSetState::Insert) return impl_->buffer[i];
    if (impl_->uni) {
        if (!impl_->uniHasRow || !impl_->live) return Variant();
        return impl_->convert(impl_->stmt.get(), index);
    }
    Row* r = impl_->current();
    return r ? impl_->cell(r, i) : Variant();
}

bool Query::fieldIsNull(int index) const {
    if (impl_->uni && impl_->state == DataSetState::Browse) {
        checkActive();
        sqlite3_stmt* st = impl_->cursor();
        if (!impl_->uniHasRow || !st) return true;
        int ct = sqlite3_column_type(st, index);
        return ct == SQLITE_NULL || (ct == SQLITE_TEXT && sqlite3_column_bytes(st, index) == 0);
    }
    return fieldValue(index).isNull();
}

namespace {
bool isDdMmYyyy(const std::string& f) {
    return f.size() == 10 && detail::iequals(f, "DD/MM/YYYY");
}
void two(std::string& s, int v) {
    s += static_cast<char>('0' + v / 10 % 10);
    s += static_cast<char>('0' + v % 10);
}
std::string dateText(double jd, const NlsSettings& nls) {
    DateTime d = DateTime::fromJulian(jd);
    double frac = jd - std::floor(jd);
    if (isDdMmYyyy(nls.dateFormat)) {
        // The session's usual form, without going through the format model.
        CivilDateTime c = d.civil();
        std::string s;
        s.reserve(19);
        two(s, c.day);
        s += '/';
        two(s, c.month);
        s += '/';
        if (c.year >= 0 && c.year <= 9999) {
            two(s, c.year / 100);
            two(s, c.year % 100);
        } else {
            s += std::to_string(c.year);
        }
        if (frac > 1e-9) {
            s += ' ';
            two(s, c.hour);
            s += ':';
            two(s, c.minute);
            s += ':';
            two(s, c.second);
        }
        return s;
    }
    std::string s = platform::formatDate(d, nls.dateFormat, nls);
    if (frac > 1e-9) s += " " + platform::formatDate(d, "HH24:MI:SS", nls);
    return s;
}
std::string valueText(const Variant& v, FieldType t, const NlsSettings& nls) {
    if (v.isNull()) return {};
    switch (t) {
    case FieldType::DateTime:
        return dateText(v.asDateTime().julian(), nls);
    case FieldType::Float:
    case FieldType::Integer:
        if (v.isNumeric()) {
            if (v.type() == VarType::Int64 || v.type() == VarType::Integer)
                return std::to_string(v.asInt64());
            return platform::floatToText(v.asFloat(), nls.decimalSep);
        }
        return v.asString();
    default:
        if (v.isDate()) return dateText(v.asDateTime().julian(), nls);
        if (v.type() == VarType::Double) return platform::floatToText(v.asFloat(), nls.decimalSep);
        if (v.type() == VarType::Int64) return std::to_string(v.asInt64());
        return v.asString();
    }
}
} // namespace

std::string Query::fieldText(int index) const {
    checkActive();
    const Impl& m = *impl_;
    FieldType t = m.fields[static_cast<std::size_t>(index)]->dataType();
    const NlsSettings& nls =
        m.openedOn ? m.openedOn->nls() : (m.connection ? m.connection->nls() : platform::defaultNls());
    if (m.uni && m.state == DataSetState::Browse) {
        // Straight from the engine's row: no copy into a buffered row.
        sqlite3_stmt* st = m.cursor();
        if (!m.uniHasRow || !st) return {};
        switch (sqlite3_column_type(st, index)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            if (t == FieldType::DateTime)
                return dateText(static_cast<double>(sqlite3_column_int64(st, index)), nls);
            return std::to_string(sqlite3_column_int64(st, index));
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, index);
            if (t == FieldType::DateTime) return dateText(d, nls);
            return platform::floatToText(d, nls.decimalSep);
        }
        default: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, index)));
        }
        }
    }
    if (m.state == DataSetState::Browse) {
        Row* r = m.current();
        if (r && !r->unpacked() && !r->packed.empty()) {
            std::string_view p = r->packed;
            std::size_t o = Impl::seek(p, static_cast<std::size_t>(index));
            char tag = p[o++];
            if (tag == Impl::TText || tag == Impl::TBlob) {
                std::uint32_t len;
                std::memcpy(&len, p.data() + o, sizeof len);
                return std::string(p.data() + o + sizeof len, len);
            }
            if (tag == Impl::TNull) return {};
            if (tag == Impl::TInt && t != FieldType::DateTime) {
                std::int64_t v;
                std::memcpy(&v, p.data() + o, sizeof v);
                return std::to_string(v);
            }
            if (tag == Impl::TReal || tag == Impl::TInt) {
                double v;
                if (tag == Impl::TReal) {
                    std::memcpy(&v, p.data() + o, sizeof v);
                } else {
                    std::int64_t iv;
                    std::memcpy(&iv, p.data() + o, sizeof iv);
                    v = static_cast<double>(iv);
                }
                if (t == FieldType::DateTime) return dateText(v, nls);
                return platform::floatToText(v, nls.decimalSep);
            }
        }
    }
    return valueText(fieldValue(index), t, nls);
}

Variant Query::fieldOldValue(int index) const {
    checkActive();
    Row* r =
        impl_->state == DataSetState::Insert ? nullptr : (impl_->editing ? impl_->editing : impl_->current());
    if (!r) return Variant();
    std::size_t i = static_cast<std::size_t>(index);
    if (r->e && !r->e->original.empty()) return r->e->original[i];
    if (r->status == UpdateStatus::Inserted) return Variant();
    return impl_->cell(r, i);
}

bool Query::fieldModified(int index) const {
    std::size_t i = static_cast<std::size_t>(index);
    if (impl_->state == DataSetState::Edit || impl_->state == DataSetState::Insert)
        return i < impl_->bufferBlobModified.size() && impl_->bufferBlobModified[i];
    Row* r = impl_->current();
    return r && r->e && i < r->e->blobModified.size() && r->e->blobModified[i];
}

void Query::setFieldValue(int index, const Variant& value) {
    checkActive();
    if (impl_->state == DataSetState::Browse) edit();
    Field& f = fields(index);
    if (f.readOnly()) throw platform::Error("Field '" + f.fieldName() + "' cannot be modified");
    Variant v = value;
    if (v.isString() && v.asString().empty()) v = Variant();
    std::size_t i = static_cast<std::size_t>(index);
    impl_->buffer[i] = v;
    if (impl_->bufferBlobModified.size() < impl_->buffer.size())
        impl_->bufferBlobModified.resize(impl_->buffer.size());
    impl_->bufferBlobModified[i] = true;
    impl_->rowModified = true;
    OBX_NOTIFY(fieldChanged(*this, f));
}

void Query::fieldDisplayChanged(Field& f) {
    if (!active()) return;
    OBX_NOTIFY(fieldDisplayChanged(*this, f));
}

// ---------------- navigation ----------------

bool Query::isEmpty() const {
    if (!active()) return true;
    if (impl_->uni) return !impl_->uniHasRow && impl_->uniRecNo == 0;
    if (!impl_->visible.empty()) return false;
    impl_->fetchTo(0);
    return impl_->visible.empty() && impl_->state != DataSetState::Insert;
}

void Query::checkBrowse() {
    checkActive();
    if (impl_->state == DataSetState::Edit || impl_->state == DataSetState::Insert) post();
}

static void uniRefused() {
    throw platform::Error("Operation not allowed on a unidirectional dataset");
}

void Query::first() {
    checkBrowse();
    if (impl_->uni) {
        if (impl_->uniRecNo > 1) uniRefused();
        impl_->bof = true;
        return;
    }
    fire(beforeScroll, *this);
    impl_->fetchTo(0);
    impl_->cur = impl_->visible.empty() ? -1 : 0;
    impl_->bof = true;
    impl_->eof = impl_->visible.empty();
    fire(afterScroll, *this);
    OBX_NOTIFY(recordChanged(*this));
}

void Query::next() {
    checkBrowse();
    if (impl_->uni) {
        if (!impl_->uniHasRow) {
            impl_->eof = true;
            return;
        }
        fire(beforeScroll, *this);
        if (impl_->fetchOne()) {
            ++impl_->uniRecNo;
            impl_->bof = false;
        } else {
            impl_->uniHasRow = false;
            impl_->eof = true;
        }
        fire(afterScroll, *this);
        OBX_NOTIFY(recordChanged(*this));
        return;
    }
    fire(beforeScroll, *this);
    impl_->fetchTo(impl_->cur + 1);
    if (impl_->cur + 1 < static_cast<long>(impl_->visible.size())) {
        ++impl_->cur;
        impl_->bof = false;
        impl_->eof = false;
    } else {
        impl_->eof = true;
    }
    fire(afterScroll, *this);
    OBX_NOTIFY(recordChanged(*this));
}

void Query::prior() {
    checkBrowse();
    if (impl_->uni) uniRefused();
    fire(beforeScroll, *this);
    if (impl_->cur > 0) {
        --impl_->cur;
        impl_->eof = false;
        impl_->bof = false;
    } else {
        impl_->bof = true;
    }
    fire(afterScroll, *this);
    OBX_NOTIFY(recordChanged(*this));
}

void Query::last() {
    checkBrowse();
    if (impl_->uni) uniRefused();
    fire(beforeScroll, *this);
    impl_->fetchAll();
    impl_->cur = static_cast<long>(impl_->visible.size()) - 1;
    impl_->eof = true;
    impl_->bof = impl_->visible.empty();
    fire(afterScroll, *this);
    OBX_NOTIFY(recordChanged(*this));
}

int Query::moveBy(int distance) {
    int moved = 0;
    while (distance > 0 && !eof()) {
        long before = impl_->uni ? impl_->uniRecNo : impl_->cur;
        next();
        if (!eof() || (impl_->uni ? impl_->uniRecNo : impl_->cur) != before) ++moved;
        --distance;
    }
    while (distance < 0 && !bof()) {
        long before = impl_->cur;
        prior();
        if (impl_->cur != before) --moved;
        ++distance;
    }
    return moved;
}

int Query::recordCount() {
    checkActive();
    if (impl_->exhausted)
        return impl_->uni ? static_cast<int>(impl_->fetchedDb) : static_cast<int>(impl_->visible.size());
    const std::string& s = impl_->tr->sql;
    bool sideEffects = s.find("obx_tf__") != std::string::npos || s.find("obx_f__") != std::string::npos ||
                       s.find("obx_nextval") != std::string::npos;
    if (sideEffects && !impl_->uni) {
        impl_->fetchAll();
        return static_cast<int>(impl_->visible.size());
    }
    if (impl_->dbCount < 0) {
        Connection& c = *impl_->openedOn;
        std::string countSql = "SELECT COUNT(*) FROM (" + s + "\n)";
        // A statement that cannot be counted as a sub-query is counted by reading it.
        detail::Statement st;
        if (detail::Statement::prepare(c.sqliteHandle(), countSql, st) != SQLITE_OK) {
            if (impl_->uni) return static_cast<int>(impl_->fetchedDb);
            impl_->fetchAll();
            return static_cast<int>(impl_->visible.size());
        }
        c.impl().bind(st.get(), *impl_->tr, &params_);
        impl_->dbCount = c.impl().step(st.get(), *impl_->tr, impl_->sqlText) == SQLITE_ROW
                             ? static_cast<long>(st.columnInt64(0))
                             : 0;
    }
    if (impl_->uni) return static_cast<int>(impl_->dbCount);
    long notFetched = std::max(0L, impl_->dbCount - impl_->fetchedDb);
    return static_cast<int>(static_cast<long>(impl_->visible.size()) + notFetched);
}

int Query::recNo() const {
    if (!active()) return 0;
    if (impl_->uni) return impl_->uniHasRow ? static_cast<int>(impl_->uniRecNo) : 0;
    if (impl_->state == DataSetState::Insert) return static_cast<int>(impl_->insertAt + 1);
    return impl_->cur < 0 ? 0 : static_cast<int>(impl_->cur + 1);
}

void Query::moveTo(int recNo) {
    checkBrowse();
    if (impl_->uni) uniRefused();
    fire(beforeScroll, *this);
    impl_->fetchTo(recNo - 1);
    long n = static_cast<long>(impl_->visible.size());
    if (n == 0) {
        impl_->cur = -1;
        impl_->eof = impl_->bof = true;
    } else {
        impl_->cur = std::clamp<long>(recNo - 1, 0, n - 1);
        impl_->bof = impl_->cur == 0;
        impl_->eof = false;
    }
    fire(afterScroll, *this);
    OBX_NOTIFY(recordChanged(*this));
}

Variant Query::valueAt(int recNo, int fieldIndex) {
    checkActive();
    if (impl_->uni) uniRefused();
    if (impl_->state != DataSetState::Browse && recNo == this->recNo()) return fieldValue(fieldIndex);
    impl_->fetchTo(recNo - 1);
    if (recNo < 1 || recNo > static_cast<int>(impl_->visible.size())) return Variant();
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        throw platform::Error("List index out of bounds (" + std::to_string(fieldIndex) + ")");
    return impl_->cell(impl_->visible[static_cast<std::size_t>(recNo - 1)],
                       static_cast<std::size_t>(fieldIndex));
}

Bookmark Query::bookmark() const {
    if (impl_->uni || !active()) return 0;
    Row* r = impl_->current();
    return r ? r->id : 0;
}
bool Query::bookmarkValid(Bookmark b) const {
    if (b == 0) return false;
    for (Row* r : impl_->visible)
        if (r->id == b) return true;
    return false;
}
void Query::gotoBookmark(Bookmark b) {
    checkBrowse();
    for (std::size_t i = 0; i < impl_->visible.size(); ++i) {
        if (impl_->visible[i]->id == b) {
            fire(beforeScroll, *this);
            impl_->cur = static_cast<long>(i);
            impl_->eof = impl_->bof = false;
            fire(afterScroll, *this);
            OBX_NOTIFY(recordChanged(*this));
            return;
        }
    }
    throw platform::Error("Record not found");
}

namespace {
bool matches(const Variant& v, const Variant& key, const LocateOptions& o, const NlsSettings& nls) {
    if (key.isNull() || (key.isString() && key.asString().empty())) return v.isNull();
    if (v.isNull()) return false;
    if (v.isNumeric() || v.isDate()) {
        double a = v.isDate() ? v.asDateTime().julian() : v.asFloat();
        double b;
        if (key.isNumeric())
            b = key.asFloat();
        else if (key.isDate())
            b = key.asDateTime().julian();
        else {
            auto d = platform::textToFloat(key.asString(), nls.decimalSep);
            if (!d) d = platform::textToFloat(key.asString(), '.');
            if (!d) return false;
            b = *d;
        }
        return std::fabs(a - b) < 1e-9;
    }
    std::string a = v.asString();
    std::string b = key.isNumeric() ? platform::floatToText(key.asFloat(), nls.decimalSep) : key.asString();
    if (o.caseInsensitive) {
        a = detail::utf8Upper(a);
        b = detail::utf8Upper(b);
    }
    if (o.partialKey) return a.compare(0, b.size(), b) == 0;
    return a == b;
}
} // namespace

bool Query::locate(std::string_view names, const std::vector<Variant>& values, LocateOptions options) {
    checkBrowse();
    if (impl_->uni) uniRefused();
    std::vector<int> idx;
    std::size_t p = 0;
    while (p <= names.size()) {
        std::size_t e = names.find(';', p);
        std::string n =
            detail::trim(names.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p));
        if (!n.empty()) idx.push_back(fieldByName(n).index());
        if (e == std::string_view::npos) break;
        p = e + 1;
    }
    if (idx.size() != values.size()) throw platform::Error("Locate: the number of fields and values differ");
    const NlsSettings& nls = impl_->openedOn ? impl_->openedOn->nls() : platform::defaultNls();
    for (long i = 0;; ++i) {
        impl_->fetchTo(i);
        if (i >= static_cast<long>(impl_->visible.size())) return false;
        Row* r = impl_->visible[static_cast<std::size_t>(i)];
        bool ok = true;
        for (std::size_t k = 0; k < idx.size() && ok; ++k)
            ok = matches(impl_->cell(r, static_cast<std::size_t>(idx[k])), values[k], options, nls);
        if (ok) {
            fire(beforeScroll, *this);
            impl_->cur = i;
            impl_->eof = impl_->bof = false;
            fire(afterScroll, *this);
            OBX_NOTIFY(recordChanged(*this));
            return true;
        }
    }
}

// ---------------- editing ----------------

bool Query::canModify() const {
    return active() && !impl_->uni && (impl_->cached || impl_->updateObject);
}

static void readOnlyRefused() {
    throw platform::Error("Cannot modify a read-only dataset");
}

void Query::setState(DataSetState s) {
    if (impl_->state == s) return;
    impl_->state = s;
    OBX_NOTIFY(stateChanged(*this));
}

void Query::edit() {
    checkActive();
    if (impl_->state == DataSetState::Edit || impl_->state == DataSetState::Insert) return;
    if (!canModify()) readOnlyRefused();
    Row* r = impl_->current();
    if (!r) {
        insert();
        return;
    }
    fire(beforeEdit, *this);
    impl_->editing = r;
    impl_->buffer = impl_->vals(r);
    impl_->bufferBlobModified.assign(impl_->buffer.size(), false);
    impl_->rowModified = false;
    setState(DataSetState::Edit);
    fire(afterEdit, *this);
}

void Query::insert() {
    checkBrowse();
    if (!canModify()) readOnlyRefused();
    fire(beforeInsert, *this);
    fire(beforeScroll, *this);
    impl_->insertAppend = false;
    impl_->insertAt = impl_->cur < 0 ? 0 : impl_->cur;
    impl_->editing = nullptr;
    impl_->buffer.assign(impl_->fields.size(), Variant());
    impl_->bufferBlobModified.assign(impl_->fields.size(), false);
    impl_->rowModified = false;
    setState(DataSetState::Insert);
    fire(onNewRecord, *this);
    fire(afterInsert, *this);
    fire(afterScroll, *this);
    OBX_NOTIFY(dataSetChanged(*this));
}

void Query::append() {
    checkBrowse();
    if (!canModify()) readOnlyRefused();
    fire(beforeInsert, *this);
    fire(beforeScroll, *this);
    impl_->fetchAll();
    impl_->insertAppend = true;
    impl_->insertAt = static_cast<long>(impl_->visible.size());
    impl_->editing = nullptr;
    impl_->buffer.assign(impl_->fields.size(), Variant());
    impl_->bufferBlobModified.assign(impl_->fields.size(), false);
    impl_->rowModified = false;
    setState(DataSetState::Insert);
    fire(onNewRecord, *this);
    fire(afterInsert, *this);
    fire(afterScroll, *this);
    OBX_NOTIFY(dataSetChanged(*this));
}

// Writes one row through the update object. A value beyond its column's limit (a text longer
// than VARCHAR2(n), a number above NUMBER(p,s)) is refused naming the field's caption and the
// limit; the database's text stays as technical detail.
std::int64_t Query::applyRowChecked(UpdateKind kind, const std::vector<Variant>& values,
                                    const std::vector<Variant>& old) {
    try {
        return impl_->updateObject->applyRow(kind, values, old);
    } catch (const DatabaseError& e) {
        const DatabaseError::ColumnLimit& limit = e.columnLimit();
        if (limit.column.empty()) throw;
        const Field* f = findField(limit.column);
        throw FieldValueTooLarge(f ? fieldCaption(*f) : limit.column, e);
    }
}

std::string Query::fieldCaption(const Field& f) {
    if (f.hasDisplayLabel()) return f.displayLabel();
    for (DataSetObserver* o : impl_->observers)
        if (std::string c = o->captionOf(*this, f); !c.empty()) return c;
    return f.fieldName();
}

void Query::post() {
    checkActive();
    DataSetState s = impl_->state;
    if (s != DataSetState::Edit && s != DataSetState::Insert) return;
    // The bound controls write what was typed first (disabled controls included).
    each(impl_->observers, [&](DataSetObserver* o) { o->updateData(*this); });
    if (impl_->state != DataSetState::Edit && impl_->state != DataSetState::Insert) return;
    fire(beforePost, *this);
    for (auto& f : impl_->fields) {
        if (f->required() && impl_->buffer[static_cast<std::size_t>(f->index())].isNull())
            throw platform::Error("Field '" + fieldCaption(*f) + "' must have a value");
    }
    if (s == DataSetState::Edit) {
        Row* r = impl_->editing;
        impl_->vals(r);
        if (!impl_->cached) {
            // Write now through the update object, with the row's old values.
            const std::vector<Variant>& old = r->x().original.empty() ? r->x().values : r->x().original;
            impl_->rowsAffected = applyRowChecked(UpdateKind::Modify, impl_->buffer, old);
            r->x().values = impl_->buffer;
            r->x().original.clear();
        } else {
            if (r->x().original.empty() && r->status == UpdateStatus::Unmodified)
                r->x().original = r->x().values;
            r->x().values = impl_->buffer;
            if (r->status == UpdateStatus::Unmodified) r->status = UpdateStatus::Modified;
            r->applied = false;
        }
        r->x().blobModified = impl_->bufferBlobModified;
    } else {
        Row* row = &impl_->newRow();
        row->x().values = impl_->buffer;
        row->x().blobModified = impl_->bufferBlobModified;
        row->id = impl_->nextId++;
        if (!impl_->cached) {
            std::vector<Variant> none(row->x().values.size());
            impl_->rowsAffected = applyRowChecked(UpdateKind::Insert, row->x().values, none);
            row->status = UpdateStatus::Unmodified;
        } else {
            row->status = UpdateStatus::Inserted;
        }
        Row* rp = row;
        // Position in the full order: before the row shown at insertAt, or at the end.
        long at = impl_->insertAt;
        if (impl_->insertAppend || at >= static_cast<long>(impl_->visible.size())) {
            impl_->order.push_back(rp);
        } else {
            Row* before = impl_->visible[static_cast<std::size_t>(at)];
            impl_->order.insert(std::find(impl_->order.begin(), impl_->order.end(), before), rp);
        }
        impl_->rebuildVisible();
        impl_->cur = static_cast<long>(std::find(impl_->visible.begin(), impl_->visible.end(), rp) -
                                       impl_->visible.begin());
        impl_->eof = impl_->bof = false;
    }
    impl_->editing = nullptr;
    impl_->buffer.clear();
    impl_->rowModified = false;
    setState(DataSetState::Browse);
    fire(afterPost, *this);
    OBX_NOTIFY(dataSetChanged(*this));
}

void Query::cancel() {
    checkActive();
    if (impl_->state != DataSetState::Edit && impl_->state != DataSetState::Insert) return;
    fire(beforeCancel, *this);
    impl_->editing = nullptr;
    impl_->buffer.clear();
    impl_->rowModified = false;
    if (impl_->state == DataSetState::Insert) {
        impl_->cur = impl_->visible.empty()
                         ? -1
                         : std::min<long>(impl_->insertAt, static_cast<long>(impl_->visible.size()) - 1);
        impl_->eof = impl_->visible.empty();
    }
    setState(DataSetState::Browse);
    fire(afterCancel, *this);
    OBX_NOTIFY(dataSetChanged(*this));
}

void Query::deleteRecord() {
    checkActive();
    if (impl_->state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (impl_->state == DataSetState::Edit) cancel();
    if (!canModify()) readOnlyRefused();
    Row* r = impl_->current();
    if (!r) throw platform::Error("Cannot perform this operation on an empty dataset");
    fire(beforeDelete, *this);
    impl_->vals(r);
    if (!impl_->cached) {
        std::vector<Variant> old = r->x().original.empty() ? r->x().values : r->x().original;
        impl_->rowsAffected = applyRowChecked(UpdateKind::Delete, r->x().values, old);
        impl_->order.erase(std::find(impl_->order.begin(), impl_->order.end(), r));
    } else if (r->status == UpdateStatus::Inserted) {
        impl_->order.erase(std::find(impl_->order.begin(), impl_->order.end(), r));
    } else {
        if (r->x().original.empty()) r->x().original = r->x().values;
        r->status = UpdateStatus::Deleted;
        r->applied = false;
    }
    impl_->rebuildVisible();
    impl_->fetchTo(impl_->cur);
    long n = static_cast<long>(impl_->visible.size());
    if (impl_->cur >= n) impl_->cur = n - 1;
    impl_->eof = n == 0;
    impl_->bof = impl_->cur <= 0;
    fire(afterDelete, *this);
    fire(afterScroll, *this);
    OBX_NOTIFY(dataSetChanged(*this));
}

UpdateStatus Query::updateStatus() const {
    Row* r = impl_->current();
    return r ? r->status : UpdateStatus::Unmodified;
}

// ---------------- cached updates ----------------

bool Query::updatesPending() const {
    for (Row* r : impl_->order)
        if (r->status != UpdateStatus::Unmodified) return true;
    return false;
}

void Query::applyUpdates() {
    checkActive();
    if (impl_->state == DataSetState::Edit || impl_->state == DataSetState::Insert) post();
    if (!impl_->cached) return;
    std::vector<Row*> pending;
    for (Row* r : impl_->order)
        if (r->status != UpdateStatus::Unmodified && !r->applied) pending.push_back(r);
    impl_->rowsAffected = 0;
    if (pending.empty()) return;
    if (!impl_->updateObject) throw platform::Error("No update object to apply the cached updates");
    // Every statement runs in the caller's transaction; a failure leaves every row pending.
    std::int64_t changed = 0;
    for (Row* r : pending) {
        impl_->vals(r);
        std::vector<Variant> old =
            r->x().original.empty() ? std::vector<Variant>(r->x().values.size()) : r->x().original;
        UpdateKind k = r->status == UpdateStatus::Inserted  ? UpdateKind::Insert
                       : r->status == UpdateStatus::Deleted ? UpdateKind::Delete
                                                            : UpdateKind::Modify;
        changed += applyRowChecked(k, r->x().values, old);
    }
    impl_->rowsAffected = changed;
    for (Row* r : pending)
        r->applied = true;
}

void Query::commitUpdates() {
    std::vector<Row*> keep;
    for (Row* r : impl_->order) {
        if (r->status == UpdateStatus::Deleted && (r->applied || !impl_->updateObject)) continue;
        if (r->applied || (!impl_->updateObject && r->status != UpdateStatus::Unmodified)) {
            r->status = UpdateStatus::Unmodified;
            r->x().original.clear();
            r->applied = false;
            r->x().blobModified.clear();
        }
        keep.push_back(r);
    }
    impl_->order = std::move(keep);
    Row* cur = impl_->current();
    impl_->rebuildVisible();
    if (cur) {
        auto it = std::find(impl_->visible.begin(), impl_->visible.end(), cur);
        if (it != impl_->visible.end()) impl_->cur = static_cast<long>(it - impl_->visible.begin());
    }
}

void Query::cancelUpdates() {
    if (!active()) return;
    if (impl_->state == DataSetState::Edit || impl_->state == DataSetState::Insert) cancel();
    Row* cur = impl_->current();
    std::vector<Row*> keep;
    for (Row* r : impl_->order) {
        if (r->status == UpdateStatus::Inserted) {
            if (r == cur) cur = nullptr;
            continue;
        }
        if (r->status != UpdateStatus::Unmodified) {
            if (!r->x().original.empty()) r->x().values = r->x().original;
            r->x().original.clear();
            r->status = UpdateStatus::Unmodified;
            r->applied = false;
            r->x().blobModified.clear();
        }
        keep.push_back(r);
    }
    impl_->order = std::move(keep);
    impl_->rebuildVisible();
    long n = static_cast<long>(impl_->visible.size());
    if (cur) {
        auto it = std::find(impl_->visible.begin(), impl_->visible.end(), cur);
        impl_->cur = it != impl_->visible.end() ? static_cast<long>(it - impl_->visible.begin()) : 0;
    } else {
        impl_->cur = std::min(std::max(impl_->cur, 0L), n - 1);
    }
    impl_->eof = n == 0;
    impl_->bof = impl_->cur <= 0;
    OBX_NOTIFY(dataSetChanged(*this));
}

} // namespace platform::db
