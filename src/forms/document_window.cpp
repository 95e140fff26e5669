/*
 * Shows one stored document at a time as header fields around an editable grid of lines. Adodc2
 * holds the header row and Adodc1 the lines; binding points both at one number, and bound_number_
 * keeps it for the write checks and the unsaved tests. The table layouts decide which of the
 * prepared header slots appear, and field rules run on loading, typing, Enter, leaving and lookup.
 * Grid cells are stored as they are typed, while header texts stay on screen and are compared with
 * saved_header_. Opening a document must bind, lay out, show, apply rules and remember the header,
 * in that order.
 */
#include "forms/document_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "common/text.h"
#include "forms/document_busy.h"
#include "forms/field_leave.h"
#include "forms/goods_fill.h"
#include "forms/records/document_header.h"
#include "forms/records/document_lines.h"
#include "forms/records/document_navigation.h"
#include "forms/records/unsaved_document.h"
#include "forms/list_source.h"
#include "forms/number_field_guard.h"
#include "forms/pick_list_window.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/link_label.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/unsaved_changes.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "forms/rule_messages.h"
#include "rules/field_rules.h"
#include "platform/ui/document_background.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/room_layout.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::forms {

namespace {

// Every write of a line (a cell, a line the rules or the goods fill, a line
// deleted) checks under the document's lock that nobody posted it since the
// window read its header; a cell or a new line, that its header is still
// stored (another client's discard or tidy may have removed the document).
// A line deleted from a document that is gone leaves nothing behind.
void refuse_line_write(db::Connection& connection, const db::RowWrite& write, const kinds::DocumentKind& kind,
                       const std::string& number) {
    // Without a bound document there is no header to lock, so the write passes unchecked.
    if (number.empty()) return;
    if (write.kind == db::RowWrite::Kind::Delete) {
        if (kind.rules.locks_posted_lines)
            kinds::lock_unposted_document(connection, kind, number, kinds::kPostedNoDeleteMessage);
        return;
    }
    // Inserts and updates take the same lock and differ only in the messages, so the clerk reads
    // whether a new line or a changed cell was turned down.
    const bool insert = write.kind == db::RowWrite::Kind::Insert;
    kinds::lock_document_for_lines(connection, kind, number,
                                   insert ? kDocumentGoneNoNewLineMessage : kDocumentGoneNoSaveMessage,
                                   insert ? kinds::kPostedNoNewLineMessage : kinds::kPostedNoSaveMessage);
}

// The same for a cell, as the check that goes with its write.
std::optional<db::Connection::BatchStatement> line_write_check(db::Connection& connection,
                                                               const db::RowWrite& write,
                                                               const kinds::DocumentKind& kind,
                                                               const std::string& number) {
    // Only updates get a check sent along with the write. Inserts and deletes give nullopt here
    // and are covered by the branches of refuse_line_write.
    if (number.empty() || write.kind != db::RowWrite::Kind::Update) return std::nullopt;
    return kinds::lines_write_check(connection, kind, number, kind.rules.locks_posted_lines);
}

// These measures are twips, 1440 to the inch, and must go through the ui twips helpers before they
// reach Qt, which counts pixels.
constexpr int kTextHeight = 288;
constexpr int kButtonWidth = 396;
constexpr int kButtonHeight = 300;
// kGridTop does more than place the grid: build_header_slots uses it to tell the fields above the
// lines from those below, and resizeEvent passes it with kGridHeight as the band of the panel to
// stretch.
constexpr int kGridLeft = 195, kGridTop = 2880, kGridWidth = 10545, kGridHeight = 2025;
constexpr int kBrowseButtonWidth = 300;
// Between a header caption's right edge and its box.
constexpr int kCaptionGap = 60;
constexpr int kButtonRowTop = 6150;
// The window's designed size less its panel's.
constexpr int kDocumentWindowMarginWidth = 300, kDocumentWindowMarginHeight = 600;

// Folds the main and the keypad Enter into 13, the one value that the grid handlers compare
// last_grid_key_ with; other keys keep their Qt code.
int grid_key(int qt_key) {
    if (qt_key == Qt::Key_Return || qt_key == Qt::Key_Enter) return 13;
    return qt_key;
}

}  // namespace

// Places slots three to a row, filling rows from the left. Slot 7 gives row 2, column 1: text at
// 4872 across and 1920 down, with a caption 4872 - 60 - 3624 = 1188 wide. The first five rows end
// above the grid at 2880, and the last three start at 4950, just under its bottom edge of 4905.
SlotGeometry document_slot_geometry(int slot, int slot_count) {
    static const int label_left[3] = {192, 3624, 7296};
    static const int text_left[3] = {1224, 4872, 8520};
    static const int text_width[3] = {1932, 1956, 1884};
    static const int button_left[3] = {3168, 6840, 10416};
    static const int row_top[8] = {1296, 1608, 1920, 2232, 2544, 4950, 5265, 5580};
    // The tables hold 24 places. The clamp keeps a higher slot from reading past row_top, but it
    // then lands on the last row again.
    int row = std::min(slot / 3, 7), column = slot % 3;
    SlotGeometry g{};
    g.text_top = row_top[row];
    g.label_left = label_left[column];
    // A caption ends a gap before its box, so a long one (grown to the left
    // to fit its text) never reaches into the box.
    g.label_width = text_left[column] - kCaptionGap - label_left[column];
    g.label_top = g.text_top + 15;
    g.text_left = text_left[column];
    g.text_width = text_width[column];
    g.button_left = button_left[column];
    // The lookup buttons of the first row above and the first row below the grid sit slightly
    // higher than their boxes, 1272 against 1296 and 4920 against 4950; the other rows share the
    // box's top.
    g.button_top = row == 0 ? 1272 : row == 5 ? 4920 : g.text_top;
    // With the full 24 slots the end of the last row moves 30 twips right: the box of slot 22 goes
    // to 4902, and the buttons of slots 22 and 23 to 6870 and 10446.
    if (slot_count == 24 && slot == 22) g.text_left += 30;
    if (slot_count == 24 && (slot == 22 || slot == 23)) g.button_left += 30;
    return g;
}

// Builds every control but reads nothing from the database: open_without_document or load_document
// does the first binding. The grid must exist before build_header_slots, which weaves it into the
// tab order.
DocumentWindow::DocumentWindow(session::WindowCatalog& catalog, const kinds::DocumentKind& kind, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()), kind_(kind) {
    setObjectName(QString::fromStdString(kind_.form));
    setWindowTitle(QString::fromStdString(kind_.kind));
    // An accepted close deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kDocumentPanelWidth, kDocumentPanelHeight));
    // The panel stays hidden until resizeEvent has fitted and centred it, and it is shown there.
    frame1->hide();

    lbtitle = ui::make_title_label(frame1, QString::fromStdString(kind_.kind), 18, "#c00000");
    lbtitle->move(0, ui::twips_to_pixels(150));

    lcaption = new QLabel(QStringLiteral("Label5"), frame1);
    lcaption->setObjectName("lcaption");
    lcaption->setGeometry(ui::twips_rect(6780, 780, 2580, 300));
    lcaption->hide();

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    Adodc2 = new ui::DataControl(this);
    Adodc2->setObjectName("Adodc2");
    // Both checks read bound_number_ at the moment of the write, so they follow whichever document
    // is bound by then without being set again.
    Adodc1->recordset().set_write_guard(
        [this](db::Connection& connection, const db::RowWrite& write) {
            refuse_line_write(connection, write, kind_, bound_number_);
        },
        [this](db::Connection& connection, const db::RowWrite& write) {
            return line_write_check(connection, write, kind_, bound_number_);
        });

    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(ui::twips_rect(kGridLeft, kGridTop, kGridWidth, kGridHeight));
    vsgrid1->bind(Adodc1);
    vsgrid1->set_editable(true);
    vsgrid1->set_before_edit([this](int row, int column) {
        bool allowed = false;  // a failure refuses the cell
        ui::run_window_action([&] { allowed = allow_cell_edit(row, column); });
        return allowed;
    });
    // Remembers how an editor was left. The edit_finished handler, write_cell and
    // after_cell_stored test this for 13 to tell Enter from Tab or a click.
    connect(vsgrid1, &ui::Grid::editor_key_pressed, this, [this](int key) { last_grid_key_ = grid_key(key); });
    // A refused value spends its Enter: the cursor stays in the cell.
    connect(vsgrid1, &ui::Grid::edit_refused, this, [this] { last_grid_key_ = 0; });
    connect(vsgrid1, &ui::Grid::edit_finished, this, [this] {
        if (last_grid_key_ != 13) return;
        // Spent at once, so the next cell that is left by a click does not count as entered.
        last_grid_key_ = 0;
        // After the editor has closed and its value is stored.
        QTimer::singleShot(0, this, ui::window_action([this] {
            enter_in_cell(vsgrid1->current_row(), vsgrid1->current_column());
        }));
    });
    connect(vsgrid1, &ui::Grid::enter_on_cell, this, ui::window_action(this, &DocumentWindow::enter_in_cell));
    connect(vsgrid1->model(), &ui::GridModel::cell_written, this,
            ui::window_action(this, &DocumentWindow::after_cell_edit));
    // write_cell stores the typed value itself and answers whether it was stored. It and
    // after_cell_edit both end in after_cell_stored, so the code lookup and the refresh are the
    // same on either way.
    vsgrid1->set_cell_write([this](int row, int column, const QString& text) { return write_cell(row, column, text); });
    connect(vsgrid1, &ui::Grid::current_cell_changed, this, ui::window_action([this] { place_browse_button(); }));
    connect(vsgrid1, &ui::Grid::scrolled, this, ui::window_action([this] { place_browse_button(); }));

    // The button is a child of the viewport because place_browse_button uses the cell's rectangle
    // as it comes, in the viewport's coordinates.
    cmdbrowse = new QPushButton(QStringLiteral("…"), vsgrid1->viewport());
    cmdbrowse->setObjectName("cmdbrowse");
    // A click on the button must not take the keyboard away from the grid.
    cmdbrowse->setFocusPolicy(Qt::NoFocus);
    cmdbrowse->hide();
    connect(cmdbrowse, &QPushButton::clicked, this, ui::window_action([this] { open_goods_picker(); }));

    build_header_slots();
    build_buttons();
    ui::set_document_background(*this);
    // Sized last, because resizeEvent works on the title, the grid and the browse button, which
    // must all exist by then.
    resize(ui::twips_to_pixels(kDocumentPanelWidth + kDocumentWindowMarginWidth),
           ui::twips_to_pixels(kDocumentPanelHeight + kDocumentWindowMarginHeight));
}

// The guard set in the constructor reads members through this, and these are gone before QWidget
// destroys the child grid. The number is therefore copied into the new guard, while the kind is
// held by reference and has to outlive the grid.
DocumentWindow::~DocumentWindow() {
    // An editor still open commits as the grid hides, when this window is
    // already gone: that last write is checked as every other, from what the
    // window held, not from the window.
    Adodc1->recordset().set_write_guard(
        [&kind = kind_, number = bound_number_](db::Connection& connection, const db::RowWrite& write) {
            refuse_line_write(connection, write, kind, number);
        },
        [&kind = kind_, number = bound_number_](db::Connection& connection, const db::RowWrite& write) {
            return line_write_check(connection, write, kind, number);
        });
    // The grid is destroyed after this body has run, so its callbacks into the window have to be
    // cut here.
    vsgrid1->detach_from(this);
}

// Makes a caption, a box and a lookup button for each slot, all hidden. labels_, texts_ and
// buttons_ share the slot as their index, and layout_document_header later shows those that have a
// layout row.
void DocumentWindow::build_header_slots() {
    for (int i = 0; i < kind_.header_slots; ++i) {
        SlotGeometry g = document_slot_geometry(i, kind_.header_slots);
        auto* label = new QLabel(frame1);
        label->setObjectName(QString("Label1_%1").arg(i));
        label->setGeometry(ui::twips_rect(g.label_left, g.label_top, g.label_width, kTextHeight));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet("background: transparent;");
        label->hide();
        auto* text = new QLineEdit(frame1);
        text->setObjectName(QString("Text1_%1").arg(i));
        text->setGeometry(ui::twips_rect(g.text_left, g.text_top, g.text_width, kTextHeight));
        text->hide();
        // Sends the box's key presses through eventFilter, which turns Enter into the rule lookup.
        text->installEventFilter(this);
        on_leaving_typed_field(*text, [this, i] { header_left(i); });
        // Asked each time rather than settled here, because header_layout_ is read only after the
        // boxes are built. A slot beyond the layout, or one whose field is not a number, gives
        // nullopt.
        guard_number_field(*text, [this, i]() -> std::optional<std::string> {
            auto shown = header_layout_.shown();
            if (i >= static_cast<int>(shown.size()) || shown[i]->field_class() != metadata::FieldClass::Number)
                return std::nullopt;
            return shown[i]->gridcaption;
        });
        // QLineEdit emits textChanged for setText as well as for typing, so the change rules can
        // also run for values that code writes into a field.
        connect(text, &QLineEdit::textChanged, this, ui::window_action([this, i] { header_text_changed(i); }));
        auto* button = new QPushButton(frame1);
        button->setObjectName(QString("Command1_%1").arg(i));
        button->setGeometry(ui::twips_rect(g.button_left, g.button_top, kButtonWidth, kButtonHeight));
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, ui::window_action([this, i] { header_lookup(i); }));
        labels_.push_back(label);
        texts_.push_back(text);
        buttons_.push_back(button);
    }
    // Tab goes through the header fields in the order they stand, the lines
    // table in its place among them: after the fields above it, before the
    // fields below it.
    QWidget* previous = nullptr;
    // Qt sets the tab order in pairs, so each call links the control before to the next one; the
    // first call only remembers its control.
    auto tab_to = [&](QWidget* next) {
        if (previous) setTabOrder(previous, next);
        previous = next;
    };
    bool lines_placed = false;
    for (int i = 0; i < kind_.header_slots; ++i) {
        // The first box below kGridTop is slot 15, at 4950, so with 24 slots the grid comes
        // between slots 14 and 15.
        if (!lines_placed && document_slot_geometry(i, kind_.header_slots).text_top > kGridTop) {
            tab_to(vsgrid1->view());
            lines_placed = true;
        }
        tab_to(texts_[i]);
    }
    // With 15 slots or fewer no box lies below the grid, and the grid becomes the last stop.
    if (!lines_placed) tab_to(vsgrid1->view());
}

void DocumentWindow::build_buttons() {
    auto picture = [&](ui::ButtonFace face, const char* name, int left) {
        auto* b = new ui::PictureButton(face, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, kButtonRowTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        // With auto default off, Enter on a focused button does not press it.
        b->Command1->setAutoDefault(false);
        return b;
    };
    uc_option1 = picture(ui::ButtonFace::Option, "uc_option1", 120);
    uc_datamodi1 = ui::make_face_button(ui::ButtonFace::Tidy, frame1);
    uc_datamodi1->setObjectName("uc_datamodi1");
    uc_datamodi1->setGeometry(
        ui::twips_rect(1330, kButtonRowTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    add_record1 = picture(ui::ButtonFace::AddRecord, "add_record1", 3400);
    uc_save1 = picture(ui::ButtonFace::Save, "uc_save1", 4640);
    uc_delete1 = picture(ui::ButtonFace::Delete, "uc_delete1", 5880);
    uc_print1 = picture(ui::ButtonFace::Print, "uc_print1", 7120);
    uc_search1 = picture(ui::ButtonFace::Search, "uc_search1", 8360);
    uc_exit1 = picture(ui::ButtonFace::Exit, "uc_exit1", 9600);
    // Only New, Exit and the two arrows get their action here. The other buttons do nothing until
    // on_command connects a step to them.
    connect(add_record1, &ui::PictureButton::pressed, this, ui::window_action([this] { new_command(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    unlook1 = ui::make_face_button(ui::ButtonFace::Look, frame1);
    unlook1->setObjectName("unlook1");
    unlook1->setGeometry(ui::twips_rect(8760, 120, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));

    auto arrow = [&](QStyle::StandardPixmap icon, const char* name, int left, const QString& tip) {
        auto* image = new ui::LinkLabel(QString(), frame1);
        image->setObjectName(name);
        image->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        image->setGeometry(ui::twips_rect(left, 96, 480, 480));
        image->setToolTip(tip);
        return image;
    };
    auto* previous = arrow(QStyle::SP_ArrowLeft, "Image1", 9960, QStringLiteral("上一张单据"));
    auto* next = arrow(QStyle::SP_ArrowRight, "Image2", 10500, QStringLiteral("下一张单据"));
    Image1 = previous;
    Image2 = next;
    connect(previous, &ui::LinkLabel::clicked, this, ui::window_action(this, &DocumentWindow::show_previous_document));
    connect(next, &ui::LinkLabel::clicked, this, ui::window_action(this, &DocumentWindow::show_next_document));

    Frame2 = new QFrame(frame1);
    Frame2->setObjectName("Frame2");
    Frame2->setFrameShape(QFrame::HLine);
    Frame2->setFrameShadow(QFrame::Sunken);
    Frame2->setGeometry(ui::twips_rect(240, 5880, 10356, 108));
    // Put beneath its siblings, so the ruled line never covers a field or a button.
    Frame2->lower();

    Frame3 = new QFrame(frame1);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(ui::twips_rect(2600, 700, 4000, 400));
    Frame3->setStyleSheet("QFrame#Frame3 { background: transparent; }");
}

// Must run before on_command is called for Post or Unpost, since on_command passes over buttons
// that do not exist yet.
void DocumentWindow::add_posting_buttons() {
    auto face = [&](ui::ButtonFace f, const char* name, int left) {
        auto* b = ui::make_face_button(f, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, 120, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        return b;
    };
    uc_rz1 = face(ui::ButtonFace::Post, "uc_rz1", 120);
    uc_frz1 = face(ui::ButtonFace::Unpost, "uc_frz1", 1330);
    uc_cspz1 = face(ui::ButtonFace::MakeVoucher, "uc_cspz1", 2540);
    uc_cspz1->hide();  // its action runs only after a post
}

// Sets the links side by side in Frame3. link_left_ carries the next free place in twips: at 15
// twips to the pixel, a link 60 pixels wide moves it on by 900 + 240 = 1140.
QLabel* DocumentWindow::add_link(const QString& caption, const char* name) {
    auto* link = new ui::LinkLabel(caption, Frame3);
    link->setObjectName(name);
    link->adjustSize();
    link->move(ui::twips_to_pixels(link_left_), ui::twips_to_pixels(60));
    link_left_ += ui::pixels_to_twips(link->width()) + 240;
    return link;
}

// To be called once the links have been added: a row without a single label is hidden, and a link
// added afterwards would not show it again.
void DocumentWindow::hide_empty_link_row() {
    if (!Frame3->findChild<QLabel*>()) Frame3->hide();
}

// Connects a step to a command's button, wrapped as a window action. Each call adds a connection
// and replaces none, so a command given two steps runs both.
void DocumentWindow::on_command(Command command, std::function<void()> step) {
    auto action = ui::window_action(std::move(step));
    switch (command) {
    case Command::Save: connect(uc_save1, &ui::PictureButton::pressed, this, action); break;
    case Command::DeleteLine: connect(uc_delete1, &ui::PictureButton::pressed, this, action); break;
    case Command::Tidy: connect(uc_datamodi1, &QPushButton::clicked, this, action); break;
    case Command::Print: connect(uc_print1, &ui::PictureButton::pressed, this, action); break;
    case Command::Settings: connect(uc_option1, &ui::PictureButton::pressed, this, action); break;
    case Command::SearchLines: connect(uc_search1, &ui::PictureButton::pressed, this, action); break;
    case Command::BrowseDocuments: connect(unlook1, &QPushButton::clicked, this, action); break;
    case Command::Post:
        if (uc_rz1) connect(uc_rz1, &QPushButton::clicked, this, action);
        break;
    case Command::Unpost:
        if (uc_frz1) connect(uc_frz1, &QPushButton::clicked, this, action);
        break;
    }
}

// Sets the same uc_cspz1 as add_posting_buttons does, at the place where that one puts uc_rz1. A
// window uses one of the two methods, not both; here the button is visible from the start.
QPushButton* DocumentWindow::add_voucher_button() {
    uc_cspz1 = ui::make_face_button(ui::ButtonFace::MakeVoucher, frame1);
    uc_cspz1->setObjectName("uc_cspz1");
    uc_cspz1->setGeometry(ui::twips_rect(120, 120, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    return uc_cspz1;
}

// The filter sees the events of Frame2 before the frame does; Qt drops the filter by itself when
// that object is destroyed.
void DocumentWindow::watch_button_line(QObject* filter) { Frame2->installEventFilter(filter); }

std::string DocumentWindow::document_title() const { return lbtitle->text().toStdString(); }

void DocumentWindow::show_run_caption(const std::string& text) {
    lcaption->setText(QString::fromStdString(text));
    lcaption->show();
    // repaint draws at once instead of waiting for the event loop, so the caption appears even
    // when a long run follows directly.
    lcaption->repaint();
}

// Changes the text only: the caption stays hidden if show_run_caption has not shown it, and it is
// painted when the event loop next runs.
void DocumentWindow::set_run_caption(const std::string& text) { lcaption->setText(QString::fromStdString(text)); }

// --- Binding, layout and display ---

void DocumentWindow::open_without_document() {
    std::string company = trim(context_.company_name);
    lbtitle->setText(QString::fromStdString(company + kind_.kind));
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, lbtitle->y());
    try {
        // Binding without a number still gives the grid its columns. The steps build on each
        // other: the layout decides which fields are filled, the rules run over the filled fields,
        // and the texts they leave become the baseline for has_unsaved_changes.
        bind_document_recordsets("");
        layout_document_header();
        show_document_header();
        apply_read_only_rules();
        remember_shown_header();
    } catch (const std::exception& e) {
        ui::messages().info("打开" + kind_.kind + "失败:\n" + e.what());
    }
}

void DocumentWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opened, the window has the keyboard on its first header field, where
    // the clerk sees the cursor, not on the lines of no document; shown
    // again (its frame hides for a moment at every switch of maximised
    // windows) it keeps the control that had the focus.
    if (!opened_) focus_first_header_field();
    opened_ = true;
}

void DocumentWindow::focus_first_header_field() {
    // isHidden asks for the box's own flag, so fields that were laid out are found even while the
    // panel around them is not on screen yet.
    for (QLineEdit* text : texts_)
        if (!text->isHidden() && text->isEnabled()) {
            text->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// Throws when there is no connection or a read fails; the callers here catch it and tell the
// clerk. It leaves the header boxes alone: filling them is a separate step, which
// add_document_or_line leaves out on purpose.
void DocumentWindow::bind_document_recordsets(const std::string& number) {
    if (!context_.account_connection) throw db::DbError(db::DbError::Kind::Connection, "没有连接帐套数据库");
    db::Connection& connection = *context_.account_connection;
    // The document on screen bound again (after a post) keeps its columns'
    // widths; another document has its columns fitted to its lines.
    const auto shown = document_number();
    if (shown && trim(*shown) == trim(number)) keep_column_widths();
    else kept_column_widths_.clear();
    // What the binding and the header's layout read not kept yet (the
    // tables' definitions, the header's layout) goes with the first read,
    // and the header's rows with the lines': on the server one round trip
    // for all (two the first time in a session).
    connection.preload_table_defs({kind_.lines_table, kind_.header_table});
    line_layout_ = metadata::Layout::kept(connection, kind_.line_procedure);
    // Set before the reads, so the write checks and the unsaved tests already go by the new number
    // even when a read below throws.
    bound_number_ = trim(number);
    point_data_control(*Adodc1, context_, kind_.line_procedure, {trim(number)});
    // A table name cannot be a bound parameter, so it is quoted into the statement, while the
    // number goes in as a parameter.
    point_data_control(*Adodc2, context_,
                       "select * from " + connection.quote_identifier(kind_.header_table) + " where dh = ?", {number});
    Adodc2->refresh_ahead();
    metadata::Layout::ask_ahead(connection, kind_.header_table);
    Adodc1->refresh();
    Adodc2->refresh();
    // Formats, widths and the hidden cost column are applied again after the grid is rebound.
    // rebind_lines and show_added_line keep to the same order.
    vsgrid1->rebind();
    apply_line_column_formats();
    after_lines_bound();
    place_browse_button();
}

void apply_row_markers(DocumentForm& form) {
    const kinds::DocumentKind& kind = form.document_kind();
    // A kind with a width of zero or less keeps the grid's own row header width.
    if (kind.row_header_twips > 0) form.lines_grid().set_row_header_width_twips(kind.row_header_twips);
}

// Runs after each rebind and also from resizeEvent, so the row header width and the hidden cost
// column are put back whenever the grid has been laid out anew.
void DocumentWindow::after_lines_bound() {
    apply_row_markers(*this);
    // The issue cost a kind keeps is never shown to the operator.
    if (kind_.issue_cost) vsgrid1->set_column_hidden(kind_.issue_cost->grid_column, true);
}

// Grid column c stands for the c-th shown row of the line layout. For number columns mark '1'
// gives six decimals and '0' gives two, so 3.5 reads 3.500000 or 3.50; with another mark the
// column gets no format.
void DocumentWindow::apply_line_column_formats() {
    auto shown = line_layout_.shown();
    for (int c = 0; c < static_cast<int>(shown.size()); ++c) {
        if (shown[c]->field_class() != metadata::FieldClass::Number) continue;
        const char format = shown[c]->show_module_at(2);
        vsgrid1->set_column_format(c, format == '1' ? "0.000000" : format == '0' ? "0.00" : "");
    }
    restore_or_fit_column_widths();
}

// Keeps the captions with the widths, so that restore_or_fit_column_widths can tell whether they
// still belong to the same columns. An empty grid leaves nothing kept, and the next binding then
// fits the columns.
void DocumentWindow::keep_column_widths() {
    kept_column_widths_.clear();
    kept_column_captions_.clear();
    // Widths fitted to the captions alone are no layout worth keeping.
    if (vsgrid1->row_count() == 0) return;
    for (int c = 0; c < vsgrid1->column_count(); ++c) {
        kept_column_captions_.push_back(vsgrid1->caption(c));
        kept_column_widths_.push_back(vsgrid1->view()->columnWidth(c));
    }
}

void DocumentWindow::restore_or_fit_column_widths() {
    QStringList captions;
    for (int c = 0; c < vsgrid1->column_count(); ++c) captions.push_back(vsgrid1->caption(c));
    // Widths are reused only if the captions match in number, text and order; a column added,
    // renamed or moved has them all fitted again.
    if (kept_column_widths_.empty() || captions != kept_column_captions_) {
        vsgrid1->fit_columns(900, 2400);
        return;
    }
    for (int c = 0; c < static_cast<int>(kept_column_widths_.size()); ++c)
        vsgrid1->view()->setColumnWidth(c, kept_column_widths_[c]);
}

// Slot i takes the i-th shown row of the header layout, and rows beyond the kind's slots get no
// field: 26 shown rows with 24 slots lay out 24. last_field_index_ ends on the last slot laid out,
// which the loading rules need.
void DocumentWindow::layout_document_header() {
    if (!context_.account_connection) return;
    header_layout_ = metadata::Layout::kept(*context_.account_connection, kind_.header_table);
    auto shown = header_layout_.shown();
    const int count = std::min<int>(static_cast<int>(shown.size()), kind_.header_slots);
    for (int i = 0; i < count; ++i) {
        labels_[i]->setText(QString::fromStdString(shown[i]->gridcaption));
        labels_[i]->show();
    }
    for (int i = 0; i < count; ++i) {
        // A row without xz leaves its button as it is, hidden since it was built. With xz the
        // button shows, even for an empty text, unless the text begins with '#'.
        if (shown[i]->xz) {
            std::string xz = trim(*shown[i]->xz);
            buttons_[i]->setVisible(xz.empty() || xz.front() != '#');
        }
        texts_[i]->show();
        last_field_index_ = i;
    }
}

// Writes each laid-out field, also when there is no header row, so the texts of the document
// before do not linger. A column that the recordset lacks shows as empty.
void DocumentWindow::show_document_header() {
    auto shown = header_layout_.shown();
    const int count = std::min<int>(static_cast<int>(shown.size()), kind_.header_slots);
    auto& header = Adodc2->recordset();
    const bool none = !Adodc2->is_open() || header.eof();
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (!none) {
            int field = header.field_index(shown[i]->column());
            if (field >= 0) text = header_display_text(*shown[i], header.value(field));
        }
        set_field_text(i, text);
        texts_[i]->show();
    }
}

// Takes the texts of all slots, hidden ones too, so that saved_header_ has the same index as
// texts_.
void DocumentWindow::remember_shown_header() {
    saved_header_.clear();
    for (QLineEdit* text : texts_) saved_header_.push_back(text->text());
}

// Belongs after a successful save: the screen becomes the new baseline, the document no longer
// counts as new, and a mark of its stored rows is taken for stored_unchanged.
void DocumentWindow::remember_saved_header() {
    remember_shown_header();
    unsaved_new_number_.clear();
    saved_mark_.reset();
    if (!context_.account_connection || bound_number_.empty()) return;
    try {
        // The number is kept with the mark, so a mark taken for one document is never compared
        // with another. If the read throws, saved_mark_ stays empty.
        saved_mark_.emplace(bound_number_, read_mark(bound_number_));
    } catch (const db::DbError&) {
        // Without the mark the next post saves again.
    }
}

// Gives one read for the header row and one for the lines. If either table cannot be marked the
// result is empty, since half a mark would miss changes in the other table. The callers check the
// connection first, because it is used here without a test.
std::vector<db::Connection::BatchStatement> DocumentWindow::mark_reads(const std::string& number) const {
    db::Connection& connection = *context_.account_connection;
    std::vector<db::Connection::BatchStatement> reads;
    for (const std::string& table : {kind_.header_table, kind_.lines_table}) {
        db::Connection::BatchStatement mark = connection.rows_mark(table, " where dh = ?", {number});
        if (mark.sql.empty()) return {};
        reads.push_back(std::move(mark));
    }
    return reads;
}

std::vector<db::ResultSet> DocumentWindow::read_mark(const std::string& number) {
    return context_.account_connection->query_batch(mark_reads(number));
}

// Sends ahead the very statements that read_mark will ask for, so this helps only when
// stored_unchanged follows for the same document.
void DocumentWindow::mark_ahead() {
    if (!context_.account_connection || !saved_mark_ || saved_mark_->first != bound_number_) return;
    for (db::Connection::BatchStatement& read : mark_reads(bound_number_))
        context_.account_connection->prefetch(std::move(read));
}

// True only when the bound document is the one last marked, nothing is waiting on screen and both
// tables give the same mark as after the save. Each doubt, an empty mark included, answers false,
// which means not known rather than changed.
bool DocumentWindow::stored_unchanged() {
    if (!context_.account_connection || !saved_mark_ || saved_mark_->first != bound_number_ ||
        has_unsaved_changes() || saved_mark_->second.empty())
        return false;
    const std::vector<db::ResultSet> now = read_mark(bound_number_);
    // Compared first, because the loop below indexes the saved mark by the position of the new
    // one.
    if (now.size() != saved_mark_->second.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].rows != saved_mark_->second[i].rows) return false;
    return true;
}

// Only asks for the lines and the mark to be read along with the coming commit. Nothing depends on
// its success, so a failure is swallowed and the later refresh reads as usual.
void DocumentWindow::reread_lines_with_commit() {
    if (!context_.account_connection || !Adodc1->is_open()) return;
    db::Connection& connection = *context_.account_connection;
    try {
        Adodc1->refresh_ahead(true);
        for (db::Connection::BatchStatement& read : mark_reads(bound_number_))
            connection.prefetch_after_commit(std::move(read));
    } catch (const std::exception&) {
        // Read the usual way.
    }
}

void DocumentWindow::reread_document_with_commit() {
    if (!context_.account_connection || !Adodc2->is_open()) return;
    reread_lines_with_commit();
    // Has a try of its own, so a failure on the header leaves the reads already asked for the
    // lines in place.
    try {
        Adodc2->refresh_ahead(true);
    } catch (const std::exception&) {
        // Read the usual way.
    }
}

// Both tests are needed: without a document the two numbers are empty and therefore equal, which
// must not count as a new document.
bool DocumentWindow::shows_unsaved_new_document() const {
    return !unsaved_new_number_.empty() && unsaved_new_number_ == bound_number_;
}

std::vector<std::string> DocumentWindow::first_line_texts() const {
    std::vector<std::string> texts;
    if (!Adodc1->is_open()) return texts;
    db::PagedRecordset& lines = Adodc1->recordset();
    if (lines.record_count() == 0) return texts;
    // A null field becomes an empty text, so a null and an empty string compare as equal in
    // lines_hold_input.
    for (const db::Value& value : lines.row(0)) texts.push_back(value.is_null() ? std::string() : value.text());
    return texts;
}

// A new document counts as untouched only while it has exactly one line, not in edit, with the
// texts it had when created. No line or two lines count as input, and so does one changed cell.
bool DocumentWindow::lines_hold_input() const {
    if (!Adodc1->is_open()) return false;
    db::PagedRecordset& lines = Adodc1->recordset();
    if (lines.editing() || lines.record_count() != 1) return true;
    return first_line_texts() != new_document_line_;
}

bool DocumentWindow::has_unsaved_changes() const {
    // Without a document there is nothing to save; a new document's header
    // is on screen only until its first save, its lines are stored as typed.
    if (bound_number_.empty()) return false;
    // A baseline of another length was never taken for these fields, so the answer errs towards
    // asking the clerk.
    if (saved_header_.size() != texts_.size()) return true;
    for (size_t i = 0; i < texts_.size(); ++i)
        if (!texts_[i]->isHidden() && texts_[i]->text() != saved_header_[i]) return true;
    // Lines of a document already saved are stored as they are typed, so they matter here only
    // while the document is new.
    return shows_unsaved_new_document() && lines_hold_input();
}

void DocumentWindow::discard_new_document() {
    if (!shows_unsaved_new_document()) return;
    // Copied and then cleared before the service is called, so a second call on the way out finds
    // nothing to discard.
    const std::string number = unsaved_new_number_;
    unsaved_new_number_.clear();
    if (!context_.account_connection) return;
    // Saved or posted meanwhile (by another client too), it stays: the
    // service looks again under its lock.
    ui::run_window_action([&] { discard_unsaved_document(*context_.account_connection, kind_, number); });
}

// Answers Saved when there is nothing to save, so the caller only has to look for Stay.
ui::UnsavedChoice DocumentWindow::ask_before_closing() {
    if (!has_unsaved_changes()) return ui::UnsavedChoice::Saved;
    return ui::ask_about_unsaved_changes(kind_.kind, [this] { return save_for_close(); });
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    // changes_let_go_ skips the question. On Stay the close is ignored before anything is
    // discarded, so the window goes on with its document intact.
    if (!changes_let_go_ && ask_before_closing() == ui::UnsavedChoice::Stay) {
        event->ignore();
        return;
    }
    // Whatever was to be saved is saved or let go now (nothing typed, no
    // question was asked): a new document not saved goes.
    discard_new_document();
    QWidget::closeEvent(event);
}

// Runs the loading rules of the header table over the fields up to last_field_index_, so the
// header must be bound and laid out before.
void DocumentWindow::apply_read_only_rules() {
    rules::PagedRecordAccess header(Adodc2->recordset());
    show_rule_outcome(rules::apply_rules_to_fields(rule_context(context_), *this, &header, kind_.header_table,
                                                   rules::masks::kDocumentLoad, last_field_index_),
                      *this);
}

// Reads the number from the bound header row, not from the box on screen, where it may have been
// typed over. nullopt covers a closed recordset, no row, no dh column and a null value.
std::optional<std::string> DocumentWindow::document_number() {
    if (!Adodc2->is_open()) return std::nullopt;
    auto& header = Adodc2->recordset();
    if (header.eof() || header.bof()) return std::nullopt;
    int field = header.field_index("dh");
    if (field < 0) return std::nullopt;
    db::Value dh = header.value(field);
    if (dh.is_null()) return std::nullopt;
    return dh.text();
}

void DocumentWindow::load_document(const std::string& number) {
    // Another document on screen: a new one left behind stays, unsaved, as
    // the previous and next arrows leave it; only a close lets it go.
    if (trim(number) != bound_number_) unsaved_new_number_.clear();
    // Lives until the end of the method, so the busy state ends also when a read throws.
    DocumentBusy busy(*this);
    try {
        bind_document_recordsets(number);
        layout_document_header();
        show_document_header();
        apply_read_only_rules();
        remember_shown_header();
    } catch (const std::exception& e) {
        ui::messages().info("读取单据失败:\n" + std::string(e.what()));
    }
    update();
}

void DocumentWindow::rebind_lines() {
    auto number = document_number();
    // The lines read again (a save, a new or deleted line) stay in the
    // columns as they were laid out or dragged.
    keep_column_widths();
    try {
        open_data_control(*Adodc1, context_, kind_.line_procedure, {trim(number.value_or(""))});
        vsgrid1->rebind();
        apply_line_column_formats();
        after_lines_bound();
    } catch (const std::exception& e) {
        ui::messages().info("读取单据明细失败:\n" + std::string(e.what()));
    }
    place_browse_button();
}

void DocumentWindow::refresh_lines() { vsgrid1->refresh_rows(); }

// --- New document or line ---

void DocumentWindow::new_command() { add_document_or_line(); }

bool DocumentWindow::refused_as_read_only() {
    return context_.account_connection && ui::tell_if_read_only(*context_.account_connection);
}

// The result tells which branch the clerk took, not whether it worked: Line comes back even if the
// line was refused or failed. nullopt means a read-only refusal, Cancel, no connection, or a
// document that could not be created.
std::optional<DocumentWindow::NewChoice> DocumentWindow::add_document_or_line() {
    if (refused_as_read_only()) return std::nullopt;
    // The first field of the current line, taken before the question is shown; a blank stands in
    // when there is no line or the field is null. It is used only for a new line, and only for
    // kinds that copy the key.
    std::string key = " ";
    if (auto* line = lines(); line && line->has_current_line() && line->line_field_count() > 0) {
        db::Value first = line->line_value(0);
        if (!first.is_null()) key = first.text();
    }
    ui::Message question{ui::kSoftwareTitle, kNewDocumentOrLineQuestion, ui::Icon::Question,
                         ui::Buttons::YesNoCancel, std::nullopt};
    ui::Answer answer = ui::messages().show(question);
    // The last header field of the leading run of shown fields.
    for (int i = 0; i < static_cast<int>(texts_.size()) && !texts_[i]->isHidden(); ++i) last_field_index_ = i;
    if (answer == ui::Answer::Cancel || !context_.account_connection) return std::nullopt;
    db::Connection& connection = *context_.account_connection;

    if (answer == ui::Answer::No) {
        std::string number;
        try {
            number = create_document(connection, kind_, context_.work_date);
        } catch (const db::ReadOnlyRefused& refused) {
            // An archive: no failure, the data are only to be read.
            ui::messages().info(refused.what());
            return std::nullopt;
        } catch (const std::exception& e) {
            ui::messages().info("新增单据失败:\n" + std::string(e.what()));
            return std::nullopt;
        }
        DocumentBusy busy(*this);
        for (int i = 0; i < static_cast<int>(texts_.size()); ++i) set_field_text(i, "");
        if (int slot = slot_of_column(kNumberColumn); slot >= 0) set_field_text(slot, number);
        // No header record is passed, because Adodc2 still holds the document shown before; the
        // rules start from the cleared fields and the new number.
        show_rule_outcome(rules::apply_rules_to_fields(rule_context(context_), *this, nullptr, kind_.header_table,
                                                       rules::masks::kNewDocument, last_field_index_),
                          *this);
        try {
            // Binds without show_document_header, so the values the rules have just put on screen
            // are not overwritten from the stored row.
            bind_document_recordsets(number);
        } catch (const std::exception& e) {
            ui::messages().info("读取单据失败:\n" + std::string(e.what()));
        }
        // Compared with the header as 新增 showed it: a close with nothing
        // typed asks nothing, and the document goes.
        unsaved_new_number_ = trim(number);
        remember_shown_header();
        // Read after the binding, so this is the new document's own first line; lines_hold_input
        // compares with it later.
        new_document_line_ = first_line_texts();
        return NewChoice::Document;
    }

    // The number comes from the field on screen, which may differ from bound_number_;
    // show_added_line deals with that.
    std::string number = trim(text_of_column(kNumberColumn));
    std::string new_key = " ";
    db::ResultSet stored;
    try {
        if (!number.empty() && copies_key_on_new_line(connection, kind_)) new_key = key;
        // A refusal comes back as a value, not as an exception. When it names a blank line, the
        // cursor is put there so the clerk can fill that one first. On success the new row is in
        // stored.
        if (auto refusal = add_document_line(connection, kind_, number, context_.work_date, new_key, &stored)) {
            if (refusal->plain)
                ui::messages().plain(refusal->message);
            else
                ui::messages().info(refusal->message);
            if (refusal->blank_line) vsgrid1->set_current(*refusal->blank_line, 0);
            return NewChoice::Line;
        }
    } catch (const db::ReadOnlyRefused& refused) {
        ui::messages().info(refused.what());
        return NewChoice::Line;
    } catch (const std::exception& e) {
        ui::messages().info("新增记录失败:\n" + std::string(e.what()));
        return NewChoice::Line;
    }
    DocumentBusy busy(*this);
    show_added_line(number, stored);
    vsgrid1->setFocus();
    return NewChoice::Line;
}

// A number other than the bound one would put the row under the wrong document, so the lines are
// then read again for the bound header.
void DocumentWindow::show_added_line(const std::string& number, const db::ResultSet& stored) {
    // The line as stored, after the lines shown, without reading them
    // again; read again when the grid cannot show it so.
    if (number != bound_number_ || !Adodc1->is_open() || !Adodc1->recordset().append_stored_row(stored)) {
        rebind_lines();
        return;
    }
    keep_column_widths();
    vsgrid1->rebind();
    apply_line_column_formats();
    after_lines_bound();
    place_browse_button();
}

// --- Header fields ---

int DocumentWindow::slot_of_caption(const std::string& caption) const {
    // Only the label is trimmed, so the caption passed in must carry no blanks around it. Where
    // captions repeat, the last slot wins; -1 means none.
    int found = -1;
    for (int i = 0; i < static_cast<int>(labels_.size()); ++i)
        if (trim(labels_[i]->text().toStdString()) == caption) found = i;
    return found;
}

std::string DocumentWindow::text_of_caption(const std::string& caption) const {
    int slot = slot_of_caption(caption);
    return slot < 0 ? std::string() : field_text(slot);
}

int DocumentWindow::slot_of_column(const std::string& column) const {
    // The fields show the shown rows only, in their order (as laid out).
    const int slot = header_layout_.slot_of_column(column);
    // The layout may have more shown rows than the window has fields, so a slot past the last
    // field counts as not found.
    return slot < field_count() ? slot : -1;
}

std::string DocumentForm::text_of_column(const std::string& column) const {
    int slot = slot_of_column(column);
    return slot < 0 ? std::string() : field_text(slot);
}

// Hidden fields run no rules. The rules number the fields from 1, so slot 0 goes as 1. A rule that
// sets another field can lead back in here for that field. header_enter and header_left work the
// same way and differ only in the mask.
void DocumentWindow::header_text_changed(int slot) {
    if (texts_[slot]->isHidden() || !context_.account_connection) return;
    rules::PagedRecordAccess header(Adodc2->recordset());
    show_rule_outcome(rules::apply_field_rules(rule_context(context_), *this, &header, slot + 1, kind_.header_table,
                                               labels_[slot]->text().toStdString(), rules::masks::kHeaderChange),
                      *this);
}

void DocumentWindow::header_enter(int slot) {
    if (texts_[slot]->isHidden() || !context_.account_connection) return;
    rules::PagedRecordAccess header(Adodc2->recordset());
    show_rule_outcome(rules::apply_field_rules(rule_context(context_), *this, &header, slot + 1, kind_.header_table,
                                               labels_[slot]->text().toStdString(), rules::masks::kEnterLookup),
                      *this);
}

void DocumentWindow::header_left(int slot) {
    if (texts_[slot]->isHidden() || !context_.account_connection) return;
    rules::PagedRecordAccess header(Adodc2->recordset());
    show_rule_outcome(rules::apply_field_rules(rule_context(context_), *this, &header, slot + 1, kind_.header_table,
                                               labels_[slot]->text().toStdString(), rules::masks::kLeaveLookup),
                      *this);
}

// Unlike the other header handlers it passes no header record and does not test for a hidden box,
// as the click comes from the slot's own button.
void DocumentWindow::header_lookup(int slot) {
    if (!context_.account_connection) return;
    show_rule_outcome(rules::apply_field_rules(rule_context(context_), *this, nullptr, slot + 1, kind_.header_table,
                                               labels_[slot]->text().toStdString(), rules::masks::kLookupButton),
                      *this);
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int i = 0; i < static_cast<int>(texts_.size()); ++i)
                if (texts_[i] == watched) {
                    ui::run_window_action([this, i] { header_enter(i); });
                    // Returning true uses the key up, so the box itself never sees this Enter.
                    // Enter in other watched objects goes on as usual.
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentWindow::show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                                    const db::Params& params) {
    // The qualified name is needed: an unqualified call would find this method again instead of
    // the free function.
    forms::show_pick_list(context_, this, lookup_field_index, caption, select, params);
}

// The host is made once and kept, but the recordset is moved to the grid's current row on each
// call. Whoever wants another line must make it current in the grid first.
rules::LineHost* DocumentWindow::lines() {
    if (!Adodc1->is_open()) return nullptr;
    if (!line_host_) line_host_ = std::make_unique<rules::RecordsetLines>(Adodc1->recordset());
    Adodc1->recordset().move_to(vsgrid1->current_row());
    return line_host_.get();
}

// --- The lines grid ---

bool DocumentWindow::allow_cell_edit(int row, int column) {
    // Remembers row and code together before the edit, so after_cell_stored can tell a changed
    // code from one that was only visited.
    if (column == 0) key_before_edit_ = {row, vsgrid1->text(row, 0)};
    // Judged from the header as the window last read it, which costs no query. A posting made
    // since by another client is caught by the write guard when the cell is stored.
    if (kind_.rules.locks_posted_lines && Adodc2->is_open()) {
        auto& header = Adodc2->recordset();
        int field = header.field_index("rzzt");
        if (!header.eof() && field >= 0 && kinds::is_posted_state(header.value(field).text())) return false;
    }
    std::string caption = vsgrid1->caption(column).toStdString();
    rules::RuleOutcome outcome = rules::apply_field_rules(rule_context(context_), *this, nullptr, column + 2,
                                                          kind_.line_procedure, caption, rules::masks::kGridBeforeEdit);
    show_rule_outcome(outcome, *this);
    return !outcome.cell_read_only;
}

void DocumentWindow::after_cell_edit(int row, int column) {
    // While the form is busy, cells are being written by code, and rules or lookups must not run
    // on each of them.
    if (busy()) return;
    // Comes before the rules, because lines() takes its record from the grid's current row.
    vsgrid1->set_current(row, column);
    show_rule_outcome(rules::apply_grid_cell_rules(rule_context(context_), *this, column + 1, kind_.line_procedure,
                                                   vsgrid1->caption(column).toStdString(),
                                                   rules::masks::kGridAfterEdit),
                      *this);
    after_cell_stored(row, column);
}

void DocumentWindow::after_cell_stored(int row, int column) {
    // Enter looks the code up itself once the editor has gone (and tells a
    // miss); Tab or a click away fill the line here, before the next cell's
    // editor opens on it, so the line is the same whichever way the clerk
    // left the code.
    const QString key = vsgrid1->text(row, 0);
    // If row 2 held A01 and is left by Tab as A01, nothing is looked up; left as A02, the line is
    // filled. An emptied code is not looked up either.
    if (column == 0 && last_grid_key_ != 13 && key_before_edit_ != std::pair{row, key} && !key.trimmed().isEmpty())
        fill_line_from_code(trim(key.toStdString()), CodeEntry::Leave);
    vsgrid1->refresh_rows();
}

// Stores one cell and answers whether it was stored. The value is put into the record, the
// column's rules then run on the line still in edit, and one update stores the cell with what they
// changed. On a failure the edit is cancelled and the clerk told.
bool DocumentWindow::write_cell(int row, int column, const QString& text) {
    db::PagedRecordset& lines = Adodc1->recordset();
    // Grid columns and recordset fields are numbered separately; a negative field means the column
    // has nothing to store into.
    const int field = vsgrid1->model()->field_of(column);
    if (field < 0) return false;
    // A code ended by Enter: stored as Enter stores it, with what its fill
    // reads next.
    const bool entered_code = column == 0 && last_grid_key_ == 13;
    // Typed with Enter, ' a01 ' is stored as A01; left by Tab, the text is stored as it stands.
    const std::string written = entered_code ? ascii_upper(trim(text.toStdString())) : text.toStdString();
    rules::RuleOutcome outcome;
    try {
        // Converted before the record is touched, so a text that cannot be converted changes
        // nothing in the line.
        const db::Value typed = Adodc1->value_from_text(field, written);
        if (entered_code && !written.empty()) prefetch_code_reads(written);
        lines.move_to(row);
        lines.set_value(field, typed);
        if (!busy()) {
            // A formula of the column stores the line, the cell with it.
            vsgrid1->set_current(row, column);
            // The recordset has a single current record, which lines() moves too, so it is set
            // back to the row before each use.
            lines.move_to(row);
            outcome = rules::apply_grid_cell_rules(rule_context(context_), *this, column + 1, kind_.line_procedure,
                                                   vsgrid1->caption(column).toStdString(),
                                                   rules::masks::kGridAfterEdit);
        }
        lines.move_to(row);
        // Still in edit means that no rule has stored the line, so it is stored here. If a rule
        // stored it already, a second update is left out.
        if (lines.editing()) {
            lines.update();
        } else if (!(lines.value(field) == typed)) {
            // A formula's store failed (its message follows): the cell
            // alone, as without it.
            lines.set_value(field, typed);
            lines.update();
        }
    } catch (const db::WriteRefused& refusal) {
        // Takes the line out of edit, so the refused value does not go along with the next write.
        // A refusal carries its own wording, while other errors are told with the name of the
        // field.
        lines.cancel_update();
        ui::messages().info(refusal.what());
        return false;
    } catch (const std::exception& e) {
        lines.cancel_update();
        ui::messages().info(std::string("保存失败,请确认数据的正确性和数据的长度:") + lines.field_name(field) + "\n" +
                            e.what());
        return false;
    }
    vsgrid1->refresh_rows();
    if (busy()) return true;
    // Shown only now, so the rules' messages appear when the line is stored and no longer in edit.
    show_rule_outcome(outcome, *this);
    after_cell_stored(row, column);
    return true;
}

// Decides where Enter leads. In the first column it stores and looks up the code, then opens the
// next cell; elsewhere it goes to the next editable shown column, or asks for a new line after the
// last. True only when a code was found.
bool DocumentWindow::enter_in_cell(int row, int column) {
    if (row < 0 || column < 0 || !context_.account_connection) return false;
    const int grid_column = column + 1;  // the layout's numbering, from 1
    const auto& rows = line_layout_.rows();
    if (grid_column == 1) {
        auto& recordset = Adodc1->recordset();
        // Brought into the same form as write_cell gives an entered code, so a value already
        // stored compares as equal and is not written twice.
        std::string code = ascii_upper(trim(vsgrid1->text(row, 0).toStdString()));
        const int key_field = vsgrid1->model()->field_of(0);
        try {
            recordset.move_to(row);
            // Stored so already when the editor handed it in.
            if (!(recordset.value(key_field) == db::Value(code))) {
                recordset.set_value(key_field, db::Value(code));
                recordset.update();
            }
        } catch (const db::WriteRefused& refusal) {
            recordset.cancel_update();
            ui::messages().info(refusal.what());
            return false;
        } catch (const std::exception& e) {
            recordset.cancel_update();
            ui::messages().info("保存失败,请确认数据的正确性和数据的长度:\n" + std::string(e.what()));
            return false;
        }
        vsgrid1->set_current(row, 0);
        const bool found = fill_line_from_code(code, CodeEntry::Enter);
        vsgrid1->refresh_rows();
        // A code that was not found reopens its own cell, so the clerk can correct it.
        int next = 0;
        if (found) {
            // xh counts from 1 and grid columns from 0: if the row with xh 2 is read-only and xh 3
            // is not, column 2 opens.
            for (auto& r : rows)
                if (r.xh > 1 && !r.appreadonly) {
                    next = r.xh - 1;
                    break;
                }
        }
        vsgrid1->open_editor(row, next);
        return found;
    }
    // From column 3, which is 4 in the layout's numbering, the search starts at xh 5, and a match
    // there opens column 4.
    for (auto& r : rows) {
        if (r.xh > grid_column && !r.appreadonly && r.vshow) {
            vsgrid1->open_editor(row, r.xh - 1);
            return false;
        }
    }
    // No editable column is left in the line, so Enter goes on to the question about a new
    // document or line.
    new_command();
    return false;
}

// The button belongs to the code column alone. It has to be placed again whenever the current
// cell, the scroll position or the grid's size changes.
void DocumentWindow::place_browse_button() {
    int row = vsgrid1->current_row(), column = vsgrid1->current_column();
    if (column != 0 || row < 0) {
        cmdbrowse->hide();
        return;
    }
    QRect cell = vsgrid1->cell_rect(row, column);
    int width = ui::twips_to_pixels(kBrowseButtonWidth);
    // QRect::right() is the last pixel inside the cell, hence the + 1. A cell from 10 that is 80
    // wide has right() 89, so a button 20 wide starts at 70 and ends flush with the cell.
    cmdbrowse->setGeometry(cell.right() + 1 - width, cell.top(), width, cell.height());
    cmdbrowse->show();
    cmdbrowse->raise();
}

// --- Previous and next ---

void DocumentWindow::show_previous_document() { move_to_neighbour(true); }
void DocumentWindow::show_next_document() { move_to_neighbour(false); }

// Starts from the number in the stored header row and does nothing without one. A null answer
// means that the shown document is the first or last, and it stays on screen.
void DocumentWindow::move_to_neighbour(bool previous) {
    auto number = document_number();
    if (!number || !context_.account_connection) return;
    db::Connection& connection = *context_.account_connection;
    db::Value neighbour;
    try {
        auto query = neighbour_document_query(connection, kind_.header_table, *number, previous);
        neighbour = connection.scalar(query.sql, query.params);
    } catch (const std::exception& e) {
        ui::messages().info("读取单据失败:\n" + std::string(e.what()));
        return;
    }
    if (neighbour.is_null()) {
        ui::messages().info(previous ? "数据已移动到最上一条." : "数据已移动到最后一条.");
        return;
    }
    load_document(neighbour.text());
}

// --- Resizing ---

void DocumentWindow::centre_panel() {
    // A window 800 wide with a panel of 780 and a margin of 3 gives (800 - 780 - 3) / 2 = 8. A
    // panel larger than the window would give a negative place, which is raised to 0 so its top
    // left corner stays in view.
    int left = (width() - frame1->width() - ui::twips_to_pixels(50)) / 2;
    int top = (height() - frame1->height() - ui::twips_to_pixels(400)) / 2;
    frame1->move(std::max(0, left), std::max(0, top));
}

void DocumentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel takes the window's room less the designed margins: the
    // header spreads across the width and the lines grid takes the height.
    const QSize margins(ui::twips_to_pixels(kDocumentWindowMarginWidth), ui::twips_to_pixels(kDocumentWindowMarginHeight));
    // The panel gets its new size first, because the title, the captions and the centring below
    // all measure against it. The band from 2880 to 4905 is the grid's designed place.
    ui::fit_panel_to_room(*frame1, size() - margins,
                          {ui::twips_to_pixels(kGridTop), ui::twips_to_pixels(kGridTop + kGridHeight)});
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, lbtitle->y());
    ui::fit_captions(*frame1);
    centre_panel();
    vsgrid1->refresh_rows();
    after_lines_bound();
    frame1->show();
    // Last, because the code cell may have moved or changed its size with the grid.
    place_browse_button();
}

}  // namespace morvantis::forms
