/*
 * Drives the SOUND TEST screen with scripted switches and judges it by the text it draws and by
 * the calls the sound layer logs. The fixture empties the log and records for the length of one
 * test, and its helpers pick the play and volume type calls out of it. One test follows the three
 * tones of the speaker test, the other the volume editors and the type left behind on exit.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "audio/SNDCallLog.h"
#include "testmode_screen/SeqTestModeSoundTest.h"

using namespace nsScreenTest;
namespace nsLog = nsAudio::nsSNDCallLog;

namespace {

class SoundTest : public clScreenTest {
protected:
    void SetUp() override {
        clScreenTest::SetUp();
        nsLog::Clear();
        nsLog::SetRecording(true);
    }
    void TearDown() override {
        nsLog::SetRecording(false);
        nsLog::Clear();
        clScreenTest::TearDown();
    }
    static std::vector<std::string> Plays() {
        std::vector<std::string> plays;
        for (const std::string& c : nsLog::Calls())
            if (c.rfind("SNDOneshotPlay(", 0) == 0) plays.push_back(c);
        return plays;
    }
    // The log is in call order, so the last match is the type now in force; the result is empty
    // when there was no such call.
    static std::string LastVolumeType() {
        std::string last;
        for (const std::string& c : nsLog::Calls())
            if (c.rfind("SNDSwitchVolumeType(", 0) == 0) last = c;
        return last;
    }
};

}  // namespace

TEST_F(SoundTest, SpeakerTestPlaysLeftRightThenBothAndIgnoresASecondService) {
    for (int id : {31, 32, 33}) nsLog::SetOneshotPlayingTime(id, 20);
    auto* f = Start<clSeqTestModeSoundTestThread>();
    Frame(0, f);
    Press(SW_UP, f);     // EXIT -> REQUEST SONG NO.
    Press(SW_ENTER, f);  // edit
    Press(SW_UP, f);     // 01
    Press(SW_ENTER, f);
    EXPECT_EQ(TextAt(620, 370), "01");
    Press(SW_SERVICE, f);
    std::vector<std::string> messages;
    for (int i = 0; i < 100; ++i) {
        // The second SERVICE comes on the sixth frame, while the speaker test is running. A
        // restart would add entries to the messages and plays expected below.
        Frame(i == 5 ? SW_SERVICE : 0, f);
        const std::string m = TextAt(620, 400);
        // A message stays up for many frames, so it is noted only when it differs from the last
        // one noted.
        if (!m.empty() && (messages.empty() || messages.back() != m)) messages.push_back(m);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"LEFT", "RIGHT", "LEFT+RIGHT"}));
    EXPECT_EQ(Plays(), (std::vector<std::string>{"SNDOneshotPlay(32)", "SNDOneshotPlay(33)", "SNDOneshotPlay(31)"}));
    Press(SW_DOWN, f);  // EXIT
    Frame(SW_ENTER, f);
    RunOut(f);
    EXPECT_EQ(LastVolumeType(), "SNDSwitchVolumeType(1)");
}

TEST_F(SoundTest, VolumesStopAtTheirEndsAndEveryWayOutLeavesTheAttractType) {
    m_store->m_volume[clTestMode::VOLUME_GAME] = 15;
    m_store->m_volume[clTestMode::VOLUME_ATTRACT] = 0;
    auto* f = Start<clSeqTestModeSoundTestThread>();
    Frame(0, f);
    Press(SW_DOWN, f);  // GAME
    Press(SW_ENTER, f);
    Press(SW_UP, f);
    EXPECT_EQ(TextAt(620, 160), "15");
    Press(SW_ENTER, f);
    EXPECT_EQ(LastVolumeType(), "SNDSwitchVolumeType(0)");
    Press(SW_DOWN, f);  // ATTRACT, heard at once
    EXPECT_EQ(LastVolumeType(), "SNDSwitchVolumeType(1)");
    Press(SW_ENTER, f);
    Press(SW_DOWN, f);
    EXPECT_EQ(TextAt(620, 190), "0");
    Press(SW_ENTER, f);
    Press(SW_DOWN, f);  // the hidden lines are skipped
    Frame(0, f);
    EXPECT_EQ(ColourOf("REQUEST SONG NO."), kRed);
    // Moving back to GAME leaves type 0 in force, so the type 1 seen after KillAll can only come
    // from the screen being ended.
    Press(SW_UP, f, 2);  // GAME: the master type
    EXPECT_EQ(LastVolumeType(), "SNDSwitchVolumeType(0)");
    KillAll();
    EXPECT_EQ(LastVolumeType(), "SNDSwitchVolumeType(1)");
}
