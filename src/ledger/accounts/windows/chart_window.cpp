/*
 * Runs the chart window around one tree: load and select_tab fill it from the table, and the
 * button handlers act on the node selected in it. Adding and modifying open one of three modeless
 * dialogs, filled from that node; a dialog gets this window as its host and changes the tree
 * through the AccountTreeHost methods, which work on the selection at the time of the call.
 * Deleting needs no dialog and is done here. The account connection in the login context may be
 * null, so handlers that use it directly test it first.
 */
#include "ledger/accounts/windows/chart_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>

#include "common/text.h"
#include "ledger/accounts/account_codes.h"
#include "ledger/accounts/windows/account_tree_widget.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kChartWindowWidth = 11100;
constexpr int kChartWindowHeight = 7600;
constexpr int kChartFrameWidth = 10800;
constexpr int kChartFrameHeight = 7000;

// The name as a dialog takes it from a node: at most `characters` of it.
std::string name_for_dialog(const std::string& name, int characters) {
    // Cutting the QString counts UTF-16 units rather than bytes, so a Chinese character of three
    // UTF-8 bytes counts as one and is not split.
    return QString::fromStdString(name).left(characters).toStdString();
}

}  // namespace

ChartOfAccountsWindow::ChartOfAccountsWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()) {
    setObjectName("frmkjkm");
    setWindowTitle(QStringLiteral("会计科目"));
    // Closing destroys the window, so it has to be created with new. Its dialogs are its children
    // and go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips_to_pixels(kChartWindowWidth), ui::twips_to_pixels(kChartWindowHeight));

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::twips_rect(0, 0, kChartFrameWidth, kChartFrameHeight));
    lbtitle = ui::make_title_label(Frame1, QStringLiteral("会计科目"), 18);

    TabStrip1 = make_class_tab_bar(Frame1);
    TabStrip1->setGeometry(ui::twips_rect(150, 750, 8100, 420));
    TreeView1 = new AccountTreeWidget(Frame1);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setGeometry(ui::twips_rect(150, 1170, 8100, 5650));

    auto button = [&](const char* name, const char* caption, int top) {
        auto* b = new QPushButton(QString::fromUtf8(caption), Frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(8500, top, 2100, 450));
        return b;
    };
    Command5 = button("Command5", "增加同级科目...", 1170);
    Command6 = button("Command6", "增加下级科目...", 1770);
    Command7 = button("Command7", "修改...", 2370);
    Command8 = button("Command8", "删除    ", 2970);
    Command10 = button("Command10", "科目限额表...", 3570);
    Command4 = button("Command4", "关     闭", 6370);
    // The tab 所有类 is selected: there is no class for a new account.
    Command5->setEnabled(false);
    Command6->setEnabled(false);

    // Choosing another tab, by mouse, keyboard or setCurrentIndex, arrives here and reads that
    // tab's accounts.
    connect(TabStrip1, &QTabBar::currentChanged, this, ui::window_action([this](int tab) { select_tab(tab); }));
    // A click on the selected tab reads the chart again as well.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, ui::window_action([this](int tab) {
        // The index is -1 when the click misses the tabs. A click on a tab that is not current is
        // left to currentChanged, so the chart is not read twice.
        if (tab >= 0 && tab == TabStrip1->currentIndex()) select_tab(tab);
    }));
    // Only a mouse click puts the item's key in the window title; a selection made by show_tab
    // leaves the title as it is.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item) setWindowTitle(QString::fromStdString(AccountTreeWidget::node_of(*item).key));
    });
    connect(Command4, &QPushButton::clicked, this, [this] { ui::close_window(this); });
    connect(Command5, &QPushButton::clicked, this, ui::window_action(this, &ChartOfAccountsWindow::add_same_level));
    connect(Command6, &QPushButton::clicked, this, ui::window_action(this, &ChartOfAccountsWindow::add_sub_account));
    connect(Command7, &QPushButton::clicked, this, ui::window_action(this, &ChartOfAccountsWindow::modify_selected));
    connect(Command8, &QPushButton::clicked, this, ui::window_action(this, &ChartOfAccountsWindow::delete_selected));
    connect(Command10, &QPushButton::clicked, this,
            ui::window_action(this, &ChartOfAccountsWindow::open_expense_limits));
}

void ChartOfAccountsWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name)) + QStringLiteral("会计科目"));
    // The label must take the size of its new text before it is centred: with a frame of 720
    // pixels and a label of 200 its left edge comes to 260.
    lbtitle->adjustSize();
    lbtitle->move((Frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(150));
    // Calls show_tab directly, because select_tab would also select the first node. The add
    // buttons stay disabled, as the constructor left them.
    TreeView1->show_tab(context_.account_connection.get(), 0, kChartTreeDepth, false);
}

int ChartOfAccountsWindow::selected_tab() const { return TabStrip1->currentIndex(); }

// select_tab(2) while tab 0 is current only moves the strip; currentChanged then calls
// select_tab(2) again, the indexes agree, and the accounts are read once. QTabBar ignores an index
// it does not have, so such a tab changes nothing.
void ChartOfAccountsWindow::select_tab(int tab) {
    if (tab != TabStrip1->currentIndex()) {
        TabStrip1->setCurrentIndex(tab);  // comes back here through currentChanged
        return;
    }
    Command5->setEnabled(tab > 0);
    Command6->setEnabled(tab > 0);
    TreeView1->show_tab(context_.account_connection.get(), tab, kChartTreeDepth, true);
}

// The value of the kind is the index into dialogs_, so the kinds must stay within 0 to 2. A
// QPointer turns null by itself when its dialog is destroyed.
AccountDialog* ChartOfAccountsWindow::dialog(AccountDialogKind kind) const {
    return dialogs_[static_cast<int>(kind)].data();
}

// At most one dialog of each kind exists. While it is open the same one is returned and the caller
// fills its fields afresh; once closed it is destroyed, its slot is null, and the next call
// creates a new one.
AccountDialog* ChartOfAccountsWindow::open_dialog(AccountDialogKind kind) {
    auto& slot = dialogs_[static_cast<int>(kind)];
    if (!slot) {
        slot = new AccountDialog(*this, kind, this);
        // Qt::Dialog makes it a window of its own although it has a parent; the flag is set before
        // the first show because changing window flags hides a visible widget.
        slot->setWindowFlag(Qt::Dialog);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    return slot.data();
}

// Works without a selection, as on a tab that has no accounts yet: the dialog then starts from
// kTopLevelReferenceCode and an empty name. The name is cut to 20 characters here, to 40 in the
// other two dialogs.
void ChartOfAccountsWindow::add_same_level() {
    auto selected = TreeView1->selected_node();
    AccountDialog* d = open_dialog(AccountDialogKind::SameLevel);
    d->Text1->setText(QString::fromStdString(selected ? selected->code : std::string(kTopLevelReferenceCode)));
    d->Text2->setText(QString::fromStdString(selected ? name_for_dialog(selected->name, 20) : std::string()));
    d->show();
    d->raise();
    d->activateWindow();
}

// Unlike add_same_level this needs a selected node, as the new account hangs below it.
void ChartOfAccountsWindow::add_sub_account() {
    auto selected = TreeView1->selected_node();
    if (!selected) {
        ui::messages().info(kNoSubAccountParentMessage);
        return;
    }
    AccountDialog* d = open_dialog(AccountDialogKind::SubAccount);
    d->Text1->setText(QString::fromStdString(selected->code));
    d->Text2->setText(QString::fromStdString(name_for_dialog(selected->name, 40)));
    d->show();
    d->raise();
    d->activateWindow();
}

void ChartOfAccountsWindow::modify_selected() {
    auto selected = TreeView1->selected_node();
    if (!selected || !context_.account_connection) return;
    std::optional<Account> account;
    try {
        // The node holds no department flag or limit, so the account is read from the table. This
        // happens before the dialog opens, so a failed read leaves no half-filled dialog behind.
        account = find_account(*context_.account_connection, selected->code);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取会计科目失败:") + e.what());
        return;
    }
    AccountDialog* d = open_dialog(AccountDialogKind::Modify);
    d->Check1->setChecked(account && account->department);
    d->Text1->setText(QString::fromStdString(selected->code));
    d->Text2->setText(QString::fromStdString(name_for_dialog(selected->name, 40)));
    if (account && account->limit) d->Text3->setText(QString::fromStdString(format_amount(*account->limit)));
    d->show();
    d->raise();
    d->activateWindow();
}

// The order matters: the read-only check comes before the question, so nobody confirms a delete
// that is then refused, and the node goes only after the table was changed. Each early return
// leaves the tree as it was.
void ChartOfAccountsWindow::delete_selected() {
    QTreeWidgetItem* item = TreeView1->selected_item();
    if (!item || !context_.account_connection) return;
    const std::string code = trim(AccountTreeWidget::node_of(*item).code);
    if (code.empty() || ui::tell_if_read_only(*context_.account_connection)) return;
    if (!ui::messages().ask_yes_no(kDeleteAccountQuestion, ui::kSoftwareTitle, ui::Icon::None)) return;
    try {
        delete_account(*context_.account_connection, code);
    } catch (const AccountError& e) {
        ui::messages().plain(e.what());
        return;
    } catch (const std::exception& e) {
        ui::messages().info(std::string("删除科目失败:") + e.what());
        return;
    }
    // Destroying a QTreeWidgetItem takes it and its children out of the tree, so the chart need
    // not be read again.
    delete item;
}

void ChartOfAccountsWindow::open_expense_limits() { catalog_.open("frmfyxe"); }

db::Connection* ChartOfAccountsWindow::accounts_connection() { return context_.account_connection.get(); }

std::optional<AccountNode> ChartOfAccountsWindow::selected_account_node() const { return TreeView1->selected_node(); }

// The tab index is looked up in class_tabs(), the list the strip was filled from. currentIndex()
// is -1 when no tab is current, which gives nullopt.
std::optional<std::string> ChartOfAccountsWindow::selected_account_class() const {
    int tab = TabStrip1->currentIndex();
    if (tab < 0 || tab >= static_cast<int>(class_tabs().size())) return std::nullopt;
    return class_tabs()[tab].account_class;
}

// With nothing selected the null sibling sends the node to the top level, at its place by text.
void ChartOfAccountsWindow::add_sibling_node(const AccountNode& node) {
    TreeView1->add_sibling(node, TreeView1->selected_item());
}

// A null parent likewise puts the node on the top level.
void ChartOfAccountsWindow::add_child_node(const AccountNode& node) {
    TreeView1->add_child(node, TreeView1->selected_item());
}

void ChartOfAccountsWindow::rewrite_selected_node(const std::string& code, const std::string& name) {
    if (QTreeWidgetItem* item = TreeView1->selected_item()) TreeView1->rewrite(*item, code, name);
}

void ChartOfAccountsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The account tree takes the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kChartWindowWidth - kChartFrameWidth),
                        ui::twips_to_pixels(kChartWindowHeight - kChartFrameHeight));
    // The margins are what the design leaves beside and below the frame: 11100 - 10800 = 300 twips
    // across and 7600 - 7000 = 600 down.
    ui::fit_list_panel(*this, *Frame1, *TreeView1, margins, 100);
}

}  // namespace morvantis::ledger
