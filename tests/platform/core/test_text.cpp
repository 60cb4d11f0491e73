// The text helpers: trimming, case of accented letters, comparison and ordering.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/text.h"

namespace {

using namespace platform::text;

TEST(Text, TrimDropsBlanksAndControlCharactersAtTheEnds) {
    struct Case {
        std::string_view in, both, left, right;
    } cases[] = {
        {"  FISCAL1 ", "FISCAL1", "FISCAL1 ", "  FISCAL1"},
        {"\t\r\n a b \n", "a b", "a b \n", "\t\r\n a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"ção", "ção", "ção", "ção"},  // bytes of accented letters are no blanks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim(c.in), c.both) << c.in;
        EXPECT_EQ(trimLeft(c.in), c.left) << c.in;
        EXPECT_EQ(trimRight(c.in), c.right) << c.in;
    }
}

TEST(Text, CaseCoversAccentedLetters) {
    struct Case {
        std::string_view lowerText, upperText;
    } cases[] = {
        {"ação é ótima", "AÇÃO É ÓTIMA"}, {"fiscal1", "FISCAL1"}, {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {"ÿ", "Ÿ"}, {"łódź", "ŁÓDŹ"}, {"× ÷ 1 - º", "× ÷ 1 - º"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upper(c.lowerText), c.upperText);
        EXPECT_EQ(lower(c.upperText), c.lowerText);
    }
    EXPECT_EQ(upper("ß"), "ß");                       // no single upper-case letter
    EXPECT_EQ(upper("a\xC3"), "A\xC3");                // a cut character is kept as it is
    EXPECT_EQ(upper(std::string_view("\xFF\x80z", 3)), std::string_view("\xFF\x80Z", 3));
    EXPECT_EQ(upperAscii("ação"), "AçãO");
    EXPECT_EQ(lowerAscii("AÇÃO"), "aÇÃo");
}

TEST(Text, ComparisonAndOrderingWithoutRegardToCase) {
    EXPECT_TRUE(iequals("Operação", "OPERAÇÃO"));
    EXPECT_TRUE(iequals(" fiscal1", " FISCAL1"));
    EXPECT_FALSE(iequals("Operacao", "OPERAÇÃO"));  // accents count
    EXPECT_FALSE(iequals("ab", "abc"));
    EXPECT_LT(compareText("abc", "ABD"), 0);
    EXPECT_GT(compareText("abc", "AB"), 0);
    EXPECT_EQ(compareText("Éden", "éDEN"), 0);
    std::map<std::string, int, CaseInsensitiveLess> m;
    m["Cfop"] = 1;
    m["CFOP"] = 2;
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m.find(std::string_view("cfop"))->second, 2);
}

}  // namespace
