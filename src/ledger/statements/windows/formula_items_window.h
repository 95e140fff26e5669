#pragma once
// frmcwgs ("报表公式定义"): the formula items of the statements (`cwgs`),
// added and modified through the generic add and modify windows and deleted
// through the generic record delete. An expression the statements' grammar
// cannot read is refused before it is stored ("公式输入无效！"). Opened
// modal from the report settings' help button.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "forms/add_modify.h"

class QLabel;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::ledger::statements {

inline constexpr const char* kFormulaItemsWindowName = "frmcwgs";
inline constexpr const char* kFormulaItemsTable = "cwgs";
inline constexpr const char* kFormulaItemsSelect =
    "SELECT XM AS 项目,xm_fieldname as 公式,bz as 内容 from cwgs";

class FormulaItemsWindow : public QWidget, public forms::ListCaller {
    Q_OBJECT
public:
    explicit FormulaItemsWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);
    ~FormulaItemsWindow() override;

    void load();
    void add_record();
    void modify_record();
    void delete_record();

    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* add_record1;
    ui::PictureButton* uc_modi1;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_exit1;
    std::vector<QLabel*> Label1;  // the syntax help

    // --- ListCaller ---
    ui::DataControl& list_data_control() override { return *Adodc1; }
    void rebind_list() override;
    void show_footer_totals() override {}
    std::optional<std::string> refuse_store(const forms::AddModifyLayout& layout,
                                            const std::vector<std::string>& texts) const override;

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::ledger::statements
