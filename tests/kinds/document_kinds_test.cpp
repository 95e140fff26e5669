// The table of the document kinds against the template account set: every
// kind has what its window, its commands, its posting, the backup and the
// close reach for, so that a kind row cannot name a table, a layout, a
// settings row, a right or a voucher template that is not there, nor be
// left out of its family's steps or of the backup groups the period close
// clears. What the program's windows need of a kind (its registration, its
// print templates, its menu entry and navigation spot) is checked beside
// them (document_kind_windows_test.cpp, shell/menu_table_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "documents/internal/internal_kinds.h"
#include "documents/trade/trade_kinds.h"
#include "finance/documents/expense_kinds.h"
#include "forms/records/document_lines.h"
#include "kinds/document_kinds.h"
#include "kinds/voucher_facet.h"
#include "metadata/gridoption.h"
#include "metadata/line_procedure.h"
#include "periodclose/period_rollover.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class DocumentKindsTest : public AccountSetTest {
protected:
    std::int64_t count(const std::string& sql, const db::Params& params) {
        return c().scalar(sql, params).integer().value_or(0);
    }
    // The family's own steps: without its row a kind registers, and its
    // save and commands quietly do nothing of the family's.
    static bool has_family_steps(const kinds::DocumentKind& kind) {
        switch (kind.window.family) {
            case kinds::WindowFamily::Trade: return documents::trade_steps(kind) != nullptr;
            case kinds::WindowFamily::Internal: return documents::internal_steps(kind) != nullptr;
            case kinds::WindowFamily::Expense: return finance::expense_steps(kind) != nullptr;
        }
        return false;
    }
    // The category the period close clears a kind's documents under: the
    // goods documents are business, the expense documents finance.
    static const char* close_category(const kinds::DocumentKind& kind) {
        return kind.window.family == kinds::WindowFamily::Expense ? periodclose::kFinanceCategory
                                                                  : periodclose::kBusinessCategory;
    }
    // The kind's backup group: named once in backuptable after its header
    // table, under the category the period close clears, and carried by the
    // layouts of its header table, lines table and line procedure; without
    // it the kind's tables are neither backed up nor cleared by the period
    // close.
    void expect_backup_group(const kinds::DocumentKind& kind) {
        EXPECT_EQ(count("select count(*) from backuptable where gridoption_id = ?", {kind.header_table}), 1);
        EXPECT_EQ(count("select count(*) from backuptable where gridoption_id = ? and function_lb = ?",
                        {kind.header_table, close_category(kind)}),
                  1)
            << "the backup group is not under " << close_category(kind);
        for (const std::string& table : {kind.header_table, kind.lines_table, kind.line_procedure}) {
            SCOPED_TRACE(table);
            EXPECT_GE(count("select count(*) from gridoption where tablename = ?", {table}), 1);
            EXPECT_EQ(count("select count(*) from gridoption where tablename = ? and "
                            "(login_id is null or login_id <> ?)",
                            {table, kind.header_table}),
                      0);
        }
    }
    // The voucher templates (jzpzgs) each voucher of the kind is made from.
    void expect_voucher_templates(const kinds::VoucherName& voucher) {
        SCOPED_TRACE(voucher.template_kind);
        EXPECT_GE(count("select count(*) from jzpzgs where form_name = ?", {voucher.template_kind}), 1);
        if (voucher.case_column.empty()) {
            EXPECT_GE(count("select count(*) from jzpzgs where form_name = ? and djlb = ?",
                            {voucher.template_kind, voucher.fixed_case}),
                      1);
        }
    }
};

TEST_P(DocumentKindsTest, EveryKindHasItsTablesLayoutsSettingsRightStepsBackupGroupAndVoucherTemplates) {
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        SCOPED_TRACE(kind.form);
        EXPECT_TRUE(c().has_table(kind.header_table));
        EXPECT_TRUE(c().has_table(kind.lines_table));
        const metadata::Layout header = metadata::Layout::load(c(), kind.header_table);
        const metadata::Layout lines = metadata::Layout::load(c(), kind.line_procedure);
        EXPECT_FALSE(header.shown().empty());
        EXPECT_FALSE(lines.shown().empty());
        EXPECT_TRUE(metadata::generate_line_procedure(c(), kind.line_procedure));
        // The query opens over the lines table as its result template spells it.
        EXPECT_TRUE(iequals(kind.window.query_table(), kind.lines_table));
        EXPECT_EQ(count("select count(*) from setting where djmc = ?", {kind.settings_name}), 1);
        EXPECT_GE(count("select count(*) from qxsz where x0 = ? or x1 = ? or x2 = ? or x3 = ? or x4 = ? or x5 = ?",
                        db::Params(6, db::Value(kind.print_right))),
                  1);
        EXPECT_TRUE(has_family_steps(kind));
        expect_backup_group(kind);
        if (kind.vouchers) {
            expect_voucher_templates(kind.vouchers->goods);
            if (kind.vouchers->has_money()) expect_voucher_templates(kind.vouchers->money);
        }
    }
    EXPECT_GE(kinds::document_kinds().size(), 12u);
}

// Each kind's blank lines in terms of its own lines: the goods model (and
// brand) of goods lines, the account code of the expense kinds' lines.
TEST(DocumentKindBlankLines, TheConditionIsBuiltOverTheKindsOwnLineColumns) {
    struct Case {
        const char* kind;
        kinds::BlankLines rule;
        const char* condition;
    };
    const Case cases[] = {
        {"出仓单", kinds::BlankLines::ModelOrBrand, "xh is null or pp is null or trim(xh) = '' or trim(pp) = ''"},
        {"采购单", kinds::BlankLines::ModelEmpty, "trim(xh) = ''"},
        {"调拨单", kinds::BlankLines::None, ""},
        {"报销单", kinds::BlankLines::ModelEmpty, "trim(km_code) = ''"},
        {"应收往来费用", kinds::BlankLines::ModelOrBrand, "km_code is null or trim(km_code) = ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(forms::blank_line_condition(*kinds::find_document_kind(c.kind), c.rule), c.condition);
    }
    // Every goods kind keeps the goods model and brand; every other kind names its key.
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        SCOPED_TRACE(kind.form);
        const bool account_lines = kind.window.family == kinds::WindowFamily::Expense;
        EXPECT_EQ(kind.blank_line_columns.key, account_lines ? "km_code" : "xh");
        EXPECT_EQ(kind.blank_line_columns.brand, account_lines ? "" : "pp");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentKindsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
