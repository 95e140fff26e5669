#pragma once
// frmchangepassword, the operator's password change: old password (shown as
// typed at login), new password and its confirmation.
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::shell {


class ChangePasswordWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChangePasswordWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // The confirm button.
    void confirm();

    QLabel* lbtitle;
    QWidget* frame1;
    std::vector<QLineEdit*> Text1;
    QPushButton* uc_yes1;
    QPushButton* uc_cancel1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::shell
