/*
 * Provides the engine-neutral part of a connection on top of primitives such as query, run_batch
 * and engine_begin. begin, commit and rollback count levels in depth_; the outermost level reaches
 * the engine, and rollback_only_ carries an inner rollback out to it. For bulk data, load_rows
 * cuts chunks for insert_rows, which goes through execute_many or through append_inserts and
 * execute_batch to run_batch. A begin that returns needs exactly one commit, rollback, commit_with
 * or commit_with_rows to end its level.
 */
#include "platform/db/connection.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "common/text.h"
#include "platform/db/bind_marks.h"
#include "platform/db/column_range.h"
#include "platform/db/server.h"

namespace morvantis::db {

void require_writable(const Connection& connection) {
    if (connection.read_only()) throw ReadOnlyRefused();
}

// Returns a copy that the caller owns; require_shared_table_def avoids the copy.
TableDef require_table_def(Connection& connection, std::string_view table) {
    return *require_shared_table_def(connection, table);
}

// A blank name is not looked up and ends in the same NotFound as an unknown table.
std::shared_ptr<const TableDef> require_shared_table_def(Connection& connection, std::string_view table) {
    std::string name = trim(table);
    std::shared_ptr<const TableDef> def;
    if (!name.empty()) def = connection.shared_table_def(name);
    if (!def) throw DbError(DbError::Kind::NotFound, "表" + name + "不存在");
    return def;
}

// The reference points into `table`, so the definition must live as long as the result is used; a
// temporary from require_table_def would be gone too early.
const ColumnDef& require_column_def(const TableDef& table, std::string_view column) {
    std::string name = trim(column);
    const ColumnDef* def = name.empty() ? nullptr : table.column(name);
    if (!def) throw DbError(DbError::Kind::NotFound, "字段" + name + "不是表" + table.name + "的列");
    return *def;
}

// A null result can mean no row, no column or a null in the first field; callers cannot tell these
// apart.
Value Connection::scalar(std::string_view sql, const Params& params) {
    auto result = query(sql, params);
    if (result.rows.empty() || result.rows.front().empty()) return Value();
    return result.rows.front().front();
}

namespace {

// One setting in milliseconds for all connections, atomic because they may wait on different
// threads.
std::atomic<long long> writers_wait_ms{3000};

// A lockout that locks nothing, for a connection that only wraps another.
class MarkedLockout final : public WritersLockout {
public:
    // Holds a reference to the connection's flag, so the lockout must be destroyed before the
    // connection is.
    explicit MarkedLockout(bool& marked) : marked_(marked) { marked_ = true; }
    ~MarkedLockout() override { marked_ = false; }

private:
    bool& marked_;
};

}  // namespace

std::chrono::milliseconds writers_wait() { return std::chrono::milliseconds(writers_wait_ms.load()); }

void set_writers_wait(std::chrono::milliseconds wait) { writers_wait_ms.store(wait.count()); }

// Tries at least once, even with a wait of zero, and throws Busy when an attempt fails at or after
// the deadline. before_retry may be empty; otherwise it runs before each pause.
void Connection::await_writers_share(const std::function<bool()>& attempt,
                                     const std::function<void()>& before_retry) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + writers_wait();
    auto pause = std::chrono::milliseconds(5);
    while (!attempt()) {
        const auto now = Clock::now();
        if (now >= deadline) throw DbError(DbError::Kind::Busy, kWritersLockedOutMessage);
        if (before_retry) before_retry();
        // The pauses run 5, 10, 20, 40, 80 and then 100 ms. Cutting the last one to the time left
        // gives a final attempt at about the deadline instead of sleeping well past it.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

// The wait goes unused, since setting a flag never blocks.
std::unique_ptr<WritersLockout> Connection::lock_out_other_writers(std::chrono::milliseconds) {
    if (in_transaction()) throw DbError(DbError::Kind::Invalid, "写入锁定需要在事务之外进行");
    // Within a lockout of this connection: the outer one holds the lock.
    if (locks_out_writers_) return std::make_unique<WritersLockout>();
    return std::make_unique<MarkedLockout>(locks_out_writers_);
}

void Connection::begin() { begin({}); }

// An inner begin starts nothing in the engine and just adds a level, but it still preloads the
// definitions of the tables it names.
void Connection::begin(const std::vector<std::string>& tables) {
    if (depth_ == 0) {
        // This connection's own lockout keeps others out, not itself.
        if (locks_out_writers_) engine_begin();
        else await_writers_share([&] { return engine_begin_writer(tables); });
        rollback_only_ = false;
    }
    // Counted after the engine has begun: a Busy thrown above leaves depth_ at 0, with nothing to
    // roll back.
    ++depth_;
    if (tables.empty()) return;
    try {
        preload_table_defs(tables);
    } catch (...) {
        // No transaction is left open behind a begin that failed.
        rollback();
        throw;
    }
}

void Connection::commit() {
    if (depth_ == 0) throw DbError(DbError::Kind::Invalid, "没有进行中的事务");
    // An inner commit makes nothing permanent; the outermost level can still undo its work.
    if (depth_ > 1) {
        --depth_;
        return;
    }
    // Cleared before the engine is called, so that if engine_commit throws, the connection counts
    // as outside a transaction and a later rollback() does nothing.
    depth_ = 0;
    // After begin, begin, rollback, commit the depth is 1 and the flag is set: the engine rolls
    // everything back and the caller gets an exception, not a false success.
    if (rollback_only_) {
        rollback_only_ = false;
        engine_rollback();
        throw DbError(DbError::Kind::Statement, "事务已回滚,未能提交");
    }
    engine_commit();
}

void Connection::rollback() {
    // Cleanup code may call this with no transaction open.
    if (depth_ == 0) return;
    if (depth_ > 1) {
        --depth_;
        // Nothing is undone yet. The flag condemns the whole transaction, and statements run until
        // the outermost level ends are lost with it.
        rollback_only_ = true;
        return;
    }
    depth_ = 0;
    rollback_only_ = false;
    engine_rollback();
}

// Runs the statements and ends the current level, whether they succeed or throw. After a throw the
// caller must not roll back that level again: at depth 2 a second rollback would end the outer
// level as well.
std::vector<std::int64_t> Connection::commit_with(const std::vector<BatchStatement>& statements) {
    if (depth_ == 0) throw DbError(DbError::Kind::Invalid, "没有进行中的事务");
    // The engine's combined commit would end the whole transaction, so it is used just for an
    // outermost level that may still commit. Otherwise the statements run first and commit() then
    // counts down, or rolls back and throws if the flag is set.
    if (depth_ > 1 || rollback_only_) {
        std::vector<std::int64_t> changed;
        try {
            changed = execute_batch(statements);
        } catch (...) {
            rollback();
            throw;
        }
        commit();
        return changed;
    }
    // engine_commit_with ends the transaction itself on success and on failure, so the level is
    // given up beforehand.
    depth_ = 0;
    return engine_commit_with(statements);
}

// Like commit_with, but gives back each statement's rows, in the order of the statements. It
// leaves the level ended after a throw in the same way.
std::vector<ResultSet> Connection::commit_with_rows(const std::vector<BatchStatement>& statements) {
    if (depth_ == 0) throw DbError(DbError::Kind::Invalid, "没有进行中的事务");
    if (depth_ > 1 || rollback_only_) {
        std::vector<ResultSet> rows;
        try {
            for (const BatchStatement& statement : statements) rows.push_back(query(statement.sql, statement.params));
        } catch (...) {
            rollback();
            throw;
        }
        commit();
        return rows;
    }
    depth_ = 0;
    return engine_commit_with_rows(statements);
}

// Runs the statements one at a time. All results are read before the commit, and a failing
// statement rolls the transaction back before its exception goes on.
std::vector<ResultSet> Connection::engine_commit_with_rows(const std::vector<BatchStatement>& statements) {
    std::vector<ResultSet> rows;
    try {
        for (const BatchStatement& statement : statements) rows.push_back(query(statement.sql, statement.params));
    } catch (...) {
        engine_rollback();
        throw;
    }
    engine_commit();
    return rows;
}

std::vector<std::int64_t> Connection::engine_commit_with(const std::vector<BatchStatement>& statements) {
    std::vector<std::int64_t> changed;
    try {
        // An empty list skips the batch but still commits what the transaction did before.
        if (!statements.empty())
            changed = run_batch(statements.size(),
                                [&](std::size_t i) { return BatchItem{statements[i].sql, &statements[i].params}; });
    } catch (...) {
        engine_rollback();
        throw;
    }
    engine_commit();
    return changed;
}

// Runs the read at once, so `answer` has been called by the time this returns.
void Connection::read_with_next(BatchStatement read, ReadAnswer answer) { answer(query(read.sql, read.params)); }

void Connection::hold_check(BatchStatement count) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "写入前的检查需要在事务中进行");
    // The statement's first value must be above zero to pass. No row or a null counts as 0 and is
    // refused like a zero.
    const Value allowed = scalar(count.sql, count.params);
    if (allowed.integer().value_or(0) <= 0) throw CheckRefused();
}

// Owners are told apart by address alone. The connection owns the returned object, and null means
// that nothing is kept for this owner.
Connection::Kept* Connection::kept(const void* owner) const {
    for (const auto& [key, kept] : kept_)
        if (key == owner) return kept.get();
    return nullptr;
}

void Connection::keep(const void* owner, std::unique_ptr<Kept> kept) {
    for (auto& [key, existing] : kept_)
        if (key == owner) {
            // Destroys the object kept before, so a pointer that kept() returned earlier for this
            // owner is no longer valid.
            existing = std::move(kept);
            return;
        }
    kept_.emplace_back(owner, std::move(kept));
}

void Connection::make_sure_of_kept() {
    keeps_rows_ = true;
    make_sure_of_kept_definitions();
    for (auto& [owner, kept] : kept_) kept->make_sure(*this);
}

bool Connection::has_table(std::string_view name) {
    for (auto& t : tables())
        if (iequals(t, name)) return true;
    return false;
}

// Appends to `params` in the order of the names, matching the marks. Entries already there would
// shift the binding, so pass it empty.
std::string Connection::insert_sql(std::string_view table, const std::vector<std::pair<std::string, Value>>& values,
                                   Params& params) const {
    std::string sql = "insert into " + quote_identifier(table);
    if (values.empty()) return sql + " default values";
    std::string names;
    for (auto& [name, value] : values) {
        names += (names.empty() ? "" : ",") + quote_identifier(name);
        // A value that cannot be bound exactly throws here; `params` then holds the values before
        // it.
        check_column_parameter(value, table, name);
        params.push_back(value);
    }
    return sql + " (" + names + ") values (" + bind_marks(values.size()) + ")";
}

// Runs one statement text once per row of parameters and adds up the counts. The batch items point
// into `rows` and copy nothing.
std::int64_t Connection::execute_many(std::string_view sql, const std::vector<Params>& rows) {
    if (rows.empty()) return 0;
    auto counts = in_own_transaction(
        [&] { return run_batch(rows.size(), [&](std::size_t i) { return BatchItem{sql, &rows[i]}; }); });
    std::int64_t total = 0;
    for (auto n : counts) total += n;
    return total;
}

std::vector<ResultSet> Connection::query_batch(const std::vector<BatchStatement>& statements) {
    std::vector<ResultSet> results;
    results.reserve(statements.size());
    for (const BatchStatement& statement : statements) results.push_back(query(statement.sql, statement.params));
    return results;
}

std::vector<std::int64_t> Connection::execute_batch(const std::vector<BatchStatement>& statements) {
    if (statements.empty()) return {};
    return in_own_transaction([&] {
        return run_batch(statements.size(),
                         [&](std::size_t i) { return BatchItem{statements[i].sql, &statements[i].params}; });
    });
}

namespace {

// The rows of one multi-row insert at most: a power of two, so that every
// statement is one of a few texts, under both engines' parameter limits
// (32766 on the embedded engine, 65535 on the server engine).
std::size_t rows_per_insert(std::size_t columns) {
    // With 10 columns 512 rows make 5120 parameters and stand; with 100 columns 51200 is too many,
    // so 256 rows with 25600 are used. The result never falls below 1.
    std::size_t most = 512;
    while (most > 1 && most * columns > 30000) most /= 2;
    return most;
}

}  // namespace

namespace {

// "insert into T (a,b) values " and "(?,?)", after checking the rows.
std::pair<std::string, std::string> checked_insert(const Connection& connection, std::string_view table,
                                                   const std::vector<std::string>& columns,
                                                   const std::vector<Row>& rows) {
    if (columns.empty()) throw DbError(DbError::Kind::Invalid, "插入的行没有列: 表" + std::string(table));
    // All rows are checked before any statement text is returned, so a bad row stops the insert
    // before its first statement runs.
    for (auto& row : rows) {
        if (row.size() != columns.size())
            throw DbError(DbError::Kind::Invalid, "插入的行的值个数不符: 表" + std::string(table));
        for (std::size_t i = 0; i < columns.size(); ++i) check_column_parameter(row[i], table, columns[i]);
    }
    std::string head = "insert into " + connection.quote_identifier(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) head += (i ? "," : "") + connection.quote_identifier(columns[i]);
    head += ") values ";
    return {std::move(head), "(" + bind_marks(columns.size()) + ")"};
}

}  // namespace

std::int64_t Connection::insert_rows(std::string_view table, const std::vector<std::string>& columns,
                                     std::vector<Row> rows) {
    if (rows.empty()) return 0;
    // Taken now because the other branch moves the rows away. The result is this number, not a sum
    // of the engine's counts.
    const std::size_t count = rows.size();
    if (round_trips_are_cheap()) {
        auto [head, marks] = checked_insert(*this, table, columns, rows);
        execute_many(head + marks, rows);
    } else {
        std::vector<BatchStatement> statements;
        append_inserts(table, columns, std::move(rows), statements);
        execute_batch(statements);
    }
    return static_cast<std::int64_t>(count);
}

void Connection::append_inserts(std::string_view table, const std::vector<std::string>& columns,
                                std::vector<Row> rows, std::vector<BatchStatement>& statements) const {
    if (rows.empty()) return;
    auto [head, marks] = checked_insert(*this, table, columns, rows);
    // Where a statement costs no round trip, a single-row insert prepared
    // once and bound per row: a statement over many rows keeps a copy of
    // every page it touches until it ends (so that it can fail alone), which
    // for a few dozen rows outgrows memory and goes to a file of its own.
    if (round_trips_are_cheap()) {
        const std::string sql = head + marks;
        for (Row& row : rows) statements.push_back({sql, std::move(row)});
        return;
    }
    // Full statements of the largest size, then the rest in halving sizes.
    std::size_t size = rows_per_insert(columns.size());
    std::size_t next = 0;
    // 1300 rows of 5 columns become statements of 512, 512, 256, 16 and 4 rows. The size only
    // shrinks, and stops at 1 at the latest, so each round makes progress.
    while (next < rows.size()) {
        while (size > rows.size() - next) size /= 2;
        BatchStatement statement;
        statement.sql = head;
        statement.params.reserve(size * columns.size());
        for (std::size_t r = 0; r < size; ++r) {
            statement.sql += (r ? "," : "") + marks;
            // Values go in row by row, the same order as the marks just added.
            for (auto& value : rows[next + r]) statement.params.push_back(std::move(value));
        }
        next += size;
        statements.push_back(std::move(statement));
    }
}

std::int64_t Connection::load_rows(std::string_view table, const std::vector<std::string>& columns,
                                   const RowSource& next) {
    // Chunks of a few megabytes: insert_rows holds each whole.
    constexpr std::size_t kChunkRows = 2000;
    constexpr std::size_t kChunkBytes = 4 << 20;
    // One transaction spans all chunks, and its commit comes after the last of them, so a throw
    // from `next` or from an insert leaves before anything is committed.
    Transaction transaction(*this);
    std::int64_t loaded = 0;
    std::vector<Row> chunk;
    std::size_t bytes = 0;
    Row row;
    while (next(row)) {
        // An estimate of the chunk's memory: a fixed size per value plus the length of its text,
        // if it has one.
        for (const Value& value : row) bytes += sizeof(Value) + (value.text_if() ? value.text_if()->size() : 0);
        chunk.push_back(std::move(row));
        // The old row was moved from; a fresh one gives `next` a known empty state to fill.
        row = Row();
        // Whichever limit is reached first ends the chunk. The test follows the push, so the last
        // row may carry a chunk past 4194304 bytes.
        if (chunk.size() < kChunkRows && bytes < kChunkBytes) continue;
        loaded += insert_rows(table, columns, std::move(chunk));
        chunk.clear();
        bytes = 0;
    }
    // The remaining rows, possibly none, which insert_rows answers with 0.
    loaded += insert_rows(table, columns, std::move(chunk));
    transaction.commit();
    return loaded;
}

// Two rows of {"?", "?"} give (values (?,?),(?,?)). The entries go into the statement verbatim, so
// they must be SQL such as marks or casts, not data.
std::string values_rows(int rows, const std::vector<std::string>& row) {
    std::string one = "(";
    for (std::size_t i = 0; i < row.size(); ++i) one += (i ? "," : "") + row[i];
    one += ")";
    std::string sql = "(values ";
    for (int r = 0; r < rows; ++r) sql += (r ? "," : "") + one;
    return sql + ")";
}

// A quote inside the name is doubled so that it does not end the alias: a"b becomes "a""b".
std::string Connection::quote_alias(std::string_view name) const {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The whole result is in memory before the first row is handed on. Each row is passed as
// modifiable, so a handler may move its values out.
void Connection::query_each(std::string_view sql, const Params& params, const RowHandler& each) {
    ResultSet result = query(sql, params);
    for (Row& row : result.rows) each(result.columns, row);
}

void Connection::query_typed(std::string_view sql, const Params& params, const TypedRowHandler& each) {
    query_each(sql, params, [&](const std::vector<ResultColumn>&, Row& row) { each(ValueRow(row)); });
}

// Each element is quoted, which keeps commas and braces part of its text, and quotes and
// backslashes get a backslash: the values a,b and c"d give {"a,b","c\"d"}. An empty list gives {}.
std::string array_parameter(const std::vector<std::string>& values) {
    std::string text = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += i ? ",\"" : "\"";
        for (char c : values[i]) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + "}";
}

void Connection::create_table(const TableDef& table) {
    // Keeps the table and its indexes together; create_indexes opens a Transaction of its own
    // inside this one and relies on levels being nested.
    Transaction transaction(*this);
    create_bare_table(table);
    create_indexes(table);
    transaction.commit();
}

void Connection::create_indexes(const TableDef& table) {
    if (table.indexes.empty()) return;
    Transaction transaction(*this);
    for (auto& index : table.indexes) create_index(table.name, index);
    transaction.commit();
}

void Connection::create_index(std::string_view table, const IndexDef& index) {
    execute(create_index_sql(table, index));
}

// The columns keep the order of the definition, which matters to which lookups the index can
// serve. An index without columns is refused before any SQL is built.
std::string Connection::create_index_sql(std::string_view table, const IndexDef& index) const {
    if (index.columns.empty())
        throw DbError(DbError::Kind::Invalid, "索引没有列: 表" + std::string(table));
    std::string columns;
    for (auto& column : index.columns) {
        if (!columns.empty()) columns += ", ";
        columns += quote_identifier(column);
    }
    return std::string(index.unique ? "create unique index " : "create index ") +
           quote_identifier(index.name_on(table)) + " on " + quote_identifier(table) + " (" + columns + ")";
}

void Connection::drop_table(std::string_view table) {
    execute("drop table " + quote_identifier(table));
}

std::unique_ptr<Connection> open_connection(std::string_view connection_string) {
    auto info = ConnectionString::parse(connection_string);
    // Checked before open_server, so a string that names no database fails without a server being
    // opened.
    if (trim(info.database).empty())
        throw DbError(DbError::Kind::Connection, "连接字符串中没有指定数据库");
    auto server = open_server(info.data_source);
    return server->connect(info.database);
}

}  // namespace morvantis::db
