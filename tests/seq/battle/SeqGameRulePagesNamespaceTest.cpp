// Rule page 1 and the wait for challengers between linked cabinets, each a
// child process in a network namespace of its own over its real link object.
// Page 1 relays the ghost choice from the first cabinet of the group to the
// second, and both end with the same table of distinct ghosts in the table's
// shares. The wait holds while a host offers a battle, copies the lowest idle
// cabinet's attract choices, and ends within a frame once the host is gone;
// a host whose battle entry is stuck outside the rules holds it only until
// the entry counts as stalled.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/AttractFixture.h"
#include "seq/AttractScreenLink.h"
#include "seq/battle/SeqGameRulePages.h"
#include "seq/battle/SeqWaitingChallengers.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;
using nsNetTest::Linked;

namespace {

constexpr int GROUP = 43;

class clRelayBed : public nsTest::clAttractTest {
public:
    bool Up(int id) {
        SetUpBed(false);
        if (!m_app) return false;
        // From the run's tree cache, as the bed's own files: the default
        // players' runs alone take half a minute to write in a sanitizer build.
        std::string error;
        if (!nsTest::WriteDataTreeOf({"anime/resource/select_screens", "anime/resource/entry_list",
                                      "ghost/default_trail", "ghost/default_face"},
                                     m_dir.path(), error))
            return false;
        m_ghost = std::make_unique<clGhost>();
        // The default players the choice falls back on.
        m_players = std::make_unique<clGhostManager>();
        m_players->load();
        nsNetTest::MakeCabinetDir(m_dir.path());
        clCommandRunner::getInstance().setRecord(false);
        m_store->m_pcbId = id + 1;
        m_game->m_pcbId = id;
        return true;
    }
    void Down() {
        KillAll();
        m_app.reset();
        m_ghost.reset();
        m_players.reset();
        TearDown();
    }
    void TestBody() override {}
    using clAttractTest::LiveFibers;
    using clAttractTest::m_app;
    using clAttractTest::m_game;
    using clAttractTest::Step;
    std::unique_ptr<clGhost> m_ghost;
    std::unique_ptr<clGhostManager> m_players;
};

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Keeps the link up until every cabinet has written its done file (a bound
// only for a hang: the stuck entry's wait takes 600 frames of a sanitizer
// build, beside load more than half a minute).
void Linger(clNet& net, const std::string& root, int n) {
    std::ofstream(root + "/done" + std::to_string(net.getPcbId())) << 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    auto all = [&] {
        for (int i = 0; i < n; ++i)
            if (!Exists(root + "/done" + std::to_string(i))) return false;
        return true;
    };
    while (!all() && std::chrono::steady_clock::now() < end) {
        net.update();
        usleep(2000);
    }
}

int RelayCabinet(int id, int n, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    clRelayBed bed;
    if (!bed.Up(id)) return 3;
    if (!nsNetTest::AllUp(root + "/up", id, n)) return 7;
    {
        clGame& game = *bed.m_game;
        game.m_mode = GAME_MODE_BATTLE;
        game.m_course = enGameCourseId(2);
        game.m_battlePcbBits = uint8_t((1u << n) - 1);
        clGame::SetStGamePlayer(&game.m_player[id], GAME_PLAYER_OWN);
        clGame::SetStGamePlayerCarId(&game.m_player[id], enGameCarId(id + 2));
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        bed.m_app->m_next_seq = -1;
        if (!bed.m_app->CreateFiber<clSeqGameRule1Thread>()) return 4;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        int frames = 0;
        while (bed.LiveFibers() > 0 && std::chrono::steady_clock::now() < end) {
            bed.Step();
            net.update();
            ++frames;
            usleep(1000);
        }
        res.put("ended", bed.LiveFibers() == 0);
        res.put("code", bed.m_app->m_next_seq);
        res.put("next", net.getNextExtract(id));
        // FNV-1a over the seven slots, the owners' shares and the distinct ids.
        uint32_t h = 2166136261u;
        std::set<std::vector<uint32_t>> ids;
        int taken = 0, from[4] = {};
        for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
            const stGhostExtract* x = bed.m_ghost->GetExtract(k);
            const uint8_t* p = reinterpret_cast<const uint8_t*>(x);
            for (int i = 0; i < 180; ++i) h = (h ^ p[i]) * 16777619u;
            if (x->IsFree()) continue;
            ++taken;
            if (x->m_pcb < 4) ++from[x->m_pcb];
            ids.insert({uint32_t(x->m_id.m_type), x->m_id.m_number, x->m_id.m_pcbid, uint32_t(x->m_skill)});
        }
        for (int k = 0; k < 4; ++k) res.put("from" + std::to_string(k), from[k]);
        res.put("slots", long(h));
        res.put("taken", taken);
        res.put("distinct", long(ids.size()));
        Linger(net, root, n);
    }
    bed.Down();
    return 0;
}

constexpr int kHeld = 300;  // frames the wait is watched while the host offers

// Offers a battle until the waiting cabinet has watched it, then is killed.
int HostCabinet(int id, int n, const std::string& root) {
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!nsNetTest::AllUp(root + "/up", id, n, &net)) return 7;
    if (!Linked(net, n)) return 5;
    net.setBattleEntry(true);
    net.setPlay(true);
    net.setJoinState(15);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (!Exists(root + "/held") && std::chrono::steady_clock::now() < end) {
        net.update();
        usleep(2000);
    }
    std::ofstream(root + "/done" + std::to_string(id)) << 1;
    raise(SIGKILL);
    return 0;
}

// An idle cabinet that shows its attract choices.
int IdleCabinet(int id, int n, const std::string& root) {
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!nsNetTest::AllUp(root + "/up", id, n, &net)) return 7;
    if (!Linked(net, n)) return 5;
    net.setJoinState(7);
    net.setJoinAttractBG(0);
    net.setJoinAttractCar(5);
    net.setJoinAttractCamera(6);
    Linger(net, root, n);
    return 0;
}

int WaitingCabinet(int id, int n, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    clRelayBed bed;
    if (!bed.Up(id)) return 3;
    if (!nsNetTest::AllUp(root + "/up", id, n)) return 7;
    {
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        net.setJoinState(7);
        net.setJoinAttractBG(1);
        net.setJoinAttractCar(2);
        net.setJoinAttractCamera(3);
        res.put("offered",
                nsNetTest::UpdateUntil(net, [&] { return net.isBattleEntry(0) && net.isJoinState(1, 7); }));
        bed.m_app->m_next_seq = -1;
        auto* f = bed.m_app->CreateFiber<clSeqWaitingChallengers>();
        if (!f) return 4;
        int frame = 0, lost = -1, ended = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (ended < 0 && std::chrono::steady_clock::now() < end) {
            bed.Step();
            ++frame;
            if (bed.LiveFibers() == 0) ended = frame;
            if (frame == kHeld) {
                res.put("alive_at_held", bed.LiveFibers() > 0);
                res.put("lowest_idle", f->GetLowestIdle());
                std::ofstream(root + "/held") << 1;
            }
            net.update();
            // The host no longer counts as one offering a battle.
            const bool offers = net.isBattleEntry(0) && net.CheckFound(0) && net.isFound(0);
            if (frame > kHeld && lost < 0 && !offers) lost = frame;
            usleep(nsNetTest::kCabinetFrameMicros);
        }
        res.put("lost", lost);
        res.put("ended", ended);
        res.put("code", bed.m_app->m_next_seq);
        const clAtractGame& attract = *clAtractGame::getInstance();
        res.put("bg", attract.m_bgId);
        res.put("car", attract.m_carId);
        res.put("camera", attract.m_cameraId);
        Linger(net, root, n);
    }
    bed.Down();
    return 0;
}

// Offers a battle from the rules (join state 15) until the waiting cabinet
// watches, then claims the entry from the attract's join state 0 and never
// leaves it (the record's first byte: 0x9f), until the waiting cabinet is done.
int StuckHostCabinet(int id, int n, const std::string& root) {
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!nsNetTest::AllUp(root + "/up", id, n, &net)) return 7;
    if (!Linked(net, n)) return 5;
    net.setPlay(true);
    net.setSingle(false);
    net.setBattleEntry(true);
    net.setJoinState(15);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Exists(root + "/watch") && std::chrono::steady_clock::now() < end) {
        net.update();
        usleep(2000);
    }
    net.setJoinState(0);
    Linger(net, root, n);
    return 0;
}

// The wait for challengers at 10 frames a second (the stall rule's minute is
// 600 link updates) beside the stuck host: the frame on which the host's
// entry first reads as stalled, the frame the screen ended on, and whether
// the attract screens would still answer the entry afterwards.
constexpr int kWatch = 100;  // past the screen's intro

int StuckWaitCabinet(int id, int n, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    // The cabinet's log, unbuffered: the child ends with _exit.
    if (!std::freopen((root + "/log" + std::to_string(id) + ".txt").c_str(), "w", stderr)) return 6;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    clRelayBed bed;
    if (!bed.Up(id)) return 3;
    if (!nsNetTest::AllUp(root + "/up", id, n)) return 7;
    {
        clAppSystem::getInstance()->setFrameRate(10);
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        net.setJoinState(7);
        res.put("offered", nsNetTest::UpdateUntil(net, [&] {
                    return net.isBattleEntry(0) && net.isPlay(0) && net.CheckFound(0) && net.isFound(0);
                }));
        bed.m_app->m_next_seq = -1;
        if (!bed.m_app->CreateFiber<clSeqWaitingChallengers>()) return 4;
        int frame = 0, stalled = -1, ended = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (ended < 0 && std::chrono::steady_clock::now() < end) {
            bed.Step();
            ++frame;
            if (bed.LiveFibers() == 0) ended = frame;
            if (frame == kWatch) {
                res.put("alive_at_watch", bed.LiveFibers() > 0);
                std::ofstream(root + "/watch") << 1;
            }
            net.update();
            if (stalled < 0 && net.isBattleEntryStalled(0, 10)) stalled = frame;
            usleep(nsNetTest::kCabinetFrameMicros);
        }
        res.put("stalled", stalled);
        res.put("ended", ended);
        res.put("code", bed.m_app->m_next_seq);
        res.put("entry", net.isBattleEntry(0));
        res.put("answered", nsAttractScreen::OtherBattleEntry());
        Linger(net, root, n);
    }
    bed.Down();
    return 0;
}

class SeqGameRulePagesNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
    }
};

long At(const std::map<std::string, long>& r, const std::string& key) {
    return r.count(key) ? r.at(key) : -999;
}

TEST_F(SeqGameRulePagesNamespaceTest, PageOneRelaysOneGhostChoiceToBothCabinets) {
    constexpr int n = 2;
    clNamespaceLab lab(n);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
    const std::string base = root.path();
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i)
        pids.push_back(lab.spawn(i, dirs[i], [=] { return RelayCabinet(i, n, base); }));
    for (std::size_t i = 0; i < pids.size(); ++i) EXPECT_EQ(lab.wait(pids[i], 120), 0) << "cabinet " << i;
    nsNetTest::StopScripts(dirs);
    std::vector<std::map<std::string, long>> r;
    for (int i = 0; i < n; ++i)
        r.push_back(clResultFile(root.file("cab" + std::to_string(i) + ".txt")).read());
    for (int i = 0; i < n; ++i) {
        const auto& m = r[std::size_t(i)];
        SCOPED_TRACE("cabinet " + std::to_string(i));
        EXPECT_EQ(At(m, "ended"), 1);
        EXPECT_EQ(At(m, "code"), 0);
        EXPECT_EQ(At(m, "next"), i + 1) << "each chose once, in its place";
        EXPECT_EQ(At(m, "slots"), At(r[0], "slots")) << "byte-identical tables";
        // Two humans: three ghosts each, none chosen twice.
        EXPECT_EQ(At(m, "taken"), 6);
        EXPECT_EQ(At(m, "distinct"), 6);
        EXPECT_EQ(At(m, "from0"), 3);
        EXPECT_EQ(At(m, "from1"), 3);
    }
}

TEST_F(SeqGameRulePagesNamespaceTest, TheWaitHoldsWhileAHostOffersAndEndsOnceItIsGone) {
    constexpr int n = 3;
    clNamespaceLab lab(n);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
    const std::string base = root.path();
    const pid_t host = lab.spawn(0, dirs[0], [=] { return HostCabinet(0, n, base); });
    const pid_t idle = lab.spawn(1, dirs[1], [=] { return IdleCabinet(1, n, base); });
    const pid_t waiting = lab.spawn(2, dirs[2], [=] { return WaitingCabinet(2, n, base); });
    EXPECT_EQ(lab.wait(host, 360), 128 + SIGKILL);
    EXPECT_EQ(lab.wait(waiting, 360), 0);
    EXPECT_EQ(lab.wait(idle, 360), 0);
    nsNetTest::StopScripts(dirs);
    const auto r = clResultFile(root.file("cab2.txt")).read();
    ASSERT_EQ(At(r, "offered"), 1);
    EXPECT_EQ(At(r, "alive_at_held"), 1) << "no end while the host offers";
    EXPECT_EQ(At(r, "lowest_idle"), 1);
    // The idle cabinet 1's choices, not this cabinet's own.
    EXPECT_EQ(At(r, "bg"), 0);
    EXPECT_EQ(At(r, "car"), 5);
    EXPECT_EQ(At(r, "camera"), 6);
    ASSERT_GT(At(r, "lost"), 0);
    EXPECT_EQ(At(r, "code"), clSeqWaitingChallengers::RESULT_GONE);
    // The frame after the link shows the host gone sees it; the leaving takes a frame.
    EXPECT_GE(At(r, "ended") - At(r, "lost"), 1);
    EXPECT_LE(At(r, "ended") - At(r, "lost"), 3);
}

TEST_F(SeqGameRulePagesNamespaceTest, AStuckBattleEntryHoldsTheWaitOnlyUntilItCountsAsStalled) {
    constexpr int n = 2;
    clNamespaceLab lab(n);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
    const std::string base = root.path();
    const pid_t host = lab.spawn(0, dirs[0], [=] { return StuckHostCabinet(0, n, base); });
    const pid_t waiting = lab.spawn(1, dirs[1], [=] { return StuckWaitCabinet(1, n, base); });
    // Its log goes to a file of the test's folder, which goes with the test:
    // a failure shows the end of it.
    const auto logEnd = [&] {
        const std::string log = nsTest::ReadFile(root.file("log1.txt"));
        return "the waiting cabinet's log ends:\n" + log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    };
    EXPECT_EQ(lab.wait(waiting, 420), 0) << logEnd();
    EXPECT_EQ(lab.wait(host, 60), 0);
    nsNetTest::StopScripts(dirs);
    const auto r = clResultFile(root.file("cab1.txt")).read();
    ASSERT_EQ(At(r, "offered"), 1);
    EXPECT_EQ(At(r, "alive_at_watch"), 1) << "held while the host offers from the rules";
    ASSERT_GT(At(r, "stalled"), kWatch) << "the entry came to count as stalled";
    ASSERT_GT(At(r, "ended"), 0) << "the screen ended";
    EXPECT_EQ(At(r, "code"), clSeqWaitingChallengers::RESULT_GONE);
    // The screen reads the link as the last update left it: it ends the frame after.
    EXPECT_GE(At(r, "ended") - At(r, "stalled"), 0);
    EXPECT_LE(At(r, "ended") - At(r, "stalled"), 3);
    EXPECT_EQ(At(r, "entry"), 1) << "the host still claims its entry";
    EXPECT_EQ(At(r, "answered"), 0) << "the attract screens no longer answer it";
    // One log line for the stall, however often it was asked about.
    std::ifstream log(root.file("log1.txt"));
    int lines = 0;
    for (std::string l; std::getline(log, l);)
        lines += l.find("cabinet 1: battle entry stalled") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
