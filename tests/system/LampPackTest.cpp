/*
 * Runs the lamp patterns against the one global driver and checks both the driver's lamp values
 * and the output record r5jvio[1]. In a frame clLampPack::Update computes the pattern,
 * clKickback::exec runs a drive tick, and the fixture copies the record for later checks. Setting,
 * clock and driver are shared state, so SetUp puts them in place for each test and TearDown
 * destroys the driver and takes the clock away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/LampPack.h"
#include "system/r5Jvio.h"

namespace {

double g_fakeSeconds = 0;
// Each reading moves time on by 1 ms, so time passes without sleeping. The total is not reset
// between tests, so only differences between readings mean anything.
double FakeClock() { return g_fakeSeconds += 0.001; }

// A driver without a drive (its port does not open): the lamps still go out.
class LampPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Outputs left by an earlier test would otherwise be taken for this one's.
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        nsKickbackSetting::Set(stKickbackSetting{"/nonexistent/drive"});
        clKickback::setClock(FakeClock);
        clKickback::create();
        kb = clKickback::getInstance();
    }
    void TearDown() override {
        clKickback::destroy();
        clKickback::setClock(nullptr);
    }
    // Frames of the pattern, one drive tick after each.
    std::vector<R5JVIO_IO> Frames(clLampPack& pack, int n) {
        std::vector<R5JVIO_IO> out;
        for (int i = 0; i < n; ++i) {
            pack.Update();
            kb->exec();
            // The copy comes after both calls, so entry i holds the outputs as frame i left them.
            out.push_back(r5jvio[1]);
        }
        return out;
    }
    clKickback* kb = nullptr;
};

TEST_F(LampPackTest, AttractALightsEverythingAndFadesTheRingsUpIn20Frames) {
    clLampPack pack;
    pack.SetType(clLampPack::TYPE_ATTRACT_A);
    Frames(pack, 10);
    // Halfway through the fade: 15 * 10 / 20 = 7.5, cut to 7.
    EXPECT_EQ(kb->getLampRingTopKey(), 7);
    const auto f = Frames(pack, 10);
    EXPECT_EQ(kb->getLampRingTopKey(), 15);
    EXPECT_EQ(kb->getLampRingBottomKey(), 15);
    EXPECT_EQ(f.back().gout[0] & 0x07, 0x07);
    EXPECT_EQ(f.back().gout[1] & 0x1F, 0x1F);
    EXPECT_EQ(f.back().aout[0], 0xFFFF);
    EXPECT_EQ(f.back().aout[1], 0xFFFF);
}

TEST_F(LampPackTest, AttractBLightsEachLampForItsDrawnFramesOfEveryCycle) {
    clLampPack pack;
    pack.SetType(clLampPack::TYPE_ATTRACT_B);
    const auto f = Frames(pack, 90);
    const struct { int byte, bit; } lamps[] = {{0, 0x04}, {0, 0x02}, {1, 0x02}, {1, 0x01}, {0, 0x01}};
    for (const auto& l : lamps)
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::string bits;
            for (int i = 0; i < 30; ++i) bits += (f[cycle * 30 + i].gout[l.byte] & l.bit) ? '1' : '0';
            // Lit from the cycle's first frame for n - 1 frames (n drawn 1..29), then dark.
            const size_t lit = bits.find('0');
            ASSERT_NE(lit, std::string::npos) << bits;
            EXPECT_LE(lit, 28u);
            EXPECT_EQ(bits.find('1', lit), std::string::npos) << bits;
        }
}

TEST_F(LampPackTest, GameRaceLeavesADisabledLampAlone) {
    // A value between 0 and 15 reveals a write in either direction.
    kb->setSwitch3D(5, false);
    clLampPack pack;
    pack.SetType(clLampPack::TYPE_GAME_RACE);
    pack.disableSwitch3D = true;
    pack.requestNitro = true;
    Frames(pack, 40);
    EXPECT_EQ(kb->getSwitch3D(), 5);
    EXPECT_EQ(kb->getLampNitro(), 15);
    // 15 * 0.3 = 4.5, cut to 4.
    EXPECT_EQ(kb->getLampRingCenterKey(), 4) << "rings settle at 0.3";

    pack.SetType(clLampPack::TYPE_GAME_RACE);  // clears the flags
    Frames(pack, 1);
    EXPECT_EQ(kb->getSwitch3D(), 15);
}

TEST_F(LampPackTest, WithoutADriverNothingIsSent) {
    // TearDown calls destroy again after this, with no driver left.
    clKickback::destroy();
    ASSERT_EQ(clKickback::getInstance(), nullptr);
    std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
    const R5JVIO_IO none = r5jvio[1];
    for (clLampPack::enType type :
         {clLampPack::TYPE_ATTRACT_A, clLampPack::TYPE_ATTRACT_C, clLampPack::TYPE_GAME_RACE}) {
        clLampPack pack;
        pack.SetType(type);
        pack.requestNitro = true;
        for (int i = 0; i < 100; ++i) pack.Update();
    }
    clLampPack::OffAllLamp();
    EXPECT_EQ(std::memcmp(r5jvio[1].gout, none.gout, sizeof none.gout), 0);
    EXPECT_EQ(std::memcmp(r5jvio[1].aout, none.aout, sizeof none.aout), 0);
}

}  // namespace
