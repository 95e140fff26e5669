#pragma once
// frmYSYF (应收应付统计): the payables statistic `yfktj` and the receivables
// statistic `ysktj` on two pages, rebuilt at every opening. Each page lists
// its statistic, can be narrowed by the shared condition panel `Picture1`
// (its rows nested from the left), printed with its footer totals, and a
// double-click on a partner opens that partner's running-balance detail.
// The footer always sums what the current page's grid lists, filtered or
// not, also after a page switch.
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "finance/arap/windows/partner_detail_window.h"
#include "forms/filter_panel.h"
#include "forms/form_roles.h"
#include "metadata/grid_select.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::finance::arap {

inline constexpr const char* kReceivablesPayablesWindowName = "frmYSYF";
inline constexpr const char* kArapPrintRight = "应收应付打印";
inline constexpr int kArapFooterPairs = 8;

// What differs between the two pages.
struct ArapPage {
    PartnerSide side;
    const char* tab;             // the page's tab
    const char* table;           // its statistic
    const char* title;           // after the company name in lbtitle
    const char* query_kind;      // Lcxlb while the panel works on it
    const char* print_template;  // its list print
    const char* help;            // the help line over its grid
};
// Page 0 the payables, page 1 the receivables.
const std::array<ArapPage, 2>& arap_pages();

class ReceivablesPayablesWindow : public QWidget, public forms::FieldArrays {
    Q_OBJECT
public:
    explicit ReceivablesPayablesWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The rebuild of both statistics, then both lists, the payables page
    // current with its title and footer. A failed rebuild is told and
    // leaves both lists empty: the window stays open, so the operator sees
    // why, and can close it.
    void load();

    int current_page() const;
    // A click on a page tab: the page's title and its footer over what its
    // grid lists.
    void show_page(int page);

    // uc_search1 / uc_search2: the condition panel for the page's list.
    void show_conditions(int page);
    // uc_yes1: the panel's rows (nested from the left) applied to the list
    // the panel was opened for, with every column; the panel is hidden. A
    // joiner other than and/or is refused with its message and nothing is
    // queried; the panel stays open.
    void apply_conditions();
    // uc_cancel1.
    void hide_conditions();

    // uc_print2 and uc_print1: the current page's list in mode "3" with the
    // footer as total text, after the right 应收应付打印.
    bool print();

    // The row double-click of a page's grid: the detail of that row's partner.
    bool open_detail(int page, int row);
    // Replaces how the detail window is shown (a test looks at it instead).
    void set_detail_presenter(DetailPresenter present) { present_detail_ = std::move(present); }

    ui::DataControl& data_control(int page) { return *adodc_[page]; }
    ui::Grid& grid(int page) { return *grids_[page]; }
    // The where part the page's grid lists under (empty until filtered).
    const metadata::SqlCondition& condition(int page) const { return conditions_[page]; }
    // The footer pairs that show a total, in order (caption, total).
    std::vector<std::pair<std::string, std::string>> footer() const;

    // --- FieldArrays: the footer pairs Label1(k), Text1(k) ---
    std::vector<QLabel*>& Label1() override { return footer_labels_; }
    std::vector<QLineEdit*>& Text1() override { return footer_texts_; }

    QFrame* frame1;
    QLabel* lbtitle;
    QTabWidget* SSTab1;
    QLabel* Label3;
    QLabel* Label4;
    ui::PictureButton* uc_search1;
    ui::PictureButton* uc_search2;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;
    ui::PictureButton* uc_print2;
    ui::PictureButton* uc_exit2;
    QFrame* Frame3;  // the footer
    QFrame* Picture1;
    QLabel* Lcxlb;
    std::unique_ptr<forms::FilterPanel> filter;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void open_list(int page, metadata::SelectMode mode, const metadata::SqlCondition& condition);
    void show_footer(int page);
    void set_title(int page);

    session::LoginContext& context_;
    std::array<ui::DataControl*, 2> adodc_{};
    std::array<ui::Grid*, 2> grids_{};
    std::array<metadata::SqlCondition, 2> conditions_{};
    int query_page_ = 0;
    std::vector<QLabel*> footer_labels_;
    std::vector<QLineEdit*> footer_texts_;
    DetailPresenter present_detail_;
};

}  // namespace morvantis::finance::arap
