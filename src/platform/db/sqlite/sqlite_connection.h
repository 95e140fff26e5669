#pragma once
// The embedded engine: one SQLite file per database.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/connection.h"
#include "platform/db/sqlite/database_lock_file.h"
#include "platform/db/sqlite/insert_rounding.h"

struct sqlite3;
struct sqlite3_stmt;

namespace morvantis::db {

class SqliteConnection final : public Connection {
public:
    // Opens an existing database file; throws DbError(Connection) otherwise,
    // or DbError(Busy) when a drop or move has it for longer than a
    // connection waits (database_lock_file.h).
    SqliteConnection(const std::string& file, const std::string& database, const std::string& connection_string);
    ~SqliteConnection() override;

    Engine engine() const override { return Engine::Embedded; }
    bool round_trips_are_cheap() const override { return true; }
    std::int64_t execute(std::string_view sql, const Params& params) override;
    ResultSet query(std::string_view sql, const Params& params) override;
    void query_each(std::string_view sql, const Params& params, const RowHandler& each) override;
    void query_typed(std::string_view sql, const Params& params, const TypedRowHandler& each) override;
    void execute_script(std::string_view sql) override;
    std::int64_t insert_row(std::string_view table,
                            const std::vector<std::pair<std::string, Value>>& values) override;
    std::vector<std::string> tables() override;
    std::optional<TableDef> table_def(std::string_view table) override;
    std::shared_ptr<const TableDef> shared_table_def(std::string_view table) override;
    std::string create_table_sql(const TableDef& table) const override;
    std::string quote_identifier(std::string_view name) const override;
    // The whole database's: the changes other connections committed
    // (data_version), this connection's own (total_changes) and its schema.
    BatchStatement rows_mark(std::string_view table, std::string_view condition,
                             const Params& params) const override;
    std::string typed_parameter(const ColumnType& type) const override;
    std::string decimal_expression(std::string_view expression, const ColumnType& type, std::string_view table,
                                   std::string_view column) const override;
    void reset_identity(std::string_view table) override {}
    std::unique_ptr<WritersLockout> lock_out_other_writers(std::chrono::milliseconds wait) override;

    // Where the decimal check of a write notes the column that refused a
    // value, so that the statement's failure names it.
    struct RangeNote {
        bool noted = false;
        std::string table;
        std::string column;
    };

    // Prepares the connection handle of a new or opened file: WAL with
    // durable commits, busy timeout, the text collation, the exact sum and
    // the decimal check of the tables' triggers (noting into `note`).
    static void configure(sqlite3* handle, RangeNote* note = nullptr);

    // The mark of the database file's header (its application id), which
    // every connection reads as it opens the file; a statement that would
    // write the file is refused before it runs (sqlite3_stmt_readonly).
    void keep_read_only() override;
    bool read_only() const override { return read_only_; }

protected:
    void create_bare_table(const TableDef& table) override;
    std::vector<std::int64_t> run_batch(std::size_t count, const BatchItems& item) override;
    // True when `sql` is a plain update of bound values and no statement is
    // stepping, so a long run of it may go without the rounding triggers.
    bool runs_without_triggers(std::string_view sql);
    void engine_begin() override;
    void engine_commit() override;
    void engine_rollback() override;
    bool engine_begin_writer(const std::vector<std::string>& tables) override;

private:
    // The application id of a database kept read-only ("MRVR").
    static constexpr std::int32_t kReadOnlyApplicationId = 0x4D525652;
    std::int32_t application_id();
    bool read_only_ = false;
    // The database's use, shared while the connection is open, on its lock
    // file (database_lock_file.h), taken before the engine opens the file.
    std::unique_ptr<sqlite::DatabaseUse> use_;
    // The writers' lock (connection.h) on the same lock file: shared by
    // each write, exclusive for a lockout. The engine's own write lock
    // is taken after it, so that a lockout never waits for a writer that
    // waits for the lockout.
    bool try_writers_share();
    void release_writers_share();
    // Holds the share for one statement that writes outside a transaction.
    class LoneWrite;
    friend class SqliteLockout;
    int writers_fd_ = -1;  // use_'s
    bool writers_share_ = false;

    // The cached statement of the text, prepared the first time.
    sqlite3_stmt* statement(std::string_view sql);
    // The cached statement with `params` bound.
    sqlite3_stmt* prepare(std::string_view sql, const Params& params);
    [[noreturn]] void fail(int code, std::string_view sql);


    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*, SqlTextHash, std::equal_to<>> statements_;
    // The statement run last, with its text: a loop of inserts runs one text
    // over and over, found again by one comparison, without the cache's hash
    // or the schema test. A schema statement never stands here.
    std::string last_sql_;
    sqlite3_stmt* last_statement_ = nullptr;
    // What the caches below hold for it, looked up once: a loop binds and
    // runs it a million times. Valid while last_statement_ is; every change
    // of those caches that could touch it clears last_statement_.
    const std::vector<std::optional<sqlite::DecimalParameter>>* last_decimals_ = nullptr;
    bool last_rounds_ = false;
    // The cached inserts that round their decimals by the columns' types.
    std::unordered_set<sqlite3_stmt*> rounding_statements_;
    // Of those, plain updates whose every decimal is rounded as it is bound.
    std::unordered_set<sqlite3_stmt*> fitted_updates_;
    // Of those, the ones that round their parameters as they are bound: the
    // column of each parameter (by number) that goes straight into one.
    std::unordered_map<sqlite3_stmt*, std::vector<std::optional<sqlite::DecimalParameter>>> decimal_parameters_;
    const std::vector<std::optional<sqlite::DecimalParameter>>* decimal_parameters_of(sqlite3_stmt* stmt) const;
    // The decimal columns of each table (by lower-case name), for them.
    std::unordered_map<std::string, std::vector<ColumnDef>> decimal_columns_;
    std::optional<ColumnType> decimal_type(const std::string& table, const std::string& column);
    void forget_decimal_columns();
    RangeNote range_note_;

    // The catalogue's definitions by lower-case table name, kept while the
    // schema stays at the version they were read at: writers ask for a
    // table's columns with every document, and reading them from the
    // catalogue costs more than the document's own statements.
    std::unordered_map<std::string, std::shared_ptr<const TableDef>> table_defs_;
    std::int64_t table_defs_version_ = -1;
    sqlite3_stmt* schema_version_statement_ = nullptr;
    std::int64_t schema_version();
    std::shared_ptr<const TableDef> read_table_def(std::string_view table);

    // The result columns of each cached statement (names, origins and the
    // scale their declared type keeps), read once and again only when the
    // engine prepared the statement anew for a changed schema.
    struct StatementColumns {
        std::vector<ResultColumn> columns;
        std::vector<int> scales;
    };
    std::unordered_map<sqlite3_stmt*, StatementColumns> statement_columns_;
    const StatementColumns& columns_of(sqlite3_stmt* stmt);
    // The current row of a stepped statement, its numbers as its columns keep them.
    static Row current_row(sqlite3_stmt* stmt, const std::vector<int>& scales);
    void finalize(sqlite3_stmt* stmt);
};

}  // namespace morvantis::db
