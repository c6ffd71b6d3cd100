// clLanBasicSessionControler: a fixed set of LAN sessions of one kind and the
// one I/O thread that runs all their socket work. The server kind listens on
// a TCP port and hands each accepted connection to an idle session; the
// client kind makes outgoing connections and hosts the UDP session.
#pragma once

#include <boost/asio/io_service.hpp>
#include <memory>

class clLanSession;
class clLanBasicSessionHandler;

// Timeouts of the sessions, in milliseconds. The cabinet uses the defaults;
// they can only be changed while the controller is stopped.
struct stLanTimeouts {
    long connectMs = 30000;
    long receiveMs = 20000;
    long sendMs = 30000;
};

class clLanBasicSessionControler {
public:
    enum TYPE { TYPE_CLIENT = 0, TYPE_SERVER = 1 };
    enum { STATUS_STOP = 0, STATUS_RUN = 2, STATUS_STOPPING = 3, STATUS_FAILED = 4 };

    clLanBasicSessionControler(TYPE kind, int n);
    ~clLanBasicSessionControler();
    clLanBasicSessionControler(const clLanBasicSessionControler&) = delete;
    clLanBasicSessionControler& operator=(const clLanBasicSessionControler&) = delete;

    bool setHandler(clLanBasicSessionHandler* handler);
    bool setListenAddress(const char* address, const char* port);
    bool setListenAddress(unsigned long address, unsigned short port);
    bool setTimeouts(const stLanTimeouts& timeouts);
    const stLanTimeouts& getTimeouts() const;

    bool start();
    bool stop();
    void cleanError();

    int getStatus() const;
    bool isRun() const { return getStatus() == STATUS_RUN; }
    bool isStop() const { return getStatus() == STATUS_STOP; }
    bool isRunningService() const;

    TYPE getType() const;
    int getCount() const;
    clLanSession& operator[](int i);
    boost::asio::io_service& getService();

    // Called by the sessions on the I/O thread.
    void start(clLanSession* session);
    void close(clLanSession* session);
    // Held by a session's stop step round its disconnect callback.
    void lock();
    void unlock();

    void print(std::ostream& os) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
