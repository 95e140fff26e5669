// Window actions on a connection that has gone away: each action shows the
// failure in a "软件信息" message, leaves the stored data as it was and the
// window open as it was, instead of ending the program.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "basedata/windows/basedata_list_window.h"
#include "basedata/windows/basedata_lists.h"
#include "documents/windows/business_document_window.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/windows/trade_window_test_support.h"
#include "kinds/document_kinds.h"
#include "platform/ui/picture_button.h"
#include "shell/change_password_window.h"
#include "support/windows/document_window_controls.h"
#include "support/failing_connection.h"

namespace morvantis::testing {
namespace {

class WindowActionsTest : public TradeWindowFixture {
protected:
    // From here on the windows' connection fails; `db()` still reads the data.
    void lose_connection() { link->failing = true; }
    db::Connection& db() { return link->inner(); }
    void SetUp() override {
        TradeWindowFixture::SetUp();
        auto failing = std::make_unique<FailingConnection>(std::move(context.account_connection));
        link = failing.get();
        context.account_connection = std::move(failing);
    }
    // Every row of the tables an action could touch, as text.
    std::string stored() {
        std::string all;
        for (const char* sql : {"select * from CCD1 order by dh", "select * from CCD2 order by ID",
                                "select bm, password from qxszmx order by bm, password", "select count(*) from record",
                                "select * from maxdh order by rq, lb"}) {
            for (auto& row : db().query(sql).rows) {
                for (auto& value : row) all += value.is_null() ? "<null>|" : value.text() + "|";
                all += "\n";
            }
        }
        return all;
    }
    // Runs `press` and expects the failure shown as a "软件信息" message.
    void expect_shown_failure(const std::string& action, const std::function<void()>& press) {
        SCOPED_TRACE(action);
        messages->clear();
        press();
        ASSERT_FALSE(messages->shown.empty());
        bool shown = false;
        for (auto& m : messages->shown)
            if (m.title == ui::kSoftwareTitle && m.text.find(kLostConnectionMessage) != std::string::npos) shown = true;
        EXPECT_TRUE(shown) << messages->texts().front();
    }
    FailingConnection* link = nullptr;
};

TEST_P(WindowActionsTest, AFailingConnectionIsShownAndChangesNothing) {
    // A stock-out with one line on screen, and the other windows open.
    auto trade = std::make_unique<documents::BusinessDocumentWindow>(*catalog, *kinds::find_document_kind("出仓单"),
                                                                    documents::trade_family());
    trade->open_without_document();
    messages->answers.push_back(ui::Answer::No);
    trade->add_document_or_line();
    const std::string number = trade->text_of_caption("单号");
    ASSERT_FALSE(number.empty());
    trade->set_field_text(trade->slot_of_caption("部门"), "零售部");
    auto list = std::make_unique<basedata::BaseDataListWindow>(*catalog, *basedata::find_basedata_list("frmkhda"));
    list->load();
    auto password = std::make_unique<shell::ChangePasswordWindow>(context);
    password->Text1[1]->setText("new");
    password->Text1[2]->setText("new");
    QPointer<QWidget> windows[] = {trade.get(), list.get(), password.get()};
    const std::string before = stored();

    lose_connection();
    expect_shown_failure("更改口令", [&] { password->uc_yes1->click(); });
    expect_shown_failure("基本资料打印", [&] { list->uc_print1->Command1->click(); });
    expect_shown_failure("单据打印", [&] { controls_of(*trade).uc_print1->Command1->click(); });
    expect_shown_failure("单据保存", [&] { controls_of(*trade).uc_save1->Command1->click(); });
    expect_shown_failure("单据入帐", [&] { controls_of(*trade).uc_rz1->click(); });
    expect_shown_failure("数据整理", [&] { controls_of(*trade).uc_datamodi1->click(); });
    expect_shown_failure("删除记录", [&] { controls_of(*trade).uc_delete1->Command1->click(); });

    link->failing = false;
    EXPECT_EQ(stored(), before);
    for (auto& window : windows) EXPECT_TRUE(window);
    // The document and the typed password are still on screen.
    EXPECT_EQ(trade->text_of_caption("单号"), number);
    EXPECT_EQ(trade->text_of_caption("部门"), "零售部");
    EXPECT_EQ(password->Text1[1]->text(), "new");
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowActionsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
