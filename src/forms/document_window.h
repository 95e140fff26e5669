#pragma once
// The window of a header-and-lines document, shared by every document kind:
// the panel `frame1` with the title, the header slots (caption `Label1(i)`,
// value `Text1(i)`, lookup button `Command1(i)`) laid out from the header
// table's field rows, the lines grid `vsgrid1` over the lines data control
// `Adodc1` (the kind's line procedure for the document on screen), the
// header data control `Adodc2`, and the buttons along the edges.
//
// It opens with no document, the focus on its first header field the clerk
// can type in; a new document, the browse list, the previous and next arrows
// and a pull put one on screen. Tab goes through the header fields in the
// order they stand, the lines grid in its place among them. The header
// fields run their rules as the operator types (the header formula on every
// change, the typed lookup on Enter, the pick list on the lookup button);
// the lines grid refuses read-only cells, runs the line formulas after every
// edit, and walks with Enter from the goods code to the next editable cell.
// What a kind does on save, delete, print, post and the like is its own
// window's (a subclass); the steps all kinds share are here.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/document_form.h"
#include "forms/field_slots.h"
#include "metadata/gridoption.h"
#include "platform/ui/unsaved_changes.h"

class QFrame;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::rules {
class RecordsetLines;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::forms {

enum class CodeEntry;

// Designed sizes and places, in twips.
inline constexpr int kDocumentPanelWidth = 11115;
inline constexpr int kDocumentPanelHeight = 6876;

class DocumentWindow : public QWidget, public FieldSlots<DocumentForm>, public ui::HoldsUnsavedChanges {
    Q_OBJECT
public:
    DocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // --- The steps every kind shares ---
    // The window's load: title, background, no document, header laid out
    // and emptied, read-only fields disabled.
    void open_without_document();
    // Points both data controls at `number` and shows its lines.
    void bind_document_recordsets(const std::string& number);
    // Captions and shows the slots of the shown header rows.
    void layout_document_header();
    // Writes the header record's values into the shown slots.
    void show_document_header();
    // The read-only rule on every laid-out header field.
    void apply_read_only_rules();
    // The new command: asks whether a new line or a new document is wanted
    // and makes it. Returns what was asked for, or nullopt on Cancel (and
    // on an archive, where both would write: the refusal alone is shown).
    enum class NewChoice { Line, Document };
    std::optional<NewChoice> add_document_or_line();
    // Before a command that would change the books asks or tells anything:
    // on an archive the refusal is shown alone (ui::tell_if_read_only), true.
    bool refused_as_read_only();
    // The header slot of a caption (the last one that carries it), -1 when none.
    int slot_of_caption(const std::string& caption) const;
    std::string text_of_caption(const std::string& caption) const;
    // The header slot that shows a header table column: the shown rows' slots, in their order.
    int slot_of_column(const std::string& column) const override;
    // The previous and next documents of the kind in number order.
    void show_previous_document();
    void show_next_document();

    const metadata::Layout& header_layout() const { return header_layout_; }
    const metadata::Layout& line_layout() const { return line_layout_; }
    // The last header slot the load-time rules run over.
    int last_field_index() const { return last_field_index_; }

    // --- DocumentForm ---
    const kinds::DocumentKind& document_kind() const override { return kind_; }
    session::LoginContext& context() override { return context_; }
    QWidget* widget() override { return this; }
    ui::DataControl& header_control() override { return *Adodc2; }
    ui::DataControl& lines_control() override { return *Adodc1; }
    ui::Grid& lines_grid() override { return *vsgrid1; }
    std::optional<std::string> document_number() override;
    void load_document(const std::string& number) override;
    void rebind_lines() override;
    void refresh_lines() override;
    // With the lines, the stored document's mark (stored_unchanged).
    void reread_lines_with_commit() override;
    void reread_document_with_commit() override;
    // The header on screen is the one saved, and the rows' mark of its
    // header and lines is the one read after that save
    // (db::Connection::rows_mark: changed by any write of a line or of the
    // header, by this window or any other client). One read, asked ahead
    // with mark_ahead to go with the round trip before.
    bool stored_unchanged() override;
    void mark_ahead();

    // --- RuleHost: the pick list over this window, the lines ---
    void show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                        const db::Params& params) override;
    rules::LineHost* lines() override;

    // --- The lines grid (grid column c shows line field c - 1; the handlers
    // take the grid's own columns, counted from 0 for line field 0) ---
    // Before a cell opens for editing: false refuses it.
    bool allow_cell_edit(int row, int column);
    // After an edited cell was stored: the line formulas of its column; a
    // code changed in the key column and left without Enter (Tab, a click)
    // then fills its line as Enter would when it names goods exactly.
    void after_cell_edit(int row, int column);
    // A cell's editor hands its text in: the line formulas of its column
    // computed on the line as typed, and the cell stored with what they
    // compute, in one write (a write of its own for each would cost the
    // server a round trip more); then what after_cell_edit does besides. A
    // goods code ended by Enter is stored as Enter stores it (trimmed, in
    // capitals), and what Enter's fill reads goes with that write
    // (prefetch_code_reads). False refuses the text, having said why.
    bool write_cell(int row, int column, const QString& text);
    // Enter ending an edit (or pressed on a cell): the goods lookup in the
    // key column, the walk to the next editable cell elsewhere. True when
    // the code typed in the key column found its goods and filled the line.
    bool enter_in_cell(int row, int column);
    // The browse button over the key column's current cell.
    void place_browse_button();

    // --- For the families and their steps ---
    // The title over the panel (the company and the kind), as shown.
    std::string document_title() const;
    // The caption beside the title that follows a run over many documents:
    // shows `text` and paints it at once, or only sets it.
    void show_run_caption(const std::string& text);
    void set_run_caption(const std::string& text);
    // Adds a link label to the links row (left to right), named `name`.
    QLabel* add_link(const QString& caption, const char* name);
    // The voucher button of a kind that makes its vouchers itself, where
    // the posting buttons of other kinds stand.
    QPushButton* add_voucher_button();
    // Lets `filter` see the events of the thin line above the buttons (a
    // hidden command's spot).
    void watch_button_line(QObject* filter);

    // True when the header on screen differs from the one last read or
    // saved, or from the one 新增 showed, or the lines of a new document
    // not saved yet hold something typed: a close asks whether to save it
    // first.
    bool has_unsaved_changes() const;
    // The document on screen is one 新增 stored and no save has stored
    // since: the window closed on it unsaved (its changes let go, or
    // nothing typed into it), it goes again with its lines.
    bool shows_unsaved_new_document() const;
    // Before a round of closes: the question, when the header on screen
    // has unsaved changes.
    ui::UnsavedChoice ask_before_closing() override;
    void let_unsaved_changes_go() override { changes_let_go_ = true; }

protected:
    // Fills the current line from the goods master for a typed code, as Enter
    // asks for it or as the clerk left the key cell; true when goods were
    // found.
    virtual bool fill_line_from_code(const std::string& code, CodeEntry entry) { return false; }
    // What that fill will read for `code`, asked for ahead
    // (db::Connection::prefetch), to go with the code's own write.
    virtual void prefetch_code_reads(const std::string& code) {}
    // The browse button: the kind's goods picker.
    virtual void open_goods_picker() {}
    // After the lines were bound to a document or the window resized: the
    // kind's look of the lines grid (its row-marker width, its hidden issue
    // cost column). A kind's window may add to it.
    virtual void after_lines_bound();
    // The new command as the kind runs it (the grid's Enter after the last
    // editable column runs it too).
    virtual void new_command();
    // The lookup button of header slot `slot`: the pick list of its field
    // rules. A kind's window may look some fields up its own way.
    virtual void header_lookup(int slot);
    // The save a close with unsaved changes offers: true when stored. A
    // kind's window that saves gives it.
    virtual bool save_for_close() { return false; }
    // The header on screen is what the store holds now (after a save): a
    // new document is a stored one from now on. The stored document's mark
    // is kept (read with the lines after the save, reread_lines_with_commit).
    void remember_saved_header();
    void closeEvent(QCloseEvent* event) override;
    // The posting buttons on the kinds that post.
    void add_posting_buttons();
    // The commands of the buttons every kind shares; `on_command` runs
    // `step` (as a window action) when the command's button is pressed.
    // Post and unpost have their buttons only after add_posting_buttons.
    enum class Command { Save, DeleteLine, Tidy, Print, Settings, SearchLines, BrowseDocuments, Post, Unpost };
    void on_command(Command command, std::function<void()> step);
    // Hides the links row when no link was added to it.
    void hide_empty_link_row();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    const kinds::DocumentKind& kind_;

private:
    // The controls, reached only through the operations above (tests reach
    // them through DocumentWindowControls).
    friend struct DocumentWindowControls;
    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;  // the lines
    ui::DataControl* Adodc2;  // the header
    ui::Grid* vsgrid1;
    QPushButton* cmdbrowse;
    ui::PictureButton* add_record1;
    ui::PictureButton* uc_save1;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_search1;
    ui::PictureButton* uc_exit1;
    ui::PictureButton* uc_option1;
    QPushButton* uc_datamodi1;
    QPushButton* unlook1;
    QPushButton* uc_rz1 = nullptr;   // post, on kinds that post
    QPushButton* uc_frz1 = nullptr;  // unpost
    QPushButton* uc_cspz1 = nullptr; // make the vouchers; hidden beside the posting buttons
    QLabel* Image1;  // previous document
    QLabel* Image2;  // next document
    QFrame* Frame2;  // the thin line above the buttons
    QFrame* Frame3;  // the links
    QLabel* lcaption;

    void build_header_slots();
    // The first header field the clerk can type in takes the focus.
    void focus_first_header_field();
    void build_buttons();
    void header_text_changed(int slot);
    void header_enter(int slot);
    // A header field typed in and left without Enter: Enter's exact match.
    void header_left(int slot);
    void apply_line_column_formats();
    // The lines grid's column widths, kept across a reading of the same
    // document's lines and put back when the same columns come back.
    void keep_column_widths();
    void restore_or_fit_column_widths();
    void move_to_neighbour(bool previous);
    // A line 新增 stored in document `number` (`stored`: as stored) shown
    // in the lines.
    void show_added_line(const std::string& number, const db::ResultSet& stored);
    // The header on screen is the one to compare with at a close.
    void remember_shown_header();
    // Whether the lines of a new document hold anything typed: other lines
    // than the one 新增 stored, or that line changed.
    bool lines_hold_input() const;
    // The values of the first line of the document on screen, as text.
    std::vector<std::string> first_line_texts() const;
    // The window closes: the new document on screen, its changes let go or
    // nothing typed into it, goes with its lines.
    void discard_new_document();
    void centre_panel();

    metadata::Layout header_layout_;
    metadata::Layout line_layout_;
    // The document the lines are bound to (trimmed), "" for none.
    std::string bound_number_;
    // The document 新增 stored in this window and no save has stored since,
    // while it stays on screen; "" for none.
    std::string unsaved_new_number_;
    // Its line as 新增 stored it.
    std::vector<std::string> new_document_line_;
    std::unique_ptr<rules::RecordsetLines> line_host_;
    std::vector<int> kept_column_widths_;
    QStringList kept_column_captions_;
    int link_left_ = 120;
    int last_field_index_ = 0;
    // The key that ended the last cell edit (13 for Enter), 0 once handled.
    int last_grid_key_ = 0;
    // The key column's text of a line as an edit of it began: what a left
    // edit compares with (row, text).
    std::pair<int, QString> key_before_edit_{-1, {}};
    // What after_cell_edit does once the rules of the cell have run: the
    // fill of a code left without Enter, the rows shown again.
    void after_cell_stored(int row, int column);
    // The header texts as last read or saved.
    std::vector<QString> saved_header_;
    // The statements of the stored document's mark, and the mark as the
    // last save left it (with the number it is of).
    std::vector<db::Connection::BatchStatement> mark_reads(const std::string& number) const;
    std::vector<db::ResultSet> read_mark(const std::string& number);
    std::optional<std::pair<std::string, std::vector<db::ResultSet>>> saved_mark_;
    // The changes on screen were let go in a round of closes: the close
    // that follows asks no more.
    bool changes_let_go_ = false;
    // The window was shown once: its first header field had the focus.
    bool opened_ = false;
};

// The header slot geometry of a window with `slots` slots: slot i stands in
// row i / 3 and column i % 3, rows 0-4 above the lines grid, 5-7 below.
struct SlotGeometry {
    int label_left, label_width, label_top;
    int text_left, text_width, text_top;
    int button_left, button_top;
};
SlotGeometry document_slot_geometry(int slot, int slot_count);

}  // namespace morvantis::forms
