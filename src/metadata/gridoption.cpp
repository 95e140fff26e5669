/*
 * Reads the rows of `gridoption` into Layout objects and answers questions about fields, captions
 * and header slots from them. Layout::kept returns the session's copy or falls back to
 * Layout::load, which runs the query and fills one GridOptionRow per record. The row methods
 * interpret the stored codes on demand, trimming them at each use, so the row keeps the texts as
 * they were read. Slots are positions among the shown rows only, and lookups by caption or column
 * go through all rows.
 */
#include "metadata/gridoption.h"

#include "common/text.h"
#include "metadata/kept_layouts.h"

namespace morvantis::metadata {
namespace {

// A negative index stands for a column the result does not have; the three readers then give a
// default instead of failing.
std::string gridoption_text(const db::Row& row, int index) { return index < 0 ? std::string() : row[index].text(); }

// Keeps null apart from empty text, which matters for `xz`: null means no lookup, while an empty
// text still gives a button.
std::optional<std::string> gridoption_nullable_text(const db::Row& row, int index) {
    if (index < 0 || row[index].is_null()) return std::nullopt;
    return row[index].text();
}

// Any nonzero integer counts as set; null, or a value that gives no integer, counts as not set.
bool gridoption_flag(const db::Row& row, int index) {
    if (index < 0 || row[index].is_null()) return false;
    return row[index].integer().value_or(0) != 0;
}

}  // namespace

FieldClass field_class_of(std::string_view fieldtype) {
    std::string t = trim(fieldtype);
    // front() on an empty string is undefined, so a blank type has to leave here.
    if (t.empty()) return FieldClass::Other;
    switch (t.front()) {
    case 'N': return FieldClass::Number;
    case 'D': return FieldClass::Date;
    case 'V': return FieldClass::Text;
    default: return FieldClass::Other;
    }
}

std::string GridOptionRow::caption() const { return trim(gridcaption); }
std::string GridOptionRow::column() const { return trim(fieldname); }

char GridOptionRow::show_module_at(int position) const {
    // The 0 returned here is the null character, not the digit '0', so callers can tell an absent
    // position from a stored "0".
    if (!show_module) return 0;
    std::string s = trim(*show_module);
    return position >= 1 && position <= static_cast<int>(s.size()) ? s[position - 1] : 0;
}

// A `show_module` of "21" gives six places and a footer total; "20" gives two places and the same
// total.
int GridOptionRow::display_places() const { return show_module_at(2) == '1' ? 6 : 2; }

std::string GridOptionRow::display_format() const {
    return field_class() == FieldClass::Number ? "0." + std::string(static_cast<std::size_t>(display_places()), '0')
                                               : std::string();
}

bool GridOptionRow::has_footer_total() const {
    return field_class() == FieldClass::Number && show_module_at(1) == '2';
}

bool GridOptionRow::in_select_list() const {
    if (field_class() != FieldClass::Number) return true;
    // A number field with "2" alone has nothing at position 2 and stays out of the select list,
    // though has_footer_total is true for it.
    char c = show_module_at(2);
    return c == '0' || c == '1';
}

bool GridOptionRow::has_lookup_button() const { return xz.has_value() && !is_pull_field(); }

// Tests `xz` before reading it, so a null one is neither a pull field nor a lookup button.
bool GridOptionRow::is_pull_field() const { return xz && trim(*xz).rfind('#', 0) == 0; }

bool GridOptionRow::is_line_layout_row() const { return trim(formname) == kLineLayoutFormName; }

namespace {

// Shared by ask_ahead and load, which also trim the name alike, so the statement asked for ahead
// is the one load later runs. The `id` settles the order of rows with equal `xh`.
constexpr const char* kLayoutSelect = "select * from gridoption where tablename=? order by xh, id";

}  // namespace

void Layout::ask_ahead(db::Connection& connection, std::string_view table) {
    // A layout the session already has needs no query, so nothing is asked ahead for it.
    if (kept_layout_known(connection, table)) return;
    connection.prefetch({kLayoutSelect, {trim(table)}});
}

Layout Layout::load(db::Connection& connection, std::string_view table) {
    Layout layout;
    layout.table_ = trim(table);
    auto result = connection.query(kLayoutSelect, {layout.table_});
    auto col = [&](const char* name) { return result.column_index(name); };
    // Positions are looked up by name once for all rows, since `select *` fixes neither the order
    // nor the presence of columns.
    const int xh = col("xh"), formname = col("formname"), gridname = col("gridname"), tablename = col("tablename"),
              gridcaption = col("gridcaption"), fieldname = col("fieldname"), fieldtype = col("fieldtype"),
              vshow = col("vshow"), appnull = col("appnull"), onlyone = col("onlyone"),
              appreadonly = col("appreadonly"), xz = col("xz"), calc = col("calc"), calc1 = col("calc1"),
              calc2 = col("calc2"), xzfieldname = col("xzfieldname"), xzfieldname1 = col("xzfieldname1"),
              mr_data = col("mr_data"), show_module = col("show_module"), printstring = col("printstring"),
              appoption = col("appoption"), bmlength = col("bmlength"), someonly = col("someonly"),
              somewhere = col("somewhere"), login_id = col("login_id"), id = col("id");
    for (auto& r : result.rows) {
        GridOptionRow row;
        row.xh = static_cast<int>(xh < 0 ? 0 : r[xh].integer().value_or(0));
        row.formname = gridoption_text(r, formname);
        row.gridname = gridoption_text(r, gridname);
        row.tablename = gridoption_text(r, tablename);
        row.gridcaption = gridoption_text(r, gridcaption);
        row.fieldname = gridoption_text(r, fieldname);
        row.fieldtype = gridoption_text(r, fieldtype);
        row.vshow = gridoption_flag(r, vshow);
        row.appnull = gridoption_flag(r, appnull);
        row.onlyone = gridoption_flag(r, onlyone);
        row.appreadonly = gridoption_flag(r, appreadonly);
        row.xz = gridoption_nullable_text(r, xz);
        row.calc = gridoption_text(r, calc);
        row.calc1 = gridoption_text(r, calc1);
        row.calc2 = gridoption_text(r, calc2);
        row.xzfieldname = gridoption_text(r, xzfieldname);
        row.xzfieldname1 = gridoption_text(r, xzfieldname1);
        row.mr_data = gridoption_text(r, mr_data);
        row.show_module = gridoption_nullable_text(r, show_module);
        row.printstring = gridoption_text(r, printstring);
        row.appoption = gridoption_text(r, appoption);
        // Stays unset, rather than 0, when the column is absent, null or gives no integer.
        if (bmlength >= 0 && !r[bmlength].is_null())
            if (auto n = r[bmlength].integer()) row.bmlength = static_cast<int>(*n);
        row.someonly = gridoption_text(r, someonly);
        row.somewhere = gridoption_text(r, somewhere);
        row.login_id = gridoption_text(r, login_id);
        row.id = id < 0 ? 0 : r[id].integer().value_or(0);
        layout.rows_.push_back(std::move(row));
    }
    // Takes over the spelling of the first row: asked for "CKDA" with rows stored under "ckda",
    // table() answers "ckda". Without rows the name asked for remains.
    if (!layout.rows_.empty()) layout.table_ = trim(layout.rows_.front().tablename);
    return layout;
}

Layout Layout::kept(db::Connection& connection, std::string_view table) {
    if (std::optional<Layout> layout = kept_layout(connection, table)) return std::move(*layout);
    Layout layout = load(connection, table);
    // An empty layout is handed over for keeping like a filled one.
    keep_layout(connection, table, layout);
    return layout;
}

// Null names are dropped but blank ones stay, unlike in group_members, which drops both.
std::vector<std::string> Layout::row_set_names(db::Connection& connection) {
    std::vector<std::string> names;
    for (auto& row : connection.query("select distinct tablename from gridoption order by tablename").rows)
        if (!row[0].is_null()) names.push_back(trim(row[0].text()));
    return names;
}

std::vector<std::string> Layout::group_members(db::Connection& connection, std::string_view group_id) {
    std::vector<std::string> names;
    auto result = connection.query("select distinct tablename from gridoption where login_id=? order by tablename",
                                   {trim(group_id)});
    for (auto& row : result.rows)
        if (!row[0].is_null() && !trim(row[0].text()).empty()) names.push_back(trim(row[0].text()));
    return names;
}

// The pointers lead into this layout's own rows and are valid only while it lives; a copy of the
// layout has other rows.
std::vector<const GridOptionRow*> Layout::shown() const& {
    std::vector<const GridOptionRow*> rows;
    for (auto& row : rows_)
        if (row.vshow) rows.push_back(&row);
    return rows;
}

// Both sides are trimmed before comparing. When several rows share a caption, the first in `xh`
// order wins and the others cannot be reached this way.
const GridOptionRow* Layout::find_by_caption(std::string_view caption) const& {
    std::string wanted = trim(caption);
    for (auto& row : rows_)
        if (database_text_equal(row.caption(), wanted)) return &row;
    return nullptr;
}

const GridOptionRow* Layout::find_by_column(std::string_view column) const& {
    std::string wanted = trim(column);
    for (auto& row : rows_)
        if (iequals(row.column(), wanted)) return &row;
    return nullptr;
}

// An empty result can also mean that the row was found but its field name is blank.
std::string Layout::column_for_caption(std::string_view caption) const {
    auto* row = find_by_caption(caption);
    return row ? row->column() : std::string();
}

// Hidden rows take no slot: with A shown, B hidden and C shown, slot(1) is C and slot(2) is
// nullptr. A negative index gives nullptr too, so the -1 of slot_of_column can be passed straight
// in.
const GridOptionRow* Layout::slot(int index) const& {
    auto rows = shown();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[index] : nullptr;
}

// The inverse of slot for shown rows; a hidden column gives -1 just as an unknown one does. Unlike
// find_by_column, this does not trim `column` first.
int Layout::slot_of_column(std::string_view column) const {
    auto rows = shown();
    for (int slot = 0; slot < static_cast<int>(rows.size()); ++slot)
        if (iequals(rows[slot]->column(), column)) return slot;
    return -1;
}

// Only the last row decides, whatever the earlier ones hold; the emptiness test must come first
// because back() needs a row.
bool Layout::is_line_layout() const { return !rows_.empty() && rows_.back().is_line_layout_row(); }

// Drops the first three bytes: "abcitems" gives "items", and a name of three bytes or fewer gives
// an empty one. It does not check is_line_layout, so the caller has to.
std::string Layout::lines_table() const { return table_.size() > 3 ? table_.substr(3) : std::string(); }

}  // namespace morvantis::metadata
