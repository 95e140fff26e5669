#pragma once
// The opening balances window 科目期初数 (frmkmqcs): every account with its
// six balance columns in one grid, where only the balances can be typed
// (Enter walks on to the next balance; a refused one keeps the cursor);
// the six totals; clearing every balance, printing, and on leaving by the
// exit button the check that debit and credit agree.
#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::ledger {

struct OpeningTotals;

class OpeningBalancesWindow : public QWidget {
    Q_OBJECT
public:
    explicit OpeningBalancesWindow(session::LoginContext& context, QWidget* parent = nullptr);
    ~OpeningBalancesWindow() override;

    // Title, the accounts in code order and their totals.
    void load();

    // A balance typed into a cell: stored at once in the account's row and
    // the totals read again. False (with a message) for a text that is no
    // amount, and for the code and name columns, which cannot be typed.
    bool type_balance(int row, int column, const std::string& text);
    // Whether the cell's editor opens: balance columns in 可修改 mode only.
    bool cell_editable(int column) const;

    // 可排序: a heading click sorts the rows and nothing can be typed;
    // 可修改: the balances can be typed.
    void set_sortable(bool sortable);

    // The buttons.
    void clear_balances();  // uc_delete1
    void print();           // uc_print1
    // uc_exit1: true when the window closed.
    bool exit();

    // The six totals as their boxes show them.
    std::vector<std::string> totals() const;

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    QGroupBox* Frame3;  // 数据汇总
    QGroupBox* Frame2;  // 选项
    QRadioButton* Option1;  // 可修改
    QRadioButton* Option2;  // 可排序
    QLabel* Label7;
    std::vector<QLineEdit*> Text1;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_totals(const OpeningTotals& totals);
    void refresh_totals();

    session::LoginContext& context_;
};

}  // namespace morvantis::ledger
