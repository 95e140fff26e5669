#pragma once
// The rows of a query with a current position, in place of an updatable
// cursor. It holds no cursor or lock between calls: the rows are read when
// it opens or re-queries, and an edited row is written back to its base
// table by the row's `ID` at update().
//
// The base table is the table that the `ID` column of the select comes from;
// a field written back must be a plain column of that table (an alias such as
// "mc as 帐套名称" counts: it is written to mc).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace morvantis::db {

class Recordset {
public:
    Recordset() = default;
    Recordset(Connection& connection, std::string sql, Params params = {});

    void open(Connection& connection, std::string sql, Params params = {});
    void requery();
    bool is_open() const { return connection_ != nullptr; }
    const std::string& sql() const { return sql_; }

    int field_count() const { return static_cast<int>(result_.columns.size()); }
    const std::string& field_name(int index) const { return result_.columns.at(index).name; }
    int field_index(std::string_view name) const { return result_.column_index(name); }
    const ResultSet& result() const { return result_; }

    int record_count() const { return static_cast<int>(view_.size()); }
    bool eof() const { return position_ >= record_count() && !adding_; }
    bool bof() const { return position_ < 0 || record_count() == 0; }
    int position() const { return position_; }
    void move_first() { position_ = 0; }
    void move_last() { position_ = record_count() - 1; }
    void move_next() { ++position_; }
    void move_previous() { --position_; }
    void move_to(int position) { position_ = position; }

    // The current row's field; throws DbError(NotFound) for an unknown field
    // and DbError(Invalid) without a current row.
    Value value(std::string_view field) const;
    Value value(int field) const;
    void set_value(std::string_view field, Value value);
    void set_value(int field, Value value);

    // A new row that update() inserts; cancel_update() forgets it.
    void add_new();
    void update();
    void cancel_update();
    bool editing() const { return adding_ || !pending_.empty(); }
    // Deletes the current row from its base table.
    void delete_current();

    // Rows not passing the filter are hidden until it is cleared.
    void set_filter(std::function<bool(const Row&)> keep);
    void clear_filter();
    void sort(std::string_view field, bool ascending = true);

    // The base table of write-backs, empty when the select has no `ID`.
    const std::string& base_table() const { return base_table_; }

private:
    void rebuild_view();
    const Row& current_row() const;
    int require_field(std::string_view field) const;
    std::string base_column(int field) const;

    Connection* connection_ = nullptr;
    std::string sql_;
    Params params_;
    ResultSet result_;
    std::vector<int> view_;
    int position_ = 0;
    std::function<bool(const Row&)> filter_;
    std::string base_table_;
    int id_field_ = -1;
    bool adding_ = false;
    Row new_row_;
    std::map<int, Value> pending_;
};

}  // namespace morvantis::db
