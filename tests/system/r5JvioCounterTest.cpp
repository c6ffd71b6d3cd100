/*
 * Changes and reads coin counters by direct calls, outside the per-tick exchange, against a
 * simulated board whose first counter starts at 3. The fixture must connect and select channels
 * before the exchanges in which the driver learns that starting count.
 */
#include <gtest/gtest.h>

#include "JvsTestSupport.h"

namespace {

class r5JvioCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nsJvsTest::OpenAndConnect(sim));
        nsJvsTest::SelectDriverChannels();
        sim.setCoinCounter(0, 3);
        // One exchange is not enough, since a changed counter is taken only when two answers in a
        // row agree.
        ASSERT_EQ(nsJvsTest::ExchangeTwice(sim), 1);
    }
    void TearDown() override {
        r5JvioEnd();
        sim.stop();
    }
    clJvsBoardSim sim;
};

TEST_F(r5JvioCounterTest, RefusedBeforeAnythingIsSent) {
    const long requests = sim.requests();
    // The fourth argument picks the direction, 0 for down and 1 for up. Taking 5 from 3 would go
    // below zero, and adding 0x3FFF to 3 would pass the counter's top value of 0x3FFF.
    EXPECT_EQ(r5JvioDecCoin(1, 'C', 1, 0, 5), -40);
    EXPECT_EQ(r5JvioDecCoin(1, 'C', 1, 1, 0x3FFF), -40);
    EXPECT_EQ(r5JvioDecCoin(1, 'H', 1, 1, 1), -13);
    // Coin channels count from 1 and the board has two, so 3 and 0 are both out of range.
    EXPECT_EQ(r5JvioTxDecCoin(1, 3, 1), -13);
    EXPECT_EQ(r5JvioTxIncCoin(1, 0, 1), -13);
    EXPECT_EQ(r5JvioTxHopper(1, 1), -13);
    usleep(5000);
    EXPECT_EQ(sim.requests(), requests);
}

TEST_F(r5JvioCounterTest, VerifiedChangeSurvivesALostAcknowledgement) {
    EXPECT_EQ(r5JvioDecCoin(1, 'C', 1, 1, 4), 1);
    EXPECT_EQ(sim.coinCounter(0), 7);
    EXPECT_EQ(r5jvio_data[1].coin[0].coin, 7);
    // The board carries out the change, 7 - 2 = 5, but its acknowledgement is lost. The call must
    // still succeed without sending the decrease again, which would leave 3.
    sim.dropAcks(1);
    EXPECT_EQ(r5JvioDecCoin(1, 'C', 1, 0, 2), 1);
    EXPECT_EQ(sim.coinCounter(0), 5) << "applied once";
    sim.setSilent(true);
    EXPECT_EQ(r5JvioDecCoin(1, 'C', 1, 0, 1), -22);
}

TEST_F(r5JvioCounterTest, SingleCoinReadAndUnits) {
    sim.setCoinCounter(1, 0x123);
    sim.setCoinCondition(1, 2);
    const long answered = sim.answers();
    ASSERT_GT(r5JvioTxCoin(1), 0);
    sim.waitAnswers(answered + 1, 200);
    EXPECT_EQ(r5JvioAckTxCoin(), 1);
    EXPECT_EQ(r5jvio_data[1].coin[1].coin, 0x123);
    EXPECT_EQ(r5jvio_data[1].coin[1].status, 2);

    struct stCase {
        int channel, units, result, mech;
    };
    // The refused cases must leave the 4 units of channel 0 as they were.
    for (const stCase& c : {stCase{0, 4, 0, 4}, stCase{0, 0, -13, 4}, stCase{4, 2, -13, 4}}) {
        EXPECT_EQ(
            r5JvioSetMechCoin(1, static_cast<unsigned char>(c.channel), static_cast<unsigned short>(c.units)),
            c.result);
        EXPECT_EQ(r5jvio_data[1].coin[0].mech_coin, c.mech);
    }
}

}  // namespace
