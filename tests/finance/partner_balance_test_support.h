#pragma once
// An account set with the sources of the partner balances written directly:
// opening rows, stock documents, payments or receipts and current-account
// expenses of either side, and the statistic and detail read back as text.
// The books S01 (a supplier) and K01 (a customer) hold one of everything
// that counts and of everything that does not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "finance/arap/partner_detail.h"
#include "finance/arap/partner_sources.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

using finance::arap::PartnerSide;
using finance::arap::partner_sources;
using Texts = std::vector<std::string>;

class PartnerBooksTest : public AccountSetTest {
protected:

    // A text value, or null for nullptr.
    static db::Value text(const char* v) { return v ? db::Value(v) : db::Value(); }
    // An amount, or null for nullptr.
    static db::Value amount(const char* v) { return v ? db::Value(Decimal::from(v)) : db::Value(); }

    void opening(PartnerSide side, const char* code, const char* name, const char* je) {
        auto& s = partner_sources(side);
        c().execute("insert into " + std::string(s.opening_table) + " (" + std::string(s.code) + "," +
                        std::string(s.name) + ",je) values (?,?,?)",
                    {text(code), text(name), amount(je)});
    }
    // A stock document header: a delivery or "退货单", posted or not, of the
    // normal form or another.
    void stock(PartnerSide side, const char* dh, const char* code, const char* name, const char* djlx,
               const char* zje, const char* fkje, bool posted = true, const char* form = nullptr) {
        auto& s = partner_sources(side);
        c().execute("insert into " + std::string(s.stock_table) + " (dh," + std::string(s.code) + "," +
                        std::string(s.name) + ",djlx,jhxs,rzzt,zje,fkje) values (?,?,?,?,?,?,?,?)",
                    {dh, text(code), text(name), djlx, form ? form : std::string(s.stock_form),
                     posted ? "已入帐" : "未入帐", amount(zje), amount(fkje)});
    }
    void money(PartnerSide side, const char* dh, const char* code, const char* name, const char* jsfs,
               const char* je) {
        auto& s = partner_sources(side);
        c().execute("insert into " + std::string(s.money_table) + " (dh," + std::string(s.code) + "," +
                        std::string(s.name) + ",jsfs,je) values (?,?,?,?,?)",
                    {dh, text(code), text(name), jsfs, amount(je)});
    }
    void expense(PartnerSide side, const char* dh, const char* code, const char* name, const char* zje) {
        auto& s = partner_sources(side);
        c().execute("insert into " + std::string(s.expense_table) + " (dh," + std::string(s.code) + "," +
                        std::string(s.name) + ",zje) values (?,?,?,?)",
                    {dh, text(code), text(name), amount(zje)});
    }

    // S01: opening 100; a posted stock-in of 50 with 20 paid on it; a posted
    // return of -40 with nothing paid (fkje null); an unposted stock-in and
    // a stock-in of another form; payments 现金 30, 现金冲欠款 10, 冲返利 5;
    // a current-account expense of 15.
    void s01_book() {
        const auto side = PartnerSide::Supplier;
        opening(side, "S01", "甲供应商", "100");
        stock(side, "J0002", "S01", "甲供应商", "入库单", "50", "20");
        stock(side, "J0003", "S01", "甲供应商", "退货单", "-40", nullptr);
        stock(side, "J0004", "S01", "甲供应商", "入库单", "500", "0", false);
        stock(side, "J0005", "S01", "甲供应商", "入库单", "700", "0", true, "奖励品入库");
        money(side, "F0001", "S01", "甲供应商", "现金", "30");
        money(side, "F0002", "S01", "甲供应商", "现金冲欠款", "10");
        money(side, "F0003", "S01", "甲供应商", "冲返利", "5");
        expense(side, "W0001", "S01", "甲供应商", "15");
    }
    // K01: opening 200; a posted stock-out of 300 with 100 received on it;
    // receipts 银行存款 50, 现金冲返利 20, 现金冲欠款 7 (which a customer's
    // balance does not count); an unposted stock-out.
    void k01_book() {
        const auto side = PartnerSide::Customer;
        opening(side, "K01", "甲客户", "200");
        stock(side, "C0001", "K01", "甲客户", "出仓单", "300", "100");
        stock(side, "C0002", "K01", "甲客户", "出仓单", "900", "0", false);
        money(side, "S0001", "K01", "甲客户", "银行存款", "50");
        money(side, "S0002", "K01", "甲客户", "现金冲返利", "20");
        money(side, "S0003", "K01", "甲客户", "现金冲欠款", "7");
    }

    static std::string shown(const db::Value& v) { return v.is_null() ? "NULL" : v.text(); }
    static std::string money_text(const db::Value& v) { return v.is_null() ? "NULL" : v.decimal_or_zero().fixed(2); }

    // The statistic's rows as "code name jcje js1 js2 js3 zj1 zj2 ye", in
    // the order they were written.
    Texts statistic(PartnerSide side) {
        auto& s = partner_sources(side);
        Texts rows;
        auto result = c().query("select " + std::string(s.code) + "," + std::string(s.statistic_name_column) +
                                ",jcje,js1,js2,js3,zj1,zj2,ye from " + std::string(s.statistic_table));
        for (auto& row : result.rows) {
            std::string line = shown(row[0]) + " " + shown(row[1]);
            for (int i = 2; i < 9; ++i) line += " " + money_text(row[i]);
            rows.push_back(line);
        }
        return rows;
    }
    // The statistic's balance of one code.
    std::string statistic_balance(PartnerSide side, const std::string& code) {
        auto& s = partner_sources(side);
        return money_text(c().scalar("select ye from " + std::string(s.statistic_table) + " where " +
                                         std::string(s.code) + "=?",
                                     {code}));
    }

    // The detail's rows in their order, as "dh code name jcje js1 js2 js3 zj1 zj2 ye".
    Texts detail(PartnerSide side) {
        auto& s = partner_sources(side);
        Texts rows;
        auto result = c().query("select dh," + std::string(s.code) + "," + std::string(s.name) +
                                ",jcje,js1,js2,js3,zj1,zj2,ye from " + std::string(s.detail_table) + " order by " +
                                std::string(finance::arap::kPartnerDetailOrderColumn));
        for (auto& row : result.rows) {
            std::string line = shown(row[0]) + " " + shown(row[1]) + " " + shown(row[2]);
            for (int i = 3; i < 10; ++i) line += " " + money_text(row[i]);
            rows.push_back(line);
        }
        return rows;
    }
    // The detail's running balances in their order.
    Texts balances(PartnerSide side) {
        auto& s = partner_sources(side);
        Texts out;
        for (auto& row : c().query("select ye from " + std::string(s.detail_table) + " order by " +
                                   std::string(finance::arap::kPartnerDetailOrderColumn))
                             .rows)
            out.push_back(money_text(row[0]));
        return out;
    }
};

}  // namespace morvantis::testing
