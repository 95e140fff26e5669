#pragma once
// `FrmLoadForm` ("调单选择"): the modal list of open order lines from which
// the operator picks the order to pull into the document on the opener,
// by double-clicking any of its lines (or Enter on one) or by typing its
// number and pressing Enter. Each pull is confirmed first; a refused pull (no receiving number,
// an unknown order, a failure) leaves the list open for another choice, and
// a posted receiving document closes it. Esc and the cancel button close it
// without any change.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

class DocumentForm;
struct PullList;

class PullWindow : public QDialog {
    Q_OBJECT
public:
    explicit PullWindow(DocumentForm& form, QWidget* parent = nullptr);

    // Fills the list and takes over the order table it names; throws
    // db::DbError when the select is refused.
    void show_list(const PullList& list);

    // The double-click on data row `row`, or Enter on it: the order of that line, after the
    // question. True when it was pulled (the window then closes).
    bool pick_row(int row);
    // Enter in the number box: the typed order, after the question; the
    // order's state is not looked at. True when it was pulled.
    bool pull_typed_number();

    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    QLabel* Label2;
    QLineEdit* Text1;
    ui::PictureButton* uc_cancel1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool pull(const std::string& number);

    DocumentForm& form_;
    std::string source_prefix_;
};

}  // namespace morvantis::forms
