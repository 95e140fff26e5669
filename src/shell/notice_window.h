#pragma once
// frmbanquan, the notice shown before the login.
#include <QDialog>

class QPushButton;

namespace morvantis::shell {

class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(QWidget* parent = nullptr);
    // True when the operator chose "取    消", which ends the program;
    // closing the window in any other way lets the start-up go on.
    bool cancelled() const { return cancelled_; }

    QPushButton* Command1;  // 我知道了
    QPushButton* Command2;  // 取    消

private:
    bool cancelled_ = false;
};

}  // namespace morvantis::shell
