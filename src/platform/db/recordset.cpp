#include "platform/db/recordset.h"

#include <algorithm>

#include "common/text.h"

namespace morvantis::db {

Recordset::Recordset(Connection& connection, std::string sql, Params params) {
    open(connection, std::move(sql), std::move(params));
}

void Recordset::open(Connection& connection, std::string sql, Params params) {
    connection_ = &connection;
    sql_ = std::move(sql);
    params_ = std::move(params);
    filter_ = nullptr;
    requery();
}

void Recordset::requery() {
    if (!connection_) throw DbError(DbError::Kind::Invalid, "记录集未打开");
    result_ = connection_->query(sql_, params_);
    base_table_.clear();
    id_field_ = -1;
    for (std::size_t i = 0; i < result_.columns.size(); ++i) {
        auto& c = result_.columns[i];
        if (iequals(c.origin_column, "ID") && !c.origin_table.empty()) {
            base_table_ = c.origin_table;
            id_field_ = static_cast<int>(i);
            break;
        }
    }
    adding_ = false;
    pending_.clear();
    rebuild_view();
    position_ = 0;
}

void Recordset::rebuild_view() {
    view_.clear();
    for (std::size_t i = 0; i < result_.rows.size(); ++i)
        if (!filter_ || filter_(result_.rows[i])) view_.push_back(static_cast<int>(i));
}

const Row& Recordset::current_row() const {
    if (adding_) return new_row_;
    if (position_ < 0 || position_ >= record_count()) throw DbError(DbError::Kind::Invalid, "没有当前记录");
    return result_.rows[view_[position_]];
}

int Recordset::require_field(std::string_view field) const {
    int index = field_index(field);
    if (index < 0) throw DbError(DbError::Kind::NotFound, "字段不存在: " + std::string(field));
    return index;
}

Value Recordset::value(std::string_view field) const { return value(require_field(field)); }

Value Recordset::value(int field) const {
    if (field < 0 || field >= field_count()) throw DbError(DbError::Kind::NotFound, "字段序号超出范围");
    auto it = pending_.find(field);
    if (it != pending_.end()) return it->second;
    return current_row()[field];
}

void Recordset::set_value(std::string_view field, Value value) { set_value(require_field(field), std::move(value)); }

void Recordset::set_value(int field, Value value) {
    if (field < 0 || field >= field_count()) throw DbError(DbError::Kind::NotFound, "字段序号超出范围");
    current_row();  // there must be a row to edit
    if (base_column(field).empty())
        throw DbError(DbError::Kind::Invalid, "字段不能修改: " + result_.columns[field].name);
    pending_[field] = std::move(value);
}

std::string Recordset::base_column(int field) const {
    auto& c = result_.columns[field];
    if (base_table_.empty() || !iequals(c.origin_table, base_table_)) return {};
    return c.origin_column;
}

void Recordset::add_new() {
    if (base_table_.empty()) throw DbError(DbError::Kind::Invalid, "记录集不能新增记录");
    pending_.clear();
    adding_ = true;
    new_row_.assign(result_.columns.size(), Value());
}

void Recordset::cancel_update() {
    adding_ = false;
    pending_.clear();
}

void Recordset::update() {
    if (!adding_ && pending_.empty()) return;
    if (base_table_.empty()) throw DbError(DbError::Kind::Invalid, "记录集不能修改");
    std::vector<std::pair<std::string, Value>> values;
    for (auto& [field, value] : pending_) {
        if (field == id_field_) continue;
        values.emplace_back(base_column(field), value);
    }
    if (adding_) {
        std::int64_t id = connection_->insert_row(base_table_, values);
        Row row = new_row_;
        for (auto& [field, value] : pending_) row[field] = value;
        row[id_field_] = id;
        result_.rows.push_back(std::move(row));
        adding_ = false;
        pending_.clear();
        rebuild_view();
        auto it = std::find(view_.begin(), view_.end(), static_cast<int>(result_.rows.size()) - 1);
        position_ = it == view_.end() ? record_count() : static_cast<int>(it - view_.begin());
        return;
    }
    Row& row = result_.rows[view_[position_]];
    if (!values.empty()) {
        std::string sql = "update " + connection_->quote_identifier(base_table_) + " set ";
        Params params;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) sql += ", ";
            sql += connection_->quote_identifier(values[i].first) + "=?";
            params.push_back(values[i].second);
        }
        sql += " where " + connection_->quote_identifier("ID") + "=?";
        params.push_back(row[id_field_]);
        if (connection_->execute(sql, params) != 1)
            throw DbError(DbError::Kind::NotFound, "记录已被其他用户删除");
    }
    for (auto& [field, value] : pending_) row[field] = value;
    pending_.clear();
}

void Recordset::delete_current() {
    if (base_table_.empty()) throw DbError(DbError::Kind::Invalid, "记录集不能删除记录");
    const Row& row = current_row();
    if (adding_) {
        cancel_update();
        return;
    }
    connection_->execute("delete from " + connection_->quote_identifier(base_table_) + " where " +
                             connection_->quote_identifier("ID") + "=?",
                         {row[id_field_]});
    int index = view_[position_];
    result_.rows.erase(result_.rows.begin() + index);
    pending_.clear();
    rebuild_view();
    if (position_ >= record_count()) position_ = record_count() > 0 ? record_count() - 1 : 0;
}

void Recordset::set_filter(std::function<bool(const Row&)> keep) {
    filter_ = std::move(keep);
    rebuild_view();
    position_ = 0;
}

void Recordset::clear_filter() { set_filter(nullptr); }

void Recordset::sort(std::string_view field, bool ascending) {
    int index = require_field(field);
    auto less = [&](int a, int b) {
        const Value& va = result_.rows[a][index];
        const Value& vb = result_.rows[b][index];
        if (va.is_null() || vb.is_null()) return va.is_null() && !vb.is_null();
        if (va.is_number() && vb.is_number()) return *va.decimal() < *vb.decimal();
        return va.text() < vb.text();
    };
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    position_ = 0;
}

}  // namespace morvantis::db
