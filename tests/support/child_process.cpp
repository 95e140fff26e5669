/*
 * Runs a registered routine in a fresh process, so that a test can watch it exit, crash or hang.
 * The parent starts its own executable again with a flag, the routine's name and its arguments,
 * then polls until the child ends or the limit passes. The child's main must call
 * run_child_routine_if_asked, which finds the same name in the registry.
 */
#include "support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace morvantis::testing {
namespace {

constexpr const char* kChildFlag = "--morvantis-child-routine";

// Built on first use, because registrations may run during static initialization, before a plain
// global here would exist.
std::map<std::string, ChildRoutine>& routines() {
    static std::map<std::string, ChildRoutine> registered;
    return registered;
}

}  // namespace

ChildRoutineRegistration::ChildRoutineRegistration(const std::string& name, ChildRoutine routine) {
    routines()[name] = std::move(routine);
}

ChildEnd run_child_routine(const std::string& name, const std::vector<std::string>& arguments,
                           std::chrono::seconds limit) {
    if (!routines().count(name)) throw std::logic_error("no child routine named " + name);
    std::vector<std::string> words = {"/proc/self/exe", kChildFlag, name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Points into the strings of words, which must stay unchanged until the spawn; the list ends
    // with a null pointer.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (int error = ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ); error != 0)
        throw std::runtime_error("the child process could not be started: " + std::to_string(error));

    ChildEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done == -1) throw std::runtime_error("the child process was lost");
        // After the kill a blocking wait collects the child, so signal is set as well as
        // timed_out.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            end.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
    return end;
}

void run_child_routine_if_asked(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != kChildFlag) return;
    auto found = routines().find(argv[2]);
    if (found == routines().end()) {
        std::fprintf(stderr, "no child routine named %s\n", argv[2]);
        ::_exit(2);
    }
    int code = 0;
    try {
        found->second(std::vector<std::string>(argv + 3, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child routine %s: %s\n", argv[2], e.what());
        code = 1;
    }
    // _exit skips the usual flushing of streams, so it is done by hand first.
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace morvantis::testing
