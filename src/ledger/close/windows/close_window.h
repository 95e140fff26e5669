#pragma once
// frmqmjs "财务期末结算" and frmnmjs "年末结算": one window for both closes,
// told which it is. A frame with a picture and the explanation, uc_yes1 to
// close (after the question), uc_exit1 to leave. It opens centred as a
// window of its own, modeless, and stays open after a close, a refusal or a
// No.
#include <QWidget>

#include "ledger/close/ledger_close.h"

class QGroupBox;
class QLabel;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::ledger {

inline constexpr const char* kMonthCloseWindow = "frmqmjs";
inline constexpr const char* kYearCloseWindow = "frmnmjs";

// What tells the two windows apart.
struct CloseWindowKind {
    const char* name;     // the window's name
    const char* caption;  // the window's title
    const char* frame;    // the frame's caption
    const char* text;     // Label1
    CloseOutcome (*close)(db::Connection&, const CloseVoucherStamp&);
};
const CloseWindowKind& month_close_window();
const CloseWindowKind& year_close_window();

class CloseWindow : public QWidget {
    Q_OBJECT
public:
    CloseWindow(const CloseWindowKind& kind, session::LoginContext& context, QWidget* parent = nullptr);

    // uc_yes1: asks kCloseQuestion; on Yes runs the close, then shows its
    // refusal or kCloseDoneMessage (after the commit).
    void run_close();

    QGroupBox* Frame1;
    QLabel* Image1;
    QLabel* Label1;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_exit1;

private:
    const CloseWindowKind& kind_;
    session::LoginContext& context_;
};

}  // namespace morvantis::ledger
