// The translator: Oracle SELECT / INSERT / UPDATE / DELETE text to SQLite text.
// The token stream is grouped into a tree (parentheses and CASE ... END); each level is turned
// into elements that know whether they are operands, operators or keywords, so that the rules
// that need operand boundaries (null-safe ||, division, implicit conversions, type hints) work on
// structure, not on patterns. Trivia (blanks and comments) is emitted where it was.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/core/text.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/internal.h"
#include "platform/db/registry.h"

namespace platform::db {

std::string tokenParamName(std::string_view tokenText);

namespace {

using detail::upper;

struct Node {
    enum Kind { Tok, Group, Case } kind = Tok;
    const Token* tok = nullptr;
    std::string pre;               // trivia before the node
    std::vector<Node> children;    // Group: inside the parentheses; Case: between CASE and END
    std::string closePre;          // trivia before ")" or "END"
    std::string caseWord, endWord; // as written
};

const std::set<std::string>& keywords() {
    static const std::set<std::string> k = {
        "SELECT",    "FROM",    "WHERE",  "AND",       "OR",        "NOT",       "IN",       "IS",
        "LIKE",      "BETWEEN", "EXISTS", "AS",        "ON",        "JOIN",      "LEFT",     "RIGHT",
        "INNER",     "OUTER",   "FULL",   "CROSS",     "NATURAL",   "GROUP",     "ORDER",    "BY",
        "HAVING",    "UNION",   "ALL",    "MINUS",     "INTERSECT", "EXCEPT",    "DISTINCT", "UNIQUE",
        "INTO",      "VALUES",  "SET",    "UPDATE",    "DELETE",    "INSERT",    "WHEN",     "THEN",
        "ELSE",      "END",     "CASE",   "ASC",       "DESC",      "NULLS",     "FIRST",    "LAST",
        "ESCAPE",    "WITH",    "USING",  "ANY",       "SOME",      "LIMIT",     "OFFSET",   "OVER",
        "PARTITION", "ROWS",    "RANGE",  "PRECEDING", "FOLLOWING", "UNBOUNDED", "CURRENT",  "ROW",
        "COLLATE",   "FILTER",  "WINDOW"};
    return k;
}

bool isKeyword(const std::string& u) {
    return keywords().count(u) > 0;
}

// Functions the layer defines (Oracle semantics) or SQLite has: never package names.
const std::set<std::string>& knownFunctions() {
    static const std::set<std::string> k = {"NVL",         "NVL2",
                                            "DECODE",      "COALESCE",
                                            "NULLIF",      "TO_CHAR",
                                            "TO_DATE",     "TO_NUMBER",
                                            "TRUNC",       "ROUND",
                                            "LPAD",        "RPAD",
                                            "SUBSTR",      "INSTR",
                                            "LENGTH",      "REPLACE",
                                            "TRANSLATE",   "TRIM",
                                            "LTRIM",       "RTRIM",
                                            "UPPER",       "LOWER",
                                            "INITCAP",     "LAST_DAY",
                                            "ADD_MONTHS",  "MONTHS_BETWEEN",
                                            "GREATEST",    "LEAST",
                                            "MOD",         "ABS",
                                            "SIGN",        "FLOOR",
                                            "CEIL",        "SUM",
                                            "COUNT",       "MIN",
                                            "MAX",         "AVG",
                                            "CAST",        "CHR",
                                            "ASCII",       "POWER",
                                            "SQRT",        "NEXT_DAY",
                                            "ROW_NUMBER",  "RANK",
                                            "DENSE_RANK",  "EXISTS",
                                            "CONCAT",      "EXTRACT",
                                            "SUBSTRB",     "LENGTHB",
                                            "ROUND",       "TO_CLOB",
                                            "TO_NCHAR",    "LISTAGG",
                                            "LAG",         "LEAD",
                                            "FIRST_VALUE", "LAST_VALUE",
                                            "NTILE"};
    return k;
}

// Oracle functions whose SQLite form is a layer function of another name.
const std::map<std::string, std::string>& renamedFunctions() {
    static const std::map<std::string, std::string> k = {{"CONCAT", "obx_concat"}, {"CHR", "obx_chr"},
                                                         {"SUBSTRB", "SUBSTR"},    {"LENGTHB", "obx_lengthb"},
                                                         {"TO_CLOB", "obx_text"},  {"TO_NCHAR", "obx_text"}};
    return k;
}

// A column of a select list as the translator sees it: its name (alias, else the column's
// own name) and the type its expression gives.
struct ColHint {
    std::string name; // upper; empty for an unnamed expression
    FieldType hint = FieldType::Unknown;
    int size = 0;
    int bind = -1; // a bare bind value: its 0-based number (the bound value gives the type)
};

struct Elem {
    enum Kind { Operand, Op, Cmp, Keyword, Comma, Other } kind = Other;
    std::string pre;
    std::string text;
    std::string word;       // upper text of a single word / symbol
    bool isBind = false;    // ?n
    bool isLiteral = false; // 'text'
    bool isNumber = false;
    bool isColRef = false;
    bool isCall = false;
    char category = 0; // of a column reference
    FieldType hint = FieldType::Unknown;
    int size = 0;
    std::string callName; // upper name of a function call
    // A parenthesised SELECT: the columns it gives (a sub-query in FROM passes them on).
    std::shared_ptr<const std::vector<ColHint>> subColumns;
    std::vector<std::string> nameParts; // a name as written (upper), before schema rewriting
    // A CASE, or a call that takes its first argument's type (MIN, NVL, GREATEST...), whose type is
    // that of a column of a FROM list's sub-query: the column reference as written, resolved once
    // the sub-queries' columns are known.
    std::string hintRef;
};

struct TableRef {
    std::string schema; // as resolved ("MAIN", "TEMP", "OBRIX_FIS", "" unqualified)
    std::string name;   // upper
    std::string alias;  // upper
};

class Translator {
public:
    Translator(Connection& c, std::string_view sql) : conn_(c), impl_(c.impl()), sql_(sql) {}

    TranslatedStatement run() {
        toks_ = tokenize(sql_);
        for (auto& t : toks_)
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) sig_.push_back(&t);
        out_.kind = statementKind(sql_);
        checkRefused();
        collectTables();
        std::size_t pos = 0;
        std::vector<Node> root = build(pos, 0);
        std::string trailing = pending_;
        // Strip a final ";" of the statement.
        while (!root.empty() && root.back().kind == Node::Tok && root.back().tok->text == ";")
            root.pop_back();
        Ctx ctx;
        ctx.top = true;
        std::vector<Elem> elems = translateSeq(root, ctx);
        out_.sql = join(elems) + trailing;
        return std::move(out_);
    }

private:
    struct Ctx {
        bool top = false;
        char inCategory = 0;                           // an IN list compared with a column of this category
        const std::vector<char>* positional = nullptr; // INSERT VALUES categories by position
    };

    Connection& conn_;
    Connection::Impl& impl_;
    std::string_view sql_;
    std::vector<Token> toks_;
    std::vector<const Token*> sig_;
    std::string pending_;
    TranslatedStatement out_;
    std::vector<TableRef> tables_;
    // The first token of each table named in a table's place (FROM, JOIN, INTO, UPDATE, DELETE),
    // and whether an alias follows it.
    std::map<const Token*, bool> tablePlaces_;
    std::set<std::string> withNames_; // names a WITH clause defines (upper)
    std::vector<char> insertCats_;

    [[noreturn]] void refuse(const std::string& what) { throw UnsupportedSqlError(what, std::string(sql_)); }

    // A call of a function that is neither Oracle's (as the layer gives it) nor a package's: the
    // engine's own functions (typeof, sqlite_version, printf, the layer's obx_*) are refused by
    // name; any other name is unknown, as Oracle has it.
    [[noreturn]] void refuseUnknownFunction(const std::string& name) {
        detail::Statement st;
        if (detail::Statement::prepare(impl_.db, "SELECT 1 FROM pragma_function_list WHERE name = lower(?1)",
                                       st) == SQLITE_OK) {
            st.bindText(1, name);
            if (st.step() == SQLITE_ROW) refuse("engine function " + name + "()");
        }
        throw DatabaseError(ora::InvalidIdentifier, "\"" + upper(name) + "\": invalid identifier",
                            std::string(sql_));
    }

    // Nesting (parentheses, CASE) deeper than this is refused: the translation recurses once a
    // level, and the engine has its own limit on the depth of an expression.
    static constexpr int kMaxNesting = 200;
    int nesting_ = 0;

    // --- tree ---
    std::vector<Node> build(std::size_t& i, int depth) {
        if (++nesting_ > kMaxNesting)
            refuse(
                fmt::format("a statement nested deeper than {} levels of parentheses or CASE", kMaxNesting));
        struct Leave {
            int& n;
            ~Leave() { --n; }
        } leave{nesting_};
        std::vector<Node> seq;
        while (i < toks_.size()) {
            const Token& t = toks_[i];
            if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) {
                pending_.append(t.text);
                ++i;
                continue;
            }
            if (t.kind == TokenKind::Symbol && t.text == ")") {
                if (depth == 0) throw DatabaseError(907, "missing right parenthesis", std::string(sql_));
                return seq;
            }
            if (t.kind == TokenKind::Word && upper(t.text) == "END" && depth < 0) return seq;
            Node n;
            n.pre = std::move(pending_);
            pending_.clear();
            if (t.kind == TokenKind::Symbol && t.text == "(") {
                n.kind = Node::Group;
                n.tok = &t;
                ++i;
                n.children = build(i, depth >= 0 ? depth + 1 : 1);
                if (i >= toks_.size())
                    throw DatabaseError(907, "missing right parenthesis", std::string(sql_));
                n.closePre = std::move(pending_);
                pending_.clear();
                ++i; // ")"
            } else if (t.kind == TokenKind::Word && upper(t.text) == "CASE") {
                n.kind = Node::Case;
                n.tok = &t;
                n.caseWord = std::string(t.text);
                ++i;
                n.children = build(i, -1);
                if (i >= toks_.size()) throw DatabaseError(905, "missing keyword", std::string(sql_));
                n.closePre = std::move(pending_);
                pending_.clear();
                n.endWord = std::string(toks_[i].text);
                ++i; // END
            } else {
                n.tok = &t;
                ++i;
            }
            seq.push_back(std::move(n));
        }
        if (depth > 0) throw DatabaseError(907, "missing right parenthesis", std::string(sql_));
        return seq;
    }

    // --- refusals over the flat token list ---
    void checkRefused() {
        if (out_.kind == StatementKind::Other && !sig_.empty()) {
            // PRAGMA, ATTACH, DETACH, VACUUM, ANALYZE, REINDEX, REPLACE INTO, EXPLAIN: the engine's
            // own statements, which the ERP's database does not have.
            std::string w = upper(sig_[0]->text);
            refuse((sig_[0]->kind == TokenKind::Word ? w : std::string("this")) + " statement");
        }
        for (std::size_t k = 0; k < sig_.size(); ++k) {
            const Token& t = *sig_[k];
            auto nextIs = [&](std::size_t d, std::string_view w) {
                return k + d < sig_.size() && upper(sig_[k + d]->text) == w;
            };
            if (t.kind == TokenKind::Symbol && t.text == "(" && nextIs(1, "+") && nextIs(2, ")"))
                refuse("Oracle outer join operator (+)");
            if (t.kind != TokenKind::Word) continue;
            std::string u = upper(t.text);
            bool dotted =
                (k > 0 && sig_[k - 1]->text == ".") || (k + 1 < sig_.size() && sig_[k + 1]->text == ".");
            if (dotted) continue;
            if (u == "CONNECT" && nextIs(1, "BY")) refuse("hierarchical query CONNECT BY");
            if (u == "START" && nextIs(1, "WITH")) refuse("hierarchical query START WITH");
            if (u == "ROWNUM") refuse("ROWNUM");
            if (u == "PRIOR") refuse("PRIOR");
            if (u == "FOR" && nextIs(1, "UPDATE")) refuse("SELECT ... FOR UPDATE");
            if (u == "RETURNING") refuse("RETURNING clause");
            if (k == 0 && u == "MERGE") refuse("MERGE");
            if ((u == "INSERT" || u == "UPDATE") && nextIs(1, "OR"))
                refuse(u + " OR " + upper(sig_[k + 2 < sig_.size() ? k + 2 : k]->text));
            if (u == "LIMIT" || u == "OFFSET") refuse(u + " clause");
            if (u == "RECURSIVE") refuse("WITH RECURSIVE (write WITH name (columns) AS ...)");
            if (u == "GLOB" || u == "REGEXP" || u == "MATCH") refuse(u + " operator");
            if (u == "INDEXED" && k > 0 && upper(sig_[k - 1]->text) == "NOT") refuse("NOT INDEXED");
            if (u == "INDEXED" && nextIs(1, "BY")) refuse("INDEXED BY");
            if (u == "LEVEL" && k > 0 && sig_[k - 1]->text != "AS") {
                // LEVEL alone is only meaningful in hierarchical queries
            }
        }
    }

    // --- table references (for the categories of column references) ---
    std::vector<std::string> chainAt(std::size_t& k) {
        std::vector<std::string> parts;
        while (k < sig_.size() &&
               (sig_[k]->kind == TokenKind::Word || sig_[k]->kind == TokenKind::QuotedName)) {
            parts.push_back(nameOf(*sig_[k]));
            if (k + 2 < sig_.size() && sig_[k + 1]->text == "." &&
                (sig_[k + 2]->kind == TokenKind::Word || sig_[k + 2]->kind == TokenKind::QuotedName)) {
                k += 2;
            } else {
                ++k;
                break;
            }
        }
        return parts;
    }

    static std::string nameOf(const Token& t) {
        if (t.kind == TokenKind::QuotedName) return std::string(t.text.substr(1, t.text.size() - 2));
        return upper(t.text);
    }

    void collectTables() {
        std::vector<int> fromDepth; // depths at which a FROM list is open
        int depth = 0;
        for (std::size_t k = 0; k < sig_.size(); ++k) {
            const Token& t = *sig_[k];
            if (t.kind == TokenKind::Symbol && t.text == "(") {
                ++depth;
                continue;
            }
            if (t.kind == TokenKind::Symbol && t.text == ")") {
                while (!fromDepth.empty() && fromDepth.back() >= depth)
                    fromDepth.pop_back();
                --depth;
                continue;
            }
            std::string u = t.kind == TokenKind::Word ? upper(t.text) : std::string();
            if (u == "FROM") {
                fromDepth.push_back(depth);
            }
            if (u == "WHERE" || u == "GROUP" || u == "ORDER" || u == "HAVING" || u == "UNION" ||
                u == "MINUS" || u == "INTERSECT" || u == "SET" || u == "VALUES") {
                while (!fromDepth.empty() && fromDepth.back() >= depth)
                    fromDepth.pop_back();
            }
            bool starts = u == "FROM" || u == "JOIN" || u == "INTO" || u == "UPDATE" ||
                          (u == "DELETE" && k == 0) ||
                          (t.kind == TokenKind::Symbol && t.text == "," && !fromDepth.empty() &&
                           fromDepth.back() == depth);
            if (!starts) continue;
            std::size_t j = k + 1;
            if (j < sig_.size() && upper(sig_[j]->text) == "FROM" && u == "DELETE") ++j;
            if (j >= sig_.size()) continue;
            if (sig_[j]->kind != TokenKind::Word && sig_[j]->kind != TokenKind::QuotedName) continue;
            if (upper(sig_[j]->text) == "TABLE") continue;
            const Token* firstTok = sig_[j];
            std::vector<std::string> parts = chainAt(j);
            if (j < sig_.size() && sig_[j]->text == "(" && u != "INTO") continue; // a function
            TableRef r;
            if (parts.size() == 2) {
                r.schema = parts[0];
                r.name = parts[1];
            } else if (parts.size() == 1)
                r.name = parts[0];
            else
                continue;
            if (j < sig_.size() && upper(sig_[j]->text) == "AS") ++j;
            if (j < sig_.size() &&
                (sig_[j]->kind == TokenKind::Word || sig_[j]->kind == TokenKind::QuotedName) &&
                !isKeyword(upper(sig_[j]->text)))
                r.alias = nameOf(*sig_[j]);
            tablePlaces_[firstTok] = !r.alias.empty() || u == "INTO";
            tables_.push_back(r);
        }
        // WITH name [(columns)] AS (...), name [(columns)] AS (...)
        for (std::size_t k = 1; k + 1 < sig_.size(); ++k) {
            const std::string before = upper(sig_[k - 1]->text);
            if (before != "WITH" && before != ",") continue;
            if (sig_[k]->kind != TokenKind::Word && sig_[k]->kind != TokenKind::QuotedName) continue;
            std::size_t j = k + 1;
            if (sig_[j]->text == "(") {
                int d = 0;
                for (; j < sig_.size(); ++j) {
                    if (sig_[j]->text == "(") ++d;
                    if (sig_[j]->text == ")" && --d == 0) break;
                }
                ++j;
            }
            if (j + 1 < sig_.size() && upper(sig_[j]->text) == "AS" && sig_[j + 1]->text == "(")
                withNames_.insert(nameOf(*sig_[k]));
        }
    }

    const detail::TableInfo* infoOf(const TableRef& r) {
        std::string schema = r.schema;
        if (!schema.empty() && !impl_.isSchema(schema)) return nullptr;
        return &impl_.table(schema, r.name);
    }

    char categoryOf(const std::vector<std::string>& parts) {
        if (parts.empty() || tables_.empty()) return 0;
        const std::string& col = parts.back();
        char found = 0;
        bool any = false;
        for (const TableRef& r : tables_) {
            if (parts.size() == 2 &&
                !(r.alias == parts[0] || (r.alias.empty() && r.name == parts[0]) || r.name == parts[0]))
                continue;
            if (parts.size() == 3 && r.name != parts[1]) continue;
            const detail::TableInfo* ti = infoOf(r);
            if (!ti || !ti->exists) continue;
            for (const auto& c : ti->columns) {
                if (c.name != col) continue;
                if (!any) {
                    found = c.category;
                    any = true;
                } else if (found != c.category)
                    return 0;
            }
        }
        return found;
    }

    // --- translation of one level ---
    std::string bindFor(const Token& t) {
        std::string n = upper(tokenParamName(t.text));
        for (std::size_t i = 0; i < out_.bindNames.size(); ++i)
            if (out_.bindNames[i] == n) return "?" + std::to_string(i + 1);
        out_.bindNames.push_back(n);
        return "?" + std::to_string(out_.bindNames.size());
    }

    // SCHEMA.OBJECT[.COLUMN]: a session-private object is in temp; a table of OBRIX is in the
    // file under its own name, another schema's under "SCHEMA.NAME", named in the statement by
    // its own name (an alias of its name where the statement gives none). `needsAlias` tells
    // whether the statement names the table in a table's place without an alias of its own.
    std::string rewriteSchema(const std::vector<std::string>& parts, const std::vector<std::string>& written,
                              bool needsAlias) {
        const std::string& schema = parts[0];
        std::string text;
        if (impl_.tempObject(parts[1]) || schema == "OBRIX") {
            text = impl_.tempObject(parts[1]) ? "temp" : detail::kDataFile;
            for (std::size_t i = 1; i < written.size(); ++i)
                text += "." + written[i];
            return text;
        }
        if (parts.size() == 2) {
            text = detail::storedRef(schema, parts[1]);
            if (needsAlias) text += " AS " + written[1];
            return text;
        }
        // A column of the table: by the table's name in the statement.
        for (std::size_t i = 1; i < written.size(); ++i)
            text += (i > 1 ? "." : "") + written[i];
        return text;
    }

    // An unqualified table name of another schema (the first schema that has it, OBRIX first).
    std::string rewriteUnqualified(const std::string& name, const std::string& written, bool needsAlias) {
        if (withNames_.count(name)) return written;
        const std::string owner = impl_.ownerOf(name);
        if (owner.empty() || owner == "OBRIX") return written;
        return detail::storedRef(owner, name) + (needsAlias ? " AS " + written : std::string());
    }

    static std::string sqlQuote(const std::string& s) {
        std::string o = "'";
        for (char c : s) {
            if (c == '\'')
                o += "''";
            else
                o += c;
        }
        return o + "'";
    }

    std::vector<Elem> translateSeq(std::vector<Node>& seq, const Ctx& ctx) {
        std::vector<Elem> el;
        el.reserve(seq.size());
        bool topSelect = ctx.top && out_.kind == StatementKind::Select;
        int positionalIndex = 0;
        bool afterInsertTable = false;
        for (std::size_t i = 0; i < seq.size(); ++i) {
            Node& n = seq[i];
            Elem e;
            e.pre = n.pre;
            if (n.kind == Node::Group) {
                translateGroup(seq, i, el, e, ctx, afterInsertTable);
                el.push_back(std::move(e));
                continue;
            }
            if (n.kind == Node::Case) {
                Ctx c2;
                std::vector<Elem> inner = translateSeq(n.children, c2);
                e.kind = Elem::Operand;
                e.text = n.caseWord + join(inner) + n.closePre + n.endWord;
                // The type of the first branch that is not a bare NULL (the database's rule): the
                // hint of its first element, or the column it names when only a sub-query of the
                // FROM list knows that column's type. A bare bind value has no type before it is
                // bound: the first branch after it that has one gives the CASE its type.
                for (std::size_t k = 0; k + 1 < inner.size(); ++k) {
                    if (inner[k].word != "THEN" && inner[k].word != "ELSE") continue;
                    const std::size_t a = k + 1;
                    const bool alone =
                        a + 1 == inner.size() || inner[a + 1].word == "WHEN" || inner[a + 1].word == "ELSE";
                    if (alone && (inner[a].word == "NULL" || inner[a].isBind)) continue;
                    e.hint = inner[a].hint;
                    if (e.hint == FieldType::Unknown && alone)
                        e.hintRef = !inner[a].hintRef.empty() ? inner[a].hintRef
                                    : inner[a].isColRef       ? inner[a].text
                                                              : std::string();
                    break;
                }
                el.push_back(std::move(e));
                continue;
            }
            const Token& t = *n.tok;
            switch (t.kind) {
            case TokenKind::String:
                if (t.text == "''") {
                    e.kind = Elem::Operand;
                    e.text = "NULL";
                    e.word = "NULL";
                } else {
                    e.kind = Elem::Operand;
                    e.text = std::string(t.text);
                    e.isLiteral = true;
                    e.hint = FieldType::String;
                    std::string v;
                    for (std::size_t k = 1; k + 1 < t.text.size(); ++k) {
                        v += t.text[k];
                        if (t.text[k] == '\'') ++k;
                    }
                    e.size = static_cast<int>(platform::text::length(v));
                }
                break;
            case TokenKind::Number:
                e.kind = Elem::Operand;
                e.text = std::string(t.text);
                e.isNumber = true;
                e.hint = FieldType::Float;
                break;
            case TokenKind::Param:
                e.kind = Elem::Operand;
                e.text = bindFor(t);
                e.isBind = true;
                if (ctx.positional && afterInsertTable) {
                }
                break;
            case TokenKind::Symbol: {
                std::string s(t.text);
                e.word = s;
                e.text = s;
                if (s == "::") {
                    e.text = ":";
                    e.kind = Elem::Other;
                } else if (s == ",")
                    e.kind = Elem::Comma;
                else if (s == "+" || s == "-" || s == "*" || s == "/" || s == "||")
                    e.kind = Elem::Op;
                else if (s == "=" || s == "<>" || s == "!=" || s == "^=" || s == "<" || s == ">" ||
                         s == "<=" || s == ">=") {
                    e.kind = Elem::Cmp;
                    if (s == "^=") e.text = "<>";
                } else
                    e.kind = Elem::Other;
                break;
            }
            case TokenKind::Word:
            case TokenKind::QuotedName:
                translateName(seq, i, el, e);
                break;
            default:
                e.text = std::string(t.text);
                break;
            }
            el.push_back(std::move(e));
        }
        (void)positionalIndex;
        applyConversions(el, ctx);
        applyOrderByNulls(el);
        applyDivision(el);
        applyConcat(el);
        if (out_.kind == StatementKind::Delete && ctx.top) fixDelete(el);
        if ((out_.kind == StatementKind::Update || out_.kind == StatementKind::Delete) && ctx.top)
            fixTarget(el);
        if (topSelect) hints(el);
        return el;
    }

    void translateGroup(std::vector<Node>& seq, std::size_t i, std::vector<Elem>& el, Elem& e, const Ctx& ctx,
                        bool& afterInsertTable) {
        (void)seq;
        (void)afterInsertTable;
        Node& n = seq[i];
        Ctx c2;
        // IN list compared with a column: convert its literals and binds.
        std::size_t k = el.size();
        if (k >= 2 && el[k - 1].word == "IN" && el[k - 2].isColRef)
            c2.inCategory = el[k - 2].category;
        else if (k >= 3 && el[k - 1].word == "IN" && el[k - 2].word == "NOT" && el[k - 3].isColRef)
            c2.inCategory = el[k - 3].category;
        // INSERT ... (cols) VALUES (vals)
        if (ctx.top && out_.kind == StatementKind::Insert) {
            if (k >= 1 && el[k - 1].word == "VALUES" && !insertCats_.empty()) c2.positional = &insertCats_;
        }
        std::vector<Elem> inner = translateSeq(n.children, c2);
        if (ctx.top && out_.kind == StatementKind::Insert && insertCats_.empty() && k >= 2 &&
            el[k - 2].word == "INTO" && el[k - 1].kind == Elem::Operand && !tables_.empty()) {
            // The column list right after the table name.
            const detail::TableInfo* ti = infoOf(tables_.front());
            if (ti && ti->exists) {
                for (const Elem& x : inner) {
                    if (x.kind != Elem::Operand) continue;
                    std::string col = x.word;
                    char cat = 0;
                    for (auto& c : ti->columns)
                        if (c.name == col) cat = c.category;
                    insertCats_.push_back(cat);
                }
            }
        }
        e.kind = Elem::Operand;
        e.text = "(" + join(inner) + n.closePre + ")";
        if (!inner.empty() && inner.front().word == "SELECT")
            e.subColumns = std::make_shared<const std::vector<ColHint>>(selectHints(inner));
        // A parenthesised single expression keeps its hint.
        if (!inner.empty() && inner.front().word != "SELECT") {
            bool single = true;
            for (auto& x : inner)
                if (x.kind == Elem::Comma) single = false;
            if (single && inner.size() == 1) {
                e.hint = inner[0].hint;
                e.category = inner[0].category;
            } else if (single)
                e.hint = chainHint(inner, 0, inner.size());
        }
    }

    void translateName(std::vector<Node>& seq, std::size_t& i, std::vector<Elem>& el, Elem& e) {
        // Collect a dotted chain: name (. name)* [. *]
        std::vector<std::string> parts, written;
        std::size_t j = i;
        std::string between; // trivia inside the chain is dropped
        for (;;) {
            const Token& t = *seq[j].tok;
            parts.push_back(nameOf(t));
            written.push_back(std::string(t.text));
            if (j + 2 < seq.size() && seq[j + 1].kind == Node::Tok && seq[j + 1].tok->text == "." &&
                seq[j + 2].kind == Node::Tok &&
                (seq[j + 2].tok->kind == TokenKind::Word || seq[j + 2].tok->kind == TokenKind::QuotedName)) {
                j += 2;
                continue;
            }
            break;
        }
        bool starAfter = j + 2 < seq.size() && seq[j + 1].kind == Node::Tok && seq[j + 1].tok->text == "." &&
                         seq[j + 2].kind == Node::Tok && seq[j + 2].tok->text == "*";
        bool callAfter0 = j + 1 < seq.size() && seq[j + 1].kind == Node::Group && seq[j + 1].pre.empty();
        bool callAfterLoose = j + 1 < seq.size() && seq[j + 1].kind == Node::Group;
        bool callAfter = callAfter0;
        const Token& first = *seq[i].tok;
        std::string u = parts.size() == 1 && first.kind == TokenKind::Word ? parts[0] : std::string();
        std::string prevWord = el.empty() ? std::string() : el.back().word;
        i = j;

        // Keywords and special words.
        if (!u.empty() && parts.size() == 1) {
            if (u == "DUAL") {
                e.kind = Elem::Operand;
                e.text = "DUAL";
                e.word = u;
                return;
            }
            if (u == "SYSDATE" && prevWord != "AS") {
                e.kind = Elem::Operand;
                e.text = "obx_sysdate()";
                e.hint = FieldType::DateTime;
                e.word = u;
                return;
            }
            if (u == "USER" && prevWord != "AS" && prevWord != ".") {
                e.kind = Elem::Operand;
                e.text = "obx_user()";
                e.hint = FieldType::String;
                e.word = u;
                return;
            }
            if (u == "MINUS") {
                e.kind = Elem::Keyword;
                e.text = "EXCEPT";
                e.word = u;
                return;
            }
            if (u == "NULL") {
                e.kind = Elem::Operand;
                e.text = std::string(first.text);
                e.word = u;
                return;
            }
            if (u == "DATE" && i + 1 < seq.size() && seq[i + 1].kind == Node::Tok &&
                seq[i + 1].tok->kind == TokenKind::String) {
                // DATE 'YYYY-MM-DD'
                ++i;
                e.kind = Elem::Operand;
                e.text = "obx_date_literal(" + std::string(seq[i].tok->text) + ")";
                e.hint = FieldType::DateTime;
                return;
            }
            if (isKeyword(u)) {
                e.kind = Elem::Keyword;
                e.text = std::string(first.text);
                e.word = u;
                return;
            }
            if (u == "TABLE" && callAfterLoose) {
                // TABLE(pkg.func(args)) in FROM.
                Node& g = seq[i + 1];
                std::size_t p = 0;
                while (p < g.children.size() && g.children[p].kind == Node::Tok &&
                       (g.children[p].tok->kind == TokenKind::Word || g.children[p].tok->text == "."))
                    ++p;
                if (p == 0 || p >= g.children.size() || g.children[p].kind != Node::Group ||
                    p + 1 != g.children.size())
                    refuse("TABLE() of anything but a registered table function call");
                std::string name;
                for (std::size_t q = 0; q < p; ++q)
                    name += upper(g.children[q].tok->text);
                auto tf = Registry::global().findTableFunction(name);
                if (!tf)
                    throw DatabaseError(ora::InvalidIdentifier, "\"" + name + "\": invalid identifier",
                                        std::string(sql_));
                detail::ensureTableFunction(impl_.db, &conn_, tf, impl_.tableModules);
                Ctx c2;
                std::vector<Elem> args = translateSeq(g.children[p].children, c2);
                e.kind = Elem::Operand;
                e.text =
                    detail::tableFunctionName(tf->name) + "(" + join(args) + g.children[p].closePre + ")";
                ++i;
                return;
            }
        }
        // Sequences.
        if (parts.size() >= 2 && (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL") && !callAfter) {
            std::string schema = parts.size() >= 3 ? parts[parts.size() - 3] : std::string("OBRIX");
            std::string seqName = parts[parts.size() - 2];
            e.kind = Elem::Operand;
            e.text = fmt::format("obx_{}({}, {})", parts.back() == "NEXTVAL" ? "nextval" : "currval",
                                 sqlQuote(schema), sqlQuote(seqName));
            e.hint = FieldType::Float;
            return;
        }
        // Function calls and package functions.
        std::string qualified;
        for (std::size_t k = 0; k < parts.size(); ++k)
            qualified += (k ? "." : "") + parts[k];
        if (first.kind == TokenKind::Word && (callAfterLoose || parts.size() >= 2) && !starAfter &&
            prevWord != "INTO") {
            bool known = parts.size() == 1 && knownFunctions().count(parts[0]);
            std::shared_ptr<const ScalarFunction> fn;
            if (!known) fn = Registry::global().findFunction(qualified);
            if (known && callAfterLoose) callAfter = true;
            if (fn && callAfterLoose) callAfter = true;
            if (fn && (callAfter || parts.size() >= 2)) {
                std::string name = detail::sqlFunctionName(fn->name);
                e.kind = Elem::Operand;
                e.isCall = true;
                e.callName = fn->name;
                e.hint = fn->resultType;
                if (callAfter) {
                    Ctx c2;
                    Node& g = seq[i + 1];
                    std::vector<Elem> args = translateSeq(g.children, c2);
                    e.text = name + "(" + join(args) + g.closePre + ")";
                    ++i;
                } else {
                    e.text = name + "()";
                }
                return;
            }
            // CAST(x AS VARCHAR2(10)): an Oracle type with its size is a type, not a call.
            if (callAfter && prevWord == "AS" && parts.size() == 1) {
                auto t = castTypes().find(parts[0]);
                if (t != castTypes().end()) {
                    e.kind = Elem::Operand;
                    e.text = t->second;
                    e.hint = castHint(t->second);
                    ++i;
                    return;
                }
            }
            if (callAfter) {
                bool isTable =
                    parts.size() == 2 && impl_.isSchema(parts[0]) && impl_.table(parts[0], parts[1]).exists;
                if (parts.size() >= 2 && !isTable)
                    throw DatabaseError(ora::InvalidIdentifier, "\"" + qualified + "\": invalid identifier",
                                        std::string(sql_));
                if (!isTable) {
                    if (!knownFunctions().count(parts[0])) refuseUnknownFunction(std::string(first.text));
                    translateCall(seq, i, e, parts[0], std::string(first.text));
                    return;
                }
            }
        }
        // A name: column, table, alias.
        e.kind = Elem::Operand;
        e.word = parts.size() == 1 ? parts[0] : std::string();
        e.nameParts = parts;
        auto place = tablePlaces_.find(&first);
        const bool tablePlace = place != tablePlaces_.end();
        const bool needsAlias = tablePlace && !place->second;
        if (parts.size() == 2 && starAfter && impl_.isSchema(parts[0]) && !impl_.tempObject(parts[1]) &&
            parts[0] != "OBRIX") {
            e.text = written[1]; // SCHEMA.TABLE.*: the table's columns, by its name in the statement
        } else if (parts.size() >= 2 && impl_.isSchema(parts[0])) {
            e.text = rewriteSchema(parts, written, needsAlias);
        } else if (parts.size() == 1 && tablePlace) {
            e.text = rewriteUnqualified(parts[0], written[0], needsAlias);
        } else {
            e.text.clear();
            for (std::size_t k = 0; k < written.size(); ++k)
                e.text += (k ? "." : "") + written[k];
        }
        if (starAfter) {
            e.text += ".*";
            i += 2;
            return;
        }
        if (prevWord != "AS" && !isKeyword(u)) {
            e.isColRef = true;
            e.category = categoryOf(parts);
            if (e.category == 'D')
                e.hint = FieldType::DateTime;
            else if (e.category == 'T')
                e.hint = FieldType::String;
            else if (e.category == 'N')
                e.hint = FieldType::Float;
        }
    }

    void translateCall(std::vector<Node>& seq, std::size_t& i, Elem& e, const std::string& name,
                       const std::string& written) {
        Node& g = seq[i + 1];
        Ctx c2;
        std::vector<Elem> args = translateSeq(g.children, c2);
        // Argument boundaries and hints.
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        std::size_t b = 0;
        for (std::size_t k = 0; k <= args.size(); ++k) {
            if (k == args.size() || args[k].kind == Elem::Comma) {
                ranges.push_back({b, k});
                b = k + 1;
            }
        }
        auto argHint = [&](std::size_t a) {
            if (a >= ranges.size()) return FieldType::Unknown;
            return chainHint(args, ranges[a].first, ranges[a].second);
        };
        auto argNumber = [&](std::size_t a) -> int {
            if (a >= ranges.size() || ranges[a].second != ranges[a].first + 1) return 0;
            const Elem& x = args[ranges[a].first];
            return x.isNumber ? std::atoi(x.text.c_str()) : 0;
        };
        std::string fname = written;
        auto ren = renamedFunctions().find(name);
        if (ren != renamedFunctions().end()) fname = ren->second;
        std::string argText = join(args) + g.closePre;
        e.kind = Elem::Operand;
        e.isCall = true;
        e.callName = name;
        if (name == "TO_CHAR") {
            FieldType h = argHint(0);
            char kind = h == FieldType::DateTime ? 'D'
                        : h == FieldType::String ? 'T'
                        : h == FieldType::Float  ? 'N'
                                                 : '?';
            e.text = "obx_to_char(" + std::string(1, kind) + "," + argText + ")";
            // obx_to_char takes the kind as its first argument
            e.text = fmt::format("obx_to_char('{}', {})", kind, argText);
            e.hint = FieldType::String;
            ++i;
            return;
        }
        if (name == "LISTAGG") {
            translateListagg(seq, i, e, args, ranges);
            return;
        }
        if (name == "EXTRACT") {
            // EXTRACT(YEAR FROM d)
            if (args.size() >= 3 && args[1].word == "FROM") {
                std::string rest;
                for (std::size_t k = 2; k < args.size(); ++k)
                    rest += args[k].pre + args[k].text;
                e.text = "obx_extract(" +
                         sqlQuote(args[0].word.empty() ? upper(args[0].text) : args[0].word) + "," + rest +
                         ")";
                e.hint = FieldType::Float;
                ++i;
                return;
            }
            refuse("EXTRACT without FROM");
        }
        e.text = fname + "(" + argText + ")";
        // NVL of a NUMBER column and a number: the engine's own COALESCE gives the same value of
        // the same type without a call per row, since a stored number is never an empty text (the
        // layer writes '' as NULL, in a literal, a bound value or a function's result). Anything
        // else keeps Oracle's NVL: a text, a date, a bound value, an expression.
        auto lone = [&](std::size_t a) -> const Elem* {
            return a < ranges.size() && ranges[a].second == ranges[a].first + 1 ? &args[ranges[a].first]
                                                                                : nullptr;
        };
        if (name == "NVL" && ranges.size() == 2) {
            const Elem* x = lone(0);
            const Elem* y = lone(1);
            if (x && y && x->isColRef && x->category == 'N' && y->isNumber)
                e.text = "COALESCE(" + argText + ")";
        }
        // DECODE of a number (a NUMBER column, or such an NVL) against number literals, giving
        // literals, NULL or numbers: the engine's CASE compares and gives the same, as no value
        // compared is a text and no value given is an empty text. Any other DECODE stays Oracle's
        // (a text compared, NULL searched for, an expression given).
        if (name == "DECODE" && ranges.size() >= 3) {
            auto number = [&](const Elem* a) {
                return a && ((a->isColRef && a->category == 'N') ||
                             (a->callName == "NVL" && a->text.rfind("COALESCE(", 0) == 0));
            };
            auto given = [&](const Elem* a) {
                return a && (a->isNumber || a->isLiteral || a->word == "NULL" || number(a));
            };
            bool plain = number(lone(0));
            for (std::size_t a = 1; plain && a < ranges.size(); ++a)
                plain = a % 2 == 1 && a + 1 < ranges.size() ? lone(a) && lone(a)->isNumber : given(lone(a));
            if (plain) {
                std::string c = "CASE " + lone(0)->text;
                for (std::size_t a = 1; a + 1 < ranges.size(); a += 2)
                    c += " WHEN " + lone(a)->text + " THEN " + lone(a + 1)->text;
                if (ranges.size() % 2 == 0) c += " ELSE " + lone(ranges.size() - 1)->text;
                e.text = c + " END";
            }
        }
        static const std::set<std::string> textFns = {
            "LPAD",    "RPAD",      "SUBSTR",  "UPPER", "LOWER",  "TRIM",    "LTRIM",   "RTRIM",
            "REPLACE", "TRANSLATE", "INITCAP", "CHR",   "CONCAT", "SUBSTRB", "TO_CLOB", "TO_NCHAR"};
        static const std::set<std::string> dateFns = {"TO_DATE", "LAST_DAY", "ADD_MONTHS", "NEXT_DAY"};
        static const std::set<std::string> firstArgFns = {"NVL", "COALESCE", "GREATEST", "LEAST",
                                                          "MIN", "MAX",      "NULLIF",   "ROUND"};
        if (textFns.count(name)) {
            e.hint = FieldType::String;
            if ((name == "RPAD" || name == "LPAD")) e.size = argNumber(1);
        } else if (dateFns.count(name)) {
            e.hint = FieldType::DateTime;
        } else if (name == "TRUNC") {
            e.hint = argHint(0) == FieldType::DateTime ? FieldType::DateTime : FieldType::Float;
        } else if (firstArgFns.count(name)) {
            e.hint = argHint(0);
            if (e.hint == FieldType::Unknown && ranges.size() > 1 && name != "ROUND") e.hint = argHint(1);
            if (name == "ROUND" && e.hint != FieldType::DateTime) e.hint = FieldType::Float;
            // MIN(X.C), GREATEST(MAX(X.C), :d): the type of a column only a sub-query of the FROM
            // list knows, resolved with the sub-queries' columns (a CASE's branch the same way).
            if (e.hint == FieldType::Unknown && !ranges.empty() && ranges[0].second == ranges[0].first + 1) {
                const Elem& a = args[ranges[0].first];
                if (!a.hintRef.empty())
                    e.hintRef = a.hintRef;
                else if (a.isColRef && a.hint == FieldType::Unknown)
                    e.hintRef = a.text;
            }
        } else if (name == "CAST") {
            // CAST(x AS NUMBER): the type it names (a sized type is translated with its hint, a
            // bare one is passed on as written).
            if (args.size() >= 2 && args[args.size() - 2].word == "AS") {
                const Elem& type = args.back();
                const auto t = castTypes().find(upper(type.text));
                e.hint = type.hint != FieldType::Unknown ? type.hint
                         : t != castTypes().end()        ? castHint(t->second)
                                                         : FieldType::Unknown;
            }
        } else if (name == "NVL2") {
            e.hint = argHint(1);
        } else if (name == "DECODE") {
            e.hint = argHint(2);
        } else if (name == "COUNT" || name == "SUM" || name == "AVG" || name == "TO_NUMBER" ||
                   name == "MOD" || name == "ABS" || name == "SIGN" || name == "FLOOR" || name == "CEIL" ||
                   name == "LENGTH" || name == "INSTR" || name == "MONTHS_BETWEEN" || name == "POWER" ||
                   name == "SQRT") {
            e.hint = FieldType::Float;
        }
        ++i;
    }

    // LISTAGG([DISTINCT] expr[, sep]) WITHIN GROUP (ORDER BY key [ASC|DESC] [NULLS FIRST|LAST], ...)
    // as the layer's aggregate obx_listagg(distinct, expr, sep, flags1, key1, ...).
    void translateListagg(std::vector<Node>& seq, std::size_t& i, Elem& e, std::vector<Elem>& args,
                          const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
        auto text = [&](std::size_t b, std::size_t end) {
            std::string t;
            for (std::size_t k = b; k < end; ++k)
                t += args[k].pre + args[k].text;
            return t;
        };
        bool distinct = false;
        std::size_t b0 = ranges.empty() ? 0 : ranges[0].first;
        if (b0 < args.size() && (args[b0].word == "DISTINCT" || args[b0].word == "ALL")) {
            distinct = args[b0].word == "DISTINCT";
            ++b0;
        }
        if (ranges.empty() || ranges.size() > 2 || b0 >= ranges[0].second)
            throw DatabaseError(909, "invalid number of arguments", std::string(sql_));
        std::string value = text(b0, ranges[0].second);
        std::string sep = ranges.size() == 2 ? text(ranges[1].first, ranges[1].second) : std::string("NULL");
        // WITHIN GROUP (ORDER BY ...)
        std::size_t w = i + 2;
        auto wordAt = [&](std::size_t k) {
            return k < seq.size() && seq[k].kind == Node::Tok ? upper(seq[k].tok->text) : std::string();
        };
        if (wordAt(w) != "WITHIN") throw DatabaseError(2000, "missing WITHIN keyword", std::string(sql_));
        if (wordAt(w + 1) != "GROUP") throw DatabaseError(2000, "missing GROUP keyword", std::string(sql_));
        if (w + 2 >= seq.size() || seq[w + 2].kind != Node::Group)
            throw DatabaseError(906, "missing left parenthesis", std::string(sql_));
        Node& og = seq[w + 2];
        std::size_t c0 = 0;
        while (c0 < og.children.size() && og.children[c0].kind == Node::Tok && c0 < 2) {
            std::string u = upper(og.children[c0].tok->text);
            if ((c0 == 0 && u != "ORDER") || (c0 == 1 && u != "BY")) break;
            ++c0;
        }
        if (c0 != 2) throw DatabaseError(924, "missing BY keyword", std::string(sql_));
        std::vector<Node> items(og.children.begin() + 2, og.children.end());
        Ctx c2;
        std::vector<Elem> keys = translateSeq(items, c2);
        std::string call = fmt::format("obx_listagg({}, {}, {}", distinct ? 1 : 0, value, sep);
        std::size_t kb = 0;
        for (std::size_t k = 0; k <= keys.size(); ++k) {
            if (k < keys.size() && keys[k].kind != Elem::Comma) continue;
            std::size_t ke = k;
            bool desc = false, nullsFirst = false, nullsGiven = false;
            // Trailing ASC / DESC / NULLS FIRST / NULLS LAST.
            for (;;) {
                if (ke > kb && (keys[ke - 1].word == "ASC" || keys[ke - 1].word == "DESC")) {
                    desc = keys[ke - 1].word == "DESC";
                    --ke;
                } else if (ke > kb + 1 && keys[ke - 2].word == "NULLS" &&
                           (keys[ke - 1].word == "FIRST" || keys[ke - 1].word == "LAST")) {
                    nullsGiven = true;
                    nullsFirst = keys[ke - 1].word == "FIRST";
                    ke -= 2;
                } else {
                    break;
                }
            }
            if (ke == kb)
                throw DatabaseError(ora::MissingExpression, "missing expression", std::string(sql_));
            if (!nullsGiven) nullsFirst = desc;
            std::string key;
            for (std::size_t q = kb; q < ke; ++q)
                key += keys[q].pre + keys[q].text;
            call += fmt::format(", {}, {}", (desc ? 1 : 0) | (nullsFirst ? 2 : 0), key);
            kb = k + 1;
        }
        e.text = call + ")";
        e.hint = FieldType::String;
        i = w + 2;
        if (wordAt(i + 1) == "OVER") refuse("LISTAGG ... OVER (the analytic form)");
    }

    // Hint of an expression range: a single element, or an additive chain.
    FieldType chainHint(const std::vector<Elem>& el, std::size_t b, std::size_t e) {
        if (b >= e) return FieldType::Unknown;
        // strip a trailing alias
        std::size_t last = e;
        if (last - b >= 2 && el[last - 1].kind == Elem::Operand && !el[last - 1].isCall &&
            (el[last - 2].kind == Elem::Operand || el[last - 2].word == "AS"))
            last -= (el[last - 2].word == "AS") ? std::size_t{2} : std::size_t{1};
        if (last - b == 1) return el[b].hint;
        // An analytic call (SUM(x) OVER (...)): the call's type.
        if (last - b == 3 && el[b].isCall && el[b + 1].word == "OVER") return el[b].hint;
        bool concat = false, arith = false;
        FieldType firstHint = el[b].hint;
        bool anyDate = false, otherDate = false;
        for (std::size_t k = b; k < last; ++k) {
            if (el[k].word == "||") concat = true;
            if (el[k].kind == Elem::Op) arith = true;
            if (el[k].kind != Elem::Op && el[k].hint == FieldType::DateTime) {
                if (k != b) otherDate = true;
                anyDate = true;
            }
            if (el[k].kind == Elem::Cmp || el[k].kind == Elem::Keyword) return FieldType::Unknown;
        }
        if (concat) return FieldType::String;
        if (arith) {
            if (firstHint == FieldType::DateTime && !otherDate) return FieldType::DateTime;
            (void)anyDate;
            return FieldType::Float;
        }
        return FieldType::Unknown;
    }

    // --- implicit conversions of binds and literals compared with / written to columns ---
    static bool convertible(const Elem& x) { return x.isBind || x.isLiteral; }
    // What a bind or literal compared with this operand converts to: the column's category, or the
    // type of a date or number expression (TRUNC(d), NVL(n, 0), ...).
    static char operandCategory(const Elem& x) {
        if (x.isColRef) return x.category;
        if (x.isBind || x.isLiteral || x.isNumber) return 0;
        if (x.hint == FieldType::DateTime) return 'D';
        if (x.isCall && x.hint == FieldType::Float) return 'N';
        return 0;
    }
    static void wrap(Elem& x, char cat) {
        if (!cat || !convertible(x)) return;
        x.text = fmt::format("obx_cv({}, '{}')", x.text, cat);
        x.isBind = x.isLiteral = false;
    }

    void applyConversions(std::vector<Elem>& el, const Ctx& ctx) {
        for (std::size_t k = 0; k < el.size(); ++k) {
            if (el[k].kind == Elem::Cmp && k > 0 && k + 1 < el.size()) {
                Elem& l = el[k - 1];
                Elem& r = el[k + 1];
                // a full operand on each side (not part of arithmetic)
                bool lAlone = k < 2 || el[k - 2].kind != Elem::Op;
                bool rAlone = k + 2 >= el.size() || el[k + 2].kind != Elem::Op;
                char lc = operandCategory(l), rc = operandCategory(r);
                if (lc && rAlone && lAlone)
                    wrap(r, lc);
                else if (rc && lAlone && rAlone)
                    wrap(l, rc);
            }
            if (el[k].word == "BETWEEN" && k > 0) {
                std::size_t c = k - 1;
                if (el[c].word == "NOT" && c > 0) --c;
                if (el[c].isColRef && el[c].category) {
                    if (k + 1 < el.size() && (k + 2 >= el.size() || el[k + 2].word == "AND"))
                        wrap(el[k + 1], el[c].category);
                    if (k + 3 < el.size() && el[k + 2].word == "AND" &&
                        (k + 4 >= el.size() || el[k + 4].kind != Elem::Op))
                        wrap(el[k + 3], el[c].category);
                }
            }
        }
        if (ctx.inCategory) {
            for (std::size_t k = 0; k < el.size(); ++k) {
                bool startOk = k == 0 || el[k - 1].kind == Elem::Comma;
                bool endOk = k + 1 == el.size() || el[k + 1].kind == Elem::Comma;
                if (startOk && endOk) wrap(el[k], ctx.inCategory);
            }
        }
        if (ctx.positional) {
            std::size_t pos = 0;
            for (std::size_t k = 0; k < el.size(); ++k) {
                if (el[k].kind == Elem::Comma) {
                    ++pos;
                    continue;
                }
                bool startOk = k == 0 || el[k - 1].kind == Elem::Comma;
                bool endOk = k + 1 == el.size() || el[k + 1].kind == Elem::Comma;
                if (startOk && endOk && pos < ctx.positional->size()) wrap(el[k], (*ctx.positional)[pos]);
            }
        }
    }

    // Oracle sorts NULLs last ascending and first descending; SQLite the other way round.
    void applyOrderByNulls(std::vector<Elem>& el) {
        for (std::size_t k = 0; k + 1 < el.size(); ++k) {
            if (!(el[k].word == "ORDER" && el[k + 1].word == "BY")) continue;
            std::size_t b = k + 2;
            std::size_t end = b;
            static const std::set<std::string> stop = {"LIMIT", "OFFSET",    "UNION", "EXCEPT",
                                                       "MINUS", "INTERSECT", "ROWS",  "RANGE"};
            while (end < el.size() && !(el[end].kind == Elem::Keyword && stop.count(el[end].word)))
                ++end;
            std::size_t itemStart = b;
            std::vector<std::size_t> itemEnds;
            for (std::size_t q = b; q <= end; ++q)
                if (q == end || el[q].kind == Elem::Comma) itemEnds.push_back(q);
            // walk backwards so the insert positions stay valid
            for (auto it = itemEnds.rbegin(); it != itemEnds.rend(); ++it) {
                std::size_t ie = *it;
                std::size_t is = itemStart;
                auto prevEnd = std::next(it);
                is = prevEnd == itemEnds.rend() ? b : *prevEnd + 1;
                bool hasNulls = false, desc = false;
                for (std::size_t q = is; q < ie; ++q) {
                    if (el[q].word == "NULLS") hasNulls = true;
                    if (el[q].word == "DESC") desc = true;
                }
                if (hasNulls || ie == is) continue;
                Elem x;
                x.kind = Elem::Keyword;
                x.pre = " ";
                x.text = desc ? "NULLS FIRST" : "NULLS LAST";
                x.word = "NULLS";
                el.insert(el.begin() + static_cast<long>(ie), x);
            }
            break;
        }
    }

    // NUMBER division: never SQLite's integer division, and a zero divisor is ORA-01476 (SQLite
    // would give NULL).
    static void applyDivision(std::vector<Elem>& el) {
        for (std::size_t k = 1; k < el.size(); ++k) {
            if (!(el[k].word == "/" && el[k].kind == Elem::Op && el[k - 1].kind == Elem::Operand)) continue;
            el[k].text = "* 1.0 /";
            std::size_t d = k + 1;
            while (d < el.size() && el[d].kind == Elem::Op && (el[d].word == "-" || el[d].word == "+"))
                ++d;
            if (d < el.size() && el[d].kind == Elem::Operand && !el[d].isNumber)
                el[d].text = "obx_divisor(" + el[d].text + ")";
            else if (d < el.size() && el[d].isNumber && std::strtod(el[d].text.c_str(), nullptr) == 0)
                el[d].text = "obx_divisor(" + el[d].text + ")";
        }
    }

    // Null-safe || with Oracle's precedence (same level as binary + and -).
    void applyConcat(std::vector<Elem>& el) {
        bool any = false;
        for (auto& x : el)
            if (x.word == "||") any = true;
        if (!any) return;
        std::vector<Elem> out;
        std::size_t k = 0;
        while (k < el.size()) {
            // Try to read a chain starting at k.
            std::size_t t0 = k;
            std::size_t e0 = termEnd(el, k);
            if (e0 == k) {
                out.push_back(el[k]);
                ++k;
                continue;
            }
            struct Term {
                std::string op;
                std::size_t b, e;
            };
            std::vector<Term> terms{{"", t0, e0}};
            std::size_t p = e0;
            while (p < el.size() && el[p].kind == Elem::Op &&
                   (el[p].word == "+" || el[p].word == "-" || el[p].word == "||")) {
                std::size_t te = termEnd(el, p + 1);
                if (te == p + 1) break;
                terms.push_back({el[p].word, p + 1, te});
                p = te;
            }
            bool hasConcat = false;
            for (auto& t : terms)
                if (t.op == "||") hasConcat = true;
            if (!hasConcat) {
                for (std::size_t q = t0; q < p; ++q)
                    out.push_back(el[q]);
                k = p;
                continue;
            }
            auto termText = [&](const Term& t, bool forConcat) {
                std::string s;
                for (std::size_t q = t.b; q < t.e; ++q)
                    s += (q == t.b ? std::string() : el[q].pre) + el[q].text;
                if (forConcat && t.e == t.b + 1 && el[t.b].hint == FieldType::DateTime)
                    s = "obx_datetext(" + s + ")";
                return s;
            };
            std::string acc = termText(terms[0], terms.size() > 1 && terms[1].op == "||");
            bool accIsConcat = false;
            for (std::size_t q = 1; q < terms.size(); ++q) {
                const Term& t = terms[q];
                if (t.op == "||") {
                    if (accIsConcat) {
                        acc.pop_back(); // reopen obx_concat(
                        acc += ", " + termText(t, true) + ")";
                    } else {
                        acc = "obx_concat(" + acc + ", " + termText(t, true) + ")";
                    }
                    accIsConcat = true;
                } else {
                    acc = "(" + acc + " " + t.op + " " + termText(t, false) + ")";
                    accIsConcat = false;
                }
            }
            Elem x;
            x.kind = Elem::Operand;
            x.pre = el[t0].pre;
            x.text = acc;
            x.hint = FieldType::String;
            out.push_back(std::move(x));
            k = p;
        }
        el = std::move(out);
    }

    // End of a term starting at k: [unary + -]* operand ([* /] [unary]* operand)*. Returns k when none.
    static std::size_t termEnd(const std::vector<Elem>& el, std::size_t k) {
        std::size_t p = k;
        auto operand = [&](std::size_t& q) {
            while (q < el.size() && el[q].kind == Elem::Op && (el[q].word == "+" || el[q].word == "-"))
                ++q;
            if (q < el.size() && el[q].kind == Elem::Operand) {
                ++q;
                return true;
            }
            return false;
        };
        if (k > 0 && el[k - 1].kind == Elem::Operand) return k; // k follows an operand: not a chain start
        if (!operand(p)) return k;
        while (p + 1 < el.size() && el[p].kind == Elem::Op && (el[p].word == "*" || el[p].word == "/")) {
            std::size_t q = p + 1;
            if (!operand(q)) break;
            p = q;
        }
        return p;
    }

    // DELETE OBRIX.T WHERE ... -> DELETE FROM main.T WHERE ...
    static void fixDelete(std::vector<Elem>& el) {
        if (el.size() >= 2 && el[0].word == "DELETE" && el[1].word != "FROM") {
            el[0].text += " FROM";
        }
    }

    // UPDATE T A SET A.X = ... -> UPDATE T AS A SET X = ...; DELETE FROM T A -> DELETE FROM T AS A.
    static void fixTarget(std::vector<Elem>& el) {
        std::size_t t = el.size() >= 2 && el[0].word == "UPDATE"                             ? 1
                        : (el.size() >= 3 && el[0].word == "DELETE" && el[1].word == "FROM") ? 2
                                                                                             : 0;
        if (t == 0 || t + 1 >= el.size()) return;
        if (el[t + 1].kind == Elem::Operand && el[t + 1].isColRef) el[t + 1].text = "AS " + el[t + 1].text;
        if (el[0].word != "UPDATE") return;
        std::size_t k = t + 1;
        while (k < el.size() && el[k].word != "SET")
            ++k;
        for (++k; k + 1 < el.size() && el[k].word != "WHERE"; ++k) {
            if (el[k].isColRef && el[k + 1].word == "=" &&
                (el[k - 1].word == "SET" || el[k - 1].kind == Elem::Comma)) {
                auto dot = el[k].text.rfind('.');
                if (dot != std::string::npos && el[k].text.find('"') == std::string::npos)
                    el[k].text = el[k].text.substr(dot + 1);
            }
        }
    }

    // The Oracle types a CAST may name, as the engine's types, and the field type each gives.
    static const std::map<std::string, std::string>& castTypes() {
        static const std::map<std::string, std::string> types = {
            {"VARCHAR2", "TEXT"},   {"VARCHAR", "TEXT"},    {"NVARCHAR2", "TEXT"},
            {"CHAR", "TEXT"},       {"NCHAR", "TEXT"},      {"NUMBER", "NUMERIC"},
            {"DECIMAL", "NUMERIC"}, {"NUMERIC", "NUMERIC"}, {"INTEGER", "INTEGER"}};
        return types;
    }
    static FieldType castHint(const std::string& engineType) {
        return engineType == "TEXT" ? FieldType::String : FieldType::Float;
    }

    // Select-list type hints of the outermost SELECT (after a WITH clause, whose named queries are
    // one element each at this level).
    void hints(const std::vector<Elem>& el) {
        auto select = el.begin();
        if (select != el.end() && select->word == "WITH")
            select = std::find_if(select, el.end(), [](const Elem& x) { return x.word == "SELECT"; });
        if (select == el.end() || select->word != "SELECT") return;
        for (const ColHint& c : selectHints(std::vector<Elem>(select, el.end()))) {
            out_.columnHints.push_back(c.hint);
            out_.columnSizes.push_back(c.size);
            out_.columnBinds.push_back(c.bind);
        }
    }

    // Upper name parts of a column reference as written ("t.X", "\"Y\"").
    static std::vector<std::string> refParts(const std::string& text) {
        std::vector<std::string> parts;
        std::size_t p = 0;
        for (;;) {
            std::size_t d = text.find('.', p);
            std::string part = text.substr(p, d == std::string::npos ? std::string::npos : d - p);
            if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
                part = part.substr(1, part.size() - 2);
            else
                part = upper(part);
            parts.push_back(std::move(part));
            if (d == std::string::npos) break;
            p = d + 1;
        }
        return parts;
    }

    // The columns of "*" over one table or view (a view's expression columns have no declared
    // type: this gives theirs).
    void tableColumns(const Elem& source, std::vector<ColHint>& cols) {
        const std::vector<std::string>& parts = source.nameParts;
        TableRef r;
        if (parts.size() == 2) {
            r.schema = parts[0];
            r.name = parts[1];
        } else if (parts.size() == 1)
            r.name = parts[0];
        const detail::TableInfo* ti = !parts.empty() && parts.size() <= 2 ? infoOf(r) : nullptr;
        if (!ti || !ti->exists) {
            cols.push_back(ColHint{});
            return;
        }
        for (const auto& c : ti->columns) {
            ColHint h;
            h.name = c.name;
            h.hint = c.category == 'D'   ? FieldType::DateTime
                     : c.category == 'T' ? FieldType::String
                     : c.category == 'N' ? FieldType::Float
                                         : FieldType::Unknown;
            cols.push_back(std::move(h));
        }
    }

    // A sub-query of a FROM list and the name it goes by.
    struct Derived {
        std::string alias; // upper; empty when it has none
        const std::vector<ColHint>* columns = nullptr;
    };

    // Columns of a SELECT at one level: names and types. Column references and "*" that come
    // from a sub-query of the FROM list take the sub-query's types (an expression's type would
    // otherwise be lost: the engine declares no type for it).
    std::vector<ColHint> selectHints(std::vector<Elem> el) {
        std::vector<ColHint> cols;
        std::size_t k = 0;
        if (k < el.size() && el[k].word == "SELECT")
            ++k;
        else
            return cols;
        if (k < el.size() && (el[k].word == "DISTINCT" || el[k].word == "UNIQUE" || el[k].word == "ALL")) ++k;
        const std::size_t listBegin = k;
        std::size_t from = listBegin;
        while (from < el.size() && el[from].word != "FROM")
            ++from;
        // Sources of the FROM list.
        std::vector<Derived> derived;
        int sources = 0;
        const Elem* plain = nullptr; // a table or view of the FROM list
        bool sourceStart = true;
        for (std::size_t j = from + 1; j < el.size(); ++j) {
            const std::string& w = el[j].word;
            if (w == "WHERE" || w == "GROUP" || w == "ORDER" || w == "HAVING" || w == "UNION" ||
                w == "MINUS" || w == "INTERSECT" || w == "CONNECT" || w == "START")
                break;
            if (el[j].kind == Elem::Comma || w == "JOIN") {
                sourceStart = true;
                continue;
            }
            if (!sourceStart || el[j].kind != Elem::Operand) continue;
            sourceStart = false;
            ++sources;
            if (!el[j].subColumns) {
                if (!el[j].isCall) plain = &el[j];
                continue;
            }
            Derived d;
            d.columns = el[j].subColumns.get();
            std::size_t a = j + 1;
            if (a < el.size() && el[a].word == "AS") ++a;
            if (a < el.size() && el[a].kind == Elem::Operand && !el[a].isCall && !el[a].subColumns &&
                !isKeyword(el[a].word))
                d.alias = refParts(el[a].text).back();
            derived.push_back(d);
        }
        // The type a column reference gets from the sub-queries.
        auto fromDerived = [&](const std::vector<std::string>& parts) -> const ColHint* {
            const ColHint* found = nullptr;
            for (const Derived& d : derived) {
                if (parts.size() == 2 && d.alias != parts[0]) continue;
                if (parts.size() > 2) continue;
                for (const ColHint& c : *d.columns) {
                    if (c.name != parts.back()) continue;
                    if (found && found->hint != c.hint) return nullptr; // ambiguous
                    found = &c;
                }
            }
            return found;
        };
        if (!derived.empty()) {
            for (std::size_t j = listBegin; j < from; ++j) {
                Elem& x = el[j];
                if (x.hint != FieldType::Unknown) continue;
                if (!x.hintRef.empty()) {
                    if (const ColHint* c = fromDerived(refParts(x.hintRef))) x.hint = c->hint;
                    continue;
                }
                if (!x.isColRef || x.category != 0) continue;
                if (const ColHint* c = fromDerived(refParts(x.text))) {
                    x.hint = c->hint;
                    x.size = c->size;
                }
            }
        }
        std::size_t b = listBegin;
        for (k = listBegin; k <= from && k <= el.size(); ++k) {
            bool end = k == from;
            if (!end && el[k].kind != Elem::Comma) continue;
            if (k > b && k == b + 1 && (el[b].text == "*" || el[b].text.ends_with(".*"))) {
                // All the columns of a sub-query: when it is the only source, or named.
                const Derived* src = nullptr;
                if (el[b].text == "*") {
                    if (sources == 1 && derived.size() == 1) src = &derived.front();
                } else {
                    std::string q = refParts(el[b].text.substr(0, el[b].text.size() - 2)).back();
                    for (const Derived& d : derived)
                        if (!d.alias.empty() && d.alias == q) src = &d;
                }
                if (src)
                    cols.insert(cols.end(), src->columns->begin(), src->columns->end());
                else if (el[b].text == "*" && sources == 1 && derived.empty() && plain)
                    tableColumns(*plain, cols);
                else
                    cols.push_back(ColHint{});
            } else {
                ColHint c;
                c.hint = chainHint(el, b, k);
                if (k > b && el[b].isLiteral) c.size = el[b].size;
                if (k > b && el[b].isCall && (el[b].callName == "RPAD" || el[b].callName == "LPAD"))
                    c.size = el[b].size;
                if (k == b + 1 && el[b].isColRef && el[b].size > 0) c.size = el[b].size;
                if (el[b].isBind && el[b].text.size() > 1 && el[b].text[0] == '?' &&
                    (k == b + 1 || (k == b + 2 && el[k - 1].kind == Elem::Operand && !el[k - 1].isCall) ||
                     (k == b + 3 && el[b + 1].word == "AS")))
                    c.bind = std::atoi(el[b].text.c_str() + 1) - 1;
                // Its name: the alias, else the column's own name.
                if (k - b >= 2 && el[k - 1].kind == Elem::Operand && !el[k - 1].isCall &&
                    (el[k - 2].kind == Elem::Operand || el[k - 2].word == "AS"))
                    c.name = refParts(el[k - 1].text).back();
                else if (k == b + 1 && el[b].isColRef)
                    c.name = refParts(el[b].text).back();
                cols.push_back(std::move(c));
            }
            b = k + 1;
            if (end) break;
        }
        return cols;
    }

    static std::string join(const std::vector<Elem>& el) {
        std::string s;
        for (auto& e : el) {
            s += e.pre;
            s += e.text;
        }
        return s;
    }
};

} // namespace

TranslatedStatement translate(Connection& connection, std::string_view oracleSql) {
    Translator t(connection, oracleSql);
    return t.run();
}

} // namespace platform::db
