// The template database's voucher templates against what their makers rely
// on: every column a row names exists, with a number where the amount is
// read, in each record the row is applied to; every literal account code is
// in the chart of accounts. Extend the table of kinds when rows of a new
// kind are added.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/text.h"
#include "ledger/voucher_makers/voucher_templates.h"
#include "ledger/ledger_test_support.h"

namespace morvantis::testing {
namespace {

// The records a kind's rows are read against: header tables, and for the
// payment and receipt kinds also the settlement summary's group row.
struct KindReaders {
    std::vector<std::string> tables;
    bool settlement_group = false;
    bool literal_only = false;  // the makers of one amount read no column
};

const std::set<std::string> kSettlementGroupColumns = {"jsfs", "ccode", "skkm", "fkje"};

class VoucherTemplateRowsTest : public VoucherTest {};

TEST_P(VoucherTemplateRowsTest, RowsFitTheRecordsTheyAreReadFrom) {
    const std::map<std::string, KindReaders> readers = {
        {"进仓单", {{"JCD1"}}},
        {"出仓单", {{"CCD1"}}},
        {"付款单", {{"JCD1"}, true}},
        {"收款单", {{"CCD1"}, true}},
        {"破损单", {{"PSD1"}}},
        {"员工工资", {{}, false, true}},
        {"成本调整", {{}, false, true}},
        {"库存盘点", {{}, false, true}},
    };
    auto kinds = c().query("select distinct form_name, djlb from jzpzgs");
    ASSERT_FALSE(kinds.rows.empty());
    for (auto& kind : kinds.rows) {
        std::string form_name = kind[0].text(), category = kind[1].text();
        SCOPED_TRACE(form_name + "*" + category);
        auto reader = readers.find(trim(form_name));
        if (reader == readers.end()) {
            ADD_FAILURE() << "no maker reads templates of this kind: add it to the table above";
            continue;
        }
        for (auto& row : ledger::read_voucher_templates(c(), form_name, category)) {
            for (auto* code : {&row.debit_code, &row.credit_code}) {
                if (!*code || ledger::indirect_column(*code)) continue;
                EXPECT_EQ(c().scalar("select count(*) from km_code1 where ccode = ?", {trim(**code)}).integer(), 1)
                    << "account " << **code;
            }
            if (reader->second.literal_only) {
                for (auto* value : {&row.debit_code, &row.debit_name, &row.credit_code, &row.credit_name})
                    EXPECT_FALSE(ledger::indirect_column(*value)) << value->value_or("");
                continue;
            }
            auto columns = ledger::template_columns(row);
            for (auto& table : reader->second.tables) {
                auto def = c().table_def(table);
                ASSERT_TRUE(def) << table;
                for (auto& column : columns) {
                    auto* found = def->column(column);
                    ASSERT_TRUE(found) << table << " lacks " << column;
                    if (column == columns.front()) {
                        EXPECT_EQ(found->type.kind, db::ColumnType::Kind::Decimal) << table << "." << column;
                    }
                }
            }
            if (reader->second.settlement_group) {
                for (auto& column : columns)
                    EXPECT_TRUE(kSettlementGroupColumns.count(ascii_lower(column))) << "group row lacks " << column;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherTemplateRowsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
