// The text helpers: trimming, case of accented letters, comparison and ordering, characters.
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
        {"ção", "ção", "ção", "ção"}, // bytes of accented letters are no blanks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim(c.in), c.both) << c.in;
        EXPECT_EQ(trimLeft(c.in), c.left) << c.in;
        EXPECT_EQ(trimRight(c.in), c.right) << c.in;
    }
}

TEST(Text, ADelimitedFieldHoldsNoSeparator) {
    struct Case {
        std::string_view value, separator, field;
    } cases[] = {
        {"Ração | Premium", "|", "Ração   Premium"},
        {"|a||b|", "|", " a  b "},
        {"sem separador", "|", "sem separador"},
        {"a;b|c", ";", "a b|c"},
        {"a<>b<c", "<>", "a b<c"}, // a separator of two characters, whole
        {"a|b", "", "a|b"},
        {"", "|", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(delimitedField(c.value, c.separator), c.field) << c.value;
}

TEST(Text, CaseCoversAccentedLetters) {
    struct Case {
        std::string_view lowerText, upperText;
    } cases[] = {
        {"ação é ótima", "AÇÃO É ÓTIMA"},
        {"fiscal1", "FISCAL1"},
        {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {"ÿ", "Ÿ"},
        {"łódź", "ŁÓDŹ"},
        {"× ÷ 1 - º", "× ÷ 1 - º"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upper(c.lowerText), c.upperText);
        EXPECT_EQ(lower(c.upperText), c.lowerText);
    }
    EXPECT_EQ(upper("ß"), "ß");         // no single upper-case letter
    EXPECT_EQ(upper("a\xC3"), "A\xC3"); // a cut character is kept as it is
    EXPECT_EQ(upper(std::string_view("\xFF\x80z", 3)), std::string_view("\xFF\x80Z", 3));
    EXPECT_EQ(upperAscii("ação"), "AçãO");
    EXPECT_EQ(lowerAscii("AÇÃO"), "aÇÃo");
}

TEST(Text, ComparisonAndOrderingWithoutRegardToCase) {
    EXPECT_TRUE(iequals("Operação", "OPERAÇÃO"));
    EXPECT_TRUE(iequals(" fiscal1", " FISCAL1"));
    EXPECT_FALSE(iequals("Operacao", "OPERAÇÃO")); // accents count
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

TEST(Text, TheAsciiRunStopsAtTheFirstOtherByte) {
    const struct {
        std::string_view in;
        std::size_t ascii, printable; // the run without and with controls
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"abcdefgh", 8, 8},
        {"abcdefghij\xC3\xA7", 10, 10}, // a character beyond ASCII after a whole word
        {"abcdefg\x7F"
         "abc",
         11, 7},                         // DEL in the first word
        {"abcdefghijklmnop\tq", 18, 16}, // a tab after two words
        {"\xC3\xA7"
         "a",
         0, 0},
        {"ab\x01"
         "cdefghij",
         11, 2}, // a control character in the first word
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asciiRun(c.in), c.ascii) << c.in;
        EXPECT_EQ(asciiRun(c.in, true), c.printable) << c.in;
    }
}

TEST(Text, CharactersAreCountedAndDecodedOneByOne) {
    struct Case {
        std::string_view in;
        std::size_t chars;
        std::u32string codePoints;
        bool valid; // encoding the code points gives the text back
    } cases[] = {
        {"", 0, U"", true},
        {"ação", 4, U"ação", true},
        {"€1", 2, U"€1", true},
        {"\xF0\x9F\x98\x80", 1, U"\U0001F600", true},
        {"a\xC3", 2, U"a\u00C3", false},           // a cut character: its byte as itself
        {"\xC3(", 2, U"\u00C3(", false},           // a lead byte without its continuation
        {"\xE9t\xE9", 3, U"\u00E9t\u00E9", false}, // Latin-1 text passes through byte by byte
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        for (std::size_t i = 0; i < c.in.size();)
            decoded += decodeAt(c.in, i);
        EXPECT_EQ(decoded, c.codePoints) << c.in;
        if (c.valid) {
            EXPECT_EQ(length(c.in), c.chars) << c.in;
            std::string encoded;
            for (char32_t cp : c.codePoints)
                appendUtf8(encoded, cp);
            EXPECT_EQ(encoded, c.in);
        }
    }
    EXPECT_EQ(upperOf(U'ç'), U'Ç');
    EXPECT_EQ(lowerOf(U'Ł'), U'ł');
}

} // namespace
