// The login window's working date as the operator types it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "shell/login_window.h"
#include "shell/work_date_edit.h"
#include "shell_fixture.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

// Starts each test with the picker on 2024-03-05, a date no test types, so a kept date and an
// accepted one can't be confused.
class LoginWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window = std::make_unique<LoginWindow>(context, nullptr);
        window->load();
        window->DTPicker1->setDate(QDate(2024, 3, 5));
    }
    void TearDown() override {
        // The window was built on the fixture's context, so it goes before the base class tears
        // that down.
        window.reset();
        ShellTest::TearDown();
    }
    // The box the keys go to, as the operator's typing reaches it.
    QWidget* date_box() const {
        // sendEvent() delivers to exactly the widget it is given and ignores focus, so the proxy
        // has to be looked up here.
        QWidget* proxy = window->DTPicker1->focusProxy();
        return proxy ? proxy : window->DTPicker1;
    }
    void key(int code, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(date_box(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(date_box(), &release);
    }
    // Selects the whole box and types `text` over it.
    void type_date(const QString& text) {
        key(Qt::Key_A, {}, Qt::ControlModifier);
        // Key_0 plus the digit gives the key code, so '5' becomes Key_5; any other character goes
        // out as the minus key with its own text.
        for (QChar c : text) key(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Minus, QString(c));
    }
    QString shown_text() const { return window->DTPicker1->line_edit()->text(); }

    std::unique_ptr<LoginWindow> window;
};

TEST_P(LoginWindowTest, ADateThatDoesNotExistIsRefusedAndThePickerKeepsItsDate) {
    // In turn: a month 13, a 30 February, a missing day and a two-digit year.
    for (const char* typed : {"2026-13-45", "2026-02-30", "2026-1", "26-3-5"}) {
        messages->clear();
        type_date(typed);
        window->confirm();
        EXPECT_FALSE(window->ok()) << typed;
        // The message must quote the text as typed, although the box is back on the old date by
        // then.
        EXPECT_EQ(messages->texts(),
                  (std::vector<std::string>{std::string("工作日期 ") + typed + " 不是有效的日期,请重新输入!"}));
        EXPECT_EQ(window->DTPicker1->date(), QDate(2024, 3, 5)) << typed;
        EXPECT_EQ(shown_text(), "2024-03-05") << typed;
    }
    // Enter in the box refuses it there, before any login.
    messages->clear();
    type_date("2026-13-45");
    key(Qt::Key_Return);
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(window->DTPicker1->date(), QDate(2024, 3, 5));
    EXPECT_FALSE(window->ok());
}

TEST_P(LoginWindowTest, ATypedDateThatExistsBecomesTheWorkingDate) {
    // The month is typed with one digit: it is accepted, and the box then shows it padded to 02.
    type_date("2026-2-28");
    window->confirm();
    EXPECT_TRUE(messages->shown.empty());
    ASSERT_TRUE(window->ok());
    EXPECT_EQ(context.work_date, (CivilDate{2026, 2, 28}));
    EXPECT_EQ(shown_text(), "2026-02-28");
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginWindowTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
