/*
 * Collects account set, user, password and working date and drives a LoginSession with them.
 * load() must run before the dialog is shown, since the constructor leaves the boxes empty;
 * picking another set then refills the user box. confirm() gathers the input, has the session
 * check it, closes the windows of the previous login if a catalogue was given, and then commits to
 * the shared context. Any step that refuses leaves the dialog open and the context unchanged.
 */
#include "platform/ui/window_action.h"
#include "shell/login_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "shell/main_window.h"
#include "session/window_catalog.h"
#include "shell/work_date_edit.h"

namespace morvantis::shell {

namespace login_window_detail {

// The picture behind the controls.
class LoginBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(226, 236, 248));
        g.setColorAt(1, QColor(250, 251, 253));
        p.fillRect(rect(), g);
        QLinearGradient band(0, 0, 0, 64);
        band.setColorAt(0, QColor(44, 94, 160));
        band.setColorAt(1, QColor(20, 55, 110));
        p.fillRect(QRect(0, 0, width(), 64), band);
        p.setPen(QPen(QColor(120, 150, 190), 1));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
        // are cut by one: at 500 by 370 the right and bottom lines fall on 499 and 369, still
        // inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace login_window_detail

LoginWindow::LoginWindow(session::LoginContext& context, session::WindowCatalog* catalog, QWidget* parent)
    : QDialog(parent), context_(context), catalog_(catalog) {
    setObjectName("frmLogin");
    setWindowTitle(QString());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Picture1 = new login_window_detail::LoginBackground(this);
    Picture1->setObjectName("Picture1");
    outer->addWidget(Picture1);

    auto* layout = new QVBoxLayout(Picture1);
    layout->setContentsMargins(18, 10, 18, 12);
    auto* head = new QHBoxLayout;
    Image1 = new QLabel(Picture1);
    Image1->setObjectName("Image1");
    Image1->setPixmap(glyph_icon("M", QColor(230, 160, 40), 44).pixmap(44, 44));
    Label1 = new QLabel("Morvantis 软件登录", Picture1);
    Label1->setObjectName("Label1");
    QFont title = Label1->font();
    title.setPointSize(17);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setStyleSheet("color: white;");
    head->addWidget(Image1);
    head->addSpacing(8);
    head->addWidget(Label1);
    head->addStretch();
    layout->addLayout(head);
    layout->addSpacing(12);

    Label3 = new QLabel(
        "敬告:欢迎使用Morvantis 软件系列产品，该系统初始使用的用户为系统管理员，密码为空，请登陆之后修改密码",
        Picture1);
    Label3->setObjectName("Label3");
    Label3->setWordWrap(true);
    Label3->setStyleSheet("color: #8a1c1c;");
    layout->addWidget(Label3);
    layout->addSpacing(6);

    auto* fields = new QGridLayout;
    // Runs parallel to the editors array below: index i pairs caption, editor and grid row, so
    // both must keep the same order. The letter after "&" becomes the Alt shortcut that moves the
    // focus to the label's buddy.
    const char* captions[] = {"帐套名称(&Z):", "用户名(&U):", "密码(&P):", "工作日期(&T):"};
    Combo1 = new QComboBox(Picture1);
    Combo1->setObjectName("Combo1");
    TxtUserName = new QComboBox(Picture1);
    TxtUserName->setObjectName("TxtUserName");
    txtPassword = new QLineEdit(Picture1);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet("lineedit-password-character: 42;");  // "*"
    DTPicker1 = new WorkDateEdit(Picture1);
    DTPicker1->setObjectName("DTPicker1");
    DTPicker1->on_refused = [this](const QString& typed) { refuse_work_date(typed); };
    QWidget* editors[] = {Combo1, TxtUserName, txtPassword, DTPicker1};
    for (int i = 0; i < 4; ++i) {
        lblLabels[i] = new QLabel(captions[i], Picture1);
        lblLabels[i]->setObjectName(QString("lblLabels_%1").arg(i));
        lblLabels[i]->setBuddy(editors[i]);
        editors[i]->setMinimumWidth(230);
        fields->addWidget(lblLabels[i], i, 0);
        fields->addWidget(editors[i], i, 1);
    }
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, Picture1);
    uc_yes1->setObjectName("uc_yes1");
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, Picture1);
    uc_cancel1->setObjectName("uc_cancel1");
    buttons->addStretch();
    buttons->addWidget(uc_yes1);
    buttons->addSpacing(16);
    buttons->addWidget(uc_cancel1);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addSpacing(6);

    auto* foot = new QHBoxLayout;
    Label2 = new QLabel("版本 1.0", Picture1);
    Label2->setObjectName("Label2");
    Label4 = new QLabel("维护标识：MV-1000", Picture1);
    Label4->setObjectName("Label4");
    for (QLabel* l : {Label2, Label4}) l->setStyleSheet("color: #606060;");
    foot->addWidget(Label2);
    foot->addStretch();
    foot->addWidget(Label4);
    layout->addLayout(foot);
    setFixedSize(500, 370);

    // activated is sent for a choice by the operator, not for setCurrentIndex(), so filling the
    // box in load() does not read the users a second time. Picking the same set again does reload
    // them.
    connect(Combo1, &QComboBox::activated, this,
            ui::window_action([this](int index) { account_set_clicked(Combo1->itemText(index)); }));
    txtPassword->installEventFilter(this);
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action(this, &LoginWindow::confirm));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, [this] {
        // The flags are set before reject() because that ends exec() and the opener reads them
        // next. Leaving by Escape or the title bar does not pass here.
        cancelled_ = true;
        ok_ = false;
        reject();
    });
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the password box moves to OK; it does not press it.
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            uc_yes1->setFocus();
            // Returning true swallows the key, so neither the edit nor the dialog's own Enter
            // handling sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::load() {
    DTPicker1->setDate(QDate::currentDate());
    session_.load();
    Combo1->clear();
    for (const AccountSet& set : session_.account_sets()) Combo1->addItem(QString::fromStdString(set.name));
    // Adding items to an empty combo box makes Qt select the first one, so -1 has to be set
    // explicitly when no set is chosen. confirm() then sends an empty name, and check() asks for a
    // set.
    Combo1->setCurrentIndex(session_.chosen_account_set().empty()
                                ? -1
                                : Combo1->findText(QString::fromStdString(session_.chosen_account_set())));
    fill_users();
}

void LoginWindow::fill_users() {
    // Emptied first so that names of the set before do not stay. Three users then give index 2;
    // none gives -1, no selection, which confirm() sends as an empty name.
    TxtUserName->clear();
    for (const std::string& user : session_.users()) TxtUserName->addItem(QString::fromStdString(user));
    // The box shows the last name of the list.
    TxtUserName->setCurrentIndex(TxtUserName->count() - 1);
}

void LoginWindow::account_set_clicked(const QString& name) {
    // Returns no result: if the set is gone from ztgl the session keeps its previous users, and
    // the box is refilled with those.
    session_.choose_account_set(name.toStdString());
    fill_users();
}

void LoginWindow::refuse_work_date(const QString& typed) {
    ui::messages().info("工作日期 " + typed.toStdString() + " 不是有效的日期,请重新输入!");
    DTPicker1->setFocus();
    // With the refused text selected, the next typing replaces it.
    DTPicker1->line_edit()->selectAll();
}

void LoginWindow::confirm() {
    LoginRequest request;
    // An index of -1 is turned into an empty name, so that check() sees it as no choice.
    request.account_set = Combo1->currentIndex() >= 0 ? Combo1->currentText().toStdString() : std::string();
    request.user = TxtUserName->currentIndex() >= 0 ? TxtUserName->currentText().toStdString() : std::string();
    request.password = txtPassword->text().toStdString();
    // Stops before check(), so a refused date costs no database work and the password stays as
    // typed.
    if (!DTPicker1->commit()) return;
    const QDate date = DTPicker1->date();
    request.work_date = {date.year(), date.month(), date.day()};

    auto pending = session_.check(request);
    // The reason has already been shown by check(). The password is selected so that it can be
    // typed over for the next try.
    if (!pending) {
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    // Has to come between check and commit: it needs a verified login to compare with the running
    // values. If a window stays open, returning here drops the pending login with its connection,
    // and the old login goes on.
    if (catalog_ && !close_windows_for_login(context_, *pending, catalog_->registry())) return;
    // The pending login can be moved but not copied, because it owns its connection through a
    // unique_ptr.
    commit_login(context_, std::move(*pending));
    ok_ = true;
    accept();
}

}  // namespace morvantis::shell
