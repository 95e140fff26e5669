#pragma once
// frmfltjjg ("返利统计结果"): the rebate totals of one kind, one row per
// partner, with the footer totals of its flagged columns, recomputed each
// time the window becomes active, and its print (tjprint.xls) under the
// right "返利管理打印". One instance: a later totals run of any kind
// replaces its table, title and rows.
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

namespace morvantis::finance::rebates {

inline constexpr const char* kRebateTotalsWindow = "frmfltjjg";
inline constexpr int kRebateTotalsFooterPairs = 6;

class RebateTotalsWindow : public QWidget, public forms::FieldArrays {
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
    bool print();

    const std::string& table() const { return table_; }

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;

    std::vector<QLabel*>& Label1() override { return label1_; }
    std::vector<QLineEdit*>& Text1() override { return text1_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow_frame_activation();

    session::LoginContext& context_;
    std::string table_;
    std::vector<QLabel*> label1_;
    std::vector<QLineEdit*> text1_;
    bool follows_frame_ = false;
};

}  // namespace morvantis::finance::rebates
