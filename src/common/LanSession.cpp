#include "common/LanSession.h"

#include <array>
#include <atomic>
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/LanBasicSessionControler.h"
#include "common/LanBasicSessionHandler.h"

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using boost::system::error_code;

namespace {

// Decimal digits only, at most 65535.
bool ParsePort(const char* text, uint16_t& port) {
    if (!text || !*text) return false;
    unsigned long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + static_cast<unsigned long>(*p - '0');
        if (v > 65535) return false;
    }
    port = static_cast<uint16_t>(v);
    return true;
}

// IPv6 first (with an optional %scope), then dotted IPv4.
bool ParseAddress(const char* text, asio::ip::address& out) {
    if (!text) return false;
    error_code ec;
    asio::ip::address a = asio::ip::make_address(text, ec);
    if (ec) return false;
    out = a;
    return true;
}

clLanEndPoint ToEndPoint(const asio::ip::address& a, uint16_t port) {
    return clLanEndPoint(a.to_v4().to_uint(), port);  // throws for IPv6, as callers expect
}

}  // namespace

struct clLanSession::clLanSessionPimpl {
    clLanSession& self;
    clLanBasicSessionControler& ctl;
    asio::io_service& io;
    int index;
    std::atomic<bool> udp{false};
    std::atomic<int> state{STATE_STOP};
    clLanBasicSessionHandler* handler = nullptr;
    asio::ip::address connectAddress = asio::ip::address_v4::any();
    uint16_t connectPort = 0;
    asio::ip::address listenAddress = asio::ip::address_v4::any();
    uint16_t listenPort = 0;
    asio::ip::address joinAddress = asio::ip::address_v4::any();
    mutable std::mutex endpointMutex;  // remote and source are read from other threads
    asio::ip::address remoteAddress = asio::ip::address_v4::any();
    uint16_t remotePort = 0;
    udp::endpoint datagramSource;
    tcp::socket tcpSocket;
    udp::socket udpSocket;
    asio::deadline_timer connectReceiveTimer;
    uint32_t received = 0;
    clLanBuffer receiveBuffer;
    asio::deadline_timer sendTimer;
    bool sending = false;
    std::atomic<uint32_t> writeCounter{0};
    std::unique_ptr<clLanBuffer[]> queue;
    std::atomic<int> writeIndex{0};
    std::atomic<int> readIndex{0};

    clLanSessionPimpl(clLanSession& s, clLanBasicSessionControler& c, int i)
        : self(s),
          ctl(c),
          io(c.getService()),
          index(i),
          tcpSocket(io),
          udpSocket(io),
          connectReceiveTimer(io),
          sendTimer(io),
          queue(new clLanBuffer[QUEUE_SLOTS]) {}

    void setRemote(const asio::ip::address& a, uint16_t port) {
        std::lock_guard<std::mutex> l(endpointMutex);
        remoteAddress = a;
        remotePort = port;
    }
    void setSource(const udp::endpoint& ep) {
        std::lock_guard<std::mutex> l(endpointMutex);
        datagramSource = ep;
    }
    void emptyQueue() {
        writeIndex = 0;
        readIndex = 0;
    }

    // Any running or connecting state becomes stopping, with the stop step
    // posted once.
    void requestStop() {
        int s = state.load();
        while (s == STATE_CONNECTING || s == STATE_RUN) {
            if (state.compare_exchange_weak(s, STATE_STOPPING)) {
                asio::post(io, [this] { doStopSub(); });
                return;
            }
        }
    }

    static bool expired(const asio::deadline_timer& t, const error_code& ec) {
        if (ec == asio::error::operation_aborted) return false;
        // A timer re-armed after its wait completed: not a timeout.
        return t.expires_at() <= asio::deadline_timer::traits_type::now();
    }

    void arm(asio::deadline_timer& t, long ms, void (clLanSessionPimpl::*fn)(const error_code&)) {
        t.expires_from_now(boost::posix_time::milliseconds(ms));
        t.async_wait([this, fn](const error_code& ec) { (this->*fn)(ec); });
    }

    // --- TCP connect ---------------------------------------------------------
    void doConnectSub(tcp::endpoint ep) {
        error_code ec;
        if (!tcpSocket.is_open()) tcpSocket.open(ep.protocol(), ec);
        if (ec) {
            connectHandlerSub(ec);
            return;
        }
        tcpSocket.async_connect(ep, [this](const error_code& e) { connectHandlerSub(e); });
        arm(connectReceiveTimer, ctl.getTimeouts().connectMs, &clLanSessionPimpl::connectTimeoutHandlerSub);
    }

    void connectHandlerSub(const error_code& ec) {
        error_code ignored;
        connectReceiveTimer.cancel(ignored);
        if (ec) {
            requestStop();
            return;
        }
        if (state.load() != STATE_CONNECTING) return;  // a stop is under way
        ctl.start(&self);
        state = STATE_RUN;
        try {
            setRemoteFromSocket();
        } catch (...) {
            // Reset at once: stop and report it like any other lost connection.
            requestStop();
            return;
        }
        doReceive();
        if (handler) handler->connect(self);
        doSendSub();
    }

    void connectTimeoutHandlerSub(const error_code& ec) {
        if (!expired(connectReceiveTimer, ec)) return;
        error_code ignored;
        tcpSocket.close(ignored);
        udpSocket.close(ignored);
    }

    void setRemoteFromSocket() {
        const tcp::endpoint ep = tcpSocket.remote_endpoint();
        setRemote(ep.address(), ep.port());
    }

    // --- TCP receive ---------------------------------------------------------
    void doReceive() {
        received = 0;
        // The 2-byte length is read in full however the bytes arrive.
        asio::async_read(tcpSocket, asio::buffer(receiveBuffer.data(), 2),
                         [this](const error_code& ec, std::size_t n) { receiveHandler1stSub(ec, n); });
        arm(connectReceiveTimer, ctl.getTimeouts().receiveMs, &clLanSessionPimpl::receiveTimeoutHandlerSub);
    }

    void receiveHandler1stSub(const error_code& ec, std::size_t n) {
        if (ec || n == 0) {
            requestStop();
            return;
        }
        received = static_cast<uint32_t>(n);
        const uint16_t length = receiveBuffer.getLength();
        if (n == 2 && length >= clLanBuffer::HEADER_SIZE && length <= clLanBuffer::SIZE)
            readRest();
        else
            doReceive();  // a bad header: drop these two bytes
    }

    void readRest() {
        const std::size_t length = receiveBuffer.getLength();
        tcpSocket.async_read_some(asio::buffer(receiveBuffer.data() + received, length - received),
                                  [this](const error_code& ec, std::size_t n) { receiveHandlerSub(ec, n); });
        arm(connectReceiveTimer, ctl.getTimeouts().receiveMs, &clLanSessionPimpl::receiveTimeoutHandlerSub);
    }

    void receiveHandlerSub(const error_code& ec, std::size_t n) {
        error_code ignored;
        connectReceiveTimer.cancel(ignored);
        if (ec || n == 0) {
            requestStop();
            return;
        }
        received += static_cast<uint32_t>(n);
        if (received < receiveBuffer.getLength()) {
            readRest();
            return;
        }
        const bool ok = receiveBuffer.isValid(received);
        {
            std::lock_guard<std::mutex> l(endpointMutex);
            if (remoteAddress.is_v4())
                receiveBuffer.setEndPoint(clLanEndPoint(remoteAddress.to_v4().to_uint(), remotePort));
        }
        if (ok && handler) handler->receive(self, receiveBuffer);
        if (state.load() == STATE_RUN) doReceive();
    }

    void receiveTimeoutHandlerSub(const error_code& ec) {
        if (!expired(connectReceiveTimer, ec)) return;
        error_code ignored;
        tcpSocket.close(ignored);
    }

    // --- UDP -----------------------------------------------------------------
    void doStartUdpSub(udp::endpoint local, asio::ip::address join) {
        int expected = STATE_CONNECTING;
        if (!state.compare_exchange_strong(expected, STATE_RUN)) return;  // stopped meanwhile
        // Failures here escape to the controller's loop; the session then
        // stays running without receiving until it is stopped and started.
        udpSocket.open(local.protocol());
        udpSocket.set_option(asio::socket_base::reuse_address(true));
        udpSocket.bind(local);
        if (join.is_v4() && join.to_v4().is_multicast())
            udpSocket.set_option(asio::ip::multicast::join_group(join.to_v4()));
        doReceiveDatagram();
    }

    void doReceiveDatagram() {
        received = 0;
        // One byte past the frame buffer: a datagram that fills it is longer
        // than any frame and was cut, whatever its first bytes say.
        const std::array<asio::mutable_buffer, 2> into = {
            asio::buffer(receiveBuffer.data(), clLanBuffer::SIZE), asio::buffer(datagramOverflow)};
        udpSocket.async_receive_from(into, datagramSourceTmp, [this](const error_code& ec, std::size_t n) {
            datagramHandlerSub(ec, n);
        });
    }
    udp::endpoint datagramSourceTmp;
    char datagramOverflow[1] = {};

    void datagramHandlerSub(const error_code& ec, std::size_t n) {
        if (ec) {
            requestStop();
            return;
        }
        setSource(datagramSourceTmp);
        received = static_cast<uint32_t>(n);
        // Shorter than a header or than its own length field, or longer than a
        // frame: dropped.
        if (n >= clLanBuffer::HEADER_SIZE && n <= clLanBuffer::SIZE && n >= receiveBuffer.getLength()) {
            const bool ok = receiveBuffer.isValid(n);
            if (ok && datagramSourceTmp.address().is_v4()) {
                receiveBuffer.setEndPoint(
                    clLanEndPoint(datagramSourceTmp.address().to_v4().to_uint(), datagramSourceTmp.port()));
                if (handler) handler->receive(self, receiveBuffer);
            }
        }
        if (state.load() == STATE_RUN) doReceiveDatagram();
    }

    // --- sending -------------------------------------------------------------
    void doSendSub() {
        if (sending || writeIndex.load() == readIndex.load()) return;
        sending = true;
        clLanBuffer& frame = queue[readIndex.load()];
        const std::size_t length = frame.getLength();
        if (udp) {
            const clLanEndPoint dest = frame.getEndPoint();
            udp::endpoint ep(asio::ip::address_v4(dest.getAddress()), dest.getPort());
            udpSocket.async_send_to(asio::buffer(frame.data(), length), ep,
                                    [this](const error_code& ec, std::size_t) { sendHandlerSub(ec); });
        } else {
            asio::async_write(tcpSocket, asio::buffer(frame.data(), length),
                              [this](const error_code& ec, std::size_t) { sendHandlerSub(ec); });
            arm(sendTimer, ctl.getTimeouts().sendMs, &clLanSessionPimpl::sendTimeoutHandlerSub);
        }
    }

    void sendHandlerSub(const error_code& ec) {
        sending = false;
        error_code ignored;
        if (!udp) sendTimer.cancel(ignored);
        if (!ec || udp) {
            readIndex = (readIndex.load() + 1) % QUEUE_SLOTS;
            doSendSub();
            return;
        }
        requestStop();  // the frame stays at the head of the queue
    }

    void sendTimeoutHandlerSub(const error_code& ec) {
        if (udp || !expired(sendTimer, ec)) return;
        error_code ignored;
        tcpSocket.close(ignored);
    }

    // --- stop ----------------------------------------------------------------
    void doStopSub() {
        ctl.lock();
        state = STATE_STOP;
        error_code ignored;
        connectReceiveTimer.cancel(ignored);
        sendTimer.cancel(ignored);
        tcpSocket.close(ignored);
        udpSocket.close(ignored);
        ctl.close(&self);
        if (handler) handler->disconnect(self, 0);
        ctl.unlock();
    }

    bool queueFrame(const clLanBuffer& buffer, const clLanEndPoint& destination) {
        if (buffer.getLength() == 0) return false;
        const int w = writeIndex.load();
        const int next = (w + 1) % QUEUE_SLOTS;
        if (next == readIndex.load()) return false;  // 63 frames queued: this one is lost
        const uint32_t count = ++writeCounter;
        queue[w].prepareSend(buffer, destination, count);
        writeIndex = next;
        asio::post(io, [this] { doSendSub(); });
        return true;
    }
};

clLanSession::clLanSession(clLanBasicSessionControler& controler, int index)
    : m_pimpl(new clLanSessionPimpl(*this, controler, index)) {}

clLanSession::~clLanSession() = default;

bool clLanSession::setHandler(clLanBasicSessionHandler* handler) {
    if (!isStop()) return false;
    m_pimpl->handler = handler;
    return true;
}

bool clLanSession::setConnectAddress(const char* address, const char* port) {
    if (!isStop()) return false;
    uint16_t p;
    asio::ip::address a;
    if (!ParsePort(port, p) || !ParseAddress(address, a)) return false;
    m_pimpl->connectAddress = a;
    m_pimpl->connectPort = p;
    return true;
}

bool clLanSession::setConnectAddress(unsigned long address, unsigned short port) {
    if (!isStop()) return false;
    m_pimpl->connectAddress = asio::ip::address_v4(static_cast<uint32_t>(address));
    m_pimpl->connectPort = port;
    return true;
}

bool clLanSession::setConnectAddress(const clLanEndPoint& ep) {
    return setConnectAddress(ep.getAddress(), ep.getPort());
}

bool clLanSession::setListenAddress(const char* address, const char* port) {
    if (!isStop()) return false;
    uint16_t p;
    asio::ip::address a;
    if (!ParsePort(port, p) || !ParseAddress(address, a)) return false;
    m_pimpl->listenAddress = a;
    m_pimpl->listenPort = p;
    return true;
}

bool clLanSession::setListenAddress(unsigned long address, unsigned short port) {
    if (!isStop()) return false;
    m_pimpl->listenAddress = asio::ip::address_v4(static_cast<uint32_t>(address));
    m_pimpl->listenPort = port;
    return true;
}

bool clLanSession::setJoinAddress(const char* address) {
    if (!isStop()) return false;
    asio::ip::address a;
    if (!ParseAddress(address, a)) return false;
    m_pimpl->joinAddress = a;
    return true;
}

bool clLanSession::setJoinAddress(unsigned long address) {
    if (!isStop()) return false;
    m_pimpl->joinAddress = asio::ip::address_v4(static_cast<uint32_t>(address));
    return true;
}

clLanEndPoint clLanSession::getConnectAddress() const {
    return ToEndPoint(m_pimpl->connectAddress, m_pimpl->connectPort);
}

clLanEndPoint clLanSession::getRemoteEndPoint() const {
    std::lock_guard<std::mutex> l(m_pimpl->endpointMutex);
    return ToEndPoint(m_pimpl->remoteAddress, m_pimpl->remotePort);
}

int clLanSession::getIndex() const { return m_pimpl->index; }
bool clLanSession::isServer() const {
    return m_pimpl->ctl.getType() == clLanBasicSessionControler::TYPE_SERVER;
}
bool clLanSession::isClient() const {
    return m_pimpl->ctl.getType() == clLanBasicSessionControler::TYPE_CLIENT;
}
bool clLanSession::isUdp() const { return m_pimpl->udp.load(); }
int clLanSession::getStatus() const { return m_pimpl->state.load(); }
clLanBasicSessionHandler* clLanSession::getHandler() const { return m_pimpl->handler; }

int clLanSession::getWriteCount() const {
    return (m_pimpl->writeIndex.load() - m_pimpl->readIndex.load() + QUEUE_SLOTS) % QUEUE_SLOTS;
}

bool clLanSession::start() {
    if (isClient()) return connect();
    if (m_pimpl->ctl.getStatus() != clLanBasicSessionControler::STATUS_RUN) return false;
    return startAccepted();
}

bool clLanSession::startAccepted() {
    clLanSessionPimpl& p = *m_pimpl;
    int expected = STATE_STOP;
    p.udp = false;
    p.emptyQueue();
    p.setSource(udp::endpoint());
    if (!p.state.compare_exchange_strong(expected, STATE_RUN)) return false;
    asio::post(p.io, [&p] { p.doReceive(); });
    if (p.handler) p.handler->connect(*this);
    return true;
}

bool clLanSession::connect() {
    clLanSessionPimpl& p = *m_pimpl;
    if (!isClient() || p.ctl.getStatus() != clLanBasicSessionControler::STATUS_RUN) return false;
    if (!isStop()) return false;
    p.udp = false;
    p.emptyQueue();
    p.setRemote(p.connectAddress, p.connectPort);
    p.setSource(udp::endpoint());
    int expected = STATE_STOP;
    if (!p.state.compare_exchange_strong(expected, STATE_CONNECTING)) return false;
    const tcp::endpoint ep(p.connectAddress, p.connectPort);
    asio::post(p.io, [&p, ep] { p.doConnectSub(ep); });
    return true;
}

bool clLanSession::startUdp() {
    clLanSessionPimpl& p = *m_pimpl;
    if (!isClient() || p.ctl.getStatus() != clLanBasicSessionControler::STATUS_RUN) return false;
    if (!isStop()) return false;
    p.udp = true;
    p.emptyQueue();
    p.setRemote(asio::ip::address_v4::any(), 0);
    p.setSource(udp::endpoint());
    int expected = STATE_STOP;
    if (!p.state.compare_exchange_strong(expected, STATE_CONNECTING)) return false;
    const udp::endpoint local(p.listenAddress, p.listenPort);
    const asio::ip::address join = p.joinAddress;
    asio::post(p.io, [&p, local, join] { p.doStartUdpSub(local, join); });
    return true;
}

bool clLanSession::write(const clLanBuffer& buffer) {
    clLanEndPoint dest;
    if (isUdp()) dest = getConnectAddress();
    return m_pimpl->queueFrame(buffer, dest);
}

bool clLanSession::write(const char* address, const char* port, const clLanBuffer& buffer) {
    uint16_t p;
    if (!address || !ParsePort(port, p)) return false;
    error_code ec;
    const asio::ip::address_v4 a = asio::ip::make_address_v4(address, ec);
    if (ec) return false;
    return m_pimpl->queueFrame(buffer, clLanEndPoint(a.to_uint(), p));
}

bool clLanSession::write(unsigned long address, unsigned short port, const clLanBuffer& buffer) {
    return m_pimpl->queueFrame(buffer, clLanEndPoint(static_cast<uint32_t>(address), port));
}

bool clLanSession::write(const clLanEndPoint& ep, const clLanBuffer& buffer) {
    return m_pimpl->queueFrame(buffer, ep);
}

bool clLanSession::stop() {
    m_pimpl->requestStop();
    return true;
}

tcp::socket& clLanSession::tcpSocket() { return m_pimpl->tcpSocket; }

void clLanSession::setRemoteFromSocket() { m_pimpl->setRemoteFromSocket(); }

void clLanSession::print(std::ostream& os) const {
    os << (isClient() ? "[lan] client session " : "[lan] server session ") << getIndex() << ' ';
    std::lock_guard<std::mutex> l(m_pimpl->endpointMutex);
    if (isClient()) {
        os << m_pimpl->connectAddress.to_string() << ' ' << m_pimpl->connectPort << ' ';
    } else if (!isUdp()) {
        os << m_pimpl->remoteAddress.to_string() << ':' << m_pimpl->remotePort << ' ';
    } else {
        os << '[' << m_pimpl->datagramSource.address().to_string() << "]:" << m_pimpl->datagramSource.port()
           << ' ';
    }
}
