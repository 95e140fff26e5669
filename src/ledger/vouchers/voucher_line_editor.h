#pragma once
// The line editor of the voucher windows, without widgets: one text box laid
// over one cell of the lines at a time. Enter stores its text in the cell,
// works out what depends on it (the account's name from its code, the debit
// or credit from a currency amount and the rate or from a quantity and a
// unit price) and moves on along the line in the layout's order:
//
//   "金额"            account, summary, debit, credit
//   "外币/金额"       account, summary, side, currency amount, then debit and
//                     credit (side "J") or credit alone (side "D")
//   "数量/金额"       account, summary, side, quantity, price
//   "外币/数量/金额"  as "外币/金额", then quantity, price
//
// At the end of a line the editor goes back to the line's account, or, on
// the last line, hides and hands over to the add-line button. Tab is Enter;
// Shift+Tab stores the cell as Tab does and goes back to the column shown
// left of the box. Up and Down move to the line above or below. Esc drops
// what was typed in the box, which shows the cell's text again and keeps
// the keyboard; with nothing typed the key is the window's. A click puts
// the box with the keyboard on the cell, its text selected so that typing
// replaces it. Only Enter, Tab and Shift+Tab write a cell, in its column's
// one form (voucher_cell_text). The window draws the lines and the box from
// this state after each event; the currency frame, the chart of accounts
// and the account picker are reached through the host.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/vouchers/voucher_grid.h"

namespace morvantis::ledger {

class LineEditorHost {
public:
    virtual ~LineEditorHost() = default;
    virtual VoucherLayout layout() const = 0;
    // The currency frame: "币种名称:" and "汇率:".
    virtual std::string currency_text() const = 0;
    virtual void set_currency_text(const std::string& text) = 0;
    virtual std::string rate_text() const = 0;
    virtual void set_rate_text(const std::string& text) = 0;
    // The account of a code (trimmed, not empty); nullopt when there is none.
    virtual std::optional<LineAccount> find_account(std::string_view code) = 0;
    // The account picker, modal: the account chosen, nullopt when it was
    // closed without a choice.
    virtual std::optional<LineAccount> pick_account() = 0;
};

// What an event asks of the window besides drawing the new state.
struct EditorStep {
    bool placed = false;  // the box moved or took a new text: caret after its first character
    bool whole = false;   // placed with its whole text selected instead
    enum class Focus { Unchanged, Editor, AddLineButton } focus = Focus::Unchanged;
};

class VoucherLineEditor {
public:
    explicit VoucherLineEditor(LineEditorHost& host) : host_(host) {}

    const std::vector<VoucherGridLine>& lines() const { return lines_; }
    // A voucher's lines loaded (or none): the last line's account cell is
    // current, the editor hidden.
    void set_lines(std::vector<VoucherGridLine> lines);

    bool visible() const { return visible_; }
    // The current cell: the line (0 is the first; -1 with no line) and column.
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& text() const { return text_; }
    // What the operator types into the box.
    void set_text(std::string text) { text_ = std::move(text); }
    // The window's other commands (a layout, locating, saving) hide it.
    void hide() { visible_ = false; }

    // A click on a cell of a line: the box over it with the keyboard,
    // showing the cell (on the account the code) selected whole; a line that
    // does not exist (the caption row) does nothing.
    EditorStep click(int line, int column);
    // The box took the focus: at the start of a line in a currency layout,
    // the line's own currency and rate go to the currency frame.
    void focus_received();
    EditorStep enter();
    // Shift+Tab: what was typed stored as Enter stores it, then the box on
    // the column the layout shows left of it, as a click there puts it; on
    // the line's first column nothing happens (the box keeps its text).
    EditorStep back();
    // Esc: what was typed since the box took its text is dropped, the box
    // showing that text again as it was placed, with the keyboard. Nothing
    // typed (or the box hidden): nullopt, the key is the window's.
    std::optional<EditorStep> escape();
    EditorStep up();
    EditorStep down();
    // The add-line button: an empty line appended, the box on its account.
    EditorStep add_line();
    // The current line deleted (after the window asked): the lines below
    // move up, trimmed; the first line's account becomes current, the box
    // hidden. False when there was no current line.
    bool delete_line();

private:
    VoucherGridLine& row() { return lines_[static_cast<std::size_t>(line_)]; }
    bool on_line() const { return line_ >= 0 && line_ < static_cast<int>(lines_.size()); }
    EditorStep place(int column, std::string text);
    // The box over a cell of a line, as a click and Shift+Tab put it.
    EditorStep open_cell(int line, int column);
    EditorStep move_to(int column) { return place(column, row()[static_cast<std::size_t>(column)]); }
    EditorStep end_of_line();
    // The box's text stored in the current cell as Enter stores it, with
    // what depends on it; the box may take a new text (the account's name,
    // a worked-out amount).
    void store();
    void enter_account();
    void enter_currency_amount();
    void enter_price();
    // The currency frame's currency and rate written into the line.
    void take_currency();

    LineEditorHost& host_;
    std::vector<VoucherGridLine> lines_;
    bool visible_ = false;
    int line_ = -1;
    int column_ = kAccountNameColumn;
    std::string text_;
    // The text the box took when it was placed, and how: Esc gives it back.
    std::string placed_text_;
    bool placed_whole_ = false;
};

}  // namespace morvantis::ledger
