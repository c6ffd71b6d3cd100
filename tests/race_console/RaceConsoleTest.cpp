// The console over whole synthetic races: the game's records are set frame by
// frame, the sound sink is the oracle of the voices, and the entries of the
// default sprite manager show what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/RaceConsole.h"

namespace {

using nsTest::clConsoleTest;

class RaceConsoleTest : public clConsoleTest {
protected:
    // From StartReadySet until the ready phase is over.
    void Start(clRaceConsole& c) {
        c.StartReadySet();
        for (int i = 0; i < 600 && c.readyPhase; ++i) Frame(c);
        ASSERT_FALSE(c.readyPhase);
    }
    void Frames(clRaceConsole& c, int n) {
        for (int i = 0; i < n; ++i) Frame(c);
    }
    // The player drives from `from` towards `to` metres, `step` a frame.
    void Drive(clRaceConsole& c, float from, float to, float step) {
        for (float m = from; m > to; m -= step) {
            m_game->m_info2DPlay.fMyDistance = m;
            m_game->m_info2DPlay.fDistance[0] = m;
            Frame(c);
        }
    }
};

TEST_F(RaceConsoleTest, StartVoicesAtTheirFramesAndTheMusicAlternates) {
    struct stCase {
        bool raceSound;
        int music;
    } cases[] = {{true, 5}, {false, 6}, {true, 5}};  // Chicago's two pieces in turn
    for (const stCase& k : cases) {
        m_config->USE_RACE_SOUND = k.raceSound;
        m_sound = nsTest::stSoundLog{};
        clRaceConsole c;
        Frame(c);
        EXPECT_EQ(m_sound.FrameOf("ready", k.music), 1);
        Start(c);
        const std::vector<int> want = {34, 39, 234, 235, 236};
        EXPECT_EQ(m_sound.Played(), want);
        // Intro effects at intro frames 10 and 60, voices at frames 20, 140, 240 of
        // ready/set/go, which starts when the 245-frame intro has ended.
        const int intro = m_sound.FrameOf("play", 34);
        EXPECT_EQ(m_sound.FrameOf("play", 39) - intro, 50);
        EXPECT_EQ(m_sound.FrameOf("play", 235) - m_sound.FrameOf("play", 234), 120);
        EXPECT_EQ(m_sound.FrameOf("play", 236) - m_sound.FrameOf("play", 235), 100);
        EXPECT_EQ(m_sound.FrameOf("go", 0), k.raceSound ? m_sound.FrameOf("play", 236) : -1);
    }
}

TEST_F(RaceConsoleTest, TheLastSpurtBannerSuitsThePosition) {
    struct stCase {
        const char* name;
        float ghost;  // the nearest ghost's metres to the goal
        int banner;   // 22 keep, 31 push
        std::vector<int> voices;
    } cases[] = {
        {"leading", 1500, 22, {265}},
        {"behind", 800, 31, {264, 260}},  // the second half follows the first
    };
    for (const stCase& k : cases) {
        SCOPED_TRACE(k.name);
        m_sound = nsTest::stSoundLog{};
        m_sound.playTime[264] = 30;
        Race(1000, 100, {k.ghost, 3000, 3000, 3000, 3000, 3000, 3000});
        clRaceConsole c;
        Start(c);
        m_sound.calls.clear();
        Frames(c, 5);
        EXPECT_FALSE(c.spurtTriggered) << "ghost and player beyond 2000 ft";  // 1000 m = 3281 ft
        if (k.banner == 22) {
            Drive(c, 1000, 600, 2);  // the player within 2000 ft (609.6 m)
        } else {
            m_game->m_info2DPlay.fDistance[4] = 600;  // the ghost within it
        }
        Frames(c, 40);
        EXPECT_TRUE(c.spurtTriggered);
        EXPECT_EQ(c.keepChosen, k.banner == 22);
        EXPECT_EQ(c.pushChosen, k.banner == 31);
        EXPECT_EQ(m_sound.Played(), k.voices);
        if (k.voices.size() == 2) {
            EXPECT_GE(m_sound.FrameOf("play", 260) - m_sound.FrameOf("play", 264), 30);
        }
        const clSpriteAnime& chosen = *(k.banner == 22 ? c.spurtKeep->anime : c.spurtPush->anime);
        EXPECT_FALSE(chosen.isBound());
        EXPECT_FALSE(c.distanceShow);
        // Once a race.
        Drive(c, 590, 550, 1);
        EXPECT_EQ(m_sound.Played(), k.voices);
    }
}

TEST_F(RaceConsoleTest, FeetCountdownStartsAfterTheBannerOnAChangeOfWholeMetres) {
    Race(650, 100, {3000, 3000, 3000, 3000, 3000, 3000, 3000});
    clRaceConsole c;
    Start(c);
    Drive(c, 650, 600, 1);  // the keep banner starts below 609.6 m
    ASSERT_TRUE(c.keepChosen);
    // The banner runs 180 frames; standing still never starts the countdown.
    Frames(c, 250);
    EXPECT_TRUE(c.spurtKeep->anime->isBound());
    EXPECT_FALSE(c.feetCountdown);
    m_game->m_info2DPlay.fMyDistance = 598.5f;
    Frame(c);
    EXPECT_TRUE(c.feetCountdown);
    EXPECT_TRUE(c.distanceShow);

    // Without a banner there is no countdown, even far below 700 m.
    m_game->m_info2DPlay.fMyDistance = 400;
    m_game->m_configPlay.MyCar.nNitroSwitch = 0;
    clRaceConsole none;
    none.spurtFeet = 0;  // never triggers
    Start(none);
    Drive(none, 400, 300, 1);
    EXPECT_FALSE(none.feetCountdown);
}

TEST_F(RaceConsoleTest, MileMarksFiveToOneOnceEach) {
    m_game->m_info2DMeter.nNitroNum = 0;
    Race(9000, 200, {9500, 9500, 9500, 9500, 9500, 9500, 9500});
    clRaceConsole c;
    Start(c);
    m_sound.calls.clear();
    Drive(c, 9000, 620, 5);  // 5.59 miles down to just above the spurt distance
    EXPECT_EQ(m_sound.Count(38), 5);
    EXPECT_EQ(c.remainMile->miles, 1);
}

TEST_F(RaceConsoleTest, NitroCautionStartsAndABurningNitroStopsIt) {
    m_game->m_info2DMeter.nNitroNum = 3;
    Race(1000, 100, {3000, 3000, 3000, 3000, 3000, 3000, 3000});
    clRaceConsole c;
    Start(c);
    m_sound.calls.clear();
    Drive(c, 1000, 900, 1);  // Chicago's caution at 3000 ft = 914.4 m
    EXPECT_TRUE(c.IsDispNitroCaution());
    EXPECT_TRUE(c.nitroCaution->IsStart());
    EXPECT_EQ(m_sound.Played(), std::vector<int>{116});
    m_game->m_info2DMeter.bNitroOn = 1;
    Frame(c);
    EXPECT_FALSE(c.IsDispNitroCaution());
    EXPECT_FALSE(c.nitroCaution->IsStart());
    EXPECT_EQ(c.nitroManager->remaining, 3);  // the burn is counted at its end
    m_game->m_info2DMeter.bNitroOn = 0;
    Frame(c);
    EXPECT_EQ(c.nitroManager->remaining, 2);
    Drive(c, 900, 800, 1);
    EXPECT_EQ(m_sound.Count(116), 1);  // checked once a race
}

TEST_F(RaceConsoleTest, FinishVoiceFollowsTheGoalVoice) {
    for (int place : {0, 1, 9}) {
        SCOPED_TRACE(place);
        m_sound = nsTest::stSoundLog{};
        m_sound.playTime[237] = 40;
        m_game->m_playResult.nPlace = place;
        clRaceConsole c;
        Start(c);
        c.SetGoal();
        c.SetGoalResultPosition();
        Frames(c, 60);
        const int goal = m_sound.FrameOf("play", 237);
        ASSERT_GE(goal, 0);
        int voice = -1, at = -1;
        for (const auto& call : m_sound.calls)
            if (call.what == "play" && call.id >= 256 && call.id <= 259) voice = call.id, at = call.frame;
        if (place == 0) {
            EXPECT_TRUE(voice == 256 || voice == 257) << voice;
        } else {
            EXPECT_TRUE(voice == 258 || voice == 259) << voice;
        }
        EXPECT_GE(at - goal, 40);
        EXPECT_EQ(m_sound.FrameOf("ready", 9), goal);
        // The finish shows, the meter and the time counter do not.
        const std::vector<int> shown = Images();
        EXPECT_NE(std::find(shown.begin(), shown.end(), 123 + std::min(place, 7)), shown.end());
    }
}

TEST_F(RaceConsoleTest, AfterTimeUpOnlyTheTimeCounterDraws) {
    clRaceConsole c;
    Start(c);
    c.SetTimeUp();
    Frames(c, 50);
    EXPECT_EQ(m_sound.Count(238), 1);
    const std::vector<int> rows = Rows();
    ASSERT_FALSE(rows.empty());
    for (int r : Rows()) EXPECT_TRUE(r >= 132 && r <= 180) << r;  // rows of the time counter only
}

TEST_F(RaceConsoleTest, TheAttractDemoIsSilentAndDrawsNoParts) {
    m_game->m_attractDemo = true;
    m_game->m_info2DMeter.nNitroNum = 3;
    Race(1000, 100, {500, 3000, 3000, 3000, 3000, 3000, 3000});
    clRaceConsole c;
    Start(c);
    Drive(c, 1000, 850, 1);
    c.SetGoal();
    Frames(c, 60);
    // The intro's effects play regardless; no voice and no music.
    for (int id : m_sound.Played()) EXPECT_TRUE(id == 34 || id == 39 || id == 237) << id;
    EXPECT_EQ(m_sound.FrameOf("ready", 5), -1);
    EXPECT_TRUE(c.nitroCautionChecked);  // the check still runs
    EXPECT_EQ(m_sprites.getDrawCount(), 0);
}

TEST_F(RaceConsoleTest, PositionIsCountedFromTheDistances) {
    const float X = FLT_MAX, N = std::numeric_limits<float>::quiet_NaN();
    struct stCase {
        float mine;
        std::vector<float> ghosts;
        int position;
    } cases[] = {
        {1000, {900, 1100, 1000, X, X, X, X}, 1},  // a tie is not ahead; empty slots never are
        {1000, {10, 20, 30, 40, 50, 60, 70}, 7},
        {X, {10, 20, 30, 40, 50, 60, 70}, 0},  // no time keeper
        {1000, {N, 2000, 3000, 4000, 5000, 6000, 7000}, 0},
    };
    for (const stCase& k : cases) {
        Race(k.mine, 100, k.ghosts);
        EXPECT_EQ(nsRaceConsole::RacePosition(), k.position) << k.mine;
    }
    // The display takes the count: from 2nd to 1st while racing.
    Race(1000, 100, {900, 3000, 3000, 3000, 3000, 3000, 3000});
    clRaceConsole c;
    Start(c);
    EXPECT_EQ(c.rankPrev, 1);
    m_game->m_info2DPlay.fDistance[4] = 1100;
    Frame(c);
    EXPECT_EQ(c.rankPrev, 0);
}

TEST_F(RaceConsoleTest, AFullRaceFrameFitsTheDefaultManager) {
    for (int i = 4; i <= 10; ++i) m_game->m_player[i].m_carEntered = true;
    for (int i = 1; i <= 3; ++i) {  // three more present entries: ten rivals
        clGame::SetStGamePlayer(&m_game->m_player[i], GAME_PLAYER_GHOST);
        m_game->m_player[i].m_carEntered = true;
    }
    Race(1000, 100, {1010, 1020, 1030, 1040, 1050, 1060, 1070});
    m_game->m_info2DPlay.bPresent[1] = m_game->m_info2DPlay.bPresent[2] = m_game->m_info2DPlay.bPresent[3] = 1;
    for (int i = 1; i <= 3; ++i) m_game->m_info2DPlay.fDistance[i] = 1000.0f + 5 * i;
    m_game->m_info2DSign.nSign = 11;
    clRaceConsole c;
    c.StartReadySet();  // the intro plays
    for (clRivalMarkerBack* m : c.rivalBack->markers) m->SetAlpha(256), m->SetLenZ(-100);
    for (int k = 0; k < 12; ++k) c.playerPhoto->UpRank(0), c.playerPhoto->Update();
    c.nitroCaution->Start();
    c.spurtKeep->anime->setAnime(4, 0, 180, 1);
    c.feetCountdown = true;
    Frame(c);
    EXPECT_EQ(c.playerPhoto->particles->LiveCount(), 60);
    int markers = 0;
    for (int id : Images()) markers += id >= 2328 && id <= 2337;
    EXPECT_GE(markers, 10);  // a photo for each of the ten rivals behind
    EXPECT_GT(m_sprites.getDrawCount(), 100);
    EXPECT_LT(m_sprites.getDrawCount(), 512);  // nothing refused
}

TEST_F(RaceConsoleTest, RecordsOutOfRangeNeverCrash) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {FLT_MAX, -FLT_MAX, nan, inf, -inf, 1e30f, -1e30f}) {
        Race(v, v, {v, v, v, v, v, v, v});
        m_game->m_info2DMeter.fKmh = m_game->m_info2DMeter.fMph = v;
        m_game->m_info2DMeter.fRev = v;
        m_game->m_info2DMeter.nGear = int(std::isfinite(v) ? 99 : -99);
        m_game->m_info2DSign.nSign = 1000;
        clRaceConsole c;
        Start(c);
        Frames(c, 30);
        c.SetGoal();
        Frames(c, 5);
        EXPECT_EQ(c.timePrev, std::max(0, nsRaceConsole::Trunc(v))) << v;
    }
}

}  // namespace
