// The SND functions' test-only call log: off by default, names and arguments
// in call order while on, and the one-shot playing times it answers from.
// No sound layer is started: the log works where the calls do nothing.
#include <gtest/gtest.h>

#include "audio/SNDApi.h"
#include "audio/SNDCallLog.h"

namespace {
using namespace nsAudio;

class SNDCallLogTest : public ::testing::Test {
protected:
    void SetUp() override { nsSNDCallLog::Clear(); }
    void TearDown() override {
        nsSNDCallLog::SetRecording(false);
        nsSNDCallLog::Clear();
    }
};

TEST_F(SNDCallLogTest, OffByDefaultAndRecordsNothingThen) {
    EXPECT_FALSE(nsSNDCallLog::IsRecording());
    SNDOneshotPlay(ONESHOT_CREDIT);
    SNDStreamStop();
    EXPECT_TRUE(nsSNDCallLog::Calls().empty());
}

TEST_F(SNDCallLogTest, RecordsNamesAndArgumentsInOrder) {
    nsSNDCallLog::SetRecording(true);
    SNDOneshotPlay(emOneshotType(36));
    SNDOneshotPlay(emOneshotType(49), 0.5f, 22050);
    SNDStreamFade(500, 0.85f);
    SNDPlayTurbin();
    SNDPlayRoad(ROAD_IRON);
    SNDEngineSetRpm(0, 4500);
    SNDStreamStop();
    SNDStreamStop();
    const std::vector<std::string> want = {"SNDOneshotPlay(36)",      "SNDOneshotPlay(49,0.5,22050)",
                                           "SNDStreamFade(500,0.85)", "SNDPlayTurbin()",
                                           "SNDPlayRoad(2)",          "SNDPlayRoadIron()",
                                           "SNDEngineSetRpm(0,4500)", "SNDStreamStop()",
                                           "SNDStreamStop()"};
    EXPECT_EQ(nsSNDCallLog::Calls(), want);
    const struct {
        const char* call;
        int count;
    } counts[] = {{"SNDOneshotPlay", 2}, {"SNDOneshotPlay(36)", 1},     {"SNDOneshotPlay(3)", 0},
                  {"SNDStreamStop", 2},  {"SNDStreamStop()", 2},        {"SNDPlayRoad", 1},
                  {"SNDOneshot", 0},     {"SNDStreamFade(500,0.85)", 1}};
    for (const auto& c : counts) EXPECT_EQ(nsSNDCallLog::Count(c.call), c.count) << c.call;
    // Switching off keeps what was recorded and adds nothing.
    nsSNDCallLog::SetRecording(false);
    SNDStreamStop();
    EXPECT_EQ(nsSNDCallLog::Calls().size(), want.size());
}

TEST_F(SNDCallLogTest, OneshotIsPlayingAnswersFromTheSetPlayingTime) {
    // Without the log, and without a sound layer, nothing plays.
    EXPECT_FALSE(SNDOneshotIsPlaying(emOneshotType(35)));
    nsSNDCallLog::SetRecording(true);
    nsSNDCallLog::SetOneshotPlayingTime(35, 3);
    EXPECT_FALSE(SNDOneshotIsPlaying(emOneshotType(35))) << "not started yet";
    SNDOneshotPlay(emOneshotType(35));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SNDOneshotIsPlaying(emOneshotType(35))) << i;
    EXPECT_FALSE(SNDOneshotIsPlaying(emOneshotType(35)));
    // A second play starts the whole time again; the engine's three-argument form too.
    SNDOneshotPlay(emOneshotType(35), 1.0f, 0);
    EXPECT_TRUE(SNDOneshotIsPlaying(emOneshotType(35)));
    // A one-shot without a set time reads as ended at once.
    SNDOneshotPlay(emOneshotType(36));
    EXPECT_FALSE(SNDOneshotIsPlaying(emOneshotType(36)));
    // Clear forgets the times.
    nsSNDCallLog::Clear();
    SNDOneshotPlay(emOneshotType(35));
    EXPECT_FALSE(SNDOneshotIsPlaying(emOneshotType(35)));
}

}  // namespace
