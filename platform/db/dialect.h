#pragma once
// The ERP database's SQL (Oracle dialect) as SQLite runs it: the tokenizer and the translator.
// The program never needs these directly (Query and Connection translate); they are public for
// the console, the tests and the benchmarks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/types.h"

namespace platform::db {

class Connection;

enum class TokenKind {
    Word,       // identifier or keyword (letters, digits, _, $, #)
    QuotedName, // "Name"
    String,     // 'text' ('' inside doubled)
    Number,     // 12, 1.5, .5, 1e3
    Param,      // :name or :1 (text holds the name without the colon)
    Symbol,     // operators and punctuation: ( ) , . ; || <= >= <> != := => + - * / = < >
    Comment,    // -- to end of line, or /* ... */ (markers and tags survive as written)
    Space,      // blanks and line breaks
};

struct Token {
    TokenKind kind;
    std::string_view text; // the token as written (for Param: ":name"; for "::" a Symbol "::")
    std::size_t offset;
};

// Splits a statement; "::" outside literals and comments is one Symbol token (a literal colon).
// Raises platform::db::DatabaseError (ORA-01756 style) for an unterminated literal or comment.
std::vector<Token> tokenize(std::string_view sql);

// Parameter names of a statement in the order of first appearance, each once
// (":x" outside literals and comments; "::" is not a parameter).
std::vector<std::string> parameterNames(std::string_view sql);

enum class StatementKind { Select, Insert, Update, Delete, Ddl, Block, Transaction, Other };

struct TranslatedStatement {
    StatementKind kind = StatementKind::Other;
    std::string sql;                    // SQLite text; binds written ?1..?n
    std::vector<std::string> bindNames; // name of ?k is bindNames[k-1] (upper case)
    // For SELECT: a type hint per top-level select-list item (Unknown where the column's declared
    // type or its values decide), and the width of a padded text literal (0 unknown).
    std::vector<FieldType> columnHints;
    std::vector<int> columnSizes;
    // For SELECT: per top-level item, the 0-based number of the bind value it is (":d D"), else -1:
    // such a column has the type of the parameter bound to it.
    std::vector<int> columnBinds;
};

// Translates one DML or SELECT statement for the given connection (its catalog of temporary
// tables, views and sequences, and the registry). Raises UnsupportedSqlError naming a refused
// construct. DDL and blocks are not translated by this call (Connection::execute runs them).
TranslatedStatement translate(Connection& connection, std::string_view oracleSql);

// Kind of a statement from its first words.
StatementKind statementKind(std::string_view sql);

// Splits a script into statements: ";" ends a statement, "/" alone on a line ends a block
// (a block's own ";" do not split it). Comments and literals are respected.
std::vector<std::string> splitScript(std::string_view script);

} // namespace platform::db
