// The select menu's flow with scripted sub-screens: the ten-key interrupt
// and the first key it hands over, where a PIN entry leads, the parts written
// at the end, and a sub-screen that could not be built. Also the car
// selection's countdowns and the rule screen's page order on the real screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/SNDCallLog.h"
#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "race_console/RaceConsole.h"
#include "seq/AttractFixture.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/select/BadRecords.h"
#include "seq/select/SelectInput.h"
#include "seq/select/SelectStage.h"
#include "seq/select/SelectTables.h"
#include "seq/select/SeqCarSelect.h"
#include "seq/select/SeqGameRuleSingle.h"
#include "seq/select/SeqSelectMenu.h"
#include "seq/select/SeqStageSelect.h"
#include "system/FiberControl.h"
#include "system/Graphics.h"

namespace {

std::vector<std::string>* g_log = nullptr;

// A sub-screen that logs its run, acts on a frame and ends after `frames`.
class clScripted : public clFiber {
public:
    clScripted(std::string name, int frames, std::function<void(int)> act)
        : m_name(std::move(name)), m_frames(frames), m_act(std::move(act)) {}
    void Run(void*) {
        if (g_log) g_log->push_back(m_name);
        for (int f = 0; f < m_frames; ++f) {
            if (m_act) m_act(f);
            Yield();
        }
    }
    std::string m_name;
    int m_frames;
    std::function<void(int)> m_act;
};

class SeqSelectMenuTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(m_withGL);
        std::string error;
        for (const char* w : {"anime/resource/menu_widgets", "anime/resource/select_screens"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        g_log = &m_log;
        m_ghosts = std::make_unique<clGhostManager>();
        nsSeqSelectMenu::ResetSubScreens();
        nsSeqSelect::SetInputSource([this] {
            nsSeqSelect::stInput in;
            if (m_frame == m_keyFrame) in.pinKeys = m_keys;
            return in;
        });
    }
    void TearDown() override {
        KillAll();
        nsSeqSelect::SetInputSource(nullptr);
        nsSeqSelectMenu::ResetSubScreens();
        g_log = nullptr;
        m_ghosts.reset();
        clAttractTest::TearDown();
    }

    clFiber* Make(const std::string& name, int frames, std::function<void(int)> act = nullptr) {
        clFiber* f = m_app->CreateFiber<clScripted>(name, frames, std::move(act));
        if (f) f->Suspend();
        return f;
    }

    // Binds scripted sub-screens: the car selection sets scene `carScene` on
    // its fifth frame; the PIN entry marks a registered PIN when asked.
    void Script(int carScene, bool registered) {
        nsSeqSelectMenu::stSubScreens& s = nsSeqSelectMenu::SubScreens();
        s.withGL = false;
        s.carSelect = [this, carScene](bool colourOnly) {
            return Make(colourOnly ? "colour" : "car", 120, [this, carScene](int f) {
                if (f == 5) clGame::getInstance()->m_scene = static_cast<enGameScene>(carScene);
                m_heldInCarChoice = m_heldInCarChoice || clGame::getInstance()->m_stageHold;
            });
        };
        s.stageSelect = [this] { return Make("course", 120); };
        s.pinInput = [this, registered] {
            return Make("pin", 10, [registered](int f) {
                if (f == 9 && registered) clGame::getInstance()->m_pinRegisteredEntered = true;
            });
        };
        s.setPinChar = [this](clFiber*, signed char key) { m_firstKey = key; };
        s.profile = [this] { return Make("profile", 10); };
    }

    // Runs the select menu to its end (draws included); false when it did not end.
    bool RunMenu() {
        clSeqSelectMenuThread* menu = m_app->CreateFiber<clSeqSelectMenuThread>();
        if (!menu) return false;
        for (m_frame = 0; m_frame < 5000; ++m_frame) {
            if (menu->IsKilled()) return true;
            m_app->Run();
            if (menu->IsKilled()) continue;
            if (m_beforeDraw) m_beforeDraw(*menu);
            menu->Draw();
            if (m_afterDraw) m_afterDraw(*menu);
        }
        return false;
    }

    stGamePlayer& Own() { return m_game->m_player[0]; }
    void SetOwnPin(const int8_t (&pin)[12]) { clGame::SetStGamePlayerPinCode(&Own(), pin); }

    bool m_withGL = false;
    std::function<void(clSeqSelectMenuThread&)> m_beforeDraw, m_afterDraw;
    std::unique_ptr<clGhostManager> m_ghosts;
    std::vector<std::string> m_log;
    int m_frame = 0, m_keyFrame = -1;
    uint32_t m_keys = 0;
    signed char m_firstKey = 99;
    bool m_heldInCarChoice = false;  // a car or colour choice ran with the turntable held
};

TEST_F(SeqSelectMenuTest, TenKeyInterruptLeadsWhereThePinBelongs) {
    // The first car selection runs from frame 1 and ends 120 frames later;
    // the menu watches the ten-key from frame 68 (after 8 rebuild and 59
    // follow frames). The course selection runs for 120 frames after the
    // 70-frame drive-off.
    const struct {
        const char* what;
        int keyFrame;
        uint32_t keys;
        int carScene;
        bool registered;
        std::vector<std::string> runs;
        int firstKey;
    } cases[] = {
        {"no key", -1, 0, 10, false, {"car", "course"}, 99},
        {"7 in the car choice", 90, 1u << 7, 10, false, {"car", "pin", "car", "course"}, 7},
        {"3 and 9 together", 90, (1u << 3) | (1u << 9), 10, false, {"car", "pin", "car", "course"}, 9},
        {"a non-digit key", 90, 1u << 10, 10, false, {"car", "pin", "car", "course"}, -1},
        {"after the car was decided", 90, 1u << 1, 11, false, {"car", "pin", "colour", "course"}, 1},
        {"registered in the car choice", 90, 1u << 2, 10, true, {"car", "pin", "profile", "car", "course"}, 2},
        {"in the course choice", 260, 1u << 4, 10, false, {"car", "course", "pin", "course"}, 4},
        {"registered in the course choice", 260, 1u << 4, 10, true,
         {"car", "course", "pin", "profile", "car", "course"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        m_firstKey = 99;
        m_heldInCarChoice = false;
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        Script(c.carScene, c.registered);
        m_keyFrame = c.keyFrame;
        m_keys = c.keys;
        ASSERT_TRUE(RunMenu());
        EXPECT_EQ(m_log, c.runs);
        EXPECT_EQ(m_firstKey, c.firstKey);
        EXPECT_FALSE(m_game->m_pinEntryActive);
        EXPECT_EQ(m_game->m_pinEntryDone, c.keyFrame >= 0);
        EXPECT_FALSE(m_heldInCarChoice) << "the turntable follows the car in every car choice";
        KillAll();
        EXPECT_FALSE(m_game->m_stageHold) << "the stage lets go of its turn when it goes";
    }
}

// The menu's music is readied before it is started, whichever comes first:
// the info scroll's start (frame 68 on) or a ten-key press; a start before
// the ready would be dropped by it and the menu would stay silent.
TEST_F(SeqSelectMenuTest, MusicIsReadiedBeforeItStarts) {
    for (const int keyFrame : {-1, 80}) {
        SCOPED_TRACE("key at frame " + std::to_string(keyFrame));
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        Script(10, false);
        m_keyFrame = keyFrame;
        m_keys = 1u << 3;
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        ASSERT_TRUE(RunMenu());
        nsAudio::nsSNDCallLog::SetRecording(false);
        std::vector<std::string> stream;
        for (const std::string& c : nsAudio::nsSNDCallLog::Calls())
            if (c.rfind("SNDStreamReady", 0) == 0 || c.rfind("SNDStreamGo", 0) == 0) stream.push_back(c);
        ASSERT_FALSE(stream.empty());
        EXPECT_EQ(stream.front(), "SNDStreamReady(0,0)");
        EXPECT_EQ(std::count(stream.begin(), stream.end(), "SNDStreamReady(0,0)"), 1) << "readied once";
        EXPECT_NE(std::find(stream.begin(), stream.end(), "SNDStreamGo(0)"), stream.end());
        KillAll();
    }
}

// The stage's cars are rebuilt one a frame, each by that frame's Draw: at the
// start and, after a registered PIN's profile, from the player's parts.
TEST_F(SeqSelectMenuTest, CarsRebuiltOnePerFrame) {
    Script(10, true);
    m_keyFrame = 90;
    m_keys = 1u << 2;
    std::vector<std::vector<int>> runs;  // cars requested in consecutive frames
    int lastFrame = -2;
    size_t profileAt = 0;
    m_beforeDraw = [&](clSeqSelectMenuThread& menu) {
        const clSeqSelectMenuThread::clBackGround& stage = menu.GetStage();
        if (!stage.partLoadRequest) return;
        if (m_frame != lastFrame + 1) runs.emplace_back();
        runs.back().push_back(stage.partLoadCar);
        lastFrame = m_frame;
        if (std::find(m_log.begin(), m_log.end(), "profile") != m_log.end() && profileAt == 0)
            profileAt = runs.size();
    };
    m_afterDraw = [](clSeqSelectMenuThread& menu) {
        EXPECT_FALSE(menu.GetStage().partLoadRequest) << "each request built in its own frame";
    };
    const enGameCarId kept = clGame::GetStGamePlayerCarId(&Own());
    ASSERT_TRUE(RunMenu());
    ASSERT_EQ(m_log, (std::vector<std::string>{"car", "pin", "profile", "car", "course"}));
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(runs, (std::vector<std::vector<int>>{all, all}));
    EXPECT_EQ(profileAt, 2u) << "the second rebuild follows the profile";
    EXPECT_EQ(clGame::GetStGamePlayerCarId(&Own()), kept) << "the entry's car comes back after the rebuild";
}

TEST_F(SeqSelectMenuTest, NoPinEntryInNoPinModeOrForAStoredPin) {
    const int8_t pin[12] = {1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1};
    for (const bool noPin : {true, false}) {
        SCOPED_TRACE(noPin ? "no-PIN mode" : "PIN in the store");
        m_log.clear();
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        m_game->m_noPinMode = noPin;
        if (!noPin) {
            SetOwnPin(pin);
            stGhostPinPlayerData record;
            record.Init();
            for (int i = 0; i < 12; ++i) record.m_pin[i] = pin[i];
            ASSERT_TRUE(m_ghosts->addPinPlayerData(record));
        }
        Script(10, false);
        m_keyFrame = 90;
        m_keys = 1u << 5;
        ASSERT_TRUE(RunMenu());
        EXPECT_EQ(m_log, (std::vector<std::string>{"car", "course"}));
        KillAll();
    }
}

TEST_F(SeqSelectMenuTest, PartsWrittenFromTheChosenColourOrTheStoredDress) {
    const int8_t pin[12] = {5, 6, 7, 8, 9, -1, -1, -1, -1, -1, -1, -1};
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "registered" : "guest");
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        if (stored) {
            SetOwnPin(pin);
            stGhostPinPlayerData record;
            record.Init();
            for (int i = 0; i < 12; ++i) record.m_pin[i] = pin[i];
            record.m_custom[2].m_dress.set(4, 2, 2, 1, 2, 5, 2);  // car 3: aero 2, fin 2, vinyl 5, wheel 2
            record.m_custom[2].m_progress = 7;
            ASSERT_TRUE(m_ghosts->addPinPlayerData(record));
        }
        // What the last credit's player won stays in the entry until the menu.
        stCarParts worn = *clGame::GetStGamePlayerParts(&Own());
        worn.m_vinyl = 6, worn.m_bonnet = 2;
        clGame::SetStGamePlayerParts(&Own(), worn);
        Script(10, false);
        nsSeqSelectMenu::SubScreens().carSelect = [this](bool) {
            return Make("car", 20, [](int) {
                stGamePlayer* p = &clGame::getInstance()->m_player[0];
                clGame::SetStGamePlayerCarId(p, static_cast<enGameCarId>(3));
                clGame::SetStGamePlayerColor(p, 6);
            });
        };
        ASSERT_TRUE(RunMenu());
        const stCarParts& parts = *clGame::GetStGamePlayerParts(&Own());
        EXPECT_EQ(parts.m_bodyColor, 6);
        EXPECT_EQ(parts.m_aero, stored ? 2 : 1);
        EXPECT_EQ(parts.m_fin, stored ? 2 : 1);
        EXPECT_EQ(parts.m_vinyl, stored ? 5 : 1);
        EXPECT_EQ(parts.m_wheel, stored ? 2 : 1);
        EXPECT_EQ(m_game->m_carProgress, stored ? 7 : 0);
        KillAll();
    }
}

// The parts written at the end for a registered player with a damaged
// record: the chosen car's stored dress, each part inside its table.
TEST_F(SeqSelectMenuTest, PartsWrittenFromBadRecordsInRange) {
    const int8_t pin[12] = {4, 4, 2, 2, -1, -1, -1, -1, -1, -1, -1, -1};
    for (const nsSelectTest::stBadRecord& b : nsSelectTest::kBadRecords) {
        SCOPED_TRACE(b.what);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        m_ghosts = std::make_unique<clGhostManager>();
        ASSERT_TRUE(m_ghosts->addPinPlayerData(nsSelectTest::BadRecord(b, pin)));
        SetOwnPin(pin);
        Script(10, false);
        // The choice leaves the start car with the stored colour as it stands.
        nsSeqSelectMenu::SubScreens().carSelect = [this, &b](bool) {
            return Make("car", 20, [&b](int) {
                stGamePlayer* p = &clGame::getInstance()->m_player[0];
                clGame::SetStGamePlayerCarId(p, static_cast<enGameCarId>(b.wantCar));
                clGame::SetStGamePlayerColor(p, b.colour);
            });
        };
        ASSERT_TRUE(RunMenu());
        const stCarParts& parts = *clGame::GetStGamePlayerParts(&Own());
        EXPECT_EQ(parts.m_bodyColor, b.wantDressColour);
        EXPECT_EQ(parts.m_vinyl, b.wantVinyl);
        EXPECT_TRUE(nsSelectTest::PartsInRange(parts));
        KillAll();
    }
}

// A sub-screen that could not be built counts as ended at once: the menu goes
// on, and the entry keeps its car, colour and course. Also with every fiber
// slot taken when the menu is built, through the real screens' constructors.
TEST_F(SeqSelectMenuTest, ASubScreenWithoutASlotCountsAsEnded) {
    enum emMissing { CAR, COURSE, ALL };
    const struct {
        const char* what;
        emMissing missing;
        std::vector<std::string> runs;
    } cases[] = {
        {"no car selection", CAR, {"course"}},
        {"no course selection", COURSE, {"car"}},
        {"every slot taken", ALL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_SAN_FRANCISCO);
        m_game->m_pcbId = 0;
        clGame::SetStGamePlayerCarId(&Own(), static_cast<enGameCarId>(4));
        clGame::SetStGamePlayerColor(&Own(), 5);
        Script(10, false);
        nsSeqSelectMenu::stSubScreens& subs = nsSeqSelectMenu::SubScreens();
        if (c.missing == CAR) subs.carSelect = [](bool) { return static_cast<clFiber*>(nullptr); };
        if (c.missing == COURSE) subs.stageSelect = [] { return static_cast<clFiber*>(nullptr); };
        std::vector<clFiber*> fillers;
        if (c.missing == ALL) {
            nsSeqSelectMenu::ResetSubScreens();
            nsSeqSelectMenu::SubScreens().withGL = false;
            // Every slot but the menu's own.
            while (clFiber* f = Make("filler", 1)) fillers.push_back(f);
            ASSERT_FALSE(fillers.empty());
            fillers.back()->Kill();
            Step(3);
        }
        // Without a car selection to interrupt, the key is not read.
        m_keyFrame = c.missing == COURSE ? -1 : 90;
        m_keys = 1u << 7;
        ASSERT_TRUE(RunMenu());
        EXPECT_EQ(m_log, c.runs);
        EXPECT_EQ(int(clGame::GetStGamePlayerCarId(&Own())), 4) << "the car stays";
        EXPECT_EQ(clGame::GetStGamePlayerColor(&Own()), 5) << "the colour stays";
        EXPECT_EQ(int(m_game->m_course), int(GAME_COURSE_SAN_FRANCISCO)) << "the course stays";
        EXPECT_FALSE(m_game->m_pinEntryActive);
        KillAll();
    }
}

// The real car selection: countdowns at 60 and 30 frames per second, each
// tick and each decision by its frame.
TEST_F(SeqSelectMenuTest, CarSelectionCountdownsDecideOnTheTickAfterZero) {
    for (const int rate : {60, 30}) {
        SCOPED_TRACE(rate);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        clAppSystem::getInstance()->setFrameRate(rate);
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        clSeqCarSelectThread* f = m_app->CreateFiber<clSeqCarSelectThread>();
        ASSERT_NE(f, nullptr);
        // Per stage: the frame its countdown first shows, the frames of each
        // tick and the frame of the decision (one-shot 3).
        struct stStage {
            int first = -1, shown = 99, decided = -1;
            std::vector<int> ticks;
        } stages[2];
        int last = 99, decisions = 0;
        for (int frame = 0; frame < 20000 && !f->IsKilled(); ++frame) {
            m_app->Run();
            if (f->IsKilled()) break;
            const int n = f->GetCountdown();
            const int decided = nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(3)");
            stStage& s = stages[m_game->m_scene == 11 ? 1 : 0];
            if (n != last && n >= 0 && s.first < 0) {
                s.first = frame;
                s.shown = n;
            } else if (n != last && s.first >= 0) {
                s.ticks.push_back(frame);
            }
            if (decided > decisions) stages[decisions].decided = frame;
            decisions = decided;
            last = n;
        }
        nsAudio::nsSNDCallLog::SetRecording(false);
        EXPECT_TRUE(f->IsKilled());
        const int firstShown[2] = {12, 7};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k ? "colour stage" : "car stage");
            const stStage& s = stages[k];
            EXPECT_EQ(s.shown, firstShown[k]);
            ASSERT_EQ(int(s.ticks.size()), firstShown[k] + 1) << "down to 0, then the deciding tick";
            // The first tick a second of frames after the first shown count
            // (its frame included), the next ones a second apart.
            for (size_t t = 0; t < s.ticks.size(); ++t)
                EXPECT_EQ(s.ticks[t], s.first + rate - 1 + int(t) * rate) << "tick " << t;
            // The car stage decides in the frame of the tick after 0, the
            // colour stage in the next one.
            EXPECT_EQ(s.decided, s.ticks.back() + k);
        }
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(37)"), 12) << "a beep on 5..0 in each stage";
        EXPECT_EQ(clGame::GetStGamePlayerCarId(&Own()), 7) << "the start car, decided by time";
        EXPECT_EQ(clGame::GetStGamePlayerColor(&Own()), 1);
        EXPECT_EQ(clGame::GetStGamePlayerTransmission(&Own()), 1);
        KillAll();
    }
    clAppSystem::getInstance()->setFrameRate(60);
}

// The real course selection, a fresh instance per row (the previous one ended
// elsewhere): it starts on London, the wheel wraps both ways, and the course
// is decided once, also when the last tick and the accelerator fall in one
// frame (the accelerator is then not read). The rows decide on each of the
// four positions, and the course is written only then, as that city.
// Inputs are by the frame of the screen's choice loop.
TEST_F(SeqSelectMenuTest, CourseSelectionDecidesOnce) {
    nsAudio::nsSNDCallLog::Clear();
    nsAudio::nsSNDCallLog::SetRecording(true);
    struct stKey {
        int at;  // frame of the choice loop; -1: the frame the countdown decides in
        nsSeqSelect::stInput in;
    };
    auto move = [](int at, int m) {
        nsSeqSelect::stInput in;
        in.move = m;
        return stKey{at, in};
    };
    auto accel = [](int at) {
        nsSeqSelect::stInput in;
        in.accel = true;
        return stKey{at, in};
    };
    const struct {
        const char* what;
        std::vector<stKey> keys;
        int wantCourse;
        bool byTime;
    } cases[] = {
        {"right", {move(10, 1), accel(40)}, GAME_COURSE_CHICAGO, false},
        {"right twice", {move(10, 1), move(30, 1), accel(60)}, GAME_COURSE_NEW_YORK, false},
        {"right wraps", {move(10, 1), move(30, 1), move(50, 1), move(70, 1), accel(90)}, GAME_COURSE_LONDON,
         false},
        {"left wraps, tick and accelerator together", {move(10, -1), accel(-1)}, GAME_COURSE_SAN_FRANCISCO, true},
    };
    // The choice loop's frame the countdown decides in: seven seconds down to 0
    // and the tick after it.
    const int tickFrame = 8 * 60 - 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        m_game->m_course = GAME_COURSE_NONE;
        nsAudio::nsSNDCallLog::Clear();
        int loop = 0;  // the choice loop reads the input once a frame
        nsSeqSelect::SetInputSource([&] {
            nsSeqSelect::stInput in;
            for (const stKey& k : c.keys)
                if (k.at == loop || (k.at < 0 && loop == tickFrame)) in = k.in;
            ++loop;
            return in;
        });
        clFiber* f = CreateSeqStageSelect();
        ASSERT_NE(f, nullptr);
        int decidedAt = -1;
        for (int frame = 0; frame < 3000 && !f->IsKilled(); ++frame) {
            m_app->Run();
            if (decidedAt < 0 && nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(3)") > 0) decidedAt = loop;
            // Moves write nothing: the course is written once, at the decision.
            if (decidedAt < 0 && m_game->m_course != GAME_COURSE_NONE) {
                ADD_FAILURE() << "course " << int(m_game->m_course) << " written before the decision";
                break;
            }
        }
        EXPECT_TRUE(f->IsKilled());
        EXPECT_EQ(int(m_game->m_course), int(c.wantCourse));
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(3)"), 1) << "one decision";
        EXPECT_EQ(decidedAt == tickFrame, c.byTime) << decidedAt;
        // Six beeps, 5 down to 0, before a decision by time.
        if (c.byTime) {
            EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(37)"), 6);
        }
        KillAll();
    }
    nsSeqSelect::SetInputSource(nullptr);
    nsAudio::nsSNDCallLog::SetRecording(false);
    nsAudio::nsSNDCallLog::Clear();
}

// A registered player with a damaged record through the real car selection:
// the PIN start and the intro land on the start car for a car out of range,
// a car change reads the next car's dress, and the entry never holds a part
// outside its table.
TEST_F(SeqSelectMenuTest, CarSelectionReadsBadRecordsInRange) {
    const int8_t pin[12] = {4, 4, 2, 2, -1, -1, -1, -1, -1, -1, -1, -1};
    for (const nsSelectTest::stBadRecord& b : nsSelectTest::kBadRecords) {
        SCOPED_TRACE(b.what);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        m_game->m_pinPlayer = true;
        m_ghosts = std::make_unique<clGhostManager>();
        ASSERT_TRUE(m_ghosts->addPinPlayerData(nsSelectTest::BadRecord(b, pin)));
        SetOwnPin(pin);
        int reads = 0;
        // One step right once the car choice reads the wheel, then decide the car and the colour.
        nsSeqSelect::SetInputSource([&reads] {
            nsSeqSelect::stInput in;
            in.move = reads == 3 ? 1 : 0;
            in.accel = reads >= 8;
            ++reads;
            return in;
        });
        clSeqCarSelectThread* f = m_app->CreateFiber<clSeqCarSelectThread>();
        ASSERT_NE(f, nullptr);
        int startCar = -1, startColour = -1, outOfRange = 0;
        for (int frame = 0; frame < 3000 && !f->IsKilled(); ++frame) {
            m_app->Run();
            if (f->IsKilled()) break;
            f->Draw();
            if (reads == 1 && startCar < 0) {
                startCar = clGame::GetStGamePlayerCarId(&Own());
                startColour = clGame::GetStGamePlayerColor(&Own());
            }
            outOfRange += !nsSelectTest::PartsInRange(*clGame::GetStGamePlayerParts(&Own()));
        }
        EXPECT_TRUE(f->IsKilled());
        EXPECT_EQ(startCar, b.wantCar);
        EXPECT_EQ(startColour, b.wantColour);
        const int next = nsSeqSelect::CarId[(nsSeqSelect::Car_Tbl[b.wantCar - 1] + 1) % 8];
        EXPECT_EQ(int(clGame::GetStGamePlayerCarId(&Own())), next) << "the car after one step";
        EXPECT_EQ(clGame::GetStGamePlayerColor(&Own()), b.wantDressColour) << "its stored colour, decided";
        EXPECT_EQ(outOfRange, 0) << "frames with a part outside its table";
        KillAll();
    }
    nsSeqSelect::SetInputSource(nullptr);
}

// A PIN player's way to the car countdown: the icon row's animation runs by
// the frame factor, the intro's frames (20, and 15 more for a colour past the
// first) and the 59 frames after it do not. Twice the 30-fps length less the
// 60-fps length leaves those frames and the few fixed steps around them.
TEST_F(SeqSelectMenuTest, CarSelectionIntroFramesStayFrameCounts) {
    const struct {
        int colour;
        int wantFixed;  // 1 + 20 (+ 15) + 1 + 59, and the first frame
    } cases[] = {{1, 82}, {3, 97}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        int length[2] = {-1, -1};
        const int rates[2] = {60, 30};
        for (int k = 0; k < 2; ++k) {
            clAppSystem::getInstance()->setFrameRate(rates[k]);
            m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
            m_game->m_pcbId = 0;
            m_game->m_pinPlayer = true;
            const int8_t pin[12] = {3, 1, 4, 1, -1, -1, -1, -1, -1, -1, -1, -1};
            SetOwnPin(pin);
            stGhostPinPlayerData record;
            record.Init();
            for (int i = 0; i < 12; ++i) record.m_pin[i] = pin[i];
            record.m_history.m_car = 3;
            record.m_custom[2].m_dress.set(c.colour, 1, 1, 1, 1, 1, 1);
            m_ghosts = std::make_unique<clGhostManager>();
            ASSERT_TRUE(m_ghosts->addPinPlayerData(record));
            clSeqCarSelectThread* f = m_app->CreateFiber<clSeqCarSelectThread>();
            ASSERT_NE(f, nullptr);
            for (int frame = 0; frame < 3000 && !f->IsKilled(); ++frame) {
                m_app->Run();
                if (f->GetCountdown() <= 12) {
                    length[k] = frame;
                    break;
                }
            }
            KillAll();
        }
        clAppSystem::getInstance()->setFrameRate(60);
        ASSERT_GT(length[1], 0);
        EXPECT_NEAR(2 * length[1] - length[0], c.wantFixed, 3) << length[0] << " frames at 60, " << length[1] << " at 30";
    }
}

// Where the car selection starts: a PIN player's car countdown shows 11 at
// once, and the colour-only instance never shows the car stage.
TEST_F(SeqSelectMenuTest, CarSelectionStartsByPlayerAndInstance) {
    const struct {
        const char* what;
        bool pinPlayer, colourOnly;
        int wantFirstScene, wantFirst;
    } cases[] = {
        {"PIN player", true, false, 10, 11},
        {"colour only", false, true, 11, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        m_game->m_pinPlayer = c.pinPlayer;
        int reads = 0;
        nsSeqSelect::SetInputSource([&reads] {
            nsSeqSelect::stInput in;
            in.accel = ++reads > 2;
            return in;
        });
        clFiber* f = CreateSeqCarSelect(c.colourOnly);
        ASSERT_NE(f, nullptr);
        int firstScene = -1, first = 99;
        for (int frame = 0; frame < 3000 && !f->IsKilled(); ++frame) {
            m_app->Run();
            if (f->IsKilled()) break;
            const int n = static_cast<clSeqCarSelectThread*>(f)->GetCountdown();
            if (first == 99 && n <= 12) {
                first = n;
                firstScene = int(m_game->m_scene);
            }
        }
        EXPECT_TRUE(f->IsKilled());
        EXPECT_EQ(firstScene, c.wantFirstScene);
        EXPECT_EQ(first, c.wantFirst);
        KillAll();
    }
    nsSeqSelect::SetInputSource(nullptr);
}

TEST_F(SeqSelectMenuTest, RulePagesFollowThePinAndWaitForTheLoading) {
    for (const bool pin : {false, true}) {
        SCOPED_TRACE(pin ? "PIN player" : "guest");
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        m_game->m_pinPlayer = pin;
        clSeqGameRuleSingleThread* f = m_app->CreateFiber<clSeqGameRuleSingleThread>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->HasPage(1), pin);
        EXPECT_EQ(f->HasPage(2), !pin);
        std::vector<int> pages;
        for (int frame = 0; frame < 5000 && !f->IsKilled(); ++frame) {
            m_app->Run();
            if (f->IsKilled()) break;
            f->Draw();
            if (pages.empty() || pages.back() != f->GetPage()) pages.push_back(f->GetPage());
        }
        EXPECT_TRUE(f->IsKilled());
        EXPECT_EQ(pages, (std::vector<int>{0, pin ? 1 : 2}));
        EXPECT_EQ(int(m_game->m_scene), 17);
        KillAll();
    }
}

// The general page's animations run by the frame factor, its 180-frame hold
// does not: at 30 frames a second the animations take half their frames and
// the hold all of them, so twice the page's 30-fps length less its 60-fps
// length is the hold (a frame or two of rounding aside).
TEST_F(SeqSelectMenuTest, RulePageHoldStaysAFrameCount) {
    int length[2] = {-1, -1};
    const int rates[2] = {60, 30};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(rates[k]);
        clAppSystem::getInstance()->setFrameRate(rates[k]);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        clSeqGameRuleSingleThread* f = m_app->CreateFiber<clSeqGameRuleSingleThread>();
        ASSERT_NE(f, nullptr);
        for (int frame = 0; frame < 3000 && !f->IsKilled(); ++frame) {
            m_app->Run();
            if (f->IsKilled()) break;
            f->Draw();
            if (f->GetPage() != 0) {
                length[k] = frame;
                break;
            }
        }
        KillAll();
    }
    clAppSystem::getInstance()->setFrameRate(60);
    ASSERT_GT(length[0], 180);
    ASSERT_GT(length[1], 0);
    EXPECT_NEAR(2 * length[1] - length[0], 180, 6) << length[0] << " frames at 60, " << length[1] << " at 30";
}

// The same bed under GL with the frame loop's graphics object, for its real
// fader, and the image table the opponents' photos go into.
class SeqSelectGLTest : public SeqSelectMenuTest {
protected:
    void SetUp() override {
        m_withGL = true;
        SeqSelectMenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"shader/resource", "sprite/shader", "ghost/default_face"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        SCREEN_W = 1360;
        SCREEN_H = 768;
        m_shaders.reset(new clShaderManager);
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H, false, 0);
        m_targets.reset(new clFrameBufferObjectManager);
        m_graphics.reset(new clGraphics);
    }
    void TearDown() override {
        if (m_app) KillAll();
        m_graphics.reset();
        m_targets.reset();
        m_images.reset();
        m_shaders.reset();
        SeqSelectMenuTest::TearDown();
    }
    clFader& TheFader() { return *m_graphics->getFader(); }
    // One frame: the fibers, then the fader as the frame loop's sprite pass steps it.
    void Frame() {
        m_app->Run();
        TheFader().update();
    }
    std::string Photo(int id) {
        std::string out(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\0');
        EXPECT_TRUE(
            m_images->getPixcamBuffer(id, reinterpret_cast<unsigned char*>(&out[0]), PIXCAM_BUFFER_SIZE));
        return out;
    }
    void SetPhoto(int id, char fill) {
        const std::string bytes(static_cast<size_t>(PIXCAM_BUFFER_SIZE), fill);
        ASSERT_TRUE(m_images->setPixcamBuffer(id, reinterpret_cast<const unsigned char*>(bytes.data()),
                                              PIXCAM_BUFFER_SIZE));
    }

    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clGraphics> m_graphics;
};

// A fade that runs while the car countdown does: the countdown goes on, the
// cursor and the accelerator wait for the fade, and so does a decision by time.
TEST_F(SeqSelectGLTest, DuringAFadeInTheCarCountdownRunsAndInputWaits) {
    const struct {
        const char* what;
        int fadeAt;     // the count shown when the test starts a fade-in
        float seconds;  // its length
        bool keys;      // right and the accelerator in every frame from the fade on
    } cases[] = {
        {"keys during the fade", 10, 2.0f, true},
        {"the deciding tick during the fade", 0, 3.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
        m_game->m_pcbId = 0;
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        int fadeFrom = -1;
        nsSeqSelect::SetInputSource([&c, &fadeFrom] {
            nsSeqSelect::stInput in;
            in.move = c.keys && fadeFrom >= 0 ? 1 : 0;
            in.accel = c.keys && fadeFrom >= 0;
            return in;
        });
        clSeqCarSelectThread* f = m_app->CreateFiber<clSeqCarSelectThread>();
        ASSERT_NE(f, nullptr);
        int settled = -1, decided = -1, shownAtSettle = 99;
        std::vector<int> shownDuringFade;
        for (int frame = 0; frame < 5000 && decided < 0 && !f->IsKilled(); ++frame) {
            Frame();
            const int n = f->GetCountdown();
            if (decided < 0 && nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(3)") > 0) decided = frame;
            if (fadeFrom >= 0 && settled < 0) {
                if (shownDuringFade.empty() || shownDuringFade.back() != n) shownDuringFade.push_back(n);
                if (TheFader().getFade() == TheFader().getTarget()) {
                    settled = frame;
                    shownAtSettle = n;
                }
            }
            if (fadeFrom < 0 && n == c.fadeAt) {
                TheFader().setFade(0.0f, 1.0f, c.seconds, true);
                fadeFrom = frame;
            }
            if (decided < 0) {
                EXPECT_EQ(int(clGame::GetStGamePlayerCarId(&Own())), 7) << "frame " << frame;
            }
        }
        nsAudio::nsSNDCallLog::SetRecording(false);
        ASSERT_GE(settled, 0);
        EXPECT_EQ(decided, settled + 1) << "decided in the first frame after the fade";
        EXPECT_EQ(int(clGame::GetStGamePlayerCarId(&Own())), 7) << "no cursor move during the fade";
        EXPECT_GT(shownDuringFade.size(), 1u) << "the countdown ticked during the fade";
        if (c.keys) {
            EXPECT_EQ(shownAtSettle, c.fadeAt - 2) << "two seconds of ticks";
        } else {
            // The count goes on below 0 (the display shows 0) until the fade ends.
            EXPECT_LT(shownAtSettle, 0) << "the deciding tick came and waited";
        }
        KillAll();
    }
    nsSeqSelect::SetInputSource(nullptr);
}

// The rule screen with a test's waiting files: it ends only once both its
// pages and the loading are done; the race holder's objects and the opponents'
// photos are made once, by the main thread's Draw; and a screen destroyed
// before page 0 ends still loads the photos.
TEST_F(SeqSelectGLTest, RuleScreenWaitsForPagesAndFilesAndLoadsFacesOnce) {
    clGhost ghost;
    clRaceSceneResourceManager holder;
    clFileCacheManager cache;
    // Large enough that the loader, a piece every few milliseconds, cannot
    // finish it before the test stops it.
    nsTest::WriteFile(m_dir.file("data/other/waiting.bin"), std::string(size_t(4) << 20, '\x5a'));
    ASSERT_EQ(cache.entry("data/other/waiting.bin", 7), 0);
    ASSERT_TRUE(cache.isEntry("data/other/waiting.bin"));
    const std::string before = Photo(2331);

    m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
    m_game->m_pcbId = 0;
    clSeqGameRuleSingleThread* f = m_app->CreateFiber<clSeqGameRuleSingleThread>();
    ASSERT_NE(f, nullptr);
    int holderAt = -1, photoAt = -1, frame = 0;
    auto watch = [&](bool afterDraw) {
        if (holderAt < 0 && holder.GetRaceConsole(false)) {
            holderAt = frame;
            EXPECT_TRUE(afterDraw) << "the race objects are made by the main thread";
            delete holder.GetRaceConsole(true);
        }
        if (photoAt < 0 && Photo(2331) != before) {
            photoAt = frame;
            EXPECT_TRUE(afterDraw) << "the photos are loaded by the main thread";
            SetPhoto(2331, '\x33');  // a second load would overwrite this
        }
    };
    for (; frame < 1500 && !f->IsKilled(); ++frame) {
        Frame();
        if (frame == 0) {
            cache.stop();  // the screen queued and started the loading
            EXPECT_GT(cache.getLoadWaitCount(), 0);
        }
        watch(false);
        if (f->IsKilled()) break;
        f->Draw();
        watch(true);
    }
    EXPECT_FALSE(f->IsKilled()) << "pages done, a file still waiting";
    EXPECT_EQ(f->GetPage(), 2);
    EXPECT_GE(holderAt, 0);
    EXPECT_EQ(photoAt, holderAt);
    cache.startLoad(clFileCacheManager::SPLIT_256K);
    for (int i = 0; i < 20000 && !f->IsKilled(); ++i) {
        Frame();
        watch(false);
        if (!f->IsKilled()) f->Draw();
        watch(true);
    }
    EXPECT_TRUE(f->IsKilled()) << "ends once the file is loaded";
    EXPECT_EQ(cache.getLoadWaitCount(), 0);
    KillAll();
    EXPECT_EQ(holder.GetRaceConsole(false), nullptr) << "made once";
    EXPECT_EQ(Photo(2331), std::string(size_t(PIXCAM_BUFFER_SIZE), '\x33')) << "loaded once";

    // Destroyed during page 0: the photos are loaded on the way out.
    SetPhoto(2331, '\x44');
    f = m_app->CreateFiber<clSeqGameRuleSingleThread>();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 10; ++i) {
        Frame();
        f->Draw();
    }
    EXPECT_EQ(f->GetPage(), 0);
    EXPECT_EQ(holder.GetRaceConsole(false), nullptr);
    KillAll();
    EXPECT_NE(Photo(2331), std::string(size_t(PIXCAM_BUFFER_SIZE), '\x44'));
    EXPECT_NE(Photo(2331), before);
}

}  // namespace
