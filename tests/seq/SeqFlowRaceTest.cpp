// The race of one play over scripted rules, entry-list and race fibers, on
// the real car display: every way out leaves no resource manager and no
// file of its own cache keys; and the dress-up step.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "common/FileCacheManager.h"
#include "mkdata/DefaultTrail.h"
#include "race_draw/CarResourceManager.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SceneFixture.h"
#include "seq/SeqFlowMain.h"
#include "seq/SeqFlowShared.h"
#include "support/DataTree.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

// The tests run SeqFlowSingle and SeqFlowBattle with the rules screen, the race and the entry list
// replaced through nsSeqFlow::SubFlows. The replacements capture nothing, so their codes go in,
// and what they observe comes out, through these globals. A scripted fiber ends by putting its
// code in the application's m_next_seq, from where the flow takes it. Afterwards the tests check
// the resource managers, the cache keys and whether the race was killed. The globals keep their
// values between tests, so each test sets those it depends on.
int g_rulesCode = 0, g_entryCode = 0, g_raceCode = 0;
bool g_noRace = false;
int g_rulesRun = 0;
clFiber* g_race = nullptr;
clFiber* g_entry = nullptr;

// A fiber that ends after one frame with its code.
class clScriptedFiber : public clFiber {
public:
    explicit clScriptedFiber(int code) : m_code(code) {}
    void Run(void*) {
        // Gives up one frame first, so the flow has to wait for the fiber instead of finding the
        // code at its first step.
        Yield();
        clApplication::getInstance()->m_next_seq = m_code;
    }

private:
    int m_code;
};

clFiber* MakeRace() {
    // Stands for a race that could not be created; the flow then returns 1.
    if (g_noRace) return nullptr;
    return g_race = clApplication::getInstance()->CreateFiber<clScriptedFiber>(g_raceCode);
}
clFiber* MakeEntry() {
    return g_entry = clApplication::getInstance()->CreateFiber<clScriptedFiber>(g_entryCode);
}

class SeqFlowRaceTest : public nsTest::clSceneTest {
protected:
    void SetUp() override {
        nsTest::clSceneTest::SetUp();
        // The base class may have skipped or failed, and a return there does not stop this
        // function, so the rest of the setup must be left out here.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        clAppSystem::create();
        m_config->USE_SYNC_CONTROL = false;
        m_app = new clApplication;
        m_cache = std::make_unique<clFileCacheManager>();
        m_game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(1));
        // As cabinet 0, the player's own car is entry 0, the one clProbeEntryList asks for.
        m_game->m_pcbId = 0;
        nsSeqFlow::ResetSubFlows();
        nsSeqFlow::stSubFlows& f = nsSeqFlow::SubFlows();
        f.gameRuleSingle = [] {
            ++g_rulesRun;
            return g_rulesCode;
        };
        f.createRaceSingle = &MakeRace;
        f.createRaceBattle = &MakeRace;
        f.createEntryList = &MakeEntry;
    }
    // Undoes SetUp in reverse order, the cache before the application and both before the base
    // class. It also runs after a SetUp that stopped early, when m_cache is empty and m_app null,
    // which reset and delete accept.
    void TearDown() override {
        nsSeqFlow::ResetSubFlows();
        m_cache.reset();
        delete m_app;
        clAppSystem::destroy();
        nsTest::clSceneTest::TearDown();
    }
    // The file name is derived from the key, 3 giving key3.bin, so isEntered can look up a key by
    // its name.
    void enter(int key) {
        const std::string name = "key" + std::to_string(key) + ".bin";
        std::ofstream(m_dir.file(name)) << "cached";
        m_cache->entry(name.c_str(), key);
    }
    bool isEntered(int key) const { return m_cache->isEntry(("key" + std::to_string(key) + ".bin").c_str()); }

    clApplication* m_app = nullptr;
    std::unique_ptr<clFileCacheManager> m_cache;
};

TEST_F(SeqFlowRaceTest, EveryWayOutDeletesTheManagersAndFreesItsKeys) {
    // skipRules is passed to SeqFlowSingle only. SeqFlowBattle takes no argument, and its rows
    // expect no run of the single race's rules screen. raceKilled is true only where the entry
    // list ends with a code of its own, 24, while the race built before it is still waiting.
    struct stCase {
        const char* what;
        bool battle, skipRules;
        int rules, entry, race;
        bool noRace;
        int result, rulesRun;
        bool raceKilled;
    } cases[] = {
        {"a finished single race", false, false, 0, 0, 0, false, 0, 1, false},
        {"skip-rules runs no rules screen", false, true, 0, 0, 0, false, 0, 0, false},
        {"the rules screen's code", false, false, 5, 0, 0, false, 5, 1, false},
        {"no race fiber", false, true, 0, 0, 0, true, 1, 0, false},
        {"the entry list's code kills the waiting race", false, true, 0, 24, 0, false, 24, 0, true},
        {"the race's code", false, true, 0, 0, 5, false, 5, 0, false},
        {"a finished battle race", true, true, 0, 0, 0, false, 0, 0, false},
        {"a battle abandoned in its race", true, true, 0, 0, 26, false, 26, 0, false},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_rulesCode = c.rules;
        g_entryCode = c.entry;
        g_raceCode = c.race;
        g_noRace = c.noRace;
        g_rulesRun = 0;
        g_race = g_entry = nullptr;
        // Entered again for every row, since the run before has freed them.
        for (int key : {3, 4, 8}) enter(key);
        const int result = c.battle ? SeqFlowBattle() : SeqFlowSingle(c.skipRules);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(g_rulesRun, c.rulesRun);
        EXPECT_EQ(clCarResourceManager::getInstance(), nullptr);
        EXPECT_EQ(clRaceSceneResourceManager::getInstance(), nullptr);
        for (int key : {3, 8}) EXPECT_FALSE(isEntered(key)) << key;
        if (!c.battle) {
            EXPECT_FALSE(isEntered(4));
        }
        if (c.raceKilled) {
            // Fatal, because the next line dereferences the pointer. The killed fiber can still be
            // asked here, as the application has run no further frame.
            ASSERT_NE(g_race, nullptr);
            EXPECT_TRUE(g_race->IsKilled());
        }
        // Frames after the kill let the application drop this row's fibers, so none of them is
        // stepped during the next row.
        m_app->KillAll();
        m_app->Run();
        m_app->Run();
    }
}

int g_resultCars = 0;
bool g_ownCar = false, g_raceWaits = false;

// The entry list's view of what the flow built before it.
class clProbeEntryList : public clFiber {
public:
    void Run(void*) {
        const clCarResourceManager* cars = clCarResourceManager::getInstance();
        // With no manager the count stays 0 and the flag false, so the test fails on its
        // expectations and not on a null pointer.
        for (int i = 0; cars && i < 3; ++i)
            if (cars->GetResultCarDisp(static_cast<clCarResourceManager::enResultCarID>(i))) ++g_resultCars;
        g_ownCar = cars && cars->GetCarDisp(static_cast<enGameEntry>(0));
        g_raceWaits = g_race && !g_race->IsKilled();
        clApplication::getInstance()->m_next_seq = 0;
    }
};

TEST_F(SeqFlowRaceTest, TheEntryListRunsWithTheRaceAndResultCarsBuilt) {
    nsSeqFlow::SubFlows().createEntryList = [] {
        return g_entry = clApplication::getInstance()->CreateFiber<clProbeEntryList>();
    };
    // An earlier test may have left another code here; the last row of the table above sets 26.
    g_raceCode = 0;
    g_noRace = false;
    g_race = nullptr;
    EXPECT_EQ(SeqFlowSingle(true), 0);
    EXPECT_EQ(g_resultCars, 3);
    EXPECT_TRUE(g_ownCar);
    EXPECT_TRUE(g_raceWaits) << "the race fiber is built before the entry list runs";
}

long g_heldAtRace = -1, g_heldAtEntry = -1, g_heldAtEntryRun = -1;
int g_carsAtRace = 0;
bool g_raceRanBeforeEntry = false;

// Counts the race cars of all eleven entries and the three result cars that exist at the moment of
// the call, or 0 without a manager. Called while the race is being created, it gives the number of
// frames that should have been held by then.
int BuiltCars() {
    const clCarResourceManager* cars = clCarResourceManager::getInstance();
    int n = 0;
    for (int e = 0; cars && e < 11; ++e) n += cars->GetCarDisp(static_cast<enGameEntry>(e)) != nullptr;
    for (int i = 0; cars && i < 3; ++i)
        n += cars->GetResultCarDisp(static_cast<clCarResourceManager::enResultCarID>(i)) != nullptr;
    return n;
}

bool g_raceRan = false;
class clMarkedRace : public clFiber {
public:
    void Run(void*) {
        // Set at the first step, without yielding, so a single step of the race before the entry
        // list's first would be noticed.
        g_raceRan = true;
        clApplication::getInstance()->m_next_seq = 0;
    }
};

class clHeldFramesEntryList : public clFiber {
public:
    void Run(void*) {
        // Taken at the entry list's first step, so it includes the frames held between its
        // creation and its start.
        g_heldAtEntryRun = clApplication::getInstance()->HeldFrames();
        g_raceRanBeforeEntry = g_raceRan;
        clApplication::getInstance()->m_next_seq = 0;
    }
};

// The screen change into the entry list builds its cars, the race and the
// entry list a piece a frame: a held frame is presented after each piece, and
// neither fiber runs before the last one.
TEST_F(SeqFlowRaceTest, TheEntryListIsBuiltAPieceAFrameBeforeEitherFiberRuns) {
    nsSeqFlow::stSubFlows& f = nsSeqFlow::SubFlows();
    f.createRaceSingle = [] {
        g_heldAtRace = clApplication::getInstance()->HeldFrames();
        g_carsAtRace = BuiltCars();
        return g_race = clApplication::getInstance()->CreateFiber<clMarkedRace>();
    };
    f.createEntryList = [] {
        g_heldAtEntry = clApplication::getInstance()->HeldFrames();
        return g_entry = clApplication::getInstance()->CreateFiber<clHeldFramesEntryList>();
    };
    g_raceRan = false;
    // The counter need not start at 0, so only differences are compared. With four cars and a
    // count of B here, the race is created at B + 4, the entry list at B + 5, and its first step
    // comes at B + 7.
    const long before = m_app->HeldFrames();
    EXPECT_EQ(SeqFlowSingle(true), 0);
    // Without this lower bound, the next check would also hold for no cars and no held frames, 0
    // against 0.
    ASSERT_GE(g_carsAtRace, 4) << "the player's race car and the three result cars";
    EXPECT_EQ(g_heldAtRace - before, g_carsAtRace) << "one frame after each car";
    EXPECT_EQ(g_heldAtEntry - g_heldAtRace, 1) << "one after the race's build";
    EXPECT_EQ(g_heldAtEntryRun - g_heldAtEntry, 2) << "after the entry list's build and its cache wait";
    EXPECT_FALSE(g_raceRanBeforeEntry);
    EXPECT_TRUE(g_raceRan);
}

TEST(SeqFlowDressupTest, TheStepRowFromTheStoredStep) {
    // The stored step is first brought into 1 to 36, so 37 starts at row 36 and does not wrap.
    // Rows whose part is already fitted are then passed over, with row 1 following row 36. The
    // rows show that row 1 is vinyl 6, row 2 bonnet 2 and row 36 vinyl 10: from step 36 with vinyl
    // 10 fitted, row 36 is passed and row 1 stops, as vinyl 6 is not fitted.
    struct stCase {
        const char* what;
        int step, vinyl, bonnet;
        int row;
    } cases[] = {
        {"row 7 is vinyl 7; another vinyl is fitted", 7, 1, 1, 7},
        {"vinyl 7 fitted: row 7 passed over, row 8 (fin) stops", 7, 7, 1, 8},
        {"a step of 0 starts at row 1", 0, 1, 1, 1},
        {"a negative step starts at row 1", -5, 1, 1, 1},
        {"37 and above start at row 36", 37, 1, 1, 36},
        {"row 1 fitted goes on to row 2", 1, 6, 1, 2},
        {"rows 1 and 2 fitted go on to row 3", 1, 6, 2, 3},
        {"after row 36 comes row 1", 36, 10, 1, 1},
        {"an aero row always stops", 11, 1, 1, 11},
    };
    for (const stCase& c : cases) {
        // Built anew for each row, so only the vinyl and bonnet differ between them.
        stCarParts parts;
        parts.m_vinyl = c.vinyl;
        parts.m_bonnet = c.bonnet;
        EXPECT_EQ(nsSeqFlow::DressupStep(c.step, parts), c.row) << c.what;
    }
}

}  // namespace
