#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "JvsTestSupport.h"
#include "support/TestSupport.h"
#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "system/InputDevicePinKey.h"
#include "system/KXJVDeviceLogger.h"
#include "system/SignalService.h"
#include "system/SignalSystemR5.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"

namespace {

class SystemR5Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start());
        stSystemR5Setting s;
        s.device_path = sim.devicePath();
        nsSystemR5Setting::Set(s);
        sim.setSwitchBytes(0, {0x02, 0x00, 0x00});
        sim.setCoinCounter(0, 2);
        sim.setAnalog(0, 0x8000);
        sim.setAnalog(1, 0x1000);
        sim.setAnalog(2, 0x2000);
    }
    void TearDown() override {
        clSystemR5::final();
        sim.stop();
    }
    // Calls the 60 Hz callback from a thread of the test, at 60 Hz.
    void RunTicks(clSignalSystemR5& record, int ticks) {
        std::thread ticker([&] {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < ticks; ++i) {
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
                clSignalSystemR5::signalFunction(record.getPimpl());
            }
        });
        ticker.join();
    }
    // Ticks as fast as the board answers. A step reads the answer to the
    // request before it, so where a check follows, each tick waits for the
    // board's answer as long as a loaded machine may hold the board back
    // (`settle`); where the board keeps silent, 2 ms.
    void FastTicks(int ticks, bool settle = true) {
        for (int i = 0; i < ticks; ++i) {
            const long before = sim.answers();
            clSystemR5::execSystemR5Step2(true);
            sim.waitAnswers(before + 1, settle ? 2000 : 2);
        }
    }
    // The start-up ends with a request it does not wait for. A first tick
    // that took its answer's count for its own would leave every later tick
    // one answer behind, each reading an answer still being made within the
    // line's 1 ms gap (on a loaded machine a missed read): ticks start from a
    // quiet line. It waits for its answers as StartTick does.
    bool Start() {
        const nsJvsTest::clLineGap startGap(nsJvsTest::kTestProgramGapTenths);
        if (!clSystemR5::init(true, false)) return false;
        Quiet();
        return true;
    }
    // The tick that runs a requested start-up. A start-up reads each answer
    // one step after its request and has no room for a second try of its
    // address step: under a test's 1 ms gap an answer that a loaded machine's
    // pseudo-terminal hands over 17 ms late fails it, so it always waits as
    // the test programs do.
    static void StartTick(clSignalSystemR5& record) {
        const nsJvsTest::clLineGap startGap(nsJvsTest::kTestProgramGapTenths);
        clSignalSystemR5::signalFunction(record.getPimpl());
    }
    // Until the board has answered what it was sent (no answer for 50 ms, at
    // most 2 s): steps that do not wait leave answers on the line.
    void Quiet() {
        for (int i = 0; i < 40; ++i) {
            const long before = sim.answers();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (sim.answers() == before) return;
        }
    }
    clJvsBoardSim sim;
};

TEST_F(SystemR5Test, CabinetIoSwitchedOffOpensNothing) {
    EXPECT_TRUE(clSystemR5::init(false, false));
    EXPECT_FALSE(clSystemR5::sm_jamma_flag);
    EXPECT_FALSE(clSystemR5::sm_init_flag);
    r5jvio[1].gout[1] = 0;
    clSystemR5::execSystemR5Step2(true);
    EXPECT_EQ(r5jvio[1].gout[1], 0);
    EXPECT_EQ(clSystemR5::getTenKeySW(0), 0);
    EXPECT_FALSE(clSystemR5::isError());
    EXPECT_TRUE(clSystemR5::exec());
    usleep(5000);
    EXPECT_EQ(sim.requests(), 0);
}

TEST_F(SystemR5Test, StartsExchangesEveryTickAndScansTheTenKeys) {
    ASSERT_TRUE(clSystemR5::init(true, false));
    EXPECT_TRUE(clSystemR5::sm_jamma_flag);
    EXPECT_TRUE(clSystemR5::sm_init_flag);
    EXPECT_FALSE(clSystemR5::isError());
    EXPECT_EQ(sim.masterId(), "drelo ltd.;R5;Ver0.50;JPN");
    EXPECT_EQ(clSystemR5::getPCBReport(clSystemR5::REPORT_IO_ID),
              "drelo ltd.;KX-JV;Ver1.00;JVS I/O board simulator");
    EXPECT_EQ(clSystemR5::getPCBReport(clSystemR5::REPORT_MONITOR_IO), "I/O Board 1:  Link OK");
    EXPECT_EQ(clSystemR5::getPCBReport(clSystemR5::REPORT_MONITOR_IO_FUNCTION),
              " 2P-24Sw,2Coin,8Adin,32Gout,4Adout,0Spi");
    for (int id = 0; id < clSystemR5::REPORT_MAX; ++id)
        EXPECT_FALSE(clSystemR5::getPCBReport(static_cast<clSystemR5::emReportID>(id)).empty()) << id;
    clSystemR5::execFirstStep();

    sim.setTenKey('5', true);
    sim.setTenKey('1', true);
    r5jvio[1].gout[0] = 0x80;  // steering power
    r5jvio[1].aout[0] = 0x4321;
    clSignalSystemR5 record;
    RunTicks(record, 30);
    const R5JVIO_IO& io = r5jvio[1];
    EXPECT_EQ(io.sw[0][0], 0x0200);
    EXPECT_EQ(io.coin[0].coin, 2);
    EXPECT_EQ(io.analog[0], 0x8000);
    EXPECT_EQ(io.analog[1], 0x1000);
    EXPECT_EQ(io.analog[2], 0x2000);
    EXPECT_EQ(io.status, 2);
    EXPECT_GT(r5jvio[0].ct, 25);
    EXPECT_EQ(sim.generalOutputs()[0], 0x80);
    EXPECT_EQ(sim.analogOutputs()[0], 0x4321);
    // The board reads its switches before it applies the outputs of the same
    // request, so the word read in the tick after row r was selected shows the
    // column selected one tick earlier; each word carries its column bit.
    EXPECT_EQ(clSystemR5::getTenKeySW(1), 0x8800) << "left column, top row: 1";
    EXPECT_EQ(clSystemR5::getTenKeySW(2), 0x4400) << "middle column, second row: 5";
    EXPECT_EQ(clSystemR5::getTenKeySW(0), 0x0200);
    EXPECT_EQ(clSystemR5::getTenKeySW(3), 0);

    // A service press held for ten ticks is one service credit.
    sim.setSwitchBytes(0, {0x40, 0x00, 0x00});
    RunTicks(record, 10);
    sim.setSwitchBytes(0, {0x00, 0x00, 0x00});
    RunTicks(record, 6);
    EXPECT_EQ(r5jvio[1].service[0].service, 1);

    // Rows follow each other tick by tick.
    std::vector<int> rows;
    for (int i = 0; i < 4; ++i) {
        clSystemR5::execSystemR5Step2(true);
        rows.push_back(r5jvio[1].gout[1] & 0xE0);
    }
    const int first = rows[0];
    for (size_t i = 1; i < rows.size(); ++i) {
        const int want = rows[i - 1] == 0x80 ? 0x40 : rows[i - 1] == 0x40 ? 0x20 : 0x80;
        EXPECT_EQ(rows[i], want);
    }
    EXPECT_TRUE(first == 0x80 || first == 0x40 || first == 0x20);
}

TEST_F(SystemR5Test, RegisteredWithTheServiceThreadAndTornDownInOrder) {
    ASSERT_TRUE(clSystemR5::init(true, false));
    ASSERT_TRUE(clSignalService::create());
    clSignalService* service = clSignalService::getInstance();
    auto* record = new clSignalSystemR5;
    clSystemR5::execFirstStep();
    service->add(clSignalSystemR5::signalFunction, record->getPimpl(), &record->getPimpl()->key);
    EXPECT_GE(record->getPimpl()->key, 0);
    sim.insertCoins(0, 3);
    const int key = record->getPimpl()->key;
    // The service thread writes the records under the callback's key lock.
    auto ticksSent = [&] {
        service->lockFromKey(key);
        const int ct = r5jvio_data[0].ct;
        service->unlockFromKey(key);
        return ct;
    };
    const int ct = ticksSent();
    usleep(300000);
    EXPECT_GT(ticksSent(), ct + 5);
    EXPECT_EQ(clSystemR5::getBoardRecord().io.coin[0].coin, 5);

    service->lockFromKey(key);
    clSystemR5::final();
    service->unlockFromKey(key);
    service->del(key);
    delete record;
    EXPECT_EQ(clSignalSystemR5::sm_instance, nullptr);
    delete service;
    EXPECT_FALSE(clSystemR5::sm_init_flag);
}

TEST_F(SystemR5Test, BoardMissingAtStartIsAnErrorUntilTheOperatorReconnects) {
    const nsJvsTest::clLineGap lineGap;
    sim.unplug();
    EXPECT_FALSE(clSystemR5::init(true, false));
    EXPECT_TRUE(clSystemR5::isError());
    EXPECT_FALSE(clSystemR5::sm_jamma_flag);
    EXPECT_FALSE(clSystemR5::sm_init_flag);
    clSystemR5::execSystemR5Step2(true);  // does nothing now

    sim.plug();
    clSignalSystemR5 record;
    record.requestReconnect();
    EXPECT_TRUE(record.getPimpl()->reconnect);
    StartTick(record);
    EXPECT_FALSE(record.getPimpl()->reconnect);
    EXPECT_FALSE(clSystemR5::isError());
    EXPECT_TRUE(clSystemR5::sm_init_flag);
    Quiet();  // as after Start()
    FastTicks(5);
    EXPECT_EQ(r5jvio[1].sw[0][0], 0x0200);
}

TEST_F(SystemR5Test, SixHundredAndOneFailedRequestsMakeTheIoError) {
    const nsJvsTest::clLineGap lineGap;
    ASSERT_TRUE(Start());
    r5jvio[1].gout[0] = 0x80;
    FastTicks(3);
    sim.unplug();
    int ticks = 0;
    while (!r5jvio_info.reconnecting && ticks < 1000) {
        clSystemR5::execSystemR5Step2(true);
        ++ticks;
    }
    ASSERT_TRUE(r5jvio_info.reconnecting);
    EXPECT_TRUE(clSystemR5::isErrorConnectionCheck());
    // That tick's request was the first refused one.
    for (int i = 1; i < 600; ++i) clSystemR5::execSystemR5Step2(true);
    EXPECT_FALSE(clSystemR5::isError());
    EXPECT_EQ(r5jvio[1].gout[0] & 0x80, 0) << "steering power off while reconnecting";
    clSystemR5::execSystemR5Step2(true);
    EXPECT_TRUE(clSystemR5::isError());
    EXPECT_FALSE(clSystemR5::exec());

    // The operator's I/O screen asks for a new start; the outputs are kept.
    sim.plug();
    r5jvio[1].gout[0] = 0x01;
    clSignalSystemR5 record;
    record.requestReconnect();
    StartTick(record);
    EXPECT_FALSE(clSystemR5::isError());
    FastTicks(3);
    EXPECT_EQ(sim.generalOutputs()[0], 0x00) << "start-up clears the drive and lamp outputs";
}

// A board that answers every request with an error status alone (a request
// it read with a bad sum, or one it refuses) is as good as a silent one: the
// inputs read as released, the library's reconnection starts after 600 such
// answers and the I/O error follows after 601 refused requests.
TEST_F(SystemR5Test, ErrorStatusAnswersLeadToTheReconnectionAndTheIoErrorLikeSilence) {
    const nsJvsTest::clLineGap lineGap;
    for (const uint8_t status : {uint8_t{3}, uint8_t{2}}) {
        SCOPED_TRACE(int(status));
        sim.plug();
        clSystemR5::final();
        ASSERT_TRUE(Start());
        sim.setSwitchBytes(0, {0x02, 0x00, 0x00});
        sim.setAnalog(1, 0xF000);  // accelerator floored
        FastTicks(5);
        const clInputCabinetSource& link = clInputCabinetSource::get();
        ASSERT_TRUE(link.read().fresh);
        EXPECT_EQ(link.read().accel, 0xF000);
        EXPECT_NE(clSystemR5::getTenKeySW(0) | clSystemR5::getTenKeySW(1) | clSystemR5::getTenKeySW(2), 0);
        for (int row = 0; row < 3; ++row) EXPECT_TRUE(link.isTenKeyFresh(row)) << row;

        sim.refuseRequests(1 << 30, status);
        // The first tick still reads the answer to the last accepted request;
        // the next three refused answers clear each of the three rows.
        FastTicks(4);
        EXPECT_FALSE(link.read().fresh) << "no input data: released";
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(clSystemR5::getTenKeySW(row), 0) << row;
            EXPECT_FALSE(link.isTenKeyFresh(row)) << row;
        }
        int ticks = 0;
        while (!r5jvio_info.reconnecting && ticks < 1000) {
            FastTicks(1);
            ++ticks;
        }
        EXPECT_TRUE(r5jvio_info.reconnecting) << "after " << ticks << " ticks";
        EXPECT_GE(ticks, 590);
        for (int i = 0; i < 700 && !clSystemR5::isError(); ++i) clSystemR5::execSystemR5Step2(true);
        EXPECT_TRUE(clSystemR5::isError());
        Quiet();
        sim.refuseRequests(0);
    }
}

TEST_F(SystemR5Test, FailedExchangesAreLoggedOnlyWhenTheLogExists) {
    nsTest::clTempDir dir;
    ASSERT_TRUE(Start());
    FastTicks(3);
    sim.setSilent(true);
    FastTicks(3, false);
    {
        clKXJVDeviceLogger log(dir.path());
        FastTicks(3, false);
        const std::string text = nsTest::ReadFile(log.getLogFilePath());
        EXPECT_NE(text.find("[unknown] r5JvioAckTxVsync : res -22 : cnt 0"), std::string::npos) << text;
        EXPECT_NE(text.find("[unknown] no recv : res 0 : cnt 0"), std::string::npos) << text;
        // A counter rise no coin mechanism delivers in one tick is logged.
        sim.setSilent(false);
        FastTicks(3);
        sim.insertCoins(0, 20);
        FastTicks(3);
        EXPECT_NE(nsTest::ReadFile(log.getLogFilePath()).find("coin jump : res 20"), std::string::npos);
        EXPECT_EQ(r5jvio[1].coin[0].coin, 22) << "and taken once confirmed";
        sim.setCoinCounter(0, 2);
    }
    sim.setSilent(false);
    FastTicks(3);
    EXPECT_EQ(r5jvio[1].coin[0].coin, 2);
}

// A healthy board writes nothing; without a second coin channel in the
// request there is no marker to miss.
TEST(SystemR5Log, HealthyBoardAndSingleCoinChannelWriteNothing) {
    clJvsBoardSim::stBoard b;
    b.coins = 1;
    clJvsBoardSim sim(b);
    ASSERT_TRUE(sim.start());
    stSystemR5Setting s;
    s.device_path = sim.devicePath();
    nsSystemR5Setting::Set(s);
    ASSERT_TRUE(clSystemR5::init(true, false));
    EXPECT_EQ(r5jvio_data[1].pck.coin, 1);
    nsTest::clTempDir dir;
    {
        clKXJVDeviceLogger log(dir.path());
        for (int i = 0; i < 10; ++i) {
            const long before = sim.answers();
            clSystemR5::execSystemR5Step2(true);
            sim.waitAnswers(before + 1, 100);
        }
        EXPECT_EQ(nsTest::ReadFile(log.getLogFilePath()), "");
        EXPECT_EQ(r5jvio[1].coin[1].coin, 0);
    }
    clSystemR5::final();
    sim.stop();
}

// The input hub reads the cabinet through the link: buttons, pedals, wheel and
// the ten-key matrix of the simulated board.
TEST(SystemR5Input, InputHubReadsTheBoardThroughTheLink) {
    clJvsBoardSim sim;
    ASSERT_TRUE(sim.start());
    stSystemR5Setting s;
    s.device_path = sim.devicePath();
    nsSystemR5Setting::Set(s);
    ASSERT_TRUE(clSystemR5::init(true, false));
    const clInputCabinetSource& link = clInputCabinetSource::get();
    EXPECT_TRUE(link.isCabinet());
    EXPECT_TRUE(link.isReady());
    EXPECT_FALSE(link.isError());

    sim.setSwitchBytes(0, {0x02, 0x00, 0x00});  // ENTER
    sim.setAnalog(0, 0x7000);
    sim.setAnalog(1, 0x1234);
    sim.setAnalog(2, 0x2345);
    sim.setTestSwitch(true);
    sim.setTenKey('5', true);
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const long before = sim.answers();
            clSystemR5::execSystemR5Step2(true);
            r5JvioClearTestSwitch();
            sim.waitAnswers(before + 1, 100);
        }
    };
    tick(5);
    const stCabinetRawInput raw = link.read();
    EXPECT_EQ(raw.switches, 0x0200);
    EXPECT_EQ(raw.steering, 0x7000);
    EXPECT_EQ(raw.accel, 0x1234);
    EXPECT_EQ(raw.brake, 0x2345);
    EXPECT_EQ(raw.system & 0x80, 0x80);

    clInputDevice::create();
    clInputDevice* hub = clInputDevice::getInstance();
    ASSERT_NE(hub, nullptr);
    hub->addDevice(clInputDevice::DEVICE_JAMMA | clInputDevice::DEVICE_PINKEY);
    EXPECT_TRUE(hub->isDevice(clInputDevice::DEVICE_JAMMA));
    hub->update();
    EXPECT_NE(hub->getButtonRaw(clInputDevice::DEVICE_JAMMA), 0u);
    ASSERT_NE(hub->m_pinkey, nullptr);
    EXPECT_EQ(hub->m_pinkey->m_button & clInputDevicePinKey::PinDigit(5), clInputDevicePinKey::PinDigit(5));

    sim.setSwitchBytes(0, {0x00, 0x00, 0x00});
    sim.setTenKey('5', false);
    tick(5);
    hub->update();
    EXPECT_EQ(hub->m_pinkey->m_button, 0u);
    delete hub;
    clSystemR5::final();
    EXPECT_FALSE(link.isReady());
}

}  // namespace
