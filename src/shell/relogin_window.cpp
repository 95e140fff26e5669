#include "platform/ui/window_action.h"
#include "shell/relogin_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/picture_button.h"
#include "platform/ui/document_background.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_keys.h"
#include "session/account_windows.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "session/window_catalog.h"

namespace morvantis::shell {

ReloginWindow::ReloginWindow(session::WindowCatalog& catalog, QWidget* parent) : QWidget(parent, Qt::Window), catalog_(catalog) {
    setObjectName("frmrelogin");
    setWindowTitle(QString());
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(236, 240, 246));
    setPalette(light);
    setAutoFillBackground(true);
    ui::set_document_background(*this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(glyph_icon("退", QColor(190, 50, 50), 48).pixmap(48, 48));
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addSpacing(12);

    auto* column = new QVBoxLayout;
    Label1 = new QLabel("操作选项:", this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    column->addWidget(Label1);
    Option1 = new QRadioButton("返回到WINDOWS操作系统", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("重新登陆本系统", this);
    Option2->setObjectName("Option2");
    Option3 = new QRadioButton("取消返回系统", this);
    Option3->setObjectName("Option3");
    Option1->setChecked(true);
    for (auto* o : {Option1, Option2, Option3}) column->addWidget(o);
    column->addSpacing(8);
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, this);
    uc_yes1->setObjectName("uc_yes1");
    column->addWidget(uc_yes1, 0, Qt::AlignRight);
    layout->addLayout(column);
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action(this, &ReloginWindow::confirm));
    // The window opens with the focus on 确定: Enter confirms the chosen
    // option at once, the arrow keys and Tab reach the options. On an
    // option chosen with the arrow keys, Enter confirms it as 确定 does.
    uc_yes1->setFocus();
    ui::set_default_button(*this, *uc_yes1->Command1);
    // Esc goes back as the option 取消返回系统 does: the window closes and
    // nothing changes.
    ui::set_escape_action(*this, [this] { close(); });
    // While the program's end or a new login is being decided, the windows
    // behind take no clicks nor keys: modal to the whole program, which
    // keeps them out also where no window manager does.
    setWindowModality(Qt::ApplicationModal);
}

ReloginChoice ReloginWindow::choice() const {
    if (Option1->isChecked()) return ReloginChoice::ExitProgram;
    if (Option2->isChecked()) return ReloginChoice::Relogin;
    return ReloginChoice::Return;
}

void ReloginWindow::confirm() {
    switch (choice()) {
    case ReloginChoice::ExitProgram:
        // At once, once the child windows let go of their unsaved changes:
        // the main window's closing steps do not run.
        if (session::close_account_windows(catalog_.registry(), {ui::kSoftwareTitle, "", "", ""}))
            QCoreApplication::quit();
        break;
    case ReloginChoice::Relogin: {
        session::WindowCatalog* catalog = &catalog_;
        close();
        QTimer::singleShot(0, qApp, ui::window_action([catalog] { run_relogin(*catalog); }));
        break;
    }
    case ReloginChoice::Return: close(); break;
    }
}

void run_relogin(session::WindowCatalog& catalog) {
    LoginWindow login(catalog.context(), &catalog, ui::opening_window());
    login.load();
    login.exec();
    if (login.cancelled()) QCoreApplication::quit();
}

}  // namespace morvantis::shell
