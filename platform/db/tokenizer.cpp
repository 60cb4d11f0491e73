// The SQL tokenizer: literals, quoted names and comments are single tokens kept byte for byte.
#include <cctype>

#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/internal.h"

namespace platform::db {

namespace {

bool isWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool isWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

} // namespace

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    out.reserve(s.size() / 3 + 4);
    std::size_t i = 0, n = s.size();
    auto push = [&](TokenKind k, std::size_t b, std::size_t e) { out.push_back({k, s.substr(b, e - b), b}); };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t b = i;
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            push(TokenKind::Space, b, i);
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            push(TokenKind::Comment, b, i);
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos)
                throw DatabaseError(1742, "comment not terminated properly", std::string(s));
            i = e + 2;
            push(TokenKind::Comment, b, i);
        } else if (c == '\'') {
            ++i;
            for (;;) {
                if (i >= n)
                    throw DatabaseError(1756, "quoted string not properly terminated", std::string(s));
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::String, b, i);
        } else if (c == '"') {
            std::size_t e = s.find('"', i + 1);
            if (e == std::string_view::npos)
                throw DatabaseError(1740, "missing double quote in identifier", std::string(s));
            i = e + 1;
            push(TokenKind::QuotedName, b, i);
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
                    (out.empty() ||
                     (out.back().kind != TokenKind::Word && out.back().kind != TokenKind::QuotedName)))) {
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
                    i = j;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                        ++i;
                }
            }
            push(TokenKind::Number, b, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(static_cast<unsigned char>(s[i])))
                ++i;
            push(TokenKind::Word, b, i);
        } else if (c == ':') {
            if (i + 1 < n && s[i + 1] == ':') {
                i += 2;
                push(TokenKind::Symbol, b, i);
            } else if (i + 1 < n && s[i + 1] == '=') {
                i += 2;
                push(TokenKind::Symbol, b, i);
            } else if (i + 1 < n && isWordChar(static_cast<unsigned char>(s[i + 1]))) {
                ++i;
                while (i < n && isWordChar(static_cast<unsigned char>(s[i])))
                    ++i;
                push(TokenKind::Param, b, i);
            } else if (i + 1 < n && s[i + 1] == '"') {
                std::size_t e = s.find('"', i + 2);
                if (e == std::string_view::npos)
                    throw DatabaseError(1740, "missing double quote in identifier", std::string(s));
                i = e + 1;
                push(TokenKind::Param, b, i);
            } else {
                ++i;
                push(TokenKind::Symbol, b, i);
            }
        } else {
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", "**"};
            bool done = false;
            if (i + 1 < n) {
                for (const char* t : two) {
                    if (s[i] == t[0] && s[i + 1] == t[1]) {
                        i += 2;
                        push(TokenKind::Symbol, b, i);
                        done = true;
                        break;
                    }
                }
            }
            if (!done) {
                ++i;
                push(TokenKind::Symbol, b, i);
            }
        }
    }
    return out;
}

static std::string paramName(std::string_view tokenText) {
    std::string_view n = tokenText.substr(1);
    if (!n.empty() && n.front() == '"') return std::string(n.substr(1, n.size() - 2));
    return std::string(n);
}

std::vector<std::string> parameterNames(std::string_view sql) {
    std::vector<std::string> names;
    for (const Token& t : tokenize(sql)) {
        if (t.kind != TokenKind::Param) continue;
        std::string n = paramName(t.text);
        bool seen = false;
        for (auto& x : names)
            if (detail::iequals(x, n)) {
                seen = true;
                break;
            }
        if (!seen) names.push_back(n);
    }
    return names;
}

std::string tokenParamName(std::string_view tokenText) {
    return paramName(tokenText);
}

StatementKind statementKind(std::string_view sql) {
    std::vector<Token> toks;
    try {
        toks = tokenize(sql);
    } catch (...) {
        return StatementKind::Other;
    }
    std::vector<std::string> words;
    for (auto& t : toks) {
        if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) continue;
        if (t.kind == TokenKind::Symbol && t.text == "(" && words.empty()) continue;
        words.push_back(detail::upper(t.text));
        if (words.size() >= 2) break;
    }
    if (words.empty()) return StatementKind::Other;
    const std::string& w = words[0];
    if (w == "SELECT" || w == "WITH") return StatementKind::Select;
    if (w == "INSERT") return StatementKind::Insert;
    if (w == "UPDATE") return StatementKind::Update;
    if (w == "DELETE") return StatementKind::Delete;
    if (w == "BEGIN" || w == "DECLARE") return StatementKind::Block;
    if (w == "COMMIT" || w == "ROLLBACK" || w == "SAVEPOINT") return StatementKind::Transaction;
    if (w == "CREATE" || w == "DROP" || w == "ALTER" || w == "COMMENT" || w == "GRANT" || w == "REVOKE" ||
        w == "TRUNCATE" || w == "SET" || w == "RENAME")
        return StatementKind::Ddl;
    return StatementKind::Other;
}

std::vector<std::string> splitScript(std::string_view script) {
    std::vector<std::string> out;
    auto toks = tokenize(script);
    std::string cur;
    bool significant = false;
    bool inBlock = false;
    auto flush = [&]() {
        std::string t = detail::trim(cur);
        if (significant && !t.empty()) out.push_back(t);
        cur.clear();
        significant = false;
        inBlock = false;
    };
    // A "/" alone on its line: the previous token ends with a newline (or is the start) and the
    // next is a newline or the end.
    auto slashAlone = [&](std::size_t k) {
        bool before = k == 0 || (toks[k - 1].kind == TokenKind::Space &&
                                 toks[k - 1].text.find('\n') != std::string_view::npos);
        bool after = k + 1 >= toks.size() ||
                     (toks[k + 1].kind == TokenKind::Space &&
                      (toks[k + 1].text.find('\n') != std::string_view::npos || k + 2 >= toks.size()));
        return before && after;
    };
    for (std::size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (t.kind == TokenKind::Symbol && t.text == "/" && slashAlone(k)) {
            flush();
            continue;
        }
        if (!significant && t.kind != TokenKind::Space && t.kind != TokenKind::Comment) {
            significant = true;
            std::string w = detail::upper(t.text);
            if (w == "BEGIN" || w == "DECLARE") inBlock = true;
            if (w == "CREATE") {
                // CREATE [OR REPLACE] PROCEDURE/FUNCTION/PACKAGE/TRIGGER/TYPE are blocks.
                for (std::size_t j = k + 1, seen = 0; j < toks.size() && seen < 4; ++j) {
                    if (toks[j].kind == TokenKind::Space || toks[j].kind == TokenKind::Comment) continue;
                    ++seen;
                    std::string x = detail::upper(toks[j].text);
                    if (x == "PROCEDURE" || x == "FUNCTION" || x == "PACKAGE" || x == "TRIGGER" ||
                        x == "TYPE") {
                        inBlock = true;
                        break;
                    }
                    if (x != "OR" && x != "REPLACE" && x != "EDITIONABLE") break;
                }
            }
        }
        if (!inBlock && t.kind == TokenKind::Symbol && t.text == ";") {
            flush();
            continue;
        }
        cur.append(t.text);
    }
    flush();
    return out;
}

} // namespace platform::db
