#include "erpdb/text.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/core/filetext.h"
#include "platform/core/text.h"

namespace erpdb::text {

namespace {

// Plain letter of an accented Latin-1 letter (U+00C0..U+00FF), 0 when none.
char plainLatin1(char32_t cp) {
    static const char* map = "AAAAAAACEEEEIIII"  // C0-CF
                             "DNOOOOO*OUUUUYTs"  // D0-DF
                             "aaaaaaaceeeeiiii"  // E0-EF
                             "dnooooo/ouuuuyty"; // F0-FF
    if (cp >= 0xC0 && cp <= 0xFF) {
        char c = map[cp - 0xC0];
        return (c == '*' || c == '/') ? 0 : c;
    }
    if (cp == 0xAA) return 'a'; // ª
    if (cp == 0xBA) return 'o'; // º
    return 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(std::string_view s) {
    return std::string(platform::text::trim(s));
}

std::string applyMask(const std::string& digits, std::string_view mask) {
    std::string out;
    std::size_t k = 0;
    for (char m : mask) {
        if (m == '9') {
            if (k >= digits.size()) return digits;
            out += digits[k++];
        } else {
            out += m;
        }
    }
    return k == digits.size() ? out : digits;
}

int mod11Digit(std::string_view digits, int firstWeight, int maxWeight) {
    int sum = 0;
    int w = firstWeight;
    for (char c : digits) {
        sum += (c - '0') * w;
        --w;
        if (w < 2) w = maxWeight;
    }
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

std::string tiraAcento(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        char32_t cp = platform::text::decodeAt(s, i);
        if (char p = plainLatin1(cp)) {
            out += p;
        } else {
            out.append(s.substr(start, i - start));
        }
    }
    return out;
}

std::string soNumero(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string soCaracter(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!(c >= '0' && c <= '9')) out += c;
    return out;
}

std::string retiraEspacos(std::string_view s) {
    std::string out;
    bool pending = false;
    for (char c : s) {
        if (isBlank(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

std::string retiraEspacosEnter(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!isBlank(c)) out += c;
    return out;
}

std::string formataCnpj(std::string_view s) {
    std::string d = soNumero(s);
    std::string t = trim(s);
    if (d.size() == 14 && soCaracter(t).find_first_not_of("./- ") == std::string::npos)
        return applyMask(d, "99.999.999/9999-99");
    if (d.size() == 11 && soCaracter(t).find_first_not_of(".- ") == std::string::npos)
        return applyMask(d, "999.999.999-99");
    return t;
}

std::string formataRgInscricao(std::string_view registration, std::string_view tipoPessoa,
                               std::string_view uf) {
    std::string t = trim(registration);
    if (tipoPessoa != "J") return t;
    std::string d = soNumero(t);
    if (d.empty() || soCaracter(t).find_first_not_of("./- ") != std::string::npos) return t;
    std::string u(uf);
    if (u == "SP" && d.size() == 12) return applyMask(d, "999.999.999.999");
    if (u == "MS" && d.size() == 9) return applyMask(d, "99.999.999-9");
    if (u == "MT" && d.size() == 11) return applyMask(d, "9999999999-9");
    if (u == "SC" && d.size() == 9) return applyMask(d, "999.999.999");
    if (u == "BA" && d.size() == 8) return applyMask(d, "999999-99");
    if (u == "BA" && d.size() == 9) return applyMask(d, "9999999-99");
    if (u == "PA" && d.size() == 9) return applyMask(d, "99-999999-9");
    return d;
}

std::string formataLogradouro(std::string_view address, std::string_view part) {
    static const std::array<std::string_view, 14> types = {
        "RUA",     "R.",      "AV",   "AV.",      "AVENIDA", "ROD",   "ROD.",
        "RODOVIA", "ESTRADA", "EST.", "TRAVESSA", "ALAMEDA", "PRACA", "LARGO"};
    // The address as a file holds it (composed, nothing that takes no place), so that a byte
    // order mark or a zero-width space before the type does not hide it.
    std::string a = retiraEspacos(platform::text::normalizedForFile(address));
    std::string number;
    if (auto comma = a.find(','); comma != std::string::npos) {
        number = soNumero(a.substr(comma + 1));
        a = trim(a.substr(0, comma));
    }
    std::string type;
    if (auto sp = a.find(' '); sp != std::string::npos) {
        std::string first = a.substr(0, sp);
        std::string up;
        for (char c : tiraAcento(first))
            up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (auto t : types)
            if (up == t) {
                type = first;
                a = trim(a.substr(sp + 1));
                break;
            }
    }
    if (part == "T") return type;
    if (part == "L") return a;
    if (part == "N") return number.empty() ? "SN" : number;
    return {};
}

std::string cnpjCheckDigits(std::string_view base12) {
    std::string d(base12);
    int d1 = mod11Digit(d, 5, 9);
    d += static_cast<char>('0' + d1);
    int d2 = mod11Digit(d, 6, 9);
    return {static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
}

std::string cpfCheckDigits(std::string_view base9) {
    std::string d(base9);
    int d1 = mod11Digit(d, 10, 11);
    d += static_cast<char>('0' + d1);
    int d2 = mod11Digit(d, 11, 12);
    return {static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
}

bool isValidCnpj(std::string_view s) {
    std::string d = soNumero(s);
    if (d.size() != 14 || d.find_first_not_of(d[0]) == std::string::npos) return false;
    return cnpjCheckDigits(d.substr(0, 12)) == d.substr(12);
}

bool isValidCpf(std::string_view s) {
    std::string d = soNumero(s);
    if (d.size() != 11 || d.find_first_not_of(d[0]) == std::string::npos) return false;
    return cpfCheckDigits(d.substr(0, 9)) == d.substr(9);
}

} // namespace erpdb::text
