#pragma once
// Waiting for a helper process without freezing the windows.
#include <chrono>

class QEventLoop;
class QProcess;

namespace morvantis::excel {

using Deadline = std::chrono::steady_clock::time_point;

// A wait the operator may end before its deadline: cancel(), called by the
// window that shows the wait (its 取消), ends the wait at once, and every
// later wait with it. While such a wait runs the windows take keys and
// clicks, so the window offering the cancel must keep them to itself (an
// application-modal window): nothing else may start meanwhile.
class WaitCancel {
public:
    void cancel();
    bool cancelled() const { return cancelled_; }

private:
    friend class WaitCancelLoop;
    bool cancelled_ = false;
    QEventLoop* loop_ = nullptr;
};

enum class WaitEnd {
    Heard,           // the process wrote something or ended
    DeadlinePassed,
    Cancelled,
};

// Waits until `process` writes something or ends, at most until `deadline`,
// or until `cancel` (where given) is called. Where this thread runs the
// program's event loop, the windows are served meanwhile: they paint and
// their timers run, while keys and clicks wait for the end of the wait,
// unless the wait can be cancelled.
WaitEnd wait_for_process(QProcess& process, Deadline deadline, WaitCancel* cancel = nullptr);

}  // namespace morvantis::excel
