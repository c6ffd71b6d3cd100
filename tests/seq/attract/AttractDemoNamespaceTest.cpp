// The attract demo between two linked cabinets, each a child process in a
// network namespace of its own with its real link object: the start
// synchronisation's two phases, and a peer's battle entry during the
// showcase (23 at once) and during the replay (23 after ten more frames).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/AttractLinkedBed.h"
#include "seq/attract/SeqAttractDemo.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;
using nsNetTest::Linked;
using nsNetTest::UpdateUntil;

namespace {

constexpr int GROUP = 41;
constexpr int kPeerJoinState = 2;

// What the peer cabinet publishes while the demo runs on the other one.
struct stPeer {
    bool attractStart;  // held raised: a cabinet still loading its demo
    bool battle;        // a battle entry from the start
    bool battleInReplay;  // a battle entry once the demo cabinet says its replay runs
};

// How the demo cabinet starts its demo.
struct stDemo {
    bool ownFlagDown;  // its own start flag cleared before the first frame
    bool noShowcase;   // without the showcase recording: the replay follows at once
    bool untilShowcase;  // ended once the showcase runs
};

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

int PeerCabinet(int id, int n, stPeer p, const std::string& replay, const std::string& stop,
                const std::string& up) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!nsNetTest::AllUp(up, id, n, &net)) return 7;
    if (!Linked(net, n)) return 5;
    net.setJoinState(kPeerJoinState);
    net.setPlay(false);
    net.setBattleEntry(p.battle);
    net.setJoinAttractStart(p.attractStart);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!Exists(stop) && std::chrono::steady_clock::now() < end) {
        if (p.battleInReplay && Exists(replay)) net.setBattleEntry(true);
        net.update();
        usleep(2000);
    }
    return 0;
}

// The attract bed with the demo's recording.
class clDemoBed : public nsTest::clAttractLinkedBed {
public:
    bool Up(int id, const stDemo& d) {
        std::vector<const char*> writers(std::begin(kWriters), std::end(kWriters));
        writers.push_back("atract/demo");
        return clAttractLinkedBed::Up(id, writers, [&] {
            return !d.noShowcase || std::remove(m_dir.file("data/atract/product_player.bin").c_str()) == 0;
        });
    }
};

// Frames are counted as frame loop passes from the demo's first one.
int DemoCabinet(int id, int n, stDemo d, const std::string& resPath, const std::string& replay,
                const std::string& stop, const std::string& up) {
    clResultFile res(resPath);
    clDemoBed bed;
    if (!bed.Up(id, d)) return 3;
    if (!nsNetTest::AllUp(up, id, n)) return 7;
    {
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        // The demo takes a peer's battle entry only once their link check
        // has passed, which a loaded machine can leave pending after the
        // peer's join state has come.
        auto arrived = [&] {
            for (int j = 0; j < n; ++j)
                if (j != id && (net.getJoinState(j) != kPeerJoinState || !net.CheckFound(j))) return false;
            return net.getFoundCount() == n;
        };
        res.put("arrived", UpdateUntil(net, arrived));
        bed.m_app->m_next_seq = 9;
        clSeqAttractDemoThread* demo = bed.m_app->CreateFiber<clSeqAttractDemoThread>("");
        if (!demo) return 4;
        const int startFrame = demo->DemoFrame();
        if (d.ownFlagDown) net.setJoinAttractStart(false);
        int frames = 0, showcaseAt = -1, replayAt = -1, battleSeenAt = -1;
        // Long enough for the replay's first frames; a case that needs no
        // more ends its demo there.
        while (bed.LiveFibers() > 0 && frames < 400) {
            bed.Step();
            net.update();
            ++frames;
            if (bed.LiveFibers() == 0) break;
            if (showcaseAt < 0 && bed.m_attract->m_productDemo) showcaseAt = frames;
            if (showcaseAt > 0 && d.untilShowcase) break;
            if (replayAt < 0 && demo->DemoFrame() > startFrame) {
                replayAt = frames;
                std::ofstream(replay) << 1;
            }
            for (int j = 0; j < n && battleSeenAt < 0; ++j)
                if (j != id && net.isBattleEntry(j)) battleSeenAt = frames;
            usleep(1000);
        }
        res.put("ended", bed.LiveFibers() == 0);
        res.put("frames", frames);
        res.put("showcase_at", showcaseAt);
        res.put("replay_at", replayAt);
        res.put("battle_seen_at", battleSeenAt);
        res.put("code", bed.m_app->m_next_seq);
        res.put("own_start_flag", net.getJoinAttractStart(id));
        std::ofstream(stop) << 1;
        bed.KillAll();
    }
    bed.Down();
    return 0;
}

class AttractDemoNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
        nsTest::clGLTestContext probe;
        if (!probe.ok()) GTEST_SKIP() << "no X display: GL skipped";
    }
    // The demo runs on cabinet 1, the peer is cabinet 0.
    std::map<std::string, long> Run(stPeer peer, stDemo demo) {
        const int n = 2;
        clNamespaceLab lab(n);
        EXPECT_TRUE(lab.ok());
        nsTest::clTempDir root;
        const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
        const std::string stop = root.file("stop"), replay = root.file("replay"), result = root.file("demo.txt"),
                          up = root.file("up");
        const pid_t p = lab.spawn(0, dirs[0], [=] { return PeerCabinet(0, n, peer, replay, stop, up); });
        const pid_t d = lab.spawn(1, dirs[1], [=] { return DemoCabinet(1, n, demo, result, replay, stop, up); });
        EXPECT_EQ(lab.wait(d, 300), 0) << "demo cabinet";
        EXPECT_EQ(lab.wait(p, 300), 0) << "peer cabinet";
        nsNetTest::StopScripts(dirs);
        return clResultFile(result).read();
    }
};

long At(const std::map<std::string, long>& r, const char* key) { return r.count(key) ? r.at(key) : -999; }

TEST_F(AttractDemoNamespaceTest, StartSynchronisationWaitsForTheLinkAtMostItsFrames) {
    const struct {
        const char* what;
        stPeer peer;
        stDemo demo;
        long showcaseAt;  // the pass in which the showcase runs
    } cases[] = {
        // Its own raised flag lets phase 1 pass at once; phase 2 clears it
        // and leaves on the next pass, when no flag is seen any more.
        {"both ready", {false, false, false}, {false, false, true}, 3},
        // No cabinet shows the flag: phase 1 gives up after 61 tries.
        {"no flag on the link", {false, false, false}, {true, false, true}, 1 + 60 + 1},
        // A peer still loading holds its flag: phase 2 ends after 180 frames.
        {"a peer still loading", {true, false, false}, {false, false, true}, 1 + 180 + 1},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.peer, c.demo);
        ASSERT_EQ(At(r, "arrived"), 1) << c.what;
        EXPECT_EQ(At(r, "showcase_at"), c.showcaseAt) << c.what;
        EXPECT_EQ(At(r, "own_start_flag"), 0) << c.what;
    }
}

TEST_F(AttractDemoNamespaceTest, APeersBattleEntryGivesTwentyThree) {
    // During the showcase: it ends after its first frame, the replay never runs.
    const auto showcase = Run({false, true, false}, {false, false, false});
    ASSERT_EQ(At(showcase, "arrived"), 1);
    EXPECT_EQ(At(showcase, "ended"), 1);
    EXPECT_EQ(At(showcase, "code"), 23);
    EXPECT_EQ(At(showcase, "replay_at"), -1);
    EXPECT_EQ(At(showcase, "showcase_at"), 3);
    EXPECT_EQ(At(showcase, "frames"), 4);
    // During the replay: ten more frames are shown first.
    const auto replay = Run({false, false, true}, {false, true, false});
    ASSERT_EQ(At(replay, "arrived"), 1);
    EXPECT_EQ(At(replay, "ended"), 1);
    EXPECT_EQ(At(replay, "code"), 23);
    ASSERT_GT(At(replay, "replay_at"), 0);
    ASSERT_GT(At(replay, "battle_seen_at"), At(replay, "replay_at"));
    const long after = At(replay, "frames") - At(replay, "battle_seen_at");
    EXPECT_GE(after, 10);
    EXPECT_LE(after, 11);
}

}  // namespace
