#pragma once
// `frmpzdd` ("登帐/反登帐"): posts every approved voucher to the ledger, or
// takes every posted voucher back, in one step each; its list shows the
// approved vouchers that posting will post, as they were when it opened.
// Both menu entries open the same window; the operator picks by button.
// Either step asks first, runs its service (ledger/vouchers/voucher_posting)
// and closes the window.
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace morvantis::session {
struct LoginContext;
}

namespace morvantis::ledger {

inline constexpr const char* kVoucherPostingWindowName = "frmpzdd";

class VoucherPostingWindow : public QWidget {
    Q_OBJECT
public:
    explicit VoucherPostingWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // Lists the approved vouchers' numbers.
    void load();
    // "确定要登帐吗？", then every approved voucher posted with the operator
    // as poster, and the window closes. No: nothing changes, it stays open.
    void post();
    // "确定要反登帐吗？", then every posted voucher back to approved with no
    // poster, and the window closes.
    void unpost();

    QLabel* Label1;
    QListWidget* List1;
    QPushButton* Command1;  // 登帐
    QPushButton* Command3;  // 反登帐
    QPushButton* Command2;  // 返回

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::ledger
