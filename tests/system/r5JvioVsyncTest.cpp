/*
 * Exercises the exchange done once per tick: one request asks for the inputs and carries the
 * outputs and counter changes, and its answer updates the node record. r5JvioService2 then passes
 * values between the node record and the game record, so a test calls it after an exchange to see
 * inputs and before one to send outputs. Counter changes and test switch presses need two agreeing
 * answers, which is why many tests exchange twice. The rest feeds lost, damaged, refused and
 * shifted answers and checks that no input, coin or credit appears from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "JvsTestSupport.h"

namespace {

using nsJvsTest::Exchange;

class r5JvioVsyncTest : public ::testing::Test {
protected:
    void Open(const clJvsBoardSim::stBoard& board = {}) {
        // The board's options are given at construction, so each test makes its own and the
        // fixture holds only a pointer.
        sim.reset(new clJvsBoardSim(board));
        ASSERT_TRUE(nsJvsTest::OpenAndConnect(*sim));
        nsJvsTest::SelectDriverChannels();
    }
    void TearDown() override {
        r5JvioEnd();
        // The pointer is still empty if a test ends before opening a board.
        if (sim) sim->stop();
        // The test switch latch is global and would otherwise show up in the next test.
        r5JvioClearTestSwitch();
    }
    std::vector<uint8_t> RequestData() const {
        // The length byte counts the data and the sum. The data starts at index 3 and ends before
        // index 2 + length: a length of 4 gives the three bytes 3 to 5 and leaves out the sum.
        return {r5jvio_info.txbuf + 3, r5jvio_info.txbuf + 2 + r5jvio_info.txbuf[2]};
    }
    std::unique_ptr<clJvsBoardSim> sim;
};

TEST_F(r5JvioVsyncTest, RequestAsksForTheChosenChannelsAndCarriesTheOutputs) {
    clJvsBoardSim::stBoard b;
    b.switches = 13;
    Open(b);
    for (int i = 0; i < 4; ++i) r5jvio_data[1].gout[i] = static_cast<uint8_t>(0x10 + i);
    r5jvio_data[1].aout[0] = 0x1234;
    ASSERT_GT(r5JvioTxVsync(1), 0);
    // 13 switches need two bytes per player, hence 0x20 with 2 and 2. The analog outputs are
    // 16-bit values sent high byte first, so four channels follow 0x33 as eight bytes, with 0x1234
    // as 0x12, 0x34.
    const std::vector<uint8_t> want = {0x20, 0x02, 0x02, 0x21, 0x02, 0x22, 0x08, 0x26, 0x08,
                                       0x32, 0x04, 0x10, 0x11, 0x12, 0x13, 0x33, 0x04, 0x12,
                                       0x34, 0,    0,    0,    0,    0,    0};
    EXPECT_EQ(RequestData(), want);
}

TEST_F(r5JvioVsyncTest, AnswerFillsTheNodeRecordAndTheGameRecord) {
    Open();
    sim->setSwitchBytes(0, {0x80, 0x00, 0x12});
    sim->setSwitchBytes(1, {0x01, 0x02, 0x03});
    sim->setCoinCounter(0, 5);
    sim->setCoinCondition(0, 1);
    sim->setAnalog(0, 0xABCD);
    sim->setAnalog(2, 0x0102);
    sim->setGeneralSwitch(0, 0x5A);
    sim->setGeneralSwitch(1, 0xA5);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    // Without this step the answer would stay in the node record and the game record would still
    // show old values.
    r5JvioService2();
    const R5JVIO_IO& io = r5jvio[1];
    EXPECT_EQ(io.sw[0][0], 0x8000);
    // Switch bytes are packed in pairs, high byte first. The third byte, 0x12, has no partner and
    // fills the upper half of the second word.
    EXPECT_EQ(io.sw[0][1], 0x1200);
    EXPECT_EQ(io.sw[1][0], 0x0102);
    EXPECT_EQ(io.sw[1][1], 0x0300);
    EXPECT_EQ(io.coin[0].status, 1);
    EXPECT_EQ(io.coin[0].coin, 5);
    // One unit per coin is the default, so the units left equal the count of 5.
    EXPECT_EQ(io.coin[0].remain, 5);
    EXPECT_EQ(io.analog[0], 0xABCD);
    EXPECT_EQ(io.analog[2], 0x0102);
    EXPECT_EQ(io.gsw[0], 0x5AA5);
    EXPECT_EQ(io.ct, 0);
    EXPECT_EQ(io.status, 2);
}

// The board's counted press (what the whole-program tests press with): held
// for exactly its reads, then let go; an unknown name holds nothing.
TEST_F(r5JvioVsyncTest, ACountedPressLastsItsSwitchReads) {
    Open();
    EXPECT_FALSE(sim->pressFor({"enter", "no-such-switch"}, 5));
    ASSERT_TRUE(sim->pressFor({"enter", "select-down"}, 2));
    // Taken after the press begins, so the difference at the end shows exactly one switch read per
    // exchange.
    const long reads = sim->switchReads();
    std::vector<int> words;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Exchange(*sim), 1);
        r5JvioService2();
        words.push_back(r5jvio[1].sw[0][0]);
    }
    // Both names are held together and share one word; the third read already finds them released.
    EXPECT_EQ(words, (std::vector<int>{0x1200, 0x1200, 0, 0}));
    EXPECT_EQ(sim->switchReads(), reads + 4);
}

TEST_F(r5JvioVsyncTest, OutputsOfTheGameRecordReachTheBoard) {
    Open();
    r5jvio[1].gout[0] = 0x81;
    r5jvio[1].gout[3] = 0x7E;
    r5jvio[1].aout[0] = 0x1234;
    r5jvio[1].aout[3] = 0xFEDC;
    // Must come before the exchange: the request takes its outputs from the node record, and this
    // call moves them there from the game record.
    r5JvioService2();
    ASSERT_EQ(Exchange(*sim), 1);
    EXPECT_EQ(sim->generalOutputs()[0], 0x81);
    EXPECT_EQ(sim->generalOutputs()[3], 0x7E);
    EXPECT_EQ(sim->analogOutputs()[0], 0x1234);
    EXPECT_EQ(sim->analogOutputs()[3], 0xFEDC);
}

TEST_F(r5JvioVsyncTest, TestSwitchLatchHoldsUntilCleared) {
    Open();
    sim->setTestSwitch(true);
    // A press counts only when two answers in a row show it.
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    sim->setTestSwitch(false);
    ASSERT_EQ(Exchange(*sim), 1);
    r5JvioService2();
    // The board has reported the switch as open again, yet the latch keeps the bit until it is
    // cleared.
    EXPECT_EQ(r5jvio[1].testsw & 0x80, 0x80);
    r5JvioClearTestSwitch();
    ASSERT_EQ(Exchange(*sim), 1);
    r5JvioService2();
    EXPECT_EQ(r5jvio[1].testsw & 0x80, 0);
}

TEST_F(r5JvioVsyncTest, CounterChangesSurviveLostAcknowledgements) {
    Open();
    sim->setCoinCounter(0, 10);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    R5JVIO_COIN& c = r5jvio_data[1].coin[0];

    // The change is asked for by setting the field; the next request carries it out. The counter
    // goes from 10 to 12.
    c.inc = 2;
    sim->dropAcks(1);
    EXPECT_LT(Exchange(*sim, 5), 0);  // carried out by the board, answer lost
    EXPECT_EQ(sim->coinCounter(0), 12);
    // The following answers already show the new count, from which the driver tells that the
    // change was carried out. Sending it again would give 14.
    for (int i = 0; i < 3; ++i) Exchange(*sim);
    EXPECT_EQ(sim->coinCounter(0), 12) << "sent twice";
    EXPECT_EQ(c.inc, 0);
    EXPECT_EQ(c.mode, 0);

    // The same for a decrease: 12 - 5 = 7, and a repeat would leave 2.
    c.dec = 5;
    sim->dropAcks(1);
    Exchange(*sim, 5);
    for (int i = 0; i < 3; ++i) Exchange(*sim);
    EXPECT_EQ(sim->coinCounter(0), 7);
    EXPECT_EQ(c.dec, 0);
    EXPECT_EQ(c.mode, 0);
    EXPECT_EQ(c.coin, 7);

    // Acknowledged at once.
    c.inc = 1;
    EXPECT_EQ(Exchange(*sim), 1);
    // An acknowledged change stays pending for one more exchange before the entry returns to 0 and
    // is free again.
    EXPECT_EQ(c.mode, 5);
    Exchange(*sim);
    EXPECT_EQ(c.mode, 0);
    EXPECT_EQ(sim->coinCounter(0), 8);
}

TEST_F(r5JvioVsyncTest, CoinIncreasePastTheCounterRangeIsDropped) {
    Open();
    sim->setCoinCounter(0, 0x3FFE);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    // 0x3FFE + 3 is 0x4001, past the top value 0x3FFF. The increase is thrown away, neither cut
    // short nor kept for later.
    r5jvio_data[1].coin[0].inc = 3;
    ASSERT_GT(r5JvioTxVsync(1), 0);
    const std::vector<uint8_t> req = RequestData();
    // The switch request takes indexes 0 to 2 and the coin input 3 and 4, so index 5 is where a
    // counter change would stand.
    EXPECT_EQ(req[3], 0x21);
    EXPECT_EQ(req[5], 0x22) << "no 0x35 behind the coin input";
    EXPECT_EQ(r5jvio_data[1].coin[0].inc, 0);
}

TEST_F(r5JvioVsyncTest, UnitRequestsTakeCoinsByTheirUnits) {
    Open();
    sim->setCoinCounter(0, 3);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    ASSERT_EQ(r5JvioSetMechCoin(1, 0, 4), 0);
    ASSERT_EQ(Exchange(*sim), 1);
    R5JVIO_COIN& c = r5jvio_data[1].coin[0];
    // 3 coins of 4 units each.
    EXPECT_EQ(c.remain, 12);
    c.request = 3;  // below one coin: only the used units move
    ASSERT_EQ(Exchange(*sim), 1);
    EXPECT_EQ(c.used, 3);
    EXPECT_EQ(c.remain, 9);
    EXPECT_EQ(sim->coinCounter(0), 3);
    // 3 used units and 2 more make 5: one coin of 4 is taken and 1 unit stays used. That leaves 2
    // coins, or 8 units, less 1.
    c.request = 2;  // crosses a coin: one coin taken from the board
    Exchange(*sim);
    // The lowered count has to be seen in two answers before the remaining units are worked out
    // from it.
    nsJvsTest::ExchangeTwice(*sim);
    EXPECT_EQ(sim->coinCounter(0), 2);
    EXPECT_EQ(c.used, 1);
    EXPECT_EQ(c.remain, 7);
}

TEST_F(r5JvioVsyncTest, ShortOrForeignAnswersChangeNothing) {
    Open();
    sim->setSwitchBytes(0, {0x02, 0x00, 0x00});
    sim->setCoinCounter(0, 4);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    // A full copy, to be compared field by field after the failed exchanges.
    const R5JVIO_NODE before = r5jvio_data[1];
    // The board now reports different values, so any part of a rejected answer that got through
    // would show.
    sim->setSwitchBytes(0, {0x40, 0x00, 0x00});
    sim->setCoinCounter(0, 9);
    sim->setTestSwitch(true);

    sim->refuseRequests(1);
    EXPECT_EQ(Exchange(*sim), -27);
    sim->shortAnswers(1);
    EXPECT_EQ(Exchange(*sim), -24);
    sim->mismatchedAnswers(1);
    EXPECT_EQ(Exchange(*sim), -24);
    // All three rejected answers count as failures, whichever code they gave.
    EXPECT_EQ(r5jvio_data[1].ct, 3) << "a refused or short answer is a failed exchange";

    // A PL command sent between the request and its reading: the answer read
    // is the PL command's.
    long answered = sim->answers();
    ASSERT_GT(r5JvioTxVsync(1), 0);
    sim->waitAnswers(answered + 1, 200);
    // Sending this command discards the unread answer to the per-tick request, so the next read
    // finds an answer that belongs to another command and gives -26.
    ASSERT_EQ(r5JvioTxPl(1, 0x14, 0xFE, 0), 1);
    sim->waitAnswers(answered + 2, 200);
    EXPECT_EQ(r5JvioAckTxVsync(), -26);
    EXPECT_EQ(r5jvio_data[1].ct, 3) << "not counted";

    const R5JVIO_NODE& now = r5jvio_data[1];
    EXPECT_EQ(std::memcmp(now.sw, before.sw, sizeof now.sw), 0);
    EXPECT_EQ(std::memcmp(now.coin, before.coin, sizeof now.coin), 0);
    EXPECT_EQ(now.testsw, before.testsw);
    r5JvioService2();
    EXPECT_EQ(r5jvio[1].testsw & 0x80, 0) << "test latch not set";

    // One good answer is enough to take the new switches and to clear the failure count.
    EXPECT_EQ(Exchange(*sim), 1);
    EXPECT_EQ(r5jvio_data[1].sw[0][0], 0x4000);
    EXPECT_EQ(r5jvio_data[1].ct, 0);
}

TEST_F(r5JvioVsyncTest, SilentBoardCountsFailedRequests) {
    Open();
    sim->setSilent(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Exchange(*sim, 5), -22);
    EXPECT_EQ(r5jvio_data[1].ct, 3);
    // Set by hand to the value from which the link is reported as failed, then put back to 3 so
    // the last step starts from the real count.
    r5jvio_data[1].ct = 64;
    EXPECT_EQ(r5JvioGetConnectionInfo(1), -18);
    r5jvio_data[1].ct = 3;
    sim->setSilent(false);
    EXPECT_EQ(Exchange(*sim), 1);
    EXPECT_EQ(r5jvio_data[1].ct, 0);
}

TEST_F(r5JvioVsyncTest, SlowOrDamagedAnswersAreFailedExchanges) {
    Open();
    sim->setCoinCounter(0, 6);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    sim->setCoinCounter(0, 1);
    sim->corruptSums(1);
    EXPECT_EQ(Exchange(*sim), -25);
    // An answer later than a millisecond after the read begins is missed.
    const int gap = r5JvioGetRxGapTimeout();
    // The timeout is a driver-wide setting, so the old value is kept and put back below.
    r5JvioSetRxGapTimeout(10);
    sim->setDelayMicros(5000);
    ASSERT_GT(r5JvioTxVsync(1), 0);
    EXPECT_EQ(r5JvioAckTxVsync(), -22);
    sim->setDelayMicros(0);
    r5JvioSetRxGapTimeout(gap);
    // Lets the late answer arrive in full before the next request, which then discards it.
    // Arriving after that request, it could be read as the answer to it.
    usleep(10000);
    // The damaged answer and the late one each count once. The count of 6 stays, although the
    // board has reported 1 since.
    EXPECT_EQ(r5jvio_data[1].ct, 2);
    EXPECT_EQ(r5jvio_data[1].coin[0].coin, 6);
    EXPECT_EQ(nsJvsTest::ExchangeTwice(*sim), 1) << "the late answer was discarded with the next request";
    EXPECT_EQ(r5jvio_data[1].coin[0].coin, 1);
}

TEST_F(r5JvioVsyncTest, TooLongRequestIsNotSent) {
    Open();
    R5JVIO_NODE& n = r5jvio_data[1];
    // The sizes are raised by hand past what a board would report: 240 output bytes and 127
    // characters alone are more than the single length byte can describe.
    n.func.chr_x = n.func.chr_y = 16;
    ASSERT_EQ(r5JvioSetFuncIo(1, 'T', 1), 1);
    n.chr_len = 127;
    n.pck.gout = 240;
    n.pck.uh = 8;
    n.pck.hopper = 8;
    n.pck.screen = 2;
    const long requests = sim->requests();
    // The length is checked before anything is written, so the board must not see even part of a
    // request.
    EXPECT_EQ(r5JvioTxVsync(1), -16);
    usleep(5000);
    EXPECT_EQ(sim->requests(), requests);
}

// Line noise between packets, single-bit errors inside them and dropped or
// doubled escape bytes, for three minutes of 60 Hz exchanges: the record never
// shows an input the board did not report.
TEST_F(r5JvioVsyncTest, LineNoiseMakesNoPhantomInput) {
    const nsJvsTest::clLineGap lineGap;
    Open();
    sim->setSwitchBytes(0, {0x21, 0x04, 0x00});
    sim->setSwitchBytes(1, {0x00, 0x10, 0x00});
    sim->setCoinCounter(0, 7);
    sim->setCoinCounter(1, 3);
    // Values that put escaped bytes into every answer.
    sim->setAnalog(0, 0xE0D0);
    sim->setAnalog(1, 0xD0E0);
    sim->setAnalog(2, 0x1234);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);

    clJvsBoardSim::stNoise noise;
    noise.seed = 7;
    noise.between_max = 12;
    noise.bit_error_percent = 30;
    noise.escape_percent = 30;
    sim->setNoise(noise);

    // 10800 ticks, three minutes at 60 per second.
    const int ticks = 3 * 60 * 60;
    int good = 0, phantom = 0;
    for (int t = 0; t < ticks; ++t) {
        // Failed exchanges are expected here, and the record is checked after them just as after
        // good ones.
        if (Exchange(*sim) == 1) ++good;
        r5JvioService();
        r5JvioService2();
        const R5JVIO_IO& io = r5jvio[1];
        // The expected words follow from the bytes set above: 0x21 and 0x04 form 0x2104, and a
        // lone third byte of 0 gives 0.
        const bool same = io.sw[0][0] == 0x2104 && io.sw[0][1] == 0x0000 && io.sw[1][0] == 0x0010 &&
                          io.sw[1][1] == 0 && io.sw[2][0] == 0 && io.sw[3][0] == 0 && io.testsw == 0 &&
                          io.coin[0].coin == 7 && io.coin[1].coin == 3 && io.coin[0].status == 0 &&
                          io.service[0].service == 0 && io.analog[0] == 0xE0D0 && io.analog[1] == 0xD0E0 &&
                          io.analog[2] == 0x1234 && io.gsw[0] == 0;
        if (!same) ++phantom;
    }
    EXPECT_EQ(phantom, 0);
    // These three guard the test itself: the noise must have reached the line, and enough good
    // answers must still have come through. Otherwise a count of 0 phantoms would prove nothing.
    EXPECT_GT(sim->noiseBytes(), ticks);
    EXPECT_GT(sim->corruptedAnswers(), ticks / 4);
    EXPECT_GT(good, ticks / 4);
}

// An answer of its status alone (a refused request, or one the board read with
// a bad sum) brings no input data: it is a missing answer, as silence is.
TEST_F(r5JvioVsyncTest, ErrorStatusAnswersCountAsMissing) {
    Open();
    sim->setSwitchBytes(0, {0x40, 0x00, 0x00});  // service button held
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    for (const uint8_t status : {uint8_t{2}, uint8_t{3}}) {
        SCOPED_TRACE(int(status));
        // Starts each round from a good answer with the button held, so the failure count begins
        // at 0.
        ASSERT_EQ(Exchange(*sim), 1);
        r5jvio_data[1].service[0] = R5JVIO_SERVICE{};
        sim->refuseRequests(20, status);
        // 20 ticks are well past the 6 that earn a service credit, so a button still taken as held
        // from the last good answer would be counted.
        for (int i = 1; i <= 20; ++i) {
            EXPECT_LT(Exchange(*sim), 0);
            r5JvioService();
            EXPECT_EQ(r5jvio_data[1].ct, i);
        }
        r5JvioService2();
        EXPECT_EQ(r5jvio[1].ct, 20) << "the game record shows no fresh reading";
        EXPECT_EQ(r5jvio_data[1].service[0].service, 0) << "a held button without answers is released";
        EXPECT_EQ(Exchange(*sim), 1);
        EXPECT_EQ(r5jvio_data[1].ct, 0);
    }
}

// Line noise inside an answer that keeps the length byte and, by chance, the
// sum: the rest is read one byte shifted. At any place, such an answer between
// true ones moves no coin counter and presses no test switch.
TEST_F(r5JvioVsyncTest, AnAnswerShiftedByAnInsertedByteMovesNoMoney) {
    Open();
    sim->setSwitchBytes(0, {0x21, 0x04, 0x00});
    sim->setCoinCounter(0, 5);
    // Bytes of 1 before each report, so that many shifted answers walk through.
    sim->setCoinCounter(1, 1);
    sim->setAnalog(0, 0x8123);
    sim->setAnalog(7, 0x0001);
    sim->setGeneralSwitch(7, 0x01);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    // In order: status, switch report with the test byte, two players of three bytes, coins,
    // analog inputs and general switches each behind a report, and the two output reports. That
    // makes 42 bytes, and the loop inserts a byte at places 0 to 40.
    const int answerBytes = 1 + 2 + 2 * 3 + 1 + 2 * 2 + 1 + 8 * 2 + 1 + 8 + 1 + 1;
    int parsed = 0;
    for (int at = 0; at < answerBytes - 1; ++at) {
        SCOPED_TRACE(at);
        sim->insertBytes(1, at);
        r5jvio_info.coin_jump = 0;
        if (Exchange(*sim) == 1) ++parsed;
        EXPECT_EQ(r5jvio_data[1].coin[0].coin, 5);
        EXPECT_EQ(r5jvio_data[1].coin[1].coin, 1);
        EXPECT_EQ(r5jvio_data[1].testsw & 0x80, 0);
        // A true answer follows each shifted one. Wrong values seen once are therefore never
        // confirmed by a second answer.
        EXPECT_EQ(Exchange(*sim), 1);
        EXPECT_EQ(r5jvio_data[1].coin[0].coin, 5);
        EXPECT_EQ(r5jvio_data[1].coin[1].coin, 1);
        EXPECT_EQ(r5jvio_data[1].testsw & 0x80, 0);
        r5JvioService2();
        EXPECT_EQ(r5jvio[1].testsw & 0x80, 0) << "no test latch";
    }
    EXPECT_EQ(sim->shiftedAnswers(), answerBytes - 1);
    // If all of them were rejected by their form, the rule of two agreeing answers would not be
    // tested at all.
    EXPECT_GT(parsed, 0) << "some shifted answers walk through";

    // A test switch seen in one answer only is no press; held for two it is.
    sim->setTestSwitch(true);
    ASSERT_EQ(Exchange(*sim), 1);
    EXPECT_EQ(r5jvio_data[1].testsw & 0x80, 0);
    sim->setTestSwitch(false);
    ASSERT_EQ(Exchange(*sim), 1);
    r5JvioService2();
    EXPECT_EQ(r5jvio[1].testsw & 0x80, 0);
}

// Coins the board really counted arrive one answer later; a rise no coin
// mechanism delivers in one tick is noted for the log and still taken once
// the next answer confirms it.
TEST_F(r5JvioVsyncTest, CounterChangesAreTakenWhenTwoAnswersAgree) {
    Open();
    sim->setCoinCounter(0, 5);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    EXPECT_EQ(r5jvio_data[1].coin[0].confirmed, 1);
    // A rise of 1 is ordinary, one of 40 is noted in coin_jump. Both are taken, so the count goes
    // from 5 to 6 and then to 46.
    const struct {
        int add;
        bool noted;
    } cases[] = {{1, false}, {40, true}};
    int want = 5;
    for (const auto& c : cases) {
        r5jvio_info.coin_jump = 0;
        sim->insertCoins(0, c.add);
        ASSERT_EQ(Exchange(*sim), 1);
        // The first answer with the new count leaves the old one in place, though a jump is
        // already noted here.
        EXPECT_EQ(r5jvio_data[1].coin[0].coin, want) << c.add;
        EXPECT_EQ(r5jvio_info.coin_jump, c.noted ? c.add : 0);
        ASSERT_EQ(Exchange(*sim), 1);
        want += c.add;
        EXPECT_EQ(r5jvio_data[1].coin[0].coin, want) << c.add;
    }
    // A board reset: the counter going back is taken the same way.
    sim->setCoinCounter(0, 0);
    nsJvsTest::ExchangeTwice(*sim);
    EXPECT_EQ(r5jvio_data[1].coin[0].coin, 0);
}

// Five minutes of 60 Hz answers of which one in five is shifted by an
// inserted byte with a holding sum: no coin, service credit or test press.
TEST_F(r5JvioVsyncTest, InsertedByteNoiseMakesNoMoney) {
    const nsJvsTest::clLineGap lineGap;
    Open();
    sim->setSwitchBytes(0, {0x21, 0x04, 0x00});
    sim->setCoinCounter(0, 5);
    sim->setCoinCounter(1, 3);
    sim->setAnalog(0, 0x8123);
    sim->setAnalog(1, 0x40C0);
    ASSERT_EQ(nsJvsTest::ExchangeTwice(*sim), 1);
    clJvsBoardSim::stNoise noise;
    noise.seed = 11;
    noise.inserted_percent = 20;
    sim->setNoise(noise);
    // 18000 ticks, five minutes at 60 per second.
    const int ticks = 5 * 60 * 60;
    int moved = 0;
    for (int t = 0; t < ticks; ++t) {
        Exchange(*sim);
        r5JvioService();
        r5JvioService2();
        // Cleared on every tick so that one false press would not be counted again on all later
        // ones. The record checked below was filled before this, so a press still shows.
        r5JvioClearTestSwitch();
        const R5JVIO_IO& io = r5jvio[1];
        if (io.coin[0].coin != 5 || io.coin[1].coin != 3 || (io.testsw & 0x80) || io.service[0].service != 0)
            ++moved;
    }
    EXPECT_EQ(moved, 0);
    // Makes sure the noise was really at work: at least one tick in ten must have had a shifted
    // answer.
    EXPECT_GT(sim->shiftedAnswers(), ticks / 10);
}

// Runs without a board by writing the switch word directly, with one service call standing for one
// tick.
TEST(r5JvioService, ServiceButtonCountsHeldPressesOnly) {
    r5jvio_info.node_n = 1;
    R5JVIO_NODE& n = r5jvio_data[1];
    // A failure count left from an earlier test would make the button count as released.
    n.ct = 0;
    auto hold = [&](int ticks, bool pressed) {
        n.sw[0][0] = pressed ? 0x4000 : 0;
        for (int i = 0; i < ticks; ++i) r5JvioService();
    };
    struct stCase {
        int held;
        int credits;
    };
    // 6 ticks are the shortest press that counts, and holding on to 100 ticks still gives one
    // credit.
    for (const stCase c : {stCase{5, 0}, stCase{6, 1}, stCase{100, 1}}) {
        n.service[0] = R5JVIO_SERVICE{};
        hold(c.held, true);
        hold(10, false);
        EXPECT_EQ(n.service[0].service, c.credits) << c.held;
    }
    n.service[0] = R5JVIO_SERVICE{};
    // The error begins on the 602nd held tick and not before.
    hold(601, true);
    EXPECT_EQ(r5JvioGetServiceError(), 0);
    hold(1, true);
    EXPECT_EQ(r5JvioGetServiceError(), 1);
    // Release has to last: after 59 ticks the error still stands, the 60th resets the mode, and
    // the error itself goes one tick later.
    hold(59, false);
    EXPECT_EQ(r5JvioGetServiceError(), 1);
    hold(1, false);
    EXPECT_EQ(n.service[0].mode, 0);
    hold(1, false);
    EXPECT_EQ(r5JvioGetServiceError(), 0);

    n.service[0].service = 0x3FFE;
    // The count stops at its limits and does not wrap: 0x3FFE + 5 gives 0x3FFF, and taking 0x4000
    // from that gives 0.
    n.service[0].inc = 5;
    r5JvioService();
    EXPECT_EQ(n.service[0].service, 0x3FFF);
    n.service[0].dec = 0x4000;
    r5JvioService();
    EXPECT_EQ(n.service[0].service, 0);
    // The node was set up by hand, so it is withdrawn for the tests that follow.
    r5jvio_info.node_n = 0;
}

}  // namespace
