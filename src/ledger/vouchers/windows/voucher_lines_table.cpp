/*
 * Draws the state of a line editor in a table and passes the operator's clicks and keys back to
 * it. A click or key calls the editor, which answers with a step; apply() puts the text in the
 * box, redraws the lines, announces the step and moves the keyboard last. The lines, the current
 * cell and the box's visibility belong to the editor, and the table copies them on each refresh.
 * The editor is held by reference and has to outlive the table.
 */
#include "ledger/vouchers/windows/voucher_lines_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "ledger/vouchers/voucher_line_editor.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_keys.h"

namespace morvantis::ledger {

namespace voucher_lines_table_detail {

// The position in this list is the column's index, so a new column needs its caption at the same
// place. A list that is too short still compiles and leaves null captions at the end.
const char* const kVoucherColumnCaptions[kVoucherColumnCount] = {
    "序号", "科   目", "摘    要", "借J/贷D", "原始金额", "借方金额", "贷方金额", "数量", "单价", "外币", "汇率", "科目名称"};

}  // namespace voucher_lines_table_detail

VoucherLinesTable::VoucherLinesTable(VoucherLineEditor& editor, QWidget* parent)
    : QTableWidget(0, kVoucherColumnCount, parent), editor_(editor) {
    setObjectName("MSF1");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(ui::twips_to_pixels(300));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's minimum width would widen narrow columns beyond the widths set for
    // them.
    horizontalHeader()->setMinimumSectionSize(0);
    QStringList captions;
    for (const char* caption : voucher_lines_table_detail::kVoucherColumnCaptions) captions << QString::fromUtf8(caption);
    setHorizontalHeaderLabels(captions);

    // A child of the viewport, so the rectangles visualRect() gives can be used for the box
    // without conversion.
    txtmove = new QLineEdit(viewport());
    txtmove->setObjectName("txtmove");
    txtmove->hide();
    txtmove->installEventFilter(this);
    connect(this, &QTableWidget::cellClicked, this,
            ui::window_action([this](int row, int column) { click_cell(row, column); }));
}

void VoucherLinesTable::set_column_widths(const VoucherColumnWidths& widths) {
    for (int column = 0; column < kVoucherColumnCount; ++column) {
        const int width = ui::twips_to_pixels(widths[static_cast<std::size_t>(column)]);
        // The test is on the converted width, so a width that comes to 0 pixels hides its column
        // as well. A later call with a real width shows it again.
        setColumnHidden(column, width == 0);
        if (width > 0) setColumnWidth(column, width);
    }
}

void VoucherLinesTable::refresh() {
    const auto& lines = editor_.lines();
    // Rows are added or dropped before the cells are visited; Qt deletes the items of dropped
    // rows. Cells that remain keep their item and alignment and get a new text only where it
    // differs.
    setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < kVoucherColumnCount; ++column) {
            const QString text = QString::fromStdString(lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            if (auto* cell = item(row, column)) {
                if (cell->text() != text) cell->setText(text);
            } else {
                auto* added = new QTableWidgetItem(text);
                // The amounts, quantity and price read from the right.
                if (column >= kCurrencyAmountColumn && column <= kPriceColumn)
                    added->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                setItem(row, column, added);
            }
        }
    // The editor may stand on no line, or on one outside the table, and then the highlight is left
    // alone. Setting the cell in code raises no cellClicked, so this does not lead back into
    // click_cell().
    if (editor_.line() >= 0 && editor_.line() < rowCount()) setCurrentCell(editor_.line(), editor_.column());
    place_box();
}

void VoucherLinesTable::place_box() {
    if (!editor_.visible() || editor_.line() < 0 || editor_.line() >= rowCount()) {
        txtmove->hide();
        return;
    }
    // Scrolling comes first because visualRect() depends on the scroll position; measured earlier,
    // the box could land on the wrong cell.
    scrollTo(model()->index(editor_.line(), editor_.column()));
    txtmove->setGeometry(visualRect(model()->index(editor_.line(), editor_.column())));
    txtmove->show();
    txtmove->raise();
}

// The order matters: the box gets its text before refresh() shows it, step_applied() goes out once
// the lines are drawn, and the focus moves last, when the box is visible and can take it.
void VoucherLinesTable::apply(const EditorStep& step) {
    if (step.placed) {
        txtmove->setText(QString::fromStdString(editor_.text()));
        // Either the whole text is selected, so typing replaces it, or the caret goes behind the
        // first character: position 1 in "1200", position 0 in an empty box.
        if (step.whole)
            txtmove->selectAll();
        else
            txtmove->setCursorPosition(std::min<int>(1, static_cast<int>(txtmove->text().size())));
    }
    refresh();
    Q_EMIT step_applied();
    switch (step.focus) {
    case EditorStep::Focus::Editor:
        if (editor_.visible()) txtmove->setFocus();
        break;
    case EditorStep::Focus::AddLineButton: Q_EMIT last_line_finished(); break;
    case EditorStep::Focus::Unchanged: break;
    }
}

void VoucherLinesTable::click_cell(int line, int column) {
    // A box left somewhere else keeps nothing that was not entered.
    apply(editor_.click(line, column));
}

void VoucherLinesTable::press_key(int key, bool auto_repeat) {
    if (!editor_.visible()) return;
    // The editor learns what was typed only here, so this has to come before the switch; otherwise
    // Enter or an arrow would work on the old text.
    editor_.set_text(txtmove->text().toStdString());
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: apply(editor_.enter()); break;
    case Qt::Key_Backtab: apply(editor_.back()); break;
    case Qt::Key_Escape:
        // An empty result means the editor had nothing to take back.
        if (auto step = editor_.escape())
            apply(*step);
        else
            // Nothing typed to drop: Esc is the window's (it asks about the
            // input not saved, or closes), the box left as it stands.
            ui::press_window_key(*txtmove, true, auto_repeat);
        break;
    case Qt::Key_Up: apply(editor_.up()); break;
    case Qt::Key_Down: apply(editor_.down()); break;
    default: break;
    }
}

void VoucherLinesTable::keyPressEvent(QKeyEvent* event) {
    QTableWidget::keyPressEvent(event);
    const int line = currentRow();
    const int column = currentColumn();
    if (!editor_.visible() || line < 0 || column < 0) return;
    if (line != editor_.line() || column != editor_.column())
        ui::run_window_action([this, line, column] { click_cell(line, column); });
}

bool VoucherLinesTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtmove) {
        if (event->type() == QEvent::FocusIn) {
            // The event is not consumed, so the box still handles its own focus.
            editor_.focus_received();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            int key = press->key();
            // Tab and Shift+Tab move the box, never the table's current cell
            // alone: the highlight and the box stay on one cell.
            if (key == Qt::Key_Tab && (press->modifiers() & Qt::ShiftModifier)) key = Qt::Key_Backtab;
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down) {
                // The action gets copies of the key and the repeat flag, not the event, which is
                // valid only while Qt delivers it.
                const bool auto_repeat = press->isAutoRepeat();
                ui::run_window_action([this, key, auto_repeat] { press_key(key, auto_repeat); });
                // Consumed, so neither the box nor Qt's focus movement acts on the key a second
                // time. Other keys go on to the box as typing.
                return true;
            }
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

}  // namespace morvantis::ledger
