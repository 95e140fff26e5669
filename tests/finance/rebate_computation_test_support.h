#pragma once
// An account set on each engine for the rebate run and the rebate totals:
// rate rows, stock-in and stock-out lines written as the documents leave
// them, and the work tables read back as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/decimal.h"
#include "finance/rebates/rebate_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/sql_script.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

using finance::rebates::RebateKind;
using finance::rebates::RebateKindId;

inline const RebateKind& supplier_kind() { return finance::rebates::rebate_kind(RebateKindId::Supplier); }
inline const RebateKind& home_decoration_kind() { return finance::rebates::rebate_kind(RebateKindId::HomeDecoration); }
inline const RebateKind& distributor_kind() { return finance::rebates::rebate_kind(RebateKindId::Distributor); }

// One rate row: validity, region, partner, brand, model, bracket and rate.
struct RateRow {
    const char* from;
    const char* to;
    const char* region;
    const char* code;
    const char* name;
    const char* brand;
    const char* model;
    const char* lower;
    const char* upper;
    const char* rate;
};

// One stock-in or stock-out line. The customer kinds' department and
// customer class default to those that count for both.
struct LineRow {
    const char* day;
    const char* region;
    const char* code;
    const char* name;
    const char* brand;
    const char* model;
    const char* amount;
    const char* type = "入库单";
    const char* form = "正常入库";
    const char* department = "家装部";
    const char* customer_class = "经销商";
};

class RebateTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // The rate tables, where the account set does not have them yet.
        for (auto [table, code, name, amount] :
             {std::tuple{"gysfll", "gysbm", "gysmc", "jhje"}, std::tuple{"fgsfll", "khbm", "khmc", "chje"},
              std::tuple{"jxsfll", "khbm", "khmc", "chje"}})
            if (!c().has_table(table))
                db::run_script(c(), std::string("create table ") + table +
                                        " (rq1 date, rq2 date, dq varchar(30), " + code + " varchar(20), " + name +
                                        " varchar(60), pp varchar(30), xh varchar(30), " + amount +
                                        "1 numeric(20,2), " + amount + "2 numeric(20,2), fdl numeric(20,6), " +
                                        "ID identity)");
    }

    static db::Value text_or_null(const char* text) { return text ? db::Value(text) : db::Value(); }
    static db::Value amount_or_null(const char* text) { return text ? db::Value(Decimal::from(text)) : db::Value(); }

    void rate(const RebateKind& kind, const RateRow& r) {
        c().insert_row(kind.rate_table, {{"rq1", r.from},
                                         {"rq2", r.to},
                                         {"dq", text_or_null(r.region)},
                                         {kind.partner_code, r.code},
                                         {kind.partner_name, r.name},
                                         {"pp", text_or_null(r.brand)},
                                         {"xh", text_or_null(r.model)},
                                         {kind.lower_bound, amount_or_null(r.lower)},
                                         {kind.upper_bound, amount_or_null(r.upper)},
                                         {"fdl", amount_or_null(r.rate)}});
    }

    void stock_in(const LineRow& l) {
        c().insert_row("JCD2", {{"rq", l.day},
                                {"dq1", text_or_null(l.region)},
                                {"gysbm", l.code},
                                {"gysmc", l.name},
                                {"pp", text_or_null(l.brand)},
                                {"xh", text_or_null(l.model)},
                                {"je", amount_or_null(l.amount)},
                                {"djlx", l.type},
                                {"jhxs", l.form}});
    }

    // A stock-out line; the type and form default to a normal delivery.
    void stock_out(LineRow l) {
        if (std::string(l.type) == "入库单") l.type = "出仓单";
        if (std::string(l.form) == "正常入库") l.form = "正常出库";
        c().insert_row("CCD2", {{"rq", l.day},
                                {"dq1", text_or_null(l.region)},
                                {"dq2", "二级"},
                                {"khbm", l.code},
                                {"khmc", l.name},
                                {"pp", text_or_null(l.brand)},
                                {"xh", text_or_null(l.model)},
                                {"je", amount_or_null(l.amount)},
                                {"djlx", l.type},
                                {"jhxs", l.form},
                                {"bm", l.department},
                                {"khlb", l.customer_class}});
    }

    // The rows of a table as "a|b|c", text and whole numbers as stored (null
    // "NULL"), decimals with `places` places, sorted.
    std::vector<std::string> rows_of(const std::string& table, const std::string& columns, int places = 2) {
        std::vector<std::string> out;
        for (const db::Row& row : c().query("select " + columns + " from " + table).rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const db::Value& v = row[i];
                line += (i ? "|" : "");
                if (v.is_null()) line += "NULL";
                else if (v.is_decimal()) line += v.decimal()->fixed(places);
                else line += v.text();
            }
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The supplier 甲供应商: PA of any model and region in the first
    // half of 2024 in two brackets, PB model B1 in 华东 for 2024; its lines
    // in and out of those rates and a reward-goods line that never counts.
    void supplier_example() {
        const RebateKind& k = supplier_kind();
        rate(k, {"2024-01-01", "2024-06-30", "", "G01", "甲供应商", "PA", "", "0", "9999.99", "0.01"});
        rate(k, {"2024-01-01", "2024-06-30", "", "G01", "甲供应商", "PA", "", "10000", "49999.99", "0.02"});
        rate(k, {"2024-01-01", "2024-12-31", "华东", "G01", "甲供应商", "PB", "B1", "0", "99999999", "0.05"});
        stock_in({"2024-02-10", "华东", "G01", "甲供应商", "PA", "X1", "8000"});
        stock_in({"2024-03-15", "华北", "G01", "甲供应商", "PA", "X2", "7000"});
        stock_in({"2024-04-01", "华北", "G01", "甲供应商", "PA", "X2", "-1000", "退货单"});
        stock_in({"2024-07-05", "华东", "G01", "甲供应商", "PA", "X1", "5000"});
        stock_in({"2024-05-05", "华东", "G01", "甲供应商", "PB", "B1", "2000"});
        stock_in({"2024-08-15", "华南", "G01", "甲供应商", "PB", "B1", "1000"});
        stock_in({"2024-03-01", "华东", "G01", "甲供应商", "PA", "X1", "300", "入库单", "奖励品入库"});
    }
};

}  // namespace morvantis::testing
