#pragma once
// The names a pivot spreads into columns (departments, brands) and the keys
// of its rows, as the stock-out lines hold them: blanks around removed, and
// spellings that differ in ASCII letter case only taken as one name, as the
// database groups and compares them. Of such spellings the first in byte
// order is kept ("B1" before "b1"), whatever order the database returns.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantis::ledger::statements {

class PivotNames {
public:
    // Notes a value read from the lines; a null value counts as "".
    void add(std::string_view value);
    // Sorts the names by their letter-case-blind spelling; call once, after
    // the last add and before index_of.
    void sort();
    const std::vector<std::string>& names() const { return names_; }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // The position of a value's name; nullopt for a value never added.
    std::optional<std::size_t> index_of(std::string_view value) const;

private:
    std::vector<std::string> names_;
    std::map<std::string, std::size_t> positions_;  // by folded spelling
};

// Trimmed, with ASCII letters folded to lower case.
std::string pivot_name_fold(std::string_view value);

// Why "M" followed by `name` cannot be a column of `table` beside the
// columns `fixed` (its other columns, which it may not repeat whatever the
// letter case): longer than the 20 characters a gridoption field name holds,
// or holding control characters; nullopt when it can. Blanks inside a name
// are kept (the backup file quotes such column names).
std::optional<std::string> pivot_column_refusal(std::string_view table, std::string_view name,
                                                const std::vector<std::string>& fixed);

// Why `key` cannot be a row key of `table` in a key column of `length`
// characters; nullopt when it can.
std::optional<std::string> pivot_key_refusal(std::string_view table, std::string_view key, int length);

}  // namespace morvantis::ledger::statements
