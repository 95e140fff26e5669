/*
 * Collects names so that spellings differing only in outer blanks or ASCII letter case count as
 * one, and words the refusal of a name that cannot serve as a column or a row key. Names are added
 * first, then sorted, then looked up: sorting renumbers them, so an index taken earlier no longer
 * fits.
 */
#include "ledger/statements/pivot_names.h"

#include <algorithm>

#include "common/text.h"

namespace morvantis::ledger::statements {

namespace {
constexpr int kPivotColumnNameLength = 20;
}

std::string pivot_name_fold(std::string_view value) { return ascii_lower(trim(value)); }

void PivotNames::add(std::string_view value) {
    std::string name = trim(value);
    // A known fold keeps its position, and the spelling lowest in byte order wins, whatever order
    // the names arrive in: "abc" and "ABC" give "ABC".
    auto [found, added] = positions_.emplace(ascii_lower(name), names_.size());
    if (added) names_.push_back(std::move(name));
    else if (name < names_[found->second]) names_[found->second] = std::move(name);
}

void PivotNames::sort() {
    std::vector<std::string> sorted;
    sorted.reserve(names_.size());
    std::size_t position = 0;
    // The map is ordered by the folded spelling: that order is the sort.
    for (auto& [fold, at] : positions_) {
        sorted.push_back(std::move(names_[at]));
        // Writes the new position into the map itself, after the old one was used. Adding "b" then
        // "a" stores b at 0 and a at 1; sorting swaps both.
        at = position++;
    }
    names_ = std::move(sorted);
}

std::optional<std::size_t> PivotNames::index_of(std::string_view value) const {
    auto found = positions_.find(pivot_name_fold(value));
    if (found == positions_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> pivot_column_refusal(std::string_view table, std::string_view name,
                                                const std::vector<std::string>& fixed) {
    const std::string column = "M" + std::string(name);
    const std::string quoted = "“" + std::string(name) + "”";
    // The prefix counts, which leaves 19 characters for the name.
    if (utf8_length(column) > kPivotColumnNameLength)
        return quoted + "加上前缀M超过" + std::to_string(kPivotColumnNameLength) + "个字符，不能作为" +
               std::string(table) + "的列！";
    // A blank inside a name ("Nippon Paint") makes a column like any other;
    // a control character has no place in a caption or a line of the backup.
    bool unfit = std::any_of(column.begin(), column.end(), [](char c) {
        // Without the cast, bytes of Chinese text would be negative where char is signed and pass
        // for control characters.
        return static_cast<unsigned char>(c) < ' ' || c == '\x7f';
    });
    if (unfit) return quoted + "含有控制字符，不能作为" + std::string(table) + "的列！";
    for (auto& other : fixed)
        if (iequals(column, other))
            return quoted + "作为列名与" + std::string(table) + "的列" + other + "重名！";
    return std::nullopt;
}

// The limit itself still fits: with 40, a key of 40 characters passes and one of 41 is refused.
std::optional<std::string> pivot_key_refusal(std::string_view table, std::string_view key, int length) {
    if (utf8_length(key) <= length) return std::nullopt;
    return "“" + std::string(key) + "”超过" + std::to_string(length) + "个字符，不能作为" + std::string(table) +
           "的行！";
}

}  // namespace morvantis::ledger::statements
