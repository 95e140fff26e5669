#pragma once
// Rows a session keeps (Connection::Kept) and makes sure of by a table's
// rows mark (Connection::rows_mark): at each window's opening one read of
// the mark goes with the connection's next round trip (on the server at no
// round trip of its own), and when the mark is not the one the rows were
// read under (a row of the table written, added or deleted by any client,
// by whatever path) the rows kept are forgotten and read anew when next
// asked for. So a change is seen no later than the next time a window opens.
// A connection no window made sure of rows on keeps nothing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace morvantis::db {

class KeptUnderMark : public Connection::Kept {
public:
    explicit KeptUnderMark(std::string table) : table_(std::move(table)) {}
    // Holds the read of the mark for the next round trip (once).
    void make_sure(Connection& connection) override;
    // Before kept rows are used: a check on its way is answered first (in
    // a round trip of its own when nothing else has carried it).
    void await_check(Connection& connection);
    // Whether rows read now may be kept: the mark is known, read before
    // them, and no check is on its way.
    bool may_keep() const { return mark_.has_value() && !checking_; }

protected:
    // The mark changed: the rows kept are forgotten.
    virtual void forget() = 0;

private:
    std::string table_;
    std::optional<Row> mark_;
    bool checking_ = false;
};

// The keeper of `owner` on `connection` of rows of `table`, made by `make`
// the first time (and then made sure of, so that rows read with the next
// round trip may be kept); null when the connection keeps no rows.
template <typename Keeper, typename Make>
Keeper* keeper_of(Connection& connection, const void* owner, std::string_view table, const Make& make) {
    if (!connection.keeps_rows() || connection.rows_mark(table).sql.empty()) return nullptr;
    if (auto* kept = static_cast<Keeper*>(connection.kept(owner))) return kept;
    auto made = make();
    Keeper* keeper = made.get();
    connection.keep(owner, std::move(made));
    keeper->make_sure(connection);
    return keeper;
}

// The rows of `table` (a small table read whole, "select * from <table>",
// in key order), as the session keeps them; read now on a connection that
// keeps none.
ResultSet kept_rows(Connection& connection, std::string_view table);
// The first of those rows (in key order) whose `column` holds `value`, as
// "where column = ?" finds it; nullopt when none does. The columns are the
// result's.
std::optional<Row> kept_row(Connection& connection, std::string_view table, std::string_view column,
                            std::string_view value, std::vector<ResultColumn>* columns = nullptr);

}  // namespace morvantis::db
