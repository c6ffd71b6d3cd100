// The entry list's steps on their own (no entrants, so no cars): the hold
// before the show, the show's length at both frame rates, the shutter's two
// cues, the link-failure flag of a battle partner that never arrives, the
// ghost log and the projection centre; the race cars of the resource
// holder, shown and left to it; and each entrant's badge, photo and window
// highlight.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "audio/SNDCallLog.h"
#include "common/Locale.h"
#include "common/SpriteManager.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarResourceManager.h"
#include "seq/AttractFixture.h"
#include "seq/entrylist/EntryListCarDisp.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"
#include "seq/util/menu/racer_list/RacerList.h"

namespace {

// Runs the entry list screen as a fiber on the attract bed, with generated car material, menu and
// entry list data in the test's own directory. StepFrames plays the screen to its end and tells
// how long each step lasted; the tests that need a moment inside the screen create the fiber
// themselves.
class SeqWaitRivalCarAndEntryListTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(true);
        // A skip or fatal failure inside SetUpBed only leaves that call, so it is asked for here
        // before anything uses the bed.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w :
             {"csv/load_csv/seq_car_mat", "anime/resource/menu_widgets", "anime/resource/entry_list"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        ApplyFrameBufferObjectOverrides(1280, 720, 1280, 720, false, 0);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
    }
    // This runs even when SetUp gave up early, hence the test of m_app. The fibers are killed
    // while the app still exists, and the base class goes last.
    void TearDown() override {
        if (m_app) KillAll();
        m_app.reset();
        m_targets.reset();
        nsTest::clAttractTest::TearDown();
    }
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    // Frames spent in each step until the screen ends (or `limit` frames).
    std::map<int, int> StepFrames(int limit) {
        // Steps the screen never reaches get no key, so a caller's at() throws and fails the test
        // instead of reading a zero.
        std::map<int, int> frames;
        auto* f = m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
        // An ASSERT cannot be used in a function that returns a value, so the null fiber is
        // reported here and an empty map goes back.
        EXPECT_NE(f, nullptr);
        if (!f) return frames;
        // A frame counts for the step the fiber was parked in when it began.
        for (int i = 0; i < limit && LiveFibers() > 0; ++i) {
            // The step is read before the frame runs: once the last frame has ended the fiber, f
            // may no longer be used, and the LiveFibers check stops the loop first.
            ++frames[f->GetStep()];
            Step();
        }
        return frames;
    }
};

TEST_F(SeqWaitRivalCarAndEntryListTest, SinglePlayHoldsSixteenFramesAndShows112AtEitherRate) {
    // Both rates run on the same app, one after the other, so the draw flag and the sound log are
    // set afresh for each.
    for (int rate : {60, 30}) {
        clAppSystem::getInstance()->setFrameRate(rate);
        m_app->m_draw = true;
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        const std::map<int, int> frames = StepFrames(5000);
        nsAudio::nsSNDCallLog::SetRecording(false);
        // The shutter's close and its word, once each while it plays.
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(27)"), 1) << rate;
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(24)"), 1) << rate;
        // The hold and the show are expected to last the same number of frames at 60 and at 30,
        // while the end step below scales: 30 * 60 / 60 = 30 frames at 60, and 30 * 60 / 30 = 60
        // at 30.
        EXPECT_EQ(frames.at(3), clSeqWaitRivalCarAndEntryListThread::HOLD_COUNTDOWN) << rate;
        EXPECT_EQ(frames.at(4), clSeqWaitRivalCarAndEntryListThread::SHOW_FRAMES) << rate;
        // menu_param's 30 end frames at the 60 Hz factor of the rate.
        EXPECT_EQ(frames.at(7), 30 * 60 / rate) << rate;
        EXPECT_EQ(m_app->m_next_seq, 0);
        EXPECT_EQ(int(m_game->m_scene), 19);
        Step(3);
        EXPECT_TRUE(m_app->m_draw) << "set again when the screen goes";
    }
}

TEST_F(SeqWaitRivalCarAndEntryListTest, PartnerThatNeverArrivesRaisesTheLinkFailure) {
    // 30 seconds' worth of frames, at a low rate to keep the test short.
    clAppSystem::getInstance()->setFrameRate(10);
    // Bits 0 and 1 put two cabinets in the battle, but nothing here ever supplies a partner's
    // data.
    m_game->m_battlePcbBits = 0x3;
    auto* f = m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
    ASSERT_NE(f, nullptr);
    int held = 0;
    // Ends when the hold is left, when the failure is raised, or after 5000 held frames, so a
    // missing timeout cannot hang the test.
    while (f->GetStep() <= 3 && !m_app->m_link_force_error && held < 5000) {
        Step();
        // Counted after the frame and only in step 3, so the steps before the hold do not add to
        // the time.
        if (f->GetStep() == 3) ++held;
    }
    EXPECT_EQ(f->GetStep(), 3) << "still holding";
    // At 10 frames a second the 30 seconds are 300 frames; the flag has to come at the 301st or
    // 302nd held one.
    EXPECT_GT(held, 30 * 10);
    EXPECT_LE(held, 30 * 10 + 2);
    EXPECT_TRUE(m_app->m_link_force_error);
}

// A clock stopped at 4 March 2026, 09:08:07. tm counts years from 1900 and months from 0, and
// timegm reads the fields as UTC, so the value does not depend on the machine's time zone.
unsigned long long FixedClock() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 9;
    t.tm_min = 8;
    t.tm_sec = 7;
    return static_cast<unsigned long long>(timegm(&t));
}

TEST_F(SeqWaitRivalCarAndEntryListTest, GhostLogWritesTheDumpAndTheEntrantList) {
    // Set before the screen is created, because the file name and the dates in the log come from
    // it. The setting is static, so it is cleared again below for the tests that follow.
    clLocale::setSystemClock(FixedClock);
    m_config->USE_GHOST_LOG = true;
    // Not named again, but kept alive until the test ends.
    auto manager = std::make_unique<clGhostManager>();
    auto ghost = std::make_unique<clGhost>();
    // Counted from 0 here and from 1 in the text, which expects "PCB ID : 2".
    m_game->m_pcbId = 1;
    m_game->m_mode = GAME_MODE_BATTLE;
    m_game->m_course = enGameCourseId(2);
    // Entry 0 the own PIN player, 1 a partner, 2 an entrant the list leaves out,
    // 4 and 6 ghosts (the second's slot is free), 5 of no listed type.
    const int kinds[clGame::kPlayerNum] = {1, 3, 0, 0, 6, 7, 6, 0, 0, 0, 0};
    for (int e = 0; e < clGame::kPlayerNum; ++e) m_game->m_player[e].m_kind = enGamePlayer(kinds[e]);
    m_game->m_pinLoaded = true;
    stGhostPinPlayerData& pin = m_game->GetPinPlayerData();
    // Printed as PPL-1-000042: the last argument comes first, then the number padded to six
    // digits.
    pin.m_header.m_id = clGhostId(clGhostId::PPL, 42, 1);
    pin.m_history.m_date.set(clDateTime(2025, 12, 31, 23, 58, 9, 0, 0));
    pin.m_trail[1].m_skill = 6;
    stGhostExtract slot;
    // The slot gets no date, and the expected text gives entry 4 the stopped clock's time instead.
    slot.m_pcb = 0;
    slot.m_db = GHOST_DB_NON_PIN;
    slot.m_type = GHOST_TYPE_NON_PIN_DB;
    slot.m_id = clGhostId(clGhostId::NPL, 7, 3);
    slot.m_skill = 4;
    ASSERT_TRUE(ghost->SetExtract(0, &slot));
    // With no ghost in its slot, entry 6 is listed with its player kind alone, without file name,
    // date or skill.
    ghost->ExtractClear(1);

    auto* f = m_app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>();
    ASSERT_NE(f, nullptr);
    // No frame is stepped in between, so creating and killing the fiber must be enough to write
    // both files.
    KillAll();
    clLocale::setSystemClock(nullptr);

    const std::string stem = m_dir.file("save1/tmp/ghost-2026-03-04-09-08-007-000-000-No0");
    // The closing tag shows that the workbook was written to its end.
    EXPECT_NE(nsTest::ReadFile(stem + ".xml").find("</Workbook>"), std::string::npos);
    const std::string now = "生成日：2026-03-04-09-08-007 \n";
    // The whole text is compared, so the order of entries, the spaces before the line ends, the
    // mix of wide and plain colons and the seconds padded to three digits (007, 009) all count.
    EXPECT_EQ(nsTest::ReadFile(stem + ".txt"),
              "Date : 2026-03-04-09-08-007-000-000\n"
              "Play Count : 0\n"
              "PCB ID : 2\n"
              "Mode : Battle\n"
              "Course : London\n"
              "[エントリー番号 : 0]\n"
              "プレイヤー種類 :USER\n"
              "分身種類 :---\n"
              "ファイル名：PPL-1-000042\n"
              "生成日：2025-12-31-23-58-009 \n"
              "スキル値 : 6 \n"
              "\n"
              "[エントリー番号 : 1]\n"
              "プレイヤー種類 :PCBID_2\n"
              "\n"
              "[エントリー番号 : 4]\n"
              "プレイヤー種類 :TARGET\n"
              "分身種類 :NO PIN\n"
              "ファイル名：NPL-3-000007\n" +
                  now +
                  "スキル値 : 4 \n"
                  "\n"
                  "[エントリー番号 : 6]\n"
                  "プレイヤー種類 :TARGET\n"
                  "\n");
}

TEST_F(SeqWaitRivalCarAndEntryListTest, RaceCarsOfTheResourceHolderAreShownAndNotFreed) {
    std::string error;
    for (const char* w : {"csv/car", "model/car"})
        ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    // Entries 0 and 4 have race cars; entry 5 has none and gets a menu car.
    for (int e : {0, 4, 5}) {
        clGame::SetStGamePlayer(&m_game->m_player[e], e == 0 ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST);
        // Gives cars 2, 3 and 4 to entries 0, 4 and 5. Both race cars below are built from car 2
        // all the same, as the test compares pointers and not models.
        clGame::SetStGamePlayerCarId(&m_game->m_player[e], enGameCarId(2 + e % 3));
    }
    // Declared outside the inner block so that it outlives the menu; the checks after the block
    // look at its cars once the menu is destroyed.
    clCarResourceManager holder;
    clCarConstructParam p;
    p.SetCarId(enGameCarId(2));
    p.SetScreenEnv(true);
    clCarDisp2* race[2] = {holder.CreateCarDisp(enGameEntry(0), p, false),
                           holder.CreateCarDisp(enGameEntry(4), p, false)};
    ASSERT_NE(race[0], nullptr);
    ASSERT_NE(race[1], nullptr);
    {
        const clMatrix44f camera;
        nsSeqWaitRivalCarAndEntryList::cl2DMenuForCarDisp menu(
            camera, nsSeqWaitRivalCarAndEntryList::stRacerListParam{});
        // The menu packs its cars: entries 0, 4 and 5 take places 0, 1 and 2, and the unused
        // entries between them leave no gap.
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(menu.cars[i], nullptr) << i;
            EXPECT_EQ(menu.cars[i]->car, race[i]) << i;
            EXPECT_FALSE(menu.cars[i]->carOwned) << i;
        }
        ASSERT_NE(menu.cars[2], nullptr);
        ASSERT_NE(menu.cars[2]->car, nullptr);
        // carOwned separates the car the menu made itself from the two it borrowed.
        EXPECT_TRUE(menu.cars[2]->carOwned);
        EXPECT_EQ(menu.cars[3], nullptr);
        for (int i = 0; i < 3; ++i) menu.cars[i]->Update();
    }
    // Still the holder's, whole (a freed car would fault here under the sanitizers).
    EXPECT_EQ(holder.GetCarDisp(enGameEntry(0)), race[0]);
    EXPECT_EQ(holder.GetCarDisp(enGameEntry(4)), race[1]);
    for (clCarDisp2* c : race) EXPECT_NE(c->GetBodyModel(clCarDispInterface::LOD_LOW), nullptr);
}

TEST_F(SeqWaitRivalCarAndEntryListTest, BadgesPhotosAndTheHighlightedWindowByEntry) {
    std::string error;
    for (const char* w : {"csv/car", "model/car"})
        ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    m_game->m_pcbId = 1;
    // Entry 0 a partner, 1 this cabinet's own, 4 a ghost that is no mate and
    // 5 one in the PIN player's mate list.
    const struct {
        // Images the icon must and must not draw. One follows the entry number, 2327 + entry
        // (entry 5: 2332); 763 and 1210 are what sets the mate apart from the other ghost.
        int entry, kind;
        std::vector<int> shown, absent;
    } cases[] = {
        {0, 2, {353, 759, 2327}, {1206, 1207, 763}},
        {1, 1, {354, 760, 1207, 2328}, {1206, 763}},
        {4, 6, {2331}, {353, 354, 759, 760, 763, 1210, 1206, 1207}},
        {5, 6, {763, 1210, 2332}, {353, 354, 759, 760, 1206, 1207}},
    };
    auto ghost = std::make_unique<clGhost>();
    for (int k = 0; k < 2; ++k) {
        stGhostExtract slot;
        slot.m_pcb = 0;
        slot.m_db = GHOST_DB_PIN;
        slot.m_type = GHOST_TYPE_PIN_DB;
        slot.m_id = clGhostId(clGhostId::PPL, 70 + k, 1);
        ASSERT_TRUE(ghost->SetExtract(k, &slot));
    }
    m_game->m_pinLoaded = true;
    m_game->GetPinPlayerData().m_header.m_id = clGhostId(clGhostId::PPL, 42, 1);
    // Equal to the id in slot 1 (70 + 1), which makes entry 5 the mate, while slot 0's 70 matches
    // nothing. Position 3 means the search has to go past the first mate.
    m_game->GetPinPlayerData().m_mate[3] = clGhostId(clGhostId::PPL, 71, 1);
    for (const auto& c : cases) clGame::SetStGamePlayer(&m_game->m_player[c.entry], enGamePlayer(c.kind));
    const clMatrix44f camera;
    // The constructor fills the cars, which are tested below without an Update, so players, slots
    // and mates have to be in place by now.
    nsSeqWaitRivalCarAndEntryList::cl2DMenuForCarDisp menu(camera,
                                                           nsSeqWaitRivalCarAndEntryList::stRacerListParam{});
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        ASSERT_NE(menu.cars[i], nullptr) << c.entry;
        // Ties the place in the menu to the row of the table; the rows must stay in entry order.
        ASSERT_EQ(menu.cars[i]->entry, c.entry);
        clRacerIcon& icon = *menu.cars[i]->icon;
        icon.Update();
        icon.Draw();
        std::set<int> images;
        // An icon may have a sprite manager of its own; otherwise its sprites are looked for in
        // the default one.
        const clSpriteManager* sm =
            icon.spriteManager ? icon.spriteManager.get() : clSpriteManager::getDefault();
        ASSERT_NE(sm, nullptr);
        // A set, so an image drawn several times counts once and count() is 0 or 1.
        for (int k = 0; k < sm->getDrawCount(); ++k) images.insert(sm->getDrawEntry(k)->image);
        std::string all;
        for (int im : images) all += std::to_string(im) + " ";
        for (int im : c.shown)
            EXPECT_EQ(images.count(im), 1u) << "entry " << c.entry << " lacks " << im << ": " << all;
        for (int im : c.absent) EXPECT_EQ(images.count(im), 0u) << "entry " << c.entry << " shows " << im;
    }
}

// The centre is 2 * place / size - 1, from -1 at one edge to 1 at the other: 320 of 1280 gives
// -0.5. The place loses its fraction first, so 960.7 counts as 960 and gives exactly 0.5, and a
// size of 0 gives 0 instead of a division by zero.
TEST(EntryListProjectionCentre, ScreenPlaceToCentre) {
    struct {
        float place;
        int size;
        float centre;
    } const cases[] = {{0, 1280, -1.0f},     {640, 1280, 0.0f}, {1280, 1280, 1.0f}, {320, 1280, -0.5f},
                       {960.7f, 1280, 0.5f}, {180, 720, -0.5f}, {100, 0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(nsSeqWaitRivalCarAndEntryList::ProjectionCentre(c.place, c.size), c.centre)
            << c.place << " of " << c.size;
}

}  // namespace
