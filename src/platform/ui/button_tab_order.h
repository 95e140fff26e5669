#pragma once
// Tab reaches the push buttons of a window in the order the operator sees
// them: row by row from the top, each row from the left. A window adds its
// own buttons to a row its base class laid out (产生凭证 of the payment
// registers, 全部审核 and 全部反审核 of the voucher review), and Qt's Tab
// follows the order the controls were made in: those buttons came last, or
// not at all before the window's Tab went round. The buttons keep the places
// in the Tab order that buttons had; only their order among themselves
// follows the screen. The keyboard rules (keyboard_rules.h) put every
// window's buttons so when it is first shown.
class QWidget;

namespace morvantis::ui {

void order_buttons_by_place(QWidget& window);

}  // namespace morvantis::ui
