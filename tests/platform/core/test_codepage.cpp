// What a line of an official file holds, per class of character: the code page of the file
// (Windows-1252, or ISO 8859-1 where the published layout asks for it), one byte per character so
// that a fixed-width line keeps its width, and no control character inside a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/textfile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Classe {
    const char* nome;
    std::string_view utf8;
    std::string windows1252; // the bytes of a Windows-1252 file
    std::string latin1;      // the bytes of an ISO 8859-1 file
};

// One row per class of character; the two code pages differ only where Windows-1252 keeps a
// character in 0x80-0x9F.
const Classe kClasses[] = {
    {"printable ASCII", "EFD|0000|a-z 0-9 ~", "EFD|0000|a-z 0-9 ~", "EFD|0000|a-z 0-9 ~"},
    {"Latin-1 letters", "ação É ü ñ", "a\xE7\xE3o \xC9 \xFC \xF1", "a\xE7\xE3o \xC9 \xFC \xF1"},
    {"Latin-1 signs and no-break space", "º ª § ° ½\xC2\xA0x", "\xBA \xAA \xA7 \xB0 \xBD\xA0x",
     "\xBA \xAA \xA7 \xB0 \xBD\xA0x"},
    {"euro sign", "€ 10", "\x80 10", "E 10"},
    {"curly quotes", "“a” ‘b’ „c‚",
     "\x93"
     "a\x94 \x91"
     "b\x92 \x84"
     "c\x82",
     "\"a\" 'b' \"c'"},
    {"dashes and bullet", "a–b—c•d",
     "a\x96"
     "b\x97"
     "c\x95"
     "d",
     "a-b-c-d"},
    {"ellipsis, per mille, trade mark", "x… 5‰ ™", "x\x85 5\x89 \x99", "x. 5% T"},
    {"daggers, modifier accents, angle quotes", "† ‡ ˆ ˜ ‹›", "\x86 \x87 \x88 \x98 \x8B\x9B", "+ + ^ ~ <>"},
    {"letters Windows-1252 holds above Latin-1", "Š š Ž ž Œ œ Ÿ ƒ", "\x8A \x9A \x8E \x9E \x8C \x9C \x9F \x83",
     "S s Z z O o Y f"},
    {"letters neither holds", "Łódź ș",
     "L\xF3"
     "dz s",
     "L\xF3"
     "dz s"},
    {"decomposed accents", "Sa\xCC\x83o", "S\xE3o", "S\xE3o"},
    {"emoji and ideographs", "😀 中", "? ?", "? ?"},
    {"malformed UTF-8",
     "a\xFF"
     "b",
     "a?b", "a?b"},
    {"tab", "Sala\t3", "Sala 3", "Sala 3"},
    {"CR and LF", "linha\r\noutra\rmais\n", "linha  outra mais ", "linha  outra mais "},
    {"NUL and other C0 controls", std::string_view("a\0b\x01\x1B\x1F", 6), "a b   ", "a b   "},
    {"DEL",
     "a\x7F"
     "b",
     "a b", "a b"},
    {"C1 controls",
     "a\xC2\x85"
     "b\xC2\x81"
     "c\xC2\x9D"
     "d",
     "a b c d", "a b c d"},
};

TEST(CodePage, EachClassOfCharacterPerCodePage) {
    for (const auto& c : kClasses) {
        EXPECT_EQ(encodeLine(c.utf8, CodePage::Windows1252), c.windows1252) << c.nome;
        EXPECT_EQ(encodeLine(c.utf8, CodePage::Latin1), c.latin1) << c.nome;
    }
}

// Every character gives one byte: a fixed-width line written through either code page keeps its
// width, whatever its text holds.
TEST(CodePage, OneBytePerCharacter) {
    const std::string linha = "50€“x”\t😀Ł\x7F…";
    for (CodePage page : {CodePage::Windows1252, CodePage::Latin1})
        EXPECT_EQ(encodeLine(linha, page).size(), 11u);
}

// A Latin-1 line holds no byte of 0x80-0x9F and no control byte, for every character of the
// Basic Multilingual Plane.
TEST(CodePage, ALatin1LineHoldsNoC1ByteAndNoControl) {
    std::string todos;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (cp < 0x80) {
            todos += static_cast<char>(cp);
        } else if (cp < 0x800) {
            todos += static_cast<char>(0xC0 | (cp >> 6));
            todos += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            todos += static_cast<char>(0xE0 | (cp >> 12));
            todos += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            todos += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    for (CodePage page : {CodePage::Windows1252, CodePage::Latin1}) {
        for (char ch : encodeLine(todos, page)) {
            const auto b = static_cast<unsigned char>(ch);
            EXPECT_FALSE(b < 0x20 || b == 0x7F) << int(b);
            if (page == CodePage::Latin1) {
                EXPECT_FALSE(b >= 0x80 && b <= 0x9F) << int(b);
            }
        }
    }
}

// The copy of a file kept beside it is the text the file holds: each line as written, the line
// ends kept.
TEST(CodePage, AsWrittenKeepsTheLinesAndCleansEachOne) {
    EXPECT_EQ(asWritten("a\tb€\r\nc“d”\r\n", CodePage::Windows1252), "a b€\r\nc“d”\r\n");
    EXPECT_EQ(asWritten("a\tb€\r\nc“d”\r\n", CodePage::Latin1), "a bE\r\nc\"d\"\r\n");
    EXPECT_EQ(asWritten("só\nisto", CodePage::Latin1), "só isto");
}

// The writer writes what encodeLine gives, in its code page; CR LF comes only from the line end.
TEST(CodePage, TheWriterWritesTheLinesInItsCodePage) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("codepage-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string texto = "|0005|Sala\t3 “A”|€ 5|😀|\x1B|";
    for (CodePage page : {CodePage::Windows1252, CodePage::Latin1}) {
        const fs::path arquivo = dir / (page == CodePage::Latin1 ? "latin1.txt" : "cp1252.txt");
        TextFileWriter w(arquivo.string(), page);
        EXPECT_EQ(w.codePage(), page);
        w.writeLine(texto);
        w.write("fim\r\n");
        w.endLine();
        w.commit();
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), encodeLine(texto, page) + "\r\nfim  \r\n");
    }
    EXPECT_EQ(encodeLine(texto, CodePage::Latin1), "|0005|Sala 3 \"A\"|E 5|?| |");
    fs::remove_all(dir);
}

} // namespace
