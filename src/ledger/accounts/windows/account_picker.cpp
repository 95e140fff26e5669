/*
 * Shows the chart as a tree behind class tabs and hands one chosen account to the caller's target.
 * pick_account builds the window, calls load() to fill the first tab and runs it modally. A pick
 * reads the account again by its node's code, passes code and name to the target, marks the window
 * as picked and closes it; pick_account returns that mark.
 */
#include "ledger/accounts/windows/account_picker.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>

#include "common/text.h"
#include "ledger/accounts/windows/account_tree_widget.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "platform/ui/centred_frame.h"
#include "platform/ui/messages.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kPickerWindowWidth = 8700;
constexpr int kPickerWindowHeight = 7400;
constexpr int kPickerFrameWidth = 8400;
constexpr int kPickerFrameHeight = 6800;

}  // namespace

AccountPickerWindow::AccountPickerWindow(session::LoginContext& context, AccountPickTarget& target, QWidget* parent)
    : QDialog(parent), context_(context), target_(target) {
    setObjectName("kjkm11");
    setWindowTitle(QStringLiteral("会计科目"));
    resize(ui::twips_to_pixels(kPickerWindowWidth), ui::twips_to_pixels(kPickerWindowHeight));

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::twips_rect(0, 0, kPickerFrameWidth, kPickerFrameHeight));
    lbtitle = ui::make_title_label(Frame1, QStringLiteral("会计科目"), 16);

    TabStrip1 = make_class_tab_bar(Frame1);
    TabStrip1->setGeometry(ui::twips_rect(150, 700, 8100, 420));
    TreeView1 = new AccountTreeWidget(Frame1);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setGeometry(ui::twips_rect(150, 1120, 8100, 4950));
    Command4 = new QPushButton(QStringLiteral("关     闭"), Frame1);
    Command4->setObjectName("Command4");
    Command4->setGeometry(ui::twips_rect(6450, 6200, 1800, 450));
    // Keeps Enter in the tree from pressing this button and closing the window.
    Command4->setAutoDefault(false);

    connect(TabStrip1, &QTabBar::currentChanged, this, ui::window_action([this](int tab) { select_tab(tab); }));
    // currentChanged stays silent when the current tab is clicked again, so this handler reloads
    // it. Qt sends tabBarClicked before it switches tabs, so a click on another tab fails the test
    // and is loaded once, by currentChanged. A click beside the tabs gives -1.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, ui::window_action([this](int tab) {
        if (tab >= 0 && tab == TabStrip1->currentIndex()) select_tab(tab);
    }));
    ui::pick_rows(*TreeView1, [this](const QModelIndex&) { pick_selected(); });
    connect(Command4, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before the window is shown, as the constructor fills no tree. The title takes the size
// of its new text first, because centring uses its width.
void AccountPickerWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name)) + QStringLiteral("会计科目"));
    lbtitle->adjustSize();
    lbtitle->move((Frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(150));
    TreeView1->show_tab(context_.account_connection.get(), 0, kPickerTreeDepth, false);
}

// Fills the tree only once the bar stands on `tab`, so a call from code and a click both load
// through the same last line.
void AccountPickerWindow::select_tab(int tab) {
    if (tab != TabStrip1->currentIndex()) {
        TabStrip1->setCurrentIndex(tab);  // comes back here through currentChanged
        return;
    }
    TreeView1->show_tab(context_.account_connection.get(), tab, kPickerTreeDepth, true);
}

// Reads the account from the database because the tree may be older than the table. If the account
// is gone, or nothing is selected, the window stays open without a message. A NULL name reaches
// the target as empty text.
bool AccountPickerWindow::pick_selected() {
    auto node = TreeView1->selected_node();
    if (!node || !context_.account_connection) return false;
    std::optional<Account> account;
    try {
        account = find_account(*context_.account_connection, node->code);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取会计科目失败:") + e.what());
        return false;
    }
    if (!account) return false;
    target_.account_picked({account->code, account->name.value_or("")});
    picked_ = true;
    accept();
    return true;
}

// Frame1 exists by now although the constructor calls resize() before making it: Qt holds back a
// hidden widget's resize event until it is shown.
void AccountPickerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ui::centre_frame(*this, *Frame1, 100);
}

// exec() blocks until the window closes, so `target` has its account before this returns true.
bool pick_account(session::LoginContext& context, AccountPickTarget& target, QWidget* parent) {
    AccountPickerWindow picker(context, target, parent);
    picker.load();
    picker.exec();
    return picker.picked();
}

}  // namespace morvantis::ledger
