/*
 * Drives a fixed pool of sessions over one io_service on a thread of its own. start() launches the
 * thread; a server then accepts connections into idle sessions, while a client only keeps the loop
 * alive for its sessions. Sessions move between the idle and busy lists as they are accepted,
 * started and closed, and a server with no idle session closes its acceptor until one comes back.
 * stop() posts the shutdown to the I/O thread, whose loop ends when no work is left. The mutex
 * guards the status, which also decides when settings may change.
 */
#include "common/LanBasicSessionControler.h"

#include <algorithm>
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>
#include <deque>
#include <vector>

#include "common/LanBasicSessionHandler.h"
#include "common/LanSession.h"

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;
using tdLock = boost::unique_lock<boost::recursive_mutex>;

struct clLanBasicSessionControler::stPimpl {
    clLanBasicSessionControler& self;
    TYPE kind;
    int count;
    boost::thread thread;
    bool threadActive = false;  // from start() until the I/O thread has left its loop
    mutable boost::recursive_mutex mutex;
    // The _any kind is needed to wait with a recursive mutex.
    boost::condition_variable_any cond;
    int status = STATUS_STOP;
    uint32_t listenAddress = 0;
    uint16_t listenPort = 0;
    clLanBasicSessionHandler* handler = nullptr;
    stLanTimeouts timeouts;
    asio::io_service io;
    asio::deadline_timer beat;
    tcp::acceptor acceptor;
    std::vector<std::unique_ptr<clLanSession>> sessions;
    // idle and busy point to objects owned by `sessions`, which keeps its size after the
    // constructor.
    std::deque<clLanSession*> idle;
    std::deque<clLanSession*> busy;
    bool runningService = false;

    stPimpl(clLanBasicSessionControler& s, TYPE k, int n)
        : self(s), kind(k), count(n), beat(io), acceptor(io) {}

    int getStatus() const {
        tdLock l(mutex);
        return status;
    }

    void finishThread(int endStatus) {
        tdLock l(mutex);
        runningService = false;
        status = endStatus;
        threadActive = false;
        cond.notify_all();
    }

    // Throws on failure, for instance when the port is taken; both callers catch it. An acceptor
    // still open is closed first, as open() fails on an open one.
    void openAcceptor() {
        error_code ignored;
        if (acceptor.is_open()) acceptor.close(ignored);
        const tcp::endpoint ep(asio::ip::address_v4(listenAddress), listenPort);
        acceptor.open(ep.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(ep);
        acceptor.listen(128);
    }

    // The pending wait is work for the io_service: without it run() would return at once on a
    // client with no connection.
    void armBeat() {
        beat.expires_from_now(boost::posix_time::seconds(1));
        beat.async_wait([this](const error_code& ec) { beatTimeoutHandler(ec); });
    }

    void beatTimeoutHandler(const error_code& ec) {
        // Stopping: let the loop run out of work (also on the client kind, or a
        // wait that completed just as it was cancelled would re-arm forever).
        const int s = getStatus();
        if (s == STATUS_STOPPING || s == STATUS_STOP) return;
        // Setting a new expiry aborts a wait still pending, and the aborted one must not re-arm
        // beside the newer one.
        if (ec == asio::error::operation_aborted) return;
        armBeat();
    }

    void startAccept() {
        if (idle.empty() || !acceptor.is_open()) return;
        // The session stays in the idle list until the accept completes.
        clLanSession* s = idle.front();
        acceptor.async_accept(s->tcpSocket(), [this, s](const error_code& ec) { acceptHandler(ec, s); });
    }

    void acceptHandler(const error_code& ec, clLanSession* s) {
        if (ec) {
            // The peer left before the accept finished; the acceptor itself still works.
            if (ec == asio::error::connection_aborted) startAccept();
            return;  // any other error: the acceptor was closed
        }
        error_code ignored;
        // A connection that arrives during a stop is dropped, and its session stays idle.
        if (getStatus() == STATUS_STOPPING) {
            s->tcpSocket().close(ignored);
            doStop();
            return;
        }
        idle.erase(std::remove(idle.begin(), idle.end(), s), idle.end());
        busy.push_back(s);
        try {
            s->setRemoteFromSocket();
        } catch (...) {
            // Reset before it could be read: back to the idle list, go on accepting.
            s->tcpSocket().close(ignored);
            busy.erase(std::remove(busy.begin(), busy.end(), s), busy.end());
            idle.push_front(s);
            startAccept();
            return;
        }
        if (s->isStop()) s->setHandler(handler);
        if (getStatus() == STATUS_RUN && s->isStop()) s->startAccepted();
        // With a count of 4 the fourth busy session closes the acceptor; close() opens it again
        // when one returns.
        if (static_cast<int>(busy.size()) >= count)
            acceptor.close(ignored);  // full: refuse until a session stops
        else
            startAccept();
    }

    // Runs on the I/O thread. Closing the acceptor and cancelling the timer make their pending
    // handlers complete with an error, so neither starts new work.
    void doStop() {
        error_code ignored;
        acceptor.close(ignored);
        beat.cancel(ignored);
        // Sessions still connecting are stopped too, so the loop comes to an end.
        for (auto& s : sessions)
            if (s->getStatus() == clLanSession::STATE_RUN || s->getStatus() == clLanSession::STATE_CONNECTING)
                s->stop();
    }

    void doRun() {
        if (kind == TYPE_SERVER) {
            try {
                openAcceptor();
            } catch (...) {
                error_code ignored;
                acceptor.close(ignored);
                finishThread(STATUS_FAILED);
                return;
            }
            startAccept();
        }
        armBeat();
        {
            tdLock l(mutex);
            runningService = true;
        }
        for (;;) {
            // An exception leaves run() without stopping the service, so it may be entered again
            // without restart().
            try {
                io.run();
                break;
            } catch (...) {
                // A failing handler: keep the loop alive and go on.
                try {
                    armBeat();
                } catch (...) {
                    finishThread(STATUS_FAILED);
                    return;
                }
            }
        }
        // The lock spans both steps: restart() must come before STATUS_STOP can be seen, or a new
        // start() would run a service still marked as stopped and return at once. finishThread()
        // locks again, which the recursive mutex allows.
        tdLock l(mutex);
        io.restart();
        finishThread(STATUS_STOP);
    }
};

clLanBasicSessionControler::clLanBasicSessionControler(TYPE kind, int n)
    : m_pimpl(new stPimpl(*this, kind, n)) {
    for (int i = 0; i < n; ++i) {
        m_pimpl->sessions.emplace_back(new clLanSession(*this, i));
        m_pimpl->idle.push_back(m_pimpl->sessions.back().get());
    }
}

clLanBasicSessionControler::~clLanBasicSessionControler() {
    stPimpl& p = *m_pimpl;
    {
        // wait() gives the mutex up so that finishThread() can take it; a stop already under way
        // is only waited for.
        tdLock l(p.mutex);
        if (p.status == STATUS_RUN) {
            p.status = STATUS_STOPPING;
            asio::post(p.io, [&p] { p.doStop(); });
        }
        while (p.threadActive) p.cond.wait(l);
    }
    if (p.thread.joinable()) p.thread.join();
}

// The I/O thread reads the address and port without the mutex; this holds because the setters
// refuse unless the status is STATUS_STOP.
bool clLanBasicSessionControler::setHandler(clLanBasicSessionHandler* handler) {
    tdLock l(m_pimpl->mutex);
    if (m_pimpl->status != STATUS_STOP) return false;
    m_pimpl->handler = handler;
    return true;
}

bool clLanBasicSessionControler::setListenAddress(const char* address, const char* port) {
    tdLock l(m_pimpl->mutex);
    if (m_pimpl->status != STATUS_STOP || !port || !*port) return false;
    unsigned long v = 0;
    for (const char* c = port; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        v = v * 10 + static_cast<unsigned long>(*c - '0');
        // Checked per digit, so v cannot overflow: 70000 is refused at its fifth digit.
        if (v > 65535) return false;
    }
    m_pimpl->listenPort = static_cast<uint16_t>(v);
    error_code ec;
    const asio::ip::address_v4 a = asio::ip::make_address_v4(address ? address : "", ec);
    m_pimpl->listenAddress = ec ? 0 : a.to_uint();
    return !ec;
}

bool clLanBasicSessionControler::setListenAddress(unsigned long address, unsigned short port) {
    tdLock l(m_pimpl->mutex);
    if (m_pimpl->status != STATUS_STOP) return false;
    m_pimpl->listenAddress = static_cast<uint32_t>(address);
    m_pimpl->listenPort = port;
    return true;
}

bool clLanBasicSessionControler::setTimeouts(const stLanTimeouts& timeouts) {
    tdLock l(m_pimpl->mutex);
    if (m_pimpl->status != STATUS_STOP) return false;
    m_pimpl->timeouts = timeouts;
    return true;
}

const stLanTimeouts& clLanBasicSessionControler::getTimeouts() const { return m_pimpl->timeouts; }

bool clLanBasicSessionControler::start() {
    stPimpl& p = *m_pimpl;
    tdLock l(p.mutex);
    if (p.status != STATUS_STOP) return false;
    for (auto& s : p.sessions)
        if (s->isStop()) s->setHandler(p.handler);
    p.status = STATUS_RUN;
    if (p.thread.joinable()) p.thread.join();  // the previous loop has ended already
    // Set before the thread exists, so a destructor called right away waits for it.
    p.threadActive = true;
    p.thread = boost::thread([&p] { p.doRun(); });
    return true;
}

// True means the stop is under way: start() fails until the loop has ended and set STATUS_STOP.
bool clLanBasicSessionControler::stop() {
    stPimpl& p = *m_pimpl;
    tdLock l(p.mutex);
    if (p.status != STATUS_RUN) return false;
    p.status = STATUS_STOPPING;
    asio::post(p.io, [&p] { p.doStop(); });
    return true;
}

// The way out of STATUS_FAILED, in which start() refuses; the I/O loop is over by then.
void clLanBasicSessionControler::cleanError() {
    stPimpl& p = *m_pimpl;
    tdLock l(p.mutex);
    if (p.status != STATUS_FAILED) return;
    p.runningService = false;
    p.io.restart();
    p.cond.notify_all();
    error_code ignored;
    p.acceptor.close(ignored);
    p.beat.cancel(ignored);
    p.status = STATUS_STOP;
    for (auto& s : p.sessions)
        if (s->isRun()) s->stop();
}

int clLanBasicSessionControler::getStatus() const { return m_pimpl->getStatus(); }

bool clLanBasicSessionControler::isRunningService() const {
    tdLock l(m_pimpl->mutex);
    return m_pimpl->runningService;
}

clLanBasicSessionControler::TYPE clLanBasicSessionControler::getType() const { return m_pimpl->kind; }
int clLanBasicSessionControler::getCount() const { return m_pimpl->count; }
clLanSession& clLanBasicSessionControler::operator[](int i) { return *m_pimpl->sessions.at(i); }
boost::asio::io_service& clLanBasicSessionControler::getService() { return m_pimpl->io; }

// Takes a session out of the idle list; one that acceptHandler() already moved is not found there
// and is left as it is.
void clLanBasicSessionControler::start(clLanSession* session) {
    stPimpl& p = *m_pimpl;
    auto it = std::find(p.idle.begin(), p.idle.end(), session);
    if (it == p.idle.end()) return;
    p.idle.erase(it);
    p.busy.push_back(session);
}

void clLanBasicSessionControler::close(clLanSession* session) {
    stPimpl& p = *m_pimpl;
    // Read before the session returns. With two sessions both busy the acceptor is closed: the
    // first to close finds idle empty and listens again, the second finds an accept pending and
    // must not add another.
    const bool idleWasEmpty = p.idle.empty();
    auto it = std::find(p.busy.begin(), p.busy.end(), session);
    if (it != p.busy.end()) {
        p.busy.erase(it);
        p.idle.push_back(session);
    }
    if (p.kind == TYPE_CLIENT) return;
    tdLock l(p.mutex);
    if (p.status != STATUS_RUN || !idleWasEmpty) return;
    // The acceptor was closed because every session was busy: listen again.
    try {
        p.openAcceptor();
        p.startAccept();
    } catch (...) {
        error_code ignored;
        p.acceptor.close(ignored);
    }
}

void clLanBasicSessionControler::lock() { m_pimpl->mutex.lock(); }
void clLanBasicSessionControler::unlock() { m_pimpl->mutex.unlock(); }

void clLanBasicSessionControler::print(std::ostream& os) const {
    os << (m_pimpl->kind == TYPE_SERVER ? "[lan] server" : "[lan] client");
}
