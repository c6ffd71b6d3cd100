// The decoders under random and mutated input: the transport's framing of a
// TCP stream and the link's message dispatch refuse or take what they get,
// and never crash. LLVMFuzzerTestOneInput is the dispatch's fuzz entry; the
// test drives it from a seeded generator.
#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <cstring>
#include <random>

#include "NetTestSupport.h"
#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "network/Net.h"
#include "network/Protocol.h"

namespace {

// A link object with an address of its own and three sessions to deliver
// through: a client TCP session, a server TCP session and a UDP session, all
// stopped, so nothing written back leaves the process.
struct stDispatchRig {
    clNet net;
    clLanClient client{5};
    clLanServer server{1};

    stDispatchRig() {
        const int mac[6] = {2, 0, 0, 0, 0, 1};
        nsTest::WriteFile("save0/ifconfig.txt", nsNetTest::InterfaceLine(192, 168, 32, 126, mac));
        net.applySettings({32, 1, 2});
        // Frames from its own address then pass the sender checks and reach every handler.
        net.setAllowAll();
        client.start();
        while (!client.isRunningService()) usleep(1000);
        client[4].setListenAddress(0x7F000001ul, 0);
        client[4].startUdp();
        while (!client[4].isRun()) usleep(1000);
        client[4].stop();
        while (!client[4].isStop()) usleep(1000);
    }
};

stDispatchRig* g_rig = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clLanSession* sessions[3] = {&g_rig->client[0], &g_rig->server[0], &g_rig->client[4]};
    for (clLanSession* s : sessions) {
        clLanBuffer b;
        const std::size_t n = std::min(size, clLanBuffer::SIZE);
        std::memcpy(b.data(), data, n);
        // The transport delivers only frames whose length field is what arrived.
        b.setLength(static_cast<uint16_t>(n));
        g_rig->net.receive(*s, b);
    }
    return 0;
}

class NetFuzzTest : public nsNetTest::clCabinetDirTest {};

TEST_F(NetFuzzTest, DispatchTakesAnyFrame) {
    stDispatchRig rig;
    g_rig = &rig;
    ASSERT_TRUE(rig.client[4].isUdp());
    std::mt19937 rng(12345);
    const uint32_t ids[] = {0,    2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315,
                            2316, 2317, 2318, 2319, 2320, 2321, 2322, 2325, 2326, 2328, 7};
    const uint32_t senders[] = {0xC0A8207E, 0xC0A8207F, 0xC0A8207A, 0xC0A82101, 0x7F000001, 0};
    std::vector<uint8_t> frame(clLanBuffer::SIZE);
    for (int iter = 0; iter < 20000; ++iter) {
        // A well-formed message of a random id, then mangled a little or a lot.
        const uint32_t id = ids[rng() % (sizeof ids / sizeof ids[0])];
        std::size_t len = nsNetProtocol::MinimumLength(id);
        if (len == 0) len = 28;
        if (rng() % 4 == 0) len = rng() % (clLanBuffer::SIZE + 1);
        for (auto& byte : frame) byte = static_cast<uint8_t>(rng());
        clLanBuffer head;
        std::memcpy(frame.data(), head.data(), 20);
        const uint32_t from = senders[rng() % (sizeof senders / sizeof senders[0])];
        for (int i = 0; i < 4; ++i) frame[8 + i] = static_cast<uint8_t>(from >> (8 * i));
        frame[16] = static_cast<uint8_t>(rng() % 3);
        for (int i = 0; i < 4; ++i) frame[20 + i] = static_cast<uint8_t>(id >> (8 * i));
        if (id == 2307) frame[26] = static_cast<uint8_t>(rng() % 6);
        for (int flips = rng() % 4; flips > 0; --flips)
            frame[rng() % frame.size()] ^= static_cast<uint8_t>(rng());
        LLVMFuzzerTestOneInput(frame.data(), len);
    }
    for (int i = 0; i < 60; ++i) rig.net.update();
    // Nothing reached the own record from outside.
    EXPECT_EQ(rig.net.getOwnGameData().carId, 0);
    g_rig = nullptr;
}

TEST(NetFuzzStreamTest, FramingSurvivesRandomStreams) {
    nsTest::clTempDir unused;
    std::mt19937 rng(777);
    struct : clLanBasicSessionHandler {
        std::atomic<int> frames{0}, bad{0};
        void receive(clLanSession&, clLanBuffer& b) override {
            ++frames;
            // Every frame handed up matches its length and sum as it was sent
            // (the endpoint is replaced after the check, so only lengths here).
            if (b.getLength() < 20 || b.getLength() > 1400) ++bad;
        }
    } handler;
    namespace asio = boost::asio;
    asio::io_service io;
    asio::ip::tcp::acceptor probe(io, {asio::ip::address_v4::loopback(), 0});
    const uint16_t port = probe.local_endpoint().port();
    probe.close();
    clLanServer server(8);
    server.setHandler(&handler);
    ASSERT_TRUE(server.setListenAddress(0x7F000001ul, port));
    ASSERT_TRUE(server.start());
    while (!server.isRunningService()) usleep(1000);
    for (int round = 0; round < 20; ++round) {
        asio::ip::tcp::socket s(io);
        boost::system::error_code cec;
        for (int tries = 0; tries < 200; ++tries) {
            s.close();
            s.connect({asio::ip::address_v4::loopback(), port}, cec);
            if (!cec) break;
            usleep(10000);  // every session still busy with an earlier stream
        }
        ASSERT_FALSE(cec);
        std::vector<uint8_t> bytes;
        for (int piece = 0; piece < 30; ++piece) {
            if (rng() % 2) {
                clLanBuffer f;
                f.setLength(static_cast<uint16_t>(20 + rng() % 1361));
                clLanBuffer q;
                q.prepareSend(f, clLanEndPoint(), 1);
                bytes.insert(bytes.end(), q.data(), q.data() + q.getLength());
            } else {
                for (int k = rng() % 64; k > 0; --k) bytes.push_back(static_cast<uint8_t>(rng()));
            }
        }
        boost::system::error_code ec;
        for (std::size_t at = 0; at < bytes.size() && !ec;) {
            const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1 + rng() % 700);
            asio::write(s, asio::buffer(bytes.data() + at, n), ec);
            at += n;
        }
    }
    usleep(50000);
    EXPECT_EQ(handler.bad.load(), 0);
    EXPECT_GT(handler.frames.load(), 0);
    EXPECT_TRUE(server.isRun());
}
