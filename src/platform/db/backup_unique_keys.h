#pragma once
// Finds, while a backup file is read, two rows of a table that one of its
// unique indexes cannot both hold: their keys are equal as the engines
// compare them (texts without regard to ASCII letter case and trailing
// blanks, database_text_equal; numbers by value; dates as written). A key
// with a null in it equals no other.
//
// Each row leaves a 64-bit hash of each of its keys, eight bytes a row and
// index. At the table's end the hashes are sorted; only where two are equal
// are the table's rows read again and those keys compared whole, so that
// two keys that merely share a hash are no fault.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace morvantis::db {

class UniqueKeys {
public:
    using Hash = std::uint64_t (*)(std::string_view key);
    // `hash` stands in for the usual one (std::hash) where a test makes keys
    // share hashes.
    explicit UniqueKeys(Hash hash = nullptr) : hash_(hash) {}

    // Starts a table. A unique index over the identity column is left out:
    // the identity is unique already (the reader checks its IDs).
    void start(const TableDef& table);
    // Notes the keys of the table's next row.
    void note(const Row& row);

    struct Duplicate {
        const IndexDef* index = nullptr;
        long long first_row = 0;  // counted from 1 in the table
        long long row = 0;
        std::string key;          // the row's key, as a message shows it
    };
    // Called with each of the table's rows again, in order, until it
    // returns false.
    using RowVisitor = std::function<bool(const Row&)>;
    // After the table's last row: the first row whose key an earlier row
    // has, in the file's order, or nullopt. `reread` reads the table's rows
    // again, only when two hashes are equal.
    std::optional<Duplicate> finish(const std::function<void(const RowVisitor&)>& reread);

private:
    // The key of `row` for index `i`, as the engines compare it; false when
    // a field of it is null.
    bool key_of(std::size_t i, const Row& row, std::string& key) const;

    struct Checked {
        const IndexDef* index;
        std::vector<std::size_t> columns;  // positions in the row
        std::vector<std::uint64_t> hashes;
    };
    std::uint64_t hash_of(const std::string& key) const;

    Hash hash_;
    const TableDef* table_ = nullptr;
    std::vector<Checked> checked_;
    std::string key_;
};

}  // namespace morvantis::db
