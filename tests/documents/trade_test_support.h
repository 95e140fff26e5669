#pragma once
// An account set for the trade documents: a warehouse, goods with their
// minimum sale prices, a customer, a supplier, departments; and helpers
// that store documents and read them back. TradeAccountSet adds them to a
// fixture whose c() is the account set: the engine's TradeTest, the
// windows' (documents/windows/trade_window_test_support.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"

namespace morvantis::testing {

struct TradeLineRow {
    std::string xh;
    std::string sl;
    std::string dj;
};

template <class Base>
class TradeAccountSet : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        db::Connection& c = this->c();
        c.execute("insert into ckda (ckbm, CKMC) values ('01', '一号库')");
        c.execute("insert into bmda (bmbm, BMMC) values ('01', '零售部')");
        c.execute("insert into bmda (bmbm, BMMC) values ('02', '工程部')");
        c.execute("insert into gysda (gysbm, gysmc, dq) values ('G01', '华南陶瓷', '广州')");
        c.execute("insert into khda (lb, khbm, khmc, dq) values ('门市', 'K01', '东方建材', '深圳')");
        c.execute(
            "insert into spda (xh, pp, gg, jb, sh, dw, sj, sj1, sj2, sj3, sj4) values "
            "('A100', '东鹏', '600x600', 'A', '米白', '片', 12, 10, 9, 8, null)");
        c.execute("insert into spda (xh, pp, gg, jb, sh, dw) values ('B200', '雅居', '300x300', 'A', '浅灰', '片')");
    }
    std::string text(const std::string& sql, const db::Params& params = {}) {
        return this->c().scalar(sql, params).text();
    }
    Decimal number(const std::string& sql, const db::Params& params = {}) {
        return this->c().scalar(sql, params).decimal_or_zero();
    }
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return this->c().scalar(sql, params).integer().value_or(-1);
    }

    // A stored stock-in (JCD1/JCD2) or stock-out (CCD1/CCD2) with its lines;
    // the amounts are quantity times price, the total their sum.
    void store_stock_document(const std::string& header_table, const std::string& dh, const std::string& type,
                              const std::string& form, const std::vector<TradeLineRow>& lines,
                              const std::string& payment = "", const std::string& method = "",
                              const std::string& account = "") {
        const bool out = header_table == "CCD1";
        const std::string lines_table = out ? "CCD2" : "JCD2";
        Decimal total;
        for (auto& line : lines) {
            Decimal amount = (Decimal::from(line.sl) * Decimal::from(line.dj)).rounded(2);
            total += amount;
            this->c().execute("insert into " + lines_table +
                                  " (dh, xh, pp, sl, dj, je, ck, rq, djlx, jhxs, rzzt) values (?, ?, 'P', ?, ?, ?, "
                                  "'一号库', '2024-03-05', ?, ?, '未入帐')",
                              {dh, line.xh, Decimal::from(line.sl), Decimal::from(line.dj), amount, type, form});
        }
        db::Value paid = payment.empty() ? db::Value() : db::Value(Decimal::from(payment));
        const std::string partner = out ? "bm, khbm, khmc) values (?, '2024-03-05', ?, ?, '一号库', ?, ?, ?, ?, '未入帐', "
                                          "'零售部', 'K01', '东方建材')"
                                        : "gysbm, gysmc) values (?, '2024-03-05', ?, ?, '一号库', ?, ?, ?, ?, '未入帐', "
                                          "'G01', '华南陶瓷')";
        this->c().execute(
            "insert into " + header_table + " (dh, rq, djlx, jhxs, ck, zje, fkje, jsfs, ccode, rzzt, " + partner,
            {dh, type, form, total, paid, method, account});
    }
};

using TradeTest = TradeAccountSet<AccountSetTest>;

}  // namespace morvantis::testing
