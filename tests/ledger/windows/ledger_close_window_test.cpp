// The two close windows as the operator meets them, on both engines: each
// opens from its menu entry only with its right, as a modeless window of
// its own; a close asks first, tells the refusal or the completion, and the
// window stays open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

#include "ledger/close/windows/close_window.h"
#include "ledger/vouchers/voucher_store.h"
#include "orvexa/program_windows.h"
#include "platform/ui/picture_button.h"
#include "session/rights.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

// Drives the month-end and year-end close windows through the program's own catalog, then checks
// both the recorded messages and the rows left in the ledger tables. A window comes from open(),
// its buttons are worked by emitting their pressed signal, the answers queued in messages stand in
// for the operator, and count() reads the outcome over the test's connection. The year-end close
// builds on what a month-end close has left, so the long scenario runs them in that order, and the
// last test shows each being refused on a ledger without vouchers.
class LedgerCloseWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
    }
    // Qt carries out a deferred delete only when its event is delivered, so the events are flushed
    // here, before the base class takes down what the windows may still use.
    void TearDown() override {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }
    // Null means either that the catalog did not run the function or that the window registered
    // under the name is no CloseWindow. The pointer is borrowed and dangles once the window has
    // closed.
    ledger::CloseWindow* open(const char* right, const char* name) {
        if (!catalog->run_function(right, name)) return nullptr;
        return dynamic_cast<ledger::CloseWindow*>(catalog->registry().find(name));
    }
    // A result without an integer becomes -1, which no expected count equals, so it fails the
    // check instead of passing as 0.
    std::int64_t count(const std::string& sql) { return c().scalar(sql).integer().value_or(-1); }
};

TEST_P(LedgerCloseWindowTest, EachOpensFromItsEntryOnlyWithItsRight) {
    struct Case {
        const char* name;
        const char* right;
        const char* caption;
        const char* frame;
        const char* text;
    };
    const Case cases[] = {
        {"frmqmjs", "期未结帐", "财务期末结算", "期末结算",
         "期末结转将系统中本月的科目数据进行结转，同时系统将损益类的科目也自动产生转帐凭证，请确认是否继续？"},
        {"frmnmjs", "年未结算", "年末结算", "年末结算",
         "年末结转将系统中本年利润科目数据结转到未分配利润，同时将科目的年末数转成期初数，确认是否继续？"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(catalog->kind_of(k.name), session::WindowKind::TopLevel);
        ledger::CloseWindow* window = open(k.right, k.name);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isWindow());
        EXPECT_FALSE(window->isModal());
        EXPECT_EQ(window->windowTitle().toStdString(), k.caption);
        EXPECT_EQ(window->Frame1->title().toStdString(), k.frame);
        EXPECT_EQ(window->Label1->text().toStdString(), k.text);
        EXPECT_TRUE(window->Image1 && window->uc_yes1 && window->uc_exit1);
        // The exit leads to a deferred delete; without the flush below, the registry lookup could
        // still find the window. The window pointer must not be used after this.
        Q_EMIT window->uc_exit1->pressed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(catalog->registry().find(k.name));

        // The right may stand in any of the six columns, and the whole row goes wherever it
        // matches.
        const std::string right = k.right;
        c().execute("delete from qxszmx where x0=? or x1=? or x2=? or x3=? or x4=? or x5=?",
                    {right, right, right, right, right, right});
        messages->clear();
        // The same call that succeeded above now has to fail, which ties the refusal to the
        // deleted right alone.
        EXPECT_FALSE(open(k.right, k.name));
        EXPECT_EQ(messages->texts(), std::vector<std::string>{session::kNoRightMessage});
        EXPECT_FALSE(catalog->registry().find(k.name));
    }
}

// One voucher of 80, debit 101 and credit 501, is carried through every outcome in turn; each step
// relies on the state the previous one left.
TEST_P(LedgerCloseWindowTest, ACloseAsksThenTellsTheRefusalOrTheCompletionAndStaysOpen) {
    ledger::Voucher v;
    v.header.number = "V1";
    v.header.date = "2024-03-05";
    v.lines = {{}, {}};
    v.lines[0].account_code = "101";
    v.lines[0].debit = Decimal::from("80");
    v.lines[1].account_code = "501";
    v.lines[1].credit = Decimal::from("80");
    ledger::write_voucher(c(), v);

    ledger::CloseWindow* month = open("期未结帐", "frmqmjs");
    ASSERT_TRUE(month);
    // No ends it.
    messages->answers = {ui::Answer::No};
    Q_EMIT month->uc_yes1->pressed();
    // The question alone shows that No stops before the ledger is checked: the same data answered
    // with Yes gives a refusal next.
    EXPECT_EQ(messages->texts(), std::vector<std::string>{ledger::kCloseQuestion});
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].title, ui::kSoftwareTitle);
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::None);
    EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::YesNo);

    // The unreviewed voucher refuses the close.
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    Q_EMIT month->uc_yes1->pressed();
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{ledger::kCloseQuestion, ledger::kUnreviewedLinesRefusal}));
    EXPECT_EQ(count("select count(*) from jzpz1"), 1);

    // Posting takes two steps, each naming the state the voucher leaves and the one it enters.
    ledger::set_voucher_state(c(), "V1", ledger::kUnreviewed, ledger::kApproved);
    ledger::set_voucher_state(c(), "V1", ledger::kApproved, ledger::kPosted);

    // An account of the vouchers that the chart lacks: the information
    // icon under the program's own title; nothing is closed.
    c().execute("update jzpz2 set km_code='999' where km_code='101'");
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    Q_EMIT month->uc_yes1->pressed();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{ledger::kCloseQuestion, "凭证中的科目:999不存在!"}));
    EXPECT_EQ(messages->shown.back().title, ui::application_title());
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::Information);
    EXPECT_EQ(count("select count(*) from jzpz1"), 1);
    // Puts the account back so that the next attempt can complete.
    c().execute("update jzpz2 set km_code='101' where km_code='999'");
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    Q_EMIT month->uc_yes1->pressed();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{ledger::kCloseQuestion, ledger::kCloseDoneMessage}));
    EXPECT_EQ(messages->shown.back().title, ui::kSoftwareTitle);
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
    // The completed close has written a voucher of its own, JZ002, carrying the 80.
    EXPECT_EQ(count("select count(*) from jzpz1 where j1='JZ002' and flag='已结转' and J7=80"), 1);
    // The debit of 80 to account 101 now stands in x3, where the year-end close below picks it up.
    EXPECT_EQ(count("select count(*) from km_code1 where CCODE='101' and x3=80"), 1);
    // Comparing with the first pointer proves it is the same window, not one reopened.
    EXPECT_EQ(catalog->registry().find("frmqmjs"), month);

    ledger::CloseWindow* year = open("年未结算", "frmnmjs");
    ASSERT_TRUE(year);
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    Q_EMIT year->uc_yes1->pressed();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{ledger::kCloseQuestion, ledger::kCloseDoneMessage}));
    // The year-end close has moved the 80 from x3 to x1 and set x3 back to 0.
    EXPECT_EQ(count("select count(*) from km_code1 where CCODE='101' and x1=80 and x3=0"), 1);
    EXPECT_EQ(catalog->registry().find("frmnmjs"), year);
}

TEST_P(LedgerCloseWindowTest, ACloseWithNothingToCloseTellsItsRefusalAlone) {
    struct Case {
        const char* right;
        const char* name;
        const char* refusal;
    };
    // Here the right comes before the name, the reverse of the first test's table.
    const Case cases[] = {
        {"期未结帐", "frmqmjs", ledger::kNothingPostedSinceCloseRefusal},
        {"年未结算", "frmnmjs", ledger::kNoMonthEndSinceYearEndRefusal},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ledger::CloseWindow* window = open(k.right, k.name);
        ASSERT_TRUE(window);
        messages->clear();
        messages->answers = {ui::Answer::Yes};
        Q_EMIT window->uc_yes1->pressed();
        // The question comes first even when there is nothing to close; the refusal follows only
        // after Yes.
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{ledger::kCloseQuestion, k.refusal}));
        EXPECT_EQ(messages->shown.back().title, ui::kSoftwareTitle);
        EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
        EXPECT_EQ(messages->shown.back().buttons, ui::Buttons::Ok);
        EXPECT_EQ(count("select count(*) from jzpz1"), 0);
        EXPECT_EQ(catalog->registry().find(k.name), window);
    }
}

// GoogleTest runs TEST_P bodies only through an instantiation: each test above runs once per
// engine value, with EngineName supplying the suffix.
INSTANTIATE_TEST_SUITE_P(Engines, LedgerCloseWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
