/*
 * Lays out the password form at fixed pixel positions on the panel frame1 and re-centres that
 * panel whenever the window changes size. The company name and current password are read from the
 * login context once, during construction; confirming hands the two new entries to change_password
 * with the same context. That context is held by reference and must outlive the window.
 */
#include "platform/ui/window_action.h"
#include "shell/change_password_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"
#include "shell/password_change.h"

namespace morvantis::shell {

ChangePasswordWindow::ChangePasswordWindow(session::LoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("frmchangepassword");
    setWindowTitle("更改口令");
    // The window is still hidden, so Qt delays the resize event until it is shown; resizeEvent
    // uses frame1, which does not exist yet here.
    resize(480, 330);

    frame1 = new QWidget(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(0, 0, 380, 250);
    frame1->setAutoFillBackground(true);
    QPalette panel = frame1->palette();
    panel.setColor(QPalette::Window, QColor(248, 249, 252));
    frame1->setPalette(panel);

    lbtitle = new QLabel(QString::fromStdString(trim(context_.company_name) + "更改口令"), frame1);
    lbtitle->setObjectName("lbtitle");
    QFont title = lbtitle->font();
    title.setPointSize(15);
    title.setBold(true);
    lbtitle->setFont(title);
    lbtitle->setStyleSheet("color: #c00000;");
    // The label needs its final size before it is centred: a 200 pixel title on the 380 pixel
    // panel starts at 90.
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, 14);

    const char* captions[] = {"原口令", "新口令", "确认口令"};
    // Rows stand 42 pixels apart, at 70, 112 and 154; the last ends at 180, above the buttons at
    // 205.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], frame1);
        label->setObjectName(QString("Label1_%1").arg(i));
        label->setGeometry(50, 70 + i * 42, 80, 26);
        auto* text = new QLineEdit(frame1);
        text->setObjectName(QString("Text1_%1").arg(i));
        text->setEchoMode(QLineEdit::Password);
        text->setStyleSheet("lineedit-password-character: 42;");
        text->setGeometry(140, 70 + i * 42, 190, 26);
        // The index follows the captions, and confirm() relies on it: 1 is the new password, 2 its
        // confirmation.
        Text1.push_back(text);
    }
    Text1[0]->setText(QString::fromStdString(context_.current_password));

    uc_yes1 = ui::make_face_button(ui::ButtonFace::Yes, frame1);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->move(90, 205);
    uc_cancel1 = ui::make_face_button(ui::ButtonFace::Exit, frame1);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->move(216, 205);
    connect(uc_yes1, &QPushButton::clicked, this, ui::window_action(this, &ChangePasswordWindow::confirm));
    connect(uc_cancel1, &QPushButton::clicked, this, [this] { ui::close_window(this); });

    ui::set_document_background(*this);
}

void ChangePasswordWindow::confirm() {
    change_password(context_, Text1[1]->text().toStdString(), Text1[2]->text().toStdString());
}

void ChangePasswordWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centred across, and half of 200 twips above the middle. At a width of 480 the panel starts
    // at (480 - 380) / 2 = 50; below 380 the position turns negative and both sides are cut off.
    frame1->move((width() - frame1->width()) / 2,
                 (height() - frame1->height() - ui::twips_to_pixels(200)) / 2);
}

}  // namespace morvantis::shell
