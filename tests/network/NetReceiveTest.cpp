// Messages reaching the link object over TCP on loopback: who sent them
// decides whether they are taken, echoed or end the session.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <cerrno>
#include <vector>

#include "NetTestSupport.h"
#include "common/LanServer.h"
#include "network/Net.h"
#include "network/Protocol.h"

namespace {

// A plain TCP connection from a chosen loopback address.
class clRawPeer {
public:
    // Binding before connecting fixes the source address the server sees, which is what it
    // identifies a sender by. The local port stays 0, so the system picks a free one.
    clRawPeer(const char* from, uint16_t port) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        // Reads give up after 300 ms, so a silent but open connection ends read() with an error
        // other than a close.
        timeval tv{0, 300000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~clRawPeer() { close(m_fd); }
    bool connected() const { return m_connected; }
    void send(const clLanBuffer& frame) {
        clLanBuffer q;
        q.prepareSend(frame, clLanEndPoint(), 1);
        sendRaw(q.data(), q.getLength());
    }
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return;
    // without it SIGPIPE would end the whole test process.
    void sendRaw(const uint8_t* p, std::size_t n) { ASSERT_EQ(::send(m_fd, p, n, MSG_NOSIGNAL), ssize_t(n)); }
    // One whole frame; false when the connection ended or nothing came in time.
    bool read(clLanBuffer& out, bool* closed = nullptr) {
        // The first two bytes carry the frame's total length, themselves included. Once both are
        // in, want grows from 2 to that length, and the loop goes on through partial receives
        // without reading into the next frame.
        std::size_t got = 0, want = 2;
        while (got < want) {
            const ssize_t n = recv(m_fd, out.data() + got, want - got, 0);
            if (n <= 0) {
                if (closed) *closed = n == 0 || errno == ECONNRESET;  // closed or reset, not timed out
                return false;
            }
            got += static_cast<std::size_t>(n);
            if (got == 2) want = out.getLength();
        }
        return true;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// T has to be named by the caller: it cannot be deduced from a lambda, which converts to the plain
// function pointer only if it captures nothing.
template <class T>
clLanBuffer Message(uint32_t id, void (*fill)(T&) = nullptr) {
    clProtocol<T> m(id);
    if (fill) fill(m.payload());
    return m.frame();
}

}  // namespace

// Runs a link object as the handler of a real LAN server on loopback. Frames arrive through the
// server, while the test thread calls update() to make received records visible.
class NetReceiveTest : public nsNetTest::clCabinetDirTest {
protected:
    void SetUp() override {
        clCabinetDirTest::SetUp();
        const int mac[6] = {2, 0, 0, 0, 0, 1};
        nsTest::WriteFile(file("save0/ifconfig.txt"), nsNetTest::InterfaceLine(127, 0, 0, 1, mac));
        net.reset(new clNet);
        net->applySettings({0, 0, 1});
        ASSERT_EQ(net->getAddress(), 0x7F000001u);
        net->setAllowAll();
        boost::asio::io_service io;
        // Port 0 lets the system choose a free port; the probe is closed again so that the server
        // can listen on it.
        boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::address_v4::loopback(), 0});
        port = probe.local_endpoint().port();
        probe.close();
        server.setHandler(net.get());
        ASSERT_TRUE(server.setListenAddress(0x7F000001ul, port));
        ASSERT_TRUE(server.start());
        while (!server.isRunningService()) usleep(1000);
    }
    void TearDown() override {
        // The server holds a bare pointer to the link object as its handler, so it has to have
        // stopped completely before net is destroyed.
        server.stop();
        while (!server.isStop()) usleep(1000);
        net.reset();
        clCabinetDirTest::TearDown();
    }
    std::unique_ptr<clNet> net;
    clLanServer server{4};
    uint16_t port = 0;
};

TEST_F(NetReceiveTest, UnknownSenderIsCutOff) {
    clRawPeer stranger("127.0.0.2", port);
    ASSERT_TRUE(stranger.connected());
    stranger.send(
        Message<clProtocolGameData>(NET_MSG_GAME_DATA, [](clProtocolGameData& g) { g.flags0 = 0x1F; }));
    clLanBuffer in;
    bool closed = false;
    EXPECT_FALSE(stranger.read(in, &closed));
    EXPECT_TRUE(closed);
    // A record that was taken would show as playing after an update, as it does for the own
    // address in the next test.
    for (int i = 0; i < 3; ++i) net->update();
    EXPECT_FALSE(net->isPlay(0));
}

TEST_F(NetReceiveTest, OwnAddressIsTheOwnCabinet) {
    clRawPeer self("127.0.0.1", port);
    ASSERT_TRUE(self.connected());
    EXPECT_EQ(net->getPcbId(0x7F000001ul), 0);
    EXPECT_EQ(net->getPcbId(0x7F000002ul), -1);

    // A probe is echoed once: the echo comes back with hop 2 and is not echoed again.
    self.send(Message<clProtocolTestData>(NET_MSG_TEST));
    clLanBuffer echo;
    ASSERT_TRUE(self.read(echo));
    EXPECT_EQ(echo.getHop(), 2);
    EXPECT_EQ(echo.getU32(20), 2306u);
    // The received bytes go back unchanged, hop 2 included, instead of being prepared as a new
    // message.
    self.sendRaw(echo.data(), echo.getLength());
    clLanBuffer none;
    bool closed = false;
    // This read has to run into its timeout: no second echo came, and closed staying false shows
    // that the session is still up.
    EXPECT_FALSE(self.read(none, &closed));
    EXPECT_FALSE(closed);

    // Ids without a use change nothing and leave the session up.
    for (uint32_t id : {2315u, 2323u, 2324u, 2327u}) self.send(Message<clProtocolAckData>(id));
    // TCP keeps the order, so the next frame being the answer to this message shows that the four
    // before it drew no reply and did not end the session.
    self.send(Message<clProtocolAckData>(NET_MSG_ACK));
    clLanBuffer ack;
    ASSERT_TRUE(self.read(ack));
    EXPECT_EQ(ack.getU32(20), 2305u);

    // A record from the own address lands in the own cabinet's snapshot.
    self.send(Message<clProtocolGameData>(NET_MSG_GAME_DATA, [](clProtocolGameData& g) {
        g.flags0 = 0x1F;
        g.carId = 42;
    }));
    bool seen = false;
    // The record arrives independently of this thread, so the loop polls for about 0.6 s at least
    // before giving up.
    for (int i = 0; i < 300 && !seen; ++i) {
        net->update();
        seen = net->isPlay(0);
        usleep(2000);
    }
    EXPECT_TRUE(seen);
}

// A peer's values are read back in the ranges the setters keep.
TEST_F(NetReceiveTest, PeerValuesAreReadInTheSettersRanges) {
    clRawPeer self("127.0.0.1", port);
    ASSERT_TRUE(self.connected());
    self.send(Message<clProtocolGameData>(NET_MSG_GAME_DATA, [](clProtocolGameData& g) {
        g.flags0 = 0x1F;
        g.master = 255;
        g.joinPlayFlag = 0xFF;
        g.targetSendCount = -7;
        g.mergeTargetSendCount = INT32_MIN;
    }));
    bool seen = false;
    for (int i = 0; i < 300 && !seen; ++i) {
        net->update();
        seen = net->isPlay(0);
        usleep(2000);
    }
    ASSERT_TRUE(seen);
    // Cabinet indexes run from 0 to 3, so 255 is brought down to 4, one past the last, which names
    // no cabinet.
    EXPECT_EQ(net->getConnectMaster(0), 4);
    EXPECT_EQ(net->getJoinPlayFlag(0), 15);
    EXPECT_EQ(net->getTargetSendCount(0), 0);
    // The lower bound here is -1, unlike the 0 of the count above.
    EXPECT_EQ(net->getMergeTargetSendCount(0), -1);
}

TEST(NetGameDataBound, ReceivedRecordsAreBroughtIntoTheSettersRanges) {
    clProtocolGameData r;
    r.carId = -1;
    r.wheelId = 127;
    r.attractBG = -128;
    r.star = 65535;
    r.cameraFrame = -1;
    r.master = 255;
    r.joinSelect = 9;
    // Masks in a record are clamped as numbers, not cut to their low bits: 0x80 becomes 15, where
    // keeping bits 0 to 3 would give 0.
    r.joinEnableMask = 0x80;
    r.joinSelectRequests = 16;
    r.targetRecvCount = INT32_MIN;
    // The upper bound is one below the type's maximum, so INT32_MAX itself is lowered by one.
    r.mergeTargetNeedSendCount = INT32_MAX;
    r.course = 200;  // no range: kept
    nsNetGameData::BoundRecord(r);
    const struct {
        // All values are widened to long, so one table holds fields of different widths and signs.
        const char* what;
        long got, expect;
    } cases[] = {
        {"car", r.carId, 0},
        {"wheel", r.wheelId, 99},
        {"attract bg", r.attractBG, 0},
        {"star", r.star, 9999},
        {"camera frame", r.cameraFrame, 0},
        {"master", r.master, 4},
        {"join select", r.joinSelect, 4},
        {"join-enable mask", r.joinEnableMask, 15},
        {"join requests", r.joinSelectRequests, 15},
        {"target receive count", r.targetRecvCount, 0},
        {"merge still to send", r.mergeTargetNeedSendCount, INT32_MAX - 1},
        {"course", r.course, 200},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expect) << c.what;
}

// Single play and a battle entry contradict each other: such a record is
// taken as single play, the other flags as sent; either flag alone stands.
TEST(NetGameDataBound, ABattleEntryInSinglePlayIsTakenAsSinglePlay) {
    const struct {
        // Bit 0x80 is the battle entry and 0x20 single play. With both set only 0x80 is cleared:
        // 0xBF becomes 0x3F. 0x9F lacks 0x20 and 0x3F lacks 0x80, so both stay.
        uint8_t sent, taken;
    } cases[] = {{0xBF, 0x3F}, {0xA0, 0x20}, {0x9F, 0x9F}, {0x3F, 0x3F}, {0xFF, 0x7F}};
    for (const auto& c : cases) {
        clProtocolGameData r;
        r.flags0 = c.sent;
        nsNetGameData::BoundRecord(r);
        // The cast prints the sent flags as a number; a uint8_t would be printed as a character.
        EXPECT_EQ(r.flags0, c.taken) << int(c.sent);
    }
}
