/*
 * Checks, parses and formats calendar dates as plain year, month and day numbers. parse_date reads
 * the text in one pass and lets is_valid_date decide at the end, so a parsed date exists in the
 * calendar.
 */
#include "common/date_text.h"

#include <QDate>
#include <cstdio>

namespace morvantis {

bool is_valid_date(int year, int month, int day) {
    // The month must be checked before it indexes the table below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = days[month - 1];
    // By this rule 2000 and 2024 are leap years, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap) limit = 29;
    return day <= limit;
}

std::optional<CivilDate> parse_date(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int index = 0;
    int digits = 0;
    char separator = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            parts[index] = parts[index] * 10 + (c - '0');
            // Four digits for the year and two for the others also keep the numbers from
            // overflowing.
            if (++digits > (index == 0 ? 4 : 2)) return std::nullopt;
        } else if ((c == '-' || c == '/') && index < 2 && digits > 0) {
            // Both separators must be the same: "2024-2/5" is refused.
            if (separator && c != separator) return std::nullopt;
            separator = c;
            ++index;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    // Refuses "2024-05", which has one separator, and "2024-05-", which has no day digits.
    if (index != 2 || digits == 0) return std::nullopt;
    if (!is_valid_date(parts[0], parts[1], parts[2])) return std::nullopt;
    return CivilDate{parts[0], parts[1], parts[2]};
}

std::string format_date(const CivilDate& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::string format_date_compact(const CivilDate& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year, date.month, date.day);
    return buffer;
}

CivilDate today() {
    QDate d = QDate::currentDate();
    return CivilDate{d.year(), d.month(), d.day()};
}

}  // namespace morvantis
