#pragma once
// The rows of a list query, read only as far as they are looked at.
//
// Opening reads one page (the first rows of the query, with "limit"). When
// the query has more rows, the keys of all its rows (the base table's `ID`,
// in the query's order) are read the first time something needs them: the
// count, a row past the first page, the last row, a filter or a sort. Rows
// are then fetched a page at a time by their keys as they are asked for. So
// opening a list of 100 000 rows costs about as much as opening one of 100,
// and scrolling through it costs one key read plus one read per page.
//
// Like Recordset it holds no cursor or lock between calls, and an edited row
// is written back to its base table by its `ID` at update(). A query without
// an `ID` of a table (a distinct list, a sum) is read whole at once.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::db {

// A write the recordset is about to make, as its write guard sees it.
struct RowWrite {
    enum class Kind { Insert, Update, Delete };
    Kind kind;
    Value key;  // the row's `ID`; null for an insert
    // The base table's columns and what is written into them (an insert's,
    // an update's); none for a delete.
    std::vector<std::pair<std::string, Value>> values = {};
};
// Runs inside the write's own transaction, before its statement: what it
// reads (under a lock it takes) stays so until the write commits. Throws
// WriteRefused to refuse; nothing is written then.
using WriteGuard = std::function<void(Connection& connection, const RowWrite& write)>;
// The same guard as one statement that goes with the write (for
// Connection::hold_check: the count of the rows that allow it, read under
// the guard's lock), so that on the server the guard, the write and the
// commit of a cell take one round trip; nullopt when the guard has nothing
// to check for this write. When the check refuses, the guard itself runs in
// a transaction of its own for its reason, and the write goes on if it
// finds none (the state changed in between).
using WriteCheck = std::function<std::optional<Connection::BatchStatement>(Connection& connection,
                                                                           const RowWrite& write)>;

class PagedRecordset {
public:
    static constexpr int kDefaultPageSize = 200;

    PagedRecordset() = default;
    PagedRecordset(const PagedRecordset&) = delete;
    PagedRecordset& operator=(const PagedRecordset&) = delete;

    // Reads the first page; throws DbError when the query fails.
    void open(Connection& connection, std::string sql, Params params = {}, int page_size = kDefaultPageSize);
    // The select open() runs first for the same query and page size, for a
    // caller that asks for its rows ahead (Connection::prefetch).
    static Connection::BatchStatement first_page_read(std::string_view sql, const Params& params,
                                                      int page_size = kDefaultPageSize);
    // Reads the query again from its first page; the position goes to the first row.
    void requery();
    void close();
    bool is_open() const { return connection_ != nullptr; }
    const std::string& sql() const { return sql_; }
    const Params& params() const { return params_; }
    Connection* connection() const { return connection_; }

    int field_count() const { return static_cast<int>(columns_.size()); }
    const std::string& field_name(int index) const { return columns_.at(index).name; }
    int field_index(std::string_view name) const;
    const std::vector<ResultColumn>& columns() const { return columns_; }
    // The field that carries the base table's `ID`, -1 when there is none.
    int key_field() const { return key_field_; }
    // The base table of write-backs, empty when the select has no `ID`.
    const std::string& base_table() const { return base_table_; }
    // The base table's column behind a field, empty for expressions and
    // columns of other tables.
    std::string base_column(int field) const;

    // Rows known without reading further: the first page until the keys are read.
    int fetched_count() const { return static_cast<int>(view_.size()); }
    // True once every row of the query is counted.
    bool complete() const { return !more_; }
    // Reads the keys of every row (nothing when already complete).
    void complete_keys();
    // The number of rows (after the filter); completes first.
    int record_count();
    // Reads every row (filters and sorts work on all of them).
    void load_all();
    // Row `index` of the view, read with its page when needed.
    const Row& row(int index);
    // Reads of the database so far (first page, keys, pages), for tests and benchmarks.
    int reads() const { return reads_; }

    // --- Current record ---
    bool eof();
    bool bof();
    int position() const { return position_; }
    void move_first() { position_ = 0; }
    void move_last() { position_ = record_count() - 1; }
    void move_next() { ++position_; }
    void move_previous() { --position_; }
    void move_to(int position) { position_ = position; }

    // The current row's field; throws DbError(NotFound) for an unknown field
    // and DbError(Invalid) without a current row.
    Value value(std::string_view field);
    Value value(int field);
    void set_value(std::string_view field, Value value);
    void set_value(int field, Value value);

    // A new row that update() inserts at the end; cancel_update() forgets it.
    void add_new();
    // Writes the pending values back: an insert for a new row, one update
    // statement by `ID` otherwise. On failure the pending values stay, so the
    // caller can cancel_update().
    void update();
    void cancel_update();
    bool editing() const { return adding_ || !pending_.empty(); }
    // Deletes the current row from its base table.
    void delete_current();
    // Shows a row the caller has just stored in the base table (`stored`:
    // the table's columns and one row, as an insert ... returning * gives
    // it) after the others, as reading the query again would (a query that
    // reads its rows in the order they were entered), without reading it:
    // each field from the base column it shows, the current row the new
    // one. False, showing nothing, when a field shows no base column or the
    // row holds no key.
    bool append_stored_row(const ResultSet& stored);
    // The guard every later update, insert and delete passes (kept across
    // open and close); an empty one checks nothing. With `check`, an update
    // on the server sends it with the write (WriteCheck).
    void set_write_guard(WriteGuard guard, WriteCheck check = {}) {
        write_guard_ = std::move(guard);
        write_check_ = std::move(check);
    }

    // Rows not passing the filter are hidden until it is cleared.
    void set_filter(std::function<bool(const Row&)> keep);
    void clear_filter();
    void sort(std::string_view field, bool ascending = true);

protected:
    // Every row is read at the first read, whatever the page size (Recordset).
    bool read_whole_ = false;

private:
    void reset_rows();
    void read_first_page();
    void fetch_page_of(int row_index);
    int require_field(std::string_view field) const;
    const Row& current_row();
    void rebuild_view();
    void apply_sort();

    Connection* connection_ = nullptr;
    std::string sql_;
    Params params_;
    int page_size_ = kDefaultPageSize;
    std::vector<ResultColumn> columns_;
    int key_field_ = -1;
    std::string base_table_;

    // All rows known so far, in query order; a row not yet fetched is empty.
    std::vector<std::optional<Row>> rows_;
    std::vector<Value> keys_;  // parallel to rows_ once the keys are read
    bool keyed_ = false;
    bool more_ = false;  // the query has rows beyond rows_
    std::vector<int> view_;  // indices into rows_, after filter and sort
    std::function<bool(const Row&)> filter_;
    bool sorted_ = false;
    int sort_field_ = -1;
    bool sort_ascending_ = true;
    int position_ = 0;
    int reads_ = 0;

    // The update of the current row with `sql` (its key the last parameter),
    // in one transaction with the guard; false when the guard's check
    // refused it (nothing written).
    bool write_update(const std::string& sql, const Params& params, const Value& key,
                      const std::vector<std::pair<std::string, Value>>& values, bool checked);

    WriteGuard write_guard_;
    WriteCheck write_check_;
    bool adding_ = false;
    Row new_row_;
    std::map<int, Value> pending_;
};

}  // namespace morvantis::db
