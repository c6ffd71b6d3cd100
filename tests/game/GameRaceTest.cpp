// The race set-up built from the credit's entries and the chooser's slots:
// friend and ghost counts by mode, which slots get a run file and which
// paths a slot may name, and the unpacked runs written beside the save copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemThread.h"
#include "common/FileSystem.h"
#include "common/Gzip.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"
#include "support/TestSupport.h"

namespace {

// Packs bytes in memory with Gzip, so a test can make a stored run without a file of its own. A
// failed pack is reported but does not stop the caller, which then gets whatever was written so
// far.
std::string Packed(const std::string& plain) {
    std::istringstream in(plain);
    std::ostringstream out;
    EXPECT_TRUE(Gzip(in, out));
    return out.str();
}

// Gives 48 + 12 + 1920 = 1980 bytes of a fixed pattern that depends on the seed. Byte 0 is the
// seed itself, and two seeds that differ modulo 256 differ in each byte, so a run unpacked into
// the wrong slot shows up in the comparison.
std::string RunBytes(int seed) {
    std::string s(48 + 4 * 3 + 48 * 40, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return s;
}

// Writes through the save system, so the names are relative to a save copy and carry no "save0/"
// prefix. A failed ASSERT leaves only this helper; the calling test goes on. The error state is
// read after the close, so that a failure while closing counts too.
void StoreSave(const std::string& name, const std::string& bytes) {
    clFileSaveSystem f(name, "wb", true);
    ASSERT_TRUE(f.isOpen()) << name;
    f.write(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
    f.close();
    ASSERT_FALSE(f.isError()) << name;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The built-in run name of row r of the course.
std::string DefaultRun(int course, int r) {
    // Courses count from 1 and the table from 0, hence course - 1. The row is used unchecked.
    const stGhostDefaultTableRow& t = g_default_data_list[course - 1][r];
    return nsGhostData::GetTrailFileName(t.trail, course, t.level);
}

// Runs each test in a scratch directory holding the folders of both save copies, with a game and a
// chooser of its own. Every test starts from the same valid race: London, cabinet 0, and slots
// 0..6 filled with default players of rows 0..6. A test then spoils only the slots it is about.
class GameRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run files go to "tmp" and the packed database runs to "ghost/trail", in both copies,
        // so the folders must be there before a test stores or sets up anything.
        for (const char* d : {"save0/tmp", "save1/tmp", "save0/ghost/trail", "save1/ghost/trail"})
            boost::filesystem::create_directories(m_dir.file(d));
        // The paths under test are relative, such as "save0/tmp/trail.bin", so the directory is
        // entered before the game and the chooser are built.
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        m_game.reset(new clGame);
        m_ghost.reset(new clGhost);
        m_game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_LONDON);
        m_game->m_pcbId = 0;
        for (int k = 0; k < 7; ++k) Default(k, k);
    }
    // Undoes SetUp in reverse: the objects go while the scratch directory is still the current
    // one, and only then is the old directory restored.
    void TearDown() override {
        m_ghost.reset();
        m_game.reset();
        m_cwd.reset();
    }
    stGhostExtract& Slot(int k) { return *m_ghost->GetExtract(k); }
    // A default player of the race's course, owned by this cabinet.
    void Default(int k, int row) {
        stGhostExtract& s = Slot(k);
        // Clearing comes first, so that nothing a previous case put in the slot survives and the
        // fields set below are not wiped.
        m_ghost->ExtractClear(k);
        s.m_pcb = 0;
        // Gives slots 0..6 the cars 1..7, all real ids and all different, so a car copied from the
        // wrong slot is noticed.
        s.m_car = 1 + (k % 8);
        s.m_db = GHOST_DB_DEFAULT;
        s.m_type = GHOST_TYPE_DEFAULT;
        stGhostExtract::SetPath(s.m_trail, DefaultRun(GAME_COURSE_LONDON, row));
    }
    // A database player of this cabinet whose packed run is stored under `name`.
    void Database(int k, const std::string& name) {
        // Changes only the source, the type and the path. Owner and car stay as Default() left
        // them, so the slot must have been filled before.
        stGhostExtract& s = Slot(k);
        s.m_db = GHOST_DB_PIN;
        s.m_type = GHOST_TYPE_PIN_DB;
        stGhostExtract::SetPath(s.m_trail, name);
    }
    // Null when the slot has no run file. Callers check that before building a std::string from
    // it.
    const char* RunFile(int i) const { return m_game->m_configPlay.Target.pTrailFileAry[i]; }

    // Declared first and so destroyed last: the directory outlives everything that works inside
    // it.
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clGhost> m_ghost;
};

// Each human opponent in a battle takes the place of one ghost, so friends and ghosts add up to
// seven beside the own car.
TEST_F(GameRaceTest, FriendsAndGhostsByMode) {
    struct Case {
        const char* name;
        enGameMode mode;
        uint8_t pcbBits;
        int humans, friends;
    };
    const Case cases[] = {
        {"single", GAME_MODE_SINGLE, 0x0F, 1, 0},  // the battle mask counts only in a battle
        {"battle of 2", GAME_MODE_BATTLE, 0x03, 2, 1},
        {"battle of 3", GAME_MODE_BATTLE, 0x07, 3, 2},
        {"battle of 4", GAME_MODE_BATTLE, 0x0F, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_game->ClearAll(c.mode, GAME_COURSE_LONDON);
        m_game->m_mode = c.mode;
        // Set after ClearAll, which puts its own cabinet number here. With 1 instead of 0, a
        // set-up that took entry 0 for the own one would fail.
        m_game->m_pcbId = 1;
        m_game->m_battlePcbBits = c.pcbBits;
        for (int j = 0; j < 4; ++j) {
            m_game->m_player[j].m_kind = j < c.humans ? GAME_PLAYER_OWN : GAME_PLAYER_NONE;
            // Entries 0..3 get cars 5..8, so the car id alone tells which entry was read: 6 can
            // only be entry 1.
            m_game->m_player[j].m_car = static_cast<enGameCarId>(5 + j);
        }
        for (int k = 0; k < 7; ++k) {
            Default(k, k);
            // Default() gives the slot to cabinet 0, but this race runs on cabinet 1, and a slot
            // owned by another cabinet gets no run file.
            Slot(k).m_pcb = 1;
        }
        m_game->SetSConfigPlay(false);
        const ek::SConfigPlay& cfg = m_game->m_configPlay;
        EXPECT_EQ(cfg.eGameMode, c.mode);
        EXPECT_EQ(cfg.RaceField.eCourse, GAME_COURSE_LONDON);
        EXPECT_EQ(cfg.fFrameRate, 60.0f);
        EXPECT_EQ(cfg.Friend.nFriendNum, c.friends);
        EXPECT_EQ(cfg.Friend.nMyPcbId, 1);
        EXPECT_EQ(cfg.MyCar.CarType.eCarId, 6);  // entry 1's car
        EXPECT_EQ(cfg.MyCar.eView, 2);
        EXPECT_EQ(cfg.MyCar.nNitroSwitch, 3);
        for (int j = 0; j < 4; ++j) {
            // The own entry is marked in each mode; the others only in a battle. The friend's car
            // type follows a narrower rule: in a single race even the own entry keeps the default
            // car 1.
            const bool in = j == 1 || (c.mode == GAME_MODE_BATTLE && j < c.humans);
            EXPECT_EQ(cfg.Friend.bPcbAry[j], in ? 1 : 0) << j;
            EXPECT_EQ(cfg.Friend.CarType[j].eCarId, c.mode == GAME_MODE_BATTLE && j < c.humans ? 5 + j : 1) << j;
        }
        // A battle of 3 has two friends, so 7 - 2 = 5 ghosts: slots 0..4 are raced, and slots 5
        // and 6 are empty although the chooser filled them.
        const int ghosts = 7 - c.friends;
        for (int i = 0; i < 7; ++i) {
            // Entries 0..3 belong to the cabinets, so ghost slot i is entry 4 + i.
            const stGamePlayer& e = m_game->m_player[4 + i];
            if (i < ghosts) {
                EXPECT_EQ(cfg.Target.nOwnerPcbAry[i], 1) << i;
                EXPECT_EQ(e.m_kind, GAME_PLAYER_GHOST) << i;
                EXPECT_TRUE(e.m_carEntered) << i;
                EXPECT_EQ(cfg.Target.CarType[i].eCarId, Slot(i).m_car) << i;
                ASSERT_NE(RunFile(i), nullptr) << i;
                EXPECT_EQ(std::string(RunFile(i)), DefaultRun(GAME_COURSE_LONDON, i)) << i;
            } else {
                // Cabinets are 0..3, so owner 4 stands for a slot that nobody owns.
                EXPECT_EQ(cfg.Target.nOwnerPcbAry[i], 4) << i;
                EXPECT_EQ(e.m_kind, GAME_PLAYER_NONE) << i;
                EXPECT_EQ(RunFile(i), nullptr) << i;
            }
        }
    }
}

// Races of one credit in a row, each set up over the entries the last one
// left: a slot that takes no opponent this time is empty, whatever it held.
TEST_F(GameRaceTest, EachRaceSetsEverySlotsKindAfresh) {
    struct stRace {
        const char* name;
        enGameMode mode;
        uint8_t pcbBits;
        // Slots marked free before the set-up; `kinds` holds what entries 4..10 must be after it.
        std::vector<int> freeSlots;
        std::vector<enGamePlayer> kinds;
    };
    const enGamePlayer G = GAME_PLAYER_GHOST, N = GAME_PLAYER_NONE;
    const stRace races[] = {
        {"all seven ghosts", GAME_MODE_SINGLE, 0, {}, {G, G, G, G, G, G, G}},
        {"slots 1 and 4 free", GAME_MODE_SINGLE, 0, {1, 4}, {G, N, G, G, N, G, G}},
        {"a battle of three: two friends", GAME_MODE_BATTLE, 0x07, {}, {G, G, G, G, G, N, N}},
        {"all seven again", GAME_MODE_SINGLE, 0, {}, {G, G, G, G, G, G, G}},
        {"every slot free", GAME_MODE_SINGLE, 0, {0, 1, 2, 3, 4, 5, 6}, {N, N, N, N, N, N, N}},
    };
    // ClearAll is left out between the races on purpose: the entries still hold the last race's
    // kinds. Slots 1 and 4 were ghosts in the first race and must be turned to none in the second,
    // not merely skipped.
    for (const stRace& race : races) {
        SCOPED_TRACE(race.name);
        m_game->m_mode = race.mode;
        m_game->m_battlePcbBits = race.pcbBits;
        // Refills all seven slots, which also takes back the free marks of the race before.
        for (int k = 0; k < 7; ++k) Default(k, k);
        for (int k : race.freeSlots) Slot(k).m_pcb = stGhostExtract::FREE;
        m_game->SetSConfigPlay(false);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(m_game->m_player[4 + i].m_kind, race.kinds[i]) << "slot " << i;
    }
}

TEST_F(GameRaceTest, SlotsThatGiveNoRunFile) {
    // Free, without a real car, another cabinet's, or a default slot naming
    // anything but one of the course's built-in runs.
    Slot(0).m_pcb = stGhostExtract::FREE;
    // Real cars are 1..8, so slots 1 and 2 try the ids just outside either end.
    Slot(1).m_car = 0;
    Slot(2).m_car = 9;
    // Another cabinet's ghost still races here, with its owner passed on as 2; only its run file
    // is withheld.
    Slot(3).m_pcb = 2;
    stGhostExtract::SetPath(Slot(4).m_trail, "../../etc/passwd");
    // A genuine built-in run name, but of another course, so being in the table is not enough.
    stGhostExtract::SetPath(Slot(5).m_trail, DefaultRun(GAME_COURSE_CHICAGO, 0));
    std::memset(Slot(6).m_trail, 'a', sizeof Slot(6).m_trail);  // no 0 byte: empty
    m_game->SetSConfigPlay(false);
    const ek::SConfigPlay& cfg = m_game->m_configPlay;
    // Without an owner or a real car there is no opponent at all: the entry is empty and the owner
    // is 4.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_game->m_player[4 + i].m_kind, GAME_PLAYER_NONE) << i;
        EXPECT_EQ(cfg.Target.nOwnerPcbAry[i], 4) << i;
    }
    EXPECT_EQ(cfg.Target.nOwnerPcbAry[3], 2);
    // A slot that lacks only a usable path stays in the race as a ghost with its car; just the run
    // pointer is null.
    for (int i = 3; i < 7; ++i) {
        EXPECT_EQ(m_game->m_player[4 + i].m_kind, GAME_PLAYER_GHOST) << i;
        EXPECT_EQ(cfg.Target.CarType[i].eCarId, Slot(i).m_car) << i;
    }
    EXPECT_EQ(cfg.Target.nOwnerPcbAry[4], 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(RunFile(i), nullptr) << i;
}

TEST_F(GameRaceTest, DatabaseRunsAreUnpackedBesideTheCurrentCopy) {
    // One byte more than 4 MiB when unpacked, yet small when packed, so the size of the stored
    // file gives no hint of it.
    const std::string bomb = Packed(std::string((4u << 20) + 1, '\0'));
    std::string damaged = Packed(RunBytes(9));
    // Flips bits in the middle, past the gzip header, so the file still begins like a good one and
    // the damage only shows while unpacking or at the checksum.
    damaged[damaged.size() / 2] ^= 0x55;
    StoreSave("ghost/trail/a.bin", Packed(RunBytes(1)));
    StoreSave("ghost/trail/b.bin", Packed(RunBytes(2)));
    StoreSave("ghost/trail/bomb.bin", bomb);
    StoreSave("ghost/trail/bad.bin", damaged);
    // A file that exists with no bytes in it, as opposed to missing.bin, which is not stored at
    // all.
    StoreSave("ghost/trail/empty.bin", "");
    Database(0, "ghost/trail/a.bin");
    // Slot 1 stays a default player, so slot 2 is the second run unpacked. Its file must still be
    // trail02.bin, which shows that files are numbered by slot and not by count.
    Database(2, "ghost/trail/b.bin");
    Database(3, "ghost/trail/bomb.bin");
    Database(4, "ghost/trail/bad.bin");
    Database(5, "ghost/trail/missing.bin");
    Database(6, "ghost/trail/empty.bin");
    // Stale runs of an earlier race are not taken for new ones.
    nsTest::WriteFile(m_dir.file("save0/tmp/trail03.bin"), "old");
    m_game->SetSConfigPlay(false);

    ASSERT_NE(RunFile(0), nullptr);
    EXPECT_STREQ(RunFile(0), "save0/tmp/trail00.bin");
    EXPECT_EQ(nsTest::ReadFile(m_dir.file("save0/tmp/trail00.bin")), RunBytes(1));
    ASSERT_NE(RunFile(2), nullptr);
    EXPECT_STREQ(RunFile(2), "save0/tmp/trail02.bin");
    EXPECT_STREQ(m_game->m_ghostRunPaths[2], "save0/tmp/trail02.bin");
    EXPECT_EQ(nsTest::ReadFile(m_dir.file("save0/tmp/trail02.bin")), RunBytes(2));
    EXPECT_EQ(std::string(RunFile(1)), DefaultRun(GAME_COURSE_LONDON, 1));  // the default slot between them
    // Too large, damaged, missing and empty all end alike: no run file, but the ghost keeps its
    // place in the race.
    for (int i = 3; i < 7; ++i) {
        EXPECT_EQ(RunFile(i), nullptr) << i;
        EXPECT_EQ(m_game->m_player[4 + i].m_kind, GAME_PLAYER_GHOST) << i;
    }
    // Nothing is written for a run that does not unpack.
    EXPECT_EQ(nsTest::ReadFile(m_dir.file("save0/tmp/trail03.bin")), "old");
    // Checks both save copies, since a partial file could have been left in either.
    EXPECT_FALSE(Exists(m_dir.file("save0/tmp/trail04.bin")));
    EXPECT_FALSE(Exists(m_dir.file("save1/tmp/trail04.bin")));
}

TEST_F(GameRaceTest, OwnRunPathFollowsTheRecordSwitch) {
    m_game->SetSConfigPlay(false);
    EXPECT_STREQ(m_game->m_runPath, "save0/tmp/trail.bin");
    // Compares addresses, not text: the configuration points into the game's own buffer, so it is
    // valid only as long as the game object lives.
    EXPECT_EQ(m_game->m_configPlay.Sampling.pFile, m_game->m_runPath);
    // Switching recording off must also clear the path and pointer that the set-up above has
    // filled.
    m_game->m_recordRun = false;
    m_game->SetSConfigPlay(false);
    EXPECT_STREQ(m_game->m_runPath, "");
    EXPECT_EQ(m_game->m_configPlay.Sampling.pFile, nullptr);
}

namespace {

// A disk that counts the writes and syncs made on the thread that built it.
struct clThreadDisk : FileSystem::clDiskIO {
    // Taken when the object is built, so it has to be built on the thread whose disk work is to be
    // counted.
    const std::thread::id mine = std::this_thread::get_id();
    std::atomic<int> onMine{0};
    void Note() {
        if (std::this_thread::get_id() == mine) ++onMine;
    }
    // Each override counts and then passes the call on, so the data really reaches the disk and
    // can be read back afterwards.
    ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at) override {
        Note();
        return FileSystem::clDiskIO::pwrite(fd, p, size, at);
    }
    int fdatasync(int fd) override {
        Note();
        return FileSystem::clDiskIO::fdatasync(fd);
    }
    int fsync(int fd) override {
        Note();
        return FileSystem::clDiskIO::fsync(fd);
    }
};

}  // namespace

// The empty record that makes the own run's file is written and synced on the
// save thread, beside the frames; finishing it (as the race's end does before
// the run goes over it) leaves it whole on the disk.
TEST_F(GameRaceTest, TheOwnRunFileIsMadeOnTheSaveThread) {
    clFileSaveSystemThread saveThread;
    clThreadDisk disk;
    FileSystem::SetDiskIO(&disk);
    m_game->SetSConfigPlay(false);
    // Read straight after the set-up: the calling thread has made no write or sync, so a frame
    // would not have waited for the disk.
    EXPECT_EQ(disk.onMine.load(), 0);
    EXPECT_STREQ(m_game->m_runPath, "save0/tmp/trail.bin");
    m_game->FinishRunFile();
    // The hook is a plain pointer to a local. It must be taken out before `disk` goes away, which
    // happens before `saveThread` ends because locals are destroyed in reverse order.
    FileSystem::SetDiskIO(nullptr);
    clFileSaveSystem made("tmp/trail.bin", "rb");
    EXPECT_TRUE(made.isOpen());
    // Backup number 0 shows that the file was read from the first save copy, where m_runPath
    // points.
    EXPECT_EQ(made.getBackupNo(), 0);
}

TEST_F(GameRaceTest, CarTypesTachoAndOwnCar) {
    struct Case {
        int car;
        int row;  // the wheel row read
        float tachoScale;
    };
    // Ids without a wheel row of their own, such as 9 and -1, read row 0 and get its tacho scale
    // of 10.
    const Case cases[] = {{0, 0, 10.0f}, {1, 1, 8000.0f}, {5, 5, 8000.0f}, {6, 6, 8000.0f},
                          {9, 0, 10.0f}, {-1, 0, 10.0f}};
    for (const Case& c : cases) {
        ek::SConfigCarType t{};
        clGame::SetSConfigCarType(&t, static_cast<enGameCarId>(c.car));
        // The id itself is stored unchanged, even when the wheel data comes from row 0.
        EXPECT_EQ(t.eCarId, c.car);
        const float frontZ = c.row == 5 ? 12.2f : (c.row == 6 ? 13.395f : 12.85f);
        EXPECT_FLOAT_EQ(t.vFrontWheel.z, frontZ) << c.car;
        EXPECT_EQ(t.nSpork, c.row == 6 ? 6 : 5) << c.car;
        // GetTacho multiplies the meter's revs by the scale of the configured own car: 0.5 gives
        // 4000 for car 5 but 5 for car 9.
        m_game->m_configPlay.MyCar.CarType.eCarId = c.car;
        m_game->m_info2DMeter.fRev = 0.5f;
        EXPECT_FLOAT_EQ(m_game->GetTacho(), 0.5f * c.tachoScale) << c.car;
    }
    // Without a cabinet number the own car is entry 0's.
    m_game->m_pcbId = -1;
    // A cabinet number of -1 cannot index the entries, so entry 0 stands in, both for the own car
    // and for the presence mark.
    m_game->m_player[0].m_car = static_cast<enGameCarId>(7);
    m_game->SetSConfigPlay(false);
    EXPECT_EQ(m_game->m_configPlay.MyCar.CarType.eCarId, 7);
    EXPECT_EQ(m_game->m_configPlay.Friend.bPcbAry[0], 1);
}

// The first word of the rival record counts the present cars nearer the goal.
TEST(GameCarsAheadTest, CountsPresentCarsNearerTheGoal) {
    struct stCase {
        const char* name;
        float mine;
        float other[3];  // slots 1..3; slot 0 is the own car
        bool present[3];
        int ahead;
    };
    // Just below FLT_MAX; marks a slot whose distance to the goal is not known.
    const float kNone = 3.4e38f;
    // A smaller distance is nearer the goal: at 300, the cars at 200 and 100 are ahead and the one
    // at 400 is behind. The last row shows that comparing is not enough: with no distance of its
    // own the car has nobody ahead, though 1, 2 and 3 are all smaller.
    const stCase cases[] = {
        {"leading", 100, {200, 300, 400}, {true, true, true}, 0},
        {"two ahead", 300, {200, 100, 400}, {true, true, true}, 2},
        {"an absent slot ahead does not count", 300, {200, 100, 400}, {true, false, true}, 1},
        {"an empty slot's distance", 300, {kNone, 100, kNone}, {true, true, true}, 1},
        {"level is not ahead", 300, {300, 500, 600}, {true, true, true}, 0},
        {"no time keeper", kNone, {1, 2, 3}, {true, true, true}, 0},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        ek::S2DInfoPlay play{};
        play.nMyPcbId = 0;
        play.fMyDistance = c.mine;
        play.bPresent[0] = 1;
        play.fDistance[0] = c.mine;
        // Gives every other slot the unknown distance first, so the slots past the three of the
        // case cannot count as cars at distance 0.
        for (int i = 0; i < ek::kVehicleSlotNum; ++i)
            if (i > 0) play.fDistance[i] = kNone;
        for (int i = 0; i < 3; ++i) {
            play.bPresent[i + 1] = c.present[i];
            play.fDistance[i + 1] = c.other[i];
        }
        EXPECT_EQ(clGame::CarsAhead(play), c.ahead);
    }
}

}  // namespace
