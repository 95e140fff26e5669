/*
 * Grants and revokes a user's rights through two rows of linked lists: ListView1 shows the
 * catalogue, read from the account set, and ListView2 what the shown user holds, read from shown_.
 * take_user() loads shown_; grant_rights() and revoke_rights() take it and return the rows that
 * replace it, after which the lower row is refilled. A click fills the next list by the item's
 * text, so the text and not the stored key identifies a function. The picker hands its choice to
 * take_user() through a callback.
 */
#include "admin/windows/rights_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::admin {
namespace {

// One caption per level: with a larger kShownRightsLevels the missing entries would be null
// pointers and their headings blank.
const char* const kRightsLevelCaptions[kShownRightsLevels] = {"第一级别", "第二级别", "第三级别", "第四级别"};

// Throws when no account set is open, so callers get a usable reference and need no null check of
// their own.
db::Connection& rights_connection(session::LoginContext& context) {
    if (!context.account_connection) throw std::runtime_error("没有打开帐套");
    return *context.account_connection;
}

// Fills `lists` with one column per level. The left edges are 10, 196, 382 and 568, so the fourth
// ends at 748, inside the frame's width of 760.
QGroupBox* rights_frame(QWidget* parent, const char* title, int top,
                        std::array<QListWidget*, kShownRightsLevels>& lists, const char* name) {
    auto* frame = new QGroupBox(QString::fromUtf8(title), parent);
    frame->setGeometry(10, top, 760, 190);
    for (int k = 0; k < kShownRightsLevels; ++k) {
        auto* heading = new QLabel(QString::fromUtf8(kRightsLevelCaptions[k]), frame);
        heading->setGeometry(10 + 186 * k, 20, 180, 20);
        auto* list = new QListWidget(frame);
        list->setObjectName(QString("%1_%2").arg(name).arg(k));
        list->setGeometry(10 + 186 * k, 42, 180, 140);
        // Without this policy the list would not emit customContextMenuRequested, on which
        // granting and revoking by right click depend.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        lists[k] = list;
    }
    return frame;
}

}  // namespace

void fill_rights_list(QListWidget& list, const std::vector<std::string>& names) {
    list.clear();
    int key = 0;
    for (auto& name : names) {
        // Constructing the item with the list as parent also appends it and gives the list
        // ownership, so no addItem() follows.
        auto* item = new QListWidgetItem(QString::fromStdString(name), &list);
        item->setData(Qt::UserRole, QString("A%1").arg(++key));
    }
}

RightsWindow::RightsWindow(session::LoginContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(kRightsWindowName);
    setWindowTitle(QStringLiteral("权限设置"));
    resize(780, 600);
    ui::make_title_label(this, "权限设置", 15, "#c00000")->setGeometry(0, 6, 780, 30);

    auto* operator_label = new QLabel("操作员：", this);
    operator_label->setGeometry(20, 48, 60, 24);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(80, 48, 160, 24);
    auto* password_label = new QLabel("口令：", this);
    password_label->setGeometry(260, 48, 50, 24);
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Text2->setGeometry(310, 48, 160, 24);

    uc_search1 = new ui::PictureButton(ui::ButtonFace::Search, this);
    uc_search1->setObjectName("uc_search1");
    uc_search1->move(520, 40);
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->move(640, 40);

    rights_frame(this, "系统功能", 90, ListView1, "ListView1");
    rights_frame(this, "已授权功能", 290, ListView2, "ListView2");
    auto* notes = new QGroupBox("操作说明", this);
    notes->setGeometry(10, 490, 760, 90);
    auto* line1 = new QLabel("1、在系统功能中右击则可授权权限", notes);
    line1->setGeometry(20, 24, 700, 22);
    auto* line2 = new QLabel("2、在已授权功能中右击则可删除授权", notes);
    line2->setGeometry(20, 52, 700, 22);

    for (int k = 0; k < kShownRightsLevels; ++k) {
        connect(ListView1[k], &QListWidget::itemClicked, this, ui::window_action([this, k] { drill_catalogue(k); }));
        connect(ListView2[k], &QListWidget::itemClicked, this, ui::window_action([this, k] { drill_granted(k); }));
        connect(ListView1[k], &QListWidget::customContextMenuRequested, this,
                ui::window_action([this, k](const QPoint& at) {
                    // A right click does not rely on the selection having moved: the item under
                    // the pointer is made current first. On empty space the current item stays and
                    // is the one granted.
                    if (auto* item = ListView1[k]->itemAt(at)) ListView1[k]->setCurrentItem(item);
                    grant_selected(k);
                }));
        connect(ListView2[k], &QListWidget::customContextMenuRequested, this,
                ui::window_action([this, k](const QPoint& at) {
                    if (auto* item = ListView2[k]->itemAt(at)) ListView2[k]->setCurrentItem(item);
                    revoke_selected(k);
                }));
    }
    connect(uc_search1, &ui::PictureButton::pressed, this, ui::window_action([this] { choose_user(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

void RightsWindow::load() {
    ui::run_window_action([this] {
        db::Connection& account = rights_connection(context_);
        auto users = session::list_users(account);
        // With no users the name fields and lower lists stay empty, but the catalogue's top level
        // is still filled.
        if (!users.empty()) take_user(users.front());
        fill_rights_list(*ListView1[0], catalogue_names(account, 0));
    });
}

std::string RightsWindow::selected_text(QListWidget* list) const {
    // Without a selection the item the operator last stood on counts.
    auto* item = list->currentItem();
    return item ? item->text().toStdString() : std::string();
}

// Refills only the next list: a click in list 0 fills list 1 and leaves lists 2 and 3 as they
// were. The last level has nothing below it and returns at once.
void RightsWindow::drill_catalogue(int level) {
    if (level + 1 >= kShownRightsLevels || !ListView1[level]->currentItem()) return;
    fill_rights_list(*ListView1[level + 1],
                     catalogue_names(rights_connection(context_), level + 1, selected_text(ListView1[level])));
}

// Works from shown_ alone, without a query, so it shows the rows as of the last load, grant or
// revoke.
void RightsWindow::drill_granted(int level) {
    if (level + 1 >= kShownRightsLevels || !ListView2[level]->currentItem()) return;
    fill_rights_list(*ListView2[level + 1], granted_names(shown_, level + 1, selected_text(ListView2[level])));
}

void RightsWindow::grant_selected(int level) {
    // The item is tested first, so a click with nothing current ends quietly instead of showing
    // the read-only message.
    if (!ListView1[level]->currentItem() || ui::tell_if_read_only(rights_connection(context_))) return;
    try {
        // The user and password are taken from the fields as they stand now, not from shown_. A
        // refusal throws before the assignment, so shown_ and the lists keep their state.
        shown_ = grant_rights(rights_connection(context_), shown_, level, selected_text(ListView1[level]),
                              Text1->text().toStdString(), Text2->text().toStdString());
    } catch (const RightsRefusal& refusal) {
        ui::messages().info(refusal.what());
        return;
    }
    Text1->setText(QString::fromStdString(shown_.user));
    refill_granted_top();
}

void RightsWindow::revoke_selected(int level) {
    if (!ListView2[level]->currentItem() || ui::tell_if_read_only(rights_connection(context_))) return;
    // Copied as a string, so the later call does not depend on the list item still existing after
    // the question.
    const std::string item = selected_text(ListView2[level]);
    if (!ui::messages().ask_yes_no("确实要删除：" + item + "吗？", ui::kSoftwareTitle, ui::Icon::Information))
        return;
    shown_ = revoke_rights(rights_connection(context_), shown_, level, item);
    refill_granted_top();
}

// The second list is emptied because its rows belonged to an item of the old top list, which is
// rebuilt here without a current choice.
void RightsWindow::refill_granted_top() {
    // The deeper lists keep what they show until the next drill-down.
    ListView2[1]->clear();
    fill_rights_list(*ListView2[0], granted_names(shown_, 0));
}

// Loading comes first: if it throws, the fields and lists still agree with the previous user.
// After that all the lower lists are cleared, as their rows belong to that user.
void RightsWindow::take_user(const std::string& name) {
    shown_ = load_user_rights(rights_connection(context_), trim(name));
    for (auto* list : ListView2) list->clear();
    Text1->setText(QString::fromStdString(shown_.user));
    Text2->setText(QString::fromStdString(shown_.password));
    fill_rights_list(*ListView2[0], granted_names(shown_, 0));
}

QDialog* RightsWindow::choose_user() {
    // The callback captures this window, which is also the picker's parent, so the picker cannot
    // outlive it. The returned pointer is good only until the picker closes and deletes itself.
    auto* picker = new UserPickerWindow(context_, [this](const std::string& name) { take_user(name); }, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->load();
    picker->open();
    return picker;
}

UserPickerWindow::UserPickerWindow(session::LoginContext& context, std::function<void(const std::string&)> on_pick,
                                   QWidget* parent)
    : QDialog(parent), context_(context), on_pick_(std::move(on_pick)) {
    setObjectName(kUserPickerWindowName);
    setWindowTitle("权限设置浏览");
    resize(340, 150);
    auto* label = new QLabel("姓名", this);
    label->setGeometry(30, 34, 50, 24);
    Text1 = new QComboBox(this);
    Text1->setObjectName("Text1");
    Text1->setEditable(true);
    Text1->setGeometry(80, 32, 220, 26);
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, this);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->move(60, 90);
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->move(190, 90);
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { accept_name(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, &QDialog::reject);
}

void UserPickerWindow::load() {
    ui::run_window_action([this] {
        Text1->clear();
        for (auto& user : session::list_users(rights_connection(context_)))
            Text1->addItem(QString::fromStdString(trim(user)));
        // Adding the first item to an empty combo makes it current. Resetting index and text lets
        // the picker open blank, so pressing OK at once is refused rather than taking the first
        // user.
        Text1->setCurrentIndex(-1);
        Text1->setEditText({});
    });
}

bool UserPickerWindow::accept_name() {
    const std::string name = trim(Text1->currentText().toStdString());
    if (name.empty()) {
        ui::messages().info(kEmptyUserNameMessage);
        return false;
    }
    // The callback runs before accept(), so if it throws the picker stays open. The name may be
    // typed freely and is not compared with the list here.
    if (on_pick_) on_pick_(name);
    accept();
    return true;
}

}  // namespace morvantis::admin
