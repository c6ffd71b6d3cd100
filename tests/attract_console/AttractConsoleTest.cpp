// The attract console's table, voice check and background variant, and the
// nitro caution panel's start, stop and restart, on the generated clips.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "attract_console/AttractConsole.h"
#include "attract_console/AttractNitroCaution.h"
#include "attract_console/AttractState.h"
#include "audio/SNDCallLog.h"
#include "common/SpriteTestSupport.h"

namespace {

namespace nsLog = nsAudio::nsSNDCallLog;

// Stands in for the variant setting that the console reaches through pBgVariant. It lives at
// namespace scope so that a lambda without captures can return its address.
int g_variant = 0;

class AttractConsoleTest : public nsTest::clSpriteTest {
protected:
    AttractConsoleTest() : m_sprites(256) {}
    void SetUp() override {
        clSpriteTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the directory is used.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"anime/resource", "anime/resource/attract_demo"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        // The default manager is a plain pointer to this fixture's member; TearDown resets it
        // before the member is destroyed.
        clSpriteManager::setDefault(&m_sprites);
        nsLog::Clear();
        nsLog::SetRecording(true);
    }
    void TearDown() override {
        nsLog::SetRecording(false);
        nsLog::Clear();
        // The hook is global, so it is cleared here or later tests would still read g_variant.
        nsAttractConsole::pBgVariant = nullptr;
        clSpriteManager::setDefault(nullptr);
        clSpriteTest::TearDown();
    }
    // ASSERT_TRUE needs a void function and leaves only this helper, so a failed write is recorded
    // but the calling test runs on.
    void Table(const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), clAttractConsole::kCsvPath, text, error)) << error;
    }
    int Drawn(clAttractNitroCaution& panel) {
        m_sprites.begin();
        panel.Draw();
        m_sprites.end();
        return m_sprites.getDrawCount();
    }
    clSpriteManager m_sprites;
};

// Each row checks one way a value can be absent. In the third, fade_frame stands in column 2 and
// so reads 90, while the voice row starts under vat_01 in column 1, which makes its fourth value
// 30. The missing fade_time leaves 1000.
TEST_F(AttractConsoleTest, TableValuesAndTheirFallbacks) {
    struct {
        const char* name;
        std::string text;  // empty: no file
        float fadeTime;
        int fadeFrame, fourthVoice, lastSe;
    } cases[] = {
        {"no file", "", 1000.0f, 0, 0, 0},
        {"generated", "", 2500.0f, 4280, 0, 70},
        {"headers on other lines, fade_time missing",
         "<<attract2d>>\n,,fade_frame\nparam,,90\n,vat_01,,,,\nvoice_frame,1,2,3,30\n<<end_attract2d>>\n", 1000.0f, 90,
         30, 0},
        {"short lines keep 0", "<<attract2d>>\n,fade_frame,fade_time\nparam,12\n,vat_01\nvoice_frame,5\n"
                               ",se_30\nse_frame,1,2\n<<end_attract2d>>\n", 1000.0f, 12, 0, 0},
        {"no section", ",fade_frame,fade_time\nparam,12,3.0\n", 1000.0f, 0, 0, 0},
        {"key outside the section", "<<attract2d>>\n<<end_attract2d>>\n,fade_frame,fade_time\nparam,12,3.0\n",
         1000.0f, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so the previous table has to go first; otherwise "no
        // file" could read it.
        std::remove((m_dir.path() + "/" + clAttractConsole::kCsvPath).c_str());
        // This case also has an empty text, so its name is what tells it from "no file".
        if (std::string(c.name) == "generated") {
            std::string error;
            ASSERT_TRUE(nsMkdata::Write("csv/attract/attract2d", m_dir.path(), error)) << error;
        } else if (!c.text.empty()) {
            Table(c.text);
        }
        clAttractConsole console;
        EXPECT_FLOAT_EQ(console.GetBGMFadeTime(), c.fadeTime);
        EXPECT_EQ(console.GetBGMFadeFrame(), c.fadeFrame);
        EXPECT_EQ(console.voiceFrames[3], c.fourthVoice);
        EXPECT_EQ(console.seFrames[6], c.lastSe);
    }
}

TEST_F(AttractConsoleTest, FourthVoiceFramePlaysTheVoiceOnceAfterTheTitleRestarts) {
    Table("<<attract2d>>\n,vat_01\nvoice_frame,0,0,0,30\n<<end_attract2d>>\n");
    clAttractConsole console;
    // The one-frame clip of construction never reaches frame 30.
    for (int i = 0; i < 60; ++i) console.Update();
    EXPECT_EQ(nsLog::Count("SNDOneshotPlay(115)"), 0);
    // Restarting the second movie gives the clip that runs far enough to reach frame 30.
    console.PlayMovie2();
    int firstAt = -1;
    for (int i = 0; i < 150; ++i) {
        console.Update();
        // Catches the first update after which the play is logged, while the animation frame still
        // belongs to that update. The loop goes on to 150 so that a repeated play would show in
        // the final count.
        if (firstAt < 0 && nsLog::Count("SNDOneshotPlay(115)") == 1) {
            firstAt = i;
            EXPECT_GE(console.movie2->anime->getFrame(), 30);
        }
    }
    EXPECT_EQ(nsLog::Count("SNDOneshotPlay(115)"), 1);
    EXPECT_GT(firstAt, 20);
    EXPECT_EQ(console.voiceFramePlayed, 30);
}

// Constructing the movie is enough to clamp the setting to 0..1 and write it back: 5 becomes 1, -3
// becomes 0 and 1 stays.
TEST_F(AttractConsoleTest, BackgroundVariantIsClampedAndStoredBack) {
    nsAttractConsole::pBgVariant = [] { return &g_variant; };
    for (const auto& c : {std::make_pair(5, 1), std::make_pair(-3, 0), std::make_pair(1, 1)}) {
        g_variant = c.first;
        clAttractMovie2 movie;
        EXPECT_EQ(g_variant, c.second) << c.first;
    }
}

TEST_F(AttractConsoleTest, NitroCautionRunsOnlyFromStartToStopAndRestartsFromTheTop) {
    clAttractNitroCaution panel;
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(Drawn(panel), 0);
    panel.Start();
    for (int i = 0; i < 40; ++i) panel.Update();
    // Kept to show that Stop freezes the animation: ten more updates must leave this same frame.
    const int reached = panel.anime.getFrame();
    EXPECT_GT(reached, 20);
    EXPECT_GT(Drawn(panel), 0);
    panel.Stop();
    for (int i = 0; i < 10; ++i) panel.Update();
    EXPECT_EQ(panel.anime.getFrame(), reached);
    EXPECT_EQ(Drawn(panel), 0);
    panel.Start();
    // Start rewinds by itself, before any Update, so the old position is never drawn again.
    EXPECT_EQ(panel.anime.getFrame(), 0);
    panel.Update();
    EXPECT_LE(panel.anime.getFrame(), 1);
    EXPECT_GT(Drawn(panel), 0);
}

}  // namespace
