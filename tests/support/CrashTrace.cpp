// Every test program prints a backtrace when it dies of a fault signal, then
// dies of that signal as before: a crash seen once on a loaded machine and
// passed on its retry otherwise leaves nothing to find it by (the test's
// work folder, where a core would go, is removed with the run). Not in a
// sanitizer build, whose own handler reports the fault in more detail.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "support/TestSupport.h"

namespace {

void Write(const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void OnFault(int sig) {
    const char* name = sig == SIGSEGV  ? "SIGSEGV"
                       : sig == SIGBUS ? "SIGBUS"
                       : sig == SIGFPE ? "SIGFPE"
                                       : "SIGILL";
    Write("\n*** ");
    Write(name);
    Write(" in the test program; backtrace:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    // The handler was reset on entry: the signal now ends the program.
    raise(sig);
}

struct stCrashTrace {
    stCrashTrace() {
        if (nsTest::SanitizerBuild()) return;
        // The first backtrace loads the unwinder, which must not happen
        // inside the handler.
        void* frame[1];
        backtrace(frame, 1);
        // A stack of its own, so that a main thread that ran out of stack
        // still reports.
        static char altStack[64 * 1024];
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = sizeof altStack;
        sigaltstack(&ss, nullptr);
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = OnFault;
        sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
    }
} l_crash_trace;

}  // namespace
