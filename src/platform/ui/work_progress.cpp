#include "platform/ui/work_progress.h"

#include <QApplication>
#include <algorithm>

#include "platform/ui/focus_return.h"

namespace morvantis::ui {

namespace {
WorkProgressDialog* g_running = nullptr;
}

WorkProgressDialog::WorkProgressDialog(QWidget* starter, const std::string& title, const std::string& text,
                                       const std::string& cancel)
    : QProgressDialog(QString::fromStdString(text), QString::fromStdString(cancel), 0, 0,
                      starter ? starter : opening_window()),
      outer_(g_running) {
    setObjectName("work_progress");
    setWindowTitle(QString::fromStdString(title));
    if (cancel.empty()) setCancelButton(nullptr);
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
    g_running = this;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
    raise();
    paint_now();
}

WorkProgressDialog::~WorkProgressDialog() {
    g_running = outer_;
    QApplication::restoreOverrideCursor();
    hide();
}

void WorkProgressDialog::set_status(const std::string& text) {
    setLabelText(QString::fromStdString(text));
    paint_now();
}

void WorkProgressDialog::set_step(std::int64_t done, std::int64_t total) {
    if (total <= 0) return;
    setMaximum(1000);
    setValue(static_cast<int>(std::clamp<std::int64_t>(done * 1000 / total, 0, 1000)));
    paint_now();
}

WorkProgressDialog* WorkProgressDialog::running() { return g_running; }

void WorkProgressDialog::paint_now() {
    repaint();
    QApplication::processEvents();
}

}  // namespace morvantis::ui
