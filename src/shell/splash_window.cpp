/*
 * Paints a borderless, fixed-size picture in code: two centred lines of text over a vertical
 * gradient.
 */
#include "shell/splash_window.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace morvantis::shell {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    resize(480, 260);
    // Runs after resize, since rect() must have its final size: on a 1920x1080 screen at the
    // origin, (959, 539) - (239, 129) puts the corner at (720, 410).
    if (auto* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor("#1f4e8c"));
    g.setColorAt(1, QColor("#0b2545"));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    // Moving top and bottom equally shifts the text up without changing the height of its box.
    p.drawText(rect().adjusted(0, -30, 0, -30), Qt::AlignCenter, "Morvantis");
    QFont sub = font();
    sub.setPointSize(12);
    p.setFont(sub);
    p.drawText(rect().adjusted(0, 50, 0, 50), Qt::AlignCenter, "商贸企业进销存与财务管理系统");
}

}  // namespace morvantis::shell
