/*
 * Builds the navigation window from the tables of menu_table.h and routes its clicks. The
 * constructor lays the background picture, the section spots and the five pages in one frame, then
 * puts each function spot on its page or on the frame and binds its table entry to the click.
 * Section clicks only switch pages; function clicks go through spot_clicked to the window
 * catalogue or close the window.
 */
#include "platform/ui/window_action.h"
#include "shell/navigation_window.h"

#include "platform/ui/click_spot.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_frame.h"
#include "shell/menu_table.h"
#include "shell/navigation_art.h"
#include "session/window_catalog.h"

namespace morvantis::shell {

namespace navigation_window_detail {

QRect twips_rect_of(const TwipsRect& r) { return ui::twips_rect(r.left, r.top, r.width, r.height); }

}  // namespace navigation_window_detail

NavigationWindow::NavigationWindow(session::WindowCatalog& catalog, QWidget* parent) : QWidget(parent), catalog_(catalog) {
    setObjectName("frmmenu");
    setWindowTitle("导航菜单");
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setAutoFillBackground(true);
    resize(ui::twips_rect(0, 0, 12300, 7700).size());

    frame_ = new QWidget(this);
    frame_->setObjectName("Frame1");
    // Shifted so that the picture, at (210, 90) inside it, starts at -30 and 0 in the window.
    frame_->setGeometry(ui::twips_rect(-240, -90, 12420, 7980));

    // Created first because Qt stacks later siblings above earlier ones, and the spots and pages
    // have to lie over it.
    auto* image = new NavigationPicture(NavigationPicture::Kind::MenuBackground, 0, frame_);
    image->setObjectName("Image1");
    image->setGeometry(ui::twips_rect(210, 90, 12315, 8025));

    const auto& sections = navigation_sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        auto* s = new ui::ClickSpot(frame_);
        s->setObjectName(QString("l1_%1").arg(i));
        s->setGeometry(navigation_window_detail::twips_rect_of(sections[i].rect));
        s->setCursor(Qt::PointingHandCursor);
        const int index = static_cast<int>(i);
        connect(s, &ui::ClickSpot::clicked, this, [this, index] { show_page(index); });
        sections_.push_back(s);
    }

    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget(frame_);
        page->setObjectName(QString("f1_%1").arg(i));
        page->setGeometry(ui::twips_rect(4150, 2000, 6315, i == 0 ? 4190 : 4090));
        auto* picture = new NavigationPicture(NavigationPicture::Kind::Page, i, page);
        picture->setObjectName(QString("Image3_%1").arg(i));
        picture->setGeometry(QRect(QPoint(0, 0), page->size()));
        pages_.push_back(page);
    }

    for (const NavigationSpot& def : navigation_spots()) {
        // Needs the pages built above: at() throws for a page number without a widget, while -1
        // puts the spot on the frame.
        QWidget* container = def.page >= 0 ? pages_.at(def.page) : frame_;
        auto* s = new ui::ClickSpot(container);
        s->setObjectName(QString::fromStdString(def.name));
        s->setGeometry(navigation_window_detail::twips_rect_of(def.rect));
        s->setCursor(Qt::ClosedHandCursor);
        // Only the spots of the first page name their function.
        if (def.page == 0) s->setToolTip(QString::fromStdString(def.right));
        // The click handler keeps this address, so the table must stay in place and unchanged for
        // as long as the window lives.
        const NavigationSpot* spot = &def;
        connect(s, &ui::ClickSpot::clicked, this, ui::window_action([this, spot] { spot_clicked(*spot); }));
        spots_[def.name] = s;
    }
    show_page(0);
}

void NavigationWindow::show_page(int page) {
    for (int k = 0; k < static_cast<int>(pages_.size()); ++k) pages_[k]->setVisible(k == page);
}

// Asks isHidden and not isVisible, because a page does not count as visible until the window
// itself is shown. After show_page with an index outside 0 to 4 all pages are hidden and the
// answer is -1.
int NavigationWindow::shown_page() const {
    for (int k = 0; k < static_cast<int>(pages_.size()); ++k)
        if (!pages_[k]->isHidden()) return k;
    return -1;
}

ui::ClickSpot* NavigationWindow::spot(const std::string& name) const {
    auto it = spots_.find(name);
    return it == spots_.end() ? nullptr : it->second;
}

// Statistics spots pass on their table and leave window and modal unused.
void NavigationWindow::spot_clicked(const NavigationSpot& spot) {
    switch (spot.kind) {
    case SpotKind::CloseNavigation: ui::close_window(this); break;
    case SpotKind::Statistics: catalog_.run_statistics(spot.right, spot.table, true); break;
    case SpotKind::Window: catalog_.run_function(spot.right, spot.window, spot.modal, true); break;
    }
}

}  // namespace morvantis::shell
