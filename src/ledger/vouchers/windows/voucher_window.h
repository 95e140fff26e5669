#pragma once
// The window both voucher windows are: the entry window 记帐凭证录入
// (frmjzpzg) and the review window 记帐凭证审核 (Frmjzpzsh). It shows one
// voucher at a time among the states the window works on: the header row,
// the lines grid with its line editor, the totals and the three signatures;
// the four layouts under "凭证格式:" with the currency frame; the lists of
// voucher types (pzlb) and currencies (hbzd); paging to the previous and
// next voucher; the checks of the date, attachments and rate boxes as they
// are left; and the buttons both windows carry: locate, query, print and
// return. A loaded voucher is remembered by its header's ID and the number
// it is stored under, which the windows' commands act on.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ledger/accounts/windows/account_picker.h"
#include "ledger/vouchers/voucher_line_editor.h"
#include "ledger/vouchers/windows/voucher_window_reading.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morvantis::session {
struct LoginContext;
class WindowCatalog;
}  // namespace morvantis::session
namespace morvantis::ui {
class LinkLabel;
}

namespace morvantis::ledger {

class VoucherLinesTable;
struct VoucherEntry;
enum class VoucherPickerCaller;

// The paging messages.
inline constexpr const char* kFirstVoucherMessage = "数据已到最上一条记录!";
inline constexpr const char* kLastVoucherMessage = "数据已到最后一条记录!";

class VoucherWindow : public QWidget, public LineEditorHost, public AccountPickTarget {
    Q_OBJECT
public:
    ~VoucherWindow() override;

    // Opening: the layout "金额", an empty voucher, the currency and type
    // lists.
    void load();

    // An empty voucher in the selected layout: no stored voucher behind it,
    // today's date, attachments "0", totals "0.00".
    void reset_voucher_form();
    // The selected layout rebuilt, then the voucher of the number loaded.
    void show_voucher(const std::string& number);
    // The voucher of the number into the emptied window; false, the window
    // left empty and no stored voucher behind it, when none of the window's
    // states has it.
    bool load_voucher(const std::string& number);

    // Image1, Image2: the voucher before (after) the one whose number the
    // box shows, from now on the one the window's commands act on.
    void show_previous_voucher();  // Image1
    void show_next_voucher();      // Image2
    // Option1..Option4: the stored voucher of the number box again in the
    // new layout (an empty window when the box is empty).
    void select_layout(VoucherLayout layout);

    // The checks as the boxes are left; false when the box keeps the focus.
    bool date_left();
    bool attachments_left();
    void rate_left();
    // A currency chosen: its rate into the rate box.
    void currency_chosen(int index);
    // A voucher type chosen: into the type box.
    void type_chosen(int index);

    void locate();  // cmdlocate: the voucher picker, then the voucher picked
    // The voucher picked through the locate button: from now on the one the
    // window's commands act on.
    void show_located(const std::string& number);
    void search();  // cmdsearch
    void print();   // cmdprint

    // The window's voucher as the save reads it.
    VoucherEntry entry() const;
    VoucherLineEditor& line_editor() { return editor_; }
    VoucherLinesTable* lines_table() const { return MSF1; }
    // The stored voucher behind the window: the header's ID and the number
    // it is stored under; empty for a new voucher.
    const std::string& stored_id() const { return stored_id_; }
    const std::string& stored_number() const { return stored_number_; }

    // LineEditorHost
    VoucherLayout layout() const override;
    std::string currency_text() const override;
    void set_currency_text(const std::string& text) override;
    std::string rate_text() const override;
    void set_rate_text(const std::string& text) override;
    std::optional<LineAccount> find_account(std::string_view code) override;
    std::optional<LineAccount> pick_account() override;
    // AccountPickTarget
    void account_picked(const PickedAccount& account) override;

    ui::LinkLabel* Image1;  // previous voucher
    ui::LinkLabel* Image2;  // next voucher
    QLabel* Label1;         // 记帐凭证
    std::vector<QRadioButton*> Option;  // 金额, 外币/金额, 数量/金额, 外币/数量/金额
    QFrame* framebz;        // the currency frame
    QComboBox* Combo1;      // currency
    QLineEdit* txthl;       // rate
    QFrame* Frame;          // the header row
    QLineEdit* txtpzbh;     // number
    QLineEdit* txtrq;       // date
    QLineEdit* txtpzlb;     // voucher type
    QComboBox* COBPZLB;     // the voucher types, beside the type box
    QLineEdit* txtfj;       // attachments
    VoucherLinesTable* MSF1;
    QLineEdit* txtj7;       // debit total
    QLineEdit* txtj8;       // credit total
    QFrame* Frame5;         // signatures
    QLineEdit* txtgzh;      // poster
    QLineEdit* txtshh;      // reviewer
    QLineEdit* txtzhd;      // maker
    QPushButton* cmdlocate;
    QPushButton* cmdsearch;
    QPushButton* cmdprint;
    QPushButton* Command7;  // 返回系统

protected:
    // `states`: the voucher states the window loads, pages through and
    // locates.
    // `picker`: the list the locate button offers.
    VoucherWindow(session::WindowCatalog& catalog, const char* name, const QString& caption, VoucherStates states,
                  VoucherPickerCaller picker);

    // The button row: each button in its turn, left to right, then laid out.
    QPushButton* add_button(const QString& caption, const char* name);
    void lay_out_buttons();
    // A voucher loaded (its boxes filled), and a load that found nothing.
    virtual void voucher_loaded(const ShownVoucher&) {}
    virtual void nothing_loaded() {}
    // The clerk chose a voucher (the locate button, the arrows): it is
    // shown next, and the window's commands act on it.
    virtual void voucher_chosen() {}
    // The window shows a voucher anew (one read, or an empty one): what is
    // typed from now on is the clerk's input.
    virtual void voucher_shown() {}
    // The debit and credit totals of the lines as they now stand.
    void show_line_totals();
    // The voucher the window shows is now stored under this ID and number.
    void remember_saved(std::string id, std::string number);
    // The line editor finished the last line.
    virtual void last_line_finished() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;

private:
    void empty_window();
    void set_layout_widths();
    void show_voucher_texts(const ShownVoucher& voucher);
    db::Connection& connection() const;

    VoucherStates states_;
    VoucherPickerCaller picker_;
    VoucherLineEditor editor_;
    std::vector<CurrencyChoice> currencies_;
    std::string stored_id_;      // txtxh
    std::string stored_number_;  // txtlbh
    std::optional<LineAccount> picked_;
    std::vector<QPushButton*> buttons_;
    bool checking_ = false;
    bool centred_ = false;  // a box's check is showing its message
};

}  // namespace morvantis::ledger
