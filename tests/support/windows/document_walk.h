#pragma once
// A clerk's way through a business document window, as the keyboard takes
// it: the window opened from its menu entry (the right checked), 新增 and
// its question, header fields typed key by key and left by Enter or by a
// click into the next one, the lines typed cell by cell with Enter (the
// last cell's Enter asking for the next line), the buttons pressed, the
// arrows clicked. Keys go to the widget that has the focus, as typing
// delivers them (without the window system, so offscreen too); the
// questions are answered from the scripted messages. For the benchmark of
// the round trips of a document (bench/bench_document_round_trips) and the
// tests that pin them; it asserts nothing itself.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <string>
#include <utility>
#include <vector>

#include "documents/windows/business_document_window.h"
#include "kinds/document_kind.h"
#include "platform/ui/grid.h"
#include "platform/ui/link_label.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "session/window_catalog.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {

class DocumentWalk {
public:
    DocumentWalk(session::WindowCatalog& catalog, ui::ScriptedMessages& messages)
        : catalog_(catalog), messages_(messages) {}

    // The kind's window through its menu entry; null when it did not open.
    documents::BusinessDocumentWindow* open(const kinds::DocumentKind& kind) {
        if (!catalog_.run_function(kind.kind, kind.form)) return nullptr;
        window_ = qobject_cast<documents::BusinessDocumentWindow*>(catalog_.registry().find(kind.form));
        if (!window_) return nullptr;
        QWidget* top = window_->window();
        top->show();
        top->activateWindow();
        settle();
        return window_;
    }
    documents::BusinessDocumentWindow& window() { return *window_; }

    // 新增 → 否: a new document; its number.
    std::string new_document() {
        messages_.answers.push_back(ui::Answer::No);
        press(*controls().add_record1);
        return window_->text_of_caption("单号");
    }
    // 新增 → 是: a new line.
    void new_line() {
        messages_.answers.push_back(ui::Answer::Yes);
        press(*controls().add_record1);
    }

    // Header field `caption` clicked, `text` typed into it key by key, and
    // left by Enter (its typed lookup) or not at all (the next click leaves it).
    enum class Ending { Enter, None };
    void type_header_field(const std::string& caption, const std::string& text, Ending ending) {
        QLineEdit* field = header_field(caption);
        if (!field) return;
        field->setFocus(Qt::MouseFocusReason);
        settle();
        field->selectAll();
        type_text(*field, text);
        if (ending == Ending::Enter) key(*focused(), Qt::Key_Return);
        settle();
    }
    // One keystroke more in header field `caption` (its focus kept).
    void type_header_key(const std::string& caption, const std::string& character) {
        if (QLineEdit* field = header_field(caption)) type_text(*field, character);
        settle();
    }

    // The goods code cell of line `row` clicked, `code` typed and Enter:
    // the line filled, the next editable cell's editor open.
    void type_code(int row, const std::string& code) {
        ui::Grid& grid = *controls().vsgrid1;
        grid.set_current(row, 0);
        grid.open_editor(row, 0);
        settle();
        if (QWidget* editor = focused()) {
            type_text(*editor, code);
            key(*editor, Qt::Key_Return);
        }
        settle();
    }
    // `text` typed into the open cell editor over what it holds, ended by
    // Enter (the walk to the next editable cell), by Enter on the last cell
    // (the question for a new line, answered 是) or by Tab.
    enum class CellEnding { Enter, EnterNewLine, Tab };
    void type_cell(const std::string& text, CellEnding ending) {
        QWidget* editor = focused();
        if (!editor) return;
        if (QLineEdit* box = qobject_cast<QLineEdit*>(editor)) box->selectAll();
        type_text(*editor, text);
        if (ending == CellEnding::EnterNewLine) messages_.answers.push_back(ui::Answer::Yes);
        key(*editor, ending == CellEnding::Tab ? Qt::Key_Tab : Qt::Key_Return);
        settle();
    }
    // A whole line so: its code, then each of `cells`, the last one's Enter
    // asking for the next line unless `last` (then it is left by Tab).
    void type_line(int row, const std::string& code, const std::vector<std::string>& cells, bool last) {
        type_code(row, code);
        for (std::size_t i = 0; i < cells.size(); ++i)
            type_cell(cells[i], i + 1 < cells.size() ? CellEnding::Enter
                                : last                ? CellEnding::Tab
                                                      : CellEnding::EnterNewLine);
    }

    // 存盘.
    void save() { press(*controls().uc_save1); }
    // 入帐, its question answered 是.
    void post() {
        messages_.answers.push_back(ui::Answer::Yes);
        if (QPushButton* button = controls().uc_rz1) button->click();
        settle();
    }
    // ← and →.
    void previous() { click(*controls().Image1); }
    void next() { click(*controls().Image2); }
    // The window closed (what it holds let go without a question).
    void close() {
        if (!window_) return;
        window_->let_unsaved_changes_go();
        window_->close();
        settle();
        window_ = nullptr;
    }

private:
    forms::DocumentWindowControls controls() { return forms::controls_of(*window_); }
    QLineEdit* header_field(const std::string& caption) {
        const int slot = window_->slot_of_caption(caption);
        return slot < 0 ? nullptr : window_->findChild<QLineEdit*>(QString("Text1_%1").arg(slot));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static void key(QWidget& widget, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &release);
    }
    static void type_text(QWidget& widget, const std::string& text) {
        for (const QChar character : QString::fromStdString(text)) {
            const int code = character.isLetterOrNumber() && character.unicode() < 128
                                 ? QChar(character).toUpper().unicode()
                                 : 0;
            key(widget, code, QString(character));
        }
    }
    static void press(ui::PictureButton& button) {
        button.Command1->click();
        settle();
    }
    static void click(QLabel& label) {
        if (auto* link = qobject_cast<ui::LinkLabel*>(&label)) emit link->clicked();
        settle();
    }

    session::WindowCatalog& catalog_;
    ui::ScriptedMessages& messages_;
    documents::BusinessDocumentWindow* window_ = nullptr;
};

}  // namespace morvantis::testing
