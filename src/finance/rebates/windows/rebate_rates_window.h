#pragma once
// The rebate-rate window frmfllgl ("返利率管理"): the three rate tables on
// three tabs, rows added through the rate add window, changed, deleted and
// printed. The rates buttons of the rebate window open it.
//
// Each tab is one list as the add and modify windows see it (its data
// control, its grid, its table); the window itself writes nothing. An add
// on any tab reads all three lists again; a delete reads its own.
#include <QWidget>
#include <array>
#include <memory>

#include "finance/rebates/rebate_kinds.h"

class QFrame;
class QLabel;
class QTabWidget;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui
namespace morvantis::forms {
class ListCaller;
}

namespace morvantis::finance::rebates {

inline constexpr const char* kRebateRatesWindow = "frmfllgl";
inline constexpr const char* kRebateRatesCaption = "返利率管理";

void register_rebate_rate_window(session::WindowCatalog& catalog);

class RebateRatesWindow : public QWidget {
    Q_OBJECT
public:
    explicit RebateRatesWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);
    ~RebateRatesWindow() override;

    // The title and the three lists, each the shown columns of its rate
    // table in the order the database returns the rows. A failure is shown;
    // the window stays open.
    void load();

    // The buttons of tab `tab` (0 to 2, the order of kRebateKinds).
    void add_record(int tab);     // the rate add window, modal
    void modify_record(int tab);  // "无数据可修改！" on an empty list
    void delete_record(int tab);
    bool print(int tab);          // the rate table's template, no right asked

    // Every list read again from its table.
    void reread_lists();

    forms::ListCaller& list(int tab);
    ui::DataControl& data_control(int tab) { return *adodc_.at(tab); }
    ui::Grid& grid(int tab) { return *grids_.at(tab); }
    static const RebateKind& kind_of(int tab) { return kRebateKinds.at(tab); }

    QFrame* frame1;
    QLabel* lbtitle;
    QTabWidget* SSTab1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class RateList;
    session::LoginContext& context_;
    std::array<ui::DataControl*, 3> adodc_{};
    std::array<ui::Grid*, 3> grids_{};
    std::array<std::unique_ptr<RateList>, 3> lists_;
};

}  // namespace morvantis::finance::rebates
