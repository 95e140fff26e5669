// A clerk on an archive of a business close, in a document window: every
// change of the books is refused with one message, and nothing the window
// says was saved is lost; the archive shows what the close saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "documents/trade/windows/trade_family.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/trade_window_test_support.h"
#include "kinds/document_kinds.h"
#include "periodclose/archive_history.h"
#include "periodclose/windows/archive_login.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "session/access_code.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {
namespace {

using documents::BusinessDocumentWindow;
using ui::Answer;

class ArchiveDocumentWindowTest : public TradeWindowFixture {
protected:
    void TearDown() override {
        if (catalog) catalog->registry().close_all();
        const std::string account = account_database;
        context.account_connection.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&test_server->server()))
            for (const std::string& left : periodclose::archive_databases(*pg, account)) pg->drop_forcefully(left);
        TradeWindowFixture::TearDown();
    }
    std::unique_ptr<BusinessDocumentWindow> open_stock_in() {
        auto window = std::make_unique<BusinessDocumentWindow>(*catalog, *kinds::find_document_kind("进仓单"),
                                                               documents::trade_family());
        window->open_without_document();
        return window;
    }
    std::string new_stock_in(BusinessDocumentWindow& w, const char* quantity) {
        messages->answers.push_back(Answer::No);
        w.add_document_or_line();
        const std::string dh = w.text_of_caption("单号");
        w.set_field_text(w.slot_of_caption("供应商编码"), "G01");
        w.set_field_text(w.slot_of_caption("仓库"), "一号库");
        auto* grid = controls_of(w).vsgrid1;
        auto* model = grid->model();
        auto type = [&](const char* caption, const char* value) {
            for (int c = 0; c < grid->column_count(); ++c)
                if (grid->caption(c).toStdString() == caption) {
                    grid->set_current(0, c);
                    ASSERT_TRUE(model->setData(model->index(0, c), QString::fromUtf8(value), Qt::EditRole));
                }
        };
        type("型号", "A100");
        w.enter_in_cell(0, 0);
        type("数量", quantity);
        type("单价", "5");
        return dh;
    }
    // The archive's books as the window's actions could change them.
    std::vector<std::string> books() {
        std::vector<std::string> rows;
        for (auto& row : c().query("select dh, rzzt, zje from JCD1 order by dh").rows)
            rows.push_back(row[0].text() + " " + row[1].text() + " " + row[2].decimal_or_zero().fixed(2));
        for (const char* table : {"JCD2", "spdamx", "sptz", "maxdh", "jzpz1"})
            rows.push_back(table + std::string(" ") +
                           std::to_string(*c().scalar(std::string("select count(*) from ") + table).integer()));
        return rows;
    }
    // The texts shown since the last clear that say the archive refused, each
    // all the box says: nothing failed.
    int refusals() {
        const auto texts = messages->texts();
        for (const std::string& text : texts) {
            if (text != db::kReadOnlyMessage) {
                EXPECT_EQ(text.find(db::kReadOnlyMessage), std::string::npos) << text;
            }
        }
        return static_cast<int>(std::count(texts.begin(), texts.end(), std::string(db::kReadOnlyMessage)));
    }

    std::string account_database;
};

TEST_P(ArchiveDocumentWindowTest, EveryChangeOfADocumentIsRefusedOnceAndNothingIsLost) {
    // The month as the close saves it: one stock-in posted, one stored.
    std::string posted, stored;
    {
        auto w = open_stock_in();
        posted = new_stock_in(*w, "4");
        messages->answers = {Answer::Yes};
        w->post();
        stored = new_stock_in(*w, "6");
        ASSERT_EQ(w->save(), documents::SaveOutcome::Saved);
    }
    TempFolder folder;
    const std::string file = folder.path() + "/march.bak";
    db::write_backup(c(), file);
    account_database = c().database();
    context.server_name = test_server->data_source();
    context.database_name = account_database;
    periodclose::open_archive(context, file);
    ASSERT_TRUE(context.archive_open);
    const std::vector<std::string> before = books();
    ASSERT_EQ(before[0], posted + " 已入帐 20.00");
    ASSERT_EQ(before[1], stored + " 未入帐 30.00");

    auto w = open_stock_in();
    w->load_document(stored);
    ASSERT_EQ(w->text_of_caption("单号"), stored);

    // 新增, then 否: a new document would take a number.
    messages->clear();
    messages->answers = {Answer::No};
    w->add_document_or_line();
    EXPECT_EQ(refusals(), 1) << ::testing::PrintToString(messages->texts());
    EXPECT_EQ(books(), before);

    // 存盘 of a changed header.
    w->set_field_text(w->slot_of_caption("仓库"), "二号库");
    messages->clear();
    EXPECT_EQ(w->save(), documents::SaveOutcome::Refused);
    EXPECT_EQ(refusals(), 1) << ::testing::PrintToString(messages->texts());
    EXPECT_EQ(books(), before);

    // 入帐, answered Yes.
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    w->post();
    EXPECT_EQ(refusals(), 1) << ::testing::PrintToString(messages->texts());
    EXPECT_FALSE(messages->saw("保存成功!"));
    EXPECT_EQ(books(), before);

    // 删除 of a line.
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    w->delete_line();
    EXPECT_EQ(refusals(), 1) << ::testing::PrintToString(messages->texts());
    EXPECT_EQ(books(), before);

    // 反入帐 of the posted one, its access code given.
    w->load_document(posted);
    ASSERT_EQ(w->text_of_caption("单号"), posted);
    messages->clear();
    messages->inputs = {session::access_code(context.work_date)};
    messages->answers = {Answer::Yes, Answer::Yes};
    w->unpost();
    EXPECT_EQ(refusals(), 1) << ::testing::PrintToString(messages->texts());
    EXPECT_EQ(books(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveDocumentWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
