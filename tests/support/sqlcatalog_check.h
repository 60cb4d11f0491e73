#pragma once
// Every statement of an embedded SQL catalog goes through the database layer's translator on
// the real schema: a construct the layer refuses, or a file that is not one statement, fails
// the suite at once, naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlfiles.h"

namespace obxtest {

inline void expectCatalogTranslates(const platform::db::SqlCatalog& catalog,
                                    platform::db::Connection& connection) {
    using platform::db::StatementKind;
    EXPECT_FALSE(catalog.names().empty()) << catalog.module() << ": no statements embedded";
    for (const auto& name : catalog.names()) {
        SCOPED_TRACE(catalog.module() + "/" + name + ".sql");
        const std::string text = catalog.text(name);
        EXPECT_FALSE(text.empty());
        const StatementKind kind = platform::db::statementKind(text);
        if (kind == StatementKind::Block || kind == StatementKind::Ddl) {
            EXPECT_NO_THROW(platform::db::tokenize(text));
            continue;
        }
        EXPECT_NO_THROW(platform::db::translate(connection, text));
    }
}

// Every statement of the catalog bounds a period one way: the documents of its last day at any
// hour, up to 23:59:59, are in it. The period's end is bound as its last day at 00:00
// (:data_final, :DATA_FINAL, :dt_final, :FIM, :ultimo, :p_data_final, :p_data_fim), so a statement
// compares a column with it only as "col < TRUNC(:data_final) + 1" (in the period) or "col >=
// TRUNC(:data_final) + 1" (after it); "BETWEEN ... AND :data_final", "<= :data_final", "<
// :data_final", "> :data_final" and ":data_final + 1" without TRUNC each lose the last day after
// midnight (or take the next one's when the bound carries an hour). Equality with a stored period's
// end, the end as a function's argument or as a value selected stay free. Comments are not read.
// Returns the offending excerpts of one statement's text.
inline std::vector<std::string> periodBoundsOfTheOtherForm(const std::string& statement) {
    static const std::string fim = R"(:(?:(?:p_)?(?:data|dt)_(?:final|fim)|fim|final|ultimo)\b)";
    static const std::regex entre(R"(\bBETWEEN\s+[^\n]*?\bAND\s+(?:TRUNC\s*\(\s*)?)" + fim,
                                  std::regex::icase);
    static const std::regex comparacao(
        R"((<=|>=|<|>)\s*(TRUNC\s*\(\s*)?)" + fim + R"((\s*\))?(\s*\+\s*1\b)?)", std::regex::icase);
    static const std::regex semTrunc(R"((?:^|[^\w(])\s*)" + fim + R"(\s*[+-]\s*1\b)", std::regex::icase);
    std::string text;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        if (statement.compare(i, 2, "/*") == 0) {
            const std::size_t fimComentario = statement.find("*/", i + 2);
            i = fimComentario == std::string::npos ? statement.size() : fimComentario + 1;
            text += ' ';
        } else if (statement.compare(i, 2, "--") == 0) {
            i = std::min(statement.find('\n', i), statement.size()) - 1;
            text += ' ';
        } else if (statement[i] == '\'') {
            const std::size_t fimTexto = statement.find('\'', i + 1);
            i = fimTexto == std::string::npos ? statement.size() : fimTexto;
            text += "''";
        } else {
            text += statement[i];
        }
    }
    std::vector<std::string> achados;
    for (std::sregex_iterator i(text.begin(), text.end(), entre), e; i != e; ++i)
        achados.push_back(i->str());
    for (std::sregex_iterator i(text.begin(), text.end(), comparacao), e; i != e; ++i) {
        const std::smatch& m = *i;
        const std::string antes = m.prefix().str();
        if (m[1] == ">" && !antes.empty() && antes.back() == '=') continue; // a named argument, "=>"
        const bool inteiro = m[2].matched && m[3].matched && m[4].matched;
        if ((m[1] == "<" || m[1] == ">=") && inteiro) continue;
        if (m[1] == ">=" && !m[2].matched && !m[4].matched) continue; // on or after the last day
        achados.push_back(m.str());
    }
    for (std::sregex_iterator i(text.begin(), text.end(), semTrunc), e; i != e; ++i)
        achados.push_back(i->str());
    return achados;
}

inline void expectPeriodBoundsOneWay(const platform::db::SqlCatalog& catalog) {
    for (const auto& name : catalog.names())
        EXPECT_EQ(periodBoundsOfTheOtherForm(catalog.text(name)), std::vector<std::string>{})
            << catalog.module() << "/" << name << ".sql";
}

} // namespace obxtest
