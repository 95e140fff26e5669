// The voucher line query on both engines: the condition window opened modal
// from the catalogue with its default rows, the rows joined flat (an empty
// middle row, and/or/and, a mismatched value, the last row alone), the
// footer totals over the same condition, and the print's title and template.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "common/text.h"
#include "ledger/vouchers/windows/voucher_line_query.h"
#include "ledger/vouchers/windows/voucher_windows.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "printing/print_output.h"
#include "support/windows/window_test.h"

using namespace morvantis;
using namespace morvantis::ledger;

namespace {

// Drives the query window and its result window against three seeded vouchers of two lines each,
// so that every expected list and total can be worked out by hand from those six rows. Each test
// opens the condition window through the catalogue, fills rows and connectors with the helpers,
// runs the query by button or by run_query(), then reads the result window back as short strings.
// Results must be fetched through result_window() after each run, because a new query opens a new
// window. Messages collect in a shared recorder, which has to be cleared before a check on its
// exact contents.
class VoucherLineQueryTest : public morvantis::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        register_voucher_windows(*catalog);
        // Each voucher balances, so an unfiltered query totals 100 + 50.5 + 7 = 157.50 on both
        // sides. A filter that splits a voucher makes the two totals differ, which shows that the
        // footer follows the condition. The insertion order is also the order the tests expect the
        // lines in.
        const char* insert = "insert into jzpz2 (j0, flag, rq, km_code, j2, j28, j29) values (?, ?, ?, ?, ?, ?, ?)";
        c().execute(insert, {"PZ001", "未审核", "2024-03-01", "101", "收款", 100, 0});
        c().execute(insert, {"PZ001", "未审核", "2024-03-01", "501", "收款", 0, 100});
        c().execute(insert, {"PZ002", "已登帐", "2024-03-02", "102", "付款", "50.5", 0});
        c().execute(insert, {"PZ002", "已登帐", "2024-03-02", "202", "付款", 0, "50.5"});
        c().execute(insert, {"PZ003", "审核通过", "2024-03-03", "101", "转帐", 7, 0});
        c().execute(insert, {"PZ003", "审核通过", "2024-03-03", "102", "转帐", 0, 7});
    }

    VoucherLineQueryWindow* open_query() {
        EXPECT_EQ(catalog->open(kVoucherLineQueryName, true), nullptr);  // modal: nothing handed back
        // The open window is fetched from the registry under the same name. The cast gives nullptr
        // when nothing is registered or the type differs, so callers assert on the result before
        // using it.
        return dynamic_cast<VoucherLineQueryWindow*>(catalog->registry().find(kVoucherLineQueryName));
    }
    static void set_row(VoucherLineQueryWindow& w, int i, const char* caption, const char* op, const char* value) {
        // setCurrentText writes free text only into an editable box; in a fixed one it selects a
        // matching entry or changes nothing. The tests with odd connectors therefore rely on
        // Combo3 being editable.
        w.filter.Combo1[i]->setCurrentText(QString::fromUtf8(caption));
        w.filter.Combo2[i]->setCurrentText(QString::fromUtf8(op));
        w.filter.Text1[i]->setText(QString::fromUtf8(value));
    }
    static void set_connectors(VoucherLineQueryWindow& w, const char* c0, const char* c1, const char* c2) {
        w.filter.Combo3[0]->setCurrentText(QString::fromUtf8(c0));
        w.filter.Combo3[1]->setCurrentText(QString::fromUtf8(c1));
        w.filter.Combo3[2]->setCurrentText(QString::fromUtf8(c2));
    }
    // "voucher/account" of each line shown, and the footer as "caption=total".
    static std::vector<std::string> lines(VoucherLineResultWindow& result) {
        std::vector<std::string> out;
        for (int r = 0; r < result.vsgrid1->row_count(); ++r)
            out.push_back(trim(result.vsgrid1->text(r, 0).toStdString()) + "/" +
                          trim(result.vsgrid1->text(r, 2).toStdString()));
        return out;
    }
    static std::vector<std::string> footer(VoucherLineResultWindow& result) {
        std::vector<std::string> out;
        // Label1 and Text1 run in parallel, one pair per total. Hidden labels are skipped, so the
        // expected footer names just the columns that show a total.
        for (std::size_t k = 0; k < result.Label1().size(); ++k)
            if (!result.Label1()[k]->isHidden())
                out.push_back(result.Label1()[k]->text().toStdString() + "=" + result.Text1()[k]->text().toStdString());
        return out;
    }
};

TEST_P(VoucherLineQueryTest, OpensModalWithTheDefaultRowsAndListsEveryLineWithoutACondition) {
    EXPECT_EQ(catalog->kind_of(kVoucherLineQueryName), session::WindowKind::Modal);
    VoucherLineQueryWindow* cxpz = open_query();
    ASSERT_NE(cxpz, nullptr);
    EXPECT_EQ(cxpz->windowTitle().toStdString(), "查询凭证");
    EXPECT_EQ(cxpz->windowModality(), Qt::ApplicationModal);
    std::vector<std::string> presets;
    for (auto* box : cxpz->filter.Combo1) presets.push_back(box->currentText().toStdString());
    EXPECT_EQ(presets, (std::vector<std::string>{"凭证号", "日期", "科目代码", "摘要"}));
    EXPECT_EQ(cxpz->filter.Combo1[0]->count(), 14);  // an empty entry and every column of the lines
    EXPECT_EQ(cxpz->filter.Combo2[0]->currentText().toStdString(), "=");
    EXPECT_EQ(cxpz->filter.Combo3[0]->currentText().toStdString(), "and");

    cxpz->uc_yes1->Command1->click();
    VoucherLineResultWindow* result = cxpz->result_window();
    ASSERT_NE(result, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    EXPECT_TRUE(result->isWindow());
    EXPECT_EQ(result->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(result->windowTitle().toStdString(), "记帐凭证查询结果");
    EXPECT_EQ(result->lbtitle->text().toStdString(), "演示公司记帐凭证查询");
    EXPECT_EQ(result->vsgrid1->column_count(), 13);
    EXPECT_EQ(lines(*result),
              (std::vector<std::string>{"PZ001/101", "PZ001/501", "PZ002/102", "PZ002/202", "PZ003/101", "PZ003/102"}));
    EXPECT_EQ(footer(*result), (std::vector<std::string>{"借方金额=157.50", "贷方金额=157.50"}));

    // The condition window stays for the next query, which opens a new result window.
    set_row(*cxpz, 0, "凭证号", "=", "PZ003");
    ASSERT_TRUE(cxpz->run_query());
    ASSERT_NE(cxpz->result_window(), nullptr);
    EXPECT_EQ(lines(*cxpz->result_window()), (std::vector<std::string>{"PZ003/101", "PZ003/102"}));
    EXPECT_EQ(footer(*cxpz->result_window()), (std::vector<std::string>{"借方金额=7.00", "贷方金额=7.00"}));

    // The click only posts the deletion, and no event loop runs here to carry it out, so the
    // DeferredDelete events are sent by hand. The QPointer turns null once the window is
    // destroyed; cxpz itself must not be used after this.
    QPointer<VoucherLineQueryWindow> closing(cxpz);
    cxpz->uc_cancel1->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

TEST_P(VoucherLineQueryTest, RowsJoinFlatTheConnectorBeforeEachRowTheTotalsFollow) {
    VoucherLineQueryWindow* cxpz = open_query();
    ASSERT_NE(cxpz, nullptr);
    struct Row {
        const char* caption;
        const char* op;
        const char* value;
    };
    struct Case {
        const char* name;
        Row rows[4];
        // connectors[i] stands between rows i and i + 1, and counts only if row i + 1 has a
        // condition and an earlier row has one too.
        const char* connectors[3];
        std::vector<std::string> lines;
        std::vector<std::string> footer;
        std::vector<std::string> messages;
    };
    const std::string mismatch = "借方金额:字段的数据不符，查询/统计条件被忽略！";
    // In the first case "xx" belongs to the empty row 1 and is never looked at; "or" joins voucher
    // PZ001 to account 102, giving debits 100 + 50.5 and credits 100 + 7. The second case tells
    // SQL precedence from plain left-to-right joining, which would apply the last "and" to
    // everything and lose PZ001/101. In the third the mismatched row drops out with its connector,
    // leaving PZ002 or account 101. The fourth treats a single blank as empty. In the last,
    // 2024-3-2 has to be read as a date: as text, 2024-03-02 sorts before it and no line would
    // match.
    const Case cases[] = {
        {"rows 0 and 2, row 1 empty: the connector before row 2",
         {{"凭证号", "=", "PZ001"}, {"日期", "=", ""}, {"科目代码", "=", "102"}, {"摘要", "=", ""}},
         {"xx", "or", "and"},
         {"PZ001/101", "PZ001/501", "PZ002/102", "PZ003/102"},
         {"借方金额=150.50", "贷方金额=107.00"},
         {}},
        {"and, or, and: (c0 and c1) or (c2 and c3)",
         {{"摘要", "=", "收款"}, {"科目代码", "=", "101"}, {"凭证号", "=", "PZ003"}, {"贷方金额", ">", "0"}},
         {"and", "or", "and"},
         {"PZ001/101", "PZ003/102"},
         {"借方金额=100.00", "贷方金额=7.00"},
         {}},
        {"a value that does not suit its field: the rest still queries",
         {{"凭证号", "=", "PZ002"}, {"借方金额", "=", "abc"}, {"科目代码", "=", "101"}, {"摘要", "=", ""}},
         {"and", "or", "and"},
         {"PZ001/101", "PZ002/102", "PZ002/202", "PZ003/101"},
         {"借方金额=157.50", "贷方金额=50.50"},
         {mismatch}},
        {"only row 3",
         {{"凭证号", "=", ""}, {"日期", "=", " "}, {"科目代码", "=", ""}, {"摘要", "%", "转%"}},
         {"and", "or", "and"},
         {"PZ003/101", "PZ003/102"},
         {"借方金额=7.00", "贷方金额=7.00"},
         {}},
        {"a date row",
         {{"日期", ">=", "2024-3-2"}, {"日期", "=", ""}, {"科目代码", "=", ""}, {"摘要", "=", ""}},
         {"and", "and", "and"},
         {"PZ002/102", "PZ002/202", "PZ003/101", "PZ003/102"},
         {"借方金额=57.50", "贷方金额=57.50"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        // The same window serves all the cases, so all four rows and all three connectors are set
        // each time; otherwise conditions from the previous case would remain.
        for (int i = 0; i < 4; ++i) set_row(*cxpz, i, c.rows[i].caption, c.rows[i].op, c.rows[i].value);
        set_connectors(*cxpz, c.connectors[0], c.connectors[1], c.connectors[2]);
        cxpz->uc_yes1->Command1->click();
        EXPECT_EQ(messages->texts(), c.messages);
        VoucherLineResultWindow* result = cxpz->result_window();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(lines(*result), c.lines);
        EXPECT_EQ(footer(*result), c.footer);
    }

    // A connector other than and/or is refused, and nothing is shown.
    messages->clear();
    // Rows 1 and 2 are both filled below so that this connector is really used, unlike the "xx"
    // above, which sat before an empty row.
    set_connectors(*cxpz, "and", "or 1=1 or", "and");
    set_row(*cxpz, 1, "科目代码", "=", "101");
    set_row(*cxpz, 2, "科目代码", "=", "102");
    EXPECT_FALSE(cxpz->run_query());
    ASSERT_EQ(messages->shown.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(messages->texts()[0].rfind("查询失败：", 0), 0u) << messages->texts()[0];
}

TEST_P(VoucherLineQueryTest, PrintsThroughItsTemplateUnderTheCompanyTitle) {
    morvantis::testing::TempFolder folder;
    set_program_folder(folder.path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // print looks for it. Only the .xlsx exists although the template name ends in .xls, and the
    // print is still expected to go through without a message.
    std::ofstream(std::filesystem::path(folder.path()) / "cxjzpz.xlsx") << "template";
    excel::ScopedRecordingApplications workbooks;
    printing::ScopedRecordingPrintOutput output;
    // A blank company name adds nothing to the title, so A1 holds the bare title. The last check
    // covers the other form, a name trimmed and put in front.
    context.company_name = "   ";

    VoucherLineQueryWindow* cxpz = open_query();
    ASSERT_NE(cxpz, nullptr);
    set_row(*cxpz, 0, "凭证号", "=", "PZ002");
    ASSERT_TRUE(cxpz->run_query());
    VoucherLineResultWindow* result = cxpz->result_window();
    EXPECT_EQ(result->template_name(), "cxjzpz.xls");
    result->uc_print1->Command1->click();
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(sheet.value("A1").display(), "记帐凭证查询");
    // Captions stand in row 5 and lines start at row 6. PZ002 has two lines, in rows 6 and 7,
    // which puts the totals in row 8.
    EXPECT_EQ(sheet.value("A5").display(), "凭证号");
    EXPECT_EQ(sheet.value("A6").display(), "PZ002");
    EXPECT_EQ(sheet.value("A8").display(), "合计");
    EXPECT_EQ(sheet.value("B8").display(), " 借方金额50.50 贷方金额50.50");
    ASSERT_EQ(output->requests.size(), 1u);
    // The program folder outlives this test's local objects, so it is reset before the temporary
    // folder goes out of scope.
    set_program_folder("");

    EXPECT_EQ(voucher_line_query_title("  演示公司 "), "演示公司记帐凭证查询");
}

// Each test above runs once for every engine value, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherLineQueryTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
