// The account names of the vouchers made from documents and registers, on
// both engines: every maker names a line's account as the chart of accounts
// names its code, whatever name the template, the document or the register
// row carried (none, an outdated one); a code the chart lacks keeps the name
// the maker gave. What the voucher query and the printed voucher show is
// what jzpz2 stores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ledger/ledger_test_support.h"
#include "ledger/voucher_makers/document_voucher.h"
#include "ledger/voucher_makers/line_voucher.h"
#include "ledger/voucher_makers/settlement_voucher.h"
#include "ledger/voucher_makers/summary_voucher.h"
#include "support/stored_voucher_text.h"

namespace morvantis::testing {
namespace {

using ledger::MakeResult;
using Outcome = MakeResult::Outcome;

const char* const kCustomerExpenseNumber = "20261216001";

class VoucherAccountNamesTest : public VoucherTest {
protected:
    void add_template(const std::string& form_name, const std::string& djlb, const std::string& jefieldname,
                      const std::string& jf, const db::Value& jfname, const std::string& df, const db::Value& dfname) {
        c().execute(
            "insert into jzpzgs (form_name, djlb, PZLB, jefieldname, jf, jfname, df, dfname) "
            "values (?, ?, '转帐凭证', ?, ?, ?, ?, ?)",
            {form_name, djlb, jefieldname, jf, jfname, df, dfname});
    }
    ledger::ReplaceQuestion no_question() { return scripted_replace_answers(questions, {}); }

    // The lines of the stored voucher as "code name".
    std::vector<std::string> named_lines(const std::string& number) {
        std::vector<std::string> lines;
        for (auto& line : ledger::read_voucher_lines(c(), number))
            lines.push_back(line.account_code.value_or("NULL") + " " + line.account_name.value_or("NULL"));
        return lines;
    }

    int questions = 0;
};

// 应收往来费用 with 517001 typed on its line and 113 as its balancing
// account, neither name filled: the voucher Y... names both accounts.
TEST_P(VoucherAccountNamesTest, TheCustomerExpenseVoucherNamesTheAccountsItsDocumentLeftUnnamed) {
    c().insert_row("WLFYkh1", {{"dh", kCustomerExpenseNumber},
                               {"rq", "2026-12-16"},
                               {"khbm", "K001"},
                               {"ZZCODE", "113"},
                               {"ZZNAME", db::Value()},
                               {"zje", Decimal(80)},
                               {"PZZT", "未转入"}});
    for (const db::Value& item : {db::Value(), db::Value("杂费")})
        c().insert_row("WLFYkh2", {{"dh", kCustomerExpenseNumber},
                                   {"km_code", "517001"},
                                   {"km_name", item},
                                   {"je", Decimal(40)},
                                   {"PZZT", "未转入"}});
    const std::string summary = std::string("转") + kCustomerExpenseNumber + "应收往来费用";
    const ledger::LineVoucherRequest request{
        "WLFYkh1", "WLFYkh2", kCustomerExpenseNumber, "应收往来费用", "转帐凭证", summary, "Y", false, "张三"};
    const MakeResult result = ledger::make_voucher_from_lines(c(), request, no_question());
    ASSERT_EQ(result.outcome, Outcome::Made) << result.message;
    const std::string number = std::string("Y") + kCustomerExpenseNumber;
    EXPECT_EQ(stored_voucher_text(c(), number),
              (std::vector<std::string>{number + " 2026-12-16 转帐凭证 1 张三 80.0000 80.0000 未审核",
                                        "517001 运杂费 [" + summary + "] | 0.0000 | 40.0000",
                                        "517001 运杂费 [" + summary + "] | 0.0000 | 40.0000",
                                        "113 应收帐款 [" + summary + "] | 80.0000 | 0.0000"}));
}

// Each maker, from a template, a document or a register row that names an
// account of the chart wrongly or not at all, and one the chart lacks.
TEST_P(VoucherAccountNamesTest, EveryMakerNamesTheChartsAccountsAsTheChartDoesAndKeepsOtherNames) {
    struct Case {
        const char* maker;
        std::function<MakeResult()> make;
        std::string number;
        std::vector<std::string> lines;
    };
    // The document's own columns: an account and a name that is not its own.
    c().insert_row("CCD1", {{"dh", "20240305001"},
                            {"rq", "2024-03-05"},
                            {"jhxs", "测试"},
                            {"zje", Decimal(100)},
                            {"ccode", "102002"},
                            {"kmmc", "工商银行"}});
    add_template("出仓单", "测试", "zje", "113", db::Value(), "#ccode", db::Value("#kmmc"));
    add_template("出仓单", "测试", "zje", "999", db::Value("暂记"), "501", db::Value("收入"));
    // The register's group carries its account; the template a name of its own.
    c().execute("insert into skd (dh, je, jsfs, ccode) values ('S1', 30, '银行存款', '102002')");
    c().execute("insert into skd (dh, je, jsfs, ccode) values ('S2', 20, '银行存款', '998')");
    // The amount makers' templates without names, or with outdated ones.
    c().execute("update jzpzgs set jfname = null, dfname = '应付职工薪酬' where form_name = '员工工资'");
    c().execute("update jzpzgs set jfname = '', dfname = ' ' where form_name = '库存盘点' and djlb = '盘盈'");
    const CivilDate work_date{2024, 3, 31};
    const Case cases[] = {
        {"document",
         [&] {
             return ledger::make_voucher_from_document(
                 c(), {"CCD1", "20240305001", "出仓单", "测试", "转20240305001出仓单", "C", "张三"}, no_question());
         },
         "C20240305001",
         {"113 应收帐款", "102002 建设银行", "999 暂记", "501 商品销售收入"}},
        {"settlement",
         [&] {
             return ledger::make_voucher_from_settlements(c(), {"skd", "收款单", "", "收款单", "S", work_date, "张三"},
                                                          no_question());
         },
         "S001",
         {"102002 建设银行", "113 应收帐款", "998 银行存款", "113 应收帐款"}},
        {"amount",
         [&] {
             return ledger::make_voucher_from_amount(
                 c(), {"员工工资", "员工工资", "计提工资", "G", Decimal(500), work_date, "张三"}, no_question());
         },
         "G001",
         {"205 应付工资", "517003 工资"}},
        {"stock count",
         [&] {
             return ledger::make_stock_count_voucher(
                 c(), {"库存盘点", "盘盈", "转盘点表", "P", Decimal(60), work_date, "张三"}, no_question());
         },
         "P001",
         {"123 库存商品", "191001 待处理流动资产损溢"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.maker);
        const MakeResult result = k.make();
        ASSERT_EQ(result.outcome, Outcome::Made) << result.message;
        EXPECT_EQ(named_lines(k.number), k.lines);
    }
    EXPECT_EQ(questions, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherAccountNamesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
