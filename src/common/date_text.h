#pragma once
// Dates travel and are stored as text "YYYY-MM-DD".
#include <optional>
#include <string>
#include <string_view>

namespace morvantis {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CivilDate&) const = default;
};

bool is_valid_date(int year, int month, int day);
// Parses "YYYY-MM-DD" (also "YYYY-M-D" and "/" as separator, as users type).
std::optional<CivilDate> parse_date(std::string_view text);
std::string format_date(const CivilDate& date);          // "YYYY-MM-DD"
std::string format_date_compact(const CivilDate& date);  // "YYYYMMDD"
CivilDate today();

}  // namespace morvantis
