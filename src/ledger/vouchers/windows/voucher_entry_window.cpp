/*
 * Lets an operator enter, change, save and delete vouchers on one form. The form either holds a
 * new voucher or one already stored, and adding_ decides which: it selects between a plain save
 * and a save under the stored number, and whether a delete touches the database at all. shown_
 * keeps the entry as last started or saved, and comparing it with the present entry tells whether
 * closing must ask first. Saving and closing share save(), whose result says whether the input was
 * stored.
 */
#include "ledger/vouchers/windows/voucher_entry_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/vouchers/voucher_entry_changes.h"
#include "ledger/vouchers/voucher_number_forms.h"
#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "ledger/vouchers/windows/voucher_picker.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_keys.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

// The two states passed to the base are the ones in which the store still lets a voucher be
// rewritten or deleted from entry.
VoucherEntryWindow::VoucherEntryWindow(session::WindowCatalog& catalog)
    : VoucherWindow(catalog, kVoucherEntryWindow, QStringLiteral("记帐凭证录入"), {kUnreviewed, kRejected},
                    VoucherPickerCaller::Entry) {
    Cmdadd = add_button(QStringLiteral("添加凭证(&A)"), "Cmdadd");
    cmdaddson = add_button(QStringLiteral("添加记录(&R)"), "cmdaddson");
    cmdsave = add_button(QStringLiteral("保存凭证(&B)"), "cmdsave");
    cmddeleteson = add_button(QStringLiteral("删除记录(&D)"), "cmddeleteson");
    cmddelete = add_button(QStringLiteral("删除凭证(&Z)"), "cmddelete");
    lay_out_buttons();
    connect(Cmdadd, &QPushButton::clicked, this, ui::window_action(this, &VoucherEntryWindow::new_voucher));
    connect(cmdaddson, &QPushButton::clicked, this, ui::window_action(this, &VoucherEntryWindow::add_line));
    // The lambda drops the bool of save(), which only the question on closing needs.
    connect(cmdsave, &QPushButton::clicked, this, ui::window_action([this] { save(); }));
    connect(cmddeleteson, &QPushButton::clicked, this, ui::window_action(this, &VoucherEntryWindow::delete_line));
    connect(cmddelete, &QPushButton::clicked, this, ui::window_action(this, &VoucherEntryWindow::delete_voucher));
    // Esc closes as 返回系统 does, asking about input not saved.
    ui::set_escape_button(*this, *Command7);
}

void VoucherEntryWindow::last_line_finished() {
    // One more key appends the next line.
    cmdaddson->setFocus();
}

void VoucherEntryWindow::new_voucher() {
    line_editor().hide();
    adding_ = true;
    reset_voucher_form();
    txtzhd->setText(QString::fromStdString(context_.current_user));
    // Taken after the maker's name is filled in, so an untouched new voucher does not count as
    // unsaved input.
    shown_ = entry();
    txtpzbh->setFocus();
}

void VoucherEntryWindow::add_line() { MSF1->apply(line_editor().add_line()); }

void VoucherEntryWindow::delete_line() {
    if (!ui::messages().ask_yes_no(kDeleteVoucherLineQuestion, ui::kSoftwareTitle, ui::Icon::None, ui::Answer::Yes))
        return;
    line_editor().delete_line();
    MSF1->refresh();
    show_line_totals();
}

// Returns true only once the voucher is stored. A refusal is told here and returns false with
// shown_ and adding_ unchanged, so the input still counts as unsaved; any other exception, such as
// a database failure, passes to the caller before either changes.
bool VoucherEntryWindow::save() {
    if (ui::tell_if_read_only(*context_.account_connection)) return false;
    // Cell editing ends before entry() reads the form for the request.
    line_editor().hide();
    MSF1->refresh();
    VoucherSaveRequest request{entry(), std::nullopt, context_.current_user};
    // The number the voucher is stored under travels beside the entered one, so a voucher loaded
    // as 0012 and renumbered 0015 can still be found under 0012.
    if (!adding()) request.stored_number = stored_number();
    db::Connection& connection = *context_.account_connection;
    AccountLookup accounts = [&connection](std::string_view code) -> std::optional<LineAccount> {
        auto account = ledger::find_account(connection, code);
        // An unknown code gives nullopt, while a known account without a name gives an empty name.
        if (!account) return std::nullopt;
        return LineAccount{account->code, account->name.value_or("")};
    };
    SavedVoucher saved;
    try {
        saved = save_entry_voucher(connection, request, accounts);
    } catch (const VoucherSaveRefused& refused) {
        if (refused.totals) {
            txtj7->setText(QString::fromStdString(voucher_total_text(refused.totals->debit)));
            txtj8->setText(QString::fromStdString(voucher_total_text(refused.totals->credit)));
        }
        // Compares the text itself, as this refusal differs from the others only by its message.
        if (std::string(refused.what()) == kVoucherNumberTooLongMessage)
            ui::messages().info(refused.what());
        else
            ui::messages().plain(refused.what(), ui::application_title());
        switch (refused.field) {
        case VoucherField::Number: txtpzbh->setFocus(); break;
        case VoucherField::Date: txtrq->setFocus(); break;
        case VoucherField::Attachments: txtfj->setFocus(); break;
        case VoucherField::Lines: MSF1->setFocus(); break;
        }
        return false;
    }
    // From here the saved number is the stored one, so a second save rewrites this voucher instead
    // of adding another.
    remember_saved(std::to_string(saved.id), saved.number);
    txtj7->setText(QString::fromStdString(voucher_total_text(saved.totals.debit)));
    txtj8->setText(QString::fromStdString(voucher_total_text(saved.totals.credit)));
    txtzhd->setText(QString::fromStdString(saved.maker));
    // Taken after totals and maker are written back, so values filled in by the save are not seen
    // as changes.
    shown_ = entry();
    ui::messages().info(kVoucherSavedMessage);
    adding_ = false;
    return true;
}

void VoucherEntryWindow::delete_voucher() {
    if (ui::tell_if_read_only(*context_.account_connection)) return;
    if (!ui::messages().ask_yes_no(kDeleteVoucherQuestion, ui::kSoftwareTitle, ui::Icon::None, ui::Answer::Yes))
        return;
    line_editor().hide();
    MSF1->refresh();
    // A voucher never saved has no rows to delete, so only the form is emptied. For a stored one,
    // a refusal or a voucher already gone returns early and leaves the form as it was.
    if (!adding()) {
        try {
            if (!delete_entry_voucher(*context_.account_connection, stored_number())) {
                // Gone meanwhile: said so, rather than emptied as if deleted.
                ui::messages().plain(missing_voucher_text(stored_number()));
                return;
            }
        } catch (const VoucherError& refused) {
            ui::messages().plain(refused.what());
            return;
        }
    }
    reset_voucher_form();
    adding_ = true;
}

bool VoucherEntryWindow::has_unsaved_input() const { return voucher_entry_changed(shown_, entry()); }

ui::UnsavedChoice VoucherEntryWindow::ask_before_closing() {
    if (!has_unsaved_input()) return ui::UnsavedChoice::Saved;
    // Choosing to save runs save(), whose false on a refusal tells the question that the input is
    // still not stored.
    return ui::ask_about_unsaved_changes(kVoucherEntryCaption, [this] { return save(); });
}

void VoucherEntryWindow::closeEvent(QCloseEvent* event) {
    // Only Stay keeps the window open. With input_let_go_ set, the question is skipped altogether.
    if (!input_let_go_ && ask_before_closing() == ui::UnsavedChoice::Stay) {
        event->ignore();
        return;
    }
    VoucherWindow::closeEvent(event);
}

}  // namespace morvantis::ledger
