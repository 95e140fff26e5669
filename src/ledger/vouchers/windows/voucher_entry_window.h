#pragma once
// The voucher entry window 记帐凭证录入 (frmjzpzg): the voucher window on
// the unreviewed and rejected vouchers, with the commands that write them:
// a new voucher, a line added or deleted (in the grid only), the save and
// the delete of the voucher (voucher_save.h). A new voucher is saved as a
// new one; a voucher chosen through the locate button or reached with the
// arrows, or once saved, is written again under the number it is stored
// under, and the delete deletes it or shows why not (the window keeps it
// then). Closed (返回系统, Esc, the close box, a round of closes) while it
// holds input not saved, it asks as a document window does: save, let it
// go, or stay open with it. Esc in a cell being typed only gives the cell
// back its text, the keyboard staying there; the next Esc is the window's.
#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/windows/voucher_window.h"
#include "platform/ui/unsaved_changes.h"

namespace morvantis::ledger {

inline constexpr const char* kVoucherEntryWindow = "frmjzpzg";
// The window's name in the question a close with unsaved input asks.
inline constexpr const char* kVoucherEntryCaption = "记帐凭证录入";
inline constexpr const char* kDeleteVoucherLineQuestion = "确定要删除当前记录吗?";

class VoucherEntryWindow : public VoucherWindow, public ui::HoldsUnsavedChanges {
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

    // Whether the voucher on screen differs from the one last shown or
    // saved (lines added and left blank aside).
    bool has_unsaved_input() const;
    ui::UnsavedChoice ask_before_closing() override;
    void let_unsaved_changes_go() override { input_let_go_ = true; }

    QPushButton* Cmdadd;
    QPushButton* cmdaddson;
    QPushButton* cmdsave;
    QPushButton* cmddeleteson;
    QPushButton* cmddelete;

protected:
    void nothing_loaded() override { adding_ = true; }
    void last_line_finished() override;
    void voucher_chosen() override { adding_ = false; }
    void voucher_shown() override { shown_ = entry(); }
    void closeEvent(QCloseEvent* event) override;

private:
    bool adding_ = true;
    // The voucher as last shown or saved.
    VoucherEntry shown_;
    // Its input was let go in a round of closes: the close that follows
    // asks no more.
    bool input_let_go_ = false;
};

}  // namespace morvantis::ledger
