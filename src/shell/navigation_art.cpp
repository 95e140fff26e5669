/*
 * Paints the navigation pictures in design twips: each paint function scales the painter so that
 * its fixed design area fills the widget, after which coordinates, pen widths and font pixel sizes
 * are all design units. Icons, section buttons and the spots outside the pages take place and
 * caption from the tables in menu_table.h. Arrows, group boxes and two ledger items are literal
 * coordinates here, to be moved by hand when a table rectangle moves. paintEvent chooses the paint
 * function by kind.
 */
#include "shell/navigation_art.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

#include "shell/menu_table.h"

namespace morvantis::shell {

namespace navigation_art {

struct Arrow {
    // At least two points are needed for a drawing; the last is the tip, and the one before it
    // gives the head its direction.
    std::vector<QPointF> points;  // twips, in the picture's design coordinates
};

struct Box {
    QRectF rect;
    QString title;
};

struct Item {
    QRectF rect;
    QString caption;
};

// Indexed by page and by section number, so a sixth section needs a sixth entry here first.
const QColor kPageColours[] = {QColor(46, 110, 180), QColor(40, 140, 90), QColor(200, 110, 30), QColor(120, 70, 160),
                               QColor(180, 60, 60)};

QRectF to_rect(const TwipsRect& r) { return QRectF(r.left, r.top, r.width, r.height); }

// Strokes the points as one path, then fills a triangle at the last one. Its sides are 150 units
// long, turned 28 degrees each way from the line back to the previous point: for the arrow from
// (3157, 1170) to (3157, 1530) the back corners fall at about (3087, 1398) and (3227, 1398).
void draw_arrow(QPainter& p, const Arrow& arrow, const QColor& colour) {
    if (arrow.points.size() < 2) return;
    QPen pen(colour, 40, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path(arrow.points.front());
    for (size_t i = 1; i < arrow.points.size(); ++i) path.lineTo(arrow.points[i]);
    p.drawPath(path);
    const QPointF tip = arrow.points.back();
    const QPointF from = arrow.points[arrow.points.size() - 2];
    // Runs backwards from the tip, since setLength and setAngle keep the first point fixed and
    // both sides must start at the tip.
    QLineF line(tip, from);
    line.setLength(150);
    QLineF left = line;
    left.setAngle(line.angle() + 28);
    QLineF right = line;
    right.setAngle(line.angle() - 28);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, left.p2(), right.p2()}));
}

void draw_box(QPainter& p, const Box& box, const QColor& colour) {
    p.setPen(QPen(colour, 25, Qt::DashLine));
    p.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 18));
    p.drawRoundedRect(box.rect, 120, 120);
    if (!box.title.isEmpty()) {
        QFont f;
        f.setPixelSize(190);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour.darker(120));
        p.drawText(box.rect.adjusted(150, 40, 0, 0), Qt::AlignLeft | Qt::AlignTop, box.title);
    }
}

// An icon tile with the caption's first character, the caption below it.
void draw_item(QPainter& p, const Item& item, const QColor& colour) {
    // The tile takes 55 percent of the item's height but stops at 480: a height of 600 gives 330,
    // a height of 1000 gives 480. The letter follows the tile, at 278 for a tile of 480.
    const qreal tile = std::min<qreal>(480, item.rect.height() * 0.55);
    const QRectF icon(item.rect.center().x() - tile / 2, item.rect.top() + 40, tile, tile);
    QLinearGradient g(icon.topLeft(), icon.bottomLeft());
    g.setColorAt(0, colour.lighter(145));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(150), 15));
    p.setBrush(g);
    p.drawRoundedRect(icon, 90, 90);
    QFont f;
    f.setBold(true);
    f.setPixelSize(static_cast<int>(tile * 0.58));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(icon, Qt::AlignCenter, item.caption.left(1));
    QFont caption;
    caption.setPixelSize(175);
    p.setFont(caption);
    p.setPen(QColor(30, 30, 30));
    // Reaches 100 units beyond the item on both sides, leaving room for a caption wider than its
    // spot.
    const QRectF text(item.rect.left() - 100, icon.bottom() + 30, item.rect.width() + 200, item.rect.bottom() - icon.bottom());
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, item.caption);
}

// Matches on the page number alone, so spots with page -1 stay off the five pages;
// paint_menu_background draws those.
std::vector<Item> page_items(int page) {
    std::vector<Item> items;
    for (const NavigationSpot& s : navigation_spots())
        if (s.page == page) items.push_back({to_rect(s.rect), QString::fromStdString(s.item)});
    return items;
}

std::vector<Box> page_boxes(int page) {
    switch (page) {
    case 1: return {{QRectF(150, 1300, 4500, 2350), ""}};
    case 2: return {{QRectF(120, 120, 4760, 2130), ""}, {QRectF(120, 2620, 3630, 1180), ""}};
    case 3: return {{QRectF(100, 100, 6115, 1700), "查询/统计"}, {QRectF(100, 2150, 6115, 1750), "报表文件"}};
    case 4:
        return {{QRectF(1500, 120, 3650, 1150), ""}, {QRectF(1500, 1670, 3650, 1150), ""},
                {QRectF(100, 2050, 1250, 2000), ""}};
    default: return {};
    }
}

std::vector<Arrow> page_arrows(int page) {
    switch (page) {
    case 0: return {{{{3157, 1170}, {3157, 1530}}}, {{{3157, 2470}, {3157, 2830}}}};
    case 1:
        return {{{{1320, 600}, {1840, 600}}},
                {{{2360, 1060}, {2360, 1290}}},
                {{{4660, 3350}, {5080, 3350}}},
                {{{5600, 1060}, {5600, 2880}}}};
    case 2: return {{{{4890, 1200}, {5600, 1200}, {5600, 2880}}}, {{{3760, 3350}, {5080, 3350}}}};
    case 4: return {{{{3325, 1280}, {3325, 1660}}}, {{{5160, 2245}, {5700, 2245}, {5700, 3030}}}};
    default: return {};
    }
}

void paint_page(QPainter& p, int page, const QSizeF& size) {
    // The same 4190 or 4090 that NavigationWindow gives the page widget, so both axes scale alike.
    // Changing one side alone would stretch the picture and move the icons away from their spots.
    const qreal design_height = page == 0 ? 4190 : 4090;
    p.scale(size.width() / 6315.0, size.height() / design_height);
    p.fillRect(QRectF(0, 0, 6315, design_height), QColor(252, 252, 248));
    // Clamped so that a page number outside 0 to 4 still picks an existing colour; page_boxes and
    // page_arrows return nothing for such a page.
    const QColor colour = kPageColours[std::clamp(page, 0, 4)];
    for (const Box& b : page_boxes(page)) draw_box(p, b, colour);
    for (const Arrow& a : page_arrows(page)) draw_arrow(p, a, colour.darker(110));
    for (const Item& i : page_items(page)) draw_item(p, i, colour);
}

void paint_menu_background(QPainter& p, const QSizeF& size) {
    // Design coordinates of Image1 (12315 × 8025 twips), placed at (210, 90) of Frame1.
    p.scale(size.width() / 12315.0, size.height() / 8025.0);
    // Takes back the picture's offset within Frame1, so that section and spot rectangles can be
    // used in Frame1 coordinates: (210, 90) lands on the widget's top left corner.
    p.translate(-210, -90);
    p.fillRect(QRectF(210, 90, 12315, 8025), QColor(128, 128, 128));
    const QRectF panel(1500, 900, 9300, 5750);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(panel.translated(80, 80), 120, 120);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(40, 70, 120), 40));
    p.drawRoundedRect(panel, 120, 120);
    const QRectF band(panel.left() + 60, panel.top() + 60, panel.width() - 120, 800);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(50, 100, 170));
    g.setColorAt(1, QColor(20, 55, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(band, 80, 80);
    QFont title;
    title.setPixelSize(420);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, "Morvantis 系统菜单");
    const auto& sections = navigation_sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const QRectF r = to_rect(sections[i].rect);
        const QColor colour = kPageColours[i];
        QLinearGradient bg(r.topLeft(), r.bottomLeft());
        bg.setColorAt(0, colour.lighter(150));
        bg.setColorAt(1, colour);
        p.setPen(QPen(colour.darker(150), 20));
        p.setBrush(bg);
        p.drawRoundedRect(r, 100, 100);
        QFont f;
        f.setPixelSize(static_cast<int>(std::min(260.0, r.height() * 0.62)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(sections[i].caption));
    }
    // The frame around the pages.
    p.setPen(QPen(QColor(150, 160, 180), 20));
    p.setBrush(Qt::NoBrush);
    // Stands 30 units outside the area at (4150, 2000) where NavigationWindow places the pages,
    // with the height of page 0, the tallest. The pages cover that area, so a line inside it would
    // be hidden.
    p.drawRect(QRectF(4150 - 30, 2000 - 30, 6315 + 60, 4190 + 60));
    // The spots outside the pages, each a button with its caption.
    for (const NavigationSpot& spot : navigation_spots()) {
        if (spot.page >= 0) continue;
        const QRectF r = to_rect(spot.rect);
        p.setPen(QPen(QColor(40, 70, 120), 20));
        p.setBrush(QColor(235, 240, 250));
        p.drawRoundedRect(r, 80, 80);
        QFont f;
        f.setPixelSize(static_cast<int>(std::min(200.0, r.height() * 0.55)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(20, 55, 110));
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(spot.item));
    }
}

void paint_ledger_panel(QPainter& p, const QSizeF& size) {
    p.scale(size.width() / 10500.0, size.height() / 6525.0);
    p.fillRect(QRectF(0, 0, 10500, 6525), Qt::white);
    QLinearGradient g(0, 0, 0, 700);
    g.setColorAt(0, QColor(60, 110, 190));
    g.setColorAt(1, QColor(25, 60, 130));
    p.fillRect(QRectF(0, 0, 10500, 700), g);
    p.setPen(QPen(QColor(25, 60, 130), 40));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width of 40, so the border's outer edge meets the edge of the 10500 by
    // 6525 area and is not cut off.
    p.drawRect(QRectF(20, 20, 10460, 6485));
}

void paint_ledger_diagram(QPainter& p, const QSizeF& size) {
    p.scale(size.width() / 7815.0, size.height() / 5130.0);
    p.fillRect(QRectF(0, 0, 7815, 5130), Qt::white);
    const QColor colour(46, 110, 180);
    const std::vector<Arrow> arrows = {{{{1720, 2300}, {2230, 2300}}}, {{{3570, 2300}, {4080, 2300}}},
                                       {{{5420, 2300}, {5930, 2300}}}, {{{2900, 3090}, {2900, 2810}}},
                                       {{{4750, 3090}, {4750, 2810}}}};
    for (const Arrow& a : arrows) draw_arrow(p, a, colour.darker(110));
    std::vector<Item> items;
    for (const NavigationSpot& s : ledger_spots()) {
        QRectF r = to_rect(s.rect);
        if (r.height() > 1000) r.setHeight(1000);  // the spot over a pair covers the item below too
        items.push_back({r, QString::fromStdString(s.item)});
    }
    // The lower items of the pairs, placed by hand; the two upward arrows start at y 3090, just
    // above their tops at 3100.
    items.push_back({QRectF(2250, 3100, 1300, 1000), "凭证反审核"});
    items.push_back({QRectF(4100, 3100, 1300, 1000), "凭证反登帐"});
    for (const Item& i : items) draw_item(p, i, colour);
}

}  // namespace navigation_art

NavigationPicture::NavigationPicture(Kind kind, int page, QWidget* parent) : QWidget(parent), kind_(kind), page_(page) {
    // The picture takes no mouse events, which leaves clicks to the spots and the widgets under
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Reads the widget's current size at each paint, so a resize needs no other handling. page_ counts
// only for Kind::Page.
void NavigationPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF s = size();
    switch (kind_) {
    case Kind::MenuBackground: navigation_art::paint_menu_background(p, s); break;
    case Kind::Page: navigation_art::paint_page(p, page_, s); break;
    case Kind::LedgerPanel: navigation_art::paint_ledger_panel(p, s); break;
    case Kind::LedgerDiagram: navigation_art::paint_ledger_diagram(p, s); break;
    }
}

}  // namespace morvantis::shell
