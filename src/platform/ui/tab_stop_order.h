#pragma once
// Tab goes once round every control of a window in the order the operator
// sees them: row by row from the top, each row from the left, and from the
// last back to the first. Qt's Tab follows the order the controls were made
// in: a window that adds its own buttons to a row its base class laid out
// (产生凭证 of the payment registers, 全部审核 and 全部反审核 of the voucher
// review) had them come last, after the fields and lists below them, or not
// at all before the window's Tab went round.
//
// A control that gives its focus to one inside it (a picture button to its
// push button, a grid to its table) moves with that one: Qt's Tab stops at
// the control around it where that one stands in the order, so one left
// behind made a second stop on the same button and cut the ring short (Tab
// never came back to 新增). The keyboard rules (keyboard_rules.h) order every
// window so when it is first shown.
class QWidget;

namespace morvantis::ui {

void order_tab_stops_by_place(QWidget& window);

}  // namespace morvantis::ui
