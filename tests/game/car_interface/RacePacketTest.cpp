// The engine's link functions: over a link object they reach its race areas
// (a datagram sent on loopback comes back into the frame's copy); without one
// they use the game's own buffers and report that nothing was sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "common/LanClient.h"
#include "common/LanSession.h"
#include "common/LanTestSupport.h"
#include "game/Game.h"
#include "game/car_interface/RacePacket.h"
#include "network/Net.h"
#include "network/NetTestSupport.h"

namespace {

using namespace nsRacePacket;

TEST(RacePacketTest, WithoutALinkTheGameBuffersServeAndNothingIsSent) {
    ASSERT_EQ(clNet::getInstance(), nullptr);
    EXPECT_EQ(GetSelfPcbId(), 0);  // no game object either
    {
        clGame game;
        // The game object lends the engine the five while it exists.
        EXPECT_EQ(ek::CLinx::GetPort(), &GetLinkPort());
        const struct {
            int pcbId, expect;
        } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {7, 3}};
        for (const auto& c : cases) {
            game.m_pcbId = c.pcbId;
            EXPECT_EQ(GetSelfPcbId(), c.expect) << c.pcbId;
        }
    }
    EXPECT_EQ(ek::CLinx::GetPort(), nullptr);
    uint8_t* send = static_cast<uint8_t*>(GetSendPacket());
    ASSERT_NE(send, nullptr);
    void* slots[4];
    for (int i = 0; i < 4; ++i) {
        slots[i] = GetReceivePacket(i);
        ASSERT_NE(slots[i], nullptr);
        EXPECT_NE(slots[i], send);
        for (int j = 0; j < i; ++j) EXPECT_NE(slots[i], slots[j]);
    }
    EXPECT_EQ(GetReceivePacket(-5), slots[0]);
    EXPECT_EQ(GetReceivePacket(9), slots[3]);
    // Each area holds a whole 1024-byte packet: the engine clears it whole.
    std::memset(send, 0x5A, kPacketBytes);
    for (void* s : slots) std::memset(s, 0, kPacketBytes);
    EXPECT_EQ(send[kPacketBytes - 1], 0x5A);
    EXPECT_FALSE(Send());
    Receive();  // nothing to take: the copies stay as they are
    EXPECT_EQ(static_cast<uint8_t*>(slots[1])[0], 0);

    const ek::SLxPort& port = GetLinkPort();
    EXPECT_EQ(port.GetSendPacket(), send);
    EXPECT_EQ(port.GetReceivePacket(2), slots[2]);
    EXPECT_FALSE(port.Send());
}

class RacePacketLinkTest : public nsNetTest::clCabinetDirTest {};

TEST_F(RacePacketLinkTest, ReachTheLinkRaceAreasAndASentPacketReturnsOnLoopback) {
    const int mac[6] = {2, 0, 0, 0, 0, 1};
    nsTest::WriteFile(file("save0/ifconfig.txt"), nsNetTest::InterfaceLine(127, 0, 0, 1, mac));
    clGame game;
    game.m_pcbId = 3;  // the link's id wins over the game's
    clNet net;
    net.applySettings({0, 0, 1});
    ASSERT_EQ(net.getAddress(), 0x7F000001u);
    EXPECT_EQ(GetSelfPcbId(), net.getPcbId());
    EXPECT_EQ(GetSendPacket(), net.getSendRacePacket());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetReceivePacket(i), net.getReceiveRacePacket(i)) << i;
    EXPECT_FALSE(Send());  // the UDP session does not run yet

    // The engine clears a receive slot through the writable form.
    std::memset(GetReceivePacket(1), 0x11, kPacketBytes);
    const clNet& view = net;
    EXPECT_EQ(view.getReceiveRacePacket(1)[kPacketBytes - 1], 0x11);

    // A UDP session addressed to itself: what Send puts out comes back as
    // cabinet 0's packet (the own address) and Receive takes it into the copy.
    const uint16_t port = nsLanTest::FreePort(true);
    clLanSession& udp = net.getUdp();
    ASSERT_TRUE(udp.setConnectAddress(0x7F000001ul, port));
    ASSERT_TRUE(udp.setListenAddress(0x7F000001ul, port));
    ASSERT_TRUE(net.getClient().start());
    for (int i = 0; i < 2000 && !net.getClient().isRunningService(); ++i) usleep(1000);
    ASSERT_TRUE(udp.startUdp());
    for (int i = 0; i < 2000 && !udp.isRun(); ++i) usleep(1000);
    ASSERT_TRUE(udp.isRun());

    uint8_t* out = static_cast<uint8_t*>(GetSendPacket());
    for (int i = 0; i < 548; ++i) out[i] = static_cast<uint8_t>(i * 7 + 1);
    const uint8_t* copy = static_cast<const uint8_t*>(GetReceivePacket(0));
    bool back = false;
    for (int i = 0; i < 200 && !back; ++i) {
        EXPECT_TRUE(Send());
        usleep(5000);
        Receive();
        back = std::memcmp(copy, out, 548) == 0;
    }
    EXPECT_TRUE(back);
    net.getClient().stop();
    for (int i = 0; i < 2000 && !net.getClient().isStop(); ++i) usleep(1000);
}

}  // namespace
