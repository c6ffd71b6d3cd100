/*
 * Checks what a link object concludes with no other cabinet to hear: who is master, who counts as
 * found, and which cabinets its allow mask lets in.
 */
#include "NetTestSupport.h"
#include "network/Net.h"

class NetDiscoveryTest : public nsNetTest::clCabinetDirTest {};

TEST_F(NetDiscoveryTest, AloneTheCabinetIsItsOwnMasterAndFindsNobody) {
    clNet net;
    net.setPcbId(2);
    net.setTotalMachine(3);
    net.setAllowAll();
    for (int i = 0; i < 31; ++i) net.update();
    EXPECT_EQ(net.getMaster(), 2);
    EXPECT_EQ(net.getConnectCount(), 0);
    EXPECT_EQ(net.getFoundCount(), 0);
    EXPECT_TRUE(net.isFound(2));
    EXPECT_FALSE(net.isFound(1));
    EXPECT_EQ(net.getPcbId(1), 4);  // no address found for that slot
    EXPECT_FALSE(net.isConflict(0, 2));
    // Allowed but not connected: the record stays marked for that cabinet.
    EXPECT_EQ(net.getOwnGameData().flags0 & 0x0F, 0x0F);
}

TEST_F(NetDiscoveryTest, AllowAndDeny) {
    clNet net;
    net.setAllowAll();
    net.setDeny(1);
    // One bit per cabinet: all four allowed is 0b1111, and denying cabinet 1 clears bit 1, which
    // leaves 0b1101.
    EXPECT_EQ(net.getAllowFlag(), 0b1101);
    EXPECT_FALSE(net.isAllow(1));
    net.setAllow(1);
    EXPECT_TRUE(net.isAllow(1));
    net.setDenyAll();
    EXPECT_EQ(net.getAllowFlag(), 0);
    net.setAllow(7);  // not a cabinet
    EXPECT_EQ(net.getAllowFlag(), 0);
}

TEST_F(NetDiscoveryTest, NewConnectionCheckAloneDeniesEveryOtherCabinet) {
    clNet net;
    net.setTotalMachine(1);
    net.setAllowAll();
    net.SetCheckNewConnect(true);
    net.update();
    // Bit 0, the cabinet's own, is masked out, so the test demands nothing of it.
    EXPECT_EQ(net.getAllowFlag() & 0b1110, 0);
    net.SetCheckNewConnect(false);
    EXPECT_FALSE(net.GetCheckNewConnect());
}
