// The title between linked cabinets, each a child process in a network
// namespace of its own with its real link object: the settle wait on a
// peer's title flag, a peer's battle entry ending the title with 23, the
// attract ids taken from the lowest idle cabinet and the link indicator.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/AttractFixture.h"
#include "seq/SeqTitle.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;
using nsNetTest::Linked;
using nsNetTest::UpdateUntil;

namespace {

constexpr int GROUP = 37;

// What a peer cabinet publishes while the title runs elsewhere.
struct stPeer {
    int joinState;  // also the sign that its record has arrived
    bool play, title, battle;
    int bg, car, camera;
};

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

int PeerCabinet(int id, int n, stPeer p, const std::string& resPath, const std::string& stop,
                const std::string& up) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!nsNetTest::AllUp(up, id, n, &net)) return 7;
    if (!Linked(net, n)) return 5;
    net.setPlay(p.play);
    net.setJoinState(p.joinState);
    net.setJoinAttractTitle(p.title);
    net.setBattleEntry(p.battle);
    net.setJoinAttractSync(false);
    net.setJoinAttractBG(p.bg);
    net.setJoinAttractCar(p.car);
    net.setJoinAttractCamera(p.camera);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!Exists(stop) && std::chrono::steady_clock::now() < end) {
        net.update();
        usleep(2000);
    }
    // What this cabinet was linked to at the end, for a failure's message.
    clResultFile(resPath).put("peer" + std::to_string(id) + "_connected", net.getConnectFlag());
    return 0;
}

// The attract test bed in a cabinet's own process.
class clTitleBed : public nsTest::clAttractTest {
public:
    bool Up(int id) {
        SetUpBed(true);
        if (!m_app || !m_gl || !m_gl->ok()) return false;
        nsNetTest::MakeCabinetDir(m_dir.path());  // the link's site scripts
        clCommandRunner::getInstance().setRecord(false);  // the interface is configured for real
        m_store->m_pcbId = id + 1;
        m_game->m_pcbId = id;
        return true;
    }
    void Down() { TearDown(); }
    void TestBody() override {}
    using clAttractTest::LiveFibers;
    using clAttractTest::Step;
    using clAttractTest::m_app;
    using clAttractTest::m_attract;
    using clAttractTest::m_game;
};

// Runs the title on cabinet `id` once every peer's record has arrived.
int TitleCabinet(int id, int n, const std::vector<stPeer>& peers, const std::string& resPath,
                 const std::string& stop, const std::string& up) {
    clResultFile res(resPath);
    clTitleBed bed;
    if (!bed.Up(id)) return 3;
    if (!nsNetTest::AllUp(up, id, n)) return 7;
    int rc = 0;
    {
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!Linked(net, n)) return 5;
        auto arrived = [&] {
            for (int j = 0, k = 0; j < n; ++j)
                if (j != id && net.getJoinState(j) != peers[std::size_t(k++)].joinState) return false;
            return net.getFoundCount() == n;
        };
        res.put("arrived", UpdateUntil(net, arrived));
        // What this cabinet saw, for a failure's message.
        for (int j = 0; j < n; ++j) res.put("seen_join" + std::to_string(j), net.getJoinState(j));
        res.put("found", net.getFoundCount());
        res.put("connected", net.getConnectFlag());
        bed.m_attract->m_bgId = 0;
        bed.m_attract->m_carId = 3;
        bed.m_attract->m_cameraId = 3;
        bed.m_app->m_next_seq = 9;
        clSeqTitleThread* title = bed.m_app->CreateFiber<clSeqTitleThread>();
        if (!title) return 4;
        bed.m_game->m_mergeIdleScreen = true;  // after the construction's ClearAll; off once settled
        int frames = 0, settled = -1, challenger = -1;
        while (bed.LiveFibers() > 0 && frames < 3000) {
            bed.Step();
            net.update();
            ++frames;
            if (bed.LiveFibers() == 0) break;
            if (settled < 0 && !bed.m_game->m_mergeIdleScreen) {
                settled = frames;
                res.put("link_image", title->GetLinkImageIndex());
            }
            if (challenger < 0 && title->IsChallengerSeen()) challenger = frames;
            if (settled > 0 && frames == settled + 5) {
                res.put("bg", bed.m_attract->m_bgId);
                res.put("car", bed.m_attract->m_carId);
                res.put("camera", bed.m_attract->m_cameraId);
            }
            usleep(2000);
        }
        res.put("frames", frames);
        res.put("settled", settled);
        res.put("challenger", challenger);
        res.put("code", bed.m_app->m_next_seq);
        std::ofstream(stop) << 1;
        bed.Step(2);
    }
    bed.Down();
    return rc;
}

class SeqTitleNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
        nsTest::clGLTestContext probe;
        if (!probe.ok()) GTEST_SKIP() << "no X display: GL skipped";
    }
    // The title runs on the last cabinet; the others publish `peers`.
    std::map<std::string, long> Run(const std::vector<stPeer>& peers) {
        const int n = int(peers.size()) + 1;
        clNamespaceLab lab(n);
        EXPECT_TRUE(lab.ok());
        nsTest::clTempDir root;
        const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
        const std::string stop = root.file("stop"), result = root.file("title.txt"), up = root.file("up");
        std::vector<pid_t> pids;
        for (int i = 0; i < n - 1; ++i) {
            const stPeer p = peers[std::size_t(i)];
            pids.push_back(lab.spawn(i, dirs[i], [=] { return PeerCabinet(i, n, p, result, stop, up); }));
        }
        pids.push_back(lab.spawn(n - 1, dirs[n - 1], [=] { return TitleCabinet(n - 1, n, peers, result, stop, up); }));
        for (std::size_t i = pids.size(); i-- > 0;) EXPECT_EQ(lab.wait(pids[i], 300), 0) << "cabinet " << i;
        nsNetTest::StopScripts(dirs);
        return clResultFile(result).read();
    }
};

long At(const std::map<std::string, long>& r, const char* key) { return r.count(key) ? r.at(key) : -999; }

// The whole result, "key value" pairs: what a failed wait for the peers'
// records saw (their join states, the found count, each cabinet's links).
std::string Seen(const std::map<std::string, long>& r) {
    std::string out = "seen:";
    for (const auto& kv : r) out += " " + kv.first + "=" + std::to_string(kv.second);
    return out;
}

// Hold frames of the sample sequence table: the title stays black that long.
constexpr int kHold = 30;

TEST_F(SeqTitleNamespaceTest, APeersBattleEntryEndsTheTitleWithTwentyThree) {
    // The peer also still shows its title flag: the settle step clears this
    // cabinet's flag for 30 frames after seeing it in the first.
    const auto r = Run({{2, false, true, true, 0, 0, 0}});
    ASSERT_EQ(At(r, "arrived"), 1) << Seen(r);
    EXPECT_EQ(At(r, "settled"), 1 + 30 + 1);  // the frames waited, then the step that ends them
    EXPECT_EQ(At(r, "link_image"), 1);  // two cabinets: image 481
    // Seen in the main loop's first frame, which ends after the 101st frame
    // since; no fader here, then the hold.
    EXPECT_EQ(At(r, "challenger"), At(r, "settled"));
    EXPECT_EQ(At(r, "frames"), At(r, "challenger") + 101 + kHold);
    EXPECT_EQ(At(r, "code"), 23);
}

TEST_F(SeqTitleNamespaceTest, AQuietPeerGivesTheTenFrameSettleAndTheFullTitle) {
    const auto r = Run({{2, false, false, false, 1, 2, 4}});
    ASSERT_EQ(At(r, "arrived"), 1) << Seen(r);
    EXPECT_EQ(At(r, "settled"), 10 + 1);
    EXPECT_EQ(At(r, "challenger"), -1);
    EXPECT_EQ(At(r, "frames"), At(r, "settled") + 600 + kHold);
    EXPECT_EQ(At(r, "code"), 0);
    // Cabinet 0 is the lowest idle one: its ids are this cabinet's now.
    EXPECT_EQ(At(r, "bg"), 1);
    EXPECT_EQ(At(r, "car"), 2);
    EXPECT_EQ(At(r, "camera"), 4);
}

TEST_F(SeqTitleNamespaceTest, IdsComeFromTheLowestIdleCabinetAndAreRangeChecked) {
    // Cabinet 0 plays, cabinet 1 is idle with a car and a camera outside
    // their ranges, cabinet 2 sits in join state 31: cabinet 1 is copied.
    const auto r = Run({{17, true, false, false, 0, 5, 5}, {2, false, false, false, 1, 9, 200},
                        {31, false, false, false, 0, 6, 6}});
    ASSERT_EQ(At(r, "arrived"), 1) << Seen(r);
    EXPECT_EQ(At(r, "link_image"), 3);  // four cabinets: image 483
    EXPECT_EQ(At(r, "bg"), 1);
    EXPECT_EQ(At(r, "car"), 0);
    EXPECT_EQ(At(r, "camera"), 0);
    EXPECT_EQ(At(r, "code"), 0);
}

}  // namespace
