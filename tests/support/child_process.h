// A test's second process, started afresh from this test program rather than
// forked from it. A fork copies only the forking thread: a lock that one of
// the program's other threads (Qt's, the sanitizer's) held at that moment
// stays held in the child for ever, and the child hangs where it takes it.
// A routine is registered under a name at start-up; a test runs it in a
// child with its text arguments and learns how the child ended.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace morvantis::testing {

using ChildRoutine = std::function<void(const std::vector<std::string>& arguments)>;

// Registers `routine` under `name`; used as a static object in the test's file.
struct ChildRoutineRegistration {
    ChildRoutineRegistration(const std::string& name, ChildRoutine routine);
};

// How the child ended.
struct ChildEnd {
    bool timed_out = false;  // still running at the limit, and killed then
    int signal = 0;          // the signal that ended it, 0 if it exited
    int exit_code = 0;       // its exit code when it exited
};

// Starts this program as a child running routine `name` with `arguments`
// and waits for it, at most `limit`; a child still running then is killed.
ChildEnd run_child_routine(const std::string& name, const std::vector<std::string>& arguments,
                           std::chrono::seconds limit = std::chrono::seconds(120));

// Called by main first: when this process was started as a child, runs its
// routine and ends the process (exit code 0, or 1 if the routine threw).
void run_child_routine_if_asked(int argc, char** argv);

}  // namespace morvantis::testing
