#pragma once
// frmpdb, the count sheet: the list window over `pdb`
// (add, modify, delete, search and print through the generic windows, the
// print under the cost adjustment's print right) with the posting of all
// unposted rows (uc_rz1) and the surplus or loss voucher P001 (uc_cspz1).
// A posted row is refused to the modify window; it can still be deleted,
// so the sheet can be cleared for the next count.
#include "forms/list_window.h"

namespace morvantis::inventory {

inline constexpr const char* kStockCountWindowName = "frmpdb";

// The list's definition.
forms::ListDefinition stock_count_list();

class StockCountWindow : public forms::ListWindow {
    Q_OBJECT
public:
    explicit StockCountWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The buttons of the count: modify with the posted-row refusal, post all,
    // make the voucher. Each tells its outcome in a message.
    void modify_count_row();
    void modify_record() override { modify_count_row(); }
    void post_count();
    void make_voucher();

    ui::PictureButton* uc_rz1;
    ui::PictureButton* uc_cspz1;
    QFrame* Fmenu;
    QLabel* lmenu;

private:
    session::LoginContext& login_;
};

}  // namespace morvantis::inventory
