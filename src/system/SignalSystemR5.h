// clSignalSystemR5: the JVS link's 60 Hz callback on the service thread, and
// the reconnection the operator's I/O screen asks for. The private record is
// the callback's argument; the service writes its key into it on add().
//
// Start-up: clSystemR5::init(cabinet flag, false); new clSignalSystemR5;
// clSystemR5::execFirstStep(); clSignalService::add(signalFunction,
// getPimpl(), &getPimpl()->key). Tear-down: lockFromKey(key),
// clSystemR5::final(), unlockFromKey(key), del(key), delete.
#pragma once

#include <memory>

class clSignalSystemR5 {
public:
    struct stPimpl {
        int key = -1;
        bool reconnect = false;
    };

    static clSignalSystemR5* sm_instance;

    clSignalSystemR5();
    ~clSignalSystemR5();
    clSignalSystemR5(const clSignalSystemR5&) = delete;
    clSignalSystemR5& operator=(const clSignalSystemR5&) = delete;

    stPimpl* getPimpl() { return m_pimpl.get(); }

    // Asks for a new start of the link at the next tick, under the callback's
    // lock; nothing when a request is already pending.
    void requestReconnect();

    static void signalFunction(void* privatePart);

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
