// Near players across a real link: one cabinet publishes its last player of
// London, the other, holding the same record, races it as a nearest player.
// Two cabinets in network namespaces the test makes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "system/ProgramEntry.h"

namespace {

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

constexpr int GROUP = 33;
constexpr int kLondon = 2;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Keeps calling net.update while it waits. With a 5 ms sleep per turn, 4000 turns last at least 20
// seconds. The final call to done() also counts a condition met in the last turn.
template <class Pred>
bool RunUntil(clNet& net, int frames, Pred done) {
    for (int n = 0; n < frames && !done(); ++n) {
        net.update();
        usleep(5000);
    }
    return done();
}

// The record both cabinets hold: cabinet 0's player, merged into cabinet 1.
stGhostPinPlayerData Shared() {
    // The date is a constant because two processes build this record separately, and both must
    // hold the same one.
    stGhostPinPlayerData r =
        nsPlayerDbTree::MakePin(7, 0, clDateTime(2026, 6, 1, 10, 0, 0, 0, 0), 111122223333LL);
    r.m_trail[kLondon - 1].m_skill = int8_t(8);
    return r;
}

// Runs as one process per cabinet, each working in its own directory. A failed expectation in here
// would not reach the test, so the outcome goes to result.txt and the exit status: 2 when the
// address is not ready, 0 at the end.
int Cabinet(int id, const std::vector<std::string>& dirs) {
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    clGame game;
    game.m_pcbId = id;
    game.m_course = enGameCourseId(kLondon);
    clGhostManager db;
    clGhost ghost;
    const stGhostPinPlayerData r = Shared();
    nsPlayerDbTree::WriteTrail(r.GetId(), kLondon);
    db.Save(r);
    clResultFile res("result.txt");
    clNet net;
    net.applySettings({GROUP, id, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    const int other = 1 - id;
    res.put("found", RunUntil(net, 4000, [&] { return net.isFound(other) && nsNetTest::PeersIn(net, 2); }));
    if (id == 0) {
        stGhostLastPlayData last;
        last.m_id = r.GetId();
        last.m_is_player = 1;
        last.m_date.set(clDateTime());
        db.Save(last, kLondon - 1);
        ghost.SetNetNearest();
        // Keep the link up until the other cabinet has chosen.
        RunUntil(net, 4000, [&] { return Exists(dirs[1] + "/chosen"); });
        return 0;
    }
    // The choice below depends on the other cabinet's announcement, so it has to wait for it.
    res.put("announced", RunUntil(net, 4000, [&] { return net.getNearPinUse(0, kLondon - 1); }));
    ghost.SetRandom(5);
    ghost.OptionSingle();
    const stGhostExtract& option = *ghost.GetExtract(0);
    res.put("option_is_shared", option.m_id == r.GetId());
    res.put("option_db", option.m_db);
    res.put("option_type", option.m_type);
    ghost.ExtractSingle();
    const stGhostExtract& priority = *ghost.GetExtract(0);
    res.put("priority_is_shared", priority.m_id == r.GetId());
    res.put("priority_db", priority.m_db);
    res.put("priority_life", static_cast<uint8_t>(priority.m_life));
    // Written last, since cabinet 0 polls for this file and then leaves the link.
    std::ofstream("chosen") << "1\n";
    return 0;
}

void StopScripts(const std::string& dir) {
    for (const char* f : {"/save0/tmp/pinger.pid", "/save0/tmp/arping.pid"}) {
        std::ifstream in(dir + f);
        long pid = 0;
        // A missing pid file fails the read and is skipped. Ids up to 1 are refused: kill with -1
        // signals every process the caller may signal, and 0 stands for the caller's own group.
        if (in >> pid && pid > 1) {
            // The negative id reaches the whole process group, so children of the script in it end
            // as well; the second call covers a script that leads no group of its own.
            kill(-static_cast<pid_t>(pid), SIGKILL);
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
}

TEST(GhostNearestLinkTest, APublishedLastPlayerIsRacedByTheLinkedCabinet) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    std::vector<std::string> dirs;
    for (int i = 0; i < 2; ++i) {
        dirs.push_back(root.file("cab" + std::to_string(i)));
        nsNetTest::MakeCabinetDir(dirs.back());
    }
    std::vector<pid_t> pids;
    for (int i = 0; i < 2; ++i)
        pids.push_back(lab.spawn(i, dirs[i], [i, &dirs] { return Cabinet(i, dirs); }));
    int status[2];
    for (int i = 0; i < 2; ++i) status[i] = lab.wait(pids[i], 90);
    for (const std::string& d : dirs) StopScripts(d);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(status[i], 0) << i;

    const auto r = clResultFile(dirs[1] + "/result.txt").read();
    // Without this entry cabinet 1 ended early; stopping here with the file's text tells more than
    // an exception from at().
    ASSERT_EQ(r.count("priority_db"), 1u) << nsTest::ReadFile(dirs[1] + "/result.txt");
    EXPECT_EQ(r.at("found"), 1);
    EXPECT_EQ(r.at("announced"), 1);
    // The option choice asks level 8 first and finds the nearest player there.
    EXPECT_EQ(r.at("option_is_shared"), 1);
    EXPECT_EQ(r.at("option_db"), GHOST_DB_NEAREST_PIN);
    EXPECT_EQ(r.at("option_type"), GHOST_TYPE_NEAREST_PIN);
    // The priority extraction takes it from the linked cabinet's entry.
    EXPECT_EQ(r.at("priority_is_shared"), 1);
    EXPECT_EQ(r.at("priority_db"), GHOST_DB_NEAREST_PIN);
    // m_life goes through uint8_t before it is written as a result, so -1 would read as 255 here.
    EXPECT_EQ(r.at("priority_life"), 0xFF);
}

}  // namespace
