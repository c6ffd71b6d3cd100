/*
 * Exercises the commands that depend on the board's maker, the recovery of a lost link from inside
 * the per-tick exchange, and the hopper procedures that run one step per call. The tests connect a
 * simulated board first, as the identification read then decides which commands are allowed.
 * Several of them write the failure count or the board's identification directly to reach a state
 * that would otherwise take many ticks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "JvsTestSupport.h"

namespace {

using nsJvsTest::Exchange;

class r5JvioMakerTest : public ::testing::Test {
protected:
    // Must be called by each test, because the identification has to be set before the board is
    // connected.
    void Open(const std::string& id = "") {
        if (!id.empty()) sim.setId(id);
        ASSERT_TRUE(nsJvsTest::OpenAndConnect(sim));
        nsJvsTest::SelectDriverChannels();
    }
    void TearDown() override {
        r5JvioEnd();
        sim.stop();
    }
    // Ticks until the per-tick request goes out again; -1 when it never does.
    int TicksUntilExchanging(int limit) {
        // Each turn stands for one tick in the driver's order, reading the last answer first and
        // then sending. While a reconnection runs, these same two calls move it forward.
        for (int t = 0; t < limit; ++t) {
            const long before = sim.answers();
            r5JvioAckTxVsync();
            const bool exchanging = r5JvioTxVsync(1) > 0;
            // A tick gives the board 16 ms to answer its request.
            const int rc = r5jvio_info.rc_mode;
            // Only these states have a request on the line. Waiting in the pure delay states would
            // cost up to 100 ms for each of several hundred ticks.
            const bool asked = exchanging || rc == R5JVIO_RC_ADDRESS_ACK || rc == R5JVIO_RC_ID_ACK ||
                               rc == R5JVIO_RC_MASTER_ID_ACK || rc == R5JVIO_RC_PL_ACK;
            if (asked) sim.waitAnswers(before + 1, 100);
            // A request going out is not yet recovery; the tick counts only when its answer is
            // read successfully as well.
            if (exchanging && r5JvioAckTxVsync() == 1) return t;
        }
        return -1;
    }
    clJvsBoardSim sim;
};

TEST_F(r5JvioMakerTest, MasterIdentificationGoesToBoardsOfTheMaker) {
    Open();
    const char* id = "drelo ltd.;R5;Ver0.50;JPN";
    const long answered = sim.answers();
    ASSERT_EQ(r5JvioTxMasterId(1, id), 1);
    sim.waitAnswers(answered + 1, 200);
    // 0x1C is 28: the command byte, 25 characters, the closing zero and the sum. The text starts
    // at index 4, which puts the zero at 4 + 25 = 29, the 3 + 26 checked below.
    EXPECT_EQ(r5jvio_info.txbuf[2], 0x1C);
    EXPECT_EQ(r5jvio_info.txbuf[3], 0x15);
    EXPECT_EQ(r5jvio_info.txbuf[3 + 26], 0x00);
    EXPECT_EQ(r5JvioAckTxMasterId(), 1);
    EXPECT_EQ(sim.masterId(), id);
    EXPECT_STREQ(r5jvio_data[0].id, id);
    // The stored identification may be passed back in as the text to send.
    EXPECT_EQ(r5JvioTxMasterId(1, r5jvio_data[0].id), 1);
    EXPECT_STREQ(r5jvio_data[0].id, id);
    EXPECT_EQ(r5JvioTxMasterId(2, id), -12);
}

TEST_F(r5JvioMakerTest, MasterIdentificationOfAnotherMakerNeedsTheGate) {
    Open("OTHER;BOARD;1");
    EXPECT_EQ(r5JvioTxMasterId(1, "x"), -14);
    // The gate is opened per node, and a node that does not exist is refused with -12.
    EXPECT_EQ(r5JvioTxMasterIdOpenGate(1), 1);
    EXPECT_EQ(r5JvioTxMasterId(1, "x"), 1);
    EXPECT_EQ(r5JvioTxMasterIdOpenGate(5), -12);
}

TEST_F(r5JvioMakerTest, PlCommandNeedsThePlFlagOrTheForceValue) {
    Open("drelo ltd.;I/O VANTA LINE;Ver1.0");
    const long requests = sim.requests();
    EXPECT_EQ(r5JvioTxPl(1, 0x14, 0xFE, 0), -14);
    // Leaves time for a wrongly sent request to arrive, so that the unchanged count means
    // something.
    usleep(5000);
    EXPECT_EQ(sim.requests(), requests);
    const long answered = sim.answers();
    EXPECT_EQ(r5JvioTxPl(1, 0x14, 0xFE, R5JVIO_PL_FORCE), 1);
    // The length 7 covers the six data bytes and the sum; the comparison stops before the sum.
    const uint8_t want[] = {0xE0, 0x01, 0x07, 0x70, 0x18, 0x50, 0x4C, 0x14, 0xFE};
    EXPECT_EQ(std::memcmp(r5jvio_info.txbuf, want, sizeof want), 0);
    EXPECT_EQ(r5jvio_data[1].pl_value, 0xFE);
    sim.waitAnswers(answered + 1, 200);
    EXPECT_EQ(r5JvioAckTxPl(), 1);
    EXPECT_EQ(r5jvio_data[1].pl_answer, 1);
    // The force value counts for the one call it is passed to, so the repeat is still refused.
    EXPECT_EQ(r5JvioRestartPl(1, 3), -1) << "no pl flag";
}

TEST_F(r5JvioMakerTest, BroadcastPlToASilentBoardGivesUpAfterEightAttempts) {
    Open();
    sim.setSilent(true);
    usleep(5000);
    const long requests = sim.requests();
    const auto t0 = std::chrono::steady_clock::now();
    // Blocks until its attempts are used up, and returns 1 even though nobody answered. Eight
    // attempts of 16 ms make at least 128 ms.
    EXPECT_EQ(r5JvioTxPl(0, 0x14, 0xFE, R5JVIO_PL_FORCE), 1);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    usleep(5000);
    EXPECT_EQ(sim.requests() - requests, 8);
    EXPECT_GE(ms.count(), 8 * 16);
}

TEST_F(r5JvioMakerTest, PlRepeatRidesOnThePerTickRequest) {
    Open();
    EXPECT_EQ(r5JvioRestartPl(1, 2), 2);
    // One exchange more than the two repeats asked for, so the count must stop at 0.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Exchange(sim), 1);
    EXPECT_EQ(r5jvio_data[1].pl_repeat, 0);
    EXPECT_EQ(r5jvio_data[1].pl_answer, 1);
}

TEST_F(r5JvioMakerTest, SilentBoardIsReconnectedFromInsideTheExchange) {
    Open();
    ASSERT_EQ(Exchange(sim), 1);
    // Sets the failure count straight to the limit, which stands for ten seconds of lost answers
    // at 60 Hz. The board itself still answers, so the reconnection that starts can succeed.
    r5jvio_data[1].ct = 600;
    EXPECT_EQ(r5JvioTxVsync(1), -19);
    // From here until the sequence ends, sending, reading and the connection query all report -19.
    EXPECT_EQ(r5jvio_info.reconnecting, 1);
    EXPECT_EQ(r5JvioAckTxVsync(), -19);
    EXPECT_EQ(r5JvioGetConnectionInfo(1), -19);
    const int ticks = TicksUntilExchanging(2000);
    // The first pass waits 243 ticks in all.
    EXPECT_GE(ticks, 243);
    EXPECT_LT(ticks, 300);
    EXPECT_EQ(r5jvio_info.reconnecting, 0);
    EXPECT_EQ(r5JvioGetConnectionInfo(1), 1);
    // The chosen channel counts must outlast the reconnection, because nothing selects them again
    // afterwards.
    EXPECT_EQ(r5jvio_data[1].pck.coin, 2) << "request counts survive";
}

TEST_F(r5JvioMakerTest, UnpluggedAndPluggedBackTheLinkRecovers) {
    const nsJvsTest::clLineGap lineGap;
    Open();
    ASSERT_EQ(Exchange(sim), 1);
    sim.unplug();
    // Here the count is reached the real way, by 600 failed exchanges, and the request after them
    // is the one that starts the reconnection.
    for (int t = 0; t < 600; ++t) Exchange(sim, 1);
    EXPECT_EQ(r5jvio_data[1].ct, 600);
    EXPECT_EQ(r5JvioTxVsync(1), -19);
    // Keeps the reconnection stepping with nothing at the other end, so that plugging in happens
    // in the middle of the sequence and not at its start.
    for (int t = 0; t < 100; ++t) {
        r5JvioAckTxVsync();
        r5JvioTxVsync(1);
    }
    sim.plug();
    EXPECT_GE(TicksUntilExchanging(2000), 0);
    EXPECT_EQ(sim.address(), 1);
}

TEST_F(r5JvioMakerTest, ABoardWithAnotherIdentificationIsNotTakenBack) {
    Open();
    r5jvio_data[1].ct = 600;
    // The link itself works and the board answers, but its identification differs from the one
    // stored at the first connection. The driver must keep trying and never resume the exchange.
    sim.setId("drelo ltd.;KX-JV;Ver9.99;someone else");
    EXPECT_EQ(TicksUntilExchanging(1200), -1);
    EXPECT_EQ(r5jvio_info.reconnecting, 1);
    EXPECT_GE(sim.resets(), 4);
}

// Runs a unique-hopper procedure one step per call until it ends.
template <class Step>
int RunProcedure(clJvsBoardSim& board, Step step, std::vector<std::string>* lines) {
    // Not preset, so each step has to write the text on every call, if only an empty string.
    char text[256];
    for (int i = 0; i < 200; ++i) {
        const long before = board.answers();
        const int r = step(text, static_cast<int>(sizeof text));
        if (text[0]) lines->push_back(text);
        // A positive result means more steps follow, 0 is success and a negative value a failure.
        // The 99 after the loop marks a procedure that never ended.
        if (r <= 0) return r;
        // The reported line tells whether this step sent something; only then is there an answer
        // to wait for.
        if (std::string(text).rfind("Tx ", 0) == 0) board.waitAnswers(before + 1, 100);
    }
    return 99;
}

TEST(r5JvioUniqueHopper, ProceduresRunToTheEndOnABoardWithHoppers) {
    clJvsBoardSim::stBoard b;
    b.hoppers = 2;
    clJvsBoardSim board(b);
    ASSERT_TRUE(nsJvsTest::OpenAndConnect(board));
    ASSERT_EQ(r5jvio_data[1].unique.unique_hopper, 1);
    // 9 is above the accepted range and refused, while 8 is accepted and cut to the 2 hoppers of
    // this board.
    EXPECT_EQ(r5JvioSetFuncIoUnique(1, 'H', 9), -13);
    EXPECT_EQ(r5JvioSetFuncIoUnique(1, 'H', 8), 2);

    std::vector<std::string> lines;
    r5JvioUniqueHopperInit();
    EXPECT_EQ(RunProcedure(board, r5JvioUniqueHopper, &lines), 0);
    EXPECT_EQ(lines.front(), "Tx UniqueHopper Enable 1\n");
    EXPECT_EQ(lines.back(), "Rx UniqueHopper G-OUT 1: OK 1\n");
    // Bit 0x80 of the first output byte must be on once the procedure ends, and off again after
    // the closing one below.
    EXPECT_EQ(board.generalOutputs()[0] & 0x80, 0x80);

    lines.clear();
    r5JvioUniqueHopperCloseInit();
    EXPECT_EQ(RunProcedure(board, r5JvioUniqueHopperClose, &lines), 0);
    EXPECT_EQ(lines.front(), "Tx UniqueHopper Compare 1 1\n");
    EXPECT_EQ(lines.back(), "Rx UniqueHopper Disable 1: OK 1\n");
    EXPECT_EQ(board.generalOutputs()[0] & 0x80, 0);

    lines.clear();
    r5JvioUniqueHopperErrorCancelInit();
    EXPECT_EQ(RunProcedure(board, r5JvioUniqueHopperErrorCancel, &lines), 0);
    EXPECT_EQ(lines.size(), 4u) << "on/off query and answer for both slots";

    // A board that stops answering fails the procedure for good.
    board.setSilent(true);
    lines.clear();
    r5JvioUniqueHopperInit();
    EXPECT_EQ(RunProcedure(board, r5JvioUniqueHopper, &lines), -1);
    EXPECT_EQ(r5jvio_info.uh_err, 0x20000);
    EXPECT_EQ(r5jvio_info.uh_err_node, 1);
    // There is no fixture here to end the driver and stop the board.
    r5JvioEnd();
    board.stop();
}

}  // namespace
