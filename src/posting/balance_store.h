#pragma once
// The stock balance rows (`spdamx`) that one posting moves, read and written
// a set at a time: every row of the operation's warehouse-goods pairs in one
// select (and the goods master of the pairs that have none in another), the
// movements applied in memory by the balance rules (stock_balance.h), then
// one update of every moved row from a list of their figures and one insert
// of the new rows, sent together.
//
// A pair is found as the database compares names: warehouse and goods model
// trimmed, ASCII letter case and trailing blanks ignored; when the table
// holds two rows of one pair, the first by `id` is the one that moves.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"
#include "posting/stock_balance.h"

namespace morvantis::posting {

// How many rows a list of `rows` parameter rows is sent as: the next power
// of two (the last row repeated), so that its statement's text is one of a
// few and stays prepared.
std::size_t padded_rows(std::size_t rows);

// The descriptive columns a new balance row copies from its source (a
// document line, or the product of an assembly or split header).
struct GoodsAttributes {
    std::optional<std::string> pp, gg, sh, jb, dw;
};

struct StoredBalance {
    std::optional<std::int64_t> id;  // nullopt: a new row, not stored yet
    std::string ck;                  // trimmed
    std::string xh;                  // trimmed
    std::string stored_xh;           // the goods model as the stored row spells it
    // New rows only: what they are created with (the goods master's limits,
    // supplier and remark; 0, 0, "", "" without one).
    GoodsAttributes attributes;
    Decimal kcxx, kcsx;
    std::string gys, bz;

    Balance figures;
    std::optional<std::string> rq;  // set when a movement dates the row
    bool moved = false;

    bool is_new() const { return !id; }
};

class BalanceBook {
public:
    // Asks for the row of warehouse and goods (trimmed here); the attributes
    // are those a new row takes when the pair has none.
    void want(const std::string& warehouse, const std::string& goods, const GoodsAttributes& attributes);
    // Reads every wanted pair's row in one statement, and (unless only the
    // stored rows are asked for) the goods master of the pairs without one
    // in another.
    enum class Load { WithMaster, StoredOnly };
    void load(db::Connection& connection, Load what = Load::WithMaster);

    // The row of a wanted pair after load(), stored or new.
    StoredBalance& row(const std::string& warehouse, const std::string& goods);
    // The stored row of a pair, nullptr when it has none (after load()).
    const StoredBalance* stored(const std::string& warehouse, const std::string& goods) const;

    // The statement that stores the moved rows that exist: one update from a
    // list of their figures.
    void append_updates(db::Connection& connection, std::vector<db::Connection::BatchStatement>& statements) const;
    // Inserts the moved rows that are new, in one statement. Returns how many.
    std::int64_t insert_new_rows(db::Connection& connection) const;

private:
    using Key = std::pair<std::string, std::string>;  // folded warehouse, folded goods
    static Key key_of(const std::string& warehouse, const std::string& goods);

    std::map<Key, StoredBalance> rows_;
    std::vector<Key> order_;  // wanted order: new rows are inserted in it
};

}  // namespace morvantis::posting
