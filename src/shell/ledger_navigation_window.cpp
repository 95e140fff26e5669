/*
 * Shows a diagram with clickable spots laid over it and turns a click into a catalogue call that
 * opens the function behind the spot. The constructor builds the controls once from fixed twip
 * positions and from the table returned by ledger_spots(). The panel stays hidden until
 * resizeEvent() has scaled and centred it, which happens again at every later resize. The
 * catalogue is held by reference and must outlive the window.
 */
#include "platform/ui/window_action.h"
#include "shell/ledger_navigation_window.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/click_spot.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/document_background.h"
#include "platform/ui/form_layout_widgets.h"
#include "shell/menu_table.h"
#include "shell/navigation_art.h"
#include "session/window_catalog.h"

namespace morvantis::shell {

LedgerNavigationWindow::LedgerNavigationWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog) {
    setObjectName("frmcwgl");
    setWindowTitle("财务管理");
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setAutoFillBackground(true);
    resize(ui::twips_rect(0, 0, 11400, 7800).size());

    frame1 = new QWidget(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(450, 720, 10395, 6360));
    frame1->setProperty("formContainer", true);
    frame1->hide();  // shown by the first resize
    // Created before the title, the inner frame and the exit button because Qt stacks later
    // siblings on top; made after them, the picture would cover them.
    auto* panel = new NavigationPicture(NavigationPicture::Kind::LedgerPanel, 0, frame1);
    panel->setObjectName("Image2");
    panel->setGeometry(ui::twips_rect(0, 0, 10500, 6525));

    lbtitle = new QLabel("财务总帐", frame1);
    lbtitle->setObjectName("lbtitle");
    QFont title;
    title.setFamilies({"华文行楷", "STXingkai", "KaiTi", "AR PL UKai CN", "Noto Serif CJK SC"});
    title.setPointSize(18);
    title.setBold(true);
    lbtitle->setFont(title);
    lbtitle->setStyleSheet("color: #ff0000; background: transparent;");
    lbtitle->adjustSize();
    lbtitle->move(0, ui::twips_to_pixels(300));

    Frame2 = new QWidget(frame1);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::twips_rect(1245, 780, 7815, 5130));
    Frame2->setProperty("formContainer", true);
    auto* diagram = new NavigationPicture(NavigationPicture::Kind::LedgerDiagram, 0, Frame2);
    diagram->setObjectName("Image1");
    diagram->setGeometry(ui::twips_rect(0, 0, 7815, 5145));

    for (const NavigationSpot& def : ledger_spots()) {
        auto* s = new ui::ClickSpot(Frame2);
        s->setObjectName(QString::fromStdString(def.name));
        s->setGeometry(ui::twips_rect(def.rect.left, def.rect.top, def.rect.width, def.rect.height));
        s->setCursor(Qt::ClosedHandCursor);
        // The handler keeps a pointer to the table entry, not a copy, so the table must outlive
        // this window and its entries must not move.
        const NavigationSpot* spot = &def;
        connect(s, &ui::ClickSpot::clicked, this, ui::window_action([this, spot] { spot_clicked(*spot); }));
        // Should two entries share a name, both spots stay clickable but spot() finds the later
        // one.
        spots_[def.name] = s;
    }

    uc_exit1 = ui::make_face_button(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(9180, 5670, 990, 444));
    connect(uc_exit1, &QPushButton::clicked, this, [this] { ui::close_window(this); });

    ui::set_document_background(*this);
}

ui::ClickSpot* LedgerNavigationWindow::spot(const std::string& name) const {
    // Looked up with find() because operator[] would insert a null entry for an unknown name.
    auto it = spots_.find(name);
    return it == spots_.end() ? nullptr : it->second;
}

void LedgerNavigationWindow::spot_clicked(const NavigationSpot& spot) {
    catalog_.run_function(spot.right, spot.window, spot.modal, true);
}

void LedgerNavigationWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Scaling comes first: the centring below reads the sizes it leaves behind.
    ui::resize_form_controls(*this);
    // Centred in the window's outer size, in twips.
    QWidget* outer = ui::window_frame(this);
    const int outer_width = outer->width();
    const int outer_height = outer->height();
    // Half of what remains after the panel and a small allowance is the margin: an outer width of
    // 1000, a panel of 700 and an allowance of 4 give x = 148. A panel larger than the window gets
    // a negative position.
    frame1->move((outer_width - frame1->width() - ui::twips_to_pixels(50)) / 2,
                 (outer_height - frame1->height() - ui::twips_to_pixels(400)) / 2);
    // The label is fitted to its text again before its width is used; its height on the panel (y)
    // is kept.
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, lbtitle->y());
    frame1->show();
}

}  // namespace morvantis::shell
