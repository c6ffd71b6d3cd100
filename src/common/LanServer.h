// clLanServer: a server-kind session controller listening on a TCP port.
#pragma once

#include "common/LanBasicSessionControler.h"

class clLanServer {
public:
    explicit clLanServer(int n);
    ~clLanServer();

    bool setHandler(clLanBasicSessionHandler* handler) { return m_controler.setHandler(handler); }
    bool setListenAddress(const char* address, const char* port) {
        return m_controler.setListenAddress(address, port);
    }
    bool setListenAddress(unsigned long address, unsigned short port) {
        return m_controler.setListenAddress(address, port);
    }
    int getStatus() const { return m_controler.getStatus(); }
    bool isRun() const { return m_controler.isRun(); }
    bool isStop() const { return m_controler.isStop(); }
    bool isRunningService() const { return m_controler.isRunningService(); }
    bool start() { return m_controler.start(); }
    bool stop() { return m_controler.stop(); }
    void cleanError() { m_controler.cleanError(); }

    clLanSession& operator[](int i) { return m_controler[i]; }
    clLanBasicSessionControler& getControler() { return m_controler; }

private:
    clLanBasicSessionControler m_controler;
};
