#pragma once
// The statements' tests: an account set from the template on each engine,
// and a chart of accounts with the balances a test gives it, as the
// opening balances and the month-end close leave them.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

// One account of a test chart: code, name, class and x1 to x6 as text
// (nullptr: NULL). Level and balance side follow from the code's length
// and the class unless given.
struct ChartAccount {
    std::string code;
    std::string name;
    std::string account_class;
    std::array<const char*, 6> balances{};
    int level = 0;      // 0: 1 for a three-digit code, 2 for longer
    std::string side;   // empty: 贷方 for 负债 and 权益, 借方 otherwise
};

// The worked chart: 101 and 102 (with 10201) assets, 201 a liability.
inline std::vector<ChartAccount> worked_chart() {
    return {
        {"101", "现金", "资产", {"1000", "0", "500", "300", "200", "100"}},
        {"102", "银行存款", "资产", {"2000", "-50", "0", "400", "0", "100"}},
        {"10201", "工商银行", "资产", {"300", "0", "100", "0", "50", "0"}},
        {"201", "短期借款", "负债", {"0", "800", "0", "200", "0", "100"}},
    };
}

inline db::Value chart_amount(const char* text) {
    return text ? db::Value(Decimal::from(text)) : db::Value();
}

// Replaces every account of the chart with `accounts`.
inline void replace_chart(db::Connection& connection, const std::vector<ChartAccount>& accounts) {
    db::Transaction transaction(connection);
    connection.execute("delete from km_code1");
    for (const ChartAccount& a : accounts) {
        int level = a.level ? a.level : (a.code.size() <= 3 ? 1 : 2);
        std::string side = !a.side.empty()                                          ? a.side
                           : (a.account_class == "负债" || a.account_class == "权益") ? "贷方"
                                                                                        : "借方";
        connection.execute(
            "insert into km_code1 (CCODE,ccode_name,igrade,cclass,yefx,bmhs,kmsx,x1,x2,x3,x4,x5,x6,x7) "
            "values (?,?,?,?,?,0,0,?,?,?,?,?,?,0)",
            {a.code, a.name, level, a.account_class, side, chart_amount(a.balances[0]), chart_amount(a.balances[1]),
             chart_amount(a.balances[2]), chart_amount(a.balances[3]), chart_amount(a.balances[4]),
             chart_amount(a.balances[5])});
    }
    transaction.commit();
}

// Sets x1 to x6 of accounts already in the chart (nullptr: NULL).
inline void set_balances(db::Connection& connection, const std::string& code, std::array<const char*, 6> balances) {
    connection.execute("update km_code1 set x1=?,x2=?,x3=?,x4=?,x5=?,x6=? where CCODE=?",
                       {chart_amount(balances[0]), chart_amount(balances[1]), chart_amount(balances[2]),
                        chart_amount(balances[3]), chart_amount(balances[4]), chart_amount(balances[5]), code});
}

// A stored amount as text at four places, "NULL" for none.
inline std::string stored_amount(const db::Value& value) {
    auto number = value.decimal();
    return number ? number->fixed(4) : std::string("NULL");
}

// An account set made from the template on the engine of the test.
class StatementTest : public AccountSetTest {
protected:
    void set_chart(const std::vector<ChartAccount>& accounts) { replace_chart(c(), accounts); }

    // The rows of a select as texts, numbers without trailing zeros.
    std::vector<std::vector<std::string>> rows_of(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        for (auto& row : c().query(sql).rows) {
            std::vector<std::string> texts;
            for (auto& value : row) {
                auto number = value.is_number() ? value.decimal() : std::nullopt;
                texts.push_back(number ? number->normalized().to_string() : value.text());
            }
            rows.push_back(std::move(texts));
        }
        return rows;
    }

    const std::string& database_name = name;
};

}  // namespace morvantis::testing
