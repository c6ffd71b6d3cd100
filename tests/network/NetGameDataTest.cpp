/*
 * Writes values through the link object's setters and reads them back, through the getters with
 * index 0 for the own cabinet or straight from the own game record. No update() runs here, so the
 * tests see just what a setter stores at once.
 */
#include <cstring>

#include "NetTestSupport.h"
#include "common/DateTime.h"
#include "network/Net.h"

class NetGameDataTest : public nsNetTest::clCabinetDirTest {
protected:
    void SetUp() override {
        clCabinetDirTest::SetUp();
        net.reset(new clNet);
    }
    // The link object goes before the base tears down, the reverse of SetUp, so it never outlives
    // what the base prepared.
    void TearDown() override {
        net.reset();
        clCabinetDirTest::TearDown();
    }
    std::unique_ptr<clNet> net;
};

TEST_F(NetGameDataTest, SettersClampIntoTheFieldRange) {
    struct {
        void (clNet::*set)(int);
        int (clNet::*get)(int) const;
        int in, stored;
    } cases[] = {
        {&clNet::setJoinCarId, &clNet::getJoinCarId, 150, 99},
        {&clNet::setJoinCarId, &clNet::getJoinCarId, -3, 0},
        {&clNet::setJoinStar, &clNet::getJoinStar, 12000, 9999},
        {&clNet::setCameraFrame, &clNet::getCameraFrame, 11, 10},
        {&clNet::setJoinAttractBG, &clNet::getJoinAttractBG, 100, 99},
        {&clNet::setJoinWheelId, &clNet::getJoinWheelId, 42, 42},
    };
    for (const auto& c : cases) {
        (net.get()->*c.set)(c.in);
        EXPECT_EQ((net.get()->*c.get)(0), c.stored) << c.in;
        // Each setter must leave the low four bits of flags0 set, one mark per cabinet, whatever
        // value it stored.
        EXPECT_EQ(net->getOwnGameData().flags0 & 0x0F, 0x0F);
    }
    // The two counters have different floors: -5 becomes -1 in the merge count but 0 in the plain
    // one.
    net->setMergeTargetSendCount(-5);
    net->setTargetSendCount(-5);
    EXPECT_EQ(net->getOwnGameData().mergeTargetSendCount, -1);
    EXPECT_EQ(net->getOwnGameData().targetSendCount, 0);
}

TEST_F(NetGameDataTest, ExtractBoundsFollowWhatTravels) {
    uint8_t src[16];
    for (int i = 0; i < 16; ++i) src[i] = static_cast<uint8_t>(0xA0 + i);
    // The usable area ends at byte 1348: 1340 + 8 just fits, 1340 + 9 does not, and the read at
    // 1345 + 4 fails by the same one byte.
    EXPECT_TRUE(net->setExtract(src, 1340, 8));
    EXPECT_FALSE(net->setExtract(src, 1340, 9));
    EXPECT_FALSE(net->setExtract(src, -1, 4));
    uint8_t out[16] = {};
    EXPECT_TRUE(net->getExtract(0, out, 1340, 8));
    EXPECT_EQ(0, std::memcmp(out, src, 8));
    EXPECT_FALSE(net->getExtract(0, out, 1345, 4));
}

TEST_F(NetGameDataTest, LogoAndLiveCameraShareTheirFlag) {
    net->setJoinAttractDreloLogo(true);
    EXPECT_TRUE(net->getJoinAttractLiveCamera(0));
    net->setJoinAttractLiveCamera(false);
    EXPECT_FALSE(net->getJoinAttractDreloLogo(0));
}

TEST_F(NetGameDataTest, ReadingRulesForTheOwnCabinet) {
    net->setPlay(true);
    net->setJoinCarId(5);
    EXPECT_FALSE(net->isPlay(0));  // only through its own loop, from the snapshot
    EXPECT_EQ(net->getJoinCarId(0), 5);
    int y = 0;
    EXPECT_FALSE(net->getJoinDate(0, &y, nullptr, nullptr, nullptr, nullptr, nullptr));
    char pin[12];
    net->getJoinPinCode(2, pin);
    // The cast matters where char is signed: 0xFF would read as -1 and never equal 255.
    for (char c : pin) EXPECT_EQ(static_cast<uint8_t>(c), 0xFF);
    EXPECT_FALSE(net->getNearPinDate(0, 0).isNoDate());  // made at the current time
    const clDateTime when(2015, 6, 7, 8, 9, 10, 0, 0);
    net->setNearPin(2, true, true, stNetGhostId{1, 42, 3}, when);
    EXPECT_EQ(net->getNearPinDate(0, 2).getTimeCount(), when.getTimeCount());
    EXPECT_EQ(net->getNearPinId(0, 2).number, 42u);
    net->setJoinDate(when);
    EXPECT_EQ(net->getOwnGameData().month, 6);
    EXPECT_EQ(net->getOwnGameData().second, 10);
}
