#pragma once
// An open connection to one database of the system, on either engine.
//
// User values always travel as bound parameters ("?" placeholders in the
// common dialect); names of tables and columns that come from metadata go
// through quote_identifier or a catalogue check first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection_string.h"
#include "platform/db/errors.h"
#include "platform/db/result.h"
#include "platform/db/table_def.h"

namespace morvantis::db {

class Connection {
public:
    virtual ~Connection() = default;

    virtual Engine engine() const = 0;
    const std::string& database() const { return database_; }
    const std::string& connection_string() const { return connection_string_; }

    // One statement; returns the number of rows changed.
    virtual std::int64_t execute(std::string_view sql, const Params& params = {}) = 0;
    virtual ResultSet query(std::string_view sql, const Params& params = {}) = 0;
    // Several statements separated by ";" with no parameters (schema and seed text).
    virtual void execute_script(std::string_view sql) = 0;
    // Inserts one row and returns the identity `ID` it was given.
    virtual std::int64_t insert_row(std::string_view table,
                                    const std::vector<std::pair<std::string, Value>>& values) = 0;

    // The first column of the first row, or null when there is no row.
    Value scalar(std::string_view sql, const Params& params = {});

    // Transactions nest: only the outermost begin and commit reach the
    // engine; a rollback at any depth rolls the whole transaction back.
    void begin();
    void commit();
    void rollback();
    bool in_transaction() const { return depth_ > 0; }

    // Inside a transaction: keeps other writers of the table waiting until
    // this transaction ends, so a read-then-write of it (a counter row that
    // may have to be made first) cannot interleave with another client's.
    // The embedded engine already serialises every writer from the
    // transaction's start; the server engine locks the table.
    virtual void lock_table_for_update(std::string_view table) {}

    // Catalogue.
    virtual std::vector<std::string> tables() = 0;
    bool has_table(std::string_view name);
    virtual std::optional<TableDef> table_def(std::string_view table) = 0;

    // Dialect helpers: the only places where the two engines differ.
    virtual std::string create_table_sql(const TableDef& table) const = 0;
    virtual std::string quote_identifier(std::string_view name) const = 0;
    // After rows were inserted with explicit `ID`s, the next generated `ID`
    // continues after the largest.
    virtual void reset_identity(std::string_view table) = 0;
    // Creates the table, then its indexes, in one transaction.
    void create_table(const TableDef& table);
    // Creates the indexes of `table` on the existing table of that name (after
    // its rows were loaded, which is faster than keeping them up to date row
    // by row). An index's name is IndexDef::name_on the table.
    void create_indexes(const TableDef& table);
    void create_index(std::string_view table, const IndexDef& index);
    void drop_table(std::string_view table);

protected:
    // The table alone; an engine may add what its columns need beyond the
    // DDL (the embedded engine rounds decimals to their column's scale on write).
    virtual void create_bare_table(const TableDef& table) { execute(create_table_sql(table)); }

    // "insert into T (a,b) values (?,?)" for the named values, which are
    // appended to `params`; "default values" when there are none.
    std::string insert_sql(std::string_view table, const std::vector<std::pair<std::string, Value>>& values,
                           Params& params) const;

    virtual void engine_begin() = 0;
    virtual void engine_commit() = 0;
    virtual void engine_rollback() = 0;

    std::string database_;
    std::string connection_string_;

private:
    int depth_ = 0;
    bool rollback_only_ = false;
};

// The catalogue's definition of a table (name trimmed, letter case ignored);
// throws DbError(NotFound) "表<name>不存在" when there is none.
TableDef require_table_def(Connection& connection, std::string_view table);
// A column of the table (name trimmed, letter case ignored); throws
// DbError(NotFound) "字段<column>不是表<table>的列" when there is none.
const ColumnDef& require_column_def(const TableDef& table, std::string_view column);

// Opens a connection from the system's connection text; throws DbError
// (Kind::Connection) when the database cannot be reached.
std::unique_ptr<Connection> open_connection(std::string_view connection_string);

// Commits on commit(), rolls back when it goes out of scope otherwise.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                connection_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        done_ = true;
        connection_.commit();
    }
    void rollback() {
        done_ = true;
        connection_.rollback();
    }

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace morvantis::db
