// Whole races through the game object on each city, against the generated
// default players' runs as they are (default slots) and as the player
// database stores them (gzip'd, database slots); and a race frame through the
// game object allocates nothing.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "common/FileSaveSystem.h"
#include "common/Gzip.h"
#include "engine/ekCSampler.h"
#include "engine/ekSeq.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "gamerun/GameRun.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "support/DataTree.h"
#include "support/TestSupport.h"

#include "support/CountingNew.h"

namespace {

// One data tree with the default players' runs for the whole program: the
// writer races 79 runs.
const std::string& DataRoot() {
    static nsTest::clTempDir* dir = [] {
        auto* d = new nsTest::clTempDir;
        std::string error;
        EXPECT_TRUE(nsTest::WriteDataTreeOf(nsMkdata::kDefaultTrailWriter, d->path(), error)) << error;
        return d;
    }();
    return dir->path();
}

// A game object and chooser working in the shared data tree with save
// folders of their own.
class clRaceFixture {
public:
    void Open() {
        const std::string root = DataRoot();
        m_save = root + "/run" + std::to_string(++s_runs);
        for (const char* d : {"/save0/tmp", "/save1/tmp", "/save0/ghost/trail", "/save1/ghost/trail"})
            boost::filesystem::create_directories(m_save + d);
        // The game reads the data tree and the save folders from one directory.
        for (const char* d : {"/save0", "/save1"}) {
            boost::filesystem::remove_all(root + d);
            boost::filesystem::create_directory_symlink(m_save + d, root + d);
        }
        m_cwd.reset(new nsTest::clScopedCwd(root));
        m_game.reset(new clGame);
        m_ghost.reset(new clGhost);
    }
    void Close() {
        m_ghost.reset();
        m_game.reset();
        m_cwd.reset();
    }
    void Start(int course) {
        m_game->ClearAll(GAME_MODE_SINGLE, static_cast<enGameCourseId>(course));
        m_game->m_pcbId = 0;
        ASSERT_TRUE(nsGameRun::FillDefaultSlots(course, 3));
    }
    // Each slot's run gzip'd into the player database's trail folder, and the
    // slot turned into a database player's.
    void ToDatabaseSlots() {
        for (int k = 0; k < 7; ++k) {
            stGhostExtract& s = *m_ghost->GetExtract(k);
            std::istringstream in(nsTest::ReadFile(DataRoot() + "/" + s.GetTrailPath()));
            std::ostringstream packed;
            ASSERT_TRUE(Gzip(in, packed));
            const std::string name = "ghost/trail/slot" + std::to_string(k) + "_" + std::to_string(s_runs) + ".bin";
            clFileSaveSystem f(name, "wb", true);
            ASSERT_TRUE(f.isOpen());
            const std::string bytes = packed.str();
            f.write(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
            f.close();
            s.m_db = GHOST_DB_PIN;
            s.m_type = GHOST_TYPE_PIN_DB;
            stGhostExtract::SetPath(s.m_trail, name);
        }
    }
    void CheckRace(const nsGameRun::stResult& r, int course, bool unpacked) {
        ASSERT_TRUE(r.initOk) << r.trace;
        for (int i = 0; i < 7; ++i) {
            EXPECT_FALSE(r.init.bLoad[i]) << "target " << i << "\n" << r.trace;
            EXPECT_FALSE(r.init.bIsCpu[i]) << "target " << i;
            const char* run = m_game->m_configPlay.Target.pTrailFileAry[i];
            ASSERT_NE(run, nullptr) << i;
            if (unpacked) {
                EXPECT_EQ(std::string(run), "save0/tmp/trail0" + std::to_string(i) + ".bin");
            }
        }
        EXPECT_FALSE(r.init.bError);
        EXPECT_EQ(r.targets, 7) << r.trace;
        EXPECT_GT(r.placeChanges, 0) << r.trace;
        EXPECT_TRUE(r.finalState == ek::EPlayState_Goal || r.finalState == ek::EPlayState_TimeUp) << r.trace;
        // The statuses stay in the game state.
        EXPECT_EQ(std::memcmp(&m_game->m_initStatus, &r.init, sizeof r.init), 0);
        EXPECT_FALSE(m_game->m_endStatus.bError);
        EXPECT_FALSE(m_game->m_endStatus.bTargetSave);
        // Every entry the engine shows has a valid copy, the own one and seven targets among them.
        EXPECT_EQ(r.copiedEntries, r.engineEntries);
        EXPECT_GE(__builtin_popcount(static_cast<unsigned>(r.engineEntries)), 8) << std::hex << r.engineEntries;
        // The own run was written where the set-up said and loads as a run.
        EXPECT_STREQ(m_game->m_runPath, "save0/tmp/trail.bin");
        ek::CSampler own;
        own.Reset(m_game->m_runPath);
        EXPECT_TRUE(own.Load()) << own.nLastError;
        EXPECT_EQ(own.eStage, course);
    }

    static inline int s_runs = 0;
    std::string m_save;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clGhost> m_ghost;
};

class GameRunTest : public ::testing::TestWithParam<int>, public clRaceFixture {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_P(GameRunTest, RacesTheSevenDefaultPlayersRuns) {
    Start(GetParam());
    CheckRace(nsGameRun::Run(nsGameRun::stOptions{GetParam(), 3}), GetParam(), false);
}

TEST_P(GameRunTest, RacesSevenDatabasePlayersFromTheirPackedRuns) {
    Start(GetParam());
    ToDatabaseSlots();
    CheckRace(nsGameRun::Run(nsGameRun::stOptions{GetParam(), 3}), GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Cities, GameRunTest, ::testing::Values(1, 2, 3, 4));

class GameFrameTest : public ::testing::Test, public clRaceFixture {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_F(GameFrameTest, ARaceFrameThroughTheGameAllocatesNothing) {
    Start(3);
    m_game->SetSConfigPlay(false);
    m_game->CSeqInit();
    ASSERT_FALSE(m_game->m_initStatus.bError);
    m_game->m_raceActive = true;
    for (int f = 1; f <= 300; ++f) nsGameRun::Frame(f, 260);  // past the countdown
    const long before = g_allocs.load();
    for (int f = 301; f <= 1500; ++f) nsGameRun::Frame(f, 260);
    const long during = g_allocs.load() - before;
    m_game->m_raceActive = false;
    m_game->CSeqEnd();
    EXPECT_EQ(during, 0);
    EXPECT_EQ(m_game->m_playState.eState, ek::EPlayState_Run);
}

}  // namespace
