#pragma once
// The lines grid of the voucher windows (MSF1) with its line editor
// (txtmove): a table that takes no typing of its own and a text box laid
// over one cell at a time. The table only shows the editor's lines and
// box and hands it the operator's clicks and keys (Enter, Tab, Shift+Tab,
// Esc, Up, Down); what a key does is the editor's (voucher_line_editor.h),
// but for an Esc with nothing typed, which goes to the window's own Esc
// (window_keys.h). When the last line is finished the table says so, for
// the window's add-line button.
#include <QTableWidget>

#include "ledger/vouchers/voucher_grid.h"

class QLineEdit;

namespace morvantis::ledger {

class VoucherLineEditor;
struct EditorStep;

class VoucherLinesTable : public QTableWidget {
    Q_OBJECT
public:
    VoucherLinesTable(VoucherLineEditor& editor, QWidget* parent = nullptr);

    void set_column_widths(const VoucherColumnWidths& widths);
    // Draws the editor's lines, its current cell and its box.
    void refresh();
    // Draws, then carries out what the step asks.
    void apply(const EditorStep& step);

    // What the operator does, as the widgets raise it (and tests call).
    void click_cell(int line, int column);
    void press_key(int key, bool auto_repeat = false);
    // The box shows the editor's text with the caret after its first
    // character.
    QLineEdit* txtmove;

Q_SIGNALS:
    // The last line is done: the editor hid itself, the add-line button's turn.
    void last_line_finished();
    // An editor step has been drawn: a cell may hold a new amount.
    void step_applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The table's own keys (its arrows, after a click left the keyboard
    // in it) take the editor along, as a click on the cell reached would:
    // the highlight never leaves the editor's cell.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place_box();

    VoucherLineEditor& editor_;
};

}  // namespace morvantis::ledger
