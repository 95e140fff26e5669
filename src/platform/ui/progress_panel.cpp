/*
 * Shows a status line over a progress bar, hidden except between start() and stop(). The calls
 * that change it while it is up also run pending events, so the window keeps painting during a
 * long job on the same thread; clicks and timers are handled inside those calls as well.
 */
#include "platform/ui/progress_panel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace morvantis::ui {

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Frame3");
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    status_ = new QLabel(this);
    status_->setObjectName("lcaption");
    QFont font = status_->font();
    font.setBold(true);
    status_->setFont(font);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("Lfore");
    bar_->setTextVisible(false);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    hide();
}

void ProgressPanel::start() {
    // An empty range makes the bar a busy indicator until set_step() brings a real total.
    bar_->setRange(0, 0);
    status_->clear();
    show();
    QApplication::processEvents();
}

void ProgressPanel::stop() {
    hide();
    bar_->setRange(0, 1);
    bar_->setValue(0);
}

void ProgressPanel::set_status(const std::string& text) {
    status_->setText(QString::fromStdString(text));
    repaint();
    QApplication::processEvents();
}

void ProgressPanel::set_step(int done, int total) {
    // A total of 0 would turn the bar back into the busy indicator.
    if (total <= 0) return;
    bar_->setRange(0, total);
    bar_->setValue(done);
    QApplication::processEvents();
}

QString ProgressPanel::status_text() const { return status_->text(); }

}  // namespace morvantis::ui
