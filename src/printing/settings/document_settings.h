#pragma once
// The per-document settings: one row of table `setting` per settings name
// (`djmc`), holding how the kind's documents print (mode, page-head rows,
// paging, page sums, frames, merged columns, remark lines, pre-printed
// forms) and two entry settings (copy on Enter, the default sale price of
// stock-out lines). The rows come with the account set; the system updates
// them and never inserts or deletes one.
//
// The settings window edits a row through these functions, which decide and
// write what is stored (no window here); the document print reads it on
// every print, so a saved change shows at the next print.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}

namespace morvantis::printing {

inline constexpr const char* kSettingsSavedText = "保存成功！";
inline constexpr const char* kSalesmenFilledText = "销售员赋值完毕!";
// The print modes, in the order the settings window lists them.
inline constexpr const char* kPrintDirect = "直接打印";
inline constexpr const char* kPrintPreview = "打印预览";
inline constexpr const char* kPrintPreviewEditable = "预览可修改";
// The sale price sources every stock-out offers before those of `saleprice`.
inline constexpr const char* kPriceFromHistory = "历史记录";
inline constexpr const char* kPriceFromCustomerList = "客户报价表";

// One row as the settings window shows it: the number columns as the
// texts of their boxes ("" for an empty column), yes/no columns as flags.
struct DocumentSettings {
    std::string print_mode;                      // print1
    std::string caption_row;                     // print2: sheet row of the printed captions
    std::array<std::string, 3> remarks;          // printbz1..3: lines under every page
    std::string lines_per_page;                  // printrow: 0 or empty, no paging
    bool page_totals = false;                    // pagetotal
    std::array<std::string, 4> total_columns;    // pagetotal1..4: printed grid column of sum N
    std::array<std::string, 4> total_letters;    // spagetotal1..4: sheet column receiving sum N
    bool frames = false;                         // printline
    bool merge_columns = false;                  // unitecol
    std::array<std::string, 4> merged_letters;   // unitecol1..4
    bool blank_lines = false;                    // printblankline
    bool values_only = false;                    // printcaption: pre-printed forms
    bool copy_on_enter = false;                  // entercopy
    std::string sale_price_source;               // xsjg
    std::string sale_price_sql;                  // xsjgsql (not edited)
    std::string price_field;                     // djfield
    std::string price_caption;                   // djcaption

    bool operator==(const DocumentSettings&) const = default;
};

// A save that the settings refuse: the text says what to correct.
class SettingsRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The row of `document_name`, nullopt when the table has none. Throws DbError.
std::optional<DocumentSettings> load_document_settings(db::Connection& connection, const std::string& document_name);

// The text of a refused save, or "" when the settings can be stored: a
// number box other than the page-head rows holding something that is no
// whole number, or a text longer than its column.
std::string check_document_settings(db::Connection& connection, const DocumentSettings& settings);

// Writes the row in one transaction. The page-head rows are written only
// when they are a whole number; otherwise the stored value stays. Throws
// SettingsRefused (nothing written) when check_document_settings refuses
// or the row does not exist, DbError when the database fails (nothing
// written either).
void save_document_settings(db::Connection& connection, const std::string& document_name,
                            const DocumentSettings& settings);

// The sale price sources offered for stock-out lines: the two fixed ones,
// then every named row of `saleprice` in stored order. Throws DbError.
std::vector<std::string> sale_price_sources(db::Connection& connection);

// The salesman fill of a kind's settings (the stock-out's): every document's
// lines receive the salesman of their own header (the kind's salesman
// column, trimmed; "" when the header has none), in one transaction. For a
// settings name whose kind keeps no salesman nothing happens and false is
// returned. Throws DbError (nothing written).
bool fill_line_salesmen(db::Connection& connection, const std::string& settings_name);

// A whole number from a settings text (blanks around allowed), nullopt when
// the text is empty or not a whole number.
std::optional<int> settings_whole_number(const std::string& text);

}  // namespace morvantis::printing
