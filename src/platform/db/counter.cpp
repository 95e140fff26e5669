/*
 * Draws the next number from a counter row with one update that returns the new value, and commits
 * only once exactly one row and an integer have come back.
 */
#include "platform/db/counter.h"

namespace morvantis::db {

std::int64_t next_number(Connection& connection, const Counter& counter) {
    // Names cannot be bound as parameters, so they are quoted into the text; the key is bound. A
    // null value column gives coalesce(null, 0) + 1 = 1.
    const std::string value = connection.quote_identifier(counter.value_column);
    // One statement that both engines speak: the row is written (and so
    // locked) before its new value is read.
    const std::string sql = "update " + connection.quote_identifier(counter.table) + " set " + value + " = coalesce(" +
                            value + ", 0) + 1 where " + connection.quote_identifier(counter.key_column) +
                            " = ? returning " + value;
    Transaction transaction(connection);
    auto result = connection.query(sql, {counter.key});
    if (result.rows.empty())
        throw DbError(DbError::Kind::NotFound, "计数器不存在: " + counter.table + " " + counter.key.text());
    // The update has already raised every matching row by now, so this must throw before the
    // commit.
    if (result.rows.size() > 1)
        throw DbError(DbError::Kind::Invalid, "计数器不唯一: " + counter.table + " " + counter.key.text());
    auto number = result.rows.front().front().integer();
    if (!number) throw DbError(DbError::Kind::Invalid, "计数器的值不是整数: " + counter.table);
    transaction.commit();
    return *number;
}

}  // namespace morvantis::db
