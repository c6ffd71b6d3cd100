// clLanSession: one connection end owned by a session controller: an accepted
// TCP connection, an outgoing TCP connection, or the UDP socket on the
// multicast group. Frames written from any thread are copied into a 64-slot
// queue and sent on the controller's I/O thread; received frames with a
// correct sum go to the handler.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <ostream>

#include "common/LanBuffer.h"
#include "common/LanEndPoint.h"

class clLanBasicSessionControler;
class clLanBasicSessionHandler;

class clLanSession {
public:
    enum { STATE_STOP = 0, STATE_CONNECTING = 1, STATE_RUN = 2, STATE_STOPPING = 3 };
    static constexpr int QUEUE_SLOTS = 64;

    clLanSession(clLanBasicSessionControler& controler, int index);
    ~clLanSession();
    clLanSession(const clLanSession&) = delete;
    clLanSession& operator=(const clLanSession&) = delete;

    // Configuration: refused unless the session is stopped.
    bool setHandler(clLanBasicSessionHandler* handler);
    bool setConnectAddress(const char* address, const char* port);
    bool setConnectAddress(unsigned long address, unsigned short port);
    bool setConnectAddress(const clLanEndPoint& ep);
    bool setListenAddress(const char* address, const char* port);
    bool setListenAddress(unsigned long address, unsigned short port);
    bool setJoinAddress(const char* address);
    bool setJoinAddress(unsigned long address);

    clLanEndPoint getConnectAddress() const;
    clLanEndPoint getRemoteEndPoint() const;
    int getIndex() const;
    bool isServer() const;
    bool isClient() const;
    bool isUdp() const;
    int getStatus() const;
    bool isRun() const { return getStatus() == STATE_RUN; }
    bool isStop() const { return getStatus() == STATE_STOP; }
    int getWriteCount() const;
    clLanBasicSessionHandler* getHandler() const;

    bool start();
    bool connect();
    bool startUdp();
    bool write(const clLanBuffer& buffer);
    bool write(const char* address, const char* port, const clLanBuffer& buffer);
    bool write(unsigned long address, unsigned short port, const clLanBuffer& buffer);
    bool write(const clLanEndPoint& ep, const clLanBuffer& buffer);
    bool stop();

    // Used by the controller on its I/O thread.
    bool startAccepted();
    boost::asio::ip::tcp::socket& tcpSocket();
    void setRemoteFromSocket();  // throws when the peer cannot be read

    void print(std::ostream& os) const;

private:
    struct clLanSessionPimpl;
    std::unique_ptr<clLanSessionPimpl> m_pimpl;
};
