/*
 * Builds the about box completely in its constructor; afterwards its only behaviour is to close.
 * The panel Picture1 fills the window through an outer layout without margins, and holds a row
 * with the picture on the left and a column of texts and the button on the right. The widgets
 * belong to the window through their Qt parents, so the public pointers are valid only while it
 * lives.
 */
#include "shell/about_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/picture_button.h"
#include "platform/ui/window_keys.h"
#include "platform/ui/document_background.h"
#include "shell/main_window.h"

namespace morvantis::shell {

// Qt::Window keeps this a separate window even when a parent is given; without it the box would be
// drawn inside the parent.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmAbout");
    setWindowTitle(QString());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    // A child widget does not paint its palette's Window colour unless told to, so the colour set
    // below depends on this.
    Picture1->setAutoFillBackground(true);
    QPalette light = Picture1->palette();
    light.setColor(QPalette::Window, QColor(240, 244, 250));
    Picture1->setPalette(light);
    ui::set_document_background(*Picture1);
    outer->addWidget(Picture1);

    auto* layout = new QHBoxLayout(Picture1);
    layout->setContentsMargins(20, 18, 20, 16);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName("Image1");
    Image1->setPixmap(glyph_icon("M", QColor(31, 78, 140), 64).pixmap(64, 64));
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addSpacing(14);

    // Created without a parent; addLayout further down hands it to the row, which then owns it.
    auto* column = new QVBoxLayout;
    Label1 = new QLabel("关于 Morvantis管理系统", Picture1);
    Label1->setObjectName("Label1");
    QFont title = Label1->font();
    title.setPointSize(15);
    title.setBold(true);
    Label1->setFont(title);
    Label2 = new QLabel("欢迎使用Morvantis软件", Picture1);
    Label2->setObjectName("Label2");
    Label3 = new QLabel("Morvantis软件", Picture1);
    Label3->setObjectName("Label3");
    column->addWidget(Label1);
    column->addSpacing(6);
    column->addWidget(Label2);
    column->addWidget(Label3);
    column->addSpacing(8);
    const char* notices[] = {"本软件受著作权法保护，未经许可不得复制或传播。", "服务热线：400-800-6688",
                             "服务邮箱：service@morvantis.cn"};
    // Numbering goes on after Label3, so the three notices become Label4 to Label6; they have no
    // members and can be found only by object name.
    int n = 4;
    for (const char* text : notices) {
        auto* label = new QLabel(text, Picture1);
        label->setObjectName(QString("Label%1").arg(n++));
        label->setStyleSheet("color: #505050;");
        column->addWidget(label);
    }
    column->addSpacing(10);
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, Picture1);
    uc_yes1->setObjectName("uc_yes1");
    column->addWidget(uc_yes1, 0, Qt::AlignRight);
    layout->addLayout(column);
    // Closing deletes the window only if WA_DeleteOnClose is set, which this constructor does not
    // do.
    connect(uc_yes1, &ui::PictureButton::pressed, this, &QWidget::close);
    // Esc closes the box, as its one button does.
    ui::set_escape_button(*this, *uc_yes1->Command1);
}

}  // namespace morvantis::shell
