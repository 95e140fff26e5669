/*
 * Works in two passes over a table's rows. start resolves each unique index to row positions, note
 * adds one hash per index and null-free key, and finish sorts the hashes, empties them and rereads
 * the rows if some hash repeats. key_of builds the key bytes in both passes, so a hash found in
 * the first can be matched in the second. The table definition is held by pointer and must outlive
 * the work and a returned Duplicate, whose index points into it.
 */
#include "platform/db/backup_unique_keys.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "common/text.h"

namespace morvantis::db {

namespace {

// Copies the value's raw bytes, so T must be trivially copyable; the bytes serve for equality, not
// for ordering.
template <typename T>
void append_bytes(std::string& key, const T& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// A key as a message shows it: its fields' texts, the whole cut short.
std::string shown_key(const Row& row, const std::vector<std::size_t>& columns) {
    constexpr std::size_t kShown = 60;
    std::string text;
    for (std::size_t c : columns) text += (text.empty() ? "" : ", ") + row[c].text();
    if (text.size() <= kShown) return "“" + text + "”";
    // Byte 60 exists, as the text is longer than that. Stepping back over UTF-8 continuation bytes
    // keeps characters whole: with a three-byte character at 59 to 61, end goes from 60 to 59.
    std::size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return "“" + text.substr(0, end) + "…”";
}

}  // namespace

void UniqueKeys::start(const TableDef& table) {
    table_ = &table;
    checked_.clear();
    for (auto& index : table.indexes) {
        if (!index.unique) continue;
        Checked checked{&index, {}, {}};
        bool over_identity = false;
        for (auto& name : index.columns) {
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                if (!iequals(table.columns[c].name, name)) continue;
                checked.columns.push_back(c);
                over_identity = over_identity || table.columns[c].type.kind == ColumnType::Kind::Identity;
                break;
            }
        }
        if (!over_identity) checked_.push_back(std::move(checked));
    }
}

// std::hash promises equal results within one run of the program, which is enough here because the
// hashes do not outlive finish.
std::uint64_t UniqueKeys::hash_of(const std::string& key) const {
    return hash_ ? hash_(key) : std::hash<std::string_view>{}(key);
}

// The values must already have their column's kind, because the typed pointers are dereferenced
// without a check. After false, key holds just the fields before the null.
bool UniqueKeys::key_of(std::size_t i, const Row& row, std::string& key) const {
    key.clear();
    for (std::size_t c : checked_[i].columns) {
        const Value& value = row[c];
        if (value.is_null()) return false;
        // Fixed-width numbers, texts ended by a NUL (which no text holds):
        // the parts of two keys line up.
        switch (table_->columns[c].type.kind) {
        case ColumnType::Kind::Identity:
        case ColumnType::Kind::Integer: append_bytes(key, *value.integer_if()); break;
        // Normalizing gives 1.5 and 1.50 the same units and scale, hence the same bytes.
        case ColumnType::Kind::Decimal: {
            const Decimal number = value.decimal_if()->normalized();
            append_bytes(key, number.units());
            append_bytes(key, number.scale());
            break;
        }
        case ColumnType::Kind::Text: {
            std::string_view text = *value.text_if();
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            // Folding starts at this field. From the key's start it would also change raw number
            // bytes: an integer 65 holds the byte of 'A' and would turn into 97.
            const std::size_t from = key.size();
            key += text;
            for (std::size_t k = from; k < key.size(); ++k)
                if (key[k] >= 'A' && key[k] <= 'Z') key[k] = static_cast<char>(key[k] - 'A' + 'a');
            // Without the terminator the pairs (ab, c) and (a, bc) would both read abc.
            key += '\0';
            break;
        }
        case ColumnType::Kind::Date:
            key += *value.text_if();
            key += '\0';
            break;
        }
    }
    return true;
}

// No row number is stored with a hash, which is why finish has to count the rows again.
void UniqueKeys::note(const Row& row) {
    for (std::size_t i = 0; i < checked_.size(); ++i)
        if (key_of(i, row, key_)) checked_[i].hashes.push_back(hash_of(key_));
}

std::optional<UniqueKeys::Duplicate> UniqueKeys::finish(const std::function<void(const RowVisitor&)>& reread) {
    // The hashes that more than one key has, by index.
    std::vector<std::vector<std::uint64_t>> shared(checked_.size());
    bool any = false;
    for (std::size_t i = 0; i < checked_.size(); ++i) {
        auto& hashes = checked_[i].hashes;
        std::sort(hashes.begin(), hashes.end());
        // In 3,7,7,7,9 adjacent_find stops at the first 7 and upper_bound moves on to 9, so 7 is
        // listed once. The list comes out ascending, as the binary_search below needs.
        for (auto at = hashes.begin(); (at = std::adjacent_find(at, hashes.end())) != hashes.end();) {
            shared[i].push_back(*at);
            at = std::upper_bound(at, hashes.end(), *at);
        }
        any = any || !shared[i].empty();
        hashes = {};
    }
    if (!any) return std::nullopt;
    // Only the keys of those hashes are kept, with the row they came from.
    std::vector<std::unordered_map<std::string, long long>> seen(checked_.size());
    std::optional<Duplicate> found;
    long long number = 0;
    std::string key;
    reread([&](const Row& row) {
        ++number;
        for (std::size_t i = 0; i < checked_.size(); ++i) {
            if (shared[i].empty() || !key_of(i, row, key)) continue;
            if (!std::binary_search(shared[i].begin(), shared[i].end(), hash_of(key))) continue;
            // try_emplace leaves an existing entry alone, so at->second stays the earliest row: a
            // key in rows 2 and 5 gives first_row 2 and row 5.
            auto [at, added] = seen[i].try_emplace(key, number);
            if (added) continue;
            found = Duplicate{checked_[i].index, at->second, number, shown_key(row, checked_[i].columns)};
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace morvantis::db
