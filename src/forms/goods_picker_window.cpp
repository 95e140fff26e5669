/*
 * Runs a modal list of goods or stock records from which a picked row fills the current line of
 * the opening document. The open functions check that the document is not posted, create the
 * window, load its list and then run it. Loading and searching both go through show_rows, which
 * opens a select on Adodc1 and binds the grid to it, so a grid row number also addresses that
 * recordset. The picked row supplies the keys for goods_query, and fill_line_from_goods writes the
 * record found.
 */
#include "forms/goods_picker_window.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "forms/document_form.h"
#include "forms/document_pull_actions.h"
#include "forms/goods_fill.h"
#include "metadata/grid_select.h"
#include "forms/list_source.h"
#include "kinds/document_kind.h"
#include "kinds/stock_facet.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"

namespace morvantis::forms {
namespace {

QRect picker_rect(int left, int top, int width, int height) {
    return QRect(ui::twips_to_pixels(left), ui::twips_to_pixels(top), ui::twips_to_pixels(width),
                 ui::twips_to_pixels(height));
}

// Designed sizes, in twips.
constexpr int picker_kWindowWidth = 9600;
constexpr int picker_kWindowHeight = 7320;
constexpr int picker_kFrameWidth = 9360;
constexpr int picker_kFrameHeight = 7080;

void picker_failed(const std::exception& e) { ui::messages().info(std::string("商品档案读取失败：") + e.what()); }

}  // namespace

// Frame2 is created on frame1 and filter puts its boxes on Frame2, so the class has to declare
// these members in that order: C++ initialises members as declared, whatever this list says. The
// field lists are filled last, once the boxes exist.
GoodsPickerWindow::GoodsPickerWindow(DocumentForm& opener, PickerTable table, const std::string& line_layout,
                                     QWidget* parent)
    : QDialog(parent),
      frame1(new QFrame(this)),
      Frame2(new QGroupBox(QStringLiteral("过滤条件"), frame1)),
      filter(Frame2),
      opener_(opener),
      context_(opener.context()),
      table_(table),
      line_layout_(line_layout) {
    setObjectName(table == PickerTable::Goods ? "browsespda" : "browsespdamx");
    setWindowTitle(QString::fromUtf8(kGoodsPickerCaption));
    setModal(true);
    resize(ui::twips_to_pixels(picker_kWindowWidth), ui::twips_to_pixels(picker_kWindowHeight));
    ui::set_document_background(*this);

    frame1->setObjectName("frame1");
    frame1->setGeometry(picker_rect(120, 120, picker_kFrameWidth, picker_kFrameHeight));

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");

    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(picker_rect(0, 0, picker_kFrameWidth, 4560));
    vsgrid1->set_editable(false);
    ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex& row) { pick_row(row.row()); });

    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(picker_rect(0, 4680, picker_kFrameWidth, 1740));

    // Rows 0 and 1 on the first line, rows 2 and 3 on the second; the joiner
    // of rows 1 and 2 stands at the left between the lines.
    filter.place_two_per_line(330, 1140, 735);
    filter.tab_after(vsgrid1);

    uc_search1 = new ui::PictureButton(ui::ButtonFace::Search, frame1);
    uc_search1->setObjectName("uc_search1");
    uc_search1->setGeometry(
        picker_rect(picker_kFrameWidth - 2460, 6540, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(
        picker_rect(picker_kFrameWidth - 1230, 6540, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    // A button in a QDialog is auto-default unless told otherwise, and Enter in a value box could
    // then press one of them.
    uc_search1->Command1->setAutoDefault(false);
    uc_exit1->Command1->setAutoDefault(false);
    connect(uc_search1, &ui::PictureButton::pressed, this, ui::window_action([this] { search(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, &QDialog::reject);

    fill_field_lists();
}

const char* GoodsPickerWindow::table_name() const { return table_ == PickerTable::Goods ? "spda" : "spdamx"; }

void GoodsPickerWindow::fill_field_lists() {
    if (!context_.account_connection) return;
    QueryFieldLists lists;
    try {
        lists = query_field_lists(metadata::Layout::load(*context_.account_connection, table_name()));
    } catch (const std::exception& e) {
        picker_failed(e);
        return;
    }
    filter.fill_fields(lists);
}

// Nothing is caught here: search() and open_picker_window each catch a failed select and show the
// message.
void GoodsPickerWindow::show_rows(const std::string& select, const db::Params& params) {
    open_data_control(*Adodc1, context_, select, params);
    vsgrid1->bind(Adodc1);
}

void GoodsPickerWindow::show_all() { show_rows(build_grid_select(context_, table_name(), "1"), {}); }

void GoodsPickerWindow::restrict_to_warehouse(const std::string& warehouse) {
    // The where clause is appended, so the select before it must not carry one already; the
    // warehouse is bound to its mark.
    show_rows(build_grid_select(context_, table_name(), "1") + " where ck=?", {warehouse});
}

bool GoodsPickerWindow::search() {
    if (!context_.account_connection) return false;
    try {
        ConditionBuilder builder(*context_.account_connection, table_name());
        // The condition is built before show_rows runs, so if building it throws, the list on
        // screen stays as it was.
        QueryCondition condition = filter.condition(builder);
        show_rows(
            metadata::build_grid_select(*context_.account_connection, builder.layout(), metadata::SelectMode::All) + condition.where.text,
            condition.where.params);
        return true;
    } catch (const std::exception& e) {
        picker_failed(e);
        return false;
    }
}

// The two guards at the top return false with the window still open. From the posted check on,
// each return closes it: by reject() before a fill is tried, by accept() after one, whatever its
// outcome.
bool GoodsPickerWindow::pick_row(int row) {
    if (!context_.account_connection || !Adodc1->is_open() || row < 0 || row >= vsgrid1->row_count()) return false;
    db::PagedRecordset& rows = Adodc1->recordset();
    // In the stock list the warehouse is field 0 and the goods key field 1; in the goods list the
    // key is field 0. The check below therefore asks for at least two fields for stock and one for
    // goods.
    const int key_field = table_ == PickerTable::Goods ? 0 : 1;
    if (rows.field_count() <= key_field) return false;

    std::optional<GoodsQuery> query;
    try {
        // Another operator may have posted the document while the list was open.
        if (document_is_posted(opener_)) {
            ui::messages().info(kPostedDocumentMessage);
            reject();
            return false;
        }
        rows.move_to(row);
        std::vector<KeyCondition> keys{{"xh", trim(rows.value(key_field).text())}};
        // A stock row with the fields W1 and A10 gives the keys xh = A10 and ck = W1, so the query
        // is narrowed to that warehouse as well.
        if (table_ == PickerTable::Stock) keys.push_back({"ck", trim(rows.value(0).text())});
        query = goods_query(*context_.account_connection, line_layout_, trim(rows.field_name(key_field)), keys);
    } catch (const std::exception& e) {
        picker_failed(e);
        reject();
        return false;
    }
    if (!query) {
        // The opener's layout has no goods query under the list's caption.
        ui::messages().info(kGoodsNotFoundMessage);
        reject();
        return false;
    }

    // Goods picked for a kind that keeps its issue cost start with a cost of 0.
    LineAssignments also;
    const kinds::IssueCost* kept_cost = opener_.document_kind().issue_cost;
    // The zero is assigned after the record is copied, so it replaces a cost the copy may have
    // written. A stock pick adds nothing here.
    if (table_ == PickerTable::Goods && kept_cost)
        also.emplace_back(std::string(kept_cost->line_caption), db::Value(0));
    rules::LineHost* line = opener_.lines();
    FillOutcome outcome = line ? fill_line_from_goods(context_, *line, *query, also) : FillOutcome::NoLine;
    accept();
    // The other outcomes leave the line as it was, so the opener has nothing new to show.
    if (outcome == FillOutcome::Filled) opener_.refresh_lines();
    return outcome == FillOutcome::Filled;
}

void GoodsPickerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // max keeps the frame's corner inside a window smaller than the frame: a width of 600 against
    // 624 gives -12, which becomes 0.
    frame1->move(std::max(0, (width() - frame1->width()) / 2), std::max(0, (height() - frame1->height()) / 2));
}

// If the posted state cannot be read the answer is no, so a picker opens after a check that
// succeeded.
bool picker_may_open(DocumentForm& opener) {
    try {
        if (document_is_posted(opener)) {
            ui::messages().info(kPostedDocumentMessage);
            return false;
        }
    } catch (const std::exception& e) {
        picker_failed(e);
        return false;
    }
    return true;
}

namespace {

// The list is loaded before exec(), so after a failed load the message appears and the window does
// not. True means that the window was shown and closed again, not that goods were picked.
template <typename Fill>
bool open_picker_window(DocumentForm& opener, PickerTable table, const std::string& line_layout, Fill fill) {
    if (!opener.context().account_connection) return false;
    if (!picker_may_open(opener)) return false;
    GoodsPickerWindow window(opener, table, line_layout, opener.widget());
    try {
        fill(window);
    } catch (const std::exception& e) {
        picker_failed(e);
        return false;
    }
    window.exec();
    return true;
}

}  // namespace

bool open_goods_picker(DocumentForm& opener, const std::string& line_layout) {
    return open_picker_window(opener, PickerTable::Goods, line_layout, [](GoodsPickerWindow& w) { w.show_all(); });
}

bool open_stock_picker(DocumentForm& opener, const std::string& line_layout, const std::string& warehouse) {
    return open_picker_window(opener, PickerTable::Stock, line_layout,
                              [&](GoodsPickerWindow& w) { w.restrict_to_warehouse(warehouse); });
}

}  // namespace morvantis::forms
