// Codes saved without their names, on both engines: a document's header
// and its account lines take the names the lookups of their fields give for
// the exact codes, whatever path the save came by; a name given stays, and
// a code that names nothing exactly leaves its name as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "documents/trade/trade_save.h"
#include "finance/documents/expense_save.h"
#include "kinds/document_kinds.h"
#include "metadata/gridoption.h"
#include "rules/rule_outcome.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class SavedCodeNamesTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        c().insert_row("gysda", {{"gysbm", "G001"}, {"gysmc", "东方建材"}, {"dq", "华东"}});
        c().insert_row("khda", {{"lb", "批发"}, {"khbm", "K001"}, {"khmc", "东城商行"}});
    }
    rules::RuleContext context() { return {&c(), CivilDate{2026, 12, 16}, "张三"}; }
    std::string stored(const std::string& table, const std::string& column, const std::string& number) {
        return c().scalar("select " + column + " from " + table + " where dh = ?", {number}).text();
    }
    // The header as its window shows it: a slot per field row of the header
    // table, the texts of the columns named.
    forms::HeaderValues header_of(const kinds::DocumentKind& kind, const std::map<std::string, std::string>& texts) {
        std::map<std::string, std::string> by_column;
        for (auto& [column, text] : texts) by_column[ascii_lower(column)] = text;
        forms::HeaderValues values;
        const metadata::Layout layout = metadata::Layout::load(c(), kind.header_table);
        for (const metadata::GridOptionRow& row : layout.rows()) {
            auto found = by_column.find(ascii_lower(row.column()));
            values.push_back({row.caption(), found == by_column.end() ? "" : found->second, row.vshow, true});
        }
        return values;
    }
};

// 进仓单 with 供应商编码 G001 and 付款科目 102001 typed and left: the saved
// header names the supplier (and its region) and the account.
TEST_P(SavedCodeNamesTest, AStockInHeaderSavedWithCodesTakesTheirNames) {
    const kinds::DocumentKind& kind = *kinds::find_document_kind("进仓单");
    struct Case {
        const char* number;
        std::map<std::string, std::string> typed;
        std::string supplier, region, account;
    };
    const Case cases[] = {
        {"J1", {{"gysbm", "g001"}, {"ccode", "102001"}}, "东方建材", "华东", "工商银行"},
        // A name given stays; so does a region chosen before the name.
        {"J2",
         {{"gysbm", "G001"}, {"gysmc", "东方建材(老)"}, {"ccode", "102001"}, {"kmmc", "工行"}},
         "东方建材(老)",
         "",
         "工行"},
        {"J3", {{"gysbm", "G001"}, {"dq1", "华南"}}, "东方建材", "华南", ""},
        // A code that names nothing exactly: as typed, nothing filled.
        {"J4", {{"gysbm", "G00"}, {"ccode", "9"}}, "", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        c().execute(
            "insert into JCD1 (dh, rq, djlx, jhxs, ck, rzzt) values (?, '2026-12-16', '入库单', '正常入库', "
            "'一号库', '未入帐')",
            {std::string(k.number)});
        std::map<std::string, std::string> texts = k.typed;
        texts.insert(
            {{"dh", k.number}, {"rq", "2026-12-16"}, {"djlx", "入库单"}, {"jhxs", "正常入库"}, {"ck", "一号库"}});
        forms::HeaderValues header = header_of(kind, texts);
        documents::store_trade_document(context(), kind, header, false, {k.number, "入库单", "", "正常入库", "一号库"});
        EXPECT_EQ(stored("JCD1", "gysmc", k.number), k.supplier);
        EXPECT_EQ(stored("JCD1", "dq1", k.number), k.region);
        EXPECT_EQ(stored("JCD1", "kmmc", k.number), k.account);
        // The window shows the header as stored.
        const int supplier_slot = metadata::Layout::load(c(), kind.header_table).slot_of_column("gysmc");
        ASSERT_GE(supplier_slot, 0);
        EXPECT_EQ(header[supplier_slot].text, k.supplier);
    }
}

// 应收往来费用 with 517001 typed on a line and the customer and balancing
// account typed in the header, their names empty: the save names them all.
TEST_P(SavedCodeNamesTest, ACustomerExpenseSavedWithCodesNamesItsHeaderAndLines) {
    const kinds::DocumentKind& kind = *kinds::find_document_kind("应收往来费用");
    const std::string number = "20261216001";
    c().insert_row("WLFYkh1", {{"dh", number}, {"rq", "2026-12-16"}, {"PZZT", "未转入"}});
    struct Line {
        const char* code;
        db::Value name;
        const char* saved;
    };
    const Line lines[] = {
        {"517001", db::Value(), "运杂费"},          {"517002", db::Value(""), "广告费"},
        {" 517005", db::Value("  "), "业务招待费"}, {"517004", db::Value("出差"), "出差"},
        {"517", db::Value(), "经营费用"},           {"5170", db::Value(), ""},
    };
    for (const Line& line : lines)
        c().insert_row("WLFYkh2",
                       {{"dh", number}, {"km_code", line.code}, {"km_name", line.name}, {"je", Decimal(10)}});
    forms::HeaderValues header = header_of(
        kind, {{"dh", number}, {"rq", "2026-12-16"}, {"khbm", "K001"}, {"ZZCODE", "113"}, {"PZZT", "未转入"}});
    finance::store_expense_document(context(), kind, header, true, number, CivilDate{2026, 12, 16});

    EXPECT_EQ(stored("WLFYkh1", "khmc", number), "东城商行");
    EXPECT_EQ(stored("WLFYkh1", "ZZNAME", number), "应收帐款");
    std::vector<std::string> names, expected;
    for (auto& row : c().query("select km_name from WLFYkh2 where dh = ? order by ID", {number}).rows)
        names.push_back(trim(row[0].text()));
    for (const Line& line : lines) expected.push_back(line.saved);
    EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, SavedCodeNamesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
