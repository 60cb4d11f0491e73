// The registry of database packages and their SQL faces: scalar functions as SQLite functions,
// table functions as SQLite table-valued (eponymous virtual) tables.
#include "platform/db/registry.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/db/internal.h"

namespace platform::db {

using detail::upper;

// ---------------- ProcedureCall ----------------

ProcedureCall::ProcedureCall(const std::vector<ArgSpec>& specs, std::vector<Variant> values,
                             std::vector<bool> given)
    : specs_(specs), values_(std::move(values)), given_(std::move(given)) {}

int ProcedureCall::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < specs_.size(); ++i)
        if (detail::iequals(specs_[i].name, name)) return static_cast<int>(i);
    return -1;
}
const Variant& ProcedureCall::arg(int i) const {
    if (i < 0 || i >= count()) throw platform::Error("Argument index out of range: " + std::to_string(i));
    return values_[static_cast<std::size_t>(i)];
}
const Variant& ProcedureCall::arg(std::string_view name) const {
    int i = indexOf(name);
    if (i < 0) throw platform::Error("Argument '" + std::string(name) + "' is not declared");
    return values_[static_cast<std::size_t>(i)];
}
bool ProcedureCall::given(int i) const {
    return i >= 0 && i < count() && given_[static_cast<std::size_t>(i)];
}
void ProcedureCall::setOut(int i, const Variant& v) {
    if (i < 0 || i >= count()) throw platform::Error("Argument index out of range: " + std::to_string(i));
    if (static_cast<std::size_t>(i) < specs_.size() &&
        specs_[static_cast<std::size_t>(i)].mode == ArgMode::In)
        throw platform::Error("Argument '" + specs_[static_cast<std::size_t>(i)].name + "' is IN only");
    values_[static_cast<std::size_t>(i)] = (v.isString() && v.asString().empty()) ? Variant() : v;
}
void ProcedureCall::setOut(std::string_view name, const Variant& v) {
    int i = indexOf(name);
    if (i < 0) throw platform::Error("Argument '" + std::string(name) + "' is not declared");
    setOut(i, v);
}

// ---------------- Registry ----------------

struct Registry::Impl {
    mutable std::mutex m;
    std::map<std::string, std::shared_ptr<const ScalarFunction>> functions;
    std::map<std::string, std::shared_ptr<const Procedure>> procedures;
    std::map<std::string, std::shared_ptr<const TableFunction>> tables;
    std::atomic<std::uint64_t> version{1};
};

Registry::Registry() : impl_(std::make_unique<Impl>()) {}
Registry::~Registry() = default;

Registry& Registry::global() {
    static Registry r;
    return r;
}

namespace {
std::string norm(std::string_view n) {
    std::string u = upper(detail::trim(n));
    std::string o;
    for (char c : u)
        if (c != '"' && c != ' ') o += c;
    return o;
}
template <class M> auto lookup(const M& map, std::string_view name) -> typename M::mapped_type {
    std::string n = norm(name);
    auto it = map.find(n);
    if (it != map.end()) return it->second;
    it = map.find("OBRIX." + n);
    if (it != map.end()) return it->second;
    return nullptr;
}
} // namespace

void Registry::registerFunction(std::string_view qualifiedName, int minArgs, int maxArgs, ScalarFn fn) {
    registerFunction(qualifiedName, minArgs, maxArgs, FieldType::Unknown, std::move(fn));
}

void Registry::registerFunction(std::string_view qualifiedName, int minArgs, int maxArgs,
                                FieldType resultType, ScalarFn fn) {
    auto f = std::make_shared<ScalarFunction>();
    f->resultType = resultType;
    f->name = norm(qualifiedName);
    f->minArgs = minArgs;
    f->maxArgs = maxArgs;
    f->fn = std::move(fn);
    std::lock_guard<std::mutex> g(impl_->m);
    impl_->functions[f->name] = f;
    ++impl_->version;
}

void Registry::registerProcedure(std::string_view qualifiedName, std::vector<ArgSpec> args, ProcedureFn fn) {
    auto p = std::make_shared<Procedure>();
    p->name = norm(qualifiedName);
    p->args = std::move(args);
    p->fn = std::move(fn);
    std::lock_guard<std::mutex> g(impl_->m);
    impl_->procedures[p->name] = p;
    ++impl_->version;
}

void Registry::registerTableFunction(std::string_view qualifiedName, int argCount,
                                     std::vector<TableColumn> columns, TableFn fn) {
    auto t = std::make_shared<TableFunction>();
    t->name = norm(qualifiedName);
    t->argCount = argCount;
    t->columns = std::move(columns);
    t->fn = std::move(fn);
    std::lock_guard<std::mutex> g(impl_->m);
    impl_->tables[t->name] = t;
    ++impl_->version;
}

void Registry::unregister(std::string_view qualifiedName) {
    std::string n = norm(qualifiedName);
    std::lock_guard<std::mutex> g(impl_->m);
    impl_->functions.erase(n);
    impl_->procedures.erase(n);
    impl_->tables.erase(n);
    ++impl_->version;
}

void Registry::clear() {
    std::lock_guard<std::mutex> g(impl_->m);
    impl_->functions.clear();
    impl_->procedures.clear();
    impl_->tables.clear();
    ++impl_->version;
}

std::shared_ptr<const ScalarFunction> Registry::findFunction(std::string_view name) const {
    std::lock_guard<std::mutex> g(impl_->m);
    return lookup(impl_->functions, name);
}
std::shared_ptr<const Procedure> Registry::findProcedure(std::string_view name) const {
    std::lock_guard<std::mutex> g(impl_->m);
    return lookup(impl_->procedures, name);
}
std::shared_ptr<const TableFunction> Registry::findTableFunction(std::string_view name) const {
    std::lock_guard<std::mutex> g(impl_->m);
    return lookup(impl_->tables, name);
}
std::uint64_t Registry::version() const {
    return impl_->version.load();
}
std::vector<std::shared_ptr<const ScalarFunction>> Registry::functions() const {
    std::lock_guard<std::mutex> g(impl_->m);
    std::vector<std::shared_ptr<const ScalarFunction>> v;
    for (auto& [k, f] : impl_->functions)
        v.push_back(f);
    return v;
}

// ---------------- SQL faces ----------------

namespace detail {

namespace {
std::string mangle(std::string_view q) {
    std::string o;
    for (char c : norm(q)) {
        if (c == '.')
            o += "__";
        else
            o += c;
    }
    return o;
}
} // namespace

std::string sqlFunctionName(std::string_view qualifiedName) {
    return "obx_f__" + mangle(qualifiedName);
}
std::string tableFunctionName(std::string_view qualifiedName) {
    return "obx_tf__" + mangle(qualifiedName);
}

namespace {

struct FnData {
    Connection* conn;
    std::shared_ptr<const ScalarFunction> fn;
};

void raiseInto(Connection& c, sqlite3_context* ctx, const DatabaseError& e) {
    auto& impl = c.impl();
    if (!impl.pendingError) impl.pendingError = std::make_unique<DatabaseError>(e);
    sqlite3_result_error(ctx, e.what(), -1);
}

void callScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* d = static_cast<FnData*>(sqlite3_user_data(ctx));
    // The callable registered now (a name registered again replaces it without touching SQLite,
    // which refuses to replace a function while statements are open).
    if (auto current = Registry::global().findFunction(d->fn->name)) d->fn = current;
    try {
        if (argc < d->fn->minArgs || (d->fn->maxArgs >= 0 && argc > d->fn->maxArgs))
            throw DatabaseError(ora::PlsqlError,
                                "PLS-00306: wrong number or types of arguments in call to '" + d->fn->name +
                                    "'");
        std::vector<Variant> args;
        args.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i)
            args.push_back(valueToVariant(argv[i]));
        CallContext cc(*d->conn);
        CallScope scope(*d->conn);
        resultVariant(ctx, d->fn->fn(cc, args));
    } catch (const DatabaseError& e) {
        raiseInto(*d->conn, ctx, e);
    } catch (const std::exception& e) {
        raiseInto(*d->conn, ctx, ApplicationError(20000, e.what()));
    }
}

// --- table functions ---
struct TfAux {
    Connection* conn;
    std::shared_ptr<const TableFunction> tf;
};

struct TfTab {
    sqlite3_vtab base{};
    TfAux* aux;
};

struct TfCursor {
    sqlite3_vtab_cursor base{};
    TableRows rows;
    std::vector<Variant> args;
    std::size_t row = 0;
};

std::string sqlTypeOf(FieldType t) {
    switch (t) {
    case FieldType::Integer:
        return "INTEGER";
    case FieldType::Float:
        return "NUMBER";
    case FieldType::DateTime:
        return "DATE";
    case FieldType::Blob:
        return "BLOB";
    case FieldType::Memo:
        return "CLOB";
    default:
        return "VARCHAR2(4000)";
    }
}

int tfConnect(sqlite3* db, void* pAux, int, const char* const*, sqlite3_vtab** ppVtab, char**) {
    auto* aux = static_cast<TfAux*>(pAux);
    std::string decl = "CREATE TABLE x(";
    for (std::size_t i = 0; i < aux->tf->columns.size(); ++i)
        decl += (i ? ", " : "") + std::string("\"") + aux->tf->columns[i].name + "\" " +
                sqlTypeOf(aux->tf->columns[i].type);
    for (int i = 0; i < aux->tf->argCount; ++i)
        decl += (aux->tf->columns.empty() && i == 0 ? "" : ", ") + std::string("obx_arg") +
                std::to_string(i) + " HIDDEN";
    decl += ")";
    int rc = sqlite3_declare_vtab(db, decl.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* t = new TfTab();
    t->aux = aux;
    *ppVtab = &t->base;
    return SQLITE_OK;
}
int tfDisconnect(sqlite3_vtab* v) {
    delete reinterpret_cast<TfTab*>(v);
    return SQLITE_OK;
}
int tfBestIndex(sqlite3_vtab* v, sqlite3_index_info* info) {
    auto* t = reinterpret_cast<TfTab*>(v);
    int ncol = static_cast<int>(t->aux->tf->columns.size());
    int nargs = t->aux->tf->argCount;
    std::vector<int> cons(static_cast<std::size_t>(nargs), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        auto& c = info->aConstraint[i];
        int a = c.iColumn - ncol;
        if (a < 0 || a >= nargs || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (!c.usable) return SQLITE_CONSTRAINT;
        cons[static_cast<std::size_t>(a)] = i;
    }
    int mask = 0;
    int next = 1;
    for (int a = 0; a < nargs; ++a) {
        int i = cons[static_cast<std::size_t>(a)];
        if (i < 0) continue;
        info->aConstraintUsage[i].argvIndex = next++;
        info->aConstraintUsage[i].omit = 1;
        mask |= 1 << a;
    }
    info->idxNum = mask;
    info->estimatedCost = 10;
    info->estimatedRows = 100;
    return SQLITE_OK;
}
int tfOpen(sqlite3_vtab*, sqlite3_vtab_cursor** pp) {
    auto* c = new TfCursor();
    *pp = &c->base;
    return SQLITE_OK;
}
int tfClose(sqlite3_vtab_cursor* cur) {
    delete reinterpret_cast<TfCursor*>(cur);
    return SQLITE_OK;
}
int tfFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<TfCursor*>(cur);
    auto* t = reinterpret_cast<TfTab*>(cur->pVtab);
    int nargs = t->aux->tf->argCount;
    c->args.assign(static_cast<std::size_t>(nargs), Variant());
    int k = 0;
    for (int a = 0; a < nargs && k < argc; ++a)
        if (idxNum & (1 << a)) c->args[static_cast<std::size_t>(a)] = valueToVariant(argv[k++]);
    c->row = 0;
    try {
        CallContext cc(*t->aux->conn);
        CallScope scope(*t->aux->conn);
        auto current = Registry::global().findTableFunction(t->aux->tf->name);
        c->rows = (current ? current : t->aux->tf)->fn(cc, c->args);
    } catch (const DatabaseError& e) {
        auto& impl = t->aux->conn->impl();
        if (!impl.pendingError) impl.pendingError = std::make_unique<DatabaseError>(e);
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    } catch (const std::exception& e) {
        auto& impl = t->aux->conn->impl();
        if (!impl.pendingError)
            impl.pendingError = std::make_unique<DatabaseError>(ApplicationError(20000, e.what()));
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}
int tfNext(sqlite3_vtab_cursor* cur) {
    reinterpret_cast<TfCursor*>(cur)->row++;
    return SQLITE_OK;
}
int tfEof(sqlite3_vtab_cursor* cur) {
    auto* c = reinterpret_cast<TfCursor*>(cur);
    return c->row >= c->rows.size();
}
int tfColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i) {
    auto* c = reinterpret_cast<TfCursor*>(cur);
    auto* t = reinterpret_cast<TfTab*>(cur->pVtab);
    int ncol = static_cast<int>(t->aux->tf->columns.size());
    if (i >= ncol) {
        resultVariant(ctx, c->args[static_cast<std::size_t>(i - ncol)]);
        return SQLITE_OK;
    }
    const auto& row = c->rows[c->row];
    if (static_cast<std::size_t>(i) < row.size())
        resultVariant(ctx, row[static_cast<std::size_t>(i)]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}
int tfRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* r) {
    *r = static_cast<sqlite3_int64>(reinterpret_cast<TfCursor*>(cur)->row + 1);
    return SQLITE_OK;
}

sqlite3_module& tfModule() {
    static sqlite3_module m = [] {
        sqlite3_module x{};
        x.iVersion = 0;
        x.xCreate = nullptr; // eponymous only
        x.xConnect = tfConnect;
        x.xBestIndex = tfBestIndex;
        x.xDisconnect = tfDisconnect;
        x.xDestroy = tfDisconnect;
        x.xOpen = tfOpen;
        x.xClose = tfClose;
        x.xFilter = tfFilter;
        x.xNext = tfNext;
        x.xEof = tfEof;
        x.xColumn = tfColumn;
        x.xRowid = tfRowid;
        return x;
    }();
    return m;
}

} // namespace

void registerPackageFunctions(sqlite3* db, Connection* conn) {
    auto& done = conn->impl().sqlFunctions;
    for (auto& f : Registry::global().functions()) {
        if (!done.insert(f->name).second) continue;
        auto* d = new FnData{conn, f};
        sqlite3_create_function_v2(db, sqlFunctionName(f->name).c_str(), -1, SQLITE_UTF8, d, callScalar,
                                   nullptr, nullptr, [](void* p) { delete static_cast<FnData*>(p); });
    }
}

// Registers one table function's module on a connection (called by the translator on first use).
void ensureTableFunction(sqlite3* db, Connection* conn, const std::shared_ptr<const TableFunction>& tf,
                         std::set<std::string>& done) {
    std::string name = tableFunctionName(tf->name);
    if (done.count(name)) return;
    auto* aux = new TfAux{conn, tf};
    sqlite3_create_module_v2(db, name.c_str(), &tfModule(), aux,
                             [](void* p) { delete static_cast<TfAux*>(p); });
    done.insert(name);
}

} // namespace detail
} // namespace platform::db
