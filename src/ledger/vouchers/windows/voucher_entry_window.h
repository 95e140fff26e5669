#pragma once
// The voucher entry window 记帐凭证录入 (frmjzpzg): the voucher window on
// the unreviewed and rejected vouchers, with the commands that write them:
// a new voucher, a line added or deleted (in the grid only), the save and
// the delete of the voucher (voucher_save.h). A new voucher is saved as a
// new one; a voucher chosen through the locate button, or once saved, is
// written again under the number it is stored under.
#include "ledger/vouchers/windows/voucher_window.h"

namespace morvantis::ledger {

inline constexpr const char* kVoucherEntryWindow = "frmjzpzg";
inline constexpr const char* kDeleteVoucherLineQuestion = "确定要删除当前记录吗?";

class VoucherEntryWindow : public VoucherWindow {
    Q_OBJECT
public:
    explicit VoucherEntryWindow(session::WindowCatalog& catalog);

    // Whether the next save inserts a new voucher ("adddan") or writes the
    // stored one again ("editdan"). A window with no stored voucher behind
    // it (emptied by a layout switch with no number, say) adds whatever
    // mode it was in.
    bool adding() const { return adding_ || stored_number().empty(); }

    void new_voucher();     // Cmdadd
    void add_line();        // cmdaddson
    void delete_line();     // cmddeleteson
    bool save();            // cmdsave; true when stored
    void delete_voucher();  // cmddelete

    QPushButton* Cmdadd;
    QPushButton* cmdaddson;
    QPushButton* cmdsave;
    QPushButton* cmddeleteson;
    QPushButton* cmddelete;

protected:
    void nothing_loaded() override { adding_ = true; }
    void last_line_finished() override;
    void voucher_located() override { adding_ = false; }

private:
    bool adding_ = true;
};

}  // namespace morvantis::ledger
