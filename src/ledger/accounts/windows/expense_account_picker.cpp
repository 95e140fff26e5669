/*
 * Shows the chart with each account's limit behind its name in a dialog and hands the chosen
 * account to the target. pick_expense_account creates the dialog, loads it and runs it modally;
 * picking a row leads to pick_selected, which looks the code up in the table before it calls the
 * target. Whether a pick took place is kept in picked_, which the caller reads after the dialog
 * has closed.
 */
#include "ledger/accounts/windows/expense_account_picker.h"

#include <map>

#include "common/text.h"
#include "ledger/accounts/windows/account_picker.h"
#include "ledger/accounts/account_tree.h"
#include "ledger/accounts/windows/account_tree_widget.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/accounts/expense_account_lookups.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kWindowWidth = 6600;
constexpr int kWindowHeight = 6900;

// The nodes of the tree, each text followed by the account's limit in
// brackets, as plain text ("()" without a limit).
std::vector<AccountNode> expense_account_nodes(db::Connection& connection) {
    // One read serves both the limits and the tree, so the two cannot differ.
    const std::vector<Account> accounts = read_accounts(connection);
    std::map<std::string, std::string> limits;
    for (const Account& account : accounts)
        limits[account.code] = account.limit ? account.limit->normalized().to_string() : std::string();
    LevelCounters counters;
    std::vector<AccountNode> nodes = build_account_nodes(accounts, counters, kPickerTreeDepth);
    // Only the text changes; the node's name stays free of the limit. A code that is not in the
    // map yields an empty string and so "()".
    for (AccountNode& node : nodes) node.text += "(" + limits[node.code] + ")";
    return nodes;
}

}  // namespace

ExpenseAccountPickerWindow::ExpenseAccountPickerWindow(db::Connection& connection, AccountPickTarget& target,
                                                       QWidget* parent)
    : QDialog(parent), connection_(connection), target_(target) {
    setObjectName("BxdKmBrowse");
    setWindowTitle(QStringLiteral("费用科目编码"));
    resize(ui::twips_to_pixels(kWindowWidth), ui::twips_to_pixels(kWindowHeight));

    TreeView1 = new AccountTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setGeometry(ui::twips_rect(120, 120, 6360, 6000));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->move(ui::twips_to_pixels(6480 - ui::kFaceButtonWidthTwips), ui::twips_to_pixels(6300));

    ui::pick_rows(*TreeView1, [this](const QModelIndex&) { pick_selected(); });
    connect(uc_exit1, &ui::PictureButton::pressed, this, &QDialog::reject);
}

// After a failed read the tree is filled with no nodes, and the dialog still opens.
void ExpenseAccountPickerWindow::load() {
    std::vector<AccountNode> nodes;
    try {
        nodes = expense_account_nodes(connection_);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取会计科目失败:") + e.what());
    }
    TreeView1->show_nodes(nodes);
}

// The name handed over comes from leaf_account_name, not from the node. When that gives none, or
// the read fails, the target is not called and the picker stays open for another choice.
bool ExpenseAccountPickerWindow::pick_selected() {
    auto node = TreeView1->selected_node();
    if (!node) return false;
    std::optional<std::string> name;
    try {
        name = leaf_account_name(connection_, node->code);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取会计科目失败:") + e.what());
        return false;
    }
    if (!name) return false;
    // The target is called while the picker is still open; accept() afterwards ends exec().
    target_.account_picked({trim(node->code), *name});
    picked_ = true;
    accept();
    return true;
}

// Without an account connection no window appears and the result is false. exec() returns after a
// pick as well as after the exit button, so picked() tells them apart.
bool pick_expense_account(session::LoginContext& context, AccountPickTarget& target, QWidget* parent) {
    if (!context.account_connection) return false;
    ExpenseAccountPickerWindow picker(*context.account_connection, target, parent);
    picker.load();
    picker.exec();
    return picker.picked();
}

}  // namespace morvantis::ledger
