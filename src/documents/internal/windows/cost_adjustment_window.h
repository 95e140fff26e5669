#pragma once
// `frmcbtz` ("成本调整"): the cost adjustment list over `cbtz`, one row per
// goods item and warehouse whose unit cost is to change. Rows are added and
// modified in the generic add and modify windows and deleted by the shared
// record deletion (a posted row is neither modified nor deleted); the query
// window narrows the list in place; the list prints to its template. Post
// all and unpost all (after the access code) act on the whole table, and the
// voucher button makes the summary voucher CB001 of the posted rows.
#include <QWidget>
#include <vector>

#include "forms/add_modify.h"
#include "forms/form_roles.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::documents {

inline constexpr const char* kCostAdjustmentWindowName = "frmcbtz";
inline constexpr const char* kCostAdjustmentPrintRight = "成本调整打印";
inline constexpr const char* kNoRowToModifyMessage = "无数据可修改！";

class CostAdjustmentWindow : public QWidget, public forms::ListCaller, public forms::FieldArrays {
    Q_OBJECT
public:
    explicit CostAdjustmentWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The load: title, the rows not yet posted given the figures their post
    // all would book (settle_pending_adjustments), the list read anew in its
    // order.
    void load();

    // The buttons.
    void add_record();
    void modify_record();
    void delete_record();
    void search();
    void print();
    void post_all();
    void unpost_all();
    void make_voucher();

    // --- ListCaller ---
    ui::DataControl& list_data_control() override { return *Adodc1; }
    // After the add or modify window wrote: the rows settled as at the load.
    void rebind_list() override;
    void show_footer_totals() override {}  // the list has no footer

    // --- FieldArrays: the list has no footer pairs ---
    std::vector<QLabel*>& Label1() override { return no_labels_; }
    std::vector<QLineEdit*>& Text1() override { return no_texts_; }

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* add_record1;
    ui::PictureButton* uc_modi1;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_search1;
    ui::PictureButton* uc_print1;
    QPushButton* uc_rz1;
    QPushButton* uc_frz1;
    QPushButton* uc_cspz1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Puts the list's recordset on the grid's current row; false when the
    // list shows no row.
    bool on_current_row();
    // Whether the row under the cursor is posted, as stored.
    bool current_row_posted();

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    std::vector<QLabel*> no_labels_;
    std::vector<QLineEdit*> no_texts_;
};

}  // namespace morvantis::documents
