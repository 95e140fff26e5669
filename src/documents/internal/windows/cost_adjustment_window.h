#pragma once
// `frmcbtz` ("成本调整"): the cost adjustment list over `cbtz`, one row per
// goods item and warehouse whose unit cost is to change: the list window
// (forms/list_window.h) without a footer, whose modify and delete refuse a
// posted row. Post all and unpost all (after the access code) act on the
// whole table, and the voucher button makes the summary voucher CB001 of
// the posted rows.
#include "forms/list_record_actions.h"
#include "forms/list_window.h"

class QPushButton;

namespace morvantis::documents {

inline constexpr const char* kCostAdjustmentWindowName = "frmcbtz";
inline constexpr const char* kCostAdjustmentPrintRight = "成本调整打印";
inline constexpr const char* kNoRowToModifyMessage = forms::kNothingToModifyMessage;

// The list's definition.
forms::ListDefinition cost_adjustment_list();

class CostAdjustmentWindow : public forms::ListWindow {
    Q_OBJECT
public:
    explicit CostAdjustmentWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // A posted row is neither modified nor deleted.
    void modify_record() override;
    void delete_record() override;
    void post_all();
    void unpost_all();
    void make_voucher();

    // After the add or modify window wrote: the rows settled as at the load.
    void rebind_list() override;

    QPushButton* uc_rz1;
    QPushButton* uc_frz1;
    QPushButton* uc_cspz1;

protected:
    // The rows not yet posted get the figures their post all would book
    // (settle_pending_adjustments).
    void prepare_rows() override;

private:
    // Puts the list's recordset on the grid's current row; false when the
    // list shows no row.
    bool on_current_row();
    // Whether the row under the cursor is posted, as stored.
    bool current_row_posted();

    session::LoginContext& context_;
};

}  // namespace morvantis::documents
