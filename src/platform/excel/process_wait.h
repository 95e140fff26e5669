#pragma once
// Waiting for a helper process without freezing the windows.
#include <chrono>

class QProcess;

namespace morvantis::excel {

using Deadline = std::chrono::steady_clock::time_point;

// Waits until `process` writes something or ends, at most until `deadline`.
// Where this thread runs the program's event loop, the windows are served
// meanwhile: they paint and their timers run, while keys and clicks wait
// for the end of the wait. False when the deadline came first.
bool wait_for_process(QProcess& process, Deadline deadline);

}  // namespace morvantis::excel
