#include "platform/db/row_updates.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace morvantis::db {

namespace {

// The most rows one set-based statement lists: a power of two, far below
// the server's limit on parameters for any table's columns.
constexpr std::size_t kMostRowsPerStatement = 256;

}  // namespace

std::size_t padded_rows(std::size_t rows) {
    std::size_t size = 1;
    while (size < rows) size *= 2;
    return size;
}

RowUpdates::RowUpdates(std::string table, std::string key, std::vector<UpdatedColumn> columns)
    : table_(std::move(table)), key_(std::move(key)), columns_(std::move(columns)) {}

void RowUpdates::add(Params row) {
    if (row.size() != columns_.size() + 1) throw std::logic_error("更新" + table_ + "的参数个数不符");
    // Kept as the single-row statement binds them: the key last.
    std::rotate(row.begin(), row.begin() + 1, row.end());
    rows_.push_back(std::move(row));
}

std::string RowUpdates::single_row_sql(const Connection& connection) const {
    std::string sql = "update " + connection.quote_identifier(table_) + " set ";
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::string column = connection.quote_identifier(columns_[c].name);
        sql += (c ? ", " : "") + column + "=" + (columns_[c].null_keeps ? "coalesce(?, " + column + ")" : "?");
    }
    return sql + " where " + connection.quote_identifier(key_) + "=?";
}

std::int64_t RowUpdates::execute(Connection& connection) const {
    if (rows_.empty()) return 0;
    if (connection.round_trips_are_cheap()) return connection.execute_many(single_row_sql(connection), rows_);
    std::vector<Connection::BatchStatement> statements;
    append_to(connection, statements);
    std::int64_t changed = 0;
    for (std::int64_t rows : connection.execute_batch(statements)) changed += rows;
    return changed;
}

void RowUpdates::append_to(const Connection& connection, std::vector<Connection::BatchStatement>& statements) const {
    if (rows_.empty()) return;
    if (connection.round_trips_are_cheap()) {
        const std::string sql = single_row_sql(connection);
        for (const Params& row : rows_) statements.push_back({sql, row});
        return;
    }
    const std::string table = connection.quote_identifier(table_);
    const std::string key = connection.quote_identifier(key_);
    std::vector<std::string> placeholders{connection.typed_parameter(ColumnType::integer())};
    std::string set;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        placeholders.push_back(connection.typed_parameter(columns_[c].type));
        const std::string column = connection.quote_identifier(columns_[c].name);
        const std::string value = "v.column" + std::to_string(c + 2);
        set += (c ? ", " : "") + column + "=" +
               (columns_[c].null_keeps ? "coalesce(" + value + ", " + table + "." + column + ")" : value);
    }
    for (std::size_t first = 0; first < rows_.size(); first += kMostRowsPerStatement) {
        const std::size_t count = std::min(kMostRowsPerStatement, rows_.size() - first);
        const std::size_t size = padded_rows(count);
        Connection::BatchStatement statement;
        // The keys once more, as one array: on a small table the server
        // would otherwise join the list to a scan of every row (and the
        // table grows with each update until it is vacuumed), where the keys
        // find their rows through the table's index.
        statement.sql = "update " + table + " set " + set + " from " +
                        values_rows(static_cast<int>(size), placeholders) + " as v where " + table + "." + key +
                        "=v.column1 and " + table + "." + key + "=any(cast(? as bigint[]))";
        statement.params.reserve(size * placeholders.size() + 1);
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < size; ++i) {
            const Params& row = rows_[first + std::min(i, count - 1)];
            statement.params.push_back(row.back());
            statement.params.insert(statement.params.end(), row.begin(), row.end() - 1);
            if (i < count) keys.push_back(row.back().text());
        }
        statement.params.emplace_back(array_parameter(keys));
        statements.push_back(std::move(statement));
    }
}

}  // namespace morvantis::db
