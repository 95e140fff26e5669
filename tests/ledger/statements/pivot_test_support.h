#pragma once
// An account set on each engine for the business reports: stock-out lines
// as posting leaves them, stock balances, and result tables read back as
// text in the order they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "common/text.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

// One stock-out line; null texts are empty (null) columns.
struct SaleLine {
    const char* department;
    const char* brand;
    const char* amount;
    const char* quantity = "1";
    const char* cost_price = nullptr;
    const char* customer = "K1";
    const char* customer_class = "经销商";
    const char* form = "正常出库";
    const char* state = "已入帐";
};

class BusinessReportTest : public AccountSetTest {
protected:

    static db::Value text_or_null(const char* text) { return text ? db::Value(text) : db::Value(); }
    static db::Value number_or_null(const char* text) { return text ? db::Value(Decimal::from(text)) : db::Value(); }

    void sale(const SaleLine& l) {
        c().insert_row("CCD2", {{"dh", "20240305001"},
                                {"bm", text_or_null(l.department)},
                                {"pp", text_or_null(l.brand)},
                                {"je", number_or_null(l.amount)},
                                {"sl", number_or_null(l.quantity)},
                                {"cbdj", number_or_null(l.cost_price)},
                                {"khmc", text_or_null(l.customer)},
                                {"khlb", text_or_null(l.customer_class)},
                                {"jhxs", l.form},
                                {"rzzt", l.state}});
    }
    void sales(const std::vector<SaleLine>& lines) {
        for (auto& l : lines) sale(l);
    }

    // The rows of a select as "a|b|c": null "NULL", decimals with `places`
    // places, text trimmed.
    std::vector<std::string> rows_of(const std::string& select, int places = 4) {
        std::vector<std::string> out;
        for (const db::Row& row : c().query(select).rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const db::Value& v = row[i];
                line += (i ? "|" : "");
                if (v.is_null()) line += "NULL";
                else if (v.is_decimal() || v.is_integer()) line += v.decimal()->fixed(places);
                else line += trim(v.text());
            }
            out.push_back(line);
        }
        return out;
    }

    // The names of the columns of a table, as the catalogue has them, in
    // lower case (the server engine folds ASCII letters).
    std::vector<std::string> columns_of(const std::string& table) {
        std::vector<std::string> names;
        for (auto& column : db::require_table_def(c(), table).columns) names.push_back(ascii_lower(column.name));
        return names;
    }
};

}  // namespace morvantis::testing
