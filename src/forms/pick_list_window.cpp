/*
 * Builds a modal dialog around a read-only grid and turns a double-click on a row into text in the
 * opener's boxes. The steps have a fixed order: construct, prepare, then exec, because pick_row
 * relies on the opener and box index that prepare stores. The data control runs the select and the
 * grid shows its result; a pick reads the texts back from the grid.
 */
#include "forms/pick_list_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/form_roles.h"
#include "forms/line_procedure_source.h"
#include "metadata/line_procedure.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "rules/pick_list.h"
#include "session/login_context.h"

namespace morvantis::forms {

PickListWindow::PickListWindow(session::LoginContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("frmchoice");
    setWindowTitle(QStringLiteral("列表选择"));
    setModal(true);
    setFixedSize(ui::twips_to_pixels(8550), ui::twips_to_pixels(4890));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(ui::twips_rect(312, 24, 2748, 348));

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");

    vsgrid1 = new ui::Grid(this);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(ui::twips_rect(192, 456, 8244, 3708));
    vsgrid1->set_editable(false);
    connect(vsgrid1, &ui::Grid::row_double_clicked, this, ui::window_action([this](int row) { pick_row(row); }));

    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, this);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(ui::twips_rect(7296, 4392, 1116, 444));
    // QDialog gives Enter to an auto-default button, which here would cancel the list.
    uc_cancel1->Command1->setAutoDefault(false);
    connect(uc_cancel1, &ui::PictureButton::pressed, this, &QDialog::reject);
}

void PickListWindow::prepare(QWidget* opener, int lookup_field_index, const std::string& caption,
                             const std::string& select, const db::Params& params) {
    install_line_procedure_source();
    // An open account connection is shared with the data control; without one it gets the
    // connection string instead.
    if (context_.account_connection) Adodc1->set_connection(*context_.account_connection);
    else Adodc1->set_connection_string(context_.account_connection_string);
    Adodc1->set_record_source(select, params);
    Adodc1->refresh();
    vsgrid1->bind(Adodc1);
    // Names of suppliers and customers are long: every column as wide as its
    // texts need, up to most of the list's width.
    vsgrid1->fit_columns(600, 6000);
    // Stored only after the select has run and the grid is bound, so an exception above leaves the
    // previous opener and index in place.
    lookup_field_index_ = lookup_field_index;
    opener_ = opener;
    Label1->setText(QString::fromStdString(caption));
}

bool PickListWindow::pick_row(int row) {
    if (row < 0 || row >= vsgrid1->row_count()) return false;
    std::vector<std::string> texts;
    for (int c = 0; c < vsgrid1->column_count(); ++c) texts.push_back(vsgrid1->text(row, c).toStdString());
    // The cast gives null for an opener that has been destroyed in the meantime (QPointer) and for
    // one without field arrays. Nothing is copied then, yet the list still closes and the result
    // is true.
    if (auto* form = dynamic_cast<FieldArrays*>(opener_.data())) {
        auto& boxes = form->Text1();
        // The box count is handed over with the texts so that the targets can be matched to the
        // boxes there are; a null box is skipped.
        for (auto& [box, text] : rules::pick_targets(texts, lookup_field_index_, static_cast<int>(boxes.size())))
            if (boxes[box]) boxes[box]->setText(QString::fromStdString(text));
    }
    accept();
    return true;
}

void PickListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Only a double-click picks: Enter in the list copies nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void show_pick_list(session::LoginContext& context, QWidget* opener, int lookup_field_index, const std::string& caption,
                    const std::string& select, const db::Params& params) {
    // The window is a stack object with the opener as parent, so it is gone when this function
    // returns. If prepare throws, the exception goes to the caller and no list is shown.
    PickListWindow window(context, opener);
    window.prepare(opener, lookup_field_index, caption, select, params);
    window.exec();
}

}  // namespace morvantis::forms
