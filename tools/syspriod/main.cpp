// syspriod [fifo]: serves priority requests until SIGINT or SIGTERM, printing
// each request and what became of it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "syspriod/SysPrioDaemon.h"

namespace {
volatile sig_atomic_t s_stop = 0;
void OnSignal(int) { s_stop = 1; }
const char* OutcomeText(nsSysPrio::emOutcome o) {
    switch (o) {
        case nsSysPrio::OUTCOME_APPLIED:
            return "applied";
        case nsSysPrio::OUTCOME_MALFORMED:
            return "malformed";
        case nsSysPrio::OUTCOME_REFUSED:
            return "refused";
        default:
            return "failed";
    }
}
}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "/var/syspriod/pipe";
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    nsSysPrio::clSysPrioDaemon daemon(path, getuid());
    std::string error;
    if (!daemon.Start(error)) {
        std::fprintf(stderr, "syspriod: %s\n", error.c_str());
        return 1;
    }
    size_t shown = 0;
    while (!s_stop) {
        daemon.WaitForRequests(shown + 1, 200);
        const auto requests = daemon.Requests();
        for (; shown < requests.size(); ++shown) {
            const auto& r = requests[shown];
            std::printf("syspriod: %s target %d command %d values %d %d: %s\n", r.name.c_str(), r.target,
                        r.command, r.value1, r.value2, OutcomeText(r.outcome));
            std::fflush(stdout);
        }
    }
    daemon.Stop();
    return 0;
}
