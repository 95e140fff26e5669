#pragma once
// Tab reaches the push buttons of a window in the order the operator sees
// them: row by row from the top, each row from the left, one after another.
// A window adds its own buttons to a row its base class laid out (产生凭证
// of the payment and salary registers, 全部审核 and 全部反审核 of the voucher
// review), and Qt's Tab follows the order the controls were made in: those
// buttons came last, after the fields and lists below them, or not at all
// before the window's Tab went round. The buttons take their Tab stops
// together, in screen order, where the first of them stood; the other
// controls keep the order the window gave them. In the registers Tab thus
// goes once round the buttons, the list and the amount.
//
// A control that gives its focus to a button inside it (a picture button to
// its push button) moves with that button: Qt's Tab stops at the control
// around it where that one stands in the order, so one left behind made a
// second stop on the same button and cut the ring short (Tab never came back
// to 新增). The keyboard rules (keyboard_rules.h) order every window so when
// it is first shown.
class QWidget;

namespace morvantis::ui {

void order_buttons_by_place(QWidget& window);

}  // namespace morvantis::ui
