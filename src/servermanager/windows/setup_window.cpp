/*
 * Lays out the back-end setup dialog from the login context and hands its buttons' work to the
 * operations in setup_window_actions. Both handlers follow one order: start the progress panel,
 * run the operation on the text of the server name box, stop the panel, then refill that box from
 * the context, which the operation may have changed. A successful confirm closes the dialog, while
 * recreate leaves it open whatever the outcome.
 */
#include "platform/ui/window_action.h"
#include "servermanager/windows/setup_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/text.h"
#include "platform/db/connection_string.h"
#include "platform/ui/progress_panel.h"
#include "servermanager/windows/manager_window_style.h"
#include "servermanager/windows/setup_window_actions.h"

namespace morvantis::servermanager {

SetupWindow::SetupWindow(session::LoginContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("FrmSearchServer");
    setWindowTitle("Morvantis后台设置");
    QWidget* frame = dress_manager_window(*this, "Morvantis后台设置");
    // The cast is unchecked: it relies on dress_manager_window giving the frame a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());

    auto* fields = new QGridLayout;
    const char* captions[] = {"服务器类型:", "服务器名称:", "主数据名称:"};
    // The server's password, if its URI has one, stays in the configuration
    // file: the box shows the URI without it, and taking the box's text as
    // shown keeps the configured one (take_server_name).
    const std::string values[] = {trim(context.server_type), db::server_for_display(trim(context.server_name)),
                                  trim(context.database_name)};
    // The row number is also the index into Text1, so the server name must stay in row 1: confirm,
    // recreate and show_server_taken read or write Text1[1].
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], frame);
        auto* text = new QLineEdit(QString::fromStdString(values[i]), frame);
        text->setObjectName(QString("Text1_%1").arg(i));
        text->setMinimumWidth(260);
        text->setEnabled(i == 1);
        fields->addWidget(label, i, 0);
        fields->addWidget(text, i, 1);
        Label1.push_back(label);
        Text1.push_back(text);
    }
    layout->addLayout(fields);

    auto* modes = new QGroupBox("新建模式", frame);
    modes->setObjectName("Frame4");
    auto* modes_layout = new QHBoxLayout(modes);
    Option1 = new QRadioButton("模式一", modes);
    Option2 = new QRadioButton("模式二", modes);
    Option3 = new QRadioButton("模式三", modes);
    // Checked from the start, so one mode is always chosen; the three buttons share a parent,
    // which makes them exclusive.
    Option3->setChecked(true);
    for (auto* o : {Option1, Option2, Option3}) modes_layout->addWidget(o);
    layout->addWidget(modes);

    auto* separator = new QFrame(frame);
    separator->setObjectName("Frame2");
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);

    progress_ = new ui::ProgressPanel(frame);
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("新建(&A)", frame);
    Command1->setVisible(false);
    Command1->setEnabled(false);
    Command2 = new QPushButton("确定(&Y)", frame);
    Command4 = new QPushButton("新建(&B)", frame);
    Command3 = new QPushButton("退出(&E)", frame);
    buttons->addStretch();
    for (auto* b : {Command1, Command2, Command4, Command3}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(Command2, &QPushButton::clicked, this, ui::window_action(this, &SetupWindow::confirm));
    connect(Command4, &QPushButton::clicked, this, ui::window_action(this, &SetupWindow::recreate));
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
}

void SetupWindow::confirm() {
    progress_->start();
    auto outcome = confirm_server(context_, Text1[1]->text().toStdString(), progress_shown_in(*progress_));
    progress_->stop();
    // Runs after a refusal too, since the typed name is stored before the server type is checked.
    show_server_taken();
    if (outcome == SetupOutcome::Succeeded) accept();
}

void SetupWindow::recreate() {
    progress_->start();
    // The last branch needs no test of Option3: with the first two unchecked, it is the one left.
    RestoreMode mode = Option1->isChecked() ? RestoreMode::One
                       : Option2->isChecked() ? RestoreMode::Two
                                              : RestoreMode::Three;
    recreate_main_database(context_, Text1[1]->text().toStdString(), mode, progress_shown_in(*progress_));
    // After a success tell_setup_report has already stopped the panel, before its message; for
    // other outcomes this is the stop.
    progress_->stop();
    show_server_taken();
}

void SetupWindow::show_server_taken() {
    // Built by the same expression that take_server_name compares with, so an untouched box is
    // recognised as the configured name.
    Text1[1]->setText(QString::fromStdString(db::server_for_display(trim(context_.server_name))));
}

}  // namespace morvantis::servermanager
