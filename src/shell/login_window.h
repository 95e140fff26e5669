#pragma once
// frmLogin, the login window: account set, user, password and working date.
// It is shown modal by the start-up and by the re-login; its flag ok() tells
// the opener whether the login succeeded. The checks live in LoginSession;
// the login values change only when a login succeeds.
#include <QDialog>

#include "shell/login.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::shell {

class WorkDateEdit;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    // `catalog` is the running program's when the login is a re-login (the
    // windows open on the old account set close before another set is
    // logged in); nullptr at start-up.
    LoginWindow(session::LoginContext& context, session::WindowCatalog* catalog, QWidget* parent = nullptr);

    // The load: the configuration file, the account sets and the default
    // set's users; the working date starts at today.
    void load();
    // The OK button. A typed working date that does not exist is refused
    // first, with its message; nothing is logged in.
    void confirm();

    bool ok() const { return ok_; }
    // True when the window was left with its cancel button (which ends the
    // program); closing it in any other way leaves this false.
    bool cancelled() const { return cancelled_; }
    LoginSession& session() { return session_; }

    QLabel* Label1;
    QLabel* Label3;
    QLabel* lblLabels[4];
    QComboBox* Combo1;
    QComboBox* TxtUserName;
    QLineEdit* txtPassword;
    WorkDateEdit* DTPicker1;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;
    QLabel* Image1;
    QWidget* Picture1;
    QLabel* Label2;
    QLabel* Label4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_users();
    void account_set_clicked(const QString& name);
    void refuse_work_date(const QString& typed);

    session::LoginContext& context_;
    session::WindowCatalog* catalog_;
    LoginSession session_;
    bool ok_ = false;
    bool cancelled_ = false;
};

}  // namespace morvantis::shell
