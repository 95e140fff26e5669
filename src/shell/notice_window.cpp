/*
 * Lays out the notice text above two buttons and records how the dialog was left. The first button
 * accepts and is the default, so Enter chooses it; the second sets cancelled_ and rejects, and the
 * caller reads that flag through cancelled().
 */
#include "shell/notice_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvantis::shell {

NoticeWindow::NoticeWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("frmbanquan");
    setWindowTitle("版权信息");
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("敬  告", this);
    QFont font = heading->font();
    font.setPointSize(16);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    layout->addWidget(new QLabel("   欢迎使用Morvantis软件系列产品：", this));
    layout->addWidget(new QLabel("   本软件为正版授权产品，受著作权法保护。", this));
    layout->addWidget(new QLabel("   请放心使用！", this));
    layout->addSpacing(8);
    layout->addWidget(new QLabel("   服务热线：400-800-6688", this));
    layout->addWidget(new QLabel("   服务邮箱：service@morvantis.cn", this));
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("我知道了", this);
    Command2 = new QPushButton("取    消", this);
    Command1->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the title bar's close button also end in a rejected result, so the result code
    // cannot tell them from this button; only the flag can.
    connect(Command2, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        reject();
    });
}

}  // namespace morvantis::shell
