#include "platform/core/nls.h"

#include <array>

namespace platform {

namespace {

struct Names {
    std::string_view language;
    std::array<std::string_view, 12> months;
    std::array<std::string_view, 12> monthsShort;
    std::array<std::string_view, 7> days; // Sunday first
    std::array<std::string_view, 7> daysShort;
    int monthWidth;
    int dayWidth;
};

constexpr Names kPortuguese{
    "pt",
    {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO",
     "NOVEMBRO", "DEZEMBRO"},
    {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
    {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"},
    {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"},
    9,
    13,
};

constexpr Names kSpanish{
    "es",
    {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE", "OCTUBRE",
     "NOVIEMBRE", "DICIEMBRE"},
    {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
    {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
    {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"},
    10,
    9,
};

constexpr Names kEnglish{
    "en",
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
     "NOVEMBER", "DECEMBER"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
    {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
    9,
    9,
};

const Names& namesFor(std::string_view language) {
    if (language.size() >= 2) {
        auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
        const char a = lower(language[0]), b = lower(language[1]);
        if (a == 'e' && b == 's') return kSpanish;
        if (a == 'e' && b == 'n') return kEnglish;
    }
    return kPortuguese;
}

} // namespace

std::string_view monthName(int month, bool abbreviated, std::string_view language) {
    if (month < 1 || month > 12) return {};
    const Names& n = namesFor(language);
    const auto i = static_cast<std::size_t>(month - 1);
    return abbreviated ? n.monthsShort[i] : n.months[i];
}

std::string_view dayName(int weekday, bool abbreviated, std::string_view language) {
    if (weekday < 1 || weekday > 7) return {};
    const Names& n = namesFor(language);
    const auto i = static_cast<std::size_t>(weekday - 1);
    return abbreviated ? n.daysShort[i] : n.days[i];
}

int monthNameWidth(std::string_view language) {
    return namesFor(language).monthWidth;
}
int dayNameWidth(std::string_view language) {
    return namesFor(language).dayWidth;
}

NlsSettings& defaultNls() {
    static NlsSettings settings;
    return settings;
}

} // namespace platform
