/*
 * Drives the window that copies a table into a target database, from a server database and from an
 * embedded engine's file, and its button that fills account names into voucher lines. The fixture
 * creates a target database per test and holds its own connection to it, so results are read from
 * the tables and not from the window. The tests fill the text boxes, click a button, then compare
 * rows or messages; the suite runs once for each engine value.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "admin/table_transfer.h"
#include "admin/windows/table_transfer_window.h"
#include "forms/records/forms_error.h"
#include "platform/db/server.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using admin::TableTransferWindow;
using admin::TransferSource;

class TableTransferTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Text2 is given bare database names, so the server they live on is put into the context
        // before a window is built.
        context.server_name = test_server->data_source();
        target_name = test_server->create_from_template("target");
        target = test_server->connect(target_name);
    }
    void TearDown() override {
        // The connection is closed first, so none is left open on the target when the base fixture
        // cleans up.
        target.reset();
        WindowTest::TearDown();
    }
    // Departments A, C (B deleted: a gap in the `ID`s) in `connection`.
    static void add_departments(db::Connection& connection) {
        for (auto* code : {"A", "B", "C"}) connection.execute("insert into bmda (bmbm, BMMC) values (?, ?)", {code, code});
        connection.execute("delete from bmda where bmbm='B'");
    }
    static std::vector<std::pair<std::int64_t, std::string>> departments(db::Connection& connection) {
        std::vector<std::pair<std::int64_t, std::string>> out;
        // Ordering by ID makes two databases' lists comparable with ==, and carrying the ID shows
        // whether the copy renumbered the rows.
        for (auto& row : connection.query("select ID, bmbm from bmda order by ID").rows)
            out.emplace_back(*row[0].integer(), row[1].text());
        return out;
    }
    std::unique_ptr<TableTransferWindow> open(TransferSource source) {
        auto window = std::make_unique<TableTransferWindow>(*catalog, source);
        // The unique_ptr owns the window; with delete-on-close left on, closing it would free it a
        // second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }
    std::string target_name;
    std::unique_ptr<db::Connection> target;
};

TEST_P(TableTransferTest, ServerTransferEmptiesTheTargetAfterAskingAndKeepsEveryID) {
    add_departments(c());
    target->execute("insert into bmda (bmbm, BMMC) values ('OLD', 'old')");
    auto w = open(TransferSource::ServerDatabase);
    EXPECT_EQ(w->windowTitle(), "Form1");
    w->Text2[0]->setText(QString::fromStdString(c().database()));
    w->Text2[1]->setText(QString::fromStdString(target_name));
    // The blanks around the name are deliberate: the title below becomes "bmda" without them, even
    // though the answer is No.
    w->Text3[0]->setText(" bmda ");
    messages->answers = {ui::Answer::No};
    w->Command2->click();
    EXPECT_EQ(departments(*target).size(), 1u);
    EXPECT_EQ(w->windowTitle(), "bmda");

    messages->clear();
    // No answer is scripted now and the question lets the transfer go on. The OLD row must vanish,
    // and A and C must arrive with the gap between their IDs.
    w->Command2->click();
    EXPECT_EQ(messages->texts().back(), "数据转入完成");
    EXPECT_EQ(departments(*target), departments(c()));
    // A table the target lacks is refused, the target untouched.
    messages->clear();
    w->Text3[0]->setText("no_such_table");
    w->Command2->click();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text, "数据转入完成");
}

TEST_P(TableTransferTest, FileTransferReadsAnEmbeddedFile) {
    // The source file is the embedded engine's whatever the server is.
    TestServer files("sqlite");
    const std::string file_db = files.create_from_template("fromfile");
    // The temporary connection closes at the end of this statement, so the file is not held open
    // while the window reads it.
    add_departments(*files.connect(file_db));
    const std::string path = files.data_source() + "/" + file_db + ".sqlite";
    ASSERT_TRUE(std::filesystem::exists(path));

    auto w = open(TransferSource::EmbeddedFile);
    EXPECT_EQ(w->objectName(), "Form1");
    w->Text2[0]->setText(QString::fromStdString(path));
    w->Text2[1]->setText(QString::fromStdString(target_name));
    w->Text3[0]->setText("bmda");
    w->Command2->click();
    ASSERT_EQ(messages->shown.size(), 1u);  // the question alone
    EXPECT_EQ(departments(*target), departments(*files.connect(file_db)));

    EXPECT_THROW(admin::embedded_file_connection_string(files.data_source() + "/nothing.txt"), forms::FormsError);
}

TEST_P(TableTransferTest, Command3FillsTheVoucherLinesAccountNames) {
    const std::string code = target->scalar("select min(CCODE) from km_code1").text();
    const std::string name = target->scalar("select ccode_name from km_code1 where CCODE=?", {code}).text();
    // One line has a known account code and must get its name; NOCODE matches no account, so its
    // text must survive.
    target->execute("insert into jzpz2 (km_code, j3) values (?, 'old'), ('NOCODE', 'kept')", {code});
    auto w = open(TransferSource::ServerDatabase);
    w->Text2[1]->setText(QString::fromStdString(target_name));
    w->Command3->click();
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(target->scalar("select j3 from jzpz2 where km_code=?", {code}).text(), name);
    EXPECT_EQ(target->scalar("select j3 from jzpz2 where km_code='NOCODE'").text(), "kept");
}

INSTANTIATE_TEST_SUITE_P(Engines, TableTransferTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
