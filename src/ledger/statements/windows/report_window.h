#pragma once
// frmmyreport ("报表系统"): the reports of `myreport` in a list; a
// double-click shows a report's stored result, the refresh button
// recomputes it through its service (the progress panel showing each step,
// then the refusal or the evaluator's notices, the total boxes and the
// completion message), the print sends the shown grid to its template, and
// the option button opens the settings beside it. One instance.
#include <QWidget>
#include <string>
#include <vector>

#include "forms/form_roles.h"
#include "printing/report_signature.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
class ProgressPanel;
}  // namespace morvantis::ui

namespace morvantis::ledger::statements {

struct ReportEntry;
struct TotalBox;

inline constexpr const char* kReportWindowName = "frmmyreport";
inline constexpr int kReportTotalBoxes = 6;
// The print's footer: the signature line, 63 characters.
using printing::kReportSignatureLine;

class ReportWindow : public QWidget, public forms::FieldArrays {
    Q_OBJECT
public:
    explicit ReportWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The heading and the list of reports.
    void load();
    // The list's selected report name as stored; empty without one.
    std::string selected_report() const;
    // The double-click: the selected report's stored result, its title in
    // Lreport, the total boxes hidden (the detail ledger's filled).
    void show_selected_report();
    // The refresh button: the selected report recomputed and shown; one
    // that built nothing (its refusal told) shows its title over no rows. A
    // report that nothing computes, or a name not in the catalogue, does
    // nothing.
    void refresh_selected_report();
    // The print button: false when nothing was printed (the print said why).
    bool print();
    // The total text of the print: a blank, caption and value "0.00" of
    // every visible total box, in box order.
    std::string total_text() const;
    // The option button: the settings window, modeless.
    void open_settings();

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc2;
    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid2;
    QLabel* Lreport;
    ui::ProgressPanel* Fmenu;
    ui::PictureButton* uc_refresh1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_option1;
    ui::PictureButton* uc_exit1;

    std::vector<QLabel*>& Label1() override { return label1_; }
    std::vector<QLineEdit*>& Text1() override { return text1_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_report_list();
    // The report's stored result in the report grid (none: an empty grid),
    // aligned as its columns want.
    void show_result(const ReportEntry& report);
    // Each number column in its display format: the format of the result
    // table's field of that caption, money ("0.00") where the table has no
    // field rows for it. A print prints the numbers as shown.
    void format_columns(const ReportEntry& report);
    void align_columns(const ReportEntry& report);
    void hide_total_boxes();
    void fill_total_boxes(const ReportEntry& report, const std::vector<TotalBox>& totals);

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    std::vector<QLabel*> label1_;
    std::vector<QLineEdit*> text1_;
    std::vector<int> aligned_columns_;
};

}  // namespace morvantis::ledger::statements
