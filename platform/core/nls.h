#pragma once
// The session's number and date settings (the ERP's sessions: decimal comma, group full stop).
#include <string>
#include <string_view>

namespace platform {

struct NlsSettings {
    char decimalSep = ',';
    char groupSep = '.';
    // Default date mask of the session (TO_CHAR of a date without a mask, date text of a field).
    std::string dateFormat = "DD/MM/YYYY";
    // Language of month and day names: "pt" (Brazilian Portuguese), "es" or "en".
    std::string dateLanguage = "pt";
};

// Month (1..12) and day-of-week (1 = Sunday .. 7 = Saturday) names in capitals, UTF-8,
// in the given language ("pt", "es", "en"; anything else reads as "pt"). `abbreviated`
// gives the MON / DY form ("JAN", "SEG"), else the MONTH / DAY form ("JANEIRO").
std::string_view monthName(int month, bool abbreviated, std::string_view language);
std::string_view dayName(int weekday, bool abbreviated, std::string_view language);
// Width in characters of the longest MONTH / DAY name of a language (Oracle pads to it).
int monthNameWidth(std::string_view language);
int dayNameWidth(std::string_view language);

// Settings of the workstation (the toolkit's format settings): Brazilian by default.
NlsSettings& defaultNls();

} // namespace platform
