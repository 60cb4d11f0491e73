// The Oracle functions every connection has, with Oracle semantics: the empty string is NULL,
// numbers and dates convert with the session's settings, case mapping covers accented letters.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/filetext.h"
#include "platform/core/text.h"
#include "platform/db/internal.h"

namespace platform::db {
namespace detail {

// ---------- small text helpers ----------

std::string upper(std::string_view s) {
    return platform::text::upperAscii(s);
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && platform::text::upperAscii(a) == platform::text::upperAscii(b);
}

bool CiLess::operator()(const std::string& a, const std::string& b) const {
    return upper(a) < upper(b);
}

std::string trim(std::string_view s) {
    return std::string(platform::text::trim(s));
}

namespace {

using platform::text::appendUtf8;
using platform::text::decodeAt;

bool isAlnumCp(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

std::vector<char32_t> chars(std::string_view s) {
    std::vector<char32_t> v;
    v.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        v.push_back(decodeAt(s, i));
    return v;
}

std::string fromChars(const std::vector<char32_t>& v, std::size_t b = 0, std::size_t e = std::string::npos) {
    std::string o;
    if (e > v.size()) e = v.size();
    for (std::size_t i = b; i < e; ++i)
        appendUtf8(o, v[i]);
    return o;
}

} // namespace

std::string utf8Upper(std::string_view s) {
    return platform::text::upper(s);
}
std::string utf8Lower(std::string_view s) {
    return platform::text::lower(s);
}
std::string utf8Initcap(std::string_view s) {
    std::string o;
    bool start = true;
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = decodeAt(s, i);
        bool an = isAlnumCp(c);
        appendUtf8(o, an ? (start ? platform::text::upperOf(c) : platform::text::lowerOf(c)) : c);
        start = !an;
    }
    return o;
}

char categoryOfDeclType(std::string_view decl) {
    std::string u = upper(decl);
    if (u.empty()) return 0;
    if (u.find("CHAR") != std::string::npos || u.find("CLOB") != std::string::npos ||
        u.find("TEXT") != std::string::npos || u.find("LONG") == 0)
        return 'T';
    if (u.find("DATE") != std::string::npos || u.find("TIME") != std::string::npos) return 'D';
    if (u.find("NUM") != std::string::npos || u.find("INT") != std::string::npos ||
        u.find("REAL") != std::string::npos || u.find("FLOA") != std::string::npos ||
        u.find("DOUB") != std::string::npos || u.find("DEC") != std::string::npos)
        return 'N';
    return 0;
}

FieldType fieldTypeOfDeclType(std::string_view decl, int* size) {
    std::string u = upper(decl);
    if (size) *size = 0;
    auto args = [&](int& p, int& s) {
        p = -1;
        s = -1;
        auto b = u.find('(');
        if (b == std::string::npos) return;
        p = std::atoi(u.c_str() + b + 1);
        auto c = u.find(',', b);
        if (c != std::string::npos) s = std::atoi(u.c_str() + c + 1);
    };
    int p, s;
    args(p, s);
    if (u.find("CLOB") != std::string::npos || u.find("LONG") == 0 || u == "TEXT") return FieldType::Memo;
    if (u.find("CHAR") != std::string::npos || u.find("TEXT") != std::string::npos) {
        if (size && p > 0) *size = p;
        return FieldType::String;
    }
    if (u.find("BLOB") != std::string::npos || u.find("RAW") != std::string::npos) return FieldType::Blob;
    if (u.find("DATE") != std::string::npos || u.find("TIME") != std::string::npos)
        return FieldType::DateTime;
    if (u.find("INT") != std::string::npos) return FieldType::Integer;
    if (u.find("NUMBER") == 0 || u.find("NUMERIC") == 0 || u.find("DEC") == 0) {
        if (p > 0 && s <= 0) return FieldType::Integer;
        return FieldType::Float;
    }
    if (u.find("REAL") != std::string::npos || u.find("FLOA") != std::string::npos ||
        u.find("DOUB") != std::string::npos)
        return FieldType::Float;
    if (u.find("BOOL") != std::string::npos) return FieldType::Boolean;
    return FieldType::Unknown;
}

// ---------- values ----------

Variant valueToVariant(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Variant(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        int n = sqlite3_value_bytes(v);
        if (n == 0) return Variant();
        return Variant(std::string(t, static_cast<std::size_t>(n)));
    }
    case SQLITE_BLOB: {
        const char* t = static_cast<const char*>(sqlite3_value_blob(v));
        int n = sqlite3_value_bytes(v);
        return Variant(std::string(t ? t : "", static_cast<std::size_t>(n)));
    }
    default:
        return Variant();
    }
}

Variant columnToVariant(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return Variant(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        int n = sqlite3_column_bytes(st, i);
        if (n == 0) return Variant();
        return Variant(std::string(t, static_cast<std::size_t>(n)));
    }
    case SQLITE_BLOB: {
        const char* t = static_cast<const char*>(sqlite3_column_blob(st, i));
        int n = sqlite3_column_bytes(st, i);
        return Variant(std::string(t ? t : "", static_cast<std::size_t>(n)));
    }
    default:
        return Variant();
    }
}

void resultVariant(sqlite3_context* ctx, const Variant& v) {
    switch (v.type()) {
    case VarType::Null:
        sqlite3_result_null(ctx);
        break;
    case VarType::Smallint:
    case VarType::Integer:
    case VarType::Byte:
    case VarType::Int64:
    case VarType::Boolean:
        sqlite3_result_int64(ctx, v.asInt64());
        break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        sqlite3_result_double(ctx, v.asFloat());
        break;
    case VarType::Date:
        sqlite3_result_double(ctx, v.asDateTime().julian());
        break;
    case VarType::String: {
        std::string s = v.asString();
        if (s.empty())
            sqlite3_result_null(ctx);
        else
            sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void bindVariant(sqlite3_stmt* st, int index, const Variant& v, FieldType declared) {
    switch (v.type()) {
    case VarType::Null:
        sqlite3_bind_null(st, index);
        return;
    case VarType::Smallint:
    case VarType::Integer:
    case VarType::Byte:
    case VarType::Int64:
    case VarType::Boolean:
        sqlite3_bind_int64(st, index, v.asInt64());
        return;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        sqlite3_bind_double(st, index, v.asFloat());
        return;
    case VarType::Date:
        sqlite3_bind_double(st, index, v.asDateTime().julian());
        return;
    case VarType::String: {
        std::string s = v.asString();
        if (s.empty())
            sqlite3_bind_null(st, index);
        else if (declared == FieldType::Blob)
            sqlite3_bind_blob(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// ---------- the functions ----------

namespace {

Connection& connOf(sqlite3_context* ctx) {
    return *static_cast<Connection*>(sqlite3_user_data(ctx));
}

// Raises an Oracle error out of a function: kept on the connection, SQLite gets a marker text.
void fail(sqlite3_context* ctx, const DatabaseError& e) {
    auto& impl = connOf(ctx).impl();
    if (!impl.pendingError) impl.pendingError = std::make_unique<DatabaseError>(e);
    sqlite3_result_error(ctx, e.what(), -1);
}

struct FnFailure {
    DatabaseError error;
};

bool isNull(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}
bool isNum(sqlite3_value* v) {
    int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

std::string rawText(sqlite3_value* v) {
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

// The text of a TEXT value where the engine keeps it, valid while the value is; nothing when the
// value is not a text or holds a byte beyond ASCII, whose characters are then counted one by one.
std::optional<std::string_view> asciiText(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const std::string_view s(t ? t : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
    if (platform::text::asciiRun(s) != s.size()) return std::nullopt;
    return s;
}

void resultText(sqlite3_context* ctx, std::string_view s) {
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

std::string numberText(double d, const NlsSettings& nls) {
    return platform::formatNumber(d, {}, nls);
}

// Oracle's text of a value (implicit TO_CHAR).
std::string textOf(sqlite3_context* ctx, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v), connOf(ctx).nls());
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

std::optional<double> parseNumberText(const std::string& s, const NlsSettings& nls) {
    std::string t = trim(s);
    if (t.empty()) return std::nullopt;
    if (auto d = platform::textToFloat(t, nls.decimalSep)) return d;
    if (nls.decimalSep != '.')
        if (auto d = platform::textToFloat(t, '.')) return d;
    return std::nullopt;
}

double numberOf(sqlite3_context* ctx, sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return static_cast<double>(sqlite3_value_int64(v));
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return sqlite3_value_double(v);
    std::string s = rawText(v);
    if (auto d = parseNumberText(s, connOf(ctx).nls())) return *d;
    throw FnFailure{DatabaseError(ora::InvalidNumber, "invalid number")};
}

std::optional<DateTime> parseDateText(const std::string& s, const NlsSettings& nls) {
    std::string t = trim(s);
    if (auto d = platform::parseDate(t, nls.dateFormat, nls)) return d;
    static const char* masks[] = {"DD/MM/YYYY HH24:MI:SS", "DD/MM/YYYY HH24:MI", "DD/MM/YYYY",
                                  "YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD"};
    for (const char* m : masks)
        if (auto d = platform::parseDate(t, m, nls)) return d;
    return std::nullopt;
}

double dateOf(sqlite3_context* ctx, sqlite3_value* v) {
    if (isNum(v)) return sqlite3_value_double(v);
    std::string s = rawText(v);
    if (auto d = parseDateText(s, connOf(ctx).nls())) return d->julian();
    throw FnFailure{DatabaseError(ora::LiteralMismatch, "literal does not match format string")};
}

void resultNumber(sqlite3_context* ctx, double d) {
    if (std::isnan(d) || std::isinf(d)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<std::int64_t>(d));
    else
        sqlite3_result_double(ctx, d);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

template <Fn F> void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(ctx, argc, argv);
    } catch (const FnFailure& f) {
        fail(ctx, f.error);
    } catch (const DatabaseError& e) {
        fail(ctx, e);
    } catch (const std::exception& e) {
        fail(ctx, DatabaseError(20000, e.what()));
    }
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

// --- session ---
void fSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    DateTime now = DateTime::now();
    // Oracle's SYSDATE has whole seconds.
    double jd = now.julian();
    double secs = std::floor((jd - std::floor(jd)) * 86400.0 + 1e-6);
    sqlite3_result_double(ctx, std::floor(jd) + secs / 86400.0);
}
void fUser(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, connOf(ctx).user());
}
void fNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultVariant(ctx, connOf(ctx).impl().nextval(rawText(argv[0]), rawText(argv[1])));
}
void fCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultVariant(ctx, connOf(ctx).impl().currvalOf(rawText(argv[0]), rawText(argv[1])));
}

// --- conversions ---
void fCv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string cat = rawText(argv[1]);
    char c = cat.empty() ? 0 : cat[0];
    if (c == 'N') {
        if (isNum(v))
            sqlite3_result_value(ctx, v);
        else
            resultNumber(ctx, numberOf(ctx, v));
    } else if (c == 'D') {
        if (isNum(v))
            sqlite3_result_value(ctx, v);
        else
            sqlite3_result_double(ctx, dateOf(ctx, v));
    } else if (c == 'T') {
        if (isNum(v))
            resultText(ctx, textOf(ctx, v));
        else
            sqlite3_result_value(ctx, v);
    } else {
        sqlite3_result_value(ctx, v);
    }
}

bool maskIsNumber(const std::string& mask) {
    bool q = false;
    for (char c : mask) {
        if (c == '"')
            q = !q;
        else if (!q && (c == '9' || c == '0'))
            return true;
    }
    return false;
}

void fToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string kind = rawText(argv[0]);
    sqlite3_value* v = argv[1];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    const NlsSettings& nls = connOf(ctx).nls();
    std::string mask = argc >= 3 && !isNull(argv[2]) ? rawText(argv[2]) : std::string();
    if (argc >= 3 && isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    bool asDate = kind == "D" || (!mask.empty() && !maskIsNumber(mask) && isNum(v) && kind != "N");
    if (asDate) {
        double jd = dateOf(ctx, v);
        resultText(ctx, platform::dateFormatOf(mask, nls).format(DateTime::fromJulian(jd)));
        return;
    }
    if (!isNum(v) && mask.empty()) {
        resultText(ctx, rawText(v));
        return;
    }
    double d = numberOf(ctx, v);
    if (mask.empty() && sqlite3_value_type(v) == SQLITE_INTEGER) {
        resultText(ctx, std::to_string(sqlite3_value_int64(v)));
        return;
    }
    resultText(ctx, platform::numberFormatOf(mask, nls).format(d));
}

void fToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNum(v)) {
        sqlite3_result_double(ctx, sqlite3_value_double(v));
        return;
    }
    const NlsSettings& nls = connOf(ctx).nls();
    std::string s = rawText(v);
    if (argc >= 2 && !isNull(argv[1])) {
        if (auto d = platform::parseDate(trim(s), rawText(argv[1]), nls)) {
            sqlite3_result_double(ctx, d->julian());
            return;
        }
        throw FnFailure{DatabaseError(ora::LiteralMismatch, "literal does not match format string")};
    }
    sqlite3_result_double(ctx, dateOf(ctx, v));
}

void fToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNum(v)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const NlsSettings& nls = connOf(ctx).nls();
    std::string s = trim(rawText(v));
    std::optional<double> d;
    if (argc >= 2 && !isNull(argv[1]))
        d = platform::parseNumber(s, rawText(argv[1]), nls);
    else {
        d = platform::parseNumber(s, {}, nls);
        if (!d) d = parseNumberText(s, nls);
    }
    if (!d) throw FnFailure{DatabaseError(ora::InvalidNumber, "invalid number")};
    resultNumber(ctx, *d);
}

void fDateLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto d = platform::parseDate(rawText(argv[0]), "YYYY-MM-DD", connOf(ctx).nls());
    if (!d) throw FnFailure{DatabaseError(ora::LiteralMismatch, "literal does not match format string")};
    sqlite3_result_double(ctx, d->julian());
}

void fDateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNum(argv[0]))
        resultText(ctx, platform::formatDate(DateTime::fromJulian(sqlite3_value_double(argv[0])), {},
                                             connOf(ctx).nls()));
    else
        sqlite3_result_value(ctx, argv[0]);
}

void fText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultText(ctx, textOf(ctx, argv[0]));
}

void fExtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    CivilDateTime c = DateTime::fromJulian(dateOf(ctx, argv[1])).civil();
    std::string u = upper(rawText(argv[0]));
    int r = u == "YEAR"     ? c.year
            : u == "MONTH"  ? c.month
            : u == "DAY"    ? c.day
            : u == "HOUR"   ? c.hour
            : u == "MINUTE" ? c.minute
            : u == "SECOND" ? c.second
                            : -1;
    if (r < 0) throw FnFailure{DatabaseError(ora::InvalidSql, "invalid EXTRACT field " + u)};
    sqlite3_result_int(ctx, r);
}

// --- null handling ---
void fNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (!isNull(argv[1]))
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_null(ctx);
}
void fNvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* r = isNull(argv[0]) ? argv[2] : argv[1];
    if (isNull(r))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, r);
}

// Oracle's comparison of two non-null values: numerically when both are numbers (or one is a
// number and the other a numeric text), else as text.
int compareValues(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool numeric) {
    if (numeric || (isNum(a) && isNum(b))) {
        double x = numberOf(ctx, a), y = numberOf(ctx, b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string x = textOf(ctx, a), y = textOf(ctx, b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void fDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* e = argv[0];
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        sqlite3_value* s = argv[i];
        bool match;
        if (isNull(e) || isNull(s))
            match = isNull(e) && isNull(s);
        else {
            bool numeric = isNum(e);
            try {
                match = compareValues(ctx, e, s, numeric) == 0;
            } catch (const FnFailure&) {
                match = false;
            }
        }
        if (match) {
            if (isNull(argv[i + 1]))
                sqlite3_result_null(ctx);
            else
                sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc && !isNull(argv[i]))
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

void greatestLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool greatest) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool numeric = isNum(argv[0]);
    int best = 0;
    for (int i = 1; i < argc; ++i) {
        int c = compareValues(ctx, argv[i], argv[best], numeric);
        if (greatest ? c > 0 : c < 0) best = i;
    }
    if (numeric && !isNum(argv[best]))
        resultNumber(ctx, numberOf(ctx, argv[best]));
    else
        sqlite3_result_value(ctx, argv[best]);
}
void fGreatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    greatestLeast(ctx, argc, argv, true);
}
void fLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    greatestLeast(ctx, argc, argv, false);
}

// --- numbers ---
void fDivisor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (!isNull(v) && numberOf(ctx, v) == 0)
        throw FnFailure{DatabaseError(ora::DivisorIsZero, "divisor is equal to zero")};
    sqlite3_result_value(ctx, v);
}
void fRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 2 && !isNum(argv[1]) && !parseNumberText(rawText(argv[1]), connOf(ctx).nls())) {
        // ROUND(date, 'DD'): to the nearest day
        resultNumber(ctx, platform::roundHalfAway(dateOf(ctx, argv[0]), 0));
        return;
    }
    double x = numberOf(ctx, argv[0]);
    int n = argc >= 2 ? static_cast<int>(numberOf(ctx, argv[1])) : 0;
    resultNumber(ctx, platform::roundHalfAway(x, n));
}
// obx_number(x, scale): the value a NUMBER column of that scale stores (the column checks and
// rounding triggers of the DDL).
void fObxNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double x = numberOf(ctx, argv[0]);
    const int scale = static_cast<int>(numberOf(ctx, argv[1]));
    resultNumber(ctx, platform::numberAtScale(x, scale));
}
void fTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc >= 2 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_TEXT &&
        !parseNumberText(rawText(argv[1]), connOf(ctx).nls())) {
        sqlite3_result_double(
            ctx, platform::truncDate(DateTime::fromJulian(dateOf(ctx, argv[0])), rawText(argv[1])).julian());
        return;
    }
    double x =
        sqlite3_value_type(argv[0]) == SQLITE_TEXT ? numberOf(ctx, argv[0]) : sqlite3_value_double(argv[0]);
    int n = argc >= 2 ? static_cast<int>(numberOf(ctx, argv[1])) : 0;
    resultNumber(ctx, platform::truncDecimal(x, n));
}
void fMod(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        std::int64_t a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        sqlite3_result_int64(ctx, b == 0 ? a : a % b);
        return;
    }
    double a = numberOf(ctx, argv[0]), b = numberOf(ctx, argv[1]);
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}
void fAbs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, std::llabs(sqlite3_value_int64(argv[0])));
        return;
    }
    resultNumber(ctx, std::fabs(numberOf(ctx, argv[0])));
}
void fSign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double x = numberOf(ctx, argv[0]);
    sqlite3_result_int(ctx, x > 0 ? 1 : x < 0 ? -1 : 0);
}
void fFloor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, std::floor(numberOf(ctx, argv[0])));
}
void fCeil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, std::ceil(numberOf(ctx, argv[0])));
}
void fPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, std::pow(numberOf(ctx, argv[0]), numberOf(ctx, argv[1])));
}
void fSqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, std::sqrt(numberOf(ctx, argv[0])));
}

// --- text ---
void fConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string s;
    for (int i = 0; i < argc; ++i)
        if (!isNull(argv[i])) s += textOf(ctx, argv[i]);
    resultText(ctx, s);
}
void fUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, utf8Upper(textOf(ctx, argv[0])));
}
void fLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, utf8Lower(textOf(ctx, argv[0])));
}
void fInitcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, utf8Initcap(textOf(ctx, argv[0])));
}
void fLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(text::length(textOf(ctx, argv[0]))));
}
void fLengthb(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(textOf(ctx, argv[0]).size()));
}
void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    double nd = numberOf(ctx, argv[1]);
    if (nd < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    std::size_t n = static_cast<std::size_t>(nd);
    // ASCII text and fill: one byte a character, nothing to compose.
    if (const auto a = asciiText(argv[0])) {
        if (const auto f = argc >= 3 ? asciiText(argv[2]) : std::optional<std::string_view>(" ")) {
            if (a->size() >= n) {
                resultText(ctx, a->substr(0, n));
                return;
            }
            std::string o;
            o.reserve(n);
            if (!left) o += *a;
            for (std::size_t k = 0; k < n - a->size(); ++k)
                o += (*f)[k % f->size()];
            if (left) o += *a;
            resultText(ctx, o);
            return;
        }
    }
    // Counted as a file of a one-byte code page holds the text: composed, nothing that takes no
    // place, so a field padded here keeps its width in the file.
    auto s = chars(text::normalizedForFile(textOf(ctx, argv[0])));
    auto p = chars(argc >= 3 ? textOf(ctx, argv[2]) : std::string(" "));
    if (s.size() >= n) {
        resultText(ctx, fromChars(s, 0, n));
        return;
    }
    std::vector<char32_t> fill;
    for (std::size_t k = 0; fill.size() < n - s.size(); ++k)
        fill.push_back(p[k % p.size()]);
    resultText(ctx, left ? fromChars(fill) + fromChars(s) : fromChars(s) + fromChars(fill));
}
void fLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, true);
}
void fRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, false);
}
void fSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto a = asciiText(argv[0]);
    std::vector<char32_t> s;
    if (!a) s = chars(textOf(ctx, argv[0]));
    long n = static_cast<long>(a ? a->size() : s.size());
    long start = static_cast<long>(std::trunc(numberOf(ctx, argv[1])));
    if (start == 0) start = 1;
    if (start < 0) start = n + start + 1;
    if (start < 1 || start > n) {
        sqlite3_result_null(ctx);
        return;
    }
    long len = n - start + 1;
    if (argc >= 3) {
        double l = numberOf(ctx, argv[2]);
        if (l < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        len = std::min(len, static_cast<long>(std::trunc(l)));
    }
    if (a) {
        resultText(ctx, a->substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len)));
        return;
    }
    resultText(ctx,
               fromChars(s, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(start - 1 + len)));
}
void fInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    auto s = chars(textOf(ctx, argv[0]));
    auto sub = chars(textOf(ctx, argv[1]));
    long pos = argc >= 3 ? static_cast<long>(numberOf(ctx, argv[2])) : 1;
    long occ = argc >= 4 ? static_cast<long>(numberOf(ctx, argv[3])) : 1;
    if (pos == 0 || occ < 1) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    long n = static_cast<long>(s.size()), m = static_cast<long>(sub.size());
    auto matchAt = [&](long i) {
        if (i < 0 || i + m > n) return false;
        for (long k = 0; k < m; ++k)
            if (s[static_cast<std::size_t>(i + k)] != sub[static_cast<std::size_t>(k)]) return false;
        return true;
    };
    if (pos > 0) {
        for (long i = pos - 1; i + m <= n; ++i)
            if (matchAt(i) && --occ == 0) {
                sqlite3_result_int64(ctx, i + 1);
                return;
            }
    } else {
        for (long i = n + pos; i >= 0; --i)
            if (matchAt(i) && --occ == 0) {
                sqlite3_result_int64(ctx, i + 1);
                return;
            }
    }
    sqlite3_result_int(ctx, 0);
}
void fReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = textOf(ctx, argv[0]);
    if (isNull(argv[1])) {
        resultText(ctx, s);
        return;
    }
    std::string a = textOf(ctx, argv[1]);
    std::string b = argc >= 3 && !isNull(argv[2]) ? textOf(ctx, argv[2]) : std::string();
    std::string o;
    std::size_t p = 0;
    for (;;) {
        std::size_t f = s.find(a, p);
        if (f == std::string::npos) break;
        o.append(s, p, f - p);
        o += b;
        p = f + a.size();
    }
    o.append(s, p, std::string::npos);
    resultText(ctx, o);
}
void fTranslate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    auto s = chars(textOf(ctx, argv[0]));
    auto from = chars(textOf(ctx, argv[1]));
    auto to = chars(textOf(ctx, argv[2]));
    std::vector<char32_t> o;
    for (char32_t c : s) {
        std::size_t k = 0;
        while (k < from.size() && from[k] != c)
            ++k;
        if (k == from.size())
            o.push_back(c);
        else if (k < to.size())
            o.push_back(to[k]);
    }
    resultText(ctx, fromChars(o));
}
void trimSet(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left, bool right) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // ASCII text and set: trimmed on the engine's own bytes.
    if (const auto a = asciiText(argv[0])) {
        if (const auto cut = argc >= 2 ? asciiText(argv[1]) : std::optional<std::string_view>(" ")) {
            // A set of one character (the blank of TRIM(x)) is compared with, not searched.
            const auto cortado = [&cut](char c) {
                return cut->size() == 1 ? c == cut->front() : cut->find(c) != std::string_view::npos;
            };
            std::size_t b = 0, e = a->size();
            if (left)
                while (b < e && cortado((*a)[b]))
                    ++b;
            if (right)
                while (e > b && cortado((*a)[e - 1]))
                    --e;
            resultText(ctx, a->substr(b, e - b));
            return;
        }
    }
    auto s = chars(textOf(ctx, argv[0]));
    auto set = chars(argc >= 2 ? textOf(ctx, argv[1]) : std::string(" "));
    auto in = [&](char32_t c) {
        for (char32_t x : set)
            if (x == c) return true;
        return false;
    };
    std::size_t b = 0, e = s.size();
    if (left)
        while (b < e && in(s[b]))
            ++b;
    if (right)
        while (e > b && in(s[e - 1]))
            --e;
    resultText(ctx, fromChars(s, b, e));
}
void fTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimSet(ctx, argc, argv, true, true);
}
void fLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimSet(ctx, argc, argv, true, false);
}
void fRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimSet(ctx, argc, argv, false, true);
}
void fChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string o;
    appendUtf8(o, static_cast<char32_t>(numberOf(ctx, argv[0])));
    resultText(ctx, o);
}

// LIKE as Oracle: case-sensitive, '%' and '_' on characters, optional escape character.
bool likeMatch(const std::vector<char32_t>& p, std::size_t pi, const std::vector<char32_t>& s, std::size_t si,
               char32_t esc, bool hasEsc) {
    while (pi < p.size()) {
        char32_t c = p[pi];
        if (hasEsc && c == esc && pi + 1 < p.size()) {
            if (si >= s.size() || s[si] != p[pi + 1]) return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == '%') {
            while (pi < p.size() && p[pi] == '%')
                ++pi;
            if (pi == p.size()) return true;
            for (std::size_t k = si; k <= s.size(); ++k)
                if (likeMatch(p, pi, s, k, esc, hasEsc)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (c != '_' && c != s[si]) return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}
void fLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, value[, escape])
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    auto p = chars(textOf(ctx, argv[0]));
    auto s = chars(textOf(ctx, argv[1]));
    char32_t esc = 0;
    bool hasEsc = false;
    if (argc >= 3 && !isNull(argv[2])) {
        auto e = chars(textOf(ctx, argv[2]));
        if (!e.empty()) {
            esc = e[0];
            hasEsc = true;
        }
    }
    sqlite3_result_int(ctx, likeMatch(p, 0, s, 0, esc, hasEsc) ? 1 : 0);
}

// --- dates ---
void fLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double jd = dateOf(ctx, argv[0]);
    double frac = jd - std::floor(jd);
    sqlite3_result_double(ctx, platform::lastDayOfMonth(DateTime::fromJulian(jd)).julian() + frac);
}
void fAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    double jd = dateOf(ctx, argv[0]);
    int n = static_cast<int>(std::trunc(numberOf(ctx, argv[1])));
    sqlite3_result_double(ctx, platform::addMonths(DateTime::fromJulian(jd), n).julian());
}
void fMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, platform::monthsBetween(DateTime::fromJulian(dateOf(ctx, argv[0])),
                                              DateTime::fromJulian(dateOf(ctx, argv[1]))));
}

// --- SUM and AVG without binary drift ---
// Each value is taken at its shortest decimal form (1.15 is 115 at scale 2) and added exactly as
// a scaled integer, as Oracle's decimal NUMBER adds; the total becomes a double only at the end,
// so a column of amounts with 2 decimals sums to its decimal total. A value with more than 12
// decimals, or a total beyond 10^36, falls back to compensated (Neumaier) summation.
struct DecimalSum {
    Int128 acc;
    int scale;
    bool inexact;
    bool anyReal;
    std::int64_t count;
    double sum, comp; // compensated double sum, kept alongside
};

constexpr int kMaxSumScale = 12;
constexpr Int128 kMaxSumMagnitude =
    static_cast<Int128>(1000000000000000000LL) * 1000000000000000000LL; // 10^36

Int128 pow10i(int n) {
    Int128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

constexpr double kTwo53 = 9007199254740992.0; // 2^53

} // namespace

bool decimalOfDoubleByText(double d, Int128& mantissa, int& scale) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return false;
    std::string_view t(buf, static_cast<std::size_t>(end - buf));
    bool neg = !t.empty() && t.front() == '-';
    if (neg) t.remove_prefix(1);
    int exp = 0;
    if (auto e = t.find('e'); e != std::string_view::npos) {
        exp = std::atoi(std::string(t.substr(e + 1)).c_str());
        t = t.substr(0, e);
    }
    Int128 m = 0;
    int digits = 0, decimals = 0;
    bool afterDot = false;
    for (char c : t) {
        if (c == '.') {
            afterDot = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (++digits > 30) return false;
        m = m * 10 + (c - '0');
        if (afterDot) ++decimals;
    }
    int sc = decimals - exp;
    if (sc < 0) {
        if (-sc > 20) return false;
        m *= pow10i(-sc);
        sc = 0;
    }
    if (sc > kMaxSumScale || m > kMaxSumMagnitude) return false;
    mantissa = neg ? -m : m;
    scale = sc;
    return true;
}

bool decimalOfDoubleUpTo(double d, int maxScale, Int128& mantissa, int& scale) {
    std::int64_t m = 0;
    if (!platform::shortDecimal(d, std::min(maxScale, kMaxSumScale), m, scale)) return false;
    mantissa = m;
    return true;
}

bool decimalOfDouble(double d, Int128& mantissa, int& scale) {
    return decimalOfDoubleUpTo(d, kMaxSumScale, mantissa, scale) || decimalOfDoubleByText(d, mantissa, scale);
}

double doubleOfDecimalByText(Int128 mantissa, int scale) {
    Int128 a = mantissa < 0 ? -mantissa : mantissa;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
        a /= 10;
    } while (a > 0);
    std::string text = (mantissa < 0 ? "-" : "") + digits + "e-" + std::to_string(scale);
    return std::strtod(text.c_str(), nullptr);
}

// Below 2^53 the total is the core's exact division (platform::doubleOfDecimal).
double doubleOfDecimal(Int128 mantissa, int scale) {
    if (scale >= 0 && scale <= kMaxSumScale && mantissa < static_cast<Int128>(kTwo53) &&
        mantissa > -static_cast<Int128>(kTwo53))
        return platform::doubleOfDecimal(static_cast<std::int64_t>(mantissa), -scale);
    return doubleOfDecimalByText(mantissa, scale);
}

namespace {

void sumAdd(DecimalSum& s, sqlite3_context* ctx, sqlite3_value* v, int sign) {
    double d;
    Int128 m = 0;
    int sc = 0;
    bool exact;
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        std::int64_t i = sqlite3_value_int64(v);
        d = static_cast<double>(i);
        m = i;
        exact = true;
    } else {
        d = numberOf(ctx, v);
        s.anyReal = true;
        // Once a value has been inexact the decimal total is not used again.
        exact = !s.inexact && std::isfinite(d) && decimalOfDouble(d, m, sc);
    }
    s.count += sign;
    // Neumaier: the lost low part of each addition is kept apart.
    double x = sign * d, t = s.sum + x;
    if (std::fabs(s.sum) >= std::fabs(x))
        s.comp += (s.sum - t) + x;
    else
        s.comp += (x - t) + s.sum;
    s.sum = t;
    if (s.inexact) return;
    if (!exact) {
        s.inexact = true;
        return;
    }
    if (sc > s.scale) {
        Int128 f = pow10i(sc - s.scale);
        if (s.acc > kMaxSumMagnitude / f || s.acc < -kMaxSumMagnitude / f) {
            s.inexact = true;
            return;
        }
        s.acc *= f;
        s.scale = sc;
    } else if (sc < s.scale) {
        m *= pow10i(s.scale - sc);
    }
    s.acc += sign * m;
    if (s.acc > kMaxSumMagnitude || s.acc < -kMaxSumMagnitude) s.inexact = true;
}

// The total as a double: the nearest double to the exact decimal total.
double sumValue(const DecimalSum& s) {
    if (s.inexact) return s.sum + s.comp;
    return doubleOfDecimal(s.acc, s.scale);
}

// The engine's aggregate memory is only 8-byte aligned: the state is copied in and out.
void* sumState(sqlite3_context* ctx, bool create) {
    return sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(DecimalSum)) : 0);
}
DecimalSum loadSum(const void* p) {
    DecimalSum s;
    std::memcpy(&s, p, sizeof s);
    return s;
}

template <int Sign> void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return;
    void* p = sumState(ctx, true);
    if (!p) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    DecimalSum s = loadSum(p);
    try {
        sumAdd(s, ctx, argv[0], Sign);
    } catch (const FnFailure& f) {
        fail(ctx, f.error);
    }
    std::memcpy(p, &s, sizeof s);
}

template <bool Average> void sumResult(sqlite3_context* ctx) {
    void* p = sumState(ctx, false);
    if (!p) {
        sqlite3_result_null(ctx);
        return;
    }
    DecimalSum st = loadSum(p);
    const DecimalSum* s = &st;
    if (s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (Average) {
        resultNumber(ctx, sumValue(*s) / static_cast<double>(s->count));
        return;
    }
    // A sum of integers stays an integer while it fits.
    if (!s->anyReal && !s->inexact && s->acc <= INT64_MAX && s->acc >= INT64_MIN) {
        sqlite3_result_int64(ctx, static_cast<std::int64_t>(s->acc));
        return;
    }
    resultNumber(ctx, sumValue(*s));
}

// --- LISTAGG(expr, sep) WITHIN GROUP (ORDER BY keys) ---
// The translator calls obx_listagg(distinct, expr, sep, flags1, key1, flags2, key2, ...):
// flags bit 1 is DESC, bit 2 NULLS FIRST (Oracle's defaults: ASC NULLS LAST, DESC NULLS FIRST).
// NULL values are left out; no value gives NULL; the result is limited to 4000 bytes (ORA-01489).
struct ListaggState {
    struct Item {
        std::string text;
        std::vector<Variant> keys;
    };
    std::vector<Item> items;
    std::vector<int> flags;
    std::string sep;
    bool distinct = false;
    bool failed = false;
};

ListaggState*& listaggSlot(sqlite3_context* ctx, bool create) {
    static ListaggState* none = nullptr;
    auto** p = static_cast<ListaggState**>(
        sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(ListaggState*)) : 0));
    return p ? *p : none;
}

int compareKeys(const Variant& a, const Variant& b) {
    if (a.isNumeric() && b.isNumeric()) {
        double x = a.asFloat(), y = b.asFloat();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string x = a.asString(), y = b.asString();
    return x < y ? -1 : x > y ? 1 : 0;
}

void listaggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    ListaggState*& st = listaggSlot(ctx, true);
    if (!st) st = new ListaggState();
    if (st->failed) return;
    try {
        if (st->items.empty() && st->flags.empty()) {
            st->distinct = sqlite3_value_int(argv[0]) != 0;
            st->sep = textOf(ctx, argv[2]);
            for (int k = 3; k + 1 < argc; k += 2)
                st->flags.push_back(sqlite3_value_int(argv[k]));
        }
        if (isNull(argv[1])) return;
        ListaggState::Item item{textOf(ctx, argv[1]), {}};
        for (int k = 4; k < argc; k += 2)
            item.keys.push_back(valueToVariant(argv[k]));
        st->items.push_back(std::move(item));
    } catch (const FnFailure& f) {
        st->failed = true;
        fail(ctx, f.error);
    }
}

void listaggFinal(sqlite3_context* ctx) {
    ListaggState*& slot = listaggSlot(ctx, false);
    std::unique_ptr<ListaggState> st(slot);
    slot = nullptr;
    if (!st || st->items.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    std::stable_sort(
        st->items.begin(), st->items.end(), [&](const ListaggState::Item& a, const ListaggState::Item& b) {
            for (std::size_t k = 0; k < a.keys.size() && k < st->flags.size(); ++k) {
                bool desc = (st->flags[k] & 1) != 0, nullsFirst = (st->flags[k] & 2) != 0;
                bool an = a.keys[k].isNull() || (a.keys[k].isString() && a.keys[k].asString().empty());
                bool bn = b.keys[k].isNull() || (b.keys[k].isString() && b.keys[k].asString().empty());
                if (an || bn) {
                    if (an && bn) continue;
                    return an ? nullsFirst : !nullsFirst;
                }
                int c = compareKeys(a.keys[k], b.keys[k]);
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    std::string out;
    std::set<std::string> seen;
    bool first = true;
    for (const auto& it : st->items) {
        if (st->distinct && !seen.insert(it.text).second) continue;
        if (!first) out += st->sep;
        out += it.text;
        first = false;
    }
    if (out.size() > 4000) {
        fail(ctx, DatabaseError(1489, "result of string concatenation is too long"));
        return;
    }
    resultText(ctx, out);
}

struct Def {
    const char* name;
    int args;
    Fn fn;
    bool deterministic;
};

} // namespace

void registerOracleFunctions(sqlite3* db, Connection* conn) {
    static const Def defs[] = {
        {"obx_sysdate", 0, guarded<fSysdate>, false},
        {"obx_user", 0, guarded<fUser>, false},
        {"obx_nextval", 2, guarded<fNextval>, false},
        {"obx_currval", 2, guarded<fCurrval>, false},
        {"obx_cv", 2, guarded<fCv>, true},
        {"obx_to_char", 2, guarded<fToChar>, true},
        {"obx_to_char", 3, guarded<fToChar>, true},
        {"obx_to_char", 4, guarded<fToChar>, true},
        {"obx_date_literal", 1, guarded<fDateLiteral>, true},
        {"obx_datetext", 1, guarded<fDateText>, true},
        {"obx_text", 1, guarded<fText>, true},
        {"obx_extract", 2, guarded<fExtract>, true},
        {"obx_concat", -1, guarded<fConcat>, true},
        {"obx_chr", 1, guarded<fChr>, true},
        {"obx_divisor", 1, guarded<fDivisor>, true},
        {"obx_lengthb", 1, guarded<fLengthb>, true},
        {"TO_CHAR", 1, nullptr, true}, // placeholder: the translator always rewrites TO_CHAR
        {"TO_DATE", 1, guarded<fToDate>, true},
        {"TO_DATE", 2, guarded<fToDate>, true},
        {"TO_DATE", 3, guarded<fToDate>, true},
        {"TO_NUMBER", 1, guarded<fToNumber>, true},
        {"TO_NUMBER", 2, guarded<fToNumber>, true},
        {"TO_NUMBER", 3, guarded<fToNumber>, true},
        {"NVL", 2, guarded<fNvl>, true},
        {"NVL2", 3, guarded<fNvl2>, true},
        {"DECODE", -1, guarded<fDecode>, true},
        {"GREATEST", -1, guarded<fGreatest>, true},
        {"LEAST", -1, guarded<fLeast>, true},
        {"obx_number", 2, guarded<fObxNumber>, true},
        {"ROUND", 1, guarded<fRound>, true},
        {"ROUND", 2, guarded<fRound>, true},
        {"TRUNC", 1, guarded<fTrunc>, true},
        {"TRUNC", 2, guarded<fTrunc>, true},
        {"MOD", 2, guarded<fMod>, true},
        {"ABS", 1, guarded<fAbs>, true},
        {"SIGN", 1, guarded<fSign>, true},
        {"FLOOR", 1, guarded<fFloor>, true},
        {"CEIL", 1, guarded<fCeil>, true},
        {"POWER", 2, guarded<fPower>, true},
        {"SQRT", 1, guarded<fSqrt>, true},
        {"UPPER", 1, guarded<fUpper>, true},
        {"LOWER", 1, guarded<fLower>, true},
        {"INITCAP", 1, guarded<fInitcap>, true},
        {"LENGTH", 1, guarded<fLength>, true},
        {"LPAD", 2, guarded<fLpad>, true},
        {"LPAD", 3, guarded<fLpad>, true},
        {"RPAD", 2, guarded<fRpad>, true},
        {"RPAD", 3, guarded<fRpad>, true},
        {"SUBSTR", 2, guarded<fSubstr>, true},
        {"SUBSTR", 3, guarded<fSubstr>, true},
        {"INSTR", 2, guarded<fInstr>, true},
        {"INSTR", 3, guarded<fInstr>, true},
        {"INSTR", 4, guarded<fInstr>, true},
        {"REPLACE", 2, guarded<fReplace>, true},
        {"REPLACE", 3, guarded<fReplace>, true},
        {"TRANSLATE", 3, guarded<fTranslate>, true},
        {"TRIM", 1, guarded<fTrim>, true},
        {"LTRIM", 1, guarded<fLtrim>, true},
        {"LTRIM", 2, guarded<fLtrim>, true},
        {"RTRIM", 1, guarded<fRtrim>, true},
        {"RTRIM", 2, guarded<fRtrim>, true},
        {"LAST_DAY", 1, guarded<fLastDay>, true},
        {"ADD_MONTHS", 2, guarded<fAddMonths>, true},
        {"MONTHS_BETWEEN", 2, guarded<fMonthsBetween>, true},
        {"like", 2, guarded<fLike>, true},
        {"like", 3, guarded<fLike>, true},
    };
    for (const Def& d : defs) {
        if (!d.fn) continue;
        int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, d.name, d.args, flags, conn, d.fn, nullptr, nullptr, nullptr);
    }
    const int aggFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_window_function(db, "SUM", 1, aggFlags, conn, sumStep<1>, sumResult<false>,
                                   sumResult<false>, sumStep<-1>, nullptr);
    sqlite3_create_window_function(db, "AVG", 1, aggFlags, conn, sumStep<1>, sumResult<true>, sumResult<true>,
                                   sumStep<-1>, nullptr);
    sqlite3_create_function_v2(db, "obx_listagg", -1, aggFlags, conn, nullptr, listaggStep, listaggFinal,
                               nullptr);
}

} // namespace detail
} // namespace platform::db
