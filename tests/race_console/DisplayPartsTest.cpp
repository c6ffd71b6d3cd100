// The display parts over the generated HUD animations: calls in, the clips,
// frames and atlas rows that come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/ghost/GhostManager.h"
#include "testmode/TestMode.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/Nitro.h"
#include "race_console/PixcamPos.h"
#include "race_console/PlayerPixcam.h"
#include "race_console/RaceFinish.h"
#include "race_console/RemainDistance.h"
#include "race_console/Sign2D.h"
#include "race_console/TachoMeter.h"
#include "race_console/TimeUpCount.h"

namespace {

using nsTest::clConsoleTest;

class DisplayPartsTest : public clConsoleTest {
protected:
    template <class Part>
    void Show(Part& p) {
        m_sprites.begin();
        p.Draw();
        m_sprites.end();
    }
};

TEST_F(DisplayPartsTest, MeterDigitsAreClampedAndGearsHeld) {
    clTachoMeter meter(1);
    const struct {
        float mph;
        std::vector<int> rows;  // hundreds, tens, units: digits 0..9 are rows 201..210
    } speeds[] = {
        {0, {201, 201, 201}}, {45.9f, {201, 205, 206}}, {999, {210, 210, 210}},
        {1234, {210, 204, 205}},  // the hundreds place is clamped, not wrapped
        {-5, {201, 201, 201}},
    };
    for (const auto& s : speeds) {
        m_game->m_info2DMeter.fMph = s.mph;
        meter.Update();
        Show(meter);
        EXPECT_EQ(Rows(201, 210), s.rows) << s.mph;
    }
    const struct {
        int gear, row;
    } gears[] = {{0, 218}, {-3, 218}, {2, 219}, {4, 221}, {9, 221}};
    for (const auto& g : gears) {
        meter.ChangeGear(g.gear);
        Show(meter);
        EXPECT_EQ(Rows(218, 221), std::vector<int>{g.row}) << g.gear;
    }
    // The rev lamp loops the lamp segment until the goal.
    m_game->m_info2DMeter.bRevLamp = 1;
    meter.Update();
    EXPECT_EQ(meter.meterAnime->getMode(), 6);
    meter.Goal();
    m_game->m_info2DMeter.bRevLamp = 0;
    meter.Update();
    EXPECT_EQ(meter.meterAnime->getMode(), 5);
}

TEST_F(DisplayPartsTest, KilometreSettingShowsKmhAndMetres) {
    for (int units : {0, 1}) {
        std::unique_ptr<clTestMode> store(new clTestMode);
        store->m_units = uint8_t(units);
        m_game->m_info2DMeter.fKmh = 200, m_game->m_info2DMeter.fMph = 124;
        m_game->m_info2DPlay.fMyDistance = 500;
        clTachoMeter meter(1);
        meter.Update();
        Show(meter);
        EXPECT_EQ(Rows(211, 212), std::vector<int>{units ? 212 : 211}) << units;
        EXPECT_EQ(Rows(201, 210), units ? (std::vector<int>{203, 201, 201}) : (std::vector<int>{202, 203, 205}));
        clRemainFt ft;
        ft.SetAnime(6, 0, 30);
        ft.Update();
        EXPECT_EQ(ft.value, units ? 500 : 1640) << units;  // whole metres, or feet
        ft.Update();
        Show(ft);
        EXPECT_EQ(Rows(233, 234), std::vector<int>{units ? 234 : 233}) << units;
    }
}

TEST_F(DisplayPartsTest, TimeCounterRunsDownToZero) {
    clTimeUpCount t;
    const struct {
        int seconds;
        std::vector<int> rows;  // digits are rows 154..163; a blank place draws nothing
    } steps[] = {
        {120, {155, 156, 154}}, {100, {155, 154, 154}}, {99, {163, 163}},
        {10, {155, 154}},       {9, {163}},             {0, {154}},
    };
    for (const auto& s : steps) {
        t.SetTime(s.seconds);
        t.Update();
        Show(t);
        EXPECT_EQ(Rows(154, 163), s.rows) << s.seconds;
    }
    t.TimeUp();
    for (int i = 0; i < 45; ++i) t.Update();
    EXPECT_EQ(t.anime->getMode(), 6);  // the time-up loop
    EXPECT_GE(t.anime->getFrame(), 240);
}

TEST_F(DisplayPartsTest, PositionShowsTheNeighbouringPlaceOnAChange) {
    clPixcam_Pos p(3);
    Show(p);
    EXPECT_EQ(Rows(133, 140), std::vector<int>{136});  // "4"
    // A change starts on the previous place and stops on the new one alone: the
    // clip holds its last frame until the next change, so a place drawn over
    // the previous one would stay so.
    const struct {
        const char* call;
        int position;
        int previous, next;  // rows of the two places
        int first;
    } cases[] = {
        {"up", 0, 134, 133, 121},  // from 2nd to 1st, whatever the old place
        {"down", 5, 137, 138, 151},
        {"down", 12, 140, 140, 151},  // 8th at most
        {"up", -4, 133, 133, 121},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.call) + " " + std::to_string(k.position));
        if (std::string(k.call) == "up")
            p.UpRank(k.position);
        else
            p.DownRank(k.position);
        p.Update();
        Show(p);
        EXPECT_EQ(Rows(133, 140), std::vector<int>{k.previous});
        EXPECT_EQ(p.anime->getFrame(), k.first + 1);  // one update into the clip
        for (int f = 0; f < 30; ++f) p.Update();
        Show(p);
        EXPECT_EQ(Rows(133, 140), std::vector<int>{k.next}) << "the clip's last frame";
        EXPECT_EQ(Rows(141, 148), std::vector<int>{k.next + 8}) << "its suffix";
    }
}

TEST_F(DisplayPartsTest, SkillGradeFramesOnlyForGradesOneToEight) {
    for (int grade : {0, 3, 8, 9, 200, -1}) {
        SCOPED_TRACE(grade);
        stGhostPinPlayerData record;
        record.Init();
        int8_t pin[12];
        for (int i = 0; i < 12; ++i) pin[i] = int8_t(i % 10), record.m_pin[i] = tdPinDigit(i % 10);
        record.m_trail[0].m_skill = decltype(record.m_trail[0].m_skill)(grade);
        clGhostManager db;
        ASSERT_TRUE(db.addPinPlayerData(record));
        clGame::SetStGamePlayerPinCode(&m_game->m_player[0], pin);
        clPixcam_Pos pos(0);
        clPlayerPixcam photo(0);
        // The record type bounds what it holds; the panel takes only 1..8 of that.
        const int held = int(record.m_trail[0].m_skill);
        const int expect = held >= 1 && held <= 8 ? 323 + held : 198;
        Show(pos);
        EXPECT_EQ(Rows(198, 198).size() + Rows(324, 331).size(), 1u);
        EXPECT_EQ(Rows(324, 331), expect == 198 ? std::vector<int>{} : std::vector<int>{expect});
        Show(photo);
        EXPECT_EQ(Rows(324, 331), expect == 198 ? std::vector<int>{} : std::vector<int>{expect});
    }
}

TEST_F(DisplayPartsTest, PhotoSparksAt60And30FramesPerSecond) {
    clPlayerPixcam photo(0);
    photo.UpRank(0);
    // 5 at once, then 3 on each of the next 8 updates.
    EXPECT_EQ(photo.particles->LiveCount(), 5);
    for (int i = 0; i < 8; ++i) photo.Update();
    EXPECT_EQ(photo.particles->LiveCount(), 29);
    photo.DownRank(0);  // ends the emission; live sparks fly on and fade
    photo.Update();
    EXPECT_EQ(photo.particles->LiveCount(), 29);
    for (int i = 0; i < 60; ++i) photo.Update();
    EXPECT_EQ(photo.particles->LiveCount(), 0);
}

TEST_F(DisplayPartsTest, RemainingDistanceDigitsAndMarks) {
    clRemainFt ft;
    const struct {
        float metres;
        int digit, value;
    } feet[] = {{1000, 0, 3280}, {100, 1, 328}, {10, 2, 32}, {2, 3, 6}, {-5, 3, 0}, {FLT_MAX, 0, 9999}};
    for (const auto& f : feet) {
        m_game->m_info2DPlay.fMyDistance = f.metres;
        ft.Update();
        EXPECT_EQ(ft.GetDigit(), f.digit) << f.metres;
        EXPECT_EQ(ft.value, f.value) << f.metres;
    }
    clRemainMile mile;
    const struct {
        int n, shown, first;
    } marks[] = {{12, 9, 380}, {3, 3, 380}, {1, 1, 500}, {-1, 0, 500}};
    for (const auto& m : marks) {
        mile.SetAnime(4, 380, 10, m.n);
        EXPECT_EQ(mile.miles, m.shown);
        EXPECT_EQ(mile.anime->getFrame(), m.first);
    }
    // Kilometre marks: 5 and 3 announced, 4 not (and hidden).
    m_game->m_info2DPlay.fMyDistance = 5500;
    clRemainKiloMeter km;
    const struct {
        float metres;
        bool sound, visible;
    } kms[] = {{4900, true, true}, {3900, false, false}, {2900, true, true}};
    for (const auto& k : kms) {
        km.showing = false;
        m_sound.calls.clear();
        m_game->m_info2DPlay.fMyDistance = k.metres;
        km.UpdateKilo(true);
        EXPECT_EQ(m_sound.Count(38), k.sound ? 1 : 0) << k.metres;
        EXPECT_EQ(km.visible, k.visible) << k.metres;
    }
}

TEST_F(DisplayPartsTest, SignBeepsPerGroup) {
    clSign2D sign;  // settings 10, 110, 210, 310 from the generated table
    const struct {
        int sign;
        int beeps;  // over the segment
    } cases[] = {{9, 1}, {5, 3}, {1, 4}, {0, 0}, {15, 0}, {-2, 0}};
    for (const auto& k : cases) {
        m_sound.calls.clear();
        sign.SetSign(k.sign);
        for (int i = 0; i < 100; ++i) sign.Update();
        EXPECT_EQ(m_sound.Count(37), k.beeps) << k.sign;
    }
    m_sound.calls.clear();
    sign.SetSign(11);  // the exclamation sign loops and then repeats its close
    for (int i = 0; i < 200; ++i) sign.Update();
    EXPECT_GE(m_sound.Count(37), 4);
    EXPECT_GE(sign.anime->getFrame(), 360);
}

TEST_F(DisplayPartsTest, NitroWalkOfThreeNitros) {
    clNitroManager n;
    for (int i = 0; i < 61; ++i) n.Update();
    auto states = [&] {
        std::vector<int> s;
        for (clNitro* b : n.bottles) s.push_back(b ? b->index : -1);
        return s;
    };
    const struct {
        std::vector<int> start, end;
        int remaining;
    } walk[] = {
        {{1, 1, 0}, {4, 4, 3}, 2},
        {{1, 0, 2}, {4, 3, 5}, 1},
        {{0, 2, 2}, {3, 5, 5}, 0},
    };
    for (const auto& w : walk) {
        n.StartNitro();
        EXPECT_EQ(states(), w.start);
        for (int i = 0; i < 40; ++i) n.Update();
        n.EndNitro();
        EXPECT_EQ(states(), w.end);
        EXPECT_EQ(n.remaining, w.remaining);
        for (int i = 0; i < 40; ++i) n.Update();
    }
    n.StartNitro();  // none left
    EXPECT_EQ(states(), walk[2].end);

    // A count of 7 shows three bottles.
    m_game->m_configPlay.MyCar.nNitroSwitch = 7;
    clNitroManager seven;
    EXPECT_EQ(seven.count, 3);
    EXPECT_NE(seven.bottles[2], nullptr);
}

TEST_F(DisplayPartsTest, FinishPositionNinthShowsEighth) {
    clRaceFinishPosition p;
    Show(p);
    EXPECT_EQ(m_sprites.getDrawCount(), 0);  // hidden before the goal
    for (int place : {9, 0, 3}) {
        m_game->m_playResult.nPlace = place;
        p.Goal();
        p.Update();
        Show(p);
        const std::vector<int> shown = Images();
        const int want = 123 + std::min(place, 7);
        EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end()) << place;
    }
    // The place then stands at the top for the rest of the finish camera,
    // leaving the middle of the screen (the car) clear.
    for (int f = 0; f < 120; ++f) p.Update();
    Show(p);
    ASSERT_GT(m_sprites.getDrawCount(), 0);
    for (int i = 0; i < m_sprites.getDrawCount(); ++i) {
        const auto& e = *m_sprites.getDrawEntry(i);
        EXPECT_LT(std::max(e.corner[0][1], e.corner[2][1]), 200.0f) << "image " << e.image;
    }
}

}  // namespace
