/*
 * Lists the header rows of one document kind and hands the chosen one back to the window that
 * asked for them. open_document_browse finds or creates the window and calls prepare, which stores
 * the opener, its print callback and the kind's template, and refills the list only for a
 * different header table. Both load_kind and search open Adodc1 with a new select and bind vsgrid1
 * to it; print then takes the grid's model, and load_row takes the number from Adodc1. Search and
 * print return false until prepare has set table_.
 */
#include "forms/document_browse_window.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "common/text.h"
#include "forms/document_form.h"
#include "forms/records/filter_condition.h"
#include "metadata/grid_select.h"
#include "forms/list_source.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::forms {
namespace {

QRect browse_rect(int left, int top, int width, int height) {
    return QRect(ui::twips_to_pixels(left), ui::twips_to_pixels(top), ui::twips_to_pixels(width),
                 ui::twips_to_pixels(height));
}

// Designed sizes, in twips.
constexpr int browse_kWindowWidth = 11400;
constexpr int browse_kWindowHeight = 7800;
// The frame is 300 twips narrower and 600 shorter than the window; centre_frame passes these
// differences on as the margins around it.
constexpr int browse_kFrameWidth = 11100;
constexpr int browse_kFrameHeight = 7200;

void browse_failed(const std::exception& e) { ui::messages().info(std::string("单据浏览失败：") + e.what()); }

}  // namespace

DocumentBrowseWindow::DocumentBrowseWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent),
      frame1(new QFrame(this)),
      filter(frame1),
      context_(catalog.context()) {
    setObjectName(kBrowseWindowName);
    setWindowTitle(QString::fromUtf8(kBrowseWindowCaption));
    // Closing also destroys the window, so a newly created one starts with an empty table_ and its
    // first prepare reads the list.
    setAttribute(Qt::WA_DeleteOnClose);

    frame1->setObjectName("frame1");
    frame1->setGeometry(browse_rect(0, 0, browse_kFrameWidth, browse_kFrameHeight));

    lbtitle = ui::make_title_label(frame1, QString::fromUtf8(kBrowseTitleSuffix), 18);

    Label1 = new QLabel(QStringLiteral("过滤条件"), frame1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(browse_rect(120, 600, 1200, 300));

    // Rows 1 and 2 on the first line, rows 3 and 4 on the second; the joiner
    // of rows 2 and 3 stands at the left between the lines.
    filter.place_two_per_line(960, 1760, 1360);

    // Three buttons 1230 twips apart, the last at 9840: the lambda steps through 7380, 8610 and
    // 9840, so the order of the calls below is the order on screen.
    int button_left = 9840 - 2 * 1230;
    auto button = [&](ui::ButtonFace face, const char* name) {
        auto* b = new ui::PictureButton(face, frame1);
        b->setObjectName(name);
        b->setGeometry(browse_rect(button_left, 2280, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        button_left += 1230;
        return b;
    };
    uc_search1 = button(ui::ButtonFace::Search, "uc_search1");
    uc_print1 = button(ui::ButtonFace::Print, "uc_print1");
    uc_exit1 = button(ui::ButtonFace::Exit, "uc_exit1");
    connect(uc_search1, &ui::PictureButton::pressed, this, ui::window_action([this] { search(); }));
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    // The grid ends 120 twips short of the frame on the right and below: 120 + 10860 = 10980 of
    // 11100, and 2880 + 4200 = 7080 of 7200.
    vsgrid1->setGeometry(browse_rect(120, 2880, browse_kFrameWidth - 240, browse_kFrameHeight - 3000));
    vsgrid1->set_editable(false);
    ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex& row) { load_row(row.row()); });

    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(browse_kWindowWidth), ui::twips_to_pixels(browse_kWindowHeight));
}

// opener_ is a plain pointer that does not notice its window's destruction, whereas the QPointer
// turns null then; testing it first keeps a dangling opener_ from being returned.
DocumentForm* DocumentBrowseWindow::opener() const { return opener_widget_ ? opener_ : nullptr; }

void DocumentBrowseWindow::prepare(DocumentForm& opener, const std::string& title, BrowsePrint print) {
    opener_ = &opener;
    print_ = std::move(print);
    opener_widget_ = opener.widget();
    lbtitle->setText(QString::fromStdString(title));
    // centre_frame centres by the label's width, so the label must take the new title's size
    // first.
    lbtitle->adjustSize();
    centre_frame();
    const kinds::DocumentKind& kind = opener.document_kind();
    print_template_ = kind.window.list_template;
    // The same kind again keeps the rows and the filter as they stand. table_ is set before
    // load_kind because that reads it.
    if (kind.header_table != table_) {
        table_ = kind.header_table;
        load_kind();
    }
}

void DocumentBrowseWindow::load_kind() {
    // Cleared before the connection check, so that no field of the previous kind stays on offer
    // when nothing can be read.
    filter.clear_fields();
    filter.clear_values();
    if (!context_.account_connection) return;
    try {
        filter.fill_fields(query_field_lists(metadata::Layout::load(*context_.account_connection, table_)));
        open_data_control(*Adodc1, context_, build_grid_select(context_, table_, "1") + " order by dh");
        vsgrid1->bind(Adodc1);
    } catch (const std::exception& e) {
        browse_failed(e);
    }
}

bool DocumentBrowseWindow::search() {
    if (!context_.account_connection || table_.empty()) return false;
    try {
        ConditionBuilder builder(*context_.account_connection, table_);
        QueryCondition condition = filter.condition(builder);
        // The condition text is appended as it comes, so it must bring its own leading keyword;
        // its values travel separately as parameters.
        open_data_control(
            *Adodc1, context_,
            metadata::build_grid_select(*context_.account_connection, builder.layout(), metadata::SelectMode::All) + condition.where.text,
            condition.where.params);
        vsgrid1->bind(Adodc1);
        return true;
    } catch (const std::exception& e) {
        browse_failed(e);
        return false;
    }
}

// Prints the grid's current model, so a search also narrows what is printed. An empty print_ is
// turned away first because calling it would throw.
bool DocumentBrowseWindow::print() {
    if (!context_.account_connection || table_.empty() || !print_) return false;
    return print_(*context_.account_connection, *vsgrid1->model(), print_template_,
                  lbtitle->text().toStdString());
}

bool DocumentBrowseWindow::load_row(int row) {
    DocumentForm* form = opener();
    if (!form || row >= vsgrid1->row_count()) return false;
    auto found = Adodc1->value_at(row, "单号");
    if (!found || found->is_null()) return false;
    const db::Value& number = *found;
    try {
        form->load_document(number.text());
    } catch (const std::exception& e) {
        // The list stays open after a failed load, so another row can be picked.
        browse_failed(e);
        return false;
    }
    // load_document has bound the lines anew, and the marker width has to be set again after every
    // binding.
    apply_row_markers(*form);
    ui::close_window(this);
    return true;
}

void DocumentBrowseWindow::centre_frame() {
    // The documents take the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(browse_kWindowWidth - browse_kFrameWidth),
                        ui::twips_to_pixels(browse_kWindowHeight - browse_kFrameHeight));
    ui::fit_list_panel(*this, *frame1, *vsgrid1, margins, 400);
    // Comes after the fit because it centres on the width the frame has then: 740 pixels with a
    // 200-pixel label give x = 270, and a label wider than the frame starts at 0.
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
}

void DocumentBrowseWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centre_frame();
}

DocumentBrowseWindow* open_document_browse(session::WindowCatalog& catalog, DocumentForm& opener,
                                           const std::string& opener_title, BrowsePrint print) {
    // The factory is registered on first use only; later calls find the name in the catalog.
    if (!catalog.has(kBrowseWindowName))
        catalog.add(kBrowseWindowName, [](session::WindowCatalog& c) { return new DocumentBrowseWindow(c); });
    auto* window = dynamic_cast<DocumentBrowseWindow*>(catalog.open(kBrowseWindowName));
    if (!window) return nullptr;
    // Runs for a window that was already open too, which is how a second document window takes the
    // list over.
    window->prepare(opener, opener_title + kBrowseTitleSuffix, std::move(print));
    return window;
}

}  // namespace morvantis::forms
