#include "platform/inscricao/inscricao.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/core/text.h"

namespace platform::inscricao {
namespace {

// ---------------------------------------------------------------------------
// Arithmetic shared by the states' rules. A registration is worked on as its
// plain text: digits only, except the leading 'P' of São Paulo's rural form.

int digitAt(std::string_view s, std::size_t i) {
    return s[i] - '0';
}

// Sum of the digits from position `from` on, each times its weight.
int weighted(std::string_view s, std::size_t from, std::initializer_list<int> weights) {
    int sum = 0;
    std::size_t i = from;
    for (int w : weights)
        sum += digitAt(s, i++) * w;
    return sum;
}

// Value of the digits [from, from + count) as a number.
std::int64_t numberAt(std::string_view s, std::size_t from, std::size_t count) {
    std::int64_t n = 0;
    for (std::size_t i = from; i < from + count; ++i)
        n = n * 10 + digitAt(s, i);
    return n;
}

// Eleven minus the remainder by 11; 0 when that gives 10 or 11 (remainder 0 or 1).
int mod11(int sum) {
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// Eleven minus the remainder by 11; less 10 when that gives 10 or 11.
int mod11Less10(int sum) {
    const int d = 11 - sum % 11;
    return d >= 10 ? d - 10 : d;
}

// Remainder by 11 of ten times the sum; 0 when it is 10.
int mod11Times10(int sum) {
    const int r = sum * 10 % 11;
    return r == 10 ? 0 : r;
}

// Remainder by 11, its last figure kept (10 gives 0).
int mod11LastFigure(int sum) {
    return sum % 11 % 10;
}

// Ten minus the remainder by 10; 0 when the remainder is 0.
int mod10(int sum) {
    const int r = sum % 10;
    return r == 0 ? 0 : 10 - r;
}

void put(std::string& s, std::size_t i, int digit) {
    s[i] = static_cast<char>('0' + digit);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// ---------------------------------------------------------------------------
// Prefixes and category digits.

bool prefix01(std::string_view s) {
    return startsWith(s, "01");
}
bool prefix03(std::string_view s) {
    return startsWith(s, "03");
}
bool prefix07(std::string_view s) {
    return startsWith(s, "07");
}
bool prefix12(std::string_view s) {
    return startsWith(s, "12");
}
bool prefix15(std::string_view s) {
    return startsWith(s, "15");
}
bool prefix20(std::string_view s) {
    return startsWith(s, "20");
}
bool prefix24(std::string_view s) {
    return startsWith(s, "24");
}

// AL: "24", then the type of company: 0 normal, 3 rural producer, 5 substitute,
// 7 itinerant micro-company, 8 micro-company.
bool fitsAL(std::string_view s) {
    return prefix24(s) && std::string_view("03578").find(s[2]) != std::string_view::npos;
}

// GO: 10, 11, 15 or 20 to 29.
bool fitsGO(std::string_view s) {
    const auto p = numberAt(s, 0, 2);
    return p == 10 || p == 11 || p == 15 || (p >= 20 && p <= 29);
}

// MS: 28, and 50 for the registrations of the newer numbering.
bool fitsMS(std::string_view s) {
    return startsWith(s, "28") || startsWith(s, "50");
}

// TO, 11 digits: the third and fourth digits are the category (01 rural
// producer, 02 industry and commerce, 03 rudimentary companies, 99 the old
// register).
bool fitsTO11(std::string_view s) {
    const auto c = s.substr(2, 2);
    return c == "01" || c == "02" || c == "03" || c == "99";
}

// ---------------------------------------------------------------------------
// Check digits, one routine per form: each writes the form's check digits
// from the other digits.

// AC and DF, 13 digits: two digits by modulus 11.
void fillACDF(std::string& s) {
    put(s, 11, mod11(weighted(s, 0, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    put(s, 12, mod11(weighted(s, 0, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// The 9-digit forms with weights 9 to 2 and modulus 11 (remainder 0 or 1
// gives 0): CE, ES, MA, MS, PA, PB, PI, SC, SE, TO (9 digits).
void fillMod11Weights9to2(std::string& s) {
    put(s, 8, mod11(weighted(s, 0, {9, 8, 7, 6, 5, 4, 3, 2})));
}

// AL and RN (9 digits): ten times the sum, remainder by 11.
void fillMod11Times10Of9(std::string& s) {
    put(s, 8, mod11Times10(weighted(s, 0, {9, 8, 7, 6, 5, 4, 3, 2})));
}

// RN, 10 digits.
void fillRN10(std::string& s) {
    put(s, 9, mod11Times10(weighted(s, 0, {10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// AM: with a sum below 11 the digit is 11 minus the sum, otherwise modulus 11;
// a result of 10 or 11 gives 0.
void fillAM(std::string& s) {
    const int sum = weighted(s, 0, {9, 8, 7, 6, 5, 4, 3, 2});
    int d = sum < 11 ? 11 - sum : mod11(sum);
    if (d >= 10) d = 0;
    put(s, 8, d);
}

// AP: the first eight digits choose the constants p (added to the sum) and d
// (the digit when 11 minus the remainder is 11): 03000001 to 03017000 p = 5,
// d = 0; 03017001 to 03019022 p = 9, d = 1; above, p = 0, d = 0. A result of
// 10 gives 0.
void fillAP(std::string& s) {
    const auto n = numberAt(s, 0, 8);
    int p = 0;
    int d = 0;
    if (n >= 3000001 && n <= 3017000) {
        p = 5;
    } else if (n >= 3017001 && n <= 3019022) {
        p = 9;
        d = 1;
    }
    int dv = 11 - (p + weighted(s, 0, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    if (dv == 10) dv = 0;
    if (dv == 11) dv = d;
    put(s, 8, dv);
}

// BA: the second check digit is computed first and weighs 2 in the first.
// Modulus 10 when the deciding digit is 0, 1, 2, 3, 4, 5 or 8, modulus 11
// (remainder 0 or 1 gives 0) when it is 6, 7 or 9; the deciding digit is the
// first one of the 8-digit form and the second one of the 9-digit form.
int bahiaDigit(char decider, int sum) {
    const bool modulus10 = std::string_view("0123458").find(decider) != std::string_view::npos;
    return modulus10 ? mod10(sum) : mod11(sum);
}

void fillBA8(std::string& s) {
    put(s, 7, bahiaDigit(s[0], weighted(s, 0, {7, 6, 5, 4, 3, 2})));
    put(s, 6, bahiaDigit(s[0], weighted(s, 0, {8, 7, 6, 5, 4, 3}) + digitAt(s, 7) * 2));
}

void fillBA9(std::string& s) {
    put(s, 8, bahiaDigit(s[1], weighted(s, 0, {8, 7, 6, 5, 4, 3, 2})));
    put(s, 7, bahiaDigit(s[1], weighted(s, 0, {9, 8, 7, 6, 5, 4, 3}) + digitAt(s, 8) * 2));
}

// GO: weights 9 to 2, modulus 11; a remainder of 1 gives 1 for the
// registrations 10103105 to 10119997 and 0 for the others.
void fillGO(std::string& s) {
    const int r = weighted(s, 0, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    int dv = 11 - r;
    if (r == 0) {
        dv = 0;
    } else if (r == 1) {
        const auto n = numberAt(s, 0, 8);
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    }
    put(s, 8, dv);
}

// GO: the registration 11094402 is valid with the check digit 0 or 1.
bool exceptionGO(std::string_view s) {
    return s.substr(0, 8) == "11094402" && (s[8] == '0' || s[8] == '1');
}

// MG, 13 digits (3 municipality, 6 number, 2 order, 2 check digits). First
// digit: a 0 is inserted after the municipality, the 12 digits are weighted
// 1, 2, 1, 2, ... from the left, the figures of the products are added and
// the digit is what takes the sum to the next ten. Second digit: the first 12
// digits weighted 2 to 11 from the right (then 2, 3 again), modulus 11.
void fillMG(std::string& s) {
    std::string worked = s.substr(0, 3) + '0' + s.substr(3, 8);
    int sum = 0;
    for (std::size_t i = 0; i < worked.size(); ++i) {
        const int product = digitAt(worked, i) * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    put(s, 11, mod10(sum));
    put(s, 12, mod11(weighted(s, 0, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// MT, 11 digits.
void fillMT(std::string& s) {
    put(s, 10, mod11(weighted(s, 0, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// PR, 10 digits: two digits by modulus 11.
void fillPR(std::string& s) {
    put(s, 8, mod11(weighted(s, 0, {3, 2, 7, 6, 5, 4, 3, 2})));
    put(s, 9, mod11(weighted(s, 0, {4, 3, 2, 7, 6, 5, 4, 3, 2})));
}

// PE, 9 digits (the current numbering): two digits by modulus 11.
void fillPE9(std::string& s) {
    put(s, 7, mod11(weighted(s, 0, {8, 7, 6, 5, 4, 3, 2})));
    put(s, 8, mod11(weighted(s, 0, {9, 8, 7, 6, 5, 4, 3, 2})));
}

// PE, 14 digits (the former register): 11 minus the remainder, less 10 when
// above 9.
void fillPE14(std::string& s) {
    put(s, 13, mod11Less10(weighted(s, 0, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// RJ, 8 digits.
void fillRJ(std::string& s) {
    put(s, 7, mod11(weighted(s, 0, {2, 7, 6, 5, 4, 3, 2})));
}

// RS, 10 digits.
void fillRS(std::string& s) {
    put(s, 9, mod11(weighted(s, 0, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// RO, former 9-digit form: 3 municipality digits (left out of the sum), 5
// company digits, the check digit.
void fillRO9(std::string& s) {
    put(s, 8, mod11Less10(weighted(s, 3, {6, 5, 4, 3, 2})));
}

// RO, 14 digits.
void fillRO14(std::string& s) {
    put(s, 13, mod11Less10(weighted(s, 0, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// RR: weights 1 to 8, modulus 9.
void fillRR(std::string& s) {
    put(s, 8, weighted(s, 0, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
}

// SP, industry and commerce, 12 digits: the ninth and the twelfth digits.
void fillSP(std::string& s) {
    put(s, 8, mod11LastFigure(weighted(s, 0, {1, 3, 4, 5, 6, 7, 8, 10})));
    put(s, 11, mod11LastFigure(weighted(s, 0, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// SP, rural producer: "P", eight digits, the check digit, three digits.
void fillSPRural(std::string& s) {
    put(s, 9, mod11LastFigure(weighted(s, 1, {1, 3, 4, 5, 6, 7, 8, 10})));
}

// TO, 11 digits: the category digits (third and fourth) stay out of the sum.
void fillTO11(std::string& s) {
    const int sum = digitAt(s, 0) * 9 + digitAt(s, 1) * 8 + weighted(s, 4, {7, 6, 5, 4, 3, 2});
    put(s, 10, mod11(sum));
}

// ---------------------------------------------------------------------------
// The forms of each state.

struct Form {
    std::size_t length;                // characters of the plain text
    std::array<std::size_t, 2> checks; // positions of the check digits, ascending
    std::size_t checkCount;
    bool rural;                          // São Paulo's "P" form
    bool (*fits)(std::string_view);      // prefix and category digits (check digits not read)
    void (*fill)(std::string&);          // writes the check digits
    bool (*exception)(std::string_view); // a registration valid whatever its check digit
};

constexpr Form one(std::size_t length, void (*fill)(std::string&), bool (*fits)(std::string_view) = nullptr) {
    return Form{length, {length - 1, 0}, 1, false, fits, fill, nullptr};
}

constexpr Form two(std::size_t length, std::size_t first, std::size_t second, void (*fill)(std::string&),
                   bool (*fits)(std::string_view) = nullptr) {
    return Form{length, {first, second}, 2, false, fits, fill, nullptr};
}

const Form kAC[] = {two(13, 11, 12, fillACDF, prefix01)};
const Form kAL[] = {one(9, fillMod11Times10Of9, fitsAL)};
const Form kAM[] = {one(9, fillAM)};
const Form kAP[] = {one(9, fillAP, prefix03)};
const Form kBA[] = {two(8, 6, 7, fillBA8), two(9, 7, 8, fillBA9)};
const Form kCE[] = {one(9, fillMod11Weights9to2)};
const Form kDF[] = {two(13, 11, 12, fillACDF, prefix07)};
const Form kES[] = {one(9, fillMod11Weights9to2)};
const Form kGO[] = {Form{9, {8, 0}, 1, false, fitsGO, fillGO, exceptionGO}};
const Form kMA[] = {one(9, fillMod11Weights9to2, prefix12)};
const Form kMG[] = {two(13, 11, 12, fillMG)};
const Form kMS[] = {one(9, fillMod11Weights9to2, fitsMS)};
const Form kMT[] = {one(11, fillMT)};
const Form kPA[] = {one(9, fillMod11Weights9to2, prefix15)};
const Form kPB[] = {one(9, fillMod11Weights9to2)};
const Form kPE[] = {two(9, 7, 8, fillPE9), one(14, fillPE14)};
const Form kPI[] = {one(9, fillMod11Weights9to2)};
const Form kPR[] = {two(10, 8, 9, fillPR)};
const Form kRJ[] = {one(8, fillRJ)};
const Form kRN[] = {one(9, fillMod11Times10Of9, prefix20), one(10, fillRN10, prefix20)};
const Form kRO[] = {one(9, fillRO9), one(14, fillRO14)};
const Form kRR[] = {one(9, fillRR, prefix24)};
const Form kRS[] = {one(10, fillRS)};
const Form kSC[] = {one(9, fillMod11Weights9to2)};
const Form kSE[] = {one(9, fillMod11Weights9to2)};
const Form kSP[] = {two(12, 8, 11, fillSP), Form{13, {9, 0}, 1, true, nullptr, fillSPRural, nullptr}};
const Form kTO[] = {one(9, fillMod11Weights9to2), one(11, fillTO11, fitsTO11)};

struct State {
    std::string_view code;
    std::span<const Form> forms;
    std::size_t padFrom = 0; // shorter registrations, from this length on, get
    std::size_t padTo = 0;   // zeros on the left up to this length
};

// MT: a registration with fewer than 11 digits is completed with zeros on the
// left (the former 9-digit numbers keep their check digit).
const State kStates[] = {
    {"AC", kAC}, {"AL", kAL}, {"AM", kAM}, {"AP", kAP}, {"BA", kBA}, {"CE", kCE},        {"DF", kDF},
    {"ES", kES}, {"GO", kGO}, {"MA", kMA}, {"MG", kMG}, {"MS", kMS}, {"MT", kMT, 9, 11}, {"PA", kPA},
    {"PB", kPB}, {"PE", kPE}, {"PI", kPI}, {"PR", kPR}, {"RJ", kRJ}, {"RN", kRN},        {"RO", kRO},
    {"RR", kRR}, {"RS", kRS}, {"SC", kSC}, {"SE", kSE}, {"SP", kSP}, {"TO", kTO},
};

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

const State* findState(std::string_view code) {
    code = platform::text::trim(code);
    if (code.size() != 2) return nullptr;
    const char a = upper(code[0]);
    const char b = upper(code[1]);
    for (const State& st : kStates)
        if (st.code[0] == a && st.code[1] == b) return &st;
    return nullptr;
}

// The plain text of a registration: separators dropped, a leading 'P' kept in
// upper case. Nothing when another character is found.
std::optional<std::string> plain(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '.' || c == '-' || c == '/') continue;
        if (c >= '0' && c <= '9') {
            out.push_back(c);
        } else if ((c == 'P' || c == 'p') && out.empty()) {
            out.push_back('P');
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool isRural(std::string_view s) {
    return !s.empty() && s.front() == 'P';
}

void padLeft(std::string& s, std::size_t from, std::size_t to) {
    if (!isRural(s) && s.size() >= from && s.size() < to) s.insert(0, to - s.size(), '0');
}

} // namespace

bool isKnownState(std::string_view state) {
    return findState(state) != nullptr;
}

Result check(std::string_view registration, std::string_view state) {
    const State* st = findState(state);
    if (st == nullptr) return Result::BadArguments;
    registration = platform::text::trim(registration);
    if (registration.empty()) return Result::BadArguments;

    auto text = plain(registration);
    if (!text) return Result::Invalid;
    std::string& s = *text;
    if (st->padTo != 0) padLeft(s, st->padFrom, st->padTo);

    for (const Form& form : st->forms) {
        if (form.rural != isRural(s) || form.length != s.size()) continue;
        if (form.fits != nullptr && !form.fits(s)) return Result::Invalid;
        if (form.exception != nullptr && form.exception(s)) return Result::Valid;
        std::string expected = s;
        form.fill(expected);
        return expected == s ? Result::Valid : Result::Invalid;
    }
    return Result::Invalid;
}

std::optional<std::string> completeCheckDigits(std::string_view state, std::string_view base) {
    const State* st = findState(state);
    if (st == nullptr) return std::nullopt;
    auto text = plain(platform::text::trim(base));
    if (!text || text->empty()) return std::nullopt;
    std::string& s = *text;
    if (st->padTo != 0) padLeft(s, st->padFrom - 1, st->padTo - 1);

    for (const Form& form : st->forms) {
        if (form.rural != isRural(s) || form.length - form.checkCount != s.size()) continue;
        std::string full = s;
        for (std::size_t i = 0; i < form.checkCount; ++i)
            full.insert(form.checks[i], 1, '0');
        if (form.fits != nullptr && !form.fits(full)) return std::nullopt;
        form.fill(full);
        return full;
    }
    return std::nullopt;
}

} // namespace platform::inscricao
