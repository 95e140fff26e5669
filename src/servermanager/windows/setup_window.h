#pragma once
// FrmSearchServer, the back-end setup window: server type, server name and
// main database name; OK tests the main database, 新建(&B) re-creates it.
// Both programs show it; it accepts after a successful OK.
#include <QDialog>
#include <vector>

#include "session/login_context.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morvantis::ui {
class ProgressPanel;
}

namespace morvantis::servermanager {

class SetupWindow : public QDialog {
    Q_OBJECT
public:
    SetupWindow(session::LoginContext& context, QWidget* parent = nullptr);

    std::vector<QLabel*> Label1;
    std::vector<QLineEdit*> Text1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command1;  // attach: hidden and disabled
    QPushButton* Command2;  // 确定(&Y)
    QPushButton* Command3;  // 退出(&E)
    QPushButton* Command4;  // 新建(&B)

    void confirm();
    void recreate();

private:
    // The server name box shows the name taken, without a password.
    void show_server_taken();

    session::LoginContext& context_;
    ui::ProgressPanel* progress_;
};

}  // namespace morvantis::servermanager
