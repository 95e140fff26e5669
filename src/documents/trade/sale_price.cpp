#include "documents/trade/sale_price.h"

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/db/kept_rows.h"

namespace morvantis::documents {

namespace {

// The first row's value of `column` in the rows of `sql` (which orders
// the latest first and reads one row); nullopt when there is no row, no such
// column or the value is null.
std::optional<db::Value> latest_value(db::Connection& connection, const std::string& sql, const db::Params& params,
                                      const std::string& column) {
    db::ResultSet rows = connection.query(sql, params);
    if (rows.rows.empty()) return std::nullopt;
    int field = rows.column_index(column);
    if (field < 0) return std::nullopt;
    const db::Value& value = rows.rows.front().at(field);
    if (value.is_null()) return std::nullopt;
    return value;
}

}  // namespace

std::string latest_sale_select(const std::string& source_sql) {
    return source_sql + " where khbm=? and xh=? order by dh desc, ID desc limit 1";
}

namespace {

// The settings row of `document_name` as the session keeps it, and its
// text in `column`.
struct SaleSettings {
    db::ResultSet row;  // one row, or none
    std::string text(const char* column) const {
        const int field = row.column_index(column);
        return field < 0 || row.rows.empty() ? std::string() : trim(row.rows.front().at(field).text());
    }
};

SaleSettings sale_settings(db::Connection& connection, const std::string& document_name) {
    SaleSettings settings;
    if (std::optional<db::Row> row = db::kept_row(connection, "setting", "djmc", document_name, &settings.row.columns))
        settings.row.rows.push_back(std::move(*row));
    return settings;
}

// The select of the price, with the column that holds it; `cost` for the
// moving-average cost of the warehouse (its first column, when a number).
struct PriceSelect {
    db::Connection::BatchStatement select;
    std::string column;
    bool cost = false;
};

std::optional<PriceSelect> price_select(const SaleSettings& settings, const std::string& customer_code,
                                        const std::string& issue_type, const std::string& warehouse,
                                        const std::string& model) {
    if (trim(issue_type) != kNormalSale)
        return PriceSelect{{"select xydj from spdamx where ck=? and xh=?", {warehouse, model}}, "xydj", true};
    const std::string source = settings.text("xsjg");
    const std::string price_column = settings.text("djfield");
    if (price_column.empty()) return std::nullopt;
    if (source == kHistoryPriceSource) {
        // The source select of the settings row, which has no where clause of its own.
        const std::string source_sql = settings.text("xsjgsql");
        if (source_sql.empty()) return std::nullopt;
        return PriceSelect{{latest_sale_select(source_sql), {customer_code, model}}, price_column};
    }
    if (source == kPriceListSource) {
        // The customer's price list: the price entered last.
        return PriceSelect{{"select * from BJB where khbm=? and xh=? order by ID desc limit 1", {customer_code, model}},
                           price_column};
    }
    return std::nullopt;
}

}  // namespace

std::optional<db::Connection::BatchStatement> stockout_price_select(db::Connection& connection,
                                                                    const std::string& document_name,
                                                                    const std::string& customer_code,
                                                                    const std::string& issue_type,
                                                                    const std::string& warehouse,
                                                                    const std::string& model) {
    const SaleSettings settings = sale_settings(connection, document_name);
    if (settings.row.rows.empty() || settings.text("djcaption").empty()) return std::nullopt;
    std::optional<PriceSelect> price = price_select(settings, customer_code, issue_type, warehouse, model);
    if (!price) return std::nullopt;
    return price->select;
}

std::optional<DefaultPrice> default_stockout_price(db::Connection& connection, const std::string& document_name,
                                                   const std::string& customer_code, const std::string& issue_type,
                                                   const std::string& warehouse, const std::string& model) {
    // The settings as the session keeps them (read again once changed).
    const SaleSettings settings = sale_settings(connection, document_name);
    if (settings.row.rows.empty()) return std::nullopt;
    DefaultPrice result{settings.text("djcaption"), {}};
    if (result.caption.empty()) return std::nullopt;
    std::optional<PriceSelect> select = price_select(settings, customer_code, issue_type, warehouse, model);
    if (!select) return std::nullopt;
    std::optional<db::Value> price;
    if (select->cost) {
        db::ResultSet cost = connection.query(select->select.sql, select->select.params);
        if (!cost.rows.empty() && cost.rows.front().at(0).decimal()) price = cost.rows.front().at(0);
    } else {
        price = latest_value(connection, select->select.sql, select->select.params, select->column);
    }
    if (!price) return std::nullopt;
    result.price = *price;
    return result;
}

}  // namespace morvantis::documents
