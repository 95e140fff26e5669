#pragma once
// The field metadata table `gridoption`: one row per field of a table, a
// window or a grid, grouped into row sets by `tablename` and ordered by `xh`.
// A Layout is the row set of one table; the select lists, the caption-to-
// column map, the header slots and the table definitions are derived from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::metadata {

// The class of a field by the first character of its trimmed `fieldtype`,
// compared case-sensitively: "N" number, "D" date, "V" text, anything else other.
enum class FieldClass { Number, Date, Text, Other };
FieldClass field_class_of(std::string_view fieldtype);

// `formname` of the rows of a line-grid layout.
inline constexpr const char* kLineLayoutFormName = "单据增加";
// `formname` of the rows the pivot reports write for their own tables.
inline constexpr const char* kPivotReportFormName = "我的报表";

struct GridOptionRow {
    int xh = 0;
    std::string formname;
    std::string gridname;
    std::string tablename;
    std::string gridcaption;
    std::string fieldname;
    std::string fieldtype;
    bool vshow = false;
    bool appnull = false;
    bool onlyone = false;
    bool appreadonly = false;
    std::optional<std::string> xz;  // null: no lookup; any text, even empty: a lookup button
    std::string calc;
    std::string calc1;
    std::string calc2;
    std::string xzfieldname;
    std::string xzfieldname1;
    std::string mr_data;
    std::optional<std::string> show_module;
    std::string printstring;
    std::string appoption;
    std::optional<int> bmlength;
    std::string someonly;
    std::string somewhere;
    std::string login_id;
    std::int64_t id = 0;

    FieldClass field_class() const { return field_class_of(fieldtype); }
    // The trimmed caption and column name.
    std::string caption() const;
    std::string column() const;
    // Character `position` (from 1) of the trimmed `show_module`, 0 when absent.
    char show_module_at(int position) const;
    // The decimals a number field shows: six with "1" at position 2 of
    // `show_module`, two with anything else.
    int display_places() const;
    // Its number format ("0.00", "0.000000"); empty for a field that is no number.
    std::string display_format() const;
    // A number field with a footer total on list windows ("2" at position 1).
    bool has_footer_total() const;
    // Taken into the select lists: every field but a number field whose
    // `show_module` lacks "0" or "1" at position 2.
    bool in_select_list() const;
    // A lookup that opens the pick list: `xz` not null and not a pull field ("#...").
    bool has_lookup_button() const;
    bool is_pull_field() const;
    bool is_line_layout_row() const;
};

class Layout {
public:
    Layout() = default;
    // The row set of `table` in `xh` order (trailing blanks and letter case
    // of the name do not matter); empty when there is none. Read as it is
    // now, for what writes from it.
    static Layout load(db::Connection& connection, std::string_view table);
    // The same, as the session keeps it once a window made sure of its
    // layouts (kept_layouts.h), for what shows, checks and computes from it;
    // read as load reads it on a connection that keeps none.
    static Layout kept(db::Connection& connection, std::string_view table);
    // Asks ahead for the rows of a layout the session does not keep yet, to
    // go with the connection's next round trip (db::Connection::prefetch),
    // for a window that reads several at once.
    static void ask_ahead(db::Connection& connection, std::string_view table);
    // Every row set's name, in name order.
    static std::vector<std::string> row_set_names(db::Connection& connection);
    // The row sets of a table group (`login_id`), in name order.
    static std::vector<std::string> group_members(db::Connection& connection, std::string_view group_id);

    // What hands out a reference or a pointer into the rows is for a layout
    // that outlives the call: on a temporary (Layout::load(...).rows()) it
    // does not compile, since the rows would be gone before their use.
    // The table's name as the rows spell it (trimmed), or the name asked for.
    const std::string& table() const& { return table_; }
    const std::string& table() const&& = delete;
    const std::vector<GridOptionRow>& rows() const& { return rows_; }
    const std::vector<GridOptionRow>& rows() const&& = delete;
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    std::vector<const GridOptionRow*> shown() const&;
    std::vector<const GridOptionRow*> shown() const&& = delete;
    // The first row in `xh` order whose trimmed caption matches.
    const GridOptionRow* find_by_caption(std::string_view caption) const&;
    const GridOptionRow* find_by_caption(std::string_view caption) const&& = delete;
    const GridOptionRow* find_by_column(std::string_view column) const&;
    const GridOptionRow* find_by_column(std::string_view column) const&& = delete;
    // The column behind a caption, empty when no row has it.
    std::string column_for_caption(std::string_view caption) const;
    // Header slot i: the (i + 1)-th shown row, nullptr past the last.
    const GridOptionRow* slot(int index) const&;
    const GridOptionRow* slot(int index) const&& = delete;
    // The header slot of the shown row of a column (letter case ignored), -1 when none.
    int slot_of_column(std::string_view column) const;
    // A line-grid layout: the last row's `formname` is "单据增加".
    bool is_line_layout() const;
    // The lines table of a line-grid layout: its trimmed name from the fourth character on.
    std::string lines_table() const;

private:
    std::string table_;
    std::vector<GridOptionRow> rows_;
};

}  // namespace morvantis::metadata
