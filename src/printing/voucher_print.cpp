/*
 * Prints a stored voucher by filling an Excel template sheet. The window command checks the
 * operator's right and reads the voucher for its heading and signature texts, then hands over to
 * print_voucher_to_excel. That function passes a callback to the shared template printer, and the
 * callback reads header and lines by number again and fills the sheet. Row positions below the
 * heading follow from the first line row and the number of lines.
 */
#include "printing/voucher_print.h"

#include "common/decimal.h"
#include "common/text.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_print_texts.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/excel/workbook.h"
#include "platform/ui/messages.h"
#include "printing/grid_print.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::printing {

using excel::CellRef;
using excel::CellValue;
using excel::RangeRef;

namespace {

// Row 5 gets a border but no value from this code, so what the template holds there stays.
constexpr int kFrameTopRow = 5;
constexpr int kFirstLineRow = 6;
constexpr int kDebitColumn = 4;
constexpr int kCreditColumn = 5;
constexpr const char* kAmountFormat = "0.00";

// An absent text and one of blanks only both give the empty cell value, so null and "  " print
// alike.
CellValue text_cell(const std::optional<std::string>& text) {
    if (!text) return {};
    std::string trimmed = trim(*text);
    return trimmed.empty() ? CellValue() : CellValue(trimmed);
}

// The value itself is rounded, not just its display. Null stays empty, while a stored zero shows
// as 0.00.
CellValue amount_cell(const std::optional<Decimal>& amount) {
    return amount ? CellValue(amount->rounded(2)) : CellValue();
}

// The lines are printed whether or not a header is stored; the totals come
// from the header, when there is one.
void write_voucher_sheet(excel::Sheet& sheet, const std::string& company_name, const std::string& heading,
                         const std::string& signature, const std::optional<ledger::VoucherHeader>& header,
                         const std::vector<ledger::VoucherLine>& lines) {
    sheet.set_value(CellRef{1, 1}, text_cell(company_name));
    // Tested without trimming, unlike the company name: a heading of blanks only is written as it
    // is.
    sheet.set_value(CellRef{4, 1}, heading.empty() ? CellValue() : CellValue(heading));
    int row = kFirstLineRow;
    for (const ledger::VoucherLine& line : lines) {
        sheet.set_value(CellRef{row, 1}, text_cell(line.summary));
        sheet.set_value(CellRef{row, 2}, text_cell(line.account_code));
        sheet.set_value(CellRef{row, 3}, text_cell(line.account_name));
        sheet.set_value(CellRef{row, kDebitColumn}, amount_cell(line.debit));
        sheet.set_value(CellRef{row, kCreditColumn}, amount_cell(line.credit));
        ++row;
    }
    // `row` already stands one past the last line: three lines fill rows 6 to 8, the total goes to
    // 9 and the signature to 10. With no lines the total is in row 6.
    const int total_row = row;
    sheet.set_value(CellRef{total_row, 1}, CellValue("合计"));
    if (header) {
        sheet.set_value(CellRef{total_row, kDebitColumn}, amount_cell(header->debit_total));
        sheet.set_value(CellRef{total_row, kCreditColumn}, amount_cell(header->credit_total));
    }
    sheet.set_value(CellRef{total_row + 1, 1}, signature.empty() ? CellValue() : CellValue(signature));

    // The range ends at the total row, so it holds at least row 6 even when there are no lines.
    sheet.range(RangeRef{CellRef{kFirstLineRow, kDebitColumn}, CellRef{total_row, kCreditColumn}})
        .set_number_format(kAmountFormat);
    sheet.range(RangeRef{CellRef{kFrameTopRow, 1}, CellRef{total_row, kCreditColumn}})
        .set_all_borders(excel::LineStyle::Continuous);
}

}  // namespace

bool print_voucher_to_excel(db::Connection& account_connection, const std::string& company_name,
                            const std::string& template_name, const std::string& heading,
                            const std::string& signature, const std::string& voucher_number) {
    // The second argument joins trimmed heading and trimmed number, while the sheet gets the
    // heading untrimmed. The callback captures by reference, so it must run before this function
    // returns.
    return print_through_template(template_name, trim(heading) + trim(voucher_number), [&](excel::Sheet& sheet) {
        std::optional<ledger::VoucherHeader> header;
        // Only the header is taken from this read. The lines are read separately by number, so
        // they do not depend on a header being found.
        if (auto voucher = ledger::read_voucher(account_connection, voucher_number)) header = voucher->header;
        write_voucher_sheet(sheet, company_name, heading, signature, header,
                            ledger::read_voucher_lines(account_connection, voucher_number));
    });
}

bool print_stored_voucher(session::LoginContext& context, const std::string& number_text) {
    // Checked first, so a refused operator does not learn whether the number exists.
    if (!session::check_right(context, kVoucherPrintRight)) return false;
    db::Connection& connection = *context.account_connection;
    std::optional<ledger::Voucher> stored;
    // A blank number skips the read and ends in the same message as a number with no voucher.
    if (!trim(number_text).empty()) stored = ledger::read_voucher(connection, number_text);
    if (!stored) {
        ui::messages().info(kNoVoucherToPrintText);
        return false;
    }
    auto texts = ledger::voucher_print_texts(stored->header);
    return print_voucher_to_excel(connection, context.company_name, kVoucherTemplate, texts.heading, texts.signature,
                                  number_text);
}

}  // namespace morvantis::printing
