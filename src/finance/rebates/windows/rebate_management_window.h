#pragma once
// frmflgl ("返利管理"): the result table of each kind of rebate on a tab of
// its own, and per tab the rates, query, compute, totals and exit buttons
// with the two sums of the last query on that kind. The query panel
// `Picture1` filters the kind its scope label names, its rows joined flat
// (and before or); the compute and totals buttons run the kind's services
// and then show what they left.
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "finance/rebates/rebate_kinds.h"
#include "forms/filter_panel.h"

class QFrame;
class QLabel;
class QLineEdit;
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

namespace morvantis::finance::rebates {

inline constexpr const char* kRebateManagementWindow = "frmflgl";

class RebateManagementWindow : public QWidget {
    Q_OBJECT
public:
    explicit RebateManagementWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The title and the three grids over their result tables, the visible
    // columns and every row. A tab whose table cannot be read is left empty
    // and said so once; the window stays open.
    void load();

    // A query button: the scope label names the kind, the field lists are
    // filled again from its result table, the panel is shown. Operators,
    // values and joiners keep their texts.
    void open_query(RebateKindId kind);
    // uc_yes1: the condition of the panel's rows over the kind the scope
    // label names, joined flat; the panel is hidden, the kind's two boxes
    // show the sums and its grid every column of the matching rows. A joiner
    // other than and/or is refused before anything is queried (the panel
    // stays open).
    void apply_query();
    // uc_cancel1: the panel is hidden, its texts stay.
    void cancel_query();
    // A rates button: the rate window, modeless.
    void open_rates();
    // A compute button: the grid lets go of its table while the kind's run
    // rebuilds it, shows the new result, then each notice of the run.
    void compute(RebateKindId kind);
    // A totals button: the kind's totals, shown in the totals window.
    void total(RebateKindId kind);

    ui::DataControl& data_control(RebateKindId kind) { return *adodc_[index_of(kind)]; }
    ui::Grid& grid(RebateKindId kind) { return *grids_[index_of(kind)]; }
    // The boxes beside "出货合计：" and "返利合计：" on the kind's tab.
    QLineEdit* amount_box(RebateKindId kind) const;
    QLineEdit* rebate_box(RebateKindId kind) const;

    QFrame* frame1;
    QLabel* lbtitle;
    QTabWidget* SSTab1;
    std::vector<QLineEdit*> tj1;  // tj1(0) to tj1(5), display-only
    QFrame* Picture1;
    QLabel* Lcxlb;
    std::unique_ptr<forms::FilterPanel> filter;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static int index_of(RebateKindId kind) { return static_cast<int>(kind); }
    void build_tab(const RebateKind& kind);
    void build_query_panel();
    // The kind's grid over its result table: the columns of `mode`, the rows `where` matches.
    void show_result(RebateKindId kind, metadata::SelectMode mode, const metadata::SqlCondition& where);
    void let_go(RebateKindId kind);

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    std::array<ui::DataControl*, 3> adodc_{};
    std::array<ui::Grid*, 3> grids_{};
};

}  // namespace morvantis::finance::rebates
