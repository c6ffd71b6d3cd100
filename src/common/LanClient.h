// clLanClient: a client-kind session controller: outgoing TCP sessions and
// the UDP session.
#pragma once

#include "common/LanBasicSessionControler.h"

class clLanBuffer;

class clLanClient {
public:
    explicit clLanClient(int n);
    ~clLanClient();

    bool setHandler(clLanBasicSessionHandler* handler) { return m_controler.setHandler(handler); }
    int getStatus() const { return m_controler.getStatus(); }
    bool isRun() const { return m_controler.isRun(); }
    bool isStop() const { return m_controler.isStop(); }
    bool isRunningService() const { return m_controler.isRunningService(); }
    bool start() { return m_controler.start(); }
    bool stop() { return m_controler.stop(); }
    void cleanError() { m_controler.cleanError(); }

    clLanSession& operator[](int i) { return m_controler[i]; }
    // To every running TCP session; single failures are ignored.
    void write(const clLanBuffer& buffer);
    clLanBasicSessionControler& getControler() { return m_controler; }

private:
    clLanBasicSessionControler m_controler;
    int m_count;
};
