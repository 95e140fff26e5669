/*
 * Turns a query into a list of row slots that is filled on demand. open() and requery() put the
 * first page into `rows_`, and complete_keys() later replaces that list with one slot per key,
 * which fetch_page_of() fills block by block. A position indexes `view_`, which holds indices into
 * `rows_`, so a filter or sort rearranges the view and leaves rows and keys in query order. Edits
 * gather in `pending_` until update() writes them, and the shown rows change after the database
 * has taken the write. Code that changes `rows_` must keep `keys_` parallel while `keyed_` is set
 * and rebuild the view afterwards.
 */
#include "platform/db/paged_recordset.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "common/text.h"
#include "platform/db/bind_marks.h"
#include "platform/db/column_range.h"
#include "platform/db/select_text.h"  // find_top_level_keyword

namespace morvantis::db {
namespace {

// The text is later extended with " limit ..." or wrapped as "(...) q", and a closing semicolon
// would break either. "select a from t ; " becomes "select a from t".
std::string paged_sql_text(std::string_view sql) {
    std::string s(sql);
    while (!s.empty() && (s.back() == ';' || s.back() == ' ' || s.back() == '\n' || s.back() == '\r' ||
                          s.back() == '\t'))
        s.pop_back();
    return s;
}

// Null sorts before everything else and two nulls are equal. Numbers compare as decimals, so 9
// comes before 10; as soon as one side is no number, both compare as text.
bool paged_value_less(const Value& a, const Value& b) {
    if (a.is_null() || b.is_null()) return a.is_null() && !b.is_null();
    if (a.is_number() && b.is_number()) return *a.decimal() < *b.decimal();
    return a.text() < b.text();
}

}  // namespace

// Two passes, so that a name matching exactly wins over one that matches after trimming, wherever
// it stands. Among equal captions the first is taken; -1 means none.
int PagedRecordset::field_index(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (iequals(columns_[i].name, name)) return static_cast<int>(i);
    // Captions may carry blanks at the end in metadata; the database ignores them.
    std::string wanted = trim(name);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (iequals(trim(columns_[i].name), wanted)) return static_cast<int>(i);
    return -1;
}

// In a join, the columns of tables other than the one that gave the key come back empty, which is
// how set_value() knows to refuse them.
std::string PagedRecordset::base_column(int field) const {
    if (field < 0 || field >= field_count()) return {};
    auto& c = columns_[field];
    if (base_table_.empty() || !iequals(c.origin_table, base_table_)) return {};
    return c.origin_column;
}

// Drops the filter and sort of the query before, since the sort refers to a field by its number in
// the old select list. A page size of zero or less means the default.
void PagedRecordset::open(Connection& connection, std::string sql, Params params, int page_size) {
    connection_ = &connection;
    sql_ = paged_sql_text(sql);
    params_ = std::move(params);
    page_size_ = page_size > 0 ? page_size : kDefaultPageSize;
    filter_ = nullptr;
    sorted_ = false;
    requery();
}

void PagedRecordset::close() {
    connection_ = nullptr;
    columns_.clear();
    reset_rows();
}

// Forgets an unfinished edit or new row as well, so a requery() discards what update() has not
// written. The query, its parameters, the filter and the sort stay.
void PagedRecordset::reset_rows() {
    rows_.clear();
    keys_.clear();
    view_.clear();
    keyed_ = false;
    more_ = false;
    adding_ = false;
    pending_.clear();
    position_ = 0;
}

void PagedRecordset::requery() {
    if (!connection_) throw DbError(DbError::Kind::Invalid, "记录集未打开");
    reset_rows();
    read_first_page();
    // A filtered or sorted recordset works on all its rows.
    if (filter_ || sorted_) load_all();
    rebuild_view();
    position_ = 0;
}

// Asks for one row more than a page, as the sign that there are more. With a page size of 200 the
// limit is 201: 201 rows returned mean more follow, 200 or fewer mean the query is finished and no
// key read is ever needed.
Connection::BatchStatement PagedRecordset::first_page_read(std::string_view sql, const Params& params, int page_size) {
    std::string text = paged_sql_text(sql);
    // A text that limits itself is read whole.
    if (find_top_level_keyword(text, "limit") == std::string::npos)
        text += " limit " + std::to_string((page_size > 0 ? page_size : kDefaultPageSize) + 1);
    return {std::move(text), params};
}

void PagedRecordset::read_first_page() {
    // A text that limits itself is read whole; so is one without a key.
    bool pageable = !read_whole_ && find_top_level_keyword(sql_, "limit") == std::string::npos;
    ResultSet result;
    if (pageable) {
        // Built by the same function a caller uses to ask ahead: a prefetched answer is found by
        // its exact text and parameters, so a text put together differently here would miss it.
        const Connection::BatchStatement first = first_page_read(sql_, params_, page_size_);
        result = connection_->query(first.sql, first.params);
    } else {
        result = connection_->query(sql_, params_);
    }
    ++reads_;
    columns_ = result.columns;
    key_field_ = -1;
    base_table_.clear();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        auto& c = columns_[i];
        // Goes by the column's origin, not its caption: an `ID` shown under another name counts,
        // an expression merely captioned ID does not. With several tables joined, the first `ID`
        // in the select list decides the base table.
        if (iequals(c.origin_column, "ID") && !c.origin_table.empty()) {
            base_table_ = c.origin_table;
            key_field_ = static_cast<int>(i);
            break;
        }
    }
    more_ = pageable && static_cast<int>(result.rows.size()) > page_size_;
    // Without a key the later rows could not be fetched one page at a time, so the limited result
    // is thrown away and the query read again in full. From here on `more_` implies that there is
    // a key field, which complete_keys() relies on.
    if (more_ && key_field_ < 0) {
        result = connection_->query(sql_, params_);
        ++reads_;
        more_ = false;
    } else if (more_) {
        // Drops the extra row that was read as the sign of more.
        result.rows.resize(page_size_);
    }
    rows_.reserve(result.rows.size());
    for (auto& row : result.rows) rows_.emplace_back(std::move(row));
}

void PagedRecordset::complete_keys() {
    if (!more_) return;
    // The keys in the query's own order: the query as a sub-select, so that
    // an order by a caption of its select list still works.
    const std::string key_name = connection_->quote_alias(columns_[key_field_].name);
    // The sub-select shows the key under its caption, so the caption is used here, while update()
    // and delete_current() name the table's own column.
    std::string sql = "select q." + key_name + " from (" + sql_ + ") q";
    auto result = connection_->query(sql, params_);
    ++reads_;
    // Rows already read keep their place by key.
    std::unordered_map<std::int64_t, Row> known;
    for (auto& row : rows_)
        if (row)
            if (auto key = (*row)[key_field_].integer()) known.emplace(*key, std::move(*row));
    // The new list follows the key read alone: a row of the first page that has gone since is
    // dropped, and one added since gets an empty slot.
    rows_.assign(result.rows.size(), std::nullopt);
    keys_.clear();
    keys_.reserve(result.rows.size());
    for (auto& row : result.rows) keys_.push_back(row.empty() ? Value() : row[0]);
    if (!known.empty()) {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            auto* key = keys_[i].integer_if();
            if (!key) continue;
            auto it = known.find(*key);
            if (it != known.end()) {
                rows_[i] = std::move(it->second);
                known.erase(it);
                // Stops once the rows already read are placed. With a first page of 200 that is
                // usually after 200 keys, however many follow.
                if (known.empty()) break;
            }
        }
    }
    keyed_ = true;
    more_ = false;
    if (filter_ || sorted_) load_all();
    rebuild_view();
}

// Reads the whole query once instead of page after page, replacing rows and keys together so that
// both come from the same read. Returns without a read, and without rebuilding the view, when no
// slot is empty.
void PagedRecordset::load_all() {
    if (!connection_) throw DbError(DbError::Kind::Invalid, "记录集未打开");
    bool all_there = !more_ && std::all_of(rows_.begin(), rows_.end(), [](auto& r) { return r.has_value(); });
    if (all_there) return;
    auto result = connection_->query(sql_, params_);
    ++reads_;
    rows_.clear();
    keys_.clear();
    for (auto& row : result.rows) {
        // Copied before the next line moves the row away.
        if (key_field_ >= 0) keys_.push_back(row[key_field_]);
        rows_.emplace_back(std::move(row));
    }
    keyed_ = key_field_ >= 0;
    more_ = false;
    rebuild_view();
}

int PagedRecordset::record_count() {
    complete_keys();
    return static_cast<int>(view_.size());
}

// `index` counts in `rows_`, not in the view. The block is aligned to the page size: with 200 a
// page and 450 rows, index 449 gives first = 400 and last = 450. Slots already filled are not read
// again.
void PagedRecordset::fetch_page_of(int index) {
    if (!keyed_) throw DbError(DbError::Kind::Invalid, "记录集中缺少行");
    int first = index / page_size_ * page_size_;
    int last = std::min(first + page_size_, static_cast<int>(rows_.size()));
    std::vector<int> wanted;
    for (int i = first; i < last; ++i)
        if (!rows_[i]) wanted.push_back(i);
    if (wanted.empty()) return;
    // One text for every page: the key list is padded with its last key.
    Params params = params_;
    // With 50 rows wanted and a page size of 200, the last key is given 151 times. Repeats in an
    // "in" list return no row twice, and the unchanging text lets the connection reuse its
    // prepared statement. The keys follow the query's own parameters because their marks come
    // later in the text.
    for (int i = 0; i < page_size_; ++i) {
        int source = wanted[std::min<std::size_t>(i, wanted.size() - 1)];
        params.push_back(keys_[source]);
    }
    std::string sql = "select * from (" + sql_ + ") q where q." +
                      connection_->quote_alias(columns_[key_field_].name) + " in (" +
                      bind_marks(static_cast<std::size_t>(page_size_)) + ")";
    auto result = connection_->query(sql, params);
    ++reads_;
    for (auto& row : result.rows) {
        if (key_field_ >= static_cast<int>(row.size())) continue;
        // The rows come back in no particular order and are placed by key. The row is copied, not
        // moved, because a join may show the same key in several slots.
        for (int i : wanted)
            if (!rows_[i] && keys_[i] == row[key_field_]) rows_[i] = row;
    }
    // A row that another client deleted since the keys were read shows empty.
    for (int i : wanted) {
        if (!rows_[i]) {
            Row empty(columns_.size());
            empty[key_field_] = keys_[i];
            rows_[i] = std::move(empty);
        }
    }
}

// An index past the known rows triggers the key read before it is judged out of range. The
// reference points into `rows_`, so it does not outlast a call that adds, removes or reloads rows.
const Row& PagedRecordset::row(int index) {
    if (index >= static_cast<int>(view_.size())) complete_keys();
    if (index < 0 || index >= static_cast<int>(view_.size()))
        throw DbError(DbError::Kind::Invalid, "没有当前记录");
    int at = view_[index];
    if (!rows_[at]) fetch_page_of(at);
    return *rows_[at];
}

// Answers from the rows at hand while it can, so walking through the first page costs no key read;
// that comes with the first step past it.
bool PagedRecordset::eof() {
    if (adding_) return false;
    if (position_ >= 0 && position_ < fetched_count()) return false;
    complete_keys();
    return position_ >= static_cast<int>(view_.size());
}

// An empty result is at both ends at once. A view that is empty while more rows wait is not taken
// for one.
bool PagedRecordset::bof() { return position_ < 0 || (view_.empty() && !more_); }

const Row& PagedRecordset::current_row() {
    if (adding_) return new_row_;
    return row(position_);
}

int PagedRecordset::require_field(std::string_view field) const {
    int index = field_index(field);
    if (index < 0) throw DbError(DbError::Kind::NotFound, "字段不存在: " + std::string(field));
    return index;
}

Value PagedRecordset::value(std::string_view field) { return value(require_field(field)); }

Value PagedRecordset::value(int field) {
    if (field < 0 || field >= field_count()) throw DbError(DbError::Kind::NotFound, "字段序号超出范围");
    auto it = pending_.find(field);
    // A value set but not yet written is shown in place of the stored one.
    if (it != pending_.end()) return it->second;
    return current_row()[field];
}

void PagedRecordset::set_value(std::string_view field, Value value) {
    set_value(require_field(field), std::move(value));
}

void PagedRecordset::set_value(int field, Value value) {
    if (field < 0 || field >= field_count()) throw DbError(DbError::Kind::NotFound, "字段序号超出范围");
    // Called for its effects: it throws when there is no current row, and it fetches the row's
    // page, so that update() finds the slot filled.
    current_row();
    if (base_column(field).empty() || field == key_field_)
        throw DbError(DbError::Kind::Invalid, "字段不能修改: " + columns_[field].name);
    pending_[field] = std::move(value);
}

void PagedRecordset::add_new() {
    if (base_table_.empty()) throw DbError(DbError::Kind::Invalid, "记录集不能新增记录");
    // The new row is appended to `rows_`. Without the keys it would land right behind the first
    // page, in front of rows not yet known.
    complete_keys();
    pending_.clear();
    adding_ = true;
    new_row_.assign(columns_.size(), Value());
}

void PagedRecordset::cancel_update() {
    adding_ = false;
    pending_.clear();
}

void PagedRecordset::update() {
    // A new row is inserted even when no value was set; an existing one without changes costs no
    // statement.
    if (!adding_ && pending_.empty()) return;
    if (base_table_.empty()) throw DbError(DbError::Kind::Invalid, "记录集不能修改");
    std::vector<std::pair<std::string, Value>> values;
    for (auto& [field, value] : pending_) values.emplace_back(base_column(field), value);
    if (adding_) {
        // The guard's check and the write commit together.
        std::optional<Transaction> guarded;
        if (write_guard_) guarded.emplace(*connection_, std::vector<std::string>{base_table_});
        if (write_guard_) write_guard_(*connection_, {RowWrite::Kind::Insert, Value(), values});
        std::int64_t id = connection_->insert_row(base_table_, values);
        if (guarded) guarded->commit();
        // The shown row is put together from what was set and the key returned. Fields not set
        // show null, even where the database filled in a value, until the query is read again.
        Row row = new_row_;
        for (auto& [field, value] : pending_) row[field] = value;
        row[key_field_] = id;
        rows_.emplace_back(std::move(row));
        if (keyed_) keys_.emplace_back(id);
        adding_ = false;
        pending_.clear();
        int index = static_cast<int>(rows_.size()) - 1;
        rebuild_view();
        // A filter may hide the new row. The position then goes past the last row, so eof() is
        // true.
        auto it = std::find(view_.begin(), view_.end(), index);
        position_ = it == view_.end() ? static_cast<int>(view_.size()) : static_cast<int>(it - view_.begin());
        return;
    }
    int at = view_.at(position_);
    Row& row = *rows_[at];
    std::string sql = "update " + connection_->quote_identifier(base_table_) + " set ";
    Params params;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) sql += ", ";
        sql += connection_->quote_identifier(values[i].first) + "=?";
        check_column_parameter(values[i].second, base_table_, values[i].first);
        params.push_back(values[i].second);
    }
    sql += " where " + connection_->quote_identifier(columns_[key_field_].origin_column) + "=?";
    params.push_back(row[key_field_]);
    // On the server the guard's check, the write and the commit go
    // together; the guard asks again its own way only when the check refuses.
    const bool checked = write_check_ && !connection_->round_trips_are_cheap();
    if (!checked || !write_update(sql, params, row[key_field_], values, true))
        write_update(sql, params, row[key_field_], values, false);
    // Reached after the write succeeded. When it throws, both the shown row and the pending values
    // are as they were.
    for (auto& [field, value] : pending_) row[field] = value;
    pending_.clear();
}

bool PagedRecordset::write_update(const std::string& sql, const Params& params, const Value& key,
                                  const std::vector<std::pair<std::string, Value>>& values, bool checked) {
    const RowWrite write{RowWrite::Kind::Update, key, values};
    std::vector<std::int64_t> changed;
    if (!write_guard_) {
        changed.push_back(connection_->execute(sql, params));
    } else {
        // The table described with the begin: on the server nothing waits
        // for it, and the guard's read goes with it.
        Transaction transaction(*connection_, {base_table_});
        try {
            if (checked) {
                // Without a check for this write nothing is held, and the update goes out with the
                // commit alone.
                if (auto check = write_check_(*connection_, write)) connection_->hold_check(std::move(*check));
            } else {
                write_guard_(*connection_, write);
            }
            changed = transaction.commit_with({{sql, params}});
        } catch (const CheckRefused&) {
            // A refusal in the checked run is reported as false, and update() then runs the guard
            // itself. In the unchecked run there is nothing left to fall back on, so it goes to
            // the caller.
            if (!checked) throw;
            return false;
        }
    }
    // Nothing written: the row is gone.
    if (changed.empty() || changed.front() != 1) throw DbError(DbError::Kind::NotFound, "记录已被其他用户删除");
    return true;
}

void PagedRecordset::delete_current() {
    if (base_table_.empty()) throw DbError(DbError::Kind::Invalid, "记录集不能删除记录");
    if (adding_) {
        cancel_update();
        return;
    }
    const Row& current = current_row();
    const std::string sql = "delete from " + connection_->quote_identifier(base_table_) + " where " +
                            connection_->quote_identifier(columns_[key_field_].origin_column) + "=?";
    if (write_guard_) {
        // The guard's read with the begin; the delete with the commit.
        Transaction guarded(*connection_, {base_table_});
        write_guard_(*connection_, {RowWrite::Kind::Delete, current[key_field_], {}});
        guarded.commit_with({{sql, {current[key_field_]}}});
    } else {
        connection_->execute(sql, {current[key_field_]});
    }
    // Taken from the view before the erase. Removing the slot shifts every later index, so the
    // view has to be rebuilt before it is used again.
    int at = view_[position_];
    rows_.erase(rows_.begin() + at);
    if (keyed_) keys_.erase(keys_.begin() + at);
    pending_.clear();
    rebuild_view();
    int count = static_cast<int>(view_.size());
    // The position stays, so the row after the deleted one becomes current; after the last row it
    // steps back to the new last one. While more rows wait it is left alone: deleting the last of
    // 200 fetched rows leaves position 199 with 199 rows known, and the next access reads the keys
    // and finds the row that followed.
    if (position_ >= count && !more_) position_ = count > 0 ? count - 1 : 0;
}

// Refused under a filter or sort, where the new row might not belong at the end.
bool PagedRecordset::append_stored_row(const ResultSet& stored) {
    if (base_table_.empty() || key_field_ < 0 || stored.rows.size() != 1 || filter_ || sorted_) return false;
    Row row(columns_.size());
    for (int field = 0; field < field_count(); ++field) {
        const std::string column = field == key_field_ ? columns_[field].origin_column : base_column(field);
        const int from = column.empty() ? -1 : stored.column_index(column);
        // Every field is resolved before anything is changed, so a refusal leaves the recordset as
        // it was.
        if (from < 0) return false;
        row[field] = stored.rows.front()[from];
    }
    complete_keys();
    if (keyed_) keys_.push_back(row[key_field_]);
    rows_.emplace_back(std::move(row));
    adding_ = false;
    pending_.clear();
    rebuild_view();
    position_ = static_cast<int>(view_.size()) - 1;
    return true;
}

// Starts again from query order each time. Under a filter an unfetched row counts as hidden, and
// sorting reads every row in the view, so load_all() has to come before either.
void PagedRecordset::rebuild_view() {
    view_.clear();
    view_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!filter_ || (rows_[i] && filter_(*rows_[i]))) view_.push_back(static_cast<int>(i));
    if (sorted_) apply_sort();
}

void PagedRecordset::apply_sort() {
    int index = sort_field_;
    auto less = [&](int a, int b) { return paged_value_less((*rows_[a])[index], (*rows_[b])[index]); };
    bool ascending = sort_ascending_;
    // Stable, so equal rows keep their query order in both directions. Descending swaps the
    // arguments instead of reversing the result, which would turn ties around; nulls then come
    // last.
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
}

// Also ends a sort, and clear_filter() does so too since it comes through here. sort(), in
// contrast, keeps the filter.
void PagedRecordset::set_filter(std::function<bool(const Row&)> keep) {
    filter_ = std::move(keep);
    sorted_ = false;
    if (filter_) load_all();
    rebuild_view();
    position_ = 0;
}

void PagedRecordset::clear_filter() { set_filter(nullptr); }

void PagedRecordset::sort(std::string_view field, bool ascending) {
    // Looked up first, so an unknown field throws before any rows are read and the present order
    // stays.
    int index = require_field(field);
    load_all();
    sort_field_ = index;
    sort_ascending_ = ascending;
    sorted_ = true;
    rebuild_view();
    position_ = 0;
}

}  // namespace morvantis::db
