#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "drivesim/DriveSim.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/r5Jvio.h"

namespace {

double g_fakeSeconds = 0;
double FakeClock() { return g_fakeSeconds += 0.001; }

// The drive runs on the test's thread: the test calls exec() as the 60 Hz tick
// would, and the simulator sees the motor-power bit the tick wrote.
class KickbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        ASSERT_TRUE(sim.start());
        sim.setPowerSource([this] { return power.load(); });
        nsKickbackSetting::Set(stKickbackSetting{sim.devicePath()});
        clKickback::setClock(FakeClock);
        clKickback::create();
        kb = clKickback::getInstance();
        ASSERT_NE(kb, nullptr);
    }
    void TearDown() override {
        clKickback::setClock(FakeClock);
        clKickback::destroy();
        clKickback::setClock(nullptr);
        sim.stop();
    }
    void Tick(int n = 1, int sleepMicros = 0) {
        for (int i = 0; i < n; ++i) {
            kb->exec();
            if (followPowerBit) power = (r5jvio[1].gout[0] & 0x80) != 0;
            if (sleepMicros) std::this_thread::sleep_for(std::chrono::microseconds(sleepMicros));
        }
    }
    // Ticks until the condition holds; false after `limit` ticks.
    template <class F>
    bool TickUntil(F cond, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            Tick(1, 2000);
        }
        return cond();
    }
    bool PowerBit() const { return (r5jvio[1].gout[0] & 0x80) != 0; }
    // The drive has polled its power off, so the next power-on is a new
    // start to it (a bound for a hang only: it polls every millisecond).
    bool PowerGoneAtTheDrive() {
        for (int i = 0; i < 20000 && sim.seesPower(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !sim.seesPower();
    }

    clDriveSim sim;
    std::atomic<bool> power{false};
    bool followPowerBit = true;
    clKickback* kb = nullptr;
};

TEST_F(KickbackTest, PowerRampsOnAndOffOverSixtyTicks) {
    EXPECT_EQ(kb->getStatus(), 1);
    kb->onPower();
    EXPECT_EQ(kb->getStatus(), 3);
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0; }));
    EXPECT_TRUE(PowerBit());
    const float start = kb->powerLevel;
    EXPECT_LE(start, 1.0f / 60 + 1e-6f);
    int ticks = 0;
    while (kb->powerLevel < 1.0f && ticks < 100) {
        Tick(1, 1000);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 60, 1);
    // One command is in flight at a time (the next waits for the answer), so
    // the second the drive reads from here was sent at full power. Waited on
    // the drive's count, not on time: on a loaded machine five ticks of 3 ms
    // passed before the drive read another command.
    const long before = sim.commands();
    EXPECT_TRUE(TickUntil([&] { return sim.commands() >= before + 2; }));
    // Full power, half torque: spring 31 x 0.5, damper 31, no kick.
    EXPECT_EQ(sim.lastCommand().spring, 15);
    EXPECT_EQ(sim.lastCommand().damper, 31);
    EXPECT_EQ(sim.lastCommand().kick, 0);

    kb->offPower();
    ticks = 0;
    while (kb->getStatus() == 0 && ticks < 100) {
        EXPECT_TRUE(PowerBit());
        Tick(1, 1000);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 60, 1);
    EXPECT_EQ(kb->powerLevel, 0.0f);
    EXPECT_FALSE(PowerBit());
    // The stopped drive answers the next command with "C06".
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 1; }));
    EXPECT_FALSE(kb->getPowerError());
    EXPECT_EQ(kb->getErrorString(), "");
}

// Power on, off and on again, against a drive that answers "C06" to the
// commands it gets while stopped and one that keeps quiet then: the answer to
// a command sent before the power-on request must not cancel that request.
TEST_F(KickbackTest, PowerComesOnAgainAfterEveryPowerOff) {
    for (bool answersWhileStopped : {true, false}) {
        SCOPED_TRACE(answersWhileStopped);
        sim.setAnswerWhileStopped(answersWhileStopped);
        kb->init(511);
        for (int cycle = 0; cycle < 4; ++cycle) {
            SCOPED_TRACE(cycle);
            kb->onPower();
            ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0 && PowerBit() && sim.running(); }));
            Tick(10, 2000);
            EXPECT_EQ(kb->getStatus(), 0);
            kb->offPower();
            ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 1 && !sim.running(); }));
            // Stopped: commands go on, and the last one's answer (if any) is on
            // its way when the next power-on request is made.
            Tick(5, 2000);
            EXPECT_FALSE(PowerBit());
            EXPECT_FALSE(kb->getPowerError());
        }
        EXPECT_EQ(kb->getErrorString(), "");
    }
}

// A drive that reported a fault is not powered again by a routine request:
// the motor power stays off until the drive is started anew.
TEST_F(KickbackTest, ALatchedErrorKeepsTheMotorPowerOff) {
    const struct {
        const char* what;
        const char* code;
    } faults[] = {{"E05", "E05"}, {"silence", "E20"}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        kb->init(511);
        kb->onPower();
        if (std::string(f.what) == "silence") {
            sim.setSilent(true);
            Tick(3601);
            sim.setSilent(false);
        } else {
            ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0; }));
            sim.setErrorCode(f.code);
            ASSERT_TRUE(TickUntil([&] { return kb->getErrorLatched(); }));
            sim.setErrorCode("");
        }
        Tick(1);
        EXPECT_FALSE(PowerBit());
        EXPECT_EQ(kb->getErrorString(), f.code);
        for (int attempt = 0; attempt < 3; ++attempt) {
            kb->onPower();
            Tick(20, 1000);
            EXPECT_FALSE(PowerBit()) << attempt;
            EXPECT_EQ(kb->getStatus(), 4);
        }
        kb->requestSelfCheck();
        Tick(5, 1000);
        EXPECT_FALSE(PowerBit()) << "a self check without a new start";
        EXPECT_EQ(kb->waitOnPower(), 0);
        EXPECT_FALSE(PowerBit());
        ASSERT_TRUE(PowerGoneAtTheDrive());
    }
    // A new start and its self check power the motor again.
    kb->init(511);
    kb->requestSelfCheck();
    int result = 0;
    bool powered = false;
    for (int frame = 0; frame < 600 && result == 0; ++frame) {
        Tick(1, 1000);
        powered = powered || PowerBit();
        result = kb->waitSelfCheck();
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(powered);
}

namespace {
// Real seconds that stand still while held, for at most 5 s (so a wait that
// never returns cannot hang the test): the power ramp's ticks are paced by it.
std::atomic<bool> g_clockHeld{false};
std::chrono::steady_clock::time_point g_holdStart, g_holdEnd;  // written before g_clockHeld is set
double HeldClock() {
    auto now = std::chrono::steady_clock::now();
    if (g_clockHeld && now < g_holdEnd) now = g_holdStart;
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}
}  // namespace

TEST_F(KickbackTest, APowerOffWaitedBesideReturnsAtOnceAndTheNextRequestWaitsForIt) {
    // The board cuts the motor power once the torque has ramped down to zero
    // after the game stopped asking for it; the waiting thread's ticks write
    // no board record the test could follow.
    kb->onPower();
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0 && PowerBit(); }));
    ASSERT_TRUE(TickUntil([&] { return kb->powerLevel >= 1.0f; }));
    // Until the source is put back below: no early return while it reads the drive.
    static std::atomic<bool> asked;
    asked = true;
    clKickback* drive = kb;
    sim.setPowerSource([drive] { return asked.load() || drive->powerLevel.load() > 0; });

    g_holdStart = std::chrono::steady_clock::now();
    g_holdEnd = g_holdStart + std::chrono::seconds(5);
    g_clockHeld = true;
    clKickback::setClock(HeldClock);
    asked = false;
    kb->waitOffPowerBeside();
    const bool returnedWhileHeld = std::chrono::steady_clock::now() < g_holdEnd;
    EXPECT_TRUE(returnedWhileHeld) << "the caller waited for the ramp";
    g_clockHeld = false;

    // A wait made now follows the one beside: the drive is off when it returns.
    EXPECT_EQ(kb->waitOffPower(), 1);
    EXPECT_EQ(kb->powerLevel, 0.0f);
    EXPECT_FALSE(PowerBit());
    EXPECT_FALSE(kb->getPowerError());
    EXPECT_EQ(kb->getErrorString(), "");
    sim.setPowerSource([this] { return power.load(); });
    clKickback::setClock(FakeClock);
    kb->onPower();
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0 && PowerBit(); }));
}

TEST_F(KickbackTest, SilentDriveLatchesE20AfterTheSilenceLimit) {
    sim.setSilent(true);
    kb->onPower();
    Tick(3600);
    EXPECT_EQ(kb->getStatus(), 3);
    EXPECT_EQ(kb->getErrorString(), "");
    Tick(1);
    EXPECT_EQ(kb->getStatus(), 4);
    EXPECT_EQ(kb->getErrorString(), "E20");
    EXPECT_TRUE(kb->getPCBError());
    Tick(1);
    EXPECT_FALSE(PowerBit());
    // Latched until the next init: the power waits refuse at once.
    EXPECT_EQ(kb->waitOnPower(), 0);
    EXPECT_EQ(kb->waitOffPower(), 0);
}

TEST_F(KickbackTest, AnswerCodes) {
    struct stCase {
        const char* answer;
        bool accepted;
        int status;  // -1: unchanged (1 after init)
        bool latched;
        bool pcbError;
        const char* text;
    } cases[] = {
        {"C01", true, 0, false, false, ""},  {"C06", true, 1, false, false, ""},
        {"C02", false, 1, false, false, ""}, {"CX1", false, 1, false, false, ""},
        {"E00", true, 0, false, false, ""},  {"E05", true, 4, true, true, "E05"},
        {"E20", true, 4, true, true, "E20"}, {"E01", false, 1, false, true, ""},
        {"E15", false, 1, false, true, ""},  {"ZZZ", false, 1, false, false, ""},
    };
    for (const stCase& c : cases) {
        kb->init(511);
        EXPECT_EQ(kb->decordResultCode(reinterpret_cast<const unsigned char*>(c.answer)), c.accepted)
            << c.answer;
        EXPECT_EQ(kb->getStatus(), c.status) << c.answer;
        EXPECT_EQ(kb->getErrorLatched(), c.latched) << c.answer;
        EXPECT_EQ(kb->getPCBError(), c.pcbError) << c.answer;
        EXPECT_EQ(kb->getErrorString(), c.text) << c.answer;
    }
    kb->init(511);
    const unsigned char h[3] = {'H', 0x01, 0xFF};
    kb->positionReported = false;
    EXPECT_TRUE(kb->decordResultCode(h));
    EXPECT_EQ(kb->getVolume(), 511);
    EXPECT_TRUE(kb->positionReported);
}

TEST_F(KickbackTest, BytesOneByOneAndAStrayByteStillFormAnAnswer) {
    kb->requestTrans();
    sim.setByteGapMicros(8000);
    sim.inject({'x', 'C', '0', '1'});
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0; }));
    EXPECT_FALSE(kb->getErrorLatched());
}

TEST_F(KickbackTest, LostPowerWhileRunningIsAPowerErrorButNotDuringTheSelfCheck) {
    kb->onPower();
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0; }));
    sim.losePower();
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 1; }));
    EXPECT_TRUE(kb->getPowerError());
    Tick(1);
    EXPECT_FALSE(PowerBit());
    kb->clearPowerError();
    EXPECT_FALSE(kb->getPowerError());
    ASSERT_TRUE(PowerGoneAtTheDrive());

    kb->init(511);
    kb->requestSelfCheck();
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0; }));
    sim.inject({'C', '0', '6'});
    ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 1; }));
    EXPECT_FALSE(kb->getPowerError());
    EXPECT_EQ(kb->waitSelfCheck(), 1);
}

TEST_F(KickbackTest, SelfCheckPassesAgainstTheDriveAndFailsAfterItsBound) {
    kb->requestSelfCheck();
    int result = 0;
    for (int frame = 0; frame < 600 && result == 0; ++frame) {
        Tick(1, 1000);
        result = kb->waitSelfCheck();
    }
    EXPECT_EQ(result, 1);
    kb->finishSelfCheck();
    EXPECT_FALSE(kb->getErrorLatched());

    // A drive that never runs: the 3601st call of the phase fails the check.
    kb->init(511);
    sim.setSilent(true);
    kb->requestSelfCheck();
    for (int i = 0; i < 3600; ++i) ASSERT_EQ(kb->waitSelfCheck(), 0) << i;
    EXPECT_EQ(kb->waitSelfCheck(), 2);
    EXPECT_EQ(kb->getErrorString(), "E20");
}

TEST_F(KickbackTest, CentreMovesAtMost96UnitsPerReportScaledByThePowerLevel) {
    followPowerBit = false;
    power = true;  // the drive runs and reports its position for every command
    kb->powerLevel = 0.5f;
    kb->setCenter(1023);
    std::vector<int> positions;
    for (int i = 0; i < 200 && positions.size() < 4; ++i) {
        Tick(1, 2000);
        positions.clear();
        for (const auto& c : sim.history())
            if (positions.empty() || positions.back() != c.position) positions.push_back(c.position);
    }
    positions.resize(std::min<size_t>(positions.size(), 4));
    EXPECT_EQ(positions, (std::vector<int>{511, 559, 607, 655}));
}

TEST_F(KickbackTest, PowerTypes) {
    const struct {
        int in, type;
        float scale;
    } types[] = {{7, 2, 1.0f}, {-1, 0, 0.0f}, {1, 1, 0.5f}};
    for (const auto& t : types) {
        kb->setTRQPowerType(t.in);
        EXPECT_EQ(kb->getTRQPowerType(), t.type);
        EXPECT_EQ(kb->getTRQScale(), t.scale);
    }
    kb->setTRQPowerType(0);
    kb->onPower();
    followPowerBit = false;
    power = true;
    Tick(20, 1000);
    EXPECT_FALSE(PowerBit());
    EXPECT_EQ(kb->getStatus(), 3) << "no answer is read";
    EXPECT_EQ(kb->waitOffPower(), 1);
    EXPECT_EQ(kb->waitOnPower(), 1);
}

TEST_F(KickbackTest, BlinkingLampIsDarkTwoTicksThenLitAndDarkFor32Each) {
    kb->setLamp(clKickback::LAMP_SWITCH3D, true);
    std::string seen;
    for (int i = 0; i < 70; ++i) {
        Tick(1);
        seen += (r5jvio[1].gout[0] & 0x01) ? '1' : '0';
    }
    EXPECT_EQ(seen, "00" + std::string(32, '1') + std::string(32, '0') + "1111");

    // Setting a blinking lamp blinking again keeps the phase; a steady lamp
    // switched to blinking restarts it for every blinking lamp.
    kb->setLamp(clKickback::LAMP_SWITCH3D, true);
    Tick(1);
    EXPECT_EQ(r5jvio[1].gout[0] & 0x01, 0x01);
    kb->setLamp(clKickback::LAMP_VIEW, false);
    kb->setLamp(clKickback::LAMP_VIEW, true);
    Tick(1);
    EXPECT_EQ(r5jvio[1].gout[0] & 0x03, 0);
}

TEST_F(KickbackTest, LampLevelsRangesAndOutputLayout) {
    const struct {
        float in;
        int level;
    } floats[] = {{0.99f, 14}, {1.5f, 15}, {-0.2f, 0}, {0.5f, 7}};
    for (const auto& f : floats) {
        kb->setLampFloat(clKickback::LAMP_PINKEY, f.in, false);
        EXPECT_EQ(kb->getLampPinKey(), f.level) << f.in;
    }
    kb->setLampInt(clKickback::LAMP_RING_TOP, 9, false);
    kb->setLampInt(clKickback::LAMP_PINKEY, 3, false);
    EXPECT_FLOAT_EQ(kb->getLampFloat(0x90), 9 * 0.06666667f) << "the ring is visited after the pin key";
    EXPECT_EQ(kb->getLampFloat(0), 0.0f);

    kb->setLampRange(clKickback::LAMP_SHEETKEY, 7);
    kb->setLamp(clKickback::LAMP_SHEETKEY, false);
    kb->clrLamp(clKickback::LAMP_SHEETKEY);
    EXPECT_EQ(kb->getLampSheetKey(), 0);
    EXPECT_EQ(kb->getLampRange(clKickback::LAMP_SHEETKEY), 7);
    kb->setLamp(clKickback::LAMP_SHEETKEY, false);

    // Bits and levels of each lamp in the board's outputs.
    kb->clrLamp(clKickback::LAMP_ALL);
    const struct {
        unsigned char mask;
        int gout0, gout1;
        uint16_t aout0, aout1;  // with level 12, range 15 (sheet key: range 7)
    } layout[] = {
        {clKickback::LAMP_SWITCH3D, 0x01, 0, 0xFFF0, 0},
        {clKickback::LAMP_VIEW, 0x02, 0, 0xFFF0, 0},
        {clKickback::LAMP_NITRO, 0x04, 0, 0xFFF0, 0},
        {clKickback::LAMP_SHEETKEY, 0, 0x01, 0xFFF0, 0x0005},
        {clKickback::LAMP_PINKEY, 0, 0x02, 0xFFF0, 0x00C0},
        {clKickback::LAMP_RING_BOTTOM, 0, 0x04, 0xFFF0, 0x0C00},
        {clKickback::LAMP_RING_CENTER, 0, 0x08, 0xFFF0, 0xC000},
        {clKickback::LAMP_RING_TOP, 0, 0x10, 0xFFFC, 0},
    };
    for (const auto& l : layout) {
        kb->clrLamp(clKickback::LAMP_ALL);
        kb->setLampInt(l.mask, 12, false);
        Tick(1);
        EXPECT_EQ(r5jvio[1].gout[0] & 0x7F, l.gout0) << int(l.mask);
        EXPECT_EQ(r5jvio[1].gout[1] & 0x1F, l.gout1) << int(l.mask);
        EXPECT_EQ(r5jvio[1].aout[0], l.aout0) << int(l.mask);
        EXPECT_EQ(r5jvio[1].aout[1], l.aout1) << int(l.mask);
    }
}

}  // namespace
