#include <gtest/gtest.h>

#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include "shell/login.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/unsaved_changes.h"
#include "shell/login_window.h"
#include "shell/relogin_window.h"
#include "session/window_catalog.h"
#include "shell_fixture.h"
#include "support/windows/keys.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

class ReloginTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        other_name = test_server->create_from_template("other");
        add_account_set("第二帐套", other_name, "0");
        log_in();
        catalog = std::make_unique<session::WindowCatalog>(context);
        for (const char* name : {"frmccd", "frmmenu"})
            catalog->add(name, [name](session::WindowCatalog&) {
                auto* w = new QWidget;
                w->setObjectName(name);
                return w;
            });
    }
    void TearDown() override {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalog.reset();
        ShellTest::TearDown();
    }
    // A re-login through the window, without showing it.
    std::unique_ptr<LoginWindow> login_window() {
        auto window = std::make_unique<LoginWindow>(context, catalog.get());
        window->load();
        return window;
    }
    void choose(LoginWindow& w, const QString& set) {
        w.Combo1->setCurrentIndex(w.Combo1->findText(set));
        Q_EMIT w.Combo1->activated(w.Combo1->currentIndex());
    }

    std::string other_name;
    std::unique_ptr<session::WindowCatalog> catalog;
};

TEST_P(ReloginTest, AnotherAccountSetClosesTheOpenWindowsFirst) {
    QPointer<QWidget> document = catalog->open("frmccd");
    QPointer<QWidget> navigation = catalog->open("frmmenu");
    ASSERT_TRUE(document && navigation);

    auto window = login_window();
    choose(*window, "第二帐套");
    window->confirm();
    EXPECT_TRUE(window->ok());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "将登录到另一个帐套，已打开的功能窗口将全部关闭。");
    EXPECT_FALSE(document);  // closed and gone before the old set's connection
    EXPECT_TRUE(navigation);  // holds no account-set data
    EXPECT_EQ(context.database_name, other_name);
    EXPECT_EQ(context.account_connection->database(), other_name);
}

// A window whose unsaved changes its save cannot store.
class WindowWithChanges : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override {
        if (!ui::unsaved_changes_let_close("进仓单", [] { return false; })) event->ignore();
    }
};

// Back from an archive into the set it came from: the windows opened on the
// archive close first, as into another set; one that keeps its unsaved
// changes keeps the login on the archive.
TEST_P(ReloginTest, BackFromAnArchiveClosesTheWindowsOpenOnItFirst) {
    catalog->add("frmjcd", [](session::WindowCatalog&) { return new WindowWithChanges; });
    QPointer<QWidget> document = catalog->open("frmjcd");
    context.archive_open = true;
    context.archive_file = "/backup/close2023.bak";
    context.account_connection_string = context.connection_string_for(account_name + "_archive_1_1");
    const std::string question = std::string("【进仓单】") + ui::kUnsavedChangesQuestion;

    messages->answers = {ui::Answer::Ok, ui::Answer::Cancel};
    auto window = login_window();
    window->confirm();
    EXPECT_FALSE(window->ok());
    EXPECT_TRUE(messages->saw(question));
    EXPECT_TRUE(messages->saw("有窗口未能关闭，请先关闭所有功能窗口再重新登录。"));
    EXPECT_TRUE(document);
    EXPECT_TRUE(context.archive_open);

    messages->clear();
    messages->answers = {ui::Answer::Ok, ui::Answer::No};
    window->confirm();
    EXPECT_TRUE(window->ok());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"将离开历史数据，已打开的功能窗口将全部关闭。", question}));
    EXPECT_FALSE(document);
    EXPECT_FALSE(context.archive_open);
    EXPECT_EQ(context.account_connection->database(), account_name);
}

// The same user logging in again to the same set keeps the windows and the
// connection they work on.
TEST_P(ReloginTest, TheSameUserOfTheSameSetKeepsItsWindowsAndItsConnection) {
    QPointer<QWidget> document = catalog->open("frmccd");
    db::Connection* running = context.account_connection.get();
    auto acct = test_server->connect(account_name);
    grant(*acct, "张三", "", "x1", "出仓单");

    auto window = login_window();
    window->TxtUserName->setCurrentIndex(window->TxtUserName->findText("系统管理员"));
    window->confirm();
    EXPECT_TRUE(window->ok());
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_TRUE(document);
    // The windows still open work on the connection they know.
    EXPECT_EQ(context.account_connection.get(), running);
    EXPECT_EQ(context.current_user, "系统管理员");
}

// A window holding changes its save cannot store, asked in the round of
// closes before any window closes, as the document windows are.
class WindowHoldingChanges : public QWidget, public ui::HoldsUnsavedChanges {
public:
    ui::UnsavedChoice ask_before_closing() override {
        return let_go_ ? ui::UnsavedChoice::LetGo : ui::ask_about_unsaved_changes("进仓单", [] { return false; });
    }
    void let_unsaved_changes_go() override { let_go_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!let_go_ && !ui::unsaved_changes_let_close("进仓单", [] { return false; })) event->ignore();
    }

private:
    bool let_go_ = false;
};

// Another user of the same set never inherits the windows the rights of the
// one before opened: they close first, as for another set, each with unsaved
// changes asked; 取消 keeps every window and the old login.
TEST_P(ReloginTest, AnotherUserOfTheSameSetClosesTheOpenWindowsFirst) {
    catalog->add("frmjcd", [](session::WindowCatalog&) { return new WindowHoldingChanges; });
    QPointer<QWidget> unsaved = catalog->open("frmjcd");
    QPointer<QWidget> document = catalog->open("frmccd");
    QPointer<QWidget> navigation = catalog->open("frmmenu");
    auto acct = test_server->connect(account_name);
    grant(*acct, "张三", "", "x1", "仓库资料");
    const std::string notice = "将以另一用户登录，已打开的功能窗口将全部关闭。";
    const std::string question = std::string("【进仓单】") + ui::kUnsavedChangesQuestion;

    auto window = login_window();
    window->TxtUserName->setCurrentIndex(window->TxtUserName->findText("张三"));
    messages->answers = {ui::Answer::Ok, ui::Answer::Cancel};
    window->confirm();
    EXPECT_FALSE(window->ok());
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{notice, question, "有窗口未能关闭，请先关闭所有功能窗口再重新登录。"}));
    EXPECT_TRUE(unsaved && document);
    EXPECT_EQ(context.current_user, "系统管理员");

    messages->clear();
    messages->answers = {ui::Answer::Ok, ui::Answer::No};
    window->confirm();
    EXPECT_TRUE(window->ok());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{notice, question}));
    EXPECT_FALSE(unsaved);
    EXPECT_FALSE(document);
    EXPECT_TRUE(navigation);  // holds no account-set data; its entries check the new user's rights
    EXPECT_EQ(context.current_user, "张三");
    EXPECT_EQ(context.database_name, account_name);
}

TEST_P(ReloginTest, FailedOrAbandonedReloginChangesNothing) {
    QPointer<QWidget> document = catalog->open("frmccd");
    db::Connection* running = context.account_connection.get();
    {
        // Opened, another set picked, then closed by its close box.
        auto window = login_window();
        choose(*window, "第二帐套");
        window->reject();
        EXPECT_FALSE(window->ok());
        EXPECT_FALSE(window->cancelled());
    }
    {
        auto window = login_window();
        choose(*window, "第二帐套");
        window->txtPassword->setText("wrong");
        window->confirm();
        EXPECT_FALSE(window->ok());
        EXPECT_TRUE(messages->saw(kWrongLoginMessage));
        EXPECT_TRUE(window->txtPassword->hasSelectedText());
    }
    EXPECT_TRUE(document);
    EXPECT_EQ(context.account_connection.get(), running);
    EXPECT_EQ(context.database_name, account_name);
    EXPECT_EQ(context.work_date, (CivilDate{2024, 3, 15}));
}

TEST_P(ReloginTest, CancelButtonMarksTheWindowCancelled) {
    auto window = login_window();
    Q_EMIT window->uc_cancel1->pressed();
    EXPECT_TRUE(window->cancelled());
    EXPECT_FALSE(window->ok());
}

TEST_P(ReloginTest, ExitWindowOptionsAndReturn) {
    auto* relogin = new ReloginWindow(*catalog);
    QPointer<ReloginWindow> guard(relogin);
    EXPECT_TRUE(relogin->Option1->isChecked());
    EXPECT_EQ(relogin->choice(), ReloginChoice::ExitProgram);
    relogin->Option2->setChecked(true);
    EXPECT_EQ(relogin->choice(), ReloginChoice::Relogin);
    relogin->Option3->setChecked(true);
    relogin->setAttribute(Qt::WA_DeleteOnClose);
    relogin->show();
    relogin->confirm();  // "取消返回系统": closes and changes nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_EQ(context.database_name, account_name);
}

// The exit window opens with the focus where Enter confirms the chosen
// option: on its OK button.
TEST_P(ReloginTest, EnterInTheExitWindowConfirmsTheChosenOption) {
    auto* relogin = new ReloginWindow(*catalog);
    QPointer<ReloginWindow> guard(relogin);
    relogin->setAttribute(Qt::WA_DeleteOnClose);
    relogin->Option3->setChecked(true);  // "取消返回系统": the window closes
    morvantis::testing::show_active(*relogin);
    EXPECT_EQ(QApplication::focusWidget(), relogin->uc_yes1->Command1);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    morvantis::testing::type_key(*QApplication::focusWidget(), Qt::Key_Return);
    morvantis::testing::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReloginTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
