// DDL as the ERP database's schema scripts write it, run on SQLite; the catalog of session-private
// tables and views, recreated on every connection.
#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/db/internal.h"

namespace platform::db {

using detail::upper;

namespace {

struct P {
    std::vector<Token> all;
    std::vector<const Token*> t; // significant tokens
    std::size_t i = 0;
    std::string sql;

    explicit P(std::string_view s) : sql(s) {
        all = tokenize(s);
        for (auto& k : all)
            if (k.kind != TokenKind::Space && k.kind != TokenKind::Comment) t.push_back(&k);
        while (!t.empty() && t.back()->text == ";")
            t.pop_back();
    }
    bool end() const { return i >= t.size(); }
    std::string peek(std::size_t d = 0) const {
        return i + d < t.size() ? upper(t[i + d]->text) : std::string();
    }
    bool accept(std::string_view w) {
        if (peek() == w) {
            ++i;
            return true;
        }
        return false;
    }
    void expect(std::string_view w) {
        if (!accept(w))
            throw DatabaseError(ora::MissingExpression, fmt::format("missing keyword {}", w), sql);
    }
    std::string name() {
        if (end()) throw DatabaseError(ora::InvalidIdentifier, "invalid identifier", sql);
        const Token* k = t[i++];
        if (k->kind == TokenKind::QuotedName) return std::string(k->text.substr(1, k->text.size() - 2));
        if (k->kind != TokenKind::Word)
            throw DatabaseError(ora::InvalidIdentifier,
                                "\"" + std::string(k->text) + "\": invalid identifier", sql);
        return upper(k->text);
    }
    // [schema.]name
    std::pair<std::string, std::string> qname() {
        std::string a = name();
        if (accept(".")) return {a, name()};
        return {"OBRIX", a};
    }
    // Text of tokens [b, e) as written (with the blanks between them).
    std::string text(std::size_t b, std::size_t e) const {
        if (b >= e) return {};
        std::size_t from = t[b]->offset;
        std::size_t to = t[e - 1]->offset + t[e - 1]->text.size();
        return sql.substr(from, to - from);
    }
    // Skips a balanced parenthesised group starting at "(", returns the index after ")".
    std::size_t skipGroup(std::size_t k) const {
        int d = 0;
        for (; k < t.size(); ++k) {
            if (t[k]->text == "(")
                ++d;
            else if (t[k]->text == ")" && --d == 0)
                return k + 1;
        }
        return k;
    }
};

// A name as a quoted identifier, a text as a literal (quotes inside doubled).
std::string q(const std::string& s) {
    std::string o = "\"";
    for (char c : s)
        o += c == '"' ? std::string("\"\"") : std::string(1, c);
    return o + "\"";
}
std::string lit(const std::string& s) {
    std::string o = "'";
    for (char c : s)
        o += c == '\'' ? std::string("''") : std::string(1, c);
    return o + "'";
}

struct ColumnDef {
    std::string name;
    std::string type; // as declared (normalised)
    int length = 0;   // VARCHAR2/CHAR length
    std::string defaultSql;
    bool notNull = false;
    std::string check;
};

// NUMBER(p[,s]) as Oracle stores it: a value is rounded to the scale (half away from zero) and
// refused above the precision (ORA-01438, checked on the rounded value). INTEGER is NUMBER(38).
// The check and the triggers round with obx_number (platform::numberAtScale), so a value that
// rounds up past the precision (9999999999999.999 into NUMBER(15,2)) is refused, never stored.
// The rounding is done by triggers for the columns with decimals (amounts, rates, quantities);
// a fraction stored into a column without decimals is kept as it comes.
struct NumberShape {
    bool rounds = false; // the type has a scale (NUMBER(p), NUMBER(p,s), NUMBER(*,s), INTEGER)
    int precision = 0;   // 0: not limited
    int scale = 0;
};

NumberShape numberShape(const std::string& type) {
    NumberShape n;
    std::string base = type.substr(0, type.find('('));
    if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
        n.rounds = true;
        return n;
    }
    if ((base != "NUMBER" && base != "NUMERIC" && base != "DECIMAL") || type.find('(') == std::string::npos)
        return n;
    std::string args = type.substr(type.find('(') + 1);
    if (!args.empty() && args.back() == ')') args.pop_back();
    std::string ps = args.substr(0, args.find(','));
    n.rounds = true;
    n.precision = ps == "*" ? 0 : std::atoi(ps.c_str());
    if (args.find(',') != std::string::npos) n.scale = std::atoi(args.substr(args.find(',') + 1).c_str());
    return n;
}

// The CHECK of a NUMBER column's precision; its name tells the error mapping which column.
std::string precisionCheck(const std::string& schema, const std::string& table, const std::string& col,
                           const NumberShape& n) {
    if (n.precision <= 0) return {};
    return fmt::format(
        " CONSTRAINT \"obx_num${}${}${}${}${}\" CHECK ({} IS NULL OR abs(obx_number({}, {})) < 1e{})", schema,
        table, col, n.precision, n.scale, q(col), q(col), n.scale, n.precision - n.scale);
}

// The triggers that round what an INSERT or an UPDATE stored in the NUMBER columns `cols` of a
// table to their scales. They fire only for a value that needs it. `table` is the table's name
// in its database `file` (a trigger names its table without the database).
void roundingTriggers(Connection::Impl& impl, const std::string& file, const std::string& table,
                      const std::vector<std::pair<std::string, int>>& cols, const std::string& tag) {
    if (cols.empty()) return;
    std::string when, set, of;
    for (const auto& [c, scale] : cols) {
        when +=
            fmt::format("{}NEW.{} <> obx_number(NEW.{}, {})", when.empty() ? "" : " OR ", q(c), q(c), scale);
        set += fmt::format("{}{} = obx_number({}, {})", set.empty() ? "" : ", ", q(c), q(c), scale);
        of += (of.empty() ? "" : ", ") + q(c);
    }
    std::string update = fmt::format("UPDATE {} SET {} WHERE rowid = NEW.rowid;", q(table), set);
    impl.execRaw(fmt::format("CREATE TRIGGER {}.{} AFTER INSERT ON {} WHEN {} BEGIN {} END", file,
                             q("obx_num$" + table + tag), q(table), when, update));
    impl.execRaw(fmt::format("CREATE TRIGGER {}.{} AFTER UPDATE OF {} ON {} WHEN {} BEGIN {} END", file,
                             q("obx_numu$" + table + tag), of, q(table), when, update));
}

// Reads a type: VARCHAR2(n [BYTE|CHAR]) CHAR(n) NUMBER[(p[,s])] INTEGER DATE CLOB BLOB ...
std::string readType(P& p, int& length) {
    std::string base = p.name();
    if (base == "LONG" && p.peek() == "RAW") {
        p.i++;
        base = "LONG RAW";
    }
    if (base == "DOUBLE" && p.peek() == "PRECISION") {
        p.i++;
        base = "DOUBLE PRECISION";
    }
    std::string args;
    if (p.accept("(")) {
        std::string a;
        while (!p.end() && p.peek() != ")") {
            std::string w = p.peek();
            if (w == "BYTE" || w == "CHAR") {
                p.i++;
                continue;
            }
            a += std::string(p.t[p.i]->text);
            p.i++;
        }
        p.expect(")");
        args = "(" + a + ")";
        length = std::atoi(a.c_str());
    }
    if (base == "TIMESTAMP") {
        base = "DATE";
        args.clear();
    }
    if (base == "LONG") base = "CLOB";
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR2" || base == "NCHAR" ||
        base == "RAW")
        return base + args;
    if (base != "VARCHAR2") length = 0;
    return base + args;
}

} // namespace

void Connection::Impl::createTempObject(const detail::TempObject& o) {
    // Runs the stored Oracle DDL for this connection's temp schema.
    P p(o.ddl);
    if (o.kind == "GTT") {
        // CREATE GLOBAL TEMPORARY TABLE s.t ( ... ) ON COMMIT ...
        std::size_t b = 0;
        while (b < p.t.size() && p.t[b]->text != "(")
            ++b;
        std::size_t e = p.skipGroup(b);
        std::string body = p.text(b, e);
        executeDdl("CREATE TABLE " + o.schema + "." + o.name + " " + body + " /*obx:temp*/");
    } else {
        std::size_t k = 0;
        while (k < p.t.size() && upper(p.t[k]->text) != "AS") {
            if (p.t[k]->text == "(")
                k = p.skipGroup(k);
            else
                ++k;
        }
        std::string cols;
        // optional column list: VIEW s.v (a, b) AS
        for (std::size_t j = 0; j < k; ++j)
            if (p.t[j]->text == "(") {
                cols = p.text(j, p.skipGroup(j));
                break;
            }
        std::string select = p.text(k + 1, p.t.size());
        // WITH READ ONLY / WITH CHECK OPTION at the end
        for (std::size_t j = k + 1; j + 1 < p.t.size(); ++j) {
            std::string a = upper(p.t[j]->text), b2 = upper(p.t[j + 1]->text);
            if (a == "WITH" && (b2 == "READ" || b2 == "CHECK")) {
                select = p.text(k + 1, j);
                break;
            }
        }
        auto tr = translate(*self, select);
        execRaw("DROP VIEW IF EXISTS temp." + q(o.name));
        execRaw("CREATE TEMP VIEW " + q(o.name) + (cols.empty() ? "" : " " + cols) + " AS " + tr.sql);
        viewHints[o.name] = tr.columnHints;
    }
}

void Connection::Impl::loadCatalog() {
    tempObjects.clear();
    std::vector<detail::TempObject> list;
    for (auto& s : schemaNames()) {
        std::string sql =
            "SELECT KIND, NAME, DDL, SEQ FROM " + detail::storedRef(s, "OBX_CATALOG") + " ORDER BY SEQ";
        // A schema without a catalog table has no temporary objects.
        detail::Statement st;
        if (detail::Statement::prepare(db, sql, st) != SQLITE_OK) continue;
        for (int rc; (rc = st.step()) != SQLITE_DONE;) {
            if (rc != SQLITE_ROW) fail(rc, sql, StatementKind::Select);
            detail::TempObject o;
            o.schema = s;
            o.kind = st.columnText(0);
            o.name = st.columnText(1);
            o.ddl = st.columnText(2);
            o.seq = st.columnInt64(3);
            list.push_back(o);
        }
    }
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.seq < b.seq; });
    for (auto& o : list)
        tempObjects[o.name] = o;
    bumpSchema();
    for (auto& o : list)
        if (o.kind == "GTT") createTempObject(o);
    rebuildViews();
}

void Connection::Impl::rebuildViews() {
    std::vector<const detail::TempObject*> views;
    for (auto& [k, o] : tempObjects)
        if (o.kind == "VIEW") views.push_back(&o);
    std::sort(views.begin(), views.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
    for (auto* v : views) {
        try {
            createTempObject(*v);
        } catch (const DatabaseError&) {
            // A view over objects that do not exist yet fails when it is used, as a FORCE view does.
        }
    }
    bumpSchema();
}

static void ensureCatalog(Connection::Impl& impl, const std::string& schema) {
    impl.execRaw("CREATE TABLE IF NOT EXISTS " + detail::storedRef(schema, "OBX_CATALOG") +
                 " (KIND TEXT NOT NULL, NAME TEXT NOT NULL PRIMARY KEY, DDL TEXT NOT NULL, SEQ INTEGER)");
}

static void ensureSequences(Connection::Impl& impl, const std::string& schema) {
    impl.execRaw("CREATE TABLE IF NOT EXISTS " + detail::storedRef(schema, "OBX_SEQUENCES") +
                 " (NAME TEXT NOT NULL PRIMARY KEY, LAST_VALUE NUMBER, INCREMENT_BY NUMBER NOT NULL, "
                 "START_WITH NUMBER NOT NULL, MAX_VALUE NUMBER, MIN_VALUE NUMBER, CYCLE INTEGER)");
}

// Keeps the definition of a temporary table or view in the catalog of its schema. A view replaces
// its earlier definition; a temporary table's name must be new.
static void keepInCatalog(Connection::Impl& impl, const std::string& schema, const detail::TempObject& o) {
    detail::Statement st = impl.prepareRaw(std::string(o.kind == "VIEW" ? "INSERT OR REPLACE" : "INSERT") +
                                           " INTO " + detail::storedRef(schema, "OBX_CATALOG") +
                                           " (KIND, NAME, DDL, SEQ) VALUES (?1, ?2, ?3, ?4)");
    st.bindText(1, o.kind);
    st.bindText(2, o.name);
    st.bindText(3, o.ddl);
    st.bindInt64(4, o.seq);
    int rc = st.step();
    if (rc != SQLITE_DONE) impl.fail(rc, o.ddl, StatementKind::Ddl);
}

static std::int64_t nextCatalogSeq(Connection::Impl& impl) {
    std::int64_t m = 0;
    for (auto& [k, o] : impl.tempObjects)
        m = std::max(m, o.seq);
    return m + 1;
}

namespace {

// A table being created: its column and constraint texts, the statements run after it.
struct TableBuild {
    std::string schema, name;
    std::string file;   // the database that holds it: the data file, or temp
    std::string stored; // its name there
    std::vector<std::string> defs;
    std::vector<std::string> indexes; // statements run after the table
    std::vector<std::string> pkCols;
    std::vector<std::pair<std::string, int>> numbers; // NUMBER columns with a scale, and the scale
    int autoName = 0;
    void addUnique(std::string cname, const std::string& cols, bool pk) {
        if (cname.empty()) cname = name + (pk ? "_PK" : "_UK" + std::to_string(++autoName));
        const std::string index = file == "temp" ? cname : detail::storedName(schema, cname);
        indexes.push_back("CREATE UNIQUE INDEX " + file + "." + q(index) + " ON " + q(stored) + " " + cols);
    }
};

// One DDL statement, run by the kind of statement it is.
class Ddl {
public:
    Ddl(Connection::Impl& connection, std::string_view text)
        : impl(connection), sql(text), p(sql), tempBuild(sql.find("/*obx:temp*/") != std::string::npos) {}
    std::int64_t run();

private:
    Connection::Impl& impl;
    std::string sql;
    P p;
    bool tempBuild; // a session-private table being (re)built in temp

    [[noreturn]] void unsupported(const std::string& what) const { throw UnsupportedSqlError(what, sql); }
    std::int64_t setStatement();
    std::int64_t alterSession();
    std::int64_t truncate();
    std::int64_t drop();
    std::int64_t alterTable();
    std::int64_t create();
    std::int64_t createSequence(const std::string& s, const std::string& n);
    std::int64_t createIndex(bool unique);
    std::int64_t createView(bool orReplace);
    std::int64_t createGlobalTemporary(const std::string& s, const std::string& n);
    std::int64_t createTable(const std::string& schema, const std::string& name);
    void tableConstraint(TableBuild& t);
    void columnDefinition(TableBuild& t);
    // A column's name and type, as CREATE TABLE and ALTER TABLE ADD begin it.
    ColumnDef columnHead() {
        ColumnDef c;
        c.name = p.name();
        c.type = readType(p, c.length);
        return c;
    }
};

std::int64_t Ddl::run() {
    std::string w0 = p.peek();
    if (w0 == "COMMENT" || w0 == "GRANT" || w0 == "REVOKE") return 0;
    if (w0 == "SET") return setStatement();
    if (w0 == "ALTER" && p.peek(1) == "SESSION") return alterSession();
    if (w0 == "TRUNCATE") return truncate();
    if (w0 == "DROP") return drop();
    if (w0 == "ALTER") return alterTable();
    if (w0 != "CREATE") unsupported(w0);
    return create();
}

// SET ROLE (roles do not exist here) and SET TRANSACTION, which opens a transaction: the
// statements after it stay uncommitted until COMMIT or ROLLBACK.
std::int64_t Ddl::setStatement() {
    if (p.peek(1) == "ROLE") return 0;
    if (p.peek(1) == "TRANSACTION") {
        if (impl.self->inTransaction())
            throw DatabaseError(1453, "SET TRANSACTION must be first statement of transaction", sql);
        impl.self->startTransaction();
        return 0;
    }
    unsupported("SET " + p.peek(1));
}

// ALTER SESSION SET NLS_DATE_FORMAT = '...' / NLS_NUMERIC_CHARACTERS = ',.'
std::int64_t Ddl::alterSession() {
    p.i = 2;
    p.expect("SET");
    while (!p.end()) {
        std::string key = p.name();
        p.expect("=");
        if (p.end()) throw DatabaseError(ora::MissingExpression, "missing expression", sql);
        std::string val(p.t[p.i++]->text);
        if (val.size() >= 2 && val.front() == '\'') val = val.substr(1, val.size() - 2);
        if (key == "NLS_DATE_FORMAT")
            impl.nls.dateFormat = val;
        else if (key == "NLS_NUMERIC_CHARACTERS" && val.size() >= 2) {
            impl.nls.decimalSep = val[0];
            impl.nls.groupSep = val[1];
        } else if (key == "NLS_DATE_LANGUAGE") {
            std::string u = upper(val);
            impl.nls.dateLanguage = u.rfind("ENG", 0) == 0 ? "en" : u.rfind("SPA", 0) == 0 ? "es" : "pt";
        }
    }
    return 0;
}

std::int64_t Ddl::truncate() {
    p.i = 1;
    p.expect("TABLE");
    auto [s, n] = p.qname();
    Params none;
    return impl.self->execute("DELETE FROM " + s + "." + n, none);
}

std::int64_t Ddl::drop() {
    p.i = 1;
    std::string what = p.name();
    if (what == "PUBLIC") what = p.name();
    auto [s, n] = p.qname();
    if (what == "TABLE" || what == "VIEW") {
        const detail::TempObject* o = impl.tempObject(n);
        if (o) {
            impl.execRaw("DELETE FROM " + detail::storedRef(o->schema, "OBX_CATALOG") +
                         " WHERE NAME = " + lit(n));
            if (o->kind == "VIEW")
                impl.execRaw("DROP VIEW IF EXISTS temp." + q(n));
            else
                impl.execRaw("DROP TABLE IF EXISTS temp." + q(n));
            impl.viewHints.erase(n);
            impl.tempObjects.erase(n);
        } else if (what == "TABLE") {
            impl.execRaw("DROP TABLE " + detail::storedRef(s, n));
        } else {
            throw DatabaseError(ora::TableNotFound, "table or view does not exist", sql);
        }
    } else if (what == "SEQUENCE") {
        ensureSequences(impl, s);
        impl.execRaw("DELETE FROM " + detail::storedRef(s, "OBX_SEQUENCES") + " WHERE NAME = " + lit(n));
        if (sqlite3_changes(impl.db) == 0)
            throw DatabaseError(ora::SequenceNotFound, "sequence does not exist", sql);
    } else if (what == "INDEX") {
        impl.execRaw("DROP INDEX " + detail::storedRef(s, n));
    } else if (what == "SYNONYM") {
        return 0;
    } else {
        unsupported("DROP " + what);
    }
    impl.bumpSchema();
    return 0;
}

std::int64_t Ddl::alterTable() {
    p.i = 1;
    p.expect("TABLE");
    auto [s, n] = p.qname();
    if (impl.tempObject(n)) unsupported("ALTER TABLE on a global temporary table");
    const std::string file = detail::kDataFile, stored = detail::storedName(s, n);
    if (p.accept("ADD")) {
        if (p.peek() == "CONSTRAINT" || p.peek() == "PRIMARY" || p.peek() == "UNIQUE" ||
            p.peek() == "FOREIGN") {
            std::string cname;
            if (p.accept("CONSTRAINT")) cname = p.name();
            if (p.accept("PRIMARY") || p.accept("UNIQUE")) {
                if (p.peek() == "KEY") p.i++;
                std::size_t b = p.i, e = p.skipGroup(p.i);
                if (cname.empty()) cname = n + "_UK";
                impl.execRaw("CREATE UNIQUE INDEX " + detail::storedRef(s, cname) + " ON " + q(stored) + " " +
                             p.text(b, e));
            }
            // FOREIGN KEY added later: SQLite cannot add one to an existing table (not enforced).
            impl.bumpSchema();
            return 0;
        }
        bool paren = p.accept("(");
        for (;;) {
            ColumnDef c = columnHead();
            std::string extra;
            while (!p.end() && p.peek() != "," && p.peek() != ")") {
                if (p.accept("DEFAULT")) {
                    std::size_t b = p.i;
                    while (!p.end() && p.peek() != "NOT" && p.peek() != "NULL" && p.peek() != "," &&
                           p.peek() != ")") {
                        if (p.t[p.i]->text == "(")
                            p.i = p.skipGroup(p.i);
                        else
                            p.i++;
                    }
                    std::string d = p.text(b, p.i);
                    std::string ud = upper(detail::trim(d));
                    if (ud == "SYSDATE")
                        d = "(obx_sysdate())";
                    else if (ud == "USER")
                        d = "(obx_user())";
                    else if (ud == "''")
                        d = "NULL";
                    extra += " DEFAULT " + d;
                } else if (p.accept("NOT")) {
                    p.expect("NULL");
                    extra += " NOT NULL";
                } else if (p.accept("NULL")) {
                } else {
                    p.i++;
                }
            }
            // SQLite cannot add a column whose default is an expression: such a default is
            // filled by a trigger after the insert instead.
            std::string triggerDefault;
            auto dpos = extra.find(" DEFAULT (");
            if (dpos != std::string::npos) {
                auto nn = extra.find(" NOT NULL", dpos);
                triggerDefault =
                    extra.substr(dpos + 9, (nn == std::string::npos ? extra.size() : nn) - dpos - 9);
                extra.erase(dpos, (nn == std::string::npos ? extra.size() : nn) - dpos);
            }
            std::string def = q(c.name) + " " + c.type + extra;
            if (c.length > 0)
                def += fmt::format(" CONSTRAINT \"obx_len${}${}${}${}\" CHECK (length({}) <= {})", s, n,
                                   c.name, c.length, q(c.name), c.length);
            NumberShape shape = numberShape(c.type);
            def += precisionCheck(s, n, c.name, shape);
            impl.execRaw("ALTER TABLE " + detail::storedRef(s, n) + " ADD COLUMN " + def);
            if (shape.rounds && shape.scale > 0)
                roundingTriggers(impl, file, stored, {{c.name, shape.scale}}, "$" + c.name);
            if (!triggerDefault.empty())
                impl.execRaw(fmt::format(
                    "CREATE TRIGGER {}.\"obx_def${}${}\" AFTER INSERT ON {} WHEN NEW.{} IS NULL BEGIN "
                    "UPDATE {} SET {} = {} WHERE rowid = NEW.rowid; END",
                    file, stored, c.name, q(stored), q(c.name), q(stored), q(c.name), triggerDefault));
            if (!p.accept(",")) break;
        }
        if (paren) p.accept(")");
        impl.bumpSchema();
        return 0;
    }
    unsupported("ALTER TABLE " + p.peek());
}

std::int64_t Ddl::create() {
    p.i = 1;
    bool orReplace = false;
    if (p.accept("OR")) {
        p.expect("REPLACE");
        orReplace = true;
    }
    p.accept("FORCE");
    p.accept("NOFORCE");
    p.accept("EDITIONABLE");
    bool global = false;
    if (p.accept("GLOBAL")) {
        p.expect("TEMPORARY");
        global = true;
    }
    bool unique = p.accept("UNIQUE");
    p.accept("PUBLIC");
    std::string what = p.name();
    if (what == "SYNONYM") return 0;
    if (what == "PROCEDURE" || what == "FUNCTION" || what == "PACKAGE" || what == "TRIGGER" || what == "TYPE")
        unsupported("CREATE " + what + " (database packages are registered callables)");
    if (what == "SEQUENCE") {
        auto [s, n] = p.qname();
        return createSequence(s, n);
    }
    if (what == "INDEX") return createIndex(unique);
    if (what == "VIEW") return createView(orReplace);
    if (what != "TABLE") unsupported("CREATE " + what);
    auto [s, n] = p.qname();
    return global ? createGlobalTemporary(s, n) : createTable(s, n);
}

std::int64_t Ddl::createSequence(const std::string& s, const std::string& n) {
    double start = 1, inc = 1;
    bool hasMax = false, cycle = false, hasMin = false;
    double maxv = 0, minv = 1;
    auto num = [&]() {
        std::string sign;
        if (p.peek() == "-") {
            p.i++;
            sign = "-";
        }
        if (p.end() || p.t[p.i]->kind != TokenKind::Number)
            throw DatabaseError(ora::InvalidNumber, "invalid number", sql);
        std::string v = sign + std::string(p.t[p.i++]->text);
        return std::stod(v);
    };
    while (!p.end()) {
        if (p.accept("START")) {
            p.expect("WITH");
            start = num();
        } else if (p.accept("INCREMENT")) {
            p.expect("BY");
            inc = num();
        } else if (p.accept("MAXVALUE")) {
            hasMax = true;
            maxv = num();
        } else if (p.accept("MINVALUE")) {
            hasMin = true;
            minv = num();
        } else if (p.accept("CACHE"))
            num();
        else if (p.accept("CYCLE"))
            cycle = true;
        else
            p.i++; // NOCACHE NOCYCLE ORDER NOORDER NOMAXVALUE NOMINVALUE
    }
    ensureSequences(impl, s);
    std::string ins = fmt::format("INSERT INTO {} (NAME, LAST_VALUE, INCREMENT_BY, START_WITH, "
                                  "MAX_VALUE, MIN_VALUE, CYCLE) "
                                  "VALUES ({}, NULL, {}, {}, {}, {}, {})",
                                  detail::storedRef(s, "OBX_SEQUENCES"), lit(n), inc, start,
                                  hasMax ? fmt::format("{}", maxv) : "NULL",
                                  hasMin ? fmt::format("{}", minv) : "NULL", cycle ? 1 : 0);
    try {
        impl.execRaw(ins);
    } catch (const DatabaseError& e) {
        if (e.code() == ora::UniqueViolated)
            throw DatabaseError(ora::NameInUse, "name is already used by an existing object", sql);
        throw;
    }
    return 0;
}

std::int64_t Ddl::createIndex(bool unique) {
    auto [s, n] = p.qname();
    p.expect("ON");
    auto [ts, tn] = p.qname();
    std::size_t b = p.i, e = p.skipGroup(p.i);
    std::string cols = p.text(b, e);
    const bool temp = impl.tempObject(tn) != nullptr;
    const std::string index = temp ? "temp." + q(n) : detail::storedRef(s, n);
    impl.execRaw(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + index + " ON " +
                 q(temp ? tn : detail::storedName(ts, tn)) + " " + cols);
    impl.bumpSchema();
    return 0;
}

std::int64_t Ddl::createView(bool orReplace) {
    auto [s, n] = p.qname();
    const detail::TempObject* old = impl.tempObject(n);
    if (old && (old->kind != "VIEW" || old->schema != s))
        throw DatabaseError(ora::NameInUse, "name is already used by an existing object", sql);
    if (old && !orReplace)
        throw DatabaseError(ora::NameInUse, "name is already used by an existing object", sql);
    detail::TempObject o;
    o.schema = s;
    o.name = n;
    o.kind = "VIEW";
    o.ddl = sql;
    o.seq = old ? old->seq : nextCatalogSeq(impl);
    impl.createTempObject(o); // validates the translation before the catalog keeps it
    ensureCatalog(impl, s);
    keepInCatalog(impl, s, o);
    impl.tempObjects[n] = o;
    impl.bumpSchema();
    return 0;
}

std::int64_t Ddl::createGlobalTemporary(const std::string& s, const std::string& n) {
    if (impl.tempObject(n))
        throw DatabaseError(ora::NameInUse, "name is already used by an existing object", sql);
    detail::TempObject o;
    o.schema = s;
    o.name = n;
    o.kind = "GTT";
    o.ddl = sql;
    o.seq = nextCatalogSeq(impl);
    impl.tempObjects[n] = o;
    try {
        impl.createTempObject(o);
        ensureCatalog(impl, s);
        keepInCatalog(impl, s, o);
    } catch (...) {
        impl.tempObjects.erase(n);
        impl.execRaw("DROP TABLE IF EXISTS temp." + q(n));
        throw;
    }
    impl.bumpSchema();
    return 0;
}

std::int64_t Ddl::createTable(const std::string& schema, const std::string& name) {
    if (!tempBuild && impl.tempObject(name))
        throw DatabaseError(ora::NameInUse, "name is already used by an existing object", sql);
    TableBuild t;
    t.schema = schema;
    t.name = name;
    t.file = tempBuild ? "temp" : detail::kDataFile;
    t.stored = tempBuild ? name : detail::storedName(schema, name);
    p.expect("(");
    for (;;) {
        std::string w = p.peek();
        if (w == "CONSTRAINT" || w == "PRIMARY" || w == "UNIQUE" || w == "FOREIGN" || w == "CHECK")
            tableConstraint(t);
        else
            columnDefinition(t);
        if (p.accept(",")) continue;
        p.expect(")");
        break;
    }
    // Primary key columns are NOT NULL.
    for (auto& d : t.defs) {
        for (auto& pk : t.pkCols) {
            if (d.rfind(q(pk) + " ", 0) == 0 && d.find(" NOT NULL") == std::string::npos) {
                auto sp = d.find(' ', q(pk).size() + 1);
                d.insert(sp == std::string::npos ? d.size() : sp, " NOT NULL");
            }
        }
    }
    std::string create = "CREATE TABLE " + t.file + "." + q(t.stored) + " (";
    for (std::size_t k = 0; k < t.defs.size(); ++k)
        create += (k ? ", " : "") + t.defs[k];
    create += ")";
    // The table, its indexes and its triggers are made together or not at all.
    detail::Savepoint sp(impl, "obx_ddl");
    impl.execRaw(create);
    for (auto& ix : t.indexes)
        impl.execRaw(ix);
    roundingTriggers(impl, t.file, t.stored, t.numbers, "");
    sp.release();
    impl.bumpSchema();
    return 0;
}

// CONSTRAINT name PRIMARY KEY (...) | UNIQUE (...) | FOREIGN KEY (...) REFERENCES ... | CHECK (...)
void Ddl::tableConstraint(TableBuild& t) {
    std::string cname;
    if (p.accept("CONSTRAINT")) cname = p.name();
    if (p.accept("PRIMARY")) {
        p.expect("KEY");
        std::size_t b = p.i, e = p.skipGroup(p.i);
        for (std::size_t k = b + 1; k + 1 < e; ++k)
            if (p.t[k]->kind == TokenKind::Word || p.t[k]->kind == TokenKind::QuotedName)
                t.pkCols.push_back(upper(p.t[k]->text));
        t.addUnique(cname, p.text(b, e), true);
        p.i = e;
    } else if (p.accept("UNIQUE")) {
        std::size_t b = p.i, e = p.skipGroup(p.i);
        t.addUnique(cname, p.text(b, e), false);
        p.i = e;
    } else if (p.accept("FOREIGN")) {
        p.expect("KEY");
        std::size_t b = p.i, e = p.skipGroup(p.i);
        std::string cols = p.text(b, e);
        p.i = e;
        p.expect("REFERENCES");
        auto [rs, rn] = p.qname();
        std::string rcols;
        if (p.peek() == "(") {
            std::size_t rb = p.i, re = p.skipGroup(p.i);
            rcols = " " + p.text(rb, re);
            p.i = re;
        }
        std::string action;
        if (p.accept("ON")) {
            p.expect("DELETE");
            if (p.accept("CASCADE"))
                action = " ON DELETE CASCADE";
            else if (p.accept("SET")) {
                p.expect("NULL");
                action = " ON DELETE SET NULL";
            }
        }
        // Enforced inside one schema, as before the schemas shared one file.
        if (!tempBuild && upper(rs) == t.schema)
            t.defs.push_back((cname.empty() ? std::string() : "CONSTRAINT " + q(cname) + " ") +
                             "FOREIGN KEY " + cols + " REFERENCES " + q(detail::storedName(rs, rn)) + rcols +
                             action);
    } else if (p.accept("CHECK")) {
        std::size_t b = p.i, e = p.skipGroup(p.i);
        auto tr = translate(*impl.self, "SELECT " + p.text(b, e));
        t.defs.push_back((cname.empty() ? std::string() : "CONSTRAINT " + q(cname) + " ") + "CHECK " +
                         tr.sql.substr(7));
        p.i = e;
    }
    // USING INDEX ..., ENABLE, DISABLE, DEFERRABLE...
    while (!p.end() && p.peek() != "," && p.peek() != ")") {
        if (p.t[p.i]->text == "(")
            p.i = p.skipGroup(p.i);
        else
            p.i++;
    }
}

// name type [DEFAULT x] [NOT NULL] [PRIMARY KEY] [UNIQUE] [REFERENCES ...] [CHECK (...)]
void Ddl::columnDefinition(TableBuild& t) {
    ColumnDef c = columnHead();
    std::string extra;
    while (!p.end() && p.peek() != "," && p.peek() != ")") {
        if (p.accept("DEFAULT")) {
            std::size_t b = p.i;
            while (!p.end() && p.peek() != "NOT" && p.peek() != "NULL" && p.peek() != "," &&
                   p.peek() != ")" && p.peek() != "PRIMARY" && p.peek() != "UNIQUE" &&
                   p.peek() != "CONSTRAINT" && p.peek() != "CHECK" && p.peek() != "REFERENCES") {
                if (p.t[p.i]->text == "(")
                    p.i = p.skipGroup(p.i);
                else
                    p.i++;
            }
            std::string d = p.text(b, p.i);
            std::string ud = upper(detail::trim(d));
            if (ud == "SYSDATE")
                d = "(obx_sysdate())";
            else if (ud == "USER")
                d = "(obx_user())";
            else if (ud == "''" || ud == "NULL")
                d = "NULL";
            else if (!(p.t[b]->kind == TokenKind::String || p.t[b]->kind == TokenKind::Number ||
                       (p.t[b]->text == "-" && p.i == b + 2))) {
                auto tr = translate(*impl.self, "SELECT " + d);
                d = "(" + tr.sql.substr(7) + ")";
            }
            extra += " DEFAULT " + d;
        } else if (p.accept("NOT")) {
            p.expect("NULL");
            c.notNull = true;
        } else if (p.accept("NULL")) {
        } else if (p.accept("CONSTRAINT")) {
            std::string cname = p.name();
            if (p.accept("PRIMARY")) {
                p.expect("KEY");
                c.notNull = true;
                t.pkCols.push_back(c.name);
                t.addUnique(cname, "(" + q(c.name) + ")", true);
            } else if (p.accept("UNIQUE")) {
                t.addUnique(cname, "(" + q(c.name) + ")", false);
            } else if (p.accept("NOT")) {
                p.expect("NULL");
                c.notNull = true;
            } else if (p.accept("CHECK")) {
                p.i = p.skipGroup(p.i);
            } else if (p.accept("REFERENCES")) {
                auto [rs, rn] = p.qname();
                std::string rcols;
                if (p.peek() == "(") {
                    std::size_t rb = p.i;
                    p.i = p.skipGroup(p.i);
                    rcols = " " + p.text(rb, p.i);
                }
                if (!tempBuild && upper(rs) == t.schema)
                    t.defs.push_back("CONSTRAINT " + q(cname) + " FOREIGN KEY (" + q(c.name) +
                                     ") REFERENCES " + q(detail::storedName(rs, rn)) + rcols);
            }
        } else if (p.accept("PRIMARY")) {
            p.expect("KEY");
            c.notNull = true;
            t.pkCols.push_back(c.name);
            t.addUnique("", "(" + q(c.name) + ")", true);
        } else if (p.accept("UNIQUE")) {
            t.addUnique("", "(" + q(c.name) + ")", false);
        } else if (p.accept("REFERENCES")) {
            auto [rs, rn] = p.qname();
            std::string rcols;
            if (p.peek() == "(") {
                std::size_t rb = p.i;
                p.i = p.skipGroup(p.i);
                rcols = " " + p.text(rb, p.i);
            }
            if (!tempBuild && upper(rs) == t.schema)
                t.defs.push_back("FOREIGN KEY (" + q(c.name) + ") REFERENCES " +
                                 q(detail::storedName(rs, rn)) + rcols);
        } else if (p.accept("CHECK")) {
            std::size_t b = p.i, e = p.skipGroup(p.i);
            auto tr = translate(*impl.self, "SELECT " + p.text(b, e));
            c.check = " CHECK " + tr.sql.substr(7);
            p.i = e;
        } else {
            p.i++; // ENABLE, BYTE, ...
        }
    }
    std::string def = q(c.name) + " " + c.type + extra + (c.notNull ? " NOT NULL" : "") + c.check;
    if (c.length > 0)
        def += fmt::format(" CONSTRAINT \"obx_len${}${}${}${}\" CHECK (length({}) <= {})", t.schema, t.name,
                           c.name, c.length, q(c.name), c.length);
    NumberShape shape = numberShape(c.type);
    def += precisionCheck(t.schema, t.name, c.name, shape);
    if (shape.rounds && shape.scale > 0) t.numbers.push_back({c.name, shape.scale});
    t.defs.insert(t.defs.begin() + static_cast<long>(std::count_if(
                                       t.defs.begin(), t.defs.end(),
                                       [](const std::string& d) { return d.rfind("\"", 0) == 0; })),
                  def);
}

} // namespace

std::int64_t Connection::Impl::executeDdl(std::string_view sql) {
    return Ddl(*this, sql).run();
}

} // namespace platform::db
