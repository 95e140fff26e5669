// The payment and receipt registers opened from their menu entries: rows
// added, modified and deleted through the generic windows with the footer
// following, the voucher button's refusals and what it hands the voucher
// maker, and the print question's slip and list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "finance/registers/windows/payment_register_window.h"
#include "forms/add_modify_window.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "orvexa/program_windows.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_frame.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "support/windows/keys.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using finance::PaymentRegisterWindow;

// What differs between the two registers in these tests.
struct Register {
    const char* entry;
    const char* name;
    const char* table;
    const char* partner_column;
    const char* partner_code;
};
// Most tests loop over both rows; those that need a single register use kRegisters[0], the payment
// side. The partner codes G01 and K01 match the rows SetUp puts into gysda and khda, so a record
// typed with one of them names a partner that exists.
const Register kRegisters[] = {{"FKD", "付款单", "fkd", "gysbm", "G01"}, {"SKD", "收款单", "skd", "khbm", "K01"}};

// Base of the register tests. It is parameterised, so a test here is written with TEST_P and runs
// against the engines named in the instantiation at the end.
class PaymentRegisterWindowTest : public WindowTest {
protected:
    // The base SetUp has to come first: the lines after it already use the catalog and the
    // connection.
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
        c().insert_row("gysda", {{"gysbm", "G01"}, {"gysmc", "华北纸业"}});
        c().insert_row("khda", {{"lb", "批发"}, {"khbm", "K01"}, {"khmc", "东城商行"}});
    }
    // Through the menu entry, with its right.
    PaymentRegisterWindow* open(const Register& r) {
        // Three things give nullptr here: an unknown entry, a function the catalog does not run,
        // and a window of another type. Callers therefore assert on the result before they use it.
        const shell::MenuEntry* entry = find_menu_entry(r.entry);
        if (!entry) return nullptr;
        if (!catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        // run_function only tells whether it worked, so the window itself is fetched from the
        // registry under the name the entry carries.
        return dynamic_cast<PaymentRegisterWindow*>(catalog->registry().find(entry->window));
    }
    // Writes a row straight into the table, past the windows. A list that is already open does not
    // show it until load() is called. An amount of nullopt is stored as null, which is not the
    // same row as one with amount 0.
    void insert(const Register& r, const char* number, std::optional<Decimal> amount, const char* kind = "现金",
                const char* account = "101") {
        // The date column rq is not among the values, so tests whose rows need a date set it with
        // an update afterwards.
        c().insert_row(r.table, {{"dh", number},
                                 {r.partner_column, r.partner_code},
                                 {"je", amount ? db::Value(*amount) : db::Value()},
                                 {"jsfs", kind},
                                 {"ccode", account}});
    }
    using Footer = std::vector<std::pair<std::string, std::string>>;
};

TEST_P(PaymentRegisterWindowTest, AddModifyAndDeleteThroughTheGenericWindows) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        // The second register would otherwise still find the delete question of the first among
        // the texts.
        messages->clear();
        auto* list = open(r);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle().toStdString(), r.name);
        EXPECT_EQ(list->lbtitle->text().toStdString(), std::string("演示公司") + r.name);
        EXPECT_EQ(list->vsgrid1->row_count(), 0);
        EXPECT_EQ(list->footer(), (Footer{{"金额", "0.00"}}));
        // On an empty list both calls end in a message of their own. The expected texts stand in
        // the order of the two calls.
        list->modify_record();
        list->make_voucher();
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{"无数据可修改！", "无数据转入记帐凭证？"}));

        {
            // The block ends the add window before the list is looked at. There is no load() after
            // it, so the new row and the footer of 1000.00 must come from the save itself.
            forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, r.table);
            ASSERT_TRUE(add.load());
            // Label1 and Text1 run in step with the listed columns: 0 is the number, 2 the partner
            // code, 4 the amount, 5 the way of payment. 现金 stands in field 5 before anything is
            // typed.
            EXPECT_EQ(add.Label1()[4]->text().toStdString(), "金额");
            EXPECT_EQ(add.Text1()[5]->text().toStdString(), "现金");
            add.Text1()[0]->setText("D001");
            add.Text1()[2]->setText(r.partner_code);
            add.Text1()[4]->setText("1000");
            ASSERT_TRUE(add.save());
        }
        EXPECT_EQ(list->vsgrid1->row_count(), 1);
        EXPECT_EQ(list->footer(), (Footer{{"金额", "1000.00"}}));
        // Neither the date nor the maker was typed, so both were filled in on the way to the
        // table. The first ten characters are the date alone, which leaves out a time of day if
        // the engine returns one.
        EXPECT_EQ(c().scalar(std::string("select rq from ") + r.table).text().substr(0, 10), "2024-03-05");
        EXPECT_EQ(c().scalar(std::string("select zdr from ") + r.table).text(), "系统管理员");

        // Modify works on the current row, so the row is selected before the window is built; D001
        // in field 0 then shows that this row was loaded.
        list->vsgrid1->set_current(0, 0);
        {
            forms::AddModifyWindow modify(context, forms::AddModifyMode::Modify, *list, r.table);
            ASSERT_TRUE(modify.load());
            EXPECT_EQ(modify.Text1()[0]->text().toStdString(), "D001");
            modify.Text1()[4]->setText("1200.5");
            ASSERT_TRUE(modify.save());
        }
        // The stored amount is compared as a number, the footer as text: 1200.5 typed becomes
        // 1200.50 under the list.
        EXPECT_EQ(c().scalar(std::string("select je from ") + r.table).decimal(), Decimal::from("1200.5"));
        EXPECT_EQ(list->footer(), (Footer{{"金额", "1200.50"}}));

        messages->clear();
        // The answer to the delete question has to be queued before delete_record(), which asks it
        // while it runs.
        messages->answers = {ui::Answer::Yes};
        list->vsgrid1->set_current(0, 0);
        list->delete_record();
        EXPECT_EQ(c().scalar(std::string("select count(*) from ") + r.table).integer(), 0);
        EXPECT_EQ(list->footer(), (Footer{{"金额", "0.00"}}));
    }
}

// The amount takes a number only: left with a letter in it, it says so and
// has the focus back, its text selected; saved all the same, nothing is stored.
TEST_P(PaymentRegisterWindowTest, AnAmountThatIsNoNumberIsRefusedWhenLeftAndAtTheSave) {
    const std::string refused = std::string("金额") + "为数值型字段,请确认输入数字!";
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        auto* list = open(r);
        ASSERT_NE(list, nullptr);
        forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, r.table);
        ASSERT_TRUE(add.load());
        // Qt gives keyboard focus only within the active window, so the focus checks below need
        // the add window shown and active.
        show_active(add);
        QLineEdit& amount = *add.Text1()[4];
        QLineEdit& next = *add.Text1()[5];
        // Two texts are refused, z and 12a. A negative amount, two decimals and an empty field may
        // all be left without a message.
        for (const char* typed : {"z", "12a", "1200.50", "-3", ""}) {
            SCOPED_TRACE(typed);
            const bool number = std::string(typed) != "z" && std::string(typed) != "12a";
            messages->clear();
            // The amount must hold the focus first, because the check runs when it is left.
            // setText() alone does not set it off; moving on to the next field does.
            amount.setFocus(Qt::TabFocusReason);
            settle();
            amount.setText(QString::fromUtf8(typed));
            next.setFocus(Qt::TabFocusReason);
            settle();
            EXPECT_EQ(messages->texts(), number ? std::vector<std::string>{} : std::vector<std::string>{refused});
            // After a refusal the focus is on the amount again and not on the field the clerk was
            // heading for.
            EXPECT_EQ(QApplication::focusWidget(), number ? &next : &amount);
            if (!number) {
                EXPECT_EQ(amount.selectedText(), amount.text());
            }
        }
        // Number and partner are filled in so that the amount is the one thing wrong with the
        // record.
        add.Text1()[0]->setText("D001");
        add.Text1()[2]->setText(r.partner_code);
        // The focus is on the next field after the last round, so this text is set without the
        // amount being entered or left. The single message that follows therefore comes from
        // save().
        amount.setText("z");
        messages->clear();
        EXPECT_FALSE(add.save());
        EXPECT_EQ(messages->texts(), std::vector<std::string>{refused});
        EXPECT_EQ(c().scalar(std::string("select count(*) from ") + r.table).integer(), 0);
        // The add window was given the list by reference, so it is closed before the list.
        add.close();
        ui::close_window(list);
    }
}

// Right after an add, the row just saved is the selected row: the voucher
// button takes its amount without the clerk clicking it first.
TEST_P(PaymentRegisterWindowTest, TheRowJustSavedIsTheSelectedRow) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        // The zero amount tells the two rows apart at the voucher button. With D1 still selected
        // the button would say there is nothing to transfer; with D2 and its 800 it asks for
        // confirmation.
        insert(r, "D1", Decimal(0));
        auto* list = open(r);
        ASSERT_NE(list, nullptr);
        list->vsgrid1->set_current(0, 0);
        {
            forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, r.table);
            ASSERT_TRUE(add.load());
            add.Text1()[0]->setText("D2");
            add.Text1()[2]->setText(r.partner_code);
            add.Text1()[4]->setText("800");
            ASSERT_TRUE(add.save());
        }
        ASSERT_EQ(list->vsgrid1->row_count(), 2);
        // Without a current row there would be no text to read on the next line, so the test stops
        // here in that case.
        ASSERT_GE(list->vsgrid1->current_row(), 0);
        EXPECT_EQ(list->vsgrid1->text(list->vsgrid1->current_row(), 0).toStdString(), "D2");

        messages->clear();
        // No ends it at the question: the test is about which row is taken, not about the voucher.
        messages->answers = {ui::Answer::No};
        list->make_voucher();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{"请确认是否把本单转入记帐凭证？"});
        ui::close_window(list);
        c().execute(std::string("delete from ") + r.table);
    }
}

// The button looks at the selected row only; the voucher covers the table.
TEST_P(PaymentRegisterWindowTest, VoucherButtonRefusesAnEmptyAmountAndHandsTheMakerItsRequest) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        insert(r, "D1", Decimal(0));
        // Zero and null are stored as two different rows, since the button has to refuse both with
        // the same text.
        insert(r, "D2", std::nullopt);
        insert(r, "D3", Decimal(1000));
        auto* list = open(r);
        ASSERT_NE(list, nullptr);
        std::vector<ledger::SettlementVoucherRequest> requests;
        // Stands in for the ledger's maker. It records the request and calls ask() once, so the
        // second queued answer decides the outcome: Yes gives Made with a message, No gives Kept
        // with none.
        list->set_voucher_maker([&](db::Connection&, const ledger::SettlementVoucherRequest& request,
                                    const ledger::ReplaceQuestion& ask) {
            requests.push_back(request);
            ledger::MakeResult result;
            result.outcome = ask() ? ledger::MakeResult::Outcome::Made : ledger::MakeResult::Outcome::Kept;
            if (result.made()) result.message = "凭证已生成";
            return result;
        });

        // One message and no question: the refusal comes before the clerk is asked to confirm.
        for (int row : {0, 1}) {
            messages->clear();
            list->vsgrid1->set_current(row, 0);
            list->make_voucher();
            EXPECT_EQ(messages->texts(), std::vector<std::string>{"无数据转入记帐凭证？"}) << row;
        }
        list->vsgrid1->set_current(2, 0);
        messages->clear();
        // No to the confirmation means the maker is not called at all, which the empty request
        // list shows.
        messages->answers = {ui::Answer::No};
        list->make_voucher();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{"请确认是否把本单转入记帐凭证？"});
        EXPECT_TRUE(requests.empty());

        // Yes: the maker asks its replace question through the messages, and
        // its message is shown after it returns.
        messages->clear();
        // The first Yes confirms the transfer, the second goes to the replace question asked from
        // inside the maker.
        messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
        list->make_voucher();
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{"请确认是否把本单转入记帐凭证？",
                                                               ledger::kReplaceVoucherQuestion, "凭证已生成"}));
        // Exactly one, because the two refused rows and the declined confirmation before it added
        // none.
        ASSERT_EQ(requests.size(), 1u);
        const auto& request = requests[0];
        EXPECT_EQ(request.table, r.table);
        EXPECT_EQ(request.form_name, r.name);
        // The form name and the summary are the same text, the register's title.
        EXPECT_EQ(request.summary, r.name);
        EXPECT_EQ(request.category, "");
        // The prefix is what tells the vouchers of the two registers apart: the later tests find
        // them as F001 for fkd and S001 for skd.
        EXPECT_EQ(request.number_prefix, std::string(r.table) == "fkd" ? "F" : "S");
        // The same day the first test finds in rq of a freshly added row.
        EXPECT_EQ(request.work_date, (CivilDate{2024, 3, 5}));
        EXPECT_EQ(request.maker, "系统管理员");

        // No to the replace question: the maker keeps the voucher, nothing shown.
        messages->clear();
        messages->answers = {ui::Answer::Yes, ui::Answer::No};
        list->make_voucher();
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{"请确认是否把本单转入记帐凭证？",
                                                               ledger::kReplaceVoucherQuestion}));
    }
}

// Without a replacement the window calls the ledger's maker and shows what
// it answers.
TEST_P(PaymentRegisterWindowTest, VoucherButtonCallsTheLedgersMaker) {
    // One register is enough here; what is tested is that a window without set_voucher_maker()
    // still reaches a maker.
    insert(kRegisters[0], "D1", Decimal(1000));
    auto* list = open(kRegisters[0]);
    ASSERT_NE(list, nullptr);
    // The second Yes is there in case the maker asks something of its own.
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    list->make_voucher();
    auto texts = messages->texts();
    // The question plus at least one answer. It also guards the two reads below, which need a text
    // to look at.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "请确认是否把本单转入记帐凭证？");
    EXPECT_FALSE(texts.back().empty());
}

// F001 holding payments a business close took away: the button names it
// and what to do, and asks nothing about replacing it.
TEST_P(PaymentRegisterWindowTest, AVoucherHoldingRowsACloseTookAwayIsNamedAndKept) {
    insert(kRegisters[0], "D1", Decimal(1000));
    auto* list = open(kRegisters[0]);
    ASSERT_NE(list, nullptr);
    messages->answers = {ui::Answer::Yes};
    list->make_voucher();
    // If no voucher was made the messages are printed, since they hold the reason.
    ASSERT_TRUE(ledger::voucher_exists(c(), "F001")) << ::testing::PrintToString(messages->texts());
    // Plays the close in two steps: the voucher is marked, then the rows it was made from are
    // deleted. D2 is a payment entered afterwards.
    ledger::mark_vouchers_holding_cleared_rows(c(), {"F001"});
    c().execute("delete from fkd");
    insert(kRegisters[0], "D2", Decimal(200));
    // The rows were changed by SQL, so the list must be read again before row 0 is D2.
    list->load();
    list->vsgrid1->set_current(0, 0);
    messages->clear();
    // The second Yes would agree to a replacement if one were offered; the expected texts show
    // that it is not asked for.
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{"请确认是否把本单转入记帐凭证？",
                                        "记帐凭证F001中有期末结转时已清除的单据金额,请先审核、登帐并期末结帐后再重新转入！"}));
    // The voucher still carries the 1000 of D1 and not the 200 of D2, so it was not made again.
    EXPECT_EQ(c().scalar("select J7 from jzpz1 where j1 = 'F001'").decimal_or_zero(), Decimal::from("1000"));
}

// The rows F001 (S001) sums stay as the ledger has them once it is posted
// or closed: modify and delete are refused with the voucher named; rows it
// does not cover (a new one) change freely; nothing says 保存成功!.
TEST_P(PaymentRegisterWindowTest, RowsABookedSummaryVoucherCoversAreNeitherChangedNorDeleted) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        const std::string voucher = std::string(std::string(r.table) == "fkd" ? "F" : "S") + "001";
        // 150 and 360 make 510, the sum every refused change below must leave as it was.
        insert(r, "D1", Decimal(150));
        insert(r, "D2", Decimal(360));
        // insert() leaves the date empty, so the rows get the work date here. The statement is
        // kept in a variable because D3 needs it too.
        const std::string dated = std::string("update ") + r.table + " set rq = '2024-03-05'";
        c().execute(dated);
        auto* list = open(r);
        ASSERT_NE(list, nullptr);
        list->vsgrid1->set_current(0, 0);
        messages->answers = {ui::Answer::Yes};
        list->make_voucher();
        ASSERT_TRUE(ledger::voucher_exists(c(), voucher)) << messages->texts().back();
        // Reads the table afresh at each call, so it shows what is stored and not what the list
        // displays.
        const auto sum = [&] { return c().scalar(std::string("select sum(je) from ") + r.table).decimal_or_zero(); };
        // Returns what save() returned. load() is checked with EXPECT_TRUE because the ASSERT
        // macros need a function without a return value.
        auto modify = [&](int row, const char* amount) {
            list->vsgrid1->set_current(row, 0);
            forms::AddModifyWindow window(context, forms::AddModifyMode::Modify, *list, r.table);
            EXPECT_TRUE(window.load());
            window.Text1()[4]->setText(amount);
            return window.save();
        };
        // Sets the answers anew each time, so nothing left over from an earlier call can answer
        // the delete question.
        auto remove = [&](int row) {
            messages->answers = {ui::Answer::Yes};
            list->vsgrid1->set_current(row, 0);
            list->delete_record();
        };

        // Unposted, it is made again from what the rows say: they may change.
        EXPECT_TRUE(modify(1, "350"));
        // Back to 360, so that the rows again add up to the 510 they had when the voucher was
        // made.
        EXPECT_TRUE(modify(1, "360"));

        // The call takes the state the voucher is in and then the one it is to have.
        ledger::set_voucher_state(c(), voucher, ledger::kUnreviewed, ledger::kPosted);
        // Posted and closed are refused with different endings: a posted voucher can be taken back
        // first, so the text says to do that, while a closed one gets a plain refusal.
        for (const auto& [state, modified, deleted] :
             {std::tuple{ledger::kPosted, ",请先反登帐后再修改！", ",请先反登帐后再删除！"},
              std::tuple{ledger::kClosed, ",不能修改！", ",不能删除！"}}) {
            // The first round runs on the posted voucher; the second moves the same voucher on to
            // closed before it tries again.
            if (state == ledger::kClosed) ledger::set_voucher_state(c(), voucher, ledger::kPosted, ledger::kClosed);
            // The state constant is itself part of the message, between the voucher number and the
            // ending.
            const std::string named = "记帐凭证" + voucher + std::string(state);
            messages->clear();
            EXPECT_FALSE(modify(1, "500"));
            // The refusal must be the whole list of texts, so a saved message beside it would fail
            // the test.
            EXPECT_EQ(messages->texts(), std::vector<std::string>{named + modified});
            messages->clear();
            remove(0);
            ASSERT_FALSE(messages->texts().empty());
            // Only the last text is compared, since the delete question may come before the
            // refusal.
            EXPECT_EQ(messages->texts().back(), named + deleted);
            EXPECT_EQ(sum(), Decimal(510));
            EXPECT_EQ(list->vsgrid1->row_count(), 2);
        }

        // A row added since is no voucher's: it changes and goes.
        insert(r, "D3", Decimal(20));
        c().execute(dated);
        // Brings D3 into the list as row 2, behind the two covered rows.
        list->load();
        messages->clear();
        EXPECT_TRUE(modify(2, "25"));
        remove(2);
        // D3 took the sum from 510 to 530 and then 535; with it gone the covered rows alone
        // remain.
        EXPECT_EQ(sum(), Decimal(510));
        for (const std::string& text : messages->texts()) EXPECT_EQ(text.find("记帐凭证"), std::string::npos) << text;
        c().execute(std::string("delete from ") + r.table);
    }
}

// A row an unposted F001 (S001) holds is changed in its modify window or
// deleted as any other, with nothing more said; the voucher, out of date,
// is then refused by the review until the button makes it again.
TEST_P(PaymentRegisterWindowTest, RowsAnUnpostedSummaryVoucherHoldsChangeAndLeaveItToBeMadeAgain) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        const std::string voucher = std::string(std::string(r.table) == "fkd" ? "F" : "S") + "001";
        insert(r, "D1", Decimal(1000));
        insert(r, "D2", Decimal(400));
        c().execute(std::string("update ") + r.table + " set rq = '2024-03-05'");
        auto* list = open(r);
        ASSERT_NE(list, nullptr);
        // Presses the button and returns the voucher's total as text with two decimals. The first
        // call has nothing to replace; from the second on, the second Yes is there for the replace
        // question.
        const auto make_again = [&] {
            list->vsgrid1->set_current(0, 0);
            messages->clear();
            messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
            list->make_voucher();
            return c().scalar("select J7 from jzpz1 where j1 = ?", {voucher}).decimal_or_zero().fixed(2);
        };
        // Gives back the refusal's text or 审核通过. The return type is written out so that the text
        // is copied before the caught exception is gone. Only the first review is inside the try:
        // a failure in the two calls that follow it would end the test instead of passing for a
        // refusal.
        const auto review = [&]() -> std::string {
            try {
                ledger::review_voucher(c(), voucher, ledger::kUnreviewed, "会计");
            } catch (const std::exception& refused) {
                return refused.what();
            }
            ledger::review_voucher(c(), voucher, ledger::kApproved, "会计");
            ledger::review_voucher(c(), voucher, ledger::kRejected, "会计");
            return "审核通过";
        };
        const std::string out_of_date = "记帐凭证" + voucher + "中的单据已删除或修改,请重新产生凭证后再审核！";
        // 1000 and 400.
        ASSERT_EQ(make_again(), "1400.00");

        list->vsgrid1->set_current(1, 0);
        messages->clear();
        {
            forms::AddModifyWindow modify(context, forms::AddModifyMode::Modify, *list, r.table);
            ASSERT_TRUE(modify.load());
            modify.Text1()[4]->setText("100");
            EXPECT_TRUE(modify.save());
        }
        EXPECT_EQ(review(), out_of_date);
        // D2 now counts 100 instead of 400, so the new voucher comes to 1100.
        EXPECT_EQ(make_again(), "1100.00");
        EXPECT_EQ(review(), "审核通过");

        messages->clear();
        messages->answers = {ui::Answer::Yes};
        list->vsgrid1->set_current(1, 0);
        list->delete_record();
        // The ordinary delete question and nothing else: the voucher is not mentioned, although it
        // holds this row.
        EXPECT_EQ(messages->texts(), std::vector<std::string>{"确认要删除单号:D2吗?"});
        EXPECT_EQ(review(), out_of_date);
        // D1 alone is left.
        EXPECT_EQ(make_again(), "1000.00");
        EXPECT_EQ(review(), "审核通过");
        c().execute(std::string("delete from ") + r.table);
        ledger::delete_voucher(c(), voucher);
    }
}

// Adds printing to the register tests: templates in a folder of their own, and recorders in place
// of the workbook application and the printer.
class PaymentRegisterPrintTest : public PaymentRegisterWindowTest {
protected:
    void SetUp() override {
        PaymentRegisterWindowTest::SetUp();
        // The program folder is a setting that outlives the test, which is why TearDown puts it
        // back.
        set_program_folder(folder.path());
        // The content is no real workbook; with the recorder in use it is enough that the files
        // exist. fkd is the slip, fkdlb the list.
        for (const char* name : {"fkd.xlsx", "fkdlb.xlsx"})
            std::ofstream(std::filesystem::path(folder.path()) / name) << "template";
    }
    void TearDown() override {
        // The temporary folder is a member and goes only after TearDown, so the setting is reset
        // while the folder still exists.
        set_program_folder("");
        PaymentRegisterWindowTest::TearDown();
    }
    TempFolder folder;
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;
};

TEST_P(PaymentRegisterPrintTest, YesPrintsTheSelectedRowAsASlipNoTheListWithItsTotals) {
    // The two amounts make 1500.50, the total looked for under the printed list.
    insert(kRegisters[0], "D1", Decimal(1000));
    insert(kRegisters[0], "D2", Decimal::from("500.5"), "银行存款", "102001");
    auto* list = open(kRegisters[0]);
    ASSERT_NE(list, nullptr);

    // The second row, so that D2 on the slip shows the selection was followed and not simply the
    // first row taken.
    list->vsgrid1->set_current(1, 0);
    messages->answers = {ui::Answer::Yes};
    list->print_register();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请选择打印类别:按【是】则打印一条记录,按【否】则打印列表"});
    {
        // The slip turns the row on its side, captions in column A and values in B, one line per
        // column from row 5. The amount is the fifth column and so stands in row 9, the way of
        // payment in row 10, the account in row 11.
        auto texts = workbooks.sheet1().cell_texts();
        // Fourteen listed columns: rows 5 to 18, the note and the signature under them.
        EXPECT_EQ(texts["A1"], "演示公司付款单");
        EXPECT_EQ(texts["A5"], "单号");
        EXPECT_EQ(texts["B5"], "D2");
        EXPECT_EQ(texts["A9"], "金额");
        EXPECT_EQ(texts["B10"], "银行存款");
        EXPECT_EQ(texts["B11"], "102001");
        EXPECT_EQ(texts["A19"], " 注自存联（白色）、财务联（黄色）、出纳（蓝色）、收银（绿色）、客户（红色）");
        EXPECT_EQ(texts["A20"], "地区经理：       财务主管：        出纳：       收款人：    ");
        ASSERT_FALSE(workbooks.sheet1().borders.empty());
        // The frame covers the fourteen columns and stops above the note in row 19.
        EXPECT_EQ(workbooks.sheet1().borders[0].range, *excel::parse_range("A5:B18"));
    }

    messages->clear();
    messages->answers = {ui::Answer::No};
    list->print_register();
    {
        // Read again after the second print. The list runs the other way: captions in row 5, D1 in
        // row 6, D2 in row 7 and the total in row 8.
        auto texts = workbooks.sheet1().cell_texts();
        EXPECT_EQ(texts["A1"], "演示公司付款单");
        EXPECT_EQ(texts["A5"], "单号");
        EXPECT_EQ(texts["A7"], "D2");
        // Mode "3": the total row under the two rows carries the footer.
        EXPECT_EQ(texts["A8"], "合计");
        EXPECT_EQ(texts["B8"], " 金额1500.50");
    }
    EXPECT_EQ(output->requests.size(), 2u);

    // The print right comes first.
    messages->clear();
    // Another user without the right: the refusal is the only text, so the slip-or-list question
    // was not asked, and the number of print requests stays at two.
    context.current_user = "王五";
    list->print_register();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"对不起，你没有进入本功能的权限！"});
    EXPECT_EQ(output->requests.size(), 2u);
}

// The fixture above writes its own placeholder files, so the installed templates of both
// registers, slip and list, are checked here.
TEST(PaymentRegisterTemplates, SlipAndListTemplatesAreInstalled) {
    expect_templates_installed({"fkd", "skd", "fkdlb", "skdlb"});
}

INSTANTIATE_TEST_SUITE_P(Engines, PaymentRegisterWindowTest, EngineValues(), EngineName);
// The print fixture is a suite of its own to the test framework and has to be instantiated
// separately, although it derives from the other.
INSTANTIATE_TEST_SUITE_P(Engines, PaymentRegisterPrintTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
