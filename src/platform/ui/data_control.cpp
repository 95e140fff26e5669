/*
 * Turns a record source into SQL and opens the recordset from it, on a connection lent by the
 * caller or one opened here. refresh() and refresh_ahead() both go through resolve(), so the rows
 * asked for ahead come from the same SQL, parameters and page size. The connection and the source
 * must be set before refresh(). The field methods then trace a field to its table column, to hide
 * the key and to convert typed text.
 */
#include "platform/ui/data_control.h"

#include "common/date_text.h"
#include "common/text.h"
#include "platform/db/column_value.h"
#include "platform/db/key_order.h"
#include "platform/db/select_text.h"

namespace morvantis::ui {
namespace {

// One resolver for the whole process, made at the first call, so it can be installed before any
// data control exists. While it is empty, resolve() skips the procedure steps.
DataControl::Resolver& procedure_resolver() {
    static DataControl::Resolver resolver;
    return resolver;
}

// An `ID` given another caption by the text stays visible.
bool is_hidden_key_column(const db::ResultColumn& column) {
    return iequals(column.origin_column, "ID") && iequals(column.name, column.origin_column);
}

}  // namespace

DataControl::DataControl(QObject* parent) : QObject(parent) {}
DataControl::~DataControl() = default;

void DataControl::set_procedure_resolver(Resolver resolver) { procedure_resolver() = std::move(resolver); }

void DataControl::set_connection(db::Connection& connection) {
    connection_ = &connection;
    own_connection_.reset();
    connection_string_ = connection.connection_string();
}

void DataControl::set_connection_string(const std::string& connection_string) {
    connection_string_ = connection_string;
    // An equal string keeps the connection in use. Otherwise only the pointer is dropped;
    // own_connection_ stays until refresh() replaces it.
    if (connection_ && connection_->connection_string() == connection_string) return;
    connection_ = nullptr;
}

void DataControl::set_record_source(std::string text, db::Params params) {
    record_source_ = std::move(text);
    record_source_params_ = std::move(params);
}

DataControl::ResolvedSource DataControl::resolve(std::string_view text) {
    std::string source = trim(text);
    if (source.empty()) throw db::DbError(db::DbError::Kind::Invalid, "数据源为空");
    if (auto parts = db::split_select(source)) {
        // An added key would make distinct rows differ and break a grouping; `*` brings it
        // already.
        std::string sql = source;
        // The key of a one-table select rides along, hidden, so that edits
        // can be written back by `ID`.
        if (!parts->distinct && !parts->grouped_or_combined && !parts->single_table.empty() &&
            trim(parts->list) != "*") {
            if (auto def = connection_->table_def(parts->single_table)) {
                if (auto* id = def->column("ID")) {
                    // In "select ckmc from ckda order by ckbm" the rest is the tail from "from"
                    // on; the quoted key goes in before it, giving "select ckmc, ID from ckda
                    // order by ckbm".
                    std::string head_and_list(source.substr(0, source.size() - parts->rest.size()));
                    while (!head_and_list.empty() && head_and_list.back() == ' ') head_and_list.pop_back();
                    sql = head_and_list + ", " + connection_->quote_identifier(id->name) + " " + parts->rest;
                }
            }
        }
        // Rows in the order the text gives, ties and the rest in the order
        // they were entered: the same on both engines.
        return {db::in_key_order(*connection_, sql), record_source_params_};
    }
    // A select without a from clause (a list of constants) runs as it stands.
    if (starts_with_ci(source, "select ")) return {source, record_source_params_};
    // A name with parameters can only be a procedure (a table takes none):
    // asked first, without reading the catalogue's list of tables.
    auto& resolver = procedure_resolver();
    const bool with_parameters = !record_source_params_.empty();
    if (resolver && with_parameters)
        if (auto resolved = resolver(*connection_, source, record_source_params_)) return *resolved;
    if (is_plain_identifier(source) && connection_->has_table(source)) {
        // Reached when no procedure answered to the name: a table has no place for the parameters.
        if (with_parameters) throw db::DbError(db::DbError::Kind::Invalid, "数据源参数个数不符");
        return {db::in_key_order(*connection_, "select * from " + connection_->quote_identifier(source)), {}};
    }
    if (resolver && !with_parameters)
        if (auto resolved = resolver(*connection_, source, record_source_params_)) return *resolved;
    throw db::DbError(db::DbError::Kind::NotFound, "数据源不存在: " + source);
}

void DataControl::refresh() {
    if (!connection_) {
        if (connection_string_.empty()) throw db::DbError(db::DbError::Kind::Connection, "数据控件没有连接字符串");
        own_connection_ = db::open_connection(connection_string_);
        connection_ = own_connection_.get();
    }
    // The new source may read another table, or the table may have changed, so the cached
    // definition goes.
    base_def_.reset();
    try {
        auto resolved = resolve(record_source_);
        recordset_.open(*connection_, resolved.sql, resolved.params, page_size_);
    } catch (...) {
        // The signal goes out on failure too, so that listeners see the closed recordset before
        // the error reaches the caller.
        recordset_.close();
        emit refreshed();
        throw;
    }
    emit refreshed();
}

void DataControl::refresh_ahead(bool after_commit) {
    // No connection is opened just for reading ahead; the request is dropped.
    if (!connection_) return;
    auto resolved = resolve(record_source_);
    auto read = db::PagedRecordset::first_page_read(resolved.sql, resolved.params, page_size_);
    if (after_commit) connection_->prefetch_after_commit(std::move(read));
    else connection_->prefetch(std::move(read));
}

std::optional<db::Value> DataControl::value_at(int row, std::string_view field) {
    // Only rows already fetched count; a later page is not read for this.
    if (!recordset_.is_open() || row < 0 || row >= recordset_.fetched_count()) return std::nullopt;
    int index = recordset_.field_index(field);
    if (index < 0) return std::nullopt;
    recordset_.move_to(row);
    return recordset_.value(index);
}

bool DataControl::is_hidden_field(int field) const {
    return field >= 0 && field == recordset_.key_field() && is_hidden_key_column(recordset_.columns()[field]);
}

std::vector<int> DataControl::shown_fields() const {
    std::vector<int> fields;
    for (int i = 0; i < recordset_.field_count(); ++i)
        if (!is_hidden_field(i)) fields.push_back(i);
    return fields;
}

const db::ColumnDef* DataControl::base_column_def(int field) {
    std::string column = recordset_.base_column(field);
    if (column.empty() || !connection_) return nullptr;
    // The definition is looked up when the base table changes and kept until the next refresh(),
    // so the returned pointer must not be held beyond that.
    if (!base_def_ || !iequals(base_def_->name, recordset_.base_table()))
        base_def_ = connection_->table_def(recordset_.base_table());
    return base_def_ ? base_def_->column(column) : nullptr;
}

db::Value DataControl::value_from_text(int field, const std::string& text) {
    const db::ColumnDef* column = base_column_def(field);
    // A field without a table column, such as a computed one, takes the text as it stands.
    if (!column) return db::Value(text);
    return db::column_value_from_text(column->type, text);
}

}  // namespace morvantis::ui
