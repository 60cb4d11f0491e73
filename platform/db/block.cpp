// Anonymous blocks: BEGIN ... END; with procedure calls, assignments, DML, COMMIT, ROLLBACK, NULL
// and nested blocks with EXCEPTION WHEN OTHERS THEN NULL. Anything else is refused before any part
// of the block runs.
#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/db/internal.h"

namespace platform::db {

std::string tokenParamName(std::string_view tokenText);

using detail::upper;

namespace {

struct Stmt {
    enum Kind { Null, Commit, Rollback, Block, Dml, Assign, Call, RaiseAppError } kind = Null;
    std::size_t b = 0, e = 0; // significant-token range of the statement (without ";")
    // Block
    std::vector<Stmt> body;
    bool swallowOthers = false;
    // Call
    std::string name;
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>>
        args; // name (or ""), token range
    // Assign
    std::string target;
};

class BlockRunner {
public:
    BlockRunner(Connection::Impl& impl, std::string_view sql, Params* params)
        : impl_(impl), sql_(sql), params_(params) {
        all_ = tokenize(sql_);
        for (auto& t : all_)
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) t_.push_back(&t);
    }

    void run() {
        std::size_t i = 0;
        Stmt top = parseBlock(i);
        if (i < t_.size() && t_[i]->text == ";") ++i;
        if (i < t_.size() && t_[i]->text == "/") ++i;
        if (i < t_.size()) refuse("text after the end of the block");

        // Outside a transaction the block begins without the write lock: a block that changes
        // nothing never takes it. When its first change finds another session's transaction
        // writing (or the file changed since the block read it), nothing of the block is kept
        // and it runs once more from its start, this time waiting for the lock first.
        const bool outside = sqlite3_get_autocommit(impl_.db) != 0;
        impl_.engineBusy = false;
        try {
            runOnce(top, outside ? "BEGIN" : nullptr);
        } catch (const DatabaseError& e) {
            // Only the engine's refusal of the lock: a package's own ORA-00054 is the block's error.
            if (!outside || !retryable_ || !impl_.engineBusy || e.code() != ora::ResourceBusy) throw;
            runOnce(top, "BEGIN IMMEDIATE");
        }
    }

private:
    void runOnce(const Stmt& top, const char* begin) {
        sqlite3* db = impl_.db;
        int depth = ++impl_.blockDepth;
        std::string sp = fmt::format("obx_blk{}", depth);
        implicitTx_ = begin != nullptr;
        savepoint_ = !implicitTx_;
        retryable_ = false;
        try {
            if (implicitTx_) {
                impl_.execRaw(begin);
                markStart();
                retryable_ = true;
            } else {
                impl_.execRaw("SAVEPOINT " + sp);
            }
            execBlock(top);
            if (implicitTx_) {
                if (!sqlite3_get_autocommit(db)) endOwnTransaction();
            } else if (savepoint_) {
                impl_.execRaw("RELEASE " + sp);
            }
        } catch (...) {
            --impl_.blockDepth;
            // Run again only what changed nothing yet, in the block's first transaction.
            retryable_ = retryable_ && sqlite3_total_changes64(db) == changesAtStart_ &&
                         impl_.schemaVersion == schemaAtStart_;
            try {
                if (implicitTx_ && !sqlite3_get_autocommit(db)) {
                    impl_.materializeOpenQueries();
                    impl_.execRaw("ROLLBACK");
                } else if (savepoint_) {
                    impl_.execRaw("ROLLBACK TO " + sp);
                    impl_.execRaw("RELEASE " + sp);
                }
            } catch (...) {
            }
            throw;
        }
        --impl_.blockDepth;
    }

    Connection::Impl& impl_;
    std::string sql_;
    Params* params_;
    std::vector<Token> all_;
    std::vector<const Token*> t_;
    bool implicitTx_ = false;
    bool savepoint_ = false;
    bool retryable_ = false; // the block's own first transaction: nothing committed yet
    // What the session had changed when the block's own transaction began.
    sqlite3_int64 changesAtStart_ = 0;
    std::uint64_t schemaAtStart_ = 0;

    void markStart() {
        changesAtStart_ = sqlite3_total_changes64(impl_.db);
        schemaAtStart_ = impl_.schemaVersion;
    }
    // The end of the block's own transaction. A block that changed no row and no object (a session
    // procedure: the session's settings, the routine of the rights) ends it without a commit: an
    // unchanged transaction has nothing to write.
    void endOwnTransaction() {
        if (sqlite3_total_changes64(impl_.db) != changesAtStart_ || impl_.schemaVersion != schemaAtStart_) {
            impl_.execRaw("COMMIT");
            return;
        }
        impl_.materializeOpenQueries();
        impl_.execRaw("ROLLBACK");
    }

    [[noreturn]] void refuse(const std::string& what) { throw UnsupportedSqlError(what, sql_); }

    std::string w(std::size_t i) const { return i < t_.size() ? upper(t_[i]->text) : std::string(); }

    std::string text(std::size_t b, std::size_t e) const {
        if (b >= e) return {};
        std::size_t from = t_[b]->offset;
        std::size_t to = t_[e - 1]->offset + t_[e - 1]->text.size();
        return sql_.substr(from, to - from);
    }

    // BEGIN stmts [EXCEPTION WHEN OTHERS THEN NULL;] END
    Stmt parseBlock(std::size_t& i) {
        if (w(i) == "DECLARE") refuse("PL/SQL DECLARE section");
        if (w(i) != "BEGIN") refuse("PL/SQL statement " + w(i));
        ++i;
        Stmt blk;
        blk.kind = Stmt::Block;
        for (;;) {
            if (i >= t_.size())
                throw DatabaseError(ora::PlsqlError, "PLS-00103: Encountered the symbol \"end-of-file\"",
                                    sql_);
            std::string x = w(i);
            if (x == "END") {
                ++i;
                if (i < t_.size() && t_[i]->text != ";" && t_[i]->kind == TokenKind::Word) ++i; // END label
                return blk;
            }
            if (x == "EXCEPTION") {
                ++i;
                if (!(w(i) == "WHEN" && w(i + 1) == "OTHERS" && w(i + 2) == "THEN" && w(i + 3) == "NULL" &&
                      t_.size() > i + 4 && t_[i + 4]->text == ";"))
                    refuse("exception handler other than WHEN OTHERS THEN NULL");
                i += 5;
                blk.swallowOthers = true;
                if (w(i) != "END") refuse("exception handler other than WHEN OTHERS THEN NULL");
                continue;
            }
            if (x == ";") {
                ++i;
                continue;
            }
            blk.body.push_back(parseStmt(i));
        }
    }

    std::size_t stmtEnd(std::size_t i) const {
        int depth = 0;
        for (; i < t_.size(); ++i) {
            if (t_[i]->text == "(")
                ++depth;
            else if (t_[i]->text == ")")
                --depth;
            else if (depth == 0 && t_[i]->text == ";")
                return i;
        }
        return i;
    }

    Stmt parseStmt(std::size_t& i) {
        Stmt s;
        std::string x = w(i);
        static const std::set<std::string> refused = {
            "IF",   "LOOP",  "FOR",   "WHILE", "DECLARE",   "EXECUTE", "RAISE", "RETURN", "GOTO", "CASE",
            "OPEN", "FETCH", "CLOSE", "EXIT",  "SAVEPOINT", "FORALL",  "PIPE",  "SET",    "LOCK", "MERGE"};
        if (x == "BEGIN") {
            Stmt b = parseBlock(i);
            if (i < t_.size() && t_[i]->text == ";") ++i;
            return b;
        }
        if (refused.count(x)) refuse("PL/SQL " + x);
        std::size_t e = stmtEnd(i);
        if (e >= t_.size())
            throw DatabaseError(ora::PlsqlError,
                                "PLS-00103: Encountered the symbol \"end-of-file\" when expecting \";\"",
                                sql_);
        s.b = i;
        s.e = e;
        i = e + 1;
        if (x == "NULL" && e == s.b + 1) {
            s.kind = Stmt::Null;
            return s;
        }
        if ((x == "COMMIT" || x == "ROLLBACK") && (e == s.b + 1 || (e == s.b + 2 && w(s.b + 1) == "WORK"))) {
            s.kind = x == "COMMIT" ? Stmt::Commit : Stmt::Rollback;
            return s;
        }
        if (x == "ROLLBACK") refuse("ROLLBACK TO SAVEPOINT inside a block");
        if (x == "INSERT" || x == "UPDATE" || x == "DELETE") {
            s.kind = Stmt::Dml;
            return s;
        }
        if (x == "SELECT" || x == "WITH") refuse("SELECT ... INTO inside a block");
        if (t_[s.b]->kind == TokenKind::Param && s.b + 1 < e && t_[s.b + 1]->text == ":=") {
            s.kind = Stmt::Assign;
            s.target = tokenParamName(t_[s.b]->text);
            s.args.push_back({"", {s.b + 2, e}});
            if (s.b + 2 >= e) refuse("empty assignment");
            return s;
        }
        // A procedure call: name [. name]* [ ( args ) ]
        std::size_t k = s.b;
        std::string name;
        while (k < e && (t_[k]->kind == TokenKind::Word || t_[k]->kind == TokenKind::QuotedName)) {
            name += upper(t_[k]->text);
            ++k;
            if (k < e && t_[k]->text == ".") {
                name += ".";
                ++k;
            } else {
                break;
            }
        }
        if (name.empty()) refuse("PL/SQL statement starting with " + std::string(t_[s.b]->text));
        if (k < e && t_[k]->text == ":=") refuse("PL/SQL variable assignment");
        s.name = name;
        s.kind = name == "RAISE_APPLICATION_ERROR" ? Stmt::RaiseAppError : Stmt::Call;
        if (k < e) {
            if (t_[k]->text != "(" || t_[e - 1]->text != ")") refuse("PL/SQL statement " + text(s.b, e));
            std::size_t a = k + 1, end = e - 1;
            int depth = 0;
            std::size_t start = a;
            for (std::size_t q = a; q <= end; ++q) {
                if (q < end && t_[q]->text == "(")
                    ++depth;
                else if (q < end && t_[q]->text == ")")
                    --depth;
                if (q == end || (depth == 0 && t_[q]->text == ",")) {
                    if (q == start) {
                        if (q == end && s.args.empty()) break;
                        refuse("empty argument");
                    }
                    std::string argName;
                    std::size_t vb = start;
                    if (q - start >= 2 && t_[start + 1]->text == "=>") {
                        argName = upper(t_[start]->text);
                        vb = start + 2;
                    }
                    s.args.push_back({argName, {vb, q}});
                    start = q + 1;
                }
            }
        }
        return s;
    }

    Variant eval(std::size_t b, std::size_t e) {
        if (e == b + 1) {
            const Token& t = *t_[b];
            if (t.kind == TokenKind::Param) {
                const Param* p = params_ ? params_->findParam(tokenParamName(t.text)) : nullptr;
                return p ? p->value() : Variant();
            }
            if (t.kind == TokenKind::String) {
                std::string v;
                for (std::size_t k = 1; k + 1 < t.text.size(); ++k) {
                    v += t.text[k];
                    if (t.text[k] == '\'') ++k;
                }
                return v.empty() ? Variant() : Variant(v);
            }
            if (t.kind == TokenKind::Word && upper(t.text) == "NULL") return Variant();
        }
        Params none;
        return impl_.self->selectValue("SELECT " + text(b, e) + " FROM DUAL", params_ ? *params_ : none);
    }

    void execBlock(const Stmt& blk) {
        try {
            for (const Stmt& s : blk.body)
                execStmt(s);
        } catch (const DatabaseError&) {
            if (!blk.swallowOthers) throw;
        }
    }

    void restartAfterEnd() {
        // After a COMMIT or ROLLBACK inside the block, the rest of it runs in a new transaction that
        // the block commits at its end (the session's auto-commit), or undoes when it fails. What
        // came before is kept: the block is not run again.
        impl_.execRaw("BEGIN IMMEDIATE");
        markStart();
        implicitTx_ = true;
        savepoint_ = false;
        retryable_ = false;
    }

    void execStmt(const Stmt& s) {
        sqlite3* db = impl_.db;
        switch (s.kind) {
        case Stmt::Null:
            return;
        case Stmt::Block:
            execBlock(s);
            return;
        case Stmt::Commit:
            if (!sqlite3_get_autocommit(db)) impl_.execRaw("COMMIT");
            restartAfterEnd();
            return;
        case Stmt::Rollback:
            if (!sqlite3_get_autocommit(db)) {
                impl_.materializeOpenQueries();
                impl_.execRaw("ROLLBACK");
            }
            restartAfterEnd();
            return;
        case Stmt::Dml: {
            Params none;
            impl_.self->execute(text(s.b, s.e), params_ ? *params_ : none);
            return;
        }
        case Stmt::Assign: {
            Variant v = eval(s.args[0].second.first, s.args[0].second.second);
            if (params_) params_->add(s.target, ParamType::Output).setValue(v);
            return;
        }
        case Stmt::RaiseAppError: {
            if (s.args.size() < 2)
                throw DatabaseError(
                    ora::PlsqlError,
                    "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'",
                    sql_);
            int code = static_cast<int>(eval(s.args[0].second.first, s.args[0].second.second).asFloat());
            Variant msg = eval(s.args[1].second.first, s.args[1].second.second);
            if (code > -20000 || code < -20999)
                throw DatabaseError(
                    21000,
                    fmt::format("error number argument to raise_application_error of {} is out of range",
                                code),
                    sql_);
            throw ApplicationError(-code, msg.isNull() ? std::string() : msg.asString());
        }
        case Stmt::Call:
            call(s);
            return;
        }
    }

    void call(const Stmt& s) {
        auto proc = Registry::global().findProcedure(s.name);
        if (!proc) {
            if (Registry::global().findFunction(s.name))
                throw DatabaseError(
                    ora::PlsqlError,
                    fmt::format("line 1, column {}:\nPLS-00221: '{}' is not a procedure or is undefined",
                                t_[s.b]->offset + 1, s.name),
                    sql_);
            throw DatabaseError(ora::PlsqlError,
                                fmt::format("line 1, column {}:\nPLS-00201: identifier '{}' must be declared",
                                            t_[s.b]->offset + 1, s.name),
                                sql_);
        }
        const auto& specs = proc->args;
        auto wrongArgs = [&]() {
            return DatabaseError(
                ora::PlsqlError,
                fmt::format(
                    "line 1, column {}:\nPLS-00306: wrong number or types of arguments in call to '{}'",
                    t_[s.b]->offset + 1, s.name),
                sql_);
        };
        std::vector<Variant> values(specs.size());
        std::vector<bool> given(specs.size(), false);
        std::vector<std::string> outBind(specs.size());
        std::size_t pos = 0;
        bool namedSeen = false;
        for (const auto& [argName, range] : s.args) {
            std::size_t idx;
            if (!argName.empty()) {
                namedSeen = true;
                int k = -1;
                for (std::size_t q = 0; q < specs.size(); ++q)
                    if (detail::iequals(specs[q].name, argName)) k = static_cast<int>(q);
                if (k < 0) throw wrongArgs();
                idx = static_cast<std::size_t>(k);
            } else {
                if (namedSeen) throw wrongArgs();
                idx = pos++;
                if (idx >= specs.size()) throw wrongArgs();
            }
            if (given[idx]) throw wrongArgs();
            given[idx] = true;
            bool single = range.second == range.first + 1;
            const Token& first = *t_[range.first];
            if (specs[idx].mode != ArgMode::In) {
                if (!single || first.kind != TokenKind::Param)
                    throw DatabaseError(ora::PlsqlError,
                                        fmt::format("line 1, column {}:\nPLS-00363: expression '{}' cannot "
                                                    "be used as an assignment target",
                                                    first.offset + 1, text(range.first, range.second)),
                                        sql_);
                outBind[idx] = tokenParamName(first.text);
            }
            values[idx] = specs[idx].mode == ArgMode::Out ? Variant() : eval(range.first, range.second);
        }
        for (std::size_t q = 0; q < specs.size(); ++q) {
            if (given[q]) continue;
            if (specs[q].hasDefault)
                values[q] = specs[q].defaultValue;
            else if (specs[q].mode == ArgMode::Out)
                values[q] = Variant();
            else
                throw wrongArgs();
        }
        ProcedureCall pc(specs, std::move(values), std::move(given));
        CallContext cc(*impl_.self);
        try {
            proc->fn(cc, pc);
        } catch (DatabaseError& e) {
            e.setStatement(sql_);
            throw;
        } catch (const std::exception& e) {
            throw ApplicationError(20000, e.what());
        }
        if (params_) {
            for (std::size_t q = 0; q < specs.size(); ++q) {
                if (outBind[q].empty()) continue;
                Param& p = params_->add(outBind[q]);
                p.setValue(pc.values()[q]);
            }
        }
    }
};

} // namespace

void Connection::Impl::executeBlock(std::string_view sql, Params* params) {
    BlockRunner r(*this, sql, params);
    r.run();
}

} // namespace platform::db
