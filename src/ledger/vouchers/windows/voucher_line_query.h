#pragma once
// The voucher line query: the condition window `cxpz` ("查询凭证") with
// four condition rows over the voucher lines (the fields of the `gridoption`
// rows of jzpz2, each row starting on the field marked as its default), and
// its result window `cxjzpz` ("记帐凭证查询结果"), the matching lines of
// vouchers in every state with the totals of the amount columns under them.
//
// The rows are joined flat: "c0 and c1 or c2 and c3" is (c0 and c1) or
// (c2 and c3), the database's own precedence. A row takes part when its
// field and value are filled; a row whose value does not suit its field is
// dropped with the field's message and the others still query. Both windows
// are modal, the condition window opened by the voucher entry and review
// windows, the result window by its OK, afresh each time; the condition
// window keeps its rows between queries. The result prints through the
// template cxjzpz.xls under the company's name followed by "记帐凭证查询".
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "forms/filter_panel.h"
#include "queries/windows/query_result_window.h"

class QFrame;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::ledger {

inline constexpr const char* kVoucherLineQueryName = "cxpz";
inline constexpr const char* kVoucherLineResultName = "cxjzpz";
inline constexpr const char* kVoucherLinesTable = "jzpz2";

// The printed title: the company's name, blanks trimmed, then "记帐凭证查询".
std::string voucher_line_query_title(std::string_view company_name);

class VoucherLineResultWindow : public queries::QueryResultWindow {
    Q_OBJECT
public:
    explicit VoucherLineResultWindow(session::LoginContext& context, QWidget* parent = nullptr);
    // "cxjzpz.xls", whatever the caption.
    std::string template_name() const override;
};

class VoucherLineQueryWindow : public QWidget {
    Q_OBJECT
public:
    explicit VoucherLineQueryWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // OK: the condition of the rows, then a new result window, modal, with
    // the matching lines and their totals. False when nothing was shown (the
    // reason has been told; the rows stay as they are).
    bool run_query();
    // The result window of the last OK while it is open.
    VoucherLineResultWindow* result_window() const { return result_.data(); }

    QFrame* frame1;
    forms::FilterPanel filter;  // Combo1, Combo2, Text1, Combo3 on frame1
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::LoginContext& context_;
    QPointer<VoucherLineResultWindow> result_;
};

}  // namespace morvantis::ledger
