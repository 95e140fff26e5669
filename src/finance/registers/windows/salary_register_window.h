#pragma once
// frmyggz, the salary register: the list window over `yggz` (add, modify, delete and search through the generic windows) with
// the net pay of every row (uc_total1), the salary voucher G001 of the rows
// listed (uc_cspz1), and a list print with the footer as its total line and
// the signature line under it.
#include "forms/list_window.h"

namespace morvantis::finance {

inline constexpr const char* kSalaryRegisterWindowName = "frmyggz";

// The list's definition.
forms::ListDefinition salary_register_list();

class SalaryRegisterWindow : public forms::ListWindow {
    Q_OBJECT
public:
    explicit SalaryRegisterWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The buttons of the register. Each tells its outcome in a message.
    // The net pay reloads the whole table (a query filter is dropped).
    void compute_net_pay();
    void make_voucher();
    // After the print right: the rows listed, mode "3".
    void print_list();
    void print() override { print_list(); }

    ui::PictureButton* uc_total1;
    ui::PictureButton* uc_cspz1;

private:
    // The 实发工资 of the current row; nullopt without a row or a value.
    std::optional<Decimal> current_net_pay();

    session::LoginContext& login_;
};

}  // namespace morvantis::finance
