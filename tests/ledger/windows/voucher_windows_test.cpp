// The voucher entry and review windows driven as an operator drives them,
// on both engines: each opens from its menu entries only with its right; a
// voucher typed line by line through the line editor and saved; a load
// that finds nothing leaves no stored voucher behind the window, so the
// next save makes a new voucher; a voucher reached with the arrows is the
// one the save writes again and the delete deletes, or refuses to; the
// review label's cycle and the batch approval through the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "ledger/vouchers/windows/voucher_line_query.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "ledger/vouchers/windows/voucher_review_window.h"
#include "orvexa/program_windows.h"
#include "platform/ui/link_label.h"
#include "printing/voucher_print.h"
#include "shell/menu_table.h"
#include "support/windows/keys.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

class VoucherWindowsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
    }
    void TearDown() override {
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    template <typename Window>
    Window* open(const std::string& entry_name) {
        const shell::MenuEntry* entry = find_menu_entry(entry_name);
        if (!entry) {
            ADD_FAILURE() << entry_name;
            return nullptr;
        }
        if (!catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        return dynamic_cast<Window*>(catalog->registry().find(entry->window));
    }
    VoucherEntryWindow* open_entry() { return open<VoucherEntryWindow>("JZPZ"); }

    // A line added and its cells typed in the layout's Enter order.
    static void type_line(VoucherEntryWindow& w, const std::vector<std::string>& texts) {
        w.cmdaddson->click();
        QLineEdit* box = w.lines_table()->txtmove;
        for (auto& text : texts) {
            ASSERT_TRUE(box->isVisibleTo(&w)) << text;
            box->setText(QString::fromStdString(text));
            press_key(*box, Qt::Key_Return);
        }
        EXPECT_FALSE(box->isVisibleTo(&w));  // the line is done
    }
    static void type_header(VoucherEntryWindow& w, const char* number) {
        w.txtpzbh->setText(number);
        w.txtrq->setText("2024-03-05");
    }
    std::string lines_of(const std::string& number) {
        std::string text;
        for (auto& row : c().query("select km_code, j3, j28, j29 from jzpz2 where j0 = ? order by ID", {number}).rows)
            text += row[0].text() + " " + row[1].text() + " " + row[2].decimal_or_zero().fixed(2) + " " +
                    row[3].decimal_or_zero().fixed(2) + ";";
        return text;
    }
};

TEST_P(VoucherWindowsTest, EachWindowOpensFromItsEntriesOnlyWithItsRight) {
    const struct {
        const char* entry;
        const char* right;
        const char* window;
        const char* caption;
    } cases[] = {
        {"JZPZ", "凭证输入", kVoucherEntryWindow, "记帐凭证录入"},
        {"PZSH", "凭证审核", kVoucherReviewWindow, "记帐凭证审核"},
        {"PZFSH", "凭证审核", kVoucherReviewWindow, "记帐凭证审核"},
    };
    context.current_user = "李四";
    for (auto& t : cases) {
        SCOPED_TRACE(t.entry);
        messages->clear();
        EXPECT_EQ(open<VoucherWindow>(t.entry), nullptr);
        EXPECT_TRUE(messages->saw("对不起，你没有进入本功能的权限！"));
    }
    for (auto& t : cases) {
        SCOPED_TRACE(t.entry);
        c().execute("delete from qxszmx where bm = '李四'");
        c().execute("insert into qxszmx (x0, x1, x2, x3, x4, x5, bm, password) "
                    "select x0, x1, x2, x3, x4, x5, '李四', '' from qxsz where x1 = ?",
                    {std::string(t.right)});
        VoucherWindow* w = open<VoucherWindow>(t.entry);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName().toStdString(), t.window);
        EXPECT_EQ(w->windowTitle().toStdString(), t.caption);
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        // An empty new voucher in the layout 金额.
        EXPECT_EQ(w->txtfj->text(), "0");
        EXPECT_EQ(w->txtj7->text(), "0.00");
        EXPECT_EQ(w->Combo1->currentText(), "RMB");
        EXPECT_EQ(w->txthl->text(), "1");
        EXPECT_FALSE(w->framebz->isVisibleTo(w));
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(VoucherWindowsTest, TwoLinesTypedThroughTheEditorAreSaved) {
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    w->select_layout(VoucherLayout::CurrencyQuantityAmount);
    EXPECT_TRUE(w->framebz->isVisibleTo(w));
    w->Combo1->setCurrentIndex(w->Combo1->findText("美元"));
    w->currency_chosen(w->Combo1->currentIndex());
    EXPECT_EQ(w->txthl->text(), "8.27");
    type_header(*w, "W001");
    // account, summary, side, currency amount, debit, credit, quantity, price
    type_line(*w, {" 101 ", "收美元", "J", "10", "82.7", "0", "0", "0"});
    // The side D leaves the debit out: credit, quantity, price.
    type_line(*w, {"102001", "存入", "D", "10", "82.7", "2", "5"});
    EXPECT_EQ(w->line_editor().lines()[0][kDebitColumn], "82.7000");
    EXPECT_EQ(w->line_editor().lines()[1][kCreditColumn], "82.7000");  // quantity × price × rate
    EXPECT_EQ(w->MSF1->item(1, kAccountNameColumn)->text(), "工商银行");

    ASSERT_TRUE(w->save());
    EXPECT_TRUE(messages->saw(kVoucherSavedMessage));
    EXPECT_FALSE(w->adding());
    EXPECT_EQ(w->txtj7->text(), "82.70");
    EXPECT_EQ(w->txtj8->text(), "82.70");
    EXPECT_EQ(w->txtzhd->text().toStdString(), context.current_user);  // the operator as maker
    auto stored = read_voucher(c(), "W001");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.date, "2024-03-05");
    ASSERT_EQ(stored->lines.size(), 2u);
    EXPECT_EQ(stored->lines[0].account_code, "101");
    EXPECT_EQ(stored->lines[0].currency, "美元");
    EXPECT_EQ(stored->lines[0].rate, Decimal::from("8.27"));
    EXPECT_EQ(*stored->lines[0].currency_amount, Decimal(10));
    EXPECT_EQ(lines_of("W001"), "101 现金 82.70 0.00;102001 工商银行 0.00 82.70;");

    // Saved again: the same voucher rewritten, no refusal of its number.
    type_line(*w, {"101", "", "J", "0", "1", "0", "0", "0"});
    type_line(*w, {"102", "", "D", "0", "1", "0", "0"});
    ASSERT_TRUE(w->save());
    EXPECT_EQ(*c().scalar("select count(*) from jzpz1 where j1 = 'W001'").integer(), 1);
    EXPECT_EQ(*c().scalar("select count(*) from jzpz2 where j0 = 'W001'").integer(), 4);
}

TEST_P(VoucherWindowsTest, AFailedLoadThenASaveMakesANewVoucher) {
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    type_header(*w, "A001");
    type_line(*w, {"101", "一", "5", "0"});
    type_line(*w, {"102", "二", "0", "5"});
    ASSERT_TRUE(w->save());
    const std::string first_id = w->stored_id();

    w->new_voucher();
    EXPECT_TRUE(w->adding());
    w->show_located("A001");  // as the picker hands it back
    EXPECT_FALSE(w->adding());
    EXPECT_EQ(w->stored_number(), "A001");
    EXPECT_EQ(w->stored_id(), first_id);

    w->show_located("NONE");  // gone meanwhile: nothing stored under it
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->stored_id(), "");
    EXPECT_EQ(w->stored_number(), "");
    EXPECT_EQ(w->txtpzbh->text(), "");

    type_header(*w, "A002");
    type_line(*w, {"101", "三", "7", "0"});
    type_line(*w, {"102", "四", "0", "7"});
    ASSERT_TRUE(w->save());
    EXPECT_NE(w->stored_id(), first_id);
    EXPECT_EQ(lines_of("A001"), "101 现金 5.00 0.00;102 银行存款 0.00 5.00;");
    EXPECT_EQ(lines_of("A002"), "101 现金 7.00 0.00;102 银行存款 0.00 7.00;");

    // Paging from the empty window finds the lowest number, and past it the end.
    w->reset_voucher_form();
    w->show_next_voucher();
    EXPECT_EQ(w->txtpzbh->text(), "A001");
    EXPECT_EQ(w->txtj7->text(), "5.00");
    EXPECT_EQ(w->MSF1->item(0, kDebitColumn)->text(), "5.0000");
    w->show_previous_voucher();
    EXPECT_TRUE(messages->saw(kFirstVoucherMessage));
    EXPECT_EQ(w->txtpzbh->text(), "A001");
}

// Located, its number emptied and the layout switched, the window is empty
// with no voucher behind it: what is typed then is saved as a new voucher,
// the located one untouched.
TEST_P(VoucherWindowsTest, AWindowEmptiedByALayoutSwitchSavesANewVoucher) {
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    type_header(*w, "E001");
    type_line(*w, {"101", "一", "5", "0"});
    type_line(*w, {"102", "二", "0", "5"});
    ASSERT_TRUE(w->save());

    w->new_voucher();
    w->show_located("E001");
    EXPECT_FALSE(w->adding());
    w->txtpzbh->clear();
    w->select_layout(VoucherLayout::CurrencyAmount);
    w->select_layout(VoucherLayout::Amount);
    EXPECT_EQ(w->stored_number(), "");
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->line_editor().lines().size(), 0u);

    messages->clear();
    type_header(*w, "E002");
    type_line(*w, {"101", "三", "7", "0"});
    type_line(*w, {"102", "四", "0", "7"});
    ASSERT_TRUE(w->save()) << messages->texts().front();
    EXPECT_TRUE(messages->saw(kVoucherSavedMessage));
    EXPECT_FALSE(w->adding());
    EXPECT_EQ(w->stored_number(), "E002");
    EXPECT_EQ(lines_of("E001"), "101 现金 5.00 0.00;102 银行存款 0.00 5.00;");
    EXPECT_EQ(lines_of("E002"), "101 现金 7.00 0.00;102 银行存款 0.00 7.00;");
}

// The totals follow every amount entered, and each number column keeps one
// form: typed, saved and browsed alike.
TEST_P(VoucherWindowsTest, TotalsFollowTheAmountsAndEachColumnKeepsOneForm) {
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    type_header(*w, "T001");
    type_line(*w, {"101", "一", "200", "0"});
    auto cell = [w](int line, int column) { return w->MSF1->item(line, column)->text().toStdString(); };
    EXPECT_EQ(cell(0, kDebitColumn), "200.0000");
    EXPECT_EQ(cell(0, kCreditColumn), "0.0000");  // the other side, as its column reads
    EXPECT_EQ(w->txtj7->text(), "200.00");
    EXPECT_EQ(w->txtj8->text(), "0.00");
    type_line(*w, {"102", "二", "0", "150"});
    type_line(*w, {"102", "三", "0", "50.005"});
    EXPECT_EQ(cell(1, kDebitColumn), "0.0000");
    EXPECT_EQ(cell(2, kCreditColumn), "50.0050");
    EXPECT_EQ(w->txtj8->text(), "200.01");  // the total of what the cells hold, to the cent

    // A deleted line leaves the totals.
    w->MSF1->click_cell(2, kSummaryColumn);
    messages->answers.push_back(ui::Answer::Yes);
    w->delete_line();
    EXPECT_EQ(w->txtj8->text(), "150.00");
    type_line(*w, {"102", "三", "0", "50"});
    EXPECT_EQ(w->txtj8->text(), "200.00");

    ASSERT_TRUE(w->save());
    EXPECT_EQ(w->txtj7->text(), "200.00");
    EXPECT_EQ(w->txtj8->text(), "200.00");
    w->reset_voucher_form();
    EXPECT_EQ(w->txtj7->text(), "0.00");
    w->show_next_voucher();
    EXPECT_EQ(w->txtpzbh->text(), "T001");
    EXPECT_EQ(w->txtj7->text(), "200.00");
    EXPECT_EQ(cell(0, kDebitColumn), "200.0000");
    EXPECT_EQ(cell(0, kCreditColumn), "0.0000");

    // Quantity and price read as their loaded form, and so does their amount.
    w->select_layout(VoucherLayout::QuantityAmount);
    w->reset_voucher_form();
    type_header(*w, "T002");
    // account, summary, side, quantity, price
    type_line(*w, {"101", "四", "J", "3", "2.5"});
    EXPECT_EQ(cell(0, kQuantityColumn), "3.00");
    EXPECT_EQ(cell(0, kPriceColumn), "2.50");
    EXPECT_EQ(cell(0, kDebitColumn), "7.5000");
    EXPECT_EQ(cell(0, kCreditColumn), "0.0000");
    EXPECT_EQ(w->txtj7->text(), "7.50");
}

TEST_P(VoucherWindowsTest, FieldChecksAndSaveRefusalsKeepTheStore) {
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    const struct {
        const char* box;
        const char* text;
        const char* message;  // nullptr: passes
    } checks[] = {
        {"txtfj", "-1", "请输入正数!"}, {"txtfj", "", "请输入数值!"}, {"txtfj", "0", nullptr},
        {"txtrq", "2024-13-01", "请输入正确的日期格式!"}, {"txtrq", "2024-03-05", nullptr},
    };
    for (auto& t : checks) {
        SCOPED_TRACE(std::string(t.box) + " " + t.text);
        messages->clear();
        auto* box = w->findChild<QLineEdit*>(t.box);
        box->setText(t.text);
        const bool passed = std::string(t.box) == "txtfj" ? w->attachments_left() : w->date_left();
        EXPECT_EQ(passed, t.message == nullptr);
        if (t.message) {
            EXPECT_EQ(messages->texts(), std::vector<std::string>{t.message});
            // No title of their own: the program's, and no icon.
            EXPECT_EQ(messages->shown.back().title, ui::application_title());
            EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
        }
    }
    w->txthl->setText("abc");
    w->rate_left();
    EXPECT_EQ(w->txthl->text(), "1");

    messages->clear();
    type_header(*w, "B001");
    type_line(*w, {"101", "", "5", "0"});
    EXPECT_FALSE(w->save());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kUnbalancedMessage});
    EXPECT_EQ(messages->shown.back().title, ui::application_title());
    EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
    EXPECT_TRUE(w->adding());
    EXPECT_FALSE(voucher_exists(c(), "B001"));
    messages->clear();
    w->txtpzbh->clear();
    EXPECT_FALSE(w->save());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请输入凭证编号!"});
    EXPECT_EQ(messages->shown.back().title, ui::application_title());
}

TEST_P(VoucherWindowsTest, DeletesAskFirstAndTheVoucherGoesOnlyWhileEditable) {
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    type_header(*w, "D001");
    type_line(*w, {"101", "一", "5", "0"});
    type_line(*w, {"102", "二", "0", "5"});
    type_line(*w, {"101", "三", "1", "0"});

    // The line asked about first; No keeps it.
    w->lines_table()->click_cell(0, kSummaryColumn);
    messages->answers = {ui::Answer::No, ui::Answer::Yes};
    w->delete_line();
    EXPECT_EQ(w->line_editor().lines().size(), 3u);
    w->delete_line();
    ASSERT_EQ(w->line_editor().lines().size(), 2u);
    EXPECT_EQ(w->MSF1->item(0, kSummaryColumn)->text(), "二");
    w->lines_table()->click_cell(1, kSummaryColumn);
    messages->answers = {ui::Answer::Yes};
    w->delete_line();
    type_line(*w, {"101", "四", "5", "0"});
    ASSERT_TRUE(w->save()) << messages->texts().back();

    // Approved meanwhile: refused, nothing deleted, the window as it was.
    set_voucher_state(c(), "D001", kUnreviewed, kApproved);
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    w->delete_voucher();
    EXPECT_EQ(messages->texts().size(), 2u);  // the question, then the refusal
    EXPECT_TRUE(voucher_exists(c(), "D001"));
    EXPECT_EQ(w->txtpzbh->text(), "D001");

    set_voucher_state(c(), "D001", kApproved, kRejected);
    messages->answers = {ui::Answer::Yes};
    w->delete_voucher();
    EXPECT_FALSE(voucher_exists(c(), "D001"));
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->txtpzbh->text(), "");
    EXPECT_EQ(w->line_editor().lines().size(), 0u);
}

// F001 and S001 stored, as the summary runs leave them; the arrows reach
// them from the empty window in the order of their numbers.
class VoucherEntryArrowsTest : public VoucherWindowsTest {
protected:
    void store_vouchers() {
        c().execute("delete from jzpz2");
        c().execute("delete from jzpz1");
        for (const char* number : {"F001", "S001"}) {
            Voucher v;
            v.header.number = number;
            v.header.date = "2024-03-05";
            v.header.attachments = 1;
            v.lines = {VoucherLine{}, VoucherLine{}};
            v.lines[0].account_code = "101";
            v.lines[0].account_name = "现金";
            v.lines[0].debit = Decimal(800);
            v.lines[1].account_code = "102";
            v.lines[1].account_name = "银行存款";
            v.lines[1].credit = Decimal(800);
            write_voucher(c(), v);
        }
    }
    std::string header_id(const std::string& number) {
        return c().scalar("select ID from jzpz1 where j1 = ?", {number}).text();
    }
};

// ▶ to F001, or ▶ ▶ ◀ back to it: the voucher shown is the one the save
// writes again, under its header row, as after 凭证定位.
TEST_P(VoucherEntryArrowsTest, AVoucherReachedWithTheArrowsIsSavedAgain) {
    const struct {
        const char* way;
        std::function<void(VoucherEntryWindow&)> reach_f001;
        const char* attachments;
    } ways[] = {
        {"▶", [](VoucherEntryWindow& w) { w.show_next_voucher(); }, "3"},
        {"▶ ▶ ◀",
         [](VoucherEntryWindow& w) {
             w.show_next_voucher();
             w.show_next_voucher();
             w.show_previous_voucher();
         },
         "4"},
    };
    store_vouchers();
    const std::string id = header_id("F001");
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    for (auto& way : ways) {
        SCOPED_TRACE(way.way);
        w->new_voucher();
        way.reach_f001(*w);
        ASSERT_EQ(w->txtpzbh->text(), "F001");
        EXPECT_FALSE(w->adding());
        w->txtfj->setText(way.attachments);
        messages->clear();
        EXPECT_TRUE(w->save()) << messages->texts().front();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{kVoucherSavedMessage});
        EXPECT_EQ(*c().scalar("select count(*) from jzpz1 where j1 = 'F001'").integer(), 1);
        EXPECT_EQ(header_id("F001"), id);
        EXPECT_EQ(read_voucher(c(), "F001")->header.attachments, std::stoll(way.attachments));
        EXPECT_EQ(lines_of("F001"), "101 现金 800.00 0.00;102 银行存款 0.00 800.00;");
    }
}

// ▶ ▶ to S001, then 删除凭证 answered 是: the voucher goes and the window
// empties, or the store's refusal is shown and the window keeps it. A
// voucher gone meanwhile is said to be gone: the window is not emptied as
// if the delete had deleted it.
TEST_P(VoucherEntryArrowsTest, AVoucherReachedWithTheArrowsIsDeletedOrItsDeleteRefused) {
    const struct {
        const char* name;
        std::function<void()> before;     // before the arrows reach it
        std::function<void()> meanwhile;  // once the window shows it
        std::string refusal;              // empty: deleted
    } cases[] = {
        {"unreviewed", [] {}, [] {}, ""},
        {"rejected", [&] { set_voucher_state(c(), "S001", kUnreviewed, kRejected); }, [] {}, ""},
        {"approved meanwhile", [] {}, [&] { set_voucher_state(c(), "S001", kUnreviewed, kApproved); },
         "记帐凭证S001的状态为审核通过,不能删除!"},
        {"posted meanwhile", [] {},
         [&] {
             set_voucher_state(c(), "S001", kUnreviewed, kApproved);
             set_voucher_state(c(), "S001", kApproved, kPosted);
         },
         "记帐凭证S001的状态为已登帐,不能删除!"},
        {"marked by a business close", [&] { mark_vouchers_holding_cleared_rows(c(), {"S001"}); }, [] {},
         cleared_rows_held_text("S001") + ",不能删除!"},
        {"deleted meanwhile", [] {}, [&] { delete_voucher(c(), "S001"); }, "记帐凭证S001不存在!"},
    };
    VoucherEntryWindow* w = open_entry();
    ASSERT_TRUE(w);
    for (auto& t : cases) {
        SCOPED_TRACE(t.name);
        store_vouchers();
        t.before();
        w->new_voucher();
        w->show_next_voucher();
        w->show_next_voucher();
        ASSERT_EQ(w->txtpzbh->text(), "S001");
        t.meanwhile();
        messages->clear();
        messages->answers = {ui::Answer::Yes};
        w->delete_voucher();
        if (t.refusal.empty()) {
            EXPECT_EQ(messages->texts(), std::vector<std::string>{kDeleteVoucherQuestion});
            EXPECT_FALSE(voucher_exists(c(), "S001"));
            EXPECT_TRUE(w->adding());
            EXPECT_EQ(w->txtpzbh->text(), "");
            EXPECT_EQ(w->line_editor().lines().size(), 0u);
        } else {
            EXPECT_EQ(messages->texts(), (std::vector<std::string>{kDeleteVoucherQuestion, t.refusal}));
            EXPECT_EQ(w->txtpzbh->text(), "S001");
            EXPECT_EQ(w->line_editor().lines().size(), 2u);
        }
        EXPECT_TRUE(voucher_exists(c(), "F001"));
    }
}

TEST_P(VoucherWindowsTest, QueryAndPrintButtons) {
    auto* w = open<VoucherReviewWindow>("PZSH");
    ASSERT_TRUE(w);
    // A number no voucher is stored under prints nothing.
    w->txtpzbh->setText("NONE");
    w->cmdprint->click();
    EXPECT_TRUE(messages->saw(printing::kNoVoucherToPrintText));
    w->cmdsearch->click();
    EXPECT_NE(catalog->registry().find(kVoucherLineQueryName), nullptr);
}

TEST_P(VoucherWindowsTest, TheReviewLabelCyclesTheLoadedVoucher) {
    Voucher v;
    v.header.number = "R1";
    v.header.date = "2024-03-05";
    v.lines = {VoucherLine{}, VoucherLine{}};
    v.lines[0].account_code = "101";
    v.lines[0].debit = Decimal(3);
    v.lines[1].account_code = "102";
    v.lines[1].credit = Decimal(3);
    write_voucher(c(), v);

    auto* w = open<VoucherReviewWindow>("PZSH");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lsh->text(), "未审核");
    w->show_next_voucher();
    ASSERT_EQ(w->txtpzbh->text(), "R1");
    const std::pair<const char*, const char*> cycle[] = {{"审核通过", "系统管理员"}, {"审核未通过", "系统管理员"}, {"未审核", ""}};
    for (auto& [state, reviewer] : cycle) {
        SCOPED_TRACE(state);
        w->review_shown_voucher();
        EXPECT_EQ(w->lsh->text().toStdString(), state);
        EXPECT_EQ(w->txtshh->text().toStdString(), reviewer);
        EXPECT_EQ(voucher_state(c(), "R1"), state);
        EXPECT_EQ(read_voucher(c(), "R1")->header.reviewer.value_or(""), reviewer);
    }

    // Posted meanwhile: the click changes nothing and the window reloads,
    // finding it no more.
    w->review_shown_voucher();
    set_voucher_state(c(), "R1", kApproved, kPosted);
    w->review_shown_voucher();
    EXPECT_EQ(voucher_state(c(), "R1"), std::string(kPosted));
    EXPECT_EQ(w->txtpzbh->text(), "");

    set_voucher_state(c(), "R1", kPosted, kApproved);
    messages->clear();
    w->unapprove_all();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kUnapprovedAllMessage});
    EXPECT_EQ(voucher_state(c(), "R1"), std::string(kUnreviewed));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(catalog->registry().find(kVoucherReviewWindow), nullptr);  // closed
}

// A voucher whose rows were deleted or changed since it was made shows so
// as it is loaded, beside its state, not only once its label is clicked; the
// next voucher shown, in date, shows its state alone.
TEST_P(VoucherWindowsTest, TheReviewWindowShowsAVoucherOutOfDateAsItIsLoaded) {
    for (const char* number : {"R1", "R2"}) {
        Voucher v;
        v.header.number = number;
        v.header.date = "2024-03-05";
        v.lines = {VoucherLine{}, VoucherLine{}};
        v.lines[0].account_code = "101";
        v.lines[0].debit = Decimal(3);
        v.lines[1].account_code = "102";
        v.lines[1].credit = Decimal(3);
        write_voucher(c(), v);
    }
    mark_voucher_out_of_date(c(), "R1");

    auto* w = open<VoucherReviewWindow>("PZSH");
    ASSERT_TRUE(w);
    // The note a reviewer reads beside the state label, when one shows.
    auto note = [w] {
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->isVisibleTo(w) && label->text().contains("单据已删除或修改")) return label->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(note(), "");
    w->show_next_voucher();
    ASSERT_EQ(w->txtpzbh->text(), "R1");
    EXPECT_EQ(w->lsh->text(), "未审核");
    EXPECT_EQ(note(), "单据已删除或修改,\n请重新产生凭证");
    messages->clear();
    w->review_shown_voucher();
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"记帐凭证R1中的单据已删除或修改,请重新产生凭证后再审核！"});
    EXPECT_EQ(voucher_state(c(), "R1"), std::string(kUnreviewed));
    EXPECT_EQ(note(), "单据已删除或修改,\n请重新产生凭证");

    w->show_next_voucher();
    ASSERT_EQ(w->txtpzbh->text(), "R2");
    EXPECT_EQ(note(), "");
    w->show_previous_voucher();
    EXPECT_EQ(note(), "单据已删除或修改,\n请重新产生凭证");
    // Nothing shown: no note.
    w->txtpzbh->setText("");
    w->select_layout(VoucherLayout::Amount);
    EXPECT_EQ(note(), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherWindowsTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, VoucherEntryArrowsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
