/*
 * Runs the driver's connection sequence against a simulated JVS board and checks what ends up in
 * the global node table and link record. Tests either step the sequence one call at a time or let
 * OpenAndConnect carry it through, then query the result by node number. The fixture owns one
 * simulator, while tests that need another board build their own and then end the driver and stop
 * that board themselves. The driver's state is global, so whatever a test leaves there is seen by
 * the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "JvsTestSupport.h"

namespace {

using nsJvsTest::ConnectFast;
using nsJvsTest::OpenAndConnect;

class r5JvioConnectionTest : public ::testing::Test {
protected:
    // Also runs after tests that have already ended the driver or never started the simulator, so
    // both calls must bear a repeated or idle use.
    void TearDown() override {
        r5JvioEnd();
        sim.stop();
    }
    clJvsBoardSim sim;
};

TEST_F(r5JvioConnectionTest, ConnectsIdentifiesAndReadsTheFunctions) {
    ASSERT_TRUE(sim.start());
    r5JvioSetDevicePath(sim.devicePath().c_str());
    char text[256] = {};
    ASSERT_EQ(r5JvioInit("R", text, sizeof text), 1);
    int calls = 0;
    int mode;
    do {
        // The mode and the answer count are both taken before the call: the call moves the mode
        // on, and the board may answer before the wait begins.
        const int before = r5jvio_info.con_mode;
        const long answered = sim.answers();
        mode = r5JvioConnection(text, sizeof text);
        // Only steps that sent a request are waited for; on the others no answer is due and the
        // wait would run to its limit of 200.
        if (nsJvsTest::SendsRequest(before)) sim.waitAnswers(answered + 1, 200);
        ++calls;
    } while (mode != 0 && calls < 1000);
    // Pins the exact length of the sequence, so any added or dropped waiting step shows up here.
    // The limit of 1000 in the loop only keeps a stuck sequence from running forever.
    EXPECT_EQ(calls, 114);
    EXPECT_STREQ(text, "End NodeN=1\n");
    EXPECT_EQ(r5jvio_info.node_n, 1);
    EXPECT_EQ(sim.address(), 1);
    const R5JVIO_NODE& n = r5jvio_data[1];
    EXPECT_EQ(n.status, 2);
    EXPECT_EQ(r5jvio_data[0].status, 1);
    EXPECT_EQ(n.cmd_rev, 0x13);
    EXPECT_EQ(n.jv_rev, 0x30);
    EXPECT_EQ(n.func.player, 2);
    EXPECT_EQ(n.func.button, 24);
    EXPECT_EQ(n.func.coin, 2);
    EXPECT_EQ(n.func.analog, 8);
    EXPECT_EQ(n.func.analog_bit, 10);
    EXPECT_EQ(n.func.gsw, 64);
    EXPECT_EQ(n.coin[0].sinfo, 1);
    // The board has two coin channels, so entries 0 and 1 are set up and entry 2 stays untouched.
    EXPECT_EQ(n.coin[2].sinfo, 0);
    EXPECT_EQ(n.coin[0].mech_coin, 1);
    EXPECT_EQ(n.pl_value, 64);
    EXPECT_EQ(r5JvioGetConnectionInfo(1), 1);
    EXPECT_EQ(r5JvioGetConnectionInfo(0), 1);
}

TEST_F(r5JvioConnectionTest, IdentificationStringSetsTheBoardFlags) {
    struct stCase {
        const char* id;
        R5JVIO_UNIQUE flags;  // drelo, sys, pl, led, memory card, unique hopper
    };
    // The maker is matched before the board name: an unknown board of the maker still gets the
    // first flag, while KX-JV from another maker gets none at all.
    const stCase cases[] = {
        {"drelo ltd.;I/O VANTA LINE;Ver1.0;x", {1, 1, 0, 1, 0, 0}},
        {"drelo ltd.;KX-JV;Ver2.0;JVS ChainRun board", {1, 1, 1, 0, 2, 1}},
        {"drelo ltd.;NO SUCH BOARD;Ver2.0", {1, 0, 0, 0, 0, 0}},
        {"OTHER MAKER;KX-JV;Ver1.0", {0, 0, 0, 0, 0, 0}},
    };
    for (const stCase& c : cases) {
        clJvsBoardSim board;
        board.setId(c.id);
        ASSERT_TRUE(OpenAndConnect(board)) << c.id;
        const R5JVIO_UNIQUE& u = r5jvio_data[1].unique;
        EXPECT_EQ(u.drelo, c.flags.drelo) << c.id;
        EXPECT_EQ(u.sys, c.flags.sys) << c.id;
        EXPECT_EQ(u.pl, c.flags.pl) << c.id;
        EXPECT_EQ(u.led, c.flags.led) << c.id;
        EXPECT_EQ(u.memory_card, c.flags.memory_card) << c.id;
        EXPECT_EQ(u.unique_hopper, c.flags.unique_hopper) << c.id;
        EXPECT_STREQ(r5jvio_data[1].id, c.id);
        // The driver has to be ended inside the loop, since the next case opens it again on a new
        // board.
        r5JvioEnd();
        board.stop();
    }
}

TEST_F(r5JvioConnectionTest, IdFieldsAreCutAtTheSeparators) {
    sim.setId("drelo ltd.;KX-JV;Ver1.00;desc");
    ASSERT_TRUE(OpenAndConnect(sim));
    const std::pair<char, const char*> cases[] = {{'A', "drelo ltd.;KX-JV;Ver1.00;desc"},
                                                  {'m', "drelo ltd."},
                                                  {'I', "KX-JV"},
                                                  {'v', "Ver1.00"},
                                                  {'D', "desc"},
                                                  {'x', ""}};
    for (const auto& c : cases) {
        // Prefilled so that the unknown key 'x' proves the output is overwritten with an empty
        // string and not just left alone.
        char out[128] = "junk";
        r5JvioGetIoId(1, c.first, out);
        EXPECT_STREQ(out, c.second) << c.first;
    }
}

TEST_F(r5JvioConnectionTest, OlderCommandRevisionDropsTheAnalogBitsAndGeneralSwitches) {
    clJvsBoardSim::stBoard b;
    // The default board reports 0x13 and gets 10 analog bits and 64 general switches. At 0x12 both
    // read 0, so asking for 'W' channels is refused with -14 while the 8 analog channels remain.
    b.cmd_rev = 0x12;
    clJvsBoardSim old(b);
    ASSERT_TRUE(OpenAndConnect(old));
    EXPECT_EQ(r5jvio_data[1].func.analog, 8);
    EXPECT_EQ(r5jvio_data[1].func.analog_bit, 0);
    EXPECT_EQ(r5jvio_data[1].func.gsw, 0);
    EXPECT_EQ(r5JvioSetFuncIo(1, 'W', 64), -14);
    r5JvioEnd();
    old.stop();
}

TEST_F(r5JvioConnectionTest, ChannelChoiceIsLimitedByTheBoard) {
    clJvsBoardSim::stBoard b;
    b.switches = 13;
    clJvsBoardSim board(b);
    ASSERT_TRUE(OpenAndConnect(board));
    struct stCase {
        char letter;
        int count, result;
    };
    // A positive result is the number of channels granted, cut to what the board has: 64 'B'
    // become 13 and 8 'O' become 4. 20 'A' are refused with -13 instead of being cut to 8. An
    // unknown letter gives -15.
    const stCase cases[] = {{'C', 2, 2},    {'B', 64, 13}, {'A', 20, -13}, {'A', 8, 8}, {'Z', 1, -15},
                            {'P', -1, -14}, {'H', 1, -14}, {'G', 32, 32},  {'O', 8, 4}, {'K', 1, -14}};
    for (const stCase& c : cases) EXPECT_EQ(r5JvioSetFuncIo(1, c.letter, c.count), c.result) << c.letter;
    EXPECT_EQ(r5JvioSetFuncIo(2, 'P', 1), -12);
    EXPECT_EQ(r5JvioSetFuncIoUnique(1, 'D', 1), 1);
    EXPECT_EQ(r5JvioSetFuncIoUnique(1, 'H', 1), -14);
    EXPECT_EQ(r5JvioSetFuncIoUnique(1, 'Q', 1), -15);
    // With no node known the call answers -11, ahead of the checks on node and letter.
    r5jvio_info.node_n = 0;
    EXPECT_EQ(r5JvioSetFuncIo(1, 'P', 2), -11);
    r5JvioEnd();
    board.stop();
}

TEST_F(r5JvioConnectionTest, SilentBoardGetsTwoResetsThenANewAddressRequest) {
    ASSERT_TRUE(sim.start());
    sim.setSilent(true);
    r5JvioSetDevicePath(sim.devicePath().c_str());
    char text[256] = {};
    ASSERT_EQ(r5JvioInit("R", text, sizeof text), 1);
    // Through the first address request and its failed answer.
    while (r5jvio_info.con_mode != 7) r5JvioConnection(text, sizeof text);
    EXPECT_EQ(r5jvio_info.address_err_ct, 1);
    // Gives resets already on the line time to reach the board, so that they fall into the
    // starting count and not into the difference checked at the end.
    usleep(20000);
    const long resets = sim.resets();
    int addressRequests = 0;
    // All 360 calls must pass without an address request; the next call after them is the one that
    // sends it.
    for (int i = 0; i < 360; ++i) {
        r5JvioConnection(text, sizeof text);
        if (std::string(text).find("Tx Address command") == 0) ++addressRequests;
    }
    EXPECT_EQ(addressRequests, 0);
    EXPECT_EQ(r5jvio_info.con_mode, 4);
    r5JvioConnection(text, sizeof text);
    EXPECT_STREQ(text, "Tx Address command 1\n");
    // Resets reach the board even while it keeps silent.
    usleep(20000);
    EXPECT_EQ(sim.resets() - resets, 2);
}

// Needs no board, as the answer is worked out from the global records alone: 0 while the master is
// not up, -11 when it is up without a node, and -19 as soon as a reconnection runs.
TEST_F(r5JvioConnectionTest, NotConnectedBeforeTheSequenceEnds) {
    EXPECT_EQ(r5JvioGetConnectionInfo(1), 0);
    r5jvio_data[0].status = 1;
    EXPECT_EQ(r5JvioGetConnectionInfo(1), -11);
    r5jvio_info.reconnecting = 1;
    EXPECT_EQ(r5JvioGetConnectionInfo(1), -19);
    // Put back by hand because the records are global and would otherwise leak into later tests.
    r5jvio_info.reconnecting = 0;
    r5jvio_data[0].status = 0;
}

}  // namespace
