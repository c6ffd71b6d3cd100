/*
 * Runs real LAN sessions over loopback TCP and UDP and checks framing, queue limits, timeouts and
 * state changes. Sessions report to recording handlers while the test body waits for event counts,
 * so a wait has to come before a look at the recorded events. A controller must be started and
 * seen running before its sessions can connect or open UDP. Raw sockets stand in for the far end
 * where a test needs bytes, silence or a close that a session would not produce itself.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "common/LanTestSupport.h"

using namespace nsLanTest;
namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;

namespace {

// A server on a loopback port and a client whose session 0 connects to it.
class LanPair : public ::testing::Test {
protected:
    // Handlers and the listen address are set before start(), so no event can come before there is
    // a recorder. Neither side is started here, because some tests change timeouts first or leave
    // the server down.
    void SetUp() override {
        port = FreePort();
        ASSERT_TRUE(server.setListenAddress(LOOPBACK, port));
        server.setHandler(&serverEvents);
        client.setHandler(&clientEvents);
    }
    void startServer() {
        ASSERT_TRUE(server.start());
        // start() may return before the service runs, so the state is polled; connecting earlier
        // would race with the startup.
        ASSERT_TRUE(WaitUntil([&] { return server.isRunningService(); }));
    }
    void startClient() {
        ASSERT_TRUE(client.start());
        ASSERT_TRUE(WaitUntil([&] { return client.isRunningService(); }));
    }
    void connectPair() {
        startServer();
        startClient();
        // The address has to be set before connect(), since a running session refuses a new one.
        ASSERT_TRUE(client[0].setConnectAddress(LOOPBACK, port));
        ASSERT_TRUE(client[0].connect());
        ASSERT_EQ(clientEvents.waitCount(stEvent::CONNECT, 1), 1);
        // Both ends are awaited: the client may report its connection before the server has set up
        // its session, and tests go on to use server[0].
        ASSERT_EQ(serverEvents.waitCount(stEvent::CONNECT, 1), 1);
    }
    // A raw TCP connection to the server.
    std::unique_ptr<tcp::socket> rawConnect() {
        auto s = std::make_unique<tcp::socket>(io);
        s->connect({asio::ip::address_v4::loopback(), port});
        return s;
    }

    // Serves the raw sockets only. They use blocking calls, so it is never run.
    asio::io_service io;
    uint16_t port = 0;
    // Declared before server and client and therefore destroyed after them, which keeps the
    // handler pointers valid through both destructors.
    clRecorder serverEvents, clientEvents;
    clLanServer server{8};
    clLanClient client{5};
};

}  // namespace

TEST_F(LanPair, FrameTravelsWithHeaderFilledAndEchoPassesBack) {
    // Set before the server starts, because the recorder reads onReceive without a lock. The
    // recorder calls it before it stores the event, so the echo can reach the client before the
    // server's RECEIVE is counted; hence the two waits below.
    serverEvents.onReceive = [](clLanSession& s, clLanBuffer& b) { s.write(b); };
    connectPair();
    const clLanBuffer frame = MakeFrame(28, 7);
    ASSERT_TRUE(client[0].write(frame));
    ASSERT_EQ(serverEvents.waitCount(stEvent::RECEIVE, 1), 1);
    ASSERT_EQ(clientEvents.waitCount(stEvent::RECEIVE, 1), 1);

    const clLanBuffer got = serverEvents.events(stEvent::RECEIVE)[0].frame;
    EXPECT_EQ(got.getLength(), 28);
    // Recorded after the echo was written from the same buffer and still 1, so write() raised the
    // hop count in its own copy.
    EXPECT_EQ(got.getHop(), 1);
    EXPECT_EQ(got.getSequence(), 1);
    EXPECT_EQ(got.getEndPoint().getAddress(), LOOPBACK);
    EXPECT_EQ(got.getEndPoint(), server[0].getRemoteEndPoint());
    // A 28-byte frame is a 20-byte header and 8 bytes of body.
    EXPECT_EQ(0, std::memcmp(got.body(), frame.body(), 8));

    const clLanBuffer echo = clientEvents.events(stEvent::RECEIVE)[0].frame;
    EXPECT_EQ(echo.getHop(), 2);
    // The receiver puts the peer's endpoint in the frame, which for the client is the server's
    // listening port.
    EXPECT_EQ(echo.getEndPoint(), clLanEndPoint(LOOPBACK, port));
    EXPECT_EQ(0, std::memcmp(echo.body(), frame.body(), 8));
}

TEST_F(LanPair, BadSumDroppedLongFrameCutAndStreamGoesOn) {
    connectPair();
    clLanBuffer bad = MakeFrame(40);
    // The pair 1 and 0 does not add up to 510. write() still accepts the frame; the receiving
    // session is what drops it.
    bad.setU16(4, 1);
    bad.setU16(6, 0);
    ASSERT_TRUE(client[0].write(bad));
    ASSERT_TRUE(client[0].write(MakeFrame(1390, 3)));
    ASSERT_EQ(serverEvents.waitCount(stEvent::RECEIVE, 1), 1);
    // Gives a wrongly delivered second frame time to arrive, since the wait above returns at the
    // first one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto got = serverEvents.events(stEvent::RECEIVE);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].frame.getLength(), 1380);
    // The last byte kept after the cut from 1390: 3 + 1379 = 1382, which is 102 in a byte.
    EXPECT_EQ(got[0].frame.data()[1379], static_cast<uint8_t>(3 + 1379));
}

TEST_F(LanPair, StreamCutAnyWayIsFramedOnce) {
    startServer();
    const std::vector<uint8_t> a = WireBytes(MakeFrame(1000, 1));
    const std::vector<uint8_t> b = WireBytes(MakeFrame(20, 9));
    // Header values outside 20..1400 are skipped two bytes at a time.
    const std::vector<uint8_t> junk = {19, 0, 0x79, 0x05};
    std::vector<uint8_t> all = junk;
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());

    struct {
        const char* name;
        std::vector<std::size_t> pieces;  // sizes of successive writes; the rest in one
    } cases[] = {
        {"one-byte segments", std::vector<std::size_t>(all.size(), 1)},
        {"back to back", {}},
        {"rest in three pieces", {4, 2, 300, 300}},
    };
    // The recorder keeps its events from one connection to the next, so the target grows by two
    // frames per case: 2, 4, 6.
    int expected = 0;
    for (const auto& c : cases) {
        auto sock = rawConnect();
        std::size_t at = 0;
        for (std::size_t n : c.pieces) {
            asio::write(*sock, asio::buffer(all.data() + at, n));
            at += n;
            // The pause makes it likely that the pieces arrive in separate reads; TCP may join
            // writes that follow closely. The one-byte case skips it, as 1024 pauses would take
            // over five seconds.
            if (c.pieces.size() < 10) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // For the pieces 4, 2, 300 and 300 this sends 418 bytes: the last 398 of the long frame
        // joined to the whole short one. The 2-byte piece before them was the length field alone.
        asio::write(*sock, asio::buffer(all.data() + at, all.size() - at));
        expected += 2;
        ASSERT_EQ(serverEvents.waitCount(stEvent::RECEIVE, expected), expected) << c.name;
        const auto got = serverEvents.events(stEvent::RECEIVE);
        EXPECT_EQ(got[expected - 2].frame.getLength(), 1000) << c.name;
        EXPECT_EQ(got[expected - 2].frame.data()[999], static_cast<uint8_t>(1 + 999)) << c.name;
        EXPECT_EQ(got[expected - 1].frame.getLength(), 20) << c.name;
    }
    // Leaves time for a frame that was delivered twice to show up in the total.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(serverEvents.events(stEvent::RECEIVE).size(), static_cast<std::size_t>(expected));
}

TEST_F(LanPair, PeerCloseStopsSessionAndReturnsItToIdle) {
    startServer();
    {
        auto sock = rawConnect();
        // The session must be up before the close, or the test would not cover an established
        // connection.
        ASSERT_EQ(serverEvents.waitCount(stEvent::CONNECT, 1), 1);
        sock->close();
        ASSERT_EQ(serverEvents.waitCount(stEvent::DISCONNECT, 1), 1);
    }
    const stEvent d = serverEvents.events(stEvent::DISCONNECT)[0];
    EXPECT_EQ(d.index, 0);
    // The state was captured inside the callback: the session is already stopped when the handler
    // hears of the disconnect.
    EXPECT_EQ(d.stateAtCall, clLanSession::STATE_STOP);
    // Sessions 1..7 were idle before it: the next two connections take 1 and 2.
    auto s1 = rawConnect();
    auto s2 = rawConnect();
    // The count is 3 because the first connection's event is still recorded; the new ones are c[1]
    // and c[2].
    ASSERT_EQ(serverEvents.waitCount(stEvent::CONNECT, 3), 3);
    const auto c = serverEvents.events(stEvent::CONNECT);
    EXPECT_EQ(c[1].index, 1);
    EXPECT_EQ(c[2].index, 2);
}

TEST_F(LanPair, FullQueueRefusesTheSixtyFourthFrame) {
    connectPair();
    std::promise<void> release;
    // A shared_future can be copied into the posted lambda and waited on through the const
    // capture; a plain future allows neither.
    std::shared_future<void> held = release.get_future().share();
    std::promise<void> holding;
    // Occupies the client's service so that nothing leaves the queue while the test fills it.
    asio::post(client.getControler().getService(), [held, &holding] {
        holding.set_value();
        held.wait();
    });
    // Without this wait the first frames could be sent before the blocking task runs, which would
    // free room for the 64th.
    holding.get_future().wait();
    int accepted = 0;
    // write() returns a bool, so the sum counts the accepted frames and a refusal adds 0.
    for (int i = 0; i < 64; ++i) accepted += client[0].write(MakeFrame(28));
    EXPECT_EQ(accepted, 63);
    EXPECT_EQ(client[0].getWriteCount(), 63);
    release.set_value();
    EXPECT_EQ(serverEvents.waitCount(stEvent::RECEIVE, 63), 63);
    // The count falls on the service's side, possibly after the server has received the last
    // frame, so it is polled.
    EXPECT_TRUE(WaitUntil([&] { return client[0].getWriteCount() == 0; }));
}

TEST_F(LanPair, SilentPeerIsStoppedByReceiveTimeout) {
    stLanTimeouts t;
    t.receiveMs = 200;
    // Set before the server starts, so the session runs with the short limit from the beginning.
    ASSERT_TRUE(server.getControler().setTimeouts(t));
    startServer();
    // Stays open to the end of the test, so the disconnect can only come from the server's side.
    auto sock = rawConnect();
    // It keeps sending nothing; the server's session gives up on it.
    ASSERT_EQ(serverEvents.waitCount(stEvent::DISCONNECT, 1, 3000), 1);
    EXPECT_TRUE(server[0].isStop());
}

TEST_F(LanPair, RefusedConnectReportsOnlyDisconnect) {
    startClient();  // nothing listens on the port
    ASSERT_TRUE(client[0].setConnectAddress(LOOPBACK, port));
    // True means only that the attempt has begun. The refusal arrives later as a DISCONNECT with
    // no CONNECT before it.
    ASSERT_TRUE(client[0].connect());
    ASSERT_EQ(clientEvents.waitCount(stEvent::DISCONNECT, 1), 1);
    EXPECT_TRUE(clientEvents.events(stEvent::CONNECT).empty());
    EXPECT_TRUE(client[0].isStop());
}

TEST_F(LanPair, UnansweredConnectEndsAtTheConnectTimeout) {
    // Must stay alive for the whole test: once it closes, the port would refuse the connection and
    // the timeout would no longer be what ends it.
    clFullListener full;
    const uint16_t fullPort = full.port();
    stLanTimeouts t;
    t.connectMs = 300;
    ASSERT_TRUE(client.getControler().setTimeouts(t));
    startClient();
    ASSERT_TRUE(client[0].setConnectAddress(LOOPBACK, fullPort));
    ASSERT_TRUE(client[0].connect());
    // The wait is far longer than the 300 ms limit to allow for a slow machine.
    ASSERT_EQ(clientEvents.waitCount(stEvent::DISCONNECT, 1, 5000), 1);
    EXPECT_TRUE(clientEvents.events(stEvent::CONNECT).empty());
}

TEST_F(LanPair, AddressTextsAndStateChecks) {
    connectPair();
    EXPECT_FALSE(client[0].write("127.0.0", "50765", MakeFrame(28)));
    EXPECT_FALSE(client[0].write("127.0.0.1", "x", MakeFrame(28)));
    // A frame of length 0 cannot be prepared for sending, even on a connected session.
    EXPECT_FALSE(client[0].write(MakeFrame(0)));
    EXPECT_FALSE(client[0].setConnectAddress("127.0.0.1", "1"));  // running
    // Session 1 was never connected, so it may still take an address. IPv6 text with a scope is
    // accepted, while a port above 65535 and a host name are refused: the text must be a numeric
    // address.
    EXPECT_TRUE(client[1].setConnectAddress("fe80::1%lo", "1"));
    EXPECT_FALSE(client[1].setConnectAddress("127.0.0.1", "65536"));
    EXPECT_FALSE(client[1].setConnectAddress("localhost", "1"));
}

TEST(LanUdpSession, DatagramsAreCheckedAndCarryTheirSource) {
    asio::io_service io;
    // Port 0 lets the kernel choose, so the peer's port is read back after the bind.
    udp::socket peer(io, {asio::ip::address_v4::loopback(), 0});
    const uint16_t peerPort = peer.local_endpoint().port();
    const uint16_t port = FreePort(true);

    clRecorder events;
    clLanClient client(5);
    client.setHandler(&events);
    clLanSession& u = client[4];
    ASSERT_TRUE(u.setConnectAddress(LOOPBACK, peerPort));
    ASSERT_TRUE(u.setListenAddress(LOOPBACK, port));
    ASSERT_FALSE(u.startUdp());  // the controller is not running
    ASSERT_TRUE(client.start());
    ASSERT_TRUE(WaitUntil([&] { return client.isRunningService(); }));
    ASSERT_TRUE(u.startUdp());
    // startUdp() may return before the session is up, and datagrams sent too early would be lost.
    ASSERT_TRUE(WaitUntil([&] { return u.isRun(); }));
    EXPECT_TRUE(u.isUdp());

    const udp::endpoint to(asio::ip::address_v4::loopback(), port);
    const std::vector<uint8_t> shortOne = WireBytes(MakeFrame(12));
    ASSERT_EQ(shortOne.size(), 12u);
    peer.send_to(asio::buffer(shortOne), to);            // shorter than a header: dropped
    peer.send_to(asio::buffer(shortOne.data(), 0), to);  // empty: ignored
    std::vector<uint8_t> truncated = WireBytes(MakeFrame(60));
    peer.send_to(asio::buffer(truncated.data(), 40), to);  // below its length: dropped
    // Longer than a frame, though its first 1400 bytes are a whole valid frame: dropped.
    std::vector<uint8_t> oversized(clLanBuffer::SIZE + 100, 0x55);
    oversized[0] = clLanBuffer::SIZE & 0xFF;
    oversized[1] = clLanBuffer::SIZE >> 8;
    uint32_t sum = 0;
    // Adds up the 1400 bytes of the frame except the sum and its complement at offsets 4 to 7. The
    // 100 bytes beyond the frame are left out.
    for (std::size_t i = 0; i < clLanBuffer::SIZE; ++i) sum += i >= 4 && i < 8 ? 0 : oversized[i];
    // The sum and its complement add 510 to what they cover.
    const uint16_t total = static_cast<uint16_t>(sum + 510);
    oversized[4] = total & 0xFF;
    oversized[5] = total >> 8;
    oversized[6] = static_cast<uint8_t>(~total & 0xFF);
    oversized[7] = static_cast<uint8_t>(~total >> 8);
    clLanBuffer head;
    std::memcpy(head.data(), oversized.data(), clLanBuffer::SIZE);
    // Proves that the first 1400 bytes would pass alone, so the drop below must be due to the
    // datagram's size.
    ASSERT_TRUE(head.isValid(clLanBuffer::SIZE));
    peer.send_to(asio::buffer(oversized), to);
    const std::vector<uint8_t> good = WireBytes(MakeFrame(28, 5));
    // Sent last: once it has arrived, the bad datagrams before it have normally been handled as
    // well, and the pause below catches stragglers.
    peer.send_to(asio::buffer(good), to);
    ASSERT_EQ(events.waitCount(stEvent::RECEIVE, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto got = events.events(stEvent::RECEIVE);
    ASSERT_EQ(got.size(), 1u);
    // WireBytes() left the endpoint empty, so this value was filled in from the datagram's source.
    EXPECT_EQ(got[0].frame.getEndPoint(), clLanEndPoint(LOOPBACK, peerPort));
    // A UDP session starts without reporting a connection.
    EXPECT_TRUE(events.events(stEvent::CONNECT).empty());

    // write(buffer) goes to the connect address.
    ASSERT_TRUE(u.write(MakeFrame(28, 2)));
    uint8_t in[1500];
    udp::endpoint from;
    const std::size_t n = peer.receive_from(asio::buffer(in), from);
    EXPECT_EQ(n, 28u);
    EXPECT_EQ(from.port(), port);
    clLanBuffer rx;
    std::memcpy(rx.data(), in, n);
    EXPECT_TRUE(rx.isValid(n));
    // The raw peer sees the header as sent, and there the sender has put the destination. Only a
    // receiving session replaces it with the source.
    EXPECT_EQ(rx.getEndPoint(), clLanEndPoint(LOOPBACK, peerPort));

    // client.write skips the UDP session.
    client.write(MakeFrame(28));
    // From here an empty socket must give would_block; a blocking receive would hang the test
    // when, as expected, nothing comes.
    peer.non_blocking(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    boost::system::error_code ec;
    peer.receive_from(asio::buffer(in), from, 0, ec);
    EXPECT_EQ(ec, asio::error::would_block);
}
