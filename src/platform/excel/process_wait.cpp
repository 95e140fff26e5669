#include "platform/excel/process_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace morvantis::excel {

bool wait_for_process(QProcess& process, Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (process.state() == QProcess::NotRunning) return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        const bool said = process.waitForReadyRead(static_cast<int>(left.count()));
        return said || process.state() == QProcess::NotRunning || std::chrono::steady_clock::now() < deadline;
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
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timed_out;
}

}  // namespace morvantis::excel
