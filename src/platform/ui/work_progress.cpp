/*
 * Keeps a progress dialog painted while work blocks the user-interface thread. Each status or step
 * ends in paint_now(), which also lets waiting events run. Nested dialogs form a chain through
 * outer_, with g_running at the innermost, so they must be destroyed in the reverse order of their
 * creation.
 */
#include "platform/ui/work_progress.h"

#include <QApplication>
#include <algorithm>

#include "platform/ui/focus_return.h"

namespace morvantis::ui {

namespace {
WorkProgressDialog* g_running = nullptr;
}

WorkProgressDialog::WorkProgressDialog(QWidget* starter, const std::string& title, const std::string& text,
                                       const std::string& cancel, Qt::WindowModality modality)
    : QProgressDialog(QString::fromStdString(text), QString::fromStdString(cancel), 0, 0,
                      starter ? starter : opening_window()),
      outer_(g_running), cancellable_(!cancel.empty()) {
    setObjectName("work_progress");
    setWindowTitle(QString::fromStdString(title));
    if (cancel.empty()) setCancelButton(nullptr);
    setWindowModality(modality);
    setMinimumDuration(0);
    // Otherwise reaching the maximum would reset and hide the dialog before the work has ended.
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
    // Without a known total the range stays 0 to 0, which Qt shows as a moving bar.
    if (total <= 0) return;
    setMaximum(1000);
    // 3 of 8 steps give 375; a count past the total stays at 1000.
    setValue(static_cast<int>(std::clamp<std::int64_t>(done * 1000 / total, 0, 1000)));
    paint_now();
}

void WorkProgressDialog::reject() {
    // Esc: the dialog's own reject would only hide it while the work goes on.
    if (cancellable_)
        emit canceled();
    else
        QProgressDialog::reject();
}

WorkProgressDialog* WorkProgressDialog::running() { return g_running; }

void WorkProgressDialog::paint_now() {
    repaint();
    // Lets a click on cancel arrive during the work; other slots can run here too.
    QApplication::processEvents();
}

}  // namespace morvantis::ui
