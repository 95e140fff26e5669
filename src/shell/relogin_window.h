#pragma once
// frmrelogin, the exit window of the toolbar button "退出系统": end the
// program, log in again, or go back (Esc goes back too). Enter confirms the
// chosen option, on 确定 as on an option reached with the arrow keys. Modal
// to the whole program while it is up.
#include <QWidget>

class QLabel;
class QRadioButton;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::shell {


enum class ReloginChoice { ExitProgram, Relogin, Return };

class ReloginWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReloginWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The chosen option, tested in the order of the options.
    ReloginChoice choice() const;
    // The OK button.
    void confirm();

    QLabel* Label1;
    QLabel* Image1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    ui::PictureButton* uc_yes1;

private:
    session::WindowCatalog& catalog_;
};

// The login again, modal, for the running program. Its cancel button ends
// the program; closing it otherwise leaves the running login as it was.
void run_relogin(session::WindowCatalog& catalog);

}  // namespace morvantis::shell
