/*
 * Builds one form for three kinds of account dialog and carries its text to the chart store and
 * the stored result back to the tree. confirm() checks the connection, picks a path by kind and
 * turns exceptions into messages. Each path takes the selection from the host, calls the store,
 * updates the tree and closes, in that order, so a throw from the store leaves both tree and
 * dialog as they were.
 */
#include "ledger/accounts/windows/account_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "common/text.h"
#include "ledger/accounts/account_codes.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "platform/db/errors.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kAccountDialogWidth = 5900;
constexpr int kAccountDialogHeight = 2900;

const char* dialog_caption_of(AccountDialogKind kind) {
    switch (kind) {
    case AccountDialogKind::SameLevel: return "增加同级科目";
    case AccountDialogKind::SubAccount: return "增加下级科目";
    case AccountDialogKind::Modify: return "修改选定科目";
    }
    return "";
}

const char* dialog_ok_caption_of(AccountDialogKind kind) {
    switch (kind) {
    case AccountDialogKind::SameLevel: return "增  加";
    case AccountDialogKind::SubAccount: return "确  定";
    case AccountDialogKind::Modify: return "修 改";
    }
    return "";
}

// Hands the boxes over as typed, in UTF-8: trimming and refusing are left to the store, so the
// rules stay in one place. The class comes from the host's tab, not from a box of this dialog.
NewAccount dialog_new_account(const AccountDialog& dialog, const AccountTreeHost& host) {
    NewAccount account;
    account.code = dialog.Text1->text().toStdString();
    account.name = dialog.Text2->text().toStdString();
    account.limit = dialog.Text3->text().toStdString();
    account.side = dialog.Option2->isChecked() ? BalanceSide::Credit : BalanceSide::Debit;
    account.account_class = host.selected_account_class();
    return account;
}

// Works from the account the store returned, not from the boxes, so the tree shows the trimmed
// code. A NULL name becomes empty and a NULL level becomes 1. The caller supplies the key because
// the two add paths form it differently.
AccountNode dialog_node_of(const Account& account, std::string key) {
    AccountNode node;
    node.key = std::move(key);
    node.code = account.code;
    node.name = account.name.value_or("");
    node.level = account.level.value_or(1);
    node.text = account_node_text(node.code, node.name);
    return node;
}

}  // namespace

AccountDialog::AccountDialog(AccountTreeHost& host, AccountDialogKind kind, QWidget* parent)
    : QDialog(parent), host_(host), kind_(kind) {
    setObjectName(kind == AccountDialogKind::SameLevel    ? "zjtjkm"
                  : kind == AccountDialogKind::SubAccount ? "zjxjkm"
                                                          : "xgxdkm");
    setWindowTitle(QString::fromUtf8(dialog_caption_of(kind)));
    setModal(false);
    setFixedSize(ui::twips_to_pixels(kAccountDialogWidth), ui::twips_to_pixels(kAccountDialogHeight));

    // Makes one row, a caption and its edit box; rows differ only in name, label and top. `name`
    // becomes the object name, by which the box can be found from outside.
    auto box = [&](const char* name, const char* label, int top) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setGeometry(ui::twips_rect(240, top, 1000, 330));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(ui::twips_rect(1260, top, 2300, 330));
        caption->setBuddy(edit);
        return edit;
    };
    Text1 = box("Text1", "科目代码", 300);
    Text2 = box("Text2", "科目名称", 800);
    Text3 = box("Text3", "警报限额", 1300);

    Frame1 = new QGroupBox(QStringLiteral("余额方向"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(ui::twips_rect(3800, 150, 1850, 1100));
    // Both buttons are children of Frame1, which makes them exclude each other and places them
    // relative to the frame.
    Option1 = new QRadioButton(QStringLiteral("借方"), Frame1);
    Option1->setObjectName("Option1");
    Option1->setGeometry(ui::twips_rect(240, 330, 1400, 300));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("贷方"), Frame1);
    Option2->setObjectName("Option2");
    Option2->setGeometry(ui::twips_rect(240, 690, 1400, 300));

    Check1 = new QCheckBox(QStringLiteral("是否进行部门核算"), this);
    Check1->setObjectName("Check1");
    Check1->setGeometry(ui::twips_rect(240, 1800, 2600, 300));
    // Hidden but still read by confirm_modify: whoever opens the dialog to modify must set it to
    // the account's flag, because an unchecked box hands over false.
    Check1->hide();

    Command1 = new QPushButton(QString::fromUtf8(dialog_ok_caption_of(kind)), this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(ui::twips_rect(2900, 2200, 1300, 420));
    Command2 = new QPushButton(QStringLiteral("取  消"), this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(ui::twips_rect(4350, 2200, 1300, 420));
    // Qt makes push buttons in a dialog auto-default, and Enter in a box would then press one.
    // With that off, Enter only fires the returnPressed handlers below.
    for (auto* button : {Command1, Command2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Adding waits until the code or the name has been left once.
    Command1->setEnabled(kind == AccountDialogKind::Modify);
    if (kind != AccountDialogKind::Modify) {
        Text1->installEventFilter(this);
        Text2->installEventFilter(this);
    }

    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text2->setFocus(); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] {
        // Enabled before it gets the focus, since Qt ignores setFocus on a disabled widget.
        Command1->setEnabled(true);
        Command1->setFocus();
    });
    connect(Command1, &QPushButton::clicked, this, ui::window_action([this] { confirm(); }));
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Enables OK at the first FocusOut of either box, and nothing disables it again. The event goes on
// to the base class, so the box still does its own focus handling.
bool AccountDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == Text1 || watched == Text2)) Command1->setEnabled(true);
    return QDialog::eventFilter(watched, event);
}

// Centres the dialog on the part of the screen free of task bars, each time it is shown. Example:
// a 400 by 200 dialog on a free area of 1920 by 1080 at the origin has its centre at (199, 99),
// the area at (959, 539), so it moves to (760, 440).
void AccountDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool AccountDialog::confirm() {
    db::Connection* connection = host_.accounts_connection();
    // A missing connection ends here without a message; a read-only one is refused before any box
    // is read.
    if (!connection || ui::tell_if_read_only(*connection)) return false;
    try {
        switch (kind_) {
        case AccountDialogKind::SameLevel: return confirm_same_level(*connection);
        case AccountDialogKind::SubAccount: return confirm_sub_account(*connection);
        case AccountDialogKind::Modify: return confirm_modify(*connection);
        }
    } catch (const AccountError& e) {
        // AccountError is caught ahead of std::exception, its base, so the operator's message
        // appears as it is, while other failures get a prefix.
        ui::messages().plain(e.what());
        // A refused name moves the focus to Text2 for each kind. A refused code moves it to Text1,
        // except in the sub-account dialog and when code and name were both changed. The
        // std::string makes this a comparison of text, not of pointers.
        const bool keeps_focus = kind_ == AccountDialogKind::SubAccount || e.what() == std::string(kBothChangedMessage);
        if (e.field() == AccountField::Name)
            Text2->setFocus();
        else if (!keeps_focus)
            Text1->setFocus();
    } catch (const std::exception& e) {
        ui::messages().plain(std::string("保存科目失败:") + e.what());
    }
    return false;
}

// Works without a selection too: the store then gets nullopt and adds a level-1 account. The key
// is the selected node's key, or "girl0" without one, followed by the stored code, so 1002 added
// with nothing selected gets "girl01002".
bool AccountDialog::confirm_same_level(db::Connection& connection) {
    auto selected = host_.selected_account_node();
    std::optional<std::string> selected_code;
    if (selected) selected_code = selected->code;
    Account stored = add_same_level_account(connection, selected_code, dialog_new_account(*this, host_));
    host_.add_sibling_node(dialog_node_of(stored, (selected ? selected->key : std::string("girl0")) + stored.code));
    accept();
    return true;
}

// Unlike the same-level path this one needs a selected account as parent. The new node's key is
// built from the stored level and code, with level 1 standing in for a NULL.
bool AccountDialog::confirm_sub_account(db::Connection& connection) {
    auto selected = host_.selected_account_node();
    if (!selected) {
        ui::messages().info(kNoSubAccountParentMessage);
        return false;
    }
    Account stored = add_sub_account(connection, selected->code, dialog_new_account(*this, host_));
    host_.add_child_node(dialog_node_of(stored, account_node_key(stored.level.value_or(1), stored.code)));
    accept();
    return true;
}

// The selected node's code names the row to change, while Text1 may already hold its new code. The
// balance side buttons are not read, as a change carries no side. Without a selection nothing
// happens and the dialog stays open.
bool AccountDialog::confirm_modify(db::Connection& connection) {
    auto selected = host_.selected_account_node();
    if (!selected) return false;
    AccountChange change;
    change.code = Text1->text().toStdString();
    change.name = Text2->text().toStdString();
    change.limit = Text3->text().toStdString();
    change.department = Check1->isChecked();
    Account stored = modify_account(connection, selected->code, change);
    host_.rewrite_selected_node(stored.code, stored.name.value_or(""));
    accept();
    return true;
}

}  // namespace morvantis::ledger
