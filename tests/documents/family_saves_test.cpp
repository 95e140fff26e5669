// The saves of the three document families without a window, on both
// engines: what each store writes (the lines as its kind requires, the
// header totals from the stored lines, the header record and the header
// fields copied into the lines) and what each refuses, with nothing written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "common/text.h"
#include "documents/internal/internal_save.h"
#include "documents/trade/trade_save.h"
#include "finance/documents/expense_kinds.h"
#include "finance/documents/expense_save.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "ledger/vouchers/voucher_states.h"
#include "metadata/gridoption.h"
#include "platform/db/errors.h"
#include "rules/rule_outcome.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class FamilySavesTest : public AccountSetTest {
protected:
    rules::RuleContext context() { return {&c(), CivilDate{2024, 3, 15}, "张三"}; }
    std::string text(const std::string& sql, const db::Params& params = {}) { return c().scalar(sql, params).text(); }
    Decimal number(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).decimal_or_zero();
    }
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).integer().value_or(-1);
    }
    // The header of a document of `kind` as its window shows it: one slot per
    // field row of the header table, with the texts of the columns named.
    forms::HeaderValues header(const kinds::DocumentKind& kind, const std::map<std::string, std::string>& texts) {
        forms::HeaderValues values;
        const metadata::Layout layout = metadata::Layout::load(c(), kind.header_table);
        for (const metadata::GridOptionRow& row : layout.rows()) {
            auto found = texts.find(ascii_lower(row.column()));
            values.push_back({row.caption(), found == texts.end() ? "" : found->second, row.vshow, true});
        }
        return values;
    }
    static std::string slot_text(const forms::HeaderValues& values, const std::string& caption) {
        for (const forms::HeaderSlot& slot : values)
            if (slot.caption == caption) return slot.text;
        return "(none)";
    }
};

TEST_P(FamilySavesTest, TheTradeSaveChecksTheSaleThenStoresAReturnNegatedWithoutItsBlankLinesAndTotalled) {
    const kinds::DocumentKind& kind = *kinds::find_document_kind("出仓单");
    c().execute("insert into spda (xh, pp, sj1, sj3) values ('A100', '东鹏', 10, 8)");
    c().execute("insert into CCD1 (dh, rq, djlx, jhxs, ck, bm, rzzt) values "
                "('C1', '2024-03-15', '出仓单', '正常出库', '一号库', '零售部', '未入帐')");
    auto line = [&](const char* goods, const char* brand, const char* quantity, const char* price) {
        const Decimal q = Decimal::from(quantity), p = Decimal::from(price);
        c().execute("insert into CCD2 (dh, xh, pp, sl, dj, je, cbdj) values ('C1', ?, ?, ?, ?, ?, 7)",
                    {std::string(goods), std::string(brand), q, p, (q * p).rounded(2)});
    };
    line("A100", "东鹏", "2", "9");
    line("", "东鹏", "1", "1");

    // A normal sale below its department's floor is refused; a department
    // with a lower floor, or none, passes and is told its short stock.
    struct Case {
        const char* department;
        bool refused;
        std::vector<std::string> messages;
    };
    const std::string no_stock = "型号：A100在仓库:一号库 没有进销记录！";
    const Case cases[] = {
        {"零售部", true, {"低于按规定的价格：规格：A100单价：10.00"}},
        {"工程部", false, {no_stock, "型号：在仓库:一号库 没有进销记录！"}},
        {"总经办", false, {no_stock, "型号：在仓库:一号库 没有进销记录！"}},
    };
    for (const Case& sale : cases) {
        SCOPED_TRACE(sale.department);
        documents::SaleCheck check = documents::check_sale_lines(c(), kind, {"C1", "出仓单", sale.department,
                                                                             "正常出库", "一号库"});
        EXPECT_EQ(check.refused, sale.refused);
        EXPECT_EQ(check.short_of_stock, !sale.refused);
        EXPECT_EQ(check.messages, sale.messages);
    }
    // A return is not a sale: nothing to check.
    EXPECT_TRUE(documents::check_sale_lines(c(), kind, {"C1", "退货单", "零售部", "正常出库", "一号库"})
                    .messages.empty());

    // Stored as a return: the blank line gone, the quantity and amount
    // negative, the issue cost cleared, the totals from the stored lines,
    // the header fields in the lines.
    forms::HeaderValues values = header(kind, {{"dh", "C1"}, {"rq", "2024-03-15"}, {"djlx", "退货单"},
                                               {"jhxs", "正常出库"}, {"ck", "一号库"}, {"bm", "零售部"}});
    documents::store_trade_document(context(), kind, values, true, {"C1", "退货单", "零售部", "正常出库", "一号库"});
    EXPECT_EQ(count("select count(*) from CCD2 where dh = 'C1'"), 1);
    EXPECT_EQ(number("select sl from CCD2 where dh = 'C1'"), Decimal(-2));
    EXPECT_EQ(number("select je from CCD2 where dh = 'C1'"), Decimal(-18));
    EXPECT_EQ(number("select cbdj from CCD2 where dh = 'C1'"), Decimal(0));
    EXPECT_EQ(trim(text("select djlx from CCD2 where dh = 'C1'")), "退货单");
    EXPECT_EQ(trim(text("select bm from CCD2 where dh = 'C1'")), "零售部");
    EXPECT_EQ(number("select zje from CCD1 where dh = 'C1'"), Decimal(-18));
    EXPECT_EQ(slot_text(values, "总金额"), "-18.00");
}

TEST_P(FamilySavesTest, TheSplitSpreadsItsAmountByQuantityAndABlankBrandOrAPostedDocumentWritesNothing) {
    const kinds::DocumentKind& kind = *kinds::find_document_kind("拆分单");
    c().execute("insert into CFD1 (dh, rq, ck, ZZXH, ZZSL, rzzt) values ('F1', '2024-03-15', '一号库', 'A100', 1, '未入帐')");
    for (const char* quantity : {"1", "2", "3"})
        c().execute("insert into CFD2 (dh, xh, pp, sl, dj, je) values ('F1', 'B200', '雅居', ?, 9, 0)",
                    {Decimal::from(quantity)});
    auto lines = [&] {
        std::vector<std::string> out;
        for (auto& row : c().query("select je, dj from CFD2 where dh = 'F1' order by ID").rows)
            out.push_back(row[0].decimal_or_zero().fixed(2) + "@" + row[1].decimal_or_zero().fixed(6));
        return out;
    };
    auto store = [&](const char* amount) {
        forms::HeaderValues values =
            header(kind, {{"dh", "F1"}, {"rq", "2024-03-15"}, {"ck", "一号库"}, {"zzxh", "A100"}, {"zzsl", "1"},
                          {"zje", amount}});
        documents::store_internal_document(context(), kind, values, true, {"F1", amount});
    };

    // 100 by 1 : 2 : 3, the rest on the last line; each price amount / quantity.
    store("100");
    EXPECT_EQ(lines(), (std::vector<std::string>{"16.67@16.670000", "33.33@16.665000", "50.00@16.666667"}));
    EXPECT_EQ(number("select ZJE from CFD1 where dh = 'F1'"), Decimal(100));
    EXPECT_EQ(trim(text("select ck from CFD2 where dh = 'F1' order by ID")), "一号库");

    // A blank brand, an amount that is no number, a posted document: refused
    // before anything is written.
    c().execute("update CFD2 set pp = '  ' where dh = 'F1' and sl = 2");
    try {
        store("200");
        ADD_FAILURE() << "a blank brand was saved";
    } catch (const documents::InternalSaveRefused& refused) {
        EXPECT_EQ(refused.what(), std::string(documents::kInvalidLinesMessage));
        EXPECT_TRUE(refused.plain());
    }
    c().execute("update CFD2 set pp = null where dh = 'F1' and sl = 2");
    EXPECT_THROW(store("abc"), documents::InternalSaveRefused);
    c().execute("update CFD1 set rzzt = ? where dh = 'F1'", {kinds::kPosted});
    EXPECT_THROW(store("200"), db::WriteRefused);
    EXPECT_EQ(lines(), (std::vector<std::string>{"16.67@16.670000", "33.33@16.665000", "50.00@16.666667"}));
    EXPECT_EQ(number("select ZJE from CFD1 where dh = 'F1'"), Decimal(100));
}

// The split's amount that is no number is refused over its field, where
// the window puts the focus once it has told the refusal.
TEST_P(FamilySavesTest, TheSplitsAmountThatIsNoNumberNamesItsField) {
    const kinds::DocumentKind& kind = *kinds::find_document_kind("拆分单");
    c().execute("insert into CFD1 (dh, rq, ck, ZZXH, ZZSL, rzzt) values ('F1', '2024-03-15', '一号库', 'A100', 1, '未入帐')");
    c().execute("insert into CFD2 (dh, xh, pp, sl, dj, je) values ('F1', 'B200', '雅居', 1, 9, 0)");
    forms::HeaderValues values = header(kind, {{"dh", "F1"}, {"rq", "2024-03-15"}, {"ck", "一号库"}, {"zje", "abc"}});
    try {
        documents::store_internal_document(context(), kind, values, true, {"F1", "abc"});
        ADD_FAILURE() << "saved";
    } catch (const documents::InternalSaveRefused& refused) {
        EXPECT_EQ(refused.field_column(), "zje") << refused.what();
    }
}

TEST_P(FamilySavesTest, TheClaimIsCutToItsAccountsMonthlyLimitAndABookedVoucherKeepsItAsItWas) {
    const kinds::DocumentKind& kind = *kinds::find_document_kind("报销单");
    c().execute("update km_code1 set kmsx = 500 where CCODE = '551002'");
    c().execute("update km_code1 set kmsx = 0 where CCODE <> '551002'");
    // 300 claimed earlier in March; this claim's 400 passes 500 by 200.
    c().execute("insert into BXD1 (dh, rq, zje, PZZT) values ('B0', '2024-03-02', 300, '未转入')");
    c().execute("insert into BXD2 (dh, rq, km_code, je, PZZT) values ('B0', '2024-03-02', '551002', 300, '未转入')");
    c().execute("insert into BXD1 (dh, rq, PZZT) values ('B1', '2024-03-15', '未转入')");
    c().execute("insert into BXD2 (dh, km_code, je) values ('B1', '551002', 400)");
    c().execute("insert into BXD2 (dh, km_code, je) values ('B1', '551001', 80)");
    auto store = [&] {
        forms::HeaderValues values = header(kind, {{"dh", "B1"}, {"rq", "2024-03-15"}, {"pzzt", "未转入"}});
        return finance::store_expense_document(context(), kind, values, true, "B1", CivilDate{2024, 3, 15});
    };

    finance::ExpenseSaveResult saved = store();
    EXPECT_EQ(saved.limit_notices, std::vector<std::string>{"本月科目：差旅费的金额(700)已超过设置的值(500)"});
    EXPECT_EQ(number("select je from BXD2 where dh = 'B1' and km_code = '551002'"), Decimal(200));
    EXPECT_EQ(number("select je from BXD2 where dh = 'B1' and km_code = '551001'"), Decimal(80));
    EXPECT_EQ(number("select zje from BXD1 where dh = 'B1'"), Decimal(280));
    EXPECT_EQ(text("select rq from BXD2 where dh = 'B1' and km_code = '551002'").substr(0, 10), "2024-03-15");
    EXPECT_EQ(text("select PZZT from BXD1 where dh = 'B1'"), "未转入");
    EXPECT_EQ(number("select je from BXD2 where dh = 'B0'"), Decimal(300));

    // Its voucher made and then booked: the claim is refused as it stands.
    c().execute("update BXD1 set PZZT = '已转入' where dh = 'B1'");
    c().execute("insert into jzpz1 (j1, flag) values (?, ?)",
                {finance::expense_voucher_number(*finance::expense_steps(kind), "B1"), std::string(ledger::kPosted)});
    c().execute("update BXD2 set je = 999 where dh = 'B1' and km_code = '551001'");
    ASSERT_TRUE(finance::expense_document_locked(c(), kind, "B1"));
    EXPECT_THROW(store(), finance::ExpenseSaveRefused);
    EXPECT_EQ(number("select zje from BXD1 where dh = 'B1'"), Decimal(280));
    EXPECT_EQ(text("select PZZT from BXD1 where dh = 'B1'"), "已转入");
}

INSTANTIATE_TEST_SUITE_P(Engines, FamilySavesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
