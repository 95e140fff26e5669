/*
 * Completes the single-record form with a title, a blanking button and an exit button, all placed
 * at fixed twip positions. The base class gets the table name and the number of field slots and
 * supplies the save button.
 */
#include "admin/windows/company_window.h"

#include <QLabel>

#include "platform/ui/document_background.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::admin {

CompanyWindow::CompanyWindow(session::LoginContext& context, QWidget* parent)
    : forms::SingleRecordWindow(context, kCompanyTable, kCompanyFieldSlots, parent) {
    setObjectName(kCompanyWindowName);
    setWindowTitle(QStringLiteral("公司设置"));
    lbtitle = ui::make_title_label(this, "公司设置", 15, "#c00000");
    lbtitle->setGeometry(ui::twips_rect(120, 60, 4200, 440));

    // The base constructor has already made this button, so it is only moved into the top row.
    // Delete then covers 6810 to 7926 twips and exit 8100 to 9216.
    uc_save1->move(ui::twips_to_pixels(5520), ui::twips_to_pixels(40));
    uc_delete1 = new ui::PictureButton(ui::ButtonFace::Delete, this);
    uc_delete1->setObjectName("uc_delete1");
    uc_delete1->setGeometry(ui::twips_rect(6810, 40, 1116, 444));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(8100, 40, 1116, 444));
    // Despite its Delete face, the button runs the inherited blank().
    connect(uc_delete1, &ui::PictureButton::pressed, this, ui::window_action([this] { blank(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    ui::set_document_background(*this);
}

}  // namespace morvantis::admin
