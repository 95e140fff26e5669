/*
 * Shows a table as a grid whose buttons, source and footer follow from a ListDefinition, while
 * searching and printing are left to the hooks handed in. The constructor builds the widgets but
 * reads nothing; load() sets the title, opens the data control and shows the totals. Grid and
 * record actions share that control's recordset, which is moved along with the grid's current row.
 * The source remembered at load later tells whether the list still shows its original rows when
 * totals are needed.
 */
#include "forms/list_window.h"

#include <QFrame>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include "common/text.h"
#include "forms/add_modify_window.h"
#include "forms/footer_window.h"
#include "forms/list_record_actions.h"
#include "forms/list_source.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/document_background.h"
#include "platform/ui/title_label.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::forms {

namespace {

// Designed sizes, in twips.
constexpr int kWindowWidth = 11400;
constexpr int kWindowHeight = 7500;
constexpr int kFrameWidth = 11100;
constexpr int kFrameHeight = 6900;
constexpr int kButtonTop = 720;
constexpr int kButtonStep = 1200;

}  // namespace

ListWindow::ListWindow(session::WindowCatalog& catalog, ListDefinition list, ListHooks hooks, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()), list_(std::move(list)),
      hooks_(std::move(hooks)) {
    setObjectName(QString::fromStdString(list_.window));
    setWindowTitle(QString::fromStdString(list_.caption));
    // Closing deletes the window and its child widgets, so a pointer kept to it is dangling
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kFrameWidth, kFrameHeight));

    lbtitle = ui::make_title_label(frame1, QString(), 18);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");

    int button_left = 120;
    // Each call takes the next place to the right, so the order of the calls is the order on
    // screen. On an editable list print lands at 120 + 4 * 1200 = 4920 and exit at 6120; on a
    // read-only one they stand at 120 and 1320.
    auto button = [&](ui::ButtonFace face, const char* name) {
        auto* b = new ui::PictureButton(face, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(button_left, kButtonTop, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        button_left += kButtonStep;
        return b;
    };
    if (!list_.read_only) {
        add_record1 = button(ui::ButtonFace::AddRecord, "add_record1");
        uc_modi1 = button(ui::ButtonFace::Modify, "uc_modi1");
        uc_delete1 = button(ui::ButtonFace::Delete, "uc_delete1");
        uc_search1 = button(ui::ButtonFace::Search, "uc_search1");
        connect(add_record1, &ui::PictureButton::pressed, this,
                ui::window_action(this, &ListWindow::add_record));
        connect(uc_modi1, &ui::PictureButton::pressed, this,
                ui::window_action(this, &ListWindow::modify_record));
        connect(uc_delete1, &ui::PictureButton::pressed, this,
                ui::window_action(this, &ListWindow::delete_record));
        connect(uc_search1, &ui::PictureButton::pressed, this, ui::window_action(this, &ListWindow::search));
    }
    uc_print1 = button(ui::ButtonFace::Print, "uc_print1");
    uc_exit1 = button(ui::ButtonFace::Exit, "uc_exit1");
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action(this, &ListWindow::print));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    buttons_end_ = button_left;

    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->bind(Adodc1);
    vsgrid1->set_editable(false);
    // Read-only, the list reaches down to the frame's edge; editable, it
    // leaves room for the footer of totals, or reaches down to where the
    // footer would end.
    const bool footer = !list_.read_only && list_.footer;
    // From the top at 1280 the grid ends at 6880 of the frame's 6900 when read-only, and at 5780
    // above a footer that starts at 5880.
    int grid_height = list_.read_only ? 5600 : footer ? 4500 : 5400;
    vsgrid1->setGeometry(ui::twips_rect(120, 1280, kFrameWidth - 240, grid_height));
    // Keeps the recordset on the row the operator stands on; a row below 0 means there is none to
    // move to.
    connect(vsgrid1, &ui::Grid::current_cell_changed, this, ui::window_action([this](int row, int) {
        if (row >= 0 && Adodc1->is_open()) Adodc1->recordset().move_to(row);
    }));

    if (footer) {
        Frame2 = new QFrame(frame1);
        Frame2->setObjectName("Frame2");
        Frame2->setFrameShape(QFrame::StyledPanel);
        Frame2->setGeometry(ui::twips_rect(120, 5880, kFrameWidth - 240, 900));
        // Four pairs to a row: pair 5 gets column 1 and row 1, so its label starts at 120 + 2640 =
        // 2760 and its text at 3900. All start hidden, and footer() takes a pair that is not
        // hidden as one in use.
        for (int k = 0; k < kFooterPairs; ++k) {
            int column = k % 4, row = k / 4;
            auto* label = new QLabel(Frame2);
            label->setObjectName(QString("Label1_%1").arg(k));
            label->setGeometry(ui::twips_rect(120 + column * 2640, 90 + row * 400, 1100, 330));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->hide();
            auto* text = new QLineEdit(Frame2);
            text->setObjectName(QString("Text1_%1").arg(k));
            text->setGeometry(ui::twips_rect(1260 + column * 2640, 60 + row * 400, 1300, 330));
            text->setReadOnly(true);
            text->setAlignment(Qt::AlignRight);
            text->hide();
            footer_labels_.push_back(label);
            footer_texts_.push_back(text);
        }
    }
    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kWindowWidth), ui::twips_to_pixels(kWindowHeight));
}

void ListWindow::load() {
    lbtitle->setText(QString::fromStdString(list_title(context_.company_name, list_.title)));
    // The label must have its final width before the next line can centre it.
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    try {
        // Runs before the select is built, so that what it prepares is already there when the rows
        // are read. If it throws, the operator gets the same message as for a failed reading.
        prepare_rows();
        // Kept as the mark of the unsearched list, which current_condition compares with the
        // control's source.
        loaded_source_ = list_record_source(context_, list_);
        open_data_control(*Adodc1, context_, loaded_source_);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取") + list_.title + "失败:\n" + e.what());
        return;
    }
    // An empty list has no row 0 to make current.
    if (vsgrid1->row_count() > 0) vsgrid1->set_current(0, 0);
    if (list_.table.empty() || !list_.footer_at_load) return;
    show_footer_totals();
}

void ListWindow::rebind_list() { vsgrid1->rebind(); }

void ListWindow::show_footer_totals() {
    // A list built without a footer has no Frame2, so callers need not check for one themselves.
    if (!Frame2 || !Adodc1->is_open()) return;
    show_gridoption_totals(*this, *Adodc1, *vsgrid1, false, list_.table, current_condition());
}

// Recovers the search condition from the control's source text. If the select of all fields is
// "select a from t" and the source is "select a from t where a = ?", the result is " where a = ?"
// with the source's parameters. A source that does not begin with that select, or a select that
// cannot be built, gives an empty condition.
metadata::SqlCondition ListWindow::current_condition() {
    const std::string& source = Adodc1->record_source();
    // This test has to come first: when no field is hidden, the loaded source may itself begin
    // with the select of all fields, and its order clause would then be returned as a condition.
    if (source == loaded_source_ || list_.table.empty()) return {};
    try {
        std::string all_fields = build_grid_select(context_, list_.table, "2");
        if (source.compare(0, all_fields.size(), all_fields) == 0)
            return {source.substr(all_fields.size()), Adodc1->record_source_params()};
    } catch (const std::exception&) {
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> ListWindow::footer() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    // isHidden() reports whether the label itself was hidden, so the pairs can be read even while
    // the window is not on screen; isVisible() would then be false for all of them.
    for (std::size_t k = 0; k < footer_labels_.size(); ++k)
        if (!footer_labels_[k]->isHidden())
            pairs.emplace_back(footer_labels_[k]->text().toStdString(), footer_texts_[k]->text().toStdString());
    return pairs;
}

void ListWindow::add_record() {
    if (list_.read_only) return;
    open_add_window(context_, *this, this, list_.table);
}

void ListWindow::modify_record() {
    if (list_.read_only) return;
    modify_selected_record(context_, *this, *vsgrid1, this, list_.table);
}

void ListWindow::delete_record() {
    if (list_.read_only) return;
    // On a list without a footer the callback does nothing, as show_footer_totals returns at once.
    delete_selected_record(*Adodc1, *vsgrid1, [this] { show_footer_totals(); });
}

void ListWindow::search() {
    if (list_.read_only || !hooks_.search) return;
    hooks_.search(*this);
}

void ListWindow::print() {
    // Not tied to read_only, since a read-only list has a print button too.
    if (hooks_.print) hooks_.print(*this);
}

// Uses the constructor's button grid, counting from 0. An editable list fills places 0 to 5, so
// index 6, at 120 + 6 * 1200 = 7320, is the first free one.
void ListWindow::place_button(QWidget& button, int index) {
    button.setGeometry(ui::twips_rect(120 + index * kButtonStep, kButtonTop, ui::kFaceButtonWidthTwips,
                                      ui::kFaceButtonHeightTwips));
}

void ListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list takes the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kWindowWidth - kFrameWidth), ui::twips_to_pixels(kWindowHeight - kFrameHeight));
    // The margins are the designed difference between window and frame, 300 by 600 twips.
    ui::fit_list_panel(*this, *frame1, *vsgrid1, margins, list_.read_only ? 100 : 400);
    // Centred again after the panel is fitted, because the frame's width may have changed; the
    // height set by load() is kept.
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, lbtitle->y());
}

}  // namespace morvantis::forms
