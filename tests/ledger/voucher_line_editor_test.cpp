// The voucher line editor without its window: the Enter order of each
// layout, the arithmetic of the amount columns, the account lookup with the
// picker, the arrows, Esc and the line commands.
#include "ledger/vouchers/voucher_line_editor.h"

#include <gtest/gtest.h>

#include <map>

namespace morvantis::ledger {
namespace {

using Focus = EditorStep::Focus;

class FakeHost : public LineEditorHost {
public:
    VoucherLayout layout() const override { return layout_; }
    std::string currency_text() const override { return currency; }
    void set_currency_text(const std::string& text) override { currency = text; }
    std::string rate_text() const override { return rate; }
    void set_rate_text(const std::string& text) override { rate = text; }
    std::optional<LineAccount> find_account(std::string_view code) override {
        lookups.emplace_back(code);
        auto found = chart.find(std::string(code));
        if (found == chart.end()) return std::nullopt;
        return found->second;
    }
    std::optional<LineAccount> pick_account() override {
        ++picks;
        return pick;
    }

    VoucherLayout layout_ = VoucherLayout::Amount;
    std::string currency = "RMB";
    std::string rate = "1";
    std::map<std::string, LineAccount> chart{{"101", {"101", "现金"}}, {"109", {"109", ""}}};
    std::optional<LineAccount> pick;
    std::vector<std::string> lookups;
    int picks = 0;
};

// A line with the given cells filled.
VoucherGridLine line_of(const std::map<int, std::string>& cells) {
    VoucherGridLine line;
    for (auto& [column, text] : cells) line[static_cast<std::size_t>(column)] = text;
    return line;
}

class VoucherLineEditorTest : public ::testing::Test {
protected:
    FakeHost host;
    VoucherLineEditor editor{host};
};

// A new line filled with Enter alone, typing the account, summary, side,
// currency amount and amounts where the editor stands on them: each layout's
// order of columns, ending on the add-line button.
TEST_F(VoucherLineEditorTest, EnterFollowsTheLayoutsOrder) {
    struct Case {
        VoucherLayout layout;
        const char* side;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {VoucherLayout::Amount, "J", {1, 2, 5, 6}},
        {VoucherLayout::CurrencyAmount, "J", {1, 2, 3, 4, 5, 6}},
        {VoucherLayout::CurrencyAmount, "D", {1, 2, 3, 4, 6}},
        {VoucherLayout::QuantityAmount, "J", {1, 2, 3, 7, 8}},
        {VoucherLayout::QuantityAmount, "D", {1, 2, 3, 7, 8}},
        {VoucherLayout::CurrencyQuantityAmount, "J", {1, 2, 3, 4, 5, 6, 7, 8}},
        {VoucherLayout::CurrencyQuantityAmount, "D", {1, 2, 3, 4, 6, 7, 8}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.layout)) + k.side);
        host.layout_ = k.layout;
        editor.set_lines({});
        EditorStep step = editor.add_line();
        EXPECT_EQ(step.focus, Focus::Editor);
        std::vector<int> visited;
        while (editor.visible() && visited.size() < 12) {
            visited.push_back(editor.column());
            const std::map<int, std::string> typed{{1, "101"}, {2, "摘要"}, {3, k.side}, {4, "10"}, {7, "2"}, {8, "3"}};
            if (auto t = typed.find(editor.column()); t != typed.end()) editor.set_text(t->second);
            else if (editor.text().empty()) editor.set_text("10");
            step = editor.enter();
        }
        EXPECT_EQ(visited, k.columns);
        EXPECT_EQ(step.focus, Focus::AddLineButton);
        EXPECT_EQ(editor.lines().size(), 1u);
    }
}

// The end of a line that is not the last goes back to its account, showing
// the code; Enter on the hidden columns does nothing.
TEST_F(VoucherLineEditorTest, EndOfAnEarlierLineReturnsToItsAccount) {
    editor.set_lines({line_of({{1, "现金"}, {11, "101"}}), line_of({})});
    editor.click(0, kCreditColumn);
    editor.set_text("5");
    auto step = editor.enter();
    EXPECT_TRUE(editor.visible());
    EXPECT_EQ(step.focus, Focus::Editor);
    EXPECT_EQ(editor.line(), 0);
    EXPECT_EQ(editor.column(), kAccountNameColumn);
    EXPECT_EQ(editor.text(), "101");
    EXPECT_EQ(editor.lines()[0][kCreditColumn], "5.0000");

    editor.click(0, kRateColumn);
    editor.set_text("9");
    editor.enter();
    EXPECT_EQ(editor.column(), kRateColumn);
    EXPECT_EQ(editor.lines()[0][kRateColumn], "");
}

// One Enter on a column: the cells it writes and where the editor goes.
TEST_F(VoucherLineEditorTest, EnterWorksOutTheAmounts) {
    struct Case {
        const char* name;
        VoucherLayout layout;
        int column;
        std::string typed;
        std::map<int, std::string> before;
        std::map<int, std::string> after;  // cells checked afterwards
        int next_column;
        std::string next_text;
        const char* rate = "1";
    };
    using L = VoucherLayout;
    const Case cases[] = {
        {"currency amount on the credit side", L::CurrencyAmount, 4, "100", {{3, "D"}, {5, "3.0000"}},
         {{4, "100.00"}, {5, "3.0000"}, {6, "650.0000"}, {9, "美元"}, {10, "6.5"}}, 6, "650.0000", "6.5"},
        {"currency amount on the debit side", L::CurrencyQuantityAmount, 4, "1.5e2", {{3, ""}},
         {{4, "150.00"}, {5, "300.0000"}, {6, ""}, {10, "2"}}, 5, "300.0000", " 2 "},
        {"a currency amount as its column shows it", L::CurrencyAmount, 4, "10.005", {{3, "J"}},
         {{4, "10.01"}, {5, "65.0650"}}, 5, "65.0650", "6.5"},
        {"a debit that is no number", L::Amount, 5, "abc", {{6, "7"}}, {{5, "0.0000"}, {6, "7"}}, 6, "7.0000"},
        {"a debit clears the credit", L::Amount, 5, "5", {{6, "7"}}, {{5, "5.0000"}, {6, "0.0000"}}, 6, "0.0000"},
        {"a credit clears the debit", L::QuantityAmount, 6, "12.34567", {{5, "1"}, {7, "3.50"}},
         {{5, "0.0000"}, {6, "12.3457"}}, 7, "3.50"},
        {"a zero credit leaves the debit", L::CurrencyAmount, 6, "0", {{5, "8.0000"}}, {{5, "8.0000"}, {6, "0.0000"}},
         -1, ""},
        {"quantity in its column's form", L::QuantityAmount, 7, "3.5x", {}, {{7, "3.50"}}, 8, ""},
        {"quantity times price", L::QuantityAmount, 8, "2.5", {{3, "J"}, {7, "3"}, {6, "4"}},
         {{5, "7.5000"}, {6, "0.0000"}, {8, "2.50"}, {10, "2"}}, -1, "", "2"},
        {"a price as its column shows it", L::QuantityAmount, 8, "2.345", {{3, "J"}, {7, "3.00"}},
         {{5, "7.0500"}, {6, "0.0000"}, {8, "2.35"}}, -1, ""},
        {"quantity times price times rate", L::CurrencyQuantityAmount, 8, "2.5", {{3, "D"}, {7, "3"}},
         {{5, "0.0000"}, {6, "15.0000"}, {9, "美元"}, {10, "2"}}, -1, "", "2"},
        {"no quantity keeps the currency amount's", L::CurrencyQuantityAmount, 8, "2.5", {{5, "650.0000"}, {6, "0"}},
         {{5, "650.0000"}, {6, "0"}, {8, "2.50"}}, -1, "", "6.5"},
        {"a side in lower case is the debit", L::QuantityAmount, 3, "d", {}, {{3, "J"}}, 7, ""},
        {"the credit side", L::CurrencyAmount, 3, " D", {{4, "9"}}, {{3, " D"}}, 4, "9"},
        {"the summary sets a missing side", L::CurrencyAmount, 2, "  ", {{3, "x"}}, {{2, "  "}, {3, "J"}}, 3, "J"},
        {"the summary keeps a side", L::QuantityAmount, 2, "货款", {{3, " D "}}, {{2, "货款"}, {3, " D "}}, 3, " D "},
        {"the summary in the amount layout", L::Amount, 2, "货款", {{3, ""}, {5, "12.5"}}, {{3, ""}}, 5, "12.5"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        host.layout_ = k.layout;
        host.currency = " 美元 ";
        host.rate = k.rate;
        editor.set_lines({line_of(k.before)});
        editor.click(0, k.column);
        editor.set_text(k.typed);
        auto step = editor.enter();
        for (auto& [column, text] : k.after) EXPECT_EQ(editor.lines()[0][column], text) << "column " << column;
        if (k.next_column < 0) {
            EXPECT_FALSE(editor.visible());  // the end of the last line
            EXPECT_EQ(step.focus, Focus::AddLineButton);
        } else {
            EXPECT_TRUE(editor.visible());
            EXPECT_EQ(editor.column(), k.next_column);
            EXPECT_EQ(editor.text(), k.next_text);
            EXPECT_TRUE(step.placed);
        }
    }
}

// The code typed is looked up trimmed and stored as typed; a code not in
// the chart, or none, opens the picker, whose choice fills the line; closed
// without a choice, the typed text stands and the code stays.
TEST_F(VoucherLineEditorTest, TheAccountFromTheChartOrThePicker) {
    struct Case {
        const char* typed;
        std::optional<LineAccount> pick;
        const char* name;  // column 1 afterwards
        const char* code;  // column 11 afterwards
        std::vector<std::string> lookups;
        int picks;
    };
    const Case cases[] = {
        {" 101 ", std::nullopt, "现金", " 101 ", {"101"}, 0},
        {"109", std::nullopt, "", "109", {"109"}, 0},  // an account without a name
        {"", LineAccount{"102", "银行存款"}, "银行存款", "102", {}, 1},
        {"999", LineAccount{"102", "银行存款"}, "银行存款", "102", {"999"}, 1},
        {"999", std::nullopt, "999", "old", {"999"}, 1},
        {"现金", std::nullopt, "现金", "old", {"现金"}, 1},  // after an arrow the box holds the name
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.typed);
        host.lookups.clear();
        host.picks = 0;
        host.pick = k.pick;
        editor.set_lines({line_of({{1, "旧"}, {11, "old"}})});
        editor.click(0, kAccountNameColumn);
        EXPECT_EQ(editor.text(), "old");  // the account shows by its code
        editor.set_text(k.typed);
        editor.enter();
        EXPECT_EQ(editor.lines()[0][kAccountNameColumn], k.name);
        EXPECT_EQ(editor.lines()[0][kAccountCodeColumn], k.code);
        EXPECT_EQ(host.lookups, k.lookups);
        EXPECT_EQ(host.picks, k.picks);
        EXPECT_EQ(editor.column(), kSummaryColumn);
    }
}

TEST_F(VoucherLineEditorTest, ArrowsEscAndClicks) {
    editor.set_lines({line_of({{1, "现金"}, {2, "一"}, {11, "101"}}), line_of({{1, "银行存款"}, {2, "二"}, {11, "102"}})});
    EXPECT_FALSE(editor.visible());
    EXPECT_FALSE(editor.click(-1, kSummaryColumn).placed);  // the caption row
    EXPECT_FALSE(editor.visible());

    auto step = editor.click(0, kAccountNameColumn);
    EXPECT_TRUE(step.placed);
    EXPECT_TRUE(step.whole);  // typing replaces the text
    EXPECT_EQ(step.focus, Focus::Editor);
    EXPECT_EQ(editor.text(), "101");
    EXPECT_FALSE(editor.up().placed);  // the first line
    step = editor.down();
    EXPECT_EQ(editor.line(), 1);
    EXPECT_EQ(editor.text(), "银行存款");  // by arrow: the name
    EXPECT_FALSE(editor.down().placed);  // the last line
    step = editor.up();
    EXPECT_EQ(step.focus, Focus::Editor);
    EXPECT_EQ(editor.line(), 0);

    // Esc gives the box back the text it was placed with, as it was placed,
    // keeping the keyboard; with nothing typed the key is not the editor's.
    editor.click(1, kSummaryColumn);
    editor.set_text("改了");
    auto escaped = editor.escape();
    ASSERT_TRUE(escaped);
    EXPECT_TRUE(escaped->placed);
    EXPECT_TRUE(escaped->whole);
    EXPECT_EQ(escaped->focus, Focus::Editor);
    EXPECT_TRUE(editor.visible());
    EXPECT_EQ(editor.text(), "二");
    EXPECT_EQ(editor.lines()[1][kSummaryColumn], "二");
    EXPECT_FALSE(editor.escape());
    editor.up();
    editor.set_text("一改");
    escaped = editor.escape();
    ASSERT_TRUE(escaped);
    EXPECT_FALSE(escaped->whole);  // an arrow placed it with the caret after the first character
    EXPECT_EQ(editor.text(), "一");
    editor.hide();
    EXPECT_FALSE(editor.enter().placed);  // hidden: no key reaches it
    EXPECT_FALSE(editor.escape());
}

// Shift+Tab: from the line's last column back through each column the
// layout shows (the account by its code, as a click shows it), keeping the
// keyboard in the box; on the account it stays. The text typed is stored
// in the cell it leaves, as Tab stores it.
TEST_F(VoucherLineEditorTest, BackGoesOneShownColumnLeft) {
    struct Case {
        VoucherLayout layout;
        std::vector<int> columns;  // from the price (or the credit) back
    };
    const Case cases[] = {
        {VoucherLayout::Amount, {6, 5, 2, 1}},
        {VoucherLayout::CurrencyAmount, {6, 5, 4, 3, 2, 1}},
        {VoucherLayout::QuantityAmount, {8, 7, 6, 5, 3, 2, 1}},
        {VoucherLayout::CurrencyQuantityAmount, {8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.layout));
        host.layout_ = k.layout;
        editor.set_lines({line_of({{1, "现金"}, {2, "一"}, {5, "5.0000"}, {8, "2.50"}, {11, "101"}})});
        editor.click(0, k.columns.front());
        editor.set_text("9");
        for (std::size_t i = 1; i < k.columns.size(); ++i) {
            const EditorStep step = editor.back();
            EXPECT_TRUE(step.placed);
            EXPECT_EQ(step.focus, Focus::Editor);
            EXPECT_EQ(editor.column(), k.columns[i]);
        }
        EXPECT_EQ(editor.text(), "101");
        const EditorStep step = editor.back();
        EXPECT_FALSE(step.placed);
        EXPECT_EQ(editor.column(), kAccountNameColumn);
        EXPECT_EQ(editor.text(), "101");
        if (k.columns.front() == kPriceColumn)
            EXPECT_EQ(editor.lines()[0][kPriceColumn], "9.00");
        else
            EXPECT_EQ(editor.lines()[0][kCreditColumn], "9.0000");
        EXPECT_EQ(editor.lines()[0][kSummaryColumn], "一");
        EXPECT_EQ(editor.lines()[0][kAccountCodeColumn], "101");
    }
    editor.hide();
    EXPECT_FALSE(editor.back().placed);  // hidden: no key reaches it
}

// At the start of a line, in a layout with the currency frame, the line's
// own currency and rate go to the frame; a rate of 0 or an empty currency
// does not.
TEST_F(VoucherLineEditorTest, FocusBringsTheLinesCurrency) {
    struct Case {
        VoucherLayout layout;
        int column;
        const char* currency;
        const char* rate;
        const char* frame_currency;
        const char* frame_rate;
    };
    const Case cases[] = {
        {VoucherLayout::CurrencyAmount, 1, "美元", "8.27", "美元", "8.27"},
        {VoucherLayout::CurrencyQuantityAmount, 3, "美元", "8.27", "美元", "8.27"},
        {VoucherLayout::CurrencyAmount, 2, "  ", "0", "RMB", "1"},
        {VoucherLayout::CurrencyAmount, 5, "美元", "8.27", "RMB", "1"},
        {VoucherLayout::QuantityAmount, 1, "美元", "8.27", "RMB", "1"},
    };
    for (auto& k : cases) {
        host.layout_ = k.layout;
        host.currency = "RMB";
        host.rate = "1";
        editor.set_lines({line_of({{9, k.currency}, {10, k.rate}})});
        editor.click(0, k.column);
        editor.focus_received();
        EXPECT_EQ(host.currency, k.frame_currency) << k.column;
        EXPECT_EQ(host.rate, k.frame_rate) << k.column;
        EXPECT_EQ(editor.column(), k.column);
    }
}

TEST_F(VoucherLineEditorTest, DeletingALineMovesTheLinesBelowUp) {
    editor.set_lines({line_of({{1, "一"}}), line_of({{1, "二"}}), line_of({{1, " 三 "}, {5, "3 "}}), line_of({{1, "四"}})});
    editor.click(1, kDebitColumn);
    EXPECT_TRUE(editor.delete_line());
    ASSERT_EQ(editor.lines().size(), 3u);
    EXPECT_EQ(editor.lines()[0][kAccountNameColumn], "一");
    EXPECT_EQ(editor.lines()[1], line_of({{1, "三"}, {5, "3"}}));
    EXPECT_EQ(editor.lines()[2][kAccountNameColumn], "四");
    EXPECT_FALSE(editor.visible());
    EXPECT_EQ(editor.line(), 0);
    EXPECT_EQ(editor.column(), kAccountNameColumn);

    editor.set_lines({line_of({{1, "一"}})});
    editor.click(0, kAccountNameColumn);
    EXPECT_TRUE(editor.delete_line());
    EXPECT_TRUE(editor.lines().empty());
    EXPECT_FALSE(editor.delete_line());
    auto step = editor.add_line();
    EXPECT_EQ(step.focus, Focus::Editor);
    EXPECT_EQ(editor.line(), 0);
    EXPECT_EQ(editor.text(), "");
}

}  // namespace
}  // namespace morvantis::ledger
