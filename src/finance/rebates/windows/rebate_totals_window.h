#pragma once
// frmfltjjg ("返利统计结果"): the rebate totals of one kind, one row per
// partner, with the footer totals of its flagged columns, recomputed each
// time the window becomes active, and its print (tjprint.xls) under the
// right "返利管理打印". One instance: a later totals run of any kind
// replaces its table, title and rows. A window of results under a look of
// its own (queries/query_result_window.h).
#include <string>

#include "queries/windows/query_result_window.h"

namespace morvantis::finance::rebates {

inline constexpr const char* kRebateTotalsWindow = "frmfltjjg";
inline constexpr int kRebateTotalsFooterPairs = 6;

class RebateTotalsWindow : public queries::QueryResultWindow {
    Q_OBJECT
public:
    explicit RebateTotalsWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // The rows of `table` (its visible columns) under `title`; the window
    // remembers the table for its footer.
    void show_totals(const std::string& table, const std::string& title);
    // The footer over the remembered table: one pair per flagged visible
    // column.
    void refresh_footer();
    // uc_print1: false when the right is refused or the print failed (each
    // has shown its message).
    bool print() override;
    // "tjprint.xls", whatever the caption.
    std::string template_name() const override { return "tjprint.xls"; }

    const std::string& table() const { return table_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow_frame_activation();

    std::string table_;
    bool follows_frame_ = false;
};

}  // namespace morvantis::finance::rebates
