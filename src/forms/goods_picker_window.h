#pragma once
// The goods pickers ("商品档案浏览"): modal lists from which the operator
// picks the goods of the opener's current line. The goods picker lists the
// goods master `spda`; the stock picker lists the stock balance `spdamx`,
// which its opener restricts to one warehouse. Four filter rows narrow the
// list (every field of the table, also those not shown, after a search;
// the stock picker's search drops the warehouse restriction unless a row
// names the warehouse). A double-click, or Enter on the current row, fills
// the opener's current line from the picked goods through the line layout's
// goods query, shows the lines again and closes the picker.
//
// Openers go through open_goods_picker / open_stock_picker, which give the
// picker the opener's line layout (such as "ADDCGD2", whose goods query
// fills the line), refuse a posted document and show the picker modal.
#include <QDialog>
#include <string>
#include <vector>

#include "forms/filter_panel.h"
#include "platform/db/value.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

class DocumentForm;

inline constexpr const char* kGoodsPickerCaption = "商品档案浏览";

enum class PickerTable {
    Goods,  // `browsespda`: spda, the goods model in the list's first column
    Stock,  // `browsespdamx`: spdamx, the warehouse first and the goods model second
};

class GoodsPickerWindow : public QDialog {
    Q_OBJECT
public:
    // `line_layout`: the opener's line layout, whose goods query fills the line.
    GoodsPickerWindow(DocumentForm& opener, PickerTable table, const std::string& line_layout,
                      QWidget* parent = nullptr);

    PickerTable table() const { return table_; }
    const char* table_name() const;

    // The goods picker's own list: every goods item, shown columns.
    void show_all();
    // The stock picker's list as its opener sets it: the stock of one warehouse.
    void restrict_to_warehouse(const std::string& warehouse);
    // The search button: the rows' conditions over every field of the table.
    // False when the search failed (shown to the operator).
    bool search();
    // The double-click on data row `row`, or Enter on it. True when the line
    // was filled.
    // The picker closes whatever the fill found.
    bool pick_row(int row);

    QFrame* frame1;
    QGroupBox* Frame2;
    FilterPanel filter;  // the four filter rows on Frame2
    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    ui::PictureButton* uc_search1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill_field_lists();
    void show_rows(const std::string& select, const db::Params& params);

    DocumentForm& opener_;
    session::LoginContext& context_;
    PickerTable table_;
    std::string line_layout_;
};

// The opener's check before a picker is shown: the refusal of a posted
// document ("该单据已入帐,不能新增！"). False when refused.
bool picker_may_open(DocumentForm& opener);

// The goods picker of the purchase order, stock-in, sales order and
// stock-out windows. False when it was not shown (a posted document, no
// account set, a list that cannot be read; each said to the operator).
bool open_goods_picker(DocumentForm& opener, const std::string& line_layout);

// The stock picker of the damage, assembly, split and transfer windows,
// listing the stock of `warehouse` (the opener checks first that it has one).
bool open_stock_picker(DocumentForm& opener, const std::string& line_layout, const std::string& warehouse);

}  // namespace morvantis::forms
