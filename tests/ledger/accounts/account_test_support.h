#pragma once
// The chart of accounts tests on the vouchers' account set (made from the
// template on each engine), with a small chart of the test's own in place
// of the seeded one where the figures must be the test's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "ledger/ledger_test_support.h"

namespace morvantis::testing {

struct ChartRow {
    std::string code;
    std::string name;
    int level = 1;
    std::string account_class = "资产";
};

// The chart holds these rows alone, every balance 0.
inline void replace_chart(db::Connection& connection, const std::vector<ChartRow>& rows) {
    connection.execute("delete from km_code1");
    for (auto& row : rows)
        connection.execute(
            "insert into km_code1 (CCODE,ccode_name,igrade,cclass,yefx,bmhs,kmsx,x1,x2,x3,x4,x5,x6,x7) "
            "values (?,?,?,?,'借方',0,0,0,0,0,0,0,0,0)",
            {row.code, row.name, row.level, row.account_class});
}

class AccountTest : public VoucherTest {
protected:
    void use_chart(const std::vector<ChartRow>& rows) { replace_chart(c(), rows); }

    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).integer().value_or(-1);
    }
    // The codes of the chart, in code order.
    std::vector<std::string> codes() {
        std::vector<std::string> out;
        for (auto& row : c().query("select CCODE from km_code1 order by CCODE").rows) out.push_back(row[0].text());
        return out;
    }
};

}  // namespace morvantis::testing
