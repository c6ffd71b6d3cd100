// clLanBasicSessionHandler: the LAN transport's callbacks. A session reports
// that it is up, that it has stopped, and each complete frame with a correct
// sum. The base owns a mutex that the transport never takes: the deriving
// class uses it as its own lock.
#pragma once

#include "common/Mutex.h"

class clLanSession;
class clLanBuffer;

class clLanBasicSessionHandler {
public:
    clLanBasicSessionHandler() = default;
    virtual ~clLanBasicSessionHandler() = default;
    clLanBasicSessionHandler(const clLanBasicSessionHandler&) = delete;
    clLanBasicSessionHandler& operator=(const clLanBasicSessionHandler&) = delete;

    virtual void connect(clLanSession&) {}
    // The int is always 0.
    virtual void disconnect(clLanSession&, int) {}
    // The buffer is the session's own and valid only during the call.
    virtual void receive(clLanSession&, clLanBuffer&) {}

    clMutex& getMutex() { return m_mutex; }

private:
    clMutex m_mutex;
};
