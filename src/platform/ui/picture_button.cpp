/*
 * Paints the button faces and puts them on push buttons. A row of the face table gives the label,
 * icon and picture size; render_face() paints the picture from it, face_pixmap() keeps the result,
 * and dress_face_button() sets it as the button's icon. PictureButton and make_face_button() both
 * dress their buttons through that one function, so a face looks the same in either. Pictures and
 * fonts need a running QGuiApplication, so no face may be asked for before there is one.
 */
#include "platform/ui/picture_button.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "platform/ui/twips.h"

namespace morvantis::ui {

namespace picture_button_faces {

// Both the picture's background and the button's own colour, so that the picture's edge does not
// show on the button; the two must stay equal.
const QColor kLightGrey(192, 192, 192);
// Where the search for a fitting label size stops; at this size the label is drawn whatever its
// width.
constexpr int kSmallestFaceLabelPixels = 9;

// The points and the pen are fractions of r, so the tick grows with the icon. In a 20 by 20 square
// at (0, 0) it runs (3, 11), (8.4, 16), (17.6, 4.4) with a pen 3.2 wide.
void draw_tick(QPainter& p, const QRectF& r, const QColor& colour, qreal shift = 0) {
    QPen pen(colour, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPolygonF tick;
    tick << QPointF(r.left() + r.width() * 0.15 + shift, r.top() + r.height() * 0.55)
         << QPointF(r.left() + r.width() * 0.42 + shift, r.top() + r.height() * 0.80)
         << QPointF(r.left() + r.width() * 0.88 + shift, r.top() + r.height() * 0.22);
    p.drawPolyline(tick);
}

// The lines stop a fifth short of each edge, which leaves room for the round ends of the thick
// pen: in a 20 pixel square at (0, 0) they run between 4 and 16, the pen being 3.4 wide.
void draw_cross(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour, r.width() * 0.17, Qt::SolidLine, Qt::RoundCap));
    const QRectF in = r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

void draw_circling_arrows(QPainter& p, const QRectF& r, const QColor& colour) {
    const QRectF in = r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18);
    p.setPen(QPen(colour, r.width() * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // cover 30 to 180 and 210 to 360 degrees, so they end at the far left and the far right, where
    // the heads go.
    p.drawArc(in, 30 * 16, 150 * 16);
    p.drawArc(in, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal a = r.width() * 0.16;
    // The upper arc comes down on the left, so this head points down; the second one, on the
    // right, points up.
    QPolygonF head1;
    head1 << QPointF(in.left() - a, in.center().y() - a * 0.2) << QPointF(in.left() + a, in.center().y() - a * 0.2)
          << QPointF(in.left(), in.center().y() + a);
    QPolygonF head2;
    head2 << QPointF(in.right() - a, in.center().y() + a * 0.2) << QPointF(in.right() + a, in.center().y() + a * 0.2)
          << QPointF(in.right(), in.center().y() - a);
    p.drawPolygon(head1);
    p.drawPolygon(head2);
}

// Shapes are placed mostly by fractions of r. The painter's state is saved and restored around
// them, so an icon's pen, brush, font and smoothing do not reach the label drawn next.
void draw_icon(QPainter& p, FaceIcon icon, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case FaceIcon::Plus: {
        p.setPen(QPen(QColor(30, 80, 200), r.width() * 0.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.15),
                   QPointF(r.center().x(), r.bottom() - r.height() * 0.15));
        p.drawLine(QPointF(r.left() + r.width() * 0.15, r.center().y()),
                   QPointF(r.right() - r.width() * 0.15, r.center().y()));
        break;
    }
    case FaceIcon::Cross: draw_cross(p, r, QColor(220, 30, 30)); break;
    case FaceIcon::DarkCross: draw_cross(p, r, QColor(130, 20, 20)); break;
    case FaceIcon::CirclingArrows: draw_circling_arrows(p, r, QColor(20, 140, 50)); break;
    case FaceIcon::Tick: draw_tick(p, r, QColor(20, 150, 40)); break;
    case FaceIcon::DoubleTick:
        // Each tick gets three quarters of the width, the second starting a quarter further right:
        // in a 20 pixel square they take 0 to 15 and 5 to 20. The pen follows the narrower
        // rectangle and is 2.4 wide, not 3.2.
        draw_tick(p, r.adjusted(0, 0, -r.width() * 0.25, 0), QColor(20, 150, 40));
        draw_tick(p, r.adjusted(r.width() * 0.25, 0, 0, 0), QColor(20, 150, 40));
        break;
    case FaceIcon::Door: {
        const QRectF frame = r.adjusted(r.width() * 0.2, r.height() * 0.08, -r.width() * 0.2, -r.height() * 0.05);
        p.setPen(QPen(QColor(90, 60, 30), 1.2));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(frame);
        // Drawn over the dark frame and a quarter narrower, so a dark strip stays open on the
        // right. The knob must come after the leaf, or the leaf would cover it.
        QPolygonF leaf;
        leaf << frame.topLeft() << QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.1)
             << QPointF(frame.right() - frame.width() * 0.25, frame.bottom() + frame.height() * 0.02)
             << frame.bottomLeft();
        p.setBrush(QColor(190, 130, 60));
        p.drawPolygon(leaf);
        p.setBrush(QColor(240, 210, 60));
        p.drawEllipse(QPointF(frame.left() + frame.width() * 0.55, frame.center().y()), 1.3, 1.3);
        break;
    }
    case FaceIcon::GlobeMagnifier: {
        // Kept to the upper left, 65 percent of the square each way, so that the handle has the
        // lower right corner.
        const QRectF globe = r.adjusted(r.width() * 0.05, r.height() * 0.05, -r.width() * 0.3, -r.height() * 0.3);
        p.setPen(QPen(QColor(20, 90, 170), 1.2));
        p.setBrush(QColor(120, 190, 240));
        p.drawEllipse(globe);
        p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
        p.drawEllipse(globe.adjusted(globe.width() * 0.3, 0, -globe.width() * 0.3, 0));
        p.setPen(QPen(QColor(60, 60, 60), r.width() * 0.14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(globe.right() - 1, globe.bottom() - 1), r.bottomRight() - QPointF(1, 1));
        break;
    }
    case FaceIcon::Printer: {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(Qt::white);
        // The order makes the overlaps: this sheet ends at 50 percent of the height and the body,
        // from 40 to 82 percent, covers its foot; the lower sheet, from 70 to 98 percent, then
        // lies over the body.
        p.drawRect(r.adjusted(r.width() * 0.25, r.height() * 0.05, -r.width() * 0.25, -r.height() * 0.5));
        p.setBrush(QColor(110, 110, 120));
        p.drawRoundedRect(r.adjusted(r.width() * 0.05, r.height() * 0.4, -r.width() * 0.05, -r.height() * 0.18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(r.width() * 0.25, r.height() * 0.7, -r.width() * 0.25, -r.height() * 0.02));
        break;
    }
    case FaceIcon::SumA: {
        QFont f;
        f.setBold(true);
        // Pixel sizes are whole numbers, so the fraction is dropped: an icon 19 pixels high gives
        // 15 for the A and 10 for the sigma.
        f.setPixelSize(static_cast<int>(r.height() * 0.8));
        p.setFont(f);
        p.setPen(QColor(210, 30, 30));
        p.drawText(r.adjusted(0, 0, -r.width() * 0.35, 0), Qt::AlignCenter, "A");
        f.setPixelSize(static_cast<int>(r.height() * 0.55));
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        p.drawText(r.adjusted(r.width() * 0.45, r.height() * 0.3, 0, 0), Qt::AlignCenter, QString(QChar(0x03A3)));
        break;
    }
    case FaceIcon::TwoArrows: {
        p.setPen(QPen(QColor(30, 80, 200), r.width() * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 2, r.top() + r.height() * 0.35), QPointF(r.right() - 3, r.top() + r.height() * 0.35));
        p.drawLine(QPointF(r.right() - r.width() * 0.3, r.top() + r.height() * 0.15),
                   QPointF(r.right() - 3, r.top() + r.height() * 0.35));
        p.setPen(QPen(QColor(210, 30, 30), r.width() * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - 2, r.top() + r.height() * 0.7), QPointF(r.left() + 3, r.top() + r.height() * 0.7));
        p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.9),
                   QPointF(r.left() + 3, r.top() + r.height() * 0.7));
        break;
    }
    case FaceIcon::PointingHand: {
        p.setPen(QPen(QColor(120, 80, 40), 1));
        p.setBrush(QColor(250, 215, 170));
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.45, r.width() * 0.6,
                                 r.height() * 0.45),
                          3, 3);
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.5, r.width() * 0.38,
                                 r.height() * 0.16),
                          2, 2);
        break;
    }
    case FaceIcon::BarChart: {
        p.setPen(Qt::NoPen);
        const QColor colours[] = {QColor(30, 90, 200), QColor(220, 60, 40), QColor(30, 160, 60)};
        const qreal heights[] = {0.5, 0.85, 0.65};
        // A bar is 0.9 of this wide and the next starts 1.1 further on. In a 20 pixel square the
        // unit is 5, the bars start at 2, 7.5 and 13, and the last ends at 17.5.
        const qreal w = r.width() / 4.0;
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[i]);
            p.drawRect(QRectF(r.left() + w * 0.4 + i * w * 1.1, r.bottom() - r.height() * heights[i], w * 0.9,
                              r.height() * heights[i]));
        }
        p.setPen(QPen(QColor(50, 50, 50), 1));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    }
    }
    p.restore();
}

// Lays the icon at the left and centres the label in what remains. A face of 67 by 23 gets an icon
// of 19 pixels at (3, 2), and its text area starts at 24 and is 42 wide.
QPixmap render_face(const FaceSpec& look) {
    QPixmap pixmap(look.width, look.height);
    pixmap.fill(kLightGrey);
    QPainter p(&pixmap);
    // Two pixels stay free above and below the icon, and it grows no larger than 22 even on a face
    // 35 high.
    const qreal side = std::min<qreal>(look.height - 4, 22);
    const QRectF icon(3, (look.height - side) / 2.0, side, side);
    draw_icon(p, look.icon, icon);
    const QRectF text(icon.right() + 2, 0, look.width - icon.right() - 3, look.height);
    const QString label = QString::fromUtf8(look.label);
    // The label is never cut: it takes the largest type (as tall as the
    // picture allows) whose width fits beside the icon.
    QFont f;
    f.setBold(true);
    // The first size to try: a height of 21 gives 12, 22 gives 13, and 23 or more gives 14.
    int pixels = std::max(11, std::min(14, look.height - 9));
    for (;; --pixels) {
        f.setPixelSize(pixels);
        // The floor is tested first, so the loop ends even for a label that fits at no size.
        if (pixels <= kSmallestFaceLabelPixels || QFontMetricsF(f).horizontalAdvance(label) <= text.width()) break;
    }
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignCenter, label);
    return pixmap;
}

}  // namespace picture_button_faces

// Built on the first call and kept for the rest of the run, so references to its rows stay valid.
// The first row is also what face_spec() falls back on.
const std::vector<FaceSpec>& face_specs() {
    static const std::vector<FaceSpec> specs = {
        {ButtonFace::AddRecord, "add_record", "新增", FaceIcon::Plus, 85, 35, true},
        {ButtonFace::Delete, "uc_delete", "删除", FaceIcon::Cross, 67, 23, false},
        {ButtonFace::Modify, "uc_modi", "修改", FaceIcon::CirclingArrows, 85, 35, false},
        {ButtonFace::Save, "uc_save", "存盘", FaceIcon::Tick, 72, 22, false},
        {ButtonFace::Exit, "uc_exit", "退出", FaceIcon::Door, 62, 24, false},
        {ButtonFace::Search, "uc_search", "查询", FaceIcon::GlobeMagnifier, 66, 23, false},
        {ButtonFace::Yes, "uc_yes", "确定", FaceIcon::Tick, 73, 29, false},
        {ButtonFace::Print, "uc_print", "打印", FaceIcon::Printer, 81, 32, false},
        {ButtonFace::Cancel, "uc_cancel", "放弃", FaceIcon::DarkCross, 63, 22, false},
        {ButtonFace::Total, "uc_total", "统计", FaceIcon::SumA, 69, 23, true},
        {ButtonFace::Option, "uc_option", "设置", FaceIcon::CirclingArrows, 69, 24, true},
        {ButtonFace::Refresh, "Uc_refresh", "开始重建", FaceIcon::DoubleTick, 94, 27, false},
        {ButtonFace::Post, "uc_rz", "入帐", FaceIcon::DoubleTick, 66, 25, false},
        {ButtonFace::Unpost, "uc_frz", "反入帐", FaceIcon::DarkCross, 68, 22, false},
        {ButtonFace::MakeVoucher, "uc_cspz", "产生凭证", FaceIcon::TwoArrows, 76, 23, false},
        {ButtonFace::Look, "unlook", "查看", FaceIcon::PointingHand, 68, 21, false},
        {ButtonFace::Tidy, "uc_datamodi", "整理", FaceIcon::BarChart, 72, 25, false},
        {ButtonFace::Graph, "uc_grap", "图形", FaceIcon::BarChart, 72, 25, false},
    };
    return specs;
}

const FaceSpec& face_spec(ButtonFace face) {
    for (auto& s : face_specs())
        if (s.face == face) return s;
    return face_specs().front();
}

// Paints a face the first time it is asked for and hands out the kept picture afterwards. QPixmap
// shares its pixels between copies, so returning it by value is cheap.
QPixmap face_pixmap(ButtonFace face) {
    static QHash<int, QPixmap> cache;
    const int key = static_cast<int>(face);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, picture_button_faces::render_face(face_spec(face)));
    return *it;
}

namespace picture_button_faces {

void dress_face_button(QPushButton* button, ButtonFace face) {
    const FaceSpec& look = face_spec(face);
    const QPixmap picture = face_pixmap(face);
    button->setIcon(QIcon(picture));
    // The whole face shows inside the button's frame; a larger face is
    // scaled down with its proportions kept.
    const QSize room(twips_to_pixels(kFaceButtonWidthTwips) - 6, twips_to_pixels(kFaceButtonHeightTwips) - 6);
    QSize shown = picture.size();
    // Only ever shrinks; a smaller picture keeps its size. In a room of 68 by 24, a picture of 85
    // by 35 becomes 58 by 24, the height being the tighter limit.
    if (shown.width() > room.width() || shown.height() > room.height()) shown.scale(room, Qt::KeepAspectRatio);
    button->setIconSize(shown);
    // The label is already part of the picture, so text here would show it twice; the tool tip
    // repeats it in the system's own type.
    button->setText(QString());
    button->setToolTip(QString::fromUtf8(look.label));
    if (!look.system_face) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, kLightGrey);
        button->setPalette(palette);
    }
}

}  // namespace picture_button_faces

PictureButton::PictureButton(ButtonFace face, QWidget* parent) : QWidget(parent), face_(face) {
    setProperty("pictureButton", true);
    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1");
    picture_button_faces::dress_face_button(Command1, face);
    // The button keeps its size and place whatever size the host gives the
    // surface: a larger surface shows its background, a smaller one cuts it.
    Command1->setGeometry(0, 0, twips_to_pixels(kFaceButtonWidthTwips), twips_to_pixels(kFaceButtonHeightTwips));
    // Focus given to the surface goes on to the button, so a host can treat the control as one
    // widget.
    setFocusProxy(Command1);
    resize(sizeHint());
    // Raised from clicked(), so despite its name it comes when the click is complete, not when the
    // mouse goes down.
    connect(Command1, &QPushButton::clicked, this, [this] { Q_EMIT pressed(); });
}

QSize PictureButton::sizeHint() const {
    return {twips_to_pixels(kFaceButtonWidthTwips), twips_to_pixels(kFaceButtonHeightTwips)};
}

void PictureButton::set_back_color(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    // Without this a plain child widget does not paint its palette's Window colour, and the new
    // colour would not show.
    setAutoFillBackground(true);
}

// With a null parent the button belongs to the caller. The place is left to the caller too; only
// the size is set.
QPushButton* make_face_button(ButtonFace face, QWidget* parent) {
    auto* button = new QPushButton(parent);
    picture_button_faces::dress_face_button(button, face);
    button->resize(twips_to_pixels(kFaceButtonWidthTwips), twips_to_pixels(kFaceButtonHeightTwips));
    return button;
}

}  // namespace morvantis::ui
