#include "platform/core/text.h"
#include "platform/core/filetext.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {

// One UTF-8 character at s[i] (advancing i); an invalid byte comes back as itself, flagged.
char32_t decode(std::string_view s, std::size_t& i, bool& valid) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    valid = true;
    if (c < 0x80) {
        ++i;
        return c;
    }
    const std::size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (n == 0 || i + n >= s.size()) {
        valid = false;
        ++i;
        return c;
    }
    char32_t cp = c & (0x3Fu >> n);
    for (std::size_t k = 1; k <= n; ++k) {
        const unsigned char x = static_cast<unsigned char>(s[i + k]);
        if ((x & 0xC0) != 0x80) {
            valid = false;
            ++i;
            return c;
        }
        cp = (cp << 6) | (x & 0x3Fu);
    }
    i += n + 1;
    return cp;
}

void encode(std::string& o, char32_t cp) {
    if (cp < 0x80) {
        o += static_cast<char>(cp);
    } else if (cp < 0x800) {
        o += static_cast<char>(0xC0 | (cp >> 6));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        o += static_cast<char>(0xE0 | (cp >> 12));
        o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        o += static_cast<char>(0xF0 | (cp >> 18));
        o += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Latin Extended-A: upper and lower case in pairs, even/odd except in 0x139-0x148 and
// 0x179-0x17E, where the upper-case letter is odd.
bool oddUpper(char32_t c) {
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool isLower = oddUpper(c) ? (c % 2 == 0) : (c % 2 == 1);
        if (isLower) return c - 1;
    }
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool isUpper = oddUpper(c) ? (c % 2 == 1) : (c % 2 == 0);
        if (isUpper) return c + 1;
    }
    return c;
}

template <class Map> std::string mapCase(std::string_view s, Map map) {
    std::string o;
    o.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        bool valid = true;
        const char32_t cp = decode(s, i, valid);
        if (!valid)
            o += s[start];
        else
            encode(o, map(cp));
    }
    return o;
}

bool blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether the eight bytes are all printable ASCII (0x20 to 0x7E), or, without `controls`,
// all ASCII.
bool plainWord(std::uint64_t w, bool controls) {
    if (w & kHighBits) return false;
    if (!controls) return true;
    if ((w - kEveryByte * 0x20) & ~w & kHighBits) return false; // a byte below 0x20
    const std::uint64_t del = w ^ (kEveryByte * 0x7F);
    return ((del - kEveryByte) & ~del & kHighBits) == 0; // no byte 0x7F
}

bool isAsciiControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::size_t asciiRun(std::string_view s, bool controls) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (!plainWord(w, controls)) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80 && !(controls && isAsciiControl(p[i])))
        ++i;
    return i;
}

std::string_view trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && blank(s[b]))
        ++b;
    return s.substr(b);
}

std::string_view trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && blank(s[e - 1]))
        --e;
    return s.substr(0, e);
}

std::string_view trim(std::string_view s) {
    return trimRight(trimLeft(s));
}

char32_t decodeAt(std::string_view s, std::size_t& i) {
    bool valid = true;
    return decode(s, i, valid);
}

void appendUtf8(std::string& out, char32_t cp) {
    encode(out, cp);
}

char32_t upperOf(char32_t cp) {
    return toUpper(cp);
}
char32_t lowerOf(char32_t cp) {
    return toLower(cp);
}

std::string digitsOnly(std::string_view s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

std::string delimitedField(std::string_view value, std::string_view separator) {
    if (separator.empty() || value.find(separator) == std::string_view::npos) return std::string(value);
    std::string limpo;
    limpo.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        if (value.compare(i, separator.size(), separator) == 0) {
            limpo += ' ';
            i += separator.size();
        } else {
            limpo += value[i++];
        }
    }
    return limpo;
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string upper(std::string_view s) {
    return mapCase(s, toUpper);
}
std::string lower(std::string_view s) {
    return mapCase(s, toLower);
}

std::string upperAscii(std::string_view s) {
    std::string o(s);
    for (char& c : o)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return o;
}

std::string lowerAscii(std::string_view s) {
    std::string o(s);
    for (char& c : o)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return o;
}

int compareText(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        bool va = true, vb = true;
        const char32_t x = toUpper(decode(a, i, va));
        const char32_t y = toUpper(decode(b, j, vb));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool iequals(std::string_view a, std::string_view b) {
    return compareText(a, b) == 0;
}

namespace {

// Format characters that take no place: zero-width space, non-joiner and joiner, the direction
// marks and embeddings, the word joiner and invisible operators, the byte order mark.
bool zeroWidth(char32_t cp) {
    return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x206F) || cp == 0xFEFF || cp == 0x180E;
}

// Appends a run of valid UTF-8 text, composed, without what takes no place in the file.
void appendNormalized(std::string& out, std::string_view run) {
    const QString composed = QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size()))
                                 .normalized(QString::NormalizationForm_C);
    for (const uint u : composed.toUcs4()) {
        const char32_t cp = static_cast<char32_t>(u);
        if (zeroWidth(cp) || QChar::isMark(u)) continue;
        encode(out, cp);
    }
}

} // namespace

std::string normalizedForFile(std::string_view s) {
    // Characters below U+0300 (lead bytes below 0xCC) neither compose nor vanish.
    std::size_t first = 0;
    while (first < s.size() && static_cast<unsigned char>(s[first]) < 0xCC)
        ++first;
    if (first == s.size()) return std::string(s);
    // The character before it is the letter a mark composes with: it goes through the composition.
    if (first > 0) {
        --first;
        while (first > 0 && (static_cast<unsigned char>(s[first]) & 0xC0) == 0x80)
            --first;
    }
    std::string out(s.substr(0, first));
    out.reserve(s.size());
    // Valid runs go through the composition; an invalid byte is kept as it is, one byte.
    std::size_t inicio = first, i = first;
    while (i < s.size()) {
        std::size_t j = i;
        bool valid = true;
        const char32_t cp = decode(s, j, valid);
        // Surrogates, overlong forms and values past U+10FFFF are invalid bytes too.
        const std::size_t n = j - i;
        if (valid && ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || (n == 2 && cp < 0x80) ||
                      (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000))) {
            valid = false;
            j = i + 1;
        }
        if (valid) {
            i = j;
            continue;
        }
        appendNormalized(out, s.substr(inicio, i - inicio));
        out.append(s.substr(i, j - i));
        i = inicio = j;
    }
    appendNormalized(out, s.substr(inicio));
    return out;
}

} // namespace platform::text
