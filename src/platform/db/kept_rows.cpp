/*
 * Keeps whole small tables per connection and answers row lookups from them. kept_rows finds or
 * makes the table's keeper, waits for a pending mark check, then returns the kept rows or reads
 * them again. The check's callback drops the rows when the mark differs.
 */
#include "platform/db/kept_rows.h"

#include <map>
#include <memory>

#include "common/text.h"
#include "platform/db/key_order.h"

namespace morvantis::db {

void KeptUnderMark::make_sure(Connection& connection) {
    // One check at a time: a second call while the first is held adds nothing.
    if (checking_) return;
    Connection::BatchStatement mark = connection.rows_mark(table_);
    if (mark.sql.empty()) return;
    checking_ = true;
    connection.read_with_next(std::move(mark), [this](const ResultSet& rows) {
        checking_ = false;
        Row now = rows.rows.empty() ? Row() : rows.rows.front();
        // On the first check mark_ is unset, so the new mark is stored even though no rows are
        // kept yet.
        if (mark_ && *mark_ == now) return;
        forget();
        mark_ = std::move(now);
    });
}

void KeptUnderMark::await_check(Connection& connection) {
    if (checking_) connection.send_held();
}

namespace {

// The rows of the small tables a connection keeps, by the table's name in
// lower case.
class KeptTables final : public KeptUnderMark {
public:
    explicit KeptTables(std::string table) : KeptUnderMark(std::move(table)) {}
    std::optional<ResultSet> rows;

protected:
    void forget() override { rows.reset(); }
};

// One keeper a table: the owner is the address of its entry here.
std::map<std::string, char>& table_owners() {
    // Map entries stay at their address as others are added, so an entry's address can serve as a
    // lasting owner key.
    static std::map<std::string, char> owners;
    return owners;
}

}  // namespace

ResultSet kept_rows(Connection& connection, std::string_view table) {
    const std::string name = ascii_lower(trim(table));
    auto read = [&] {
        return connection.query(in_key_order(connection, "select * from " + connection.quote_identifier(name)));
    };
    KeptTables* kept = keeper_of<KeptTables>(connection, &table_owners()[name], name,
                                             [&] { return std::make_unique<KeptTables>(name); });
    if (!kept) return read();
    if (kept->rows) {
        kept->await_check(connection);
        // Tested again because the awaited check may have called forget() and emptied the rows.
        if (kept->rows) return *kept->rows;
    }
    ResultSet rows = read();
    // Rows read while the mark is unknown or a check is pending are returned but not kept, since
    // nothing would tell when they go stale.
    if (kept->may_keep()) kept->rows = rows;
    return rows;
}

std::optional<Row> kept_row(Connection& connection, std::string_view table, std::string_view column,
                            std::string_view value, std::vector<ResultColumn>* columns) {
    ResultSet rows = kept_rows(connection, table);
    const int at = rows.column_index(column);
    if (columns) *columns = rows.columns;
    if (at < 0) throw DbError(DbError::Kind::NotFound, "字段" + std::string(column) + "不是表" + std::string(table) + "的列");
    // kept_rows returned a copy, so moving a row out leaves the kept rows whole. A null never
    // matches, not even an empty value.
    for (Row& row : rows.rows)
        if (!row[at].is_null() && database_text_equal(row[at].text(), value)) return std::move(row);
    return std::nullopt;
}

}  // namespace morvantis::db
