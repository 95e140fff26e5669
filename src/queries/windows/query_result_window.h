#pragma once
// `cxjg` ("查询结果"): the lines of a document lines table that a query
// found, read-only, with the totals of the summable columns over the same
// condition and a print through the table's own template ("<table>cxjg").
// The query window fills it; it holds no query of its own.
//
// A window of results that another service fills (the rebate totals) is
// this window under a look of its own (ResultWindowLook): its name,
// caption, size, title and footer; it fills the grid and footer itself and
// may print otherwise.
#include <QWidget>
#include <string>
#include <vector>

#include "forms/form_roles.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui
namespace morvantis::metadata {
struct SqlCondition;
}

namespace morvantis::queries {

inline constexpr const char* kQueryResultWindowName = "cxjg";
inline constexpr int kResultFooterPairs = 8;

// What sets one window of results apart from another when it is made.
struct ResultWindowLook {
    const char* name = kQueryResultWindowName;  // its name in the window catalogue
    const char* caption = "查询结果";
    int width = 900;
    int height = 560;
    const char* title = "查询结果";  // `lbtitle` until the window is filled
    int title_points = 14;
    const char* title_colour = "#c00000";  // "": the palette's text colour
    int footer_pairs = kResultFooterPairs;  // label and total pairs, hidden until shown
    int pairs_per_row = 4;
    int total_width = 120;
};

class QueryResultWindow : public QWidget, public forms::FieldArrays {
    Q_OBJECT
public:
    explicit QueryResultWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // Shows the rows of `select` + the condition (+ `order`, an order clause
    // of the caller's): the window caption becomes the table's name as the
    // opener spelled it (the print's template follows it), the title
    // `title`, and the footer the table's totals over the same condition. On
    // a refused query: a message and false; the window keeps what it showed
    // before.
    bool show_result(const std::string& table, const std::string& title, const std::string& select,
                     const metadata::SqlCondition& where, const std::string& order = {});

    // The print: the grid, the title and the shown totals through the
    // template named after the caption. False when the print failed (its
    // message has been shown).
    virtual bool print();
    // The totals line of the print: " " + caption + total for each shown pair.
    std::string totals_line() const;
    // "<caption>cxjg.xls": the template of the queried table.
    virtual std::string template_name() const;

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;

    std::vector<QLabel*>& Label1() override { return label1_; }
    std::vector<QLineEdit*>& Text1() override { return text1_; }

protected:
    QueryResultWindow(session::LoginContext& context, const ResultWindowLook& look, QWidget* parent);

    // Hides every footer pair and empties its total.
    void hide_footer();
    session::LoginContext& login_context() const { return context_; }

private:
    session::LoginContext& context_;
    std::vector<QLabel*> label1_;
    std::vector<QLineEdit*> text1_;
};

}  // namespace morvantis::queries
