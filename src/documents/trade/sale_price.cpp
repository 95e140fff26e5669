#include "documents/trade/sale_price.h"

#include "common/text.h"
#include "platform/db/connection.h"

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

std::optional<DefaultPrice> default_stockout_price(db::Connection& connection, const std::string& document_name,
                                                   const std::string& customer_code, const std::string& issue_type,
                                                   const std::string& warehouse, const std::string& model) {
    db::ResultSet settings = connection.query("select * from setting where djmc=?", {document_name});
    if (settings.rows.empty()) return std::nullopt;
    auto setting = [&](const char* column) {
        int field = settings.column_index(column);
        return field < 0 ? std::string() : trim(settings.rows.front().at(field).text());
    };
    DefaultPrice result{setting("djcaption"), {}};
    if (result.caption.empty()) return std::nullopt;

    std::optional<db::Value> price;
    if (trim(issue_type) == kNormalSale) {
        const std::string source = setting("xsjg");
        const std::string price_column = setting("djfield");
        if (price_column.empty()) return std::nullopt;
        if (source == kHistoryPriceSource) {
            // The source select of the settings row, which has no where clause of its own.
            const std::string source_sql = setting("xsjgsql");
            if (source_sql.empty()) return std::nullopt;
            price = latest_value(connection, latest_sale_select(source_sql), {customer_code, model}, price_column);
        } else if (source == kPriceListSource) {
            // The customer's price list: the price entered last.
            price = latest_value(connection, "select * from BJB where khbm=? and xh=? order by ID desc limit 1",
                                 {customer_code, model}, price_column);
        }
    } else {
        db::ResultSet cost = connection.query("select xydj from spdamx where ck=? and xh=?", {warehouse, model});
        if (!cost.rows.empty() && cost.rows.front().at(0).decimal()) price = cost.rows.front().at(0);
    }
    if (!price) return std::nullopt;
    result.price = *price;
    return result;
}

}  // namespace morvantis::documents
