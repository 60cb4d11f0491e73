#pragma once
// The registry of database packages: C++ callables registered by qualified name, which the
// ERP database's SQL calls as if they were its stored functions and procedures.
//
//   scalar functions   usable in any SQL expression:  SELECT OBRIX.TIRA_ACENTO(NOME) FROM ...
//                      a function of no arguments may be written without parentheses:
//                      NVL(obrix.pkg_obrix.get_NO_INSERT, 0)
//   procedures         called from anonymous blocks:  BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(:empresa); END;
//                      named (p_x => :x) or positional arguments; OUT / IN OUT values flow back
//                      to the bound parameters of the calling statement
//   table functions    rows for FROM:  SELECT * FROM TABLE(OBRIX_FIS.PKG_BLOCO_K.PPL_K230(:a, :b))
//
// Names are "SCHEMA.PACKAGE.NAME" or "SCHEMA.NAME", matched without regard to case. A name
// written without its schema in SQL is looked up under OBRIX. The registry is process-wide;
// registering a name again replaces the callable (every connection sees the new one at its
// next statement).
//
// A callable reports a failure by throwing: raiseApplicationError(20001, "text") gives the
// caller "ORA-20001: text"; a DatabaseError thrown by SQL the callable ran passes through as it
// is; any other std::exception becomes "ORA-20000: <what()>".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/types.h"

namespace platform::db {

class Connection;

// What a callable receives besides its arguments: the session it runs in. It may run SQL of its
// own on that connection (inside the caller's transaction) and read or keep session values.
class CallContext {
public:
    explicit CallContext(Connection& c) : connection_(c) {}
    Connection& connection() const { return connection_; }

private:
    Connection& connection_;
};

enum class ArgMode { In, Out, InOut };

// One declared parameter of a procedure or function.
struct ArgSpec {
    std::string name; // e.g. "p_empresa"; matched without regard to case
    ArgMode mode = ArgMode::In;
    bool hasDefault = false; // may be left out of a call
    Variant defaultValue;    // value when left out

    ArgSpec(std::string n, ArgMode m = ArgMode::In) : name(std::move(n)), mode(m) {}
    ArgSpec(std::string n, ArgMode m, bool def, Variant value)
        : name(std::move(n)), mode(m), hasDefault(def), defaultValue(std::move(value)) {}
    ArgSpec(const char* n, ArgMode m = ArgMode::In) : name(n), mode(m) {}
};

// Arguments of one procedure call, in declared order. OUT arguments start Null.
class ProcedureCall {
public:
    ProcedureCall(const std::vector<ArgSpec>& specs, std::vector<Variant> values, std::vector<bool> given);
    int count() const { return static_cast<int>(values_.size()); }
    const Variant& arg(int i) const;
    const Variant& arg(std::string_view name) const; // raises platform::Error when not declared
    bool given(int i) const;                         // written in the call (not defaulted)
    // Sets an OUT or IN OUT argument (by position or name); raises when the argument is IN.
    void setOut(int i, const Variant& v);
    void setOut(std::string_view name, const Variant& v);
    const std::vector<Variant>& values() const { return values_; }
    int indexOf(std::string_view name) const; // -1 when not declared

private:
    const std::vector<ArgSpec>& specs_;
    std::vector<Variant> values_;
    std::vector<bool> given_;
};

using ScalarFn = std::function<Variant(CallContext&, const std::vector<Variant>& args)>;
using ProcedureFn = std::function<void(CallContext&, ProcedureCall& call)>;
// A table function returns its rows; each row has one value per declared column.
using TableRows = std::vector<std::vector<Variant>>;
using TableFn = std::function<TableRows(CallContext&, const std::vector<Variant>& args)>;

struct ScalarFunction {
    std::string name; // qualified, upper case
    int minArgs = 0;
    int maxArgs = 0; // -1: any number
    ScalarFn fn;
    // Type of the result as a query field shows it (DateTime for a function returning a date, whose
    // value is a Julian day number); Unknown: decided by the values.
    FieldType resultType = FieldType::Unknown;
};

struct Procedure {
    std::string name;
    std::vector<ArgSpec> args; // declared parameters, in order
    ProcedureFn fn;
};

struct TableColumn {
    std::string name;
    FieldType type = FieldType::String; // the field type a query shows for the column

    TableColumn(std::string n, FieldType t = FieldType::String) : name(std::move(n)), type(t) {}
    TableColumn(const char* n, FieldType t = FieldType::String) : name(n), type(t) {}
};

struct TableFunction {
    std::string name;
    int argCount = 0;
    std::vector<TableColumn> columns;
    TableFn fn;
};

class Registry {
public:
    static Registry& global();

    // minArgs..maxArgs arguments (maxArgs -1: any number).
    void registerFunction(std::string_view qualifiedName, int minArgs, int maxArgs, ScalarFn fn);
    void registerFunction(std::string_view qualifiedName, int argCount, ScalarFn fn) {
        registerFunction(qualifiedName, argCount, argCount, std::move(fn));
    }
    // The same with the result's field type (e.g. FieldType::DateTime for a function returning a date).
    void registerFunction(std::string_view qualifiedName, int minArgs, int maxArgs, FieldType resultType,
                          ScalarFn fn);
    void registerProcedure(std::string_view qualifiedName, std::vector<ArgSpec> args, ProcedureFn fn);
    void registerTableFunction(std::string_view qualifiedName, int argCount, std::vector<TableColumn> columns,
                               TableFn fn);
    void unregister(std::string_view qualifiedName);
    void clear();

    // Lookup by the name as written (qualified or not; OBRIX assumed when unqualified, also
    // "PKG.FUNC" as "OBRIX.PKG.FUNC"). nullptr when unknown.
    std::shared_ptr<const ScalarFunction> findFunction(std::string_view name) const;
    std::shared_ptr<const Procedure> findProcedure(std::string_view name) const;
    std::shared_ptr<const TableFunction> findTableFunction(std::string_view name) const;

    // Grows with every change; connections re-register SQL functions when it moves.
    std::uint64_t version() const;

    std::vector<std::shared_ptr<const ScalarFunction>> functions() const;

    Registry();
    ~Registry();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::db
