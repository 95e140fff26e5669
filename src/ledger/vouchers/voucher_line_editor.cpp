#include "ledger/vouchers/voucher_line_editor.h"

#include "common/leading_number.h"
#include "common/text.h"
#include "ledger/vouchers/voucher_number_forms.h"

namespace morvantis::ledger {

namespace {

using Focus = EditorStep::Focus;

bool is_side(const std::string& text) { return text == "J" || text == "D"; }
bool credit_side(const VoucherGridLine& line) { return trim(line[kSideColumn]) == "D"; }

}  // namespace

void VoucherLineEditor::set_lines(std::vector<VoucherGridLine> lines) {
    lines_ = std::move(lines);
    visible_ = false;
    line_ = static_cast<int>(lines_.size()) - 1;
    column_ = kAccountNameColumn;
    text_.clear();
    placed_text_.clear();
}

EditorStep VoucherLineEditor::place(int column, std::string text) {
    column_ = column;
    text_ = std::move(text);
    placed_text_ = text_;
    placed_whole_ = false;
    return {true, false, Focus::Unchanged};
}

EditorStep VoucherLineEditor::click(int line, int column) {
    EditorStep step = open_cell(line, column);
    if (!step.placed) return step;
    // A click edits the cell, as in a document's lines: the keyboard in the
    // box, and what is typed replaces the text.
    step.whole = placed_whole_ = true;
    step.focus = Focus::Editor;
    return step;
}

EditorStep VoucherLineEditor::open_cell(int line, int column) {
    if (line < 0 || line >= static_cast<int>(lines_.size())) return {};
    if (column < 0 || column >= kVoucherColumnCount) {
        visible_ = false;
        return {};
    }
    line_ = line;
    visible_ = true;
    // The account shows by its code, which Enter looks up.
    return place(column, row()[column == kAccountNameColumn ? kAccountCodeColumn : column]);
}

void VoucherLineEditor::focus_received() {
    if (!on_line() || !shows_currency(host_.layout())) return;
    if (column_ != kAccountNameColumn && column_ != kSummaryColumn && column_ != kSideColumn) return;
    if (!trim(row()[kCurrencyColumn]).empty()) host_.set_currency_text(row()[kCurrencyColumn]);
    if (!leading_number(row()[kRateColumn]).is_zero()) host_.set_rate_text(row()[kRateColumn]);
}

std::optional<EditorStep> VoucherLineEditor::escape() {
    if (!visible_ || !on_line() || text_ == placed_text_) return std::nullopt;
    text_ = placed_text_;
    return EditorStep{true, placed_whole_, Focus::Editor};
}

// What Enter stores of the box in the current cell, with what depends on it.
void VoucherLineEditor::store() {
    VoucherGridLine& cells = row();
    switch (column_) {
        case kAccountNameColumn: enter_account(); break;
        // A blank summary is stored blank.
        case kSummaryColumn: cells[kSummaryColumn] = text_; break;
        case kSideColumn:
            // Upper case only: anything else is the debit side.
            if (!is_side(trim(text_))) text_ = "J";
            cells[kSideColumn] = four_decimal_text(text_);
            break;
        // The box keeps the amount it worked out.
        case kCurrencyAmountColumn: enter_currency_amount(); break;
        case kDebitColumn:
        case kCreditColumn: {
            const Decimal amount = leading_number(text_);
            cells[column_] = voucher_cell_text(column_, amount);
            const int other = column_ == kDebitColumn ? kCreditColumn : kDebitColumn;
            if (!amount.is_zero()) cells[other] = voucher_cell_text(other, Decimal());
            break;
        }
        case kQuantityColumn:
            cells[kQuantityColumn] = voucher_cell_text(kQuantityColumn, leading_number(text_));
            break;
        case kPriceColumn: enter_price(); break;
        default: break;  // the hidden columns take nothing
    }
}

EditorStep VoucherLineEditor::enter() {
    if (!visible_ || !on_line()) return {};
    store();
    const VoucherLayout layout = host_.layout();
    VoucherGridLine& cells = row();
    EditorStep step;
    switch (column_) {
        case kAccountNameColumn: step = move_to(kSummaryColumn); break;
        case kSummaryColumn:
            if (layout == VoucherLayout::Amount) {
                step = move_to(kDebitColumn);
            } else {
                if (!is_side(trim(cells[kSideColumn]))) cells[kSideColumn] = "J";
                step = place(kSideColumn, four_decimal_text(cells[kSideColumn]));
            }
            break;
        case kSideColumn: step = move_to(shows_currency(layout) ? kCurrencyAmountColumn : kQuantityColumn); break;
        case kCurrencyAmountColumn: step = place(credit_side(cells) ? kCreditColumn : kDebitColumn, text_); break;
        case kDebitColumn: step = place(kCreditColumn, four_decimal_text(cells[kCreditColumn])); break;
        case kCreditColumn:
            if (layout == VoucherLayout::Amount || layout == VoucherLayout::CurrencyAmount)
                step = end_of_line();
            else
                step = move_to(kQuantityColumn);
            break;
        case kQuantityColumn: step = move_to(kPriceColumn); break;
        case kPriceColumn: step = end_of_line(); break;
        default: break;
    }
    if (visible_ && step.focus == Focus::Unchanged) step.focus = Focus::Editor;
    return step;
}

// The code typed, found in the chart of accounts, gives the line its
// account; else the picker offers the chart. Closed without a choice, the
// typed text stands in the account cell and the code stays as it was.
void VoucherLineEditor::enter_account() {
    const std::string code = trim(text_);
    std::optional<LineAccount> found = code.empty() ? std::nullopt : host_.find_account(code);
    if (found) {
        row()[kAccountCodeColumn] = text_;
    } else {
        found = host_.pick_account();
        if (found) row()[kAccountCodeColumn] = found->code;
    }
    if (found) text_ = found->name;
    row()[kAccountNameColumn] = text_;
}

void VoucherLineEditor::take_currency() {
    row()[kCurrencyColumn] = trim(host_.currency_text());
    row()[kRateColumn] = general_number_text(leading_number(host_.rate_text()));
}

// The currency amount, as its column shows it, times the frame's rate is
// the amount of the line's side; the other side is cleared by the Enter on
// the amount that follows.
void VoucherLineEditor::enter_currency_amount() {
    take_currency();
    const Decimal currency_amount = leading_number(text_).rounded(voucher_cell_places(kCurrencyAmountColumn));
    row()[kCurrencyAmountColumn] = voucher_cell_text(kCurrencyAmountColumn, currency_amount);
    const Decimal amount = currency_amount * leading_number(host_.rate_text());
    const int side = credit_side(row()) ? kCreditColumn : kDebitColumn;
    text_ = voucher_cell_text(side, amount);
    row()[side] = text_;
}

// Quantity times unit price as their columns show them (in a currency
// layout times the rate as well) is the amount of the line's side; an
// amount of 0 leaves both sides as they are, so a line without quantity
// keeps its currency amount's.
void VoucherLineEditor::enter_price() {
    const Decimal price = leading_number(text_).rounded(voucher_cell_places(kPriceColumn));
    row()[kPriceColumn] = voucher_cell_text(kPriceColumn, price);
    const Decimal quantity = leading_number(row()[kQuantityColumn]);
    take_currency();
    Decimal amount = quantity * price;
    if (host_.layout() != VoucherLayout::QuantityAmount) amount = amount * leading_number(row()[kRateColumn]);
    if (amount.is_zero()) return;
    const bool credit = credit_side(row());
    row()[credit ? kCreditColumn : kDebitColumn] = voucher_cell_text(kDebitColumn, amount);
    row()[credit ? kDebitColumn : kCreditColumn] = voucher_cell_text(kDebitColumn, Decimal());
}

EditorStep VoucherLineEditor::end_of_line() {
    if (line_ == static_cast<int>(lines_.size()) - 1) {
        visible_ = false;
        return {false, false, Focus::AddLineButton};
    }
    return place(kAccountNameColumn, row()[kAccountCodeColumn]);
}

EditorStep VoucherLineEditor::back() {
    if (!visible_ || !on_line()) return {};
    const VoucherColumnWidths widths = voucher_column_widths(host_.layout());
    for (int column = column_ - 1; column >= kAccountNameColumn; --column) {
        if (widths[static_cast<std::size_t>(column)] == 0) continue;
        // What was typed stays, as Tab would have stored it.
        store();
        EditorStep step = open_cell(line_, column);
        step.focus = Focus::Editor;
        return step;
    }
    return {};
}

EditorStep VoucherLineEditor::down() {
    if (!visible_ || !on_line() || line_ == static_cast<int>(lines_.size()) - 1) return {};
    ++line_;
    return move_to(column_);
}

EditorStep VoucherLineEditor::up() {
    if (!visible_ || !on_line() || line_ == 0) return {};
    --line_;
    EditorStep step = move_to(column_);
    step.focus = Focus::Editor;
    return step;
}

EditorStep VoucherLineEditor::add_line() {
    lines_.emplace_back();
    line_ = static_cast<int>(lines_.size()) - 1;
    visible_ = true;
    EditorStep step = place(kAccountNameColumn, "");
    step.focus = Focus::Editor;
    return step;
}

bool VoucherLineEditor::delete_line() {
    visible_ = false;
    if (!on_line()) return false;
    for (std::size_t below = static_cast<std::size_t>(line_) + 1; below < lines_.size(); ++below)
        for (int column = 0; column < kVoucherColumnCount; ++column)
            lines_[below - 1][column] = trim(lines_[below][column]);
    lines_.pop_back();
    if (lines_.empty()) {
        line_ = -1;
        text_.clear();
        return true;
    }
    line_ = 0;
    place(kAccountNameColumn, row()[kAccountNameColumn]);
    return true;
}

}  // namespace morvantis::ledger
