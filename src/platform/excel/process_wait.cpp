/*
 * Waits for a process in one of two ways, chosen by thread. On the application's thread a local
 * event loop runs until the process, a timer or a cancel quits it; elsewhere the thread simply
 * blocks. Callers call again after Heard, since one wait reports one event.
 */
#include "platform/excel/process_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace morvantis::excel {

// The loop a cancel ends, for the time of one wait.
class WaitCancelLoop {
public:
    WaitCancelLoop(WaitCancel* cancel, QEventLoop& loop) : cancel_(cancel) {
        // Registered only while the loop runs; the destructor clears the pointer, so a later
        // cancel never reaches a destroyed loop.
        if (cancel_) cancel_->loop_ = &loop;
    }
    ~WaitCancelLoop() {
        if (cancel_) cancel_->loop_ = nullptr;
    }
    WaitCancelLoop(const WaitCancelLoop&) = delete;
    WaitCancelLoop& operator=(const WaitCancelLoop&) = delete;

private:
    WaitCancel* cancel_;
};

void WaitCancel::cancel() {
    cancelled_ = true;
    if (loop_) loop_->quit();
}

WaitEnd wait_for_process(QProcess& process, Deadline deadline, WaitCancel* cancel) {
    if (cancel && cancel->cancelled()) return WaitEnd::Cancelled;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return WaitEnd::DeadlinePassed;
    // A process already over would emit no further signal, and the loop would sit until the
    // deadline.
    if (process.state() == QProcess::NotRunning) return WaitEnd::Heard;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        // False here can mean an ended process as well as a time-out, hence the look at state and
        // clock. A cancel does not interrupt this blocking wait.
        const bool said = process.waitForReadyRead(static_cast<int>(left.count()));
        return said || process.state() == QProcess::NotRunning || std::chrono::steady_clock::now() < deadline
                   ? WaitEnd::Heard
                   : WaitEnd::DeadlinePassed;
    }
    QEventLoop loop;
    bool timed_out = false;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(left, &loop, [&] {
        timed_out = true;
        loop.quit();
    });
    {
        WaitCancelLoop cancellable(cancel, loop);
        loop.exec(cancel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    // A cancel wins over a time-out that fell in the same wait.
    if (cancel && cancel->cancelled()) return WaitEnd::Cancelled;
    return timed_out ? WaitEnd::DeadlinePassed : WaitEnd::Heard;
}

}  // namespace morvantis::excel
