// Helpers of the LAN transport tests: a handler that records what the
// transport reports, free loopback ports, and raw sockets for the far end.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/LanBasicSessionHandler.h"
#include "common/LanBuffer.h"
#include "common/LanSession.h"

namespace nsLanTest {

constexpr uint32_t LOOPBACK = 0x7F000001;

struct stEvent {
    enum emKind { CONNECT, DISCONNECT, RECEIVE } kind;
    int index;
    bool server;
    int stateAtCall;
    clLanBuffer frame;
};

class clRecorder : public clLanBasicSessionHandler {
public:
    std::function<void(clLanSession&, clLanBuffer&)> onReceive;

    void connect(clLanSession& s) override {
        add({stEvent::CONNECT, s.getIndex(), s.isServer(), s.getStatus(), {}});
    }
    void disconnect(clLanSession& s, int) override {
        add({stEvent::DISCONNECT, s.getIndex(), s.isServer(), s.getStatus(), {}});
    }
    void receive(clLanSession& s, clLanBuffer& b) override {
        if (onReceive) onReceive(s, b);
        add({stEvent::RECEIVE, s.getIndex(), s.isServer(), s.getStatus(), b});
    }

    // Waits up to `ms` for `n` events of a kind; returns how many there are.
    int waitCount(stEvent::emKind kind, int n, int ms = 3000) {
        std::unique_lock<std::mutex> l(m_mutex);
        m_cond.wait_for(l, std::chrono::milliseconds(ms), [&] { return countLocked(kind) >= n; });
        return countLocked(kind);
    }
    std::vector<stEvent> events(stEvent::emKind kind) {
        std::lock_guard<std::mutex> l(m_mutex);
        std::vector<stEvent> out;
        for (const auto& e : m_events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

private:
    void add(const stEvent& e) {
        std::lock_guard<std::mutex> l(m_mutex);
        m_events.push_back(e);
        m_cond.notify_all();
    }
    int countLocked(stEvent::emKind kind) const {
        int n = 0;
        for (const auto& e : m_events) n += e.kind == kind;
        return n;
    }
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<stEvent> m_events;
};

// A loopback port that was free a moment ago.
inline uint16_t FreePort(bool udp = false) {
    boost::asio::io_service io;
    if (udp) {
        boost::asio::ip::udp::socket s(io, {boost::asio::ip::address_v4::loopback(), 0});
        return s.local_endpoint().port();
    }
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::address_v4::loopback(), 0});
    return a.local_endpoint().port();
}

// A frame of `length` bytes whose body counts up from `seed`.
inline clLanBuffer MakeFrame(uint16_t length, uint8_t seed = 1) {
    clLanBuffer b;
    b.setLength(length);
    for (std::size_t i = clLanBuffer::HEADER_SIZE; i < clLanBuffer::SIZE; ++i)
        b.data()[i] = static_cast<uint8_t>(seed + i);
    return b;
}

// The bytes a sender puts on the wire for `frame`.
inline std::vector<uint8_t> WireBytes(const clLanBuffer& frame, uint32_t sequence = 1) {
    clLanBuffer q;
    q.prepareSend(frame, clLanEndPoint(), sequence);
    return std::vector<uint8_t>(q.data(), q.data() + q.getLength());
}

// A loopback listener that never accepts, its backlog filled by connections
// of its own: the kernel drops further SYNs, so a connect to it never answers.
class clFullListener {
public:
    clFullListener() : m_acceptor(m_io, {boost::asio::ip::address_v4::loopback(), 0}) {
        m_acceptor.listen(0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port());
        sa.sin_addr.s_addr = htonl(LOOPBACK);
        for (int i = 0; i < 4; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0) continue;
            (void)::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
            m_fds.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~clFullListener() {
        for (int fd : m_fds) ::close(fd);
    }
    uint16_t port() const { return m_acceptor.local_endpoint().port(); }

private:
    boost::asio::io_service m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::vector<int> m_fds;
};

template <class Pred>
bool WaitUntil(Pred pred, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace nsLanTest
