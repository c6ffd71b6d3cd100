// The thread-priority daemon stand-in: reads 36-byte requests from a FIFO it
// creates (owner-only), checks each one and applies scheduling policy,
// priority or affinity to the target when the target belongs to the allowed
// user and the system lets it. Every request is kept with its outcome.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nsSysPrio {

enum emOutcome {
    OUTCOME_APPLIED,
    OUTCOME_MALFORMED,  // bad marker, command, policy or priority
    OUTCOME_REFUSED,    // target missing or owned by another user, or a handle of another process
    OUTCOME_FAILED,     // the system said no (for instance no permission)
};

struct stRequest {
    uint32_t marker;
    int32_t target;
    int32_t command;
    int32_t value1;
    int32_t value2;
    std::string name;
    emOutcome outcome;
    int error;  // errno of a failed system call
};

// Decodes one record (no checks).
stRequest DecodeRequest(const uint8_t* record);

class clSysPrioDaemon {
public:
    // allowedUid: only threads of processes of this user are changed.
    clSysPrioDaemon(std::string fifoPath, uid_t allowedUid);
    ~clSysPrioDaemon();
    clSysPrioDaemon(const clSysPrioDaemon&) = delete;
    clSysPrioDaemon& operator=(const clSysPrioDaemon&) = delete;

    bool Start(std::string& error);  // creates the FIFO and the reader thread
    void Stop();                     // ends the thread and removes the FIFO
    std::vector<stRequest> Requests() const;
    // Waits up to timeoutMs for at least count requests.
    bool WaitForRequests(size_t count, int timeoutMs) const;

    // The checks and the action for one request, without the FIFO.
    emOutcome Handle(stRequest& request) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};

}  // namespace nsSysPrio
