/*
 * Shows a grid of order lines and a number box, and sends the chosen order number through one
 * confirmed import into the document form. Both ways of choosing end in pull, which asks first and
 * then closes the window or leaves it open according to the import's outcome. show_list has to run
 * before any pull, because it sets the source prefix that the import needs.
 * show_pull_document_list runs the whole sequence and reports failures to open the list.
 */
#include "forms/pull_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "forms/document_form.h"
#include "forms/document_pull_actions.h"
#include "forms/list_source.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::forms {
namespace {

// Converts the four twip values separately, so width and height are rounded on their own and not
// from the converted edges.
QRect pull_rect(int left, int top, int width, int height) {
    return QRect(ui::twips_to_pixels(left), ui::twips_to_pixels(top), ui::twips_to_pixels(width),
                 ui::twips_to_pixels(height));
}

}  // namespace

PullWindow::PullWindow(DocumentForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(kPullWindowName);
    setWindowTitle(QString::fromUtf8(kPullWindowCaption));
    setModal(true);
    setFixedSize(ui::twips_to_pixels(9600), ui::twips_to_pixels(5520));

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");

    vsgrid1 = new ui::Grid(this);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(pull_rect(120, 120, 9360, 4500));
    vsgrid1->set_editable(false);
    ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex& row) { pick_row(row.row()); });

    Label2 = new QLabel(QStringLiteral("单号"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(pull_rect(120, 4830, 600, 330));

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(pull_rect(780, 4800, 2400, 360));
    connect(Text1, &QLineEdit::returnPressed, this, ui::window_action([this] { pull_typed_number(); }));

    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, this);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(pull_rect(8370, 4760, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    // Keeps QDialog from choosing this button for Enter, which belongs to the list and the number
    // box.
    uc_cancel1->Command1->setAutoDefault(false);
    connect(uc_cancel1, &ui::PictureButton::pressed, this, &QDialog::reject);
}

// The prefix is taken over last: if opening or binding throws, the former one stays.
void PullWindow::show_list(const PullList& list) {
    open_data_control(*Adodc1, form_.context(), list.select, list.params);
    vsgrid1->bind(Adodc1);
    source_prefix_ = list.source_prefix;
}

// The number is read from the data control's 单号 column at the same row index, not from the grid's
// text. Without a value there, or with NULL, no question is asked and the list stays open.
bool PullWindow::pick_row(int row) {
    if (row >= vsgrid1->row_count()) return false;
    auto number = Adodc1->value_at(row, "单号");
    if (!number || number->is_null()) return false;
    return pull(trim(number->text()));
}

bool PullWindow::pull_typed_number() { return pull(trim(Text1->text().toStdString())); }

// True only for Pulled, which also accepts the dialog. A No, or an outcome other than Pulled and
// Posted, returns false with the list still open for another choice.
bool PullWindow::pull(const std::string& number) {
    if (!ui::messages().ask_yes_no(pull_question(number), ui::kSoftwareTitle, ui::Icon::None)) return false;
    switch (import_source_document(form_, source_prefix_, number)) {
        case PullOutcome::Pulled: accept(); return true;
        case PullOutcome::Posted:
            // Nothing else on the list can go into a posted document.
            reject();
            return false;
        default: return false;
    }
}

void PullWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter pulls from the list's current row or the number box, each of
    // which handles it itself; elsewhere it presses no button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// True means that the list was shown, not that an order was pulled: cancelling gives true as well.
// False means that no list could be prepared or that opening it failed; the second case is told
// here.
bool show_pull_document_list(DocumentForm& form, const std::string& field_name, const std::string& rule_mask) {
    std::optional<PullList> list = prepare_pull_list(form, field_name, rule_mask);
    if (!list) return false;
    PullWindow window(form, form.widget());
    try {
        window.show_list(*list);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("打开调单列表失败：") + e.what());
        return false;
    }
    window.exec();
    return true;
}

}  // namespace morvantis::forms
