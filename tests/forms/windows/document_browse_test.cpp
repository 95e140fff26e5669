/*
 * Runs the document browse window over seeded stock-out documents and checks its list, its search,
 * its printing and its tie to the form that opened it. Three documents are stored first;
 * open_document_browse then connects a fake form to the window, and the checks read the grid, the
 * form's record of loaded numbers and the messages shown. The catalog holds the window under one
 * name, so opening again gives the same window, switched to the new opener. Closed windows are
 * deleted through posted events, so these must be delivered before the registry is asked.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "common/text.h"
#include "forms/document_browse_window.h"
#include "forms/windows/fake_document_form.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "printing/list_print.h"
#include "printing/print_output.h"
#include "session/window_catalog.h"

using namespace morvantis;
using namespace morvantis::forms;
using morvantis::testing::FakeDocumentForm;
namespace fs = std::filesystem;

namespace {

// No event loop runs between the steps of a test, so an object given to deleteLater stays alive
// until its DeferredDelete event is sent from here.
void flush_deletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class DocumentBrowseTest : public morvantis::testing::DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp();
        // Stored out of number order, so a list reading C1, C2, C3 must have been sorted.
        document("C2", "K02", 20, "2024-03-02");
        document("C1", "K01", 10, "2024-03-01");
        document("C3", "K01", 30, "2024-03-03");
    }
    void TearDown() override {
        // Windows are closed and their deletions delivered while the base fixture is still up;
        // after its teardown they would go too late.
        catalog.registry().close_all();
        flush_deletions();
        DocumentFormTest::TearDown();
    }
    // Header and line share the number, and the header total zsl equals the line's sl, so the two
    // tables agree.
    void document(const std::string& dh, const std::string& customer, int quantity, const std::string& date) {
        insert("CCD1", {{"dh", dh}, {"rq", date}, {"khbm", customer}, {"zsl", quantity}, {"rzzt", "未入帐"}});
        insert("CCD2", {{"dh", dh}, {"xh", "AB-" + dh}, {"pp", "LUX"}, {"sl", quantity}});
    }
    // Values are trimmed, so padding around a stored text does not affect the comparison.
    static std::vector<std::string> column(ui::Grid& grid, int c) {
        std::vector<std::string> out;
        for (int r = 0; r < grid.row_count(); ++r) out.push_back(trim(grid.text(r, c).toStdString()));
        return out;
    }
    // The joiners in Combo3 are not touched here; a test that wants "or" sets it itself.
    static void set_row(DocumentBrowseWindow& w, int k, const char* caption, const char* op, const char* value) {
        w.filter.Combo1[k]->setCurrentText(QString::fromUtf8(caption));
        w.filter.Combo2[k]->setCurrentText(QString::fromUtf8(op));
        w.filter.Text1[k]->setText(QString::fromUtf8(value));
    }

    session::WindowCatalog catalog{context};
};

TEST_P(DocumentBrowseTest, ListsTheKindByNumberAndLoadsTheChosenDocumentIntoTheOpener) {
    FakeDocumentForm form(context, "出仓单");
    DocumentBrowseWindow* browse = open_document_browse(catalog, form, "出仓单", printing::print_list_to_excel);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->windowTitle().toStdString(), "单据浏览窗口");
    EXPECT_EQ(browse->lbtitle->text().toStdString(), "出仓单单据浏览");
    EXPECT_EQ(browse->table(), "CCD1");
    ASSERT_EQ(browse->opener(), &form);
    EXPECT_EQ(browse->opener()->document_kind().lines_table, "CCD2");
    EXPECT_EQ(browse->opener()->document_kind().line_procedure, "addCCD2");
    EXPECT_EQ(column(*browse->vsgrid1, 0), (std::vector<std::string>{"C1", "C2", "C3"}));
    EXPECT_EQ(browse->vsgrid1->caption(0).toStdString(), "单号");
    // findText gives -1 for a missing entry, so above 0 means the caption is there and is not the
    // first choice.
    EXPECT_GT(browse->filter.Combo1[0]->findText("客户编码"), 0);

    // Opened again from the same kind: the same window, brought forward.
    EXPECT_EQ(open_document_browse(catalog, form, "出仓单", printing::print_list_to_excel), browse);

    // Row 1 is the second of C1, C2, C3. A successful load also closes the list, which the
    // registry shows once the deletion is delivered.
    EXPECT_TRUE(browse->load_row(1));
    EXPECT_EQ(form.loaded, (std::vector<std::string>{"C2"}));
    EXPECT_EQ(form.document_number(), "C2");
    EXPECT_EQ(form.vsgrid1->row_count(), 1);
    // The stock-out lines show their marker column 10 twips wide.
    EXPECT_EQ(form.vsgrid1->view()->verticalHeader()->maximumWidth(), 1);
    flush_deletions();
    EXPECT_EQ(catalog.registry().find(kBrowseWindowName), nullptr);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(DocumentBrowseTest, SearchJoinsTheRowsAndShowsEveryColumn) {
    FakeDocumentForm form(context, "出仓单");
    DocumentBrowseWindow* browse = open_document_browse(catalog, form, "出仓单", printing::print_list_to_excel);
    ASSERT_NE(browse, nullptr);
    // Taken before the search, which rebuilds the grid with a wider set of columns.
    const int shown_columns = browse->vsgrid1->column_count();

    set_row(*browse, 0, "客户编码", "=", "K02");
    set_row(*browse, 1, "总数量", "=", "abc");  // said, and left out with its joiner
    set_row(*browse, 3, "总数量", ">=", "30");
    // Combo3[2] stands in front of row 3. The condition becomes customer K02 or quantity at least
    // 30: C2 meets the first part, C3 the second. With "and" nothing would match, as C2 has only
    // 20.
    browse->filter.Combo3[2]->setCurrentText("or");
    ASSERT_TRUE(browse->search());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"总数量:字段的数据不符，查询/统计条件被忽略！"}));
    auto numbers = column(*browse->vsgrid1, 0);
    // Sorted here because the order of the found rows is not what is being checked.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"C2", "C3"}));
    // Every field of the header, the hidden cost total too.
    EXPECT_EQ(browse->vsgrid1->column_count(), shown_columns + 1);

    // Rows without a value do not count, and the row after a refused one
    // stands alone, without a joiner in front.
    browse->filter.Text1[0]->clear();
    browse->filter.Text1[3]->clear();
    // Row 1 still holds abc and is refused again, which is the one message counted below. The date
    // is compared as a date: only C1 of 2024-03-01 lies before it. As plain text, 2024-03-03 would
    // also sort before 2024-3-2 and C3 would be listed.
    set_row(*browse, 2, "日期", "<", "2024-3-2");
    messages->clear();
    ASSERT_TRUE(browse->search());
    EXPECT_EQ(column(*browse->vsgrid1, 0), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_P(DocumentBrowseTest, PrintsTheListThroughTheKindsTemplate) {
    morvantis::testing::TempFolder folder;
    set_program_folder(folder.path());
    // The template's name is the header table followed by djbrow.xlsx. One word of text is enough,
    // since the sheet is read back from the recording workbook.
    std::ofstream(fs::path(folder.path()) / "CCD1djbrow.xlsx") << "template";
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;

    FakeDocumentForm form(context, "出仓单");
    DocumentBrowseWindow* browse = open_document_browse(catalog, form, "出仓单", printing::print_list_to_excel);
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->print());
    // Cleared straight after printing, so the temporary path does not stay set for later tests.
    set_program_folder("");
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(fs::path(workbooks.workbook().path()).filename().string(), "CCD1djbrow.xlsx");
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(sheet.value("A1").display(), "出仓单单据浏览");
    // Title in row 1, captions in row 5, data from row 6: C1 in A6, C2 in A7, C3 in A8.
    EXPECT_EQ(sheet.value("A5").display(), "单号");
    EXPECT_EQ(sheet.value("A6").display(), "C1");
    EXPECT_EQ(sheet.value("A8").display(), "C3");
}

TEST_P(DocumentBrowseTest, AListWhoseOpenerClosedIgnoresTheDoubleClick) {
    // Made on the heap so that it can be destroyed while the list stays open.
    auto* form = new FakeDocumentForm(context, "出仓单");
    DocumentBrowseWindow* browse = open_document_browse(catalog, *form, "出仓单", printing::print_list_to_excel);
    ASSERT_NE(browse, nullptr);
    delete form;
    EXPECT_EQ(browse->opener(), nullptr);
    // Row 0 holds C1, but there is no form to load it into. The refused pick leaves the window
    // registered, unlike a successful one.
    EXPECT_FALSE(browse->load_row(0));
    flush_deletions();
    EXPECT_EQ(catalog.registry().find(kBrowseWindowName), browse);

    // Another kind's window takes the list over, which lists its kind; an empty list ignores the double-click.
    FakeDocumentForm order(context, "销售订单");
    EXPECT_EQ(open_document_browse(catalog, order, "销售订单", printing::print_list_to_excel), browse);
    EXPECT_EQ(browse->table(), "xsdj1");
    EXPECT_EQ(browse->vsgrid1->row_count(), 0);
    EXPECT_FALSE(browse->load_row(0));
    EXPECT_TRUE(order.loaded.empty());
    EXPECT_TRUE(messages->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentBrowseTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
