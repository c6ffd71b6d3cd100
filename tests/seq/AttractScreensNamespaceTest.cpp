// The car makers' logo, the 3D explanation and the live camera screen
// between linked cabinets, each cabinet a child process in a network
// namespace of its own with its real link object: a peer's battle entry
// ends them with 23, a peer that never leaves the barrier holds the screen
// at most 300 frames, one that arrives later is waited for, and four
// cabinets show the four-cabinet indicator.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/AttractLinkedBed.h"
#include "seq/Seq3dExplanation.h"
#include "seq/SeqAttractLogo.h"
#include "seq/SeqLiveCameraDemo.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;
using nsNetTest::Linked;
using nsNetTest::UpdateUntil;

namespace {

constexpr int GROUP = 39;

enum emScreen { CAR_MAKER_LOGO, EXPLANATION, LIVE_CAMERA };

// What a peer cabinet publishes while the screen runs elsewhere.
struct stPeer {
    bool battle, liveCamera;
    bool arrivesLater = false;  // clears its live-camera flag once the screen cabinet says so
};

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

constexpr int kPeerJoinState = 2;
// The join priority the screen cabinet publishes, by which the peers see its
// record come in.
constexpr int kScreenPriority = 150;

int PeerCabinet(int id, int n, stPeer p, const std::string& arrive, const std::string& stop,
                const std::string& up) {
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!nsNetTest::AllUp(up, id, n, &net)) return 7;
    if (!Linked(net, n)) return 5;
    // Not before the screen cabinet's record has come in, on its session to
    // this one: a cabinet counts its own session up once it has connected,
    // before the other has taken it in (which it refuses while it does not yet
    // know the caller's address), and a cabinet whose own session ends reads
    // the other's record as defaults. The screen cabinet, seeing this one's
    // join state, thus has both sessions taken in and reads this one's flags
    // through its screen.
    if (!UpdateUntil(net, [&] { return net.getJoinPriority(n - 1) == kScreenPriority; })) return 6;
    net.setJoinState(kPeerJoinState);
    net.setPlay(false);
    net.setBattleEntry(p.battle);
    net.setJoinAttractLiveCamera(p.liveCamera);
    net.setJoinAttractSync(false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!Exists(stop) && std::chrono::steady_clock::now() < end) {
        if (p.arrivesLater && Exists(arrive)) net.setJoinAttractLiveCamera(false);
        net.update();
        usleep(2000);
    }
    return 0;
}

// The attract bed without the whole picture set.
class clScreenBed : public nsTest::clAttractLinkedBed {
public:
    bool Up(int id) {
        return clAttractLinkedBed::Up(
            id, {"csv/config", "csv/platform", "csv/menu_param", "csv/load_csv/seq_param",
                 "csv/load_csv/seq_lighting", "csv/explanation", "csv/car", "model/car", "anime/resource",
                 "anime/resource/attract_screens", "anime/resource/attract_logo"});
    }
};

// `arriveAt`: the frame from which the peer is told to arrive (0: never).
int ScreenCabinet(emScreen screen, int id, int n, const std::string& resPath, const std::string& arrive,
                  int arriveAt, const std::string& stop, const std::string& up) {
    clResultFile res(resPath);
    clScreenBed bed;
    if (!bed.Up(id)) return 3;
    if (!nsNetTest::AllUp(up, id, n)) return 7;
    {
        clNet net;
        net.applySettings({GROUP, id, n});
        if (!net.isAddressReady()) return 2;
        net.setJoinPriority(kScreenPriority);
        net.start();
        if (!Linked(net, n)) return 5;
        auto arrived = [&] {
            for (int j = 0; j < n; ++j)
                if (j != id && net.getJoinState(j) != kPeerJoinState) return false;
            return net.getFoundCount() == n;
        };
        res.put("arrived", UpdateUntil(net, arrived));
        bed.m_app->m_next_seq = 9;
        clFiber* fiber = nullptr;
        clSeqSeqLiveCameraDemoThread* live = nullptr;
        clSeq3dExplanationThread* explanation = nullptr;
        if (screen == CAR_MAKER_LOGO) fiber = bed.m_app->CreateFiber<clSeqAttractCarMakerLogoThread>();
        if (screen == EXPLANATION) fiber = explanation = bed.m_app->CreateFiber<clSeq3dExplanationThread>();
        if (screen == LIVE_CAMERA) fiber = live = bed.m_app->CreateFiber<clSeqSeqLiveCameraDemoThread>();
        if (!fiber) return 4;
        if (live) res.put("link_image", live->GetLinkImageIndex());
        int frames = 0, movieFrom = -1;
        while (bed.LiveFibers() > 0 && frames < 4000) {
            bed.Step();
            net.update();
            ++frames;
            if (frames == arriveAt) std::ofstream(arrive) << 1;
            // The explanation's first step runs once the barrier is over.
            if (explanation && movieFrom < 0 && bed.LiveFibers() > 0 && explanation->GetMovieFrame() > 0)
                movieFrom = frames;
            // The barrier's frames count a peer's arrival: a cabinet's.
            const bool barrier = explanation && movieFrom < 0;
            usleep(barrier ? nsNetTest::kCabinetFrameMicros : 1000);
        }
        res.put("frames", frames);
        res.put("movie_from", movieFrom);
        res.put("code", bed.m_app->m_next_seq);
        res.put("start_flag", net.getJoinAttractStart(id));
        std::ofstream(stop) << 1;
        bed.Step(2);
    }
    bed.Down();
    return 0;
}

class AttractScreensNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
        nsTest::clGLTestContext probe;
        if (!probe.ok()) GTEST_SKIP() << "no X display: GL skipped";
    }
    // The screen runs on the last cabinet; the others publish `peers`.
    std::map<std::string, long> Run(emScreen screen, const std::vector<stPeer>& peers, int arriveAt = 0) {
        const int n = int(peers.size()) + 1;
        clNamespaceLab lab(n);
        EXPECT_TRUE(lab.ok());
        nsTest::clTempDir root;
        const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, n);
        const std::string stop = root.file("stop"), result = root.file("screen.txt"), arrive = root.file("arrive"),
                          up = root.file("up");
        std::vector<pid_t> pids;
        for (int i = 0; i < n - 1; ++i) {
            const stPeer p = peers[std::size_t(i)];
            pids.push_back(lab.spawn(i, dirs[i], [=] { return PeerCabinet(i, n, p, arrive, stop, up); }));
        }
        pids.push_back(lab.spawn(n - 1, dirs[n - 1], [=] { return ScreenCabinet(screen, n - 1, n, result, arrive, arriveAt, stop, up); }));
        for (std::size_t i = pids.size(); i-- > 0;) EXPECT_EQ(lab.wait(pids[i], 300), 0) << "cabinet " << i;
        nsNetTest::StopScripts(dirs);
        return clResultFile(result).read();
    }
};

long At(const std::map<std::string, long>& r, const char* key) { return r.count(key) ? r.at(key) : -999; }

TEST_F(AttractScreensNamespaceTest, APeersBattleEntryEndsEachScreenWithTwentyThree) {
    const struct {
        const char* what;
        emScreen screen;
        long maxFrames;  // without a fader the fades take no frames
    } cases[] = {
        {"car makers' logo", CAR_MAKER_LOGO, 1},  // ends in its first frame
        // The barrier's 60 frames without a live-camera flag, then 20 counted frames at most.
        {"3D explanation", EXPLANATION, 60 + 21},
        {"live camera", LIVE_CAMERA, 60 + 1},  // seen in the main loop's first frame
    };
    for (const auto& c : cases) {
        const auto r = Run(c.screen, {{true, false, false}});
        ASSERT_EQ(At(r, "arrived"), 1) << c.what;
        EXPECT_EQ(At(r, "code"), 23) << c.what;
        EXPECT_LE(At(r, "frames"), c.maxFrames) << c.what;
        EXPECT_GE(At(r, "frames"), 1) << c.what;
    }
}

TEST_F(AttractScreensNamespaceTest, APeerHoldingItsLiveCameraFlagDelaysTheExplanationAtMostThreeHundredFrames) {
    const auto r = Run(EXPLANATION, {{false, true, false}});
    ASSERT_EQ(At(r, "arrived"), 1);
    // The barrier, then the whole explanation (about 2075 frames).
    EXPECT_GT(At(r, "frames"), 300 + 2000);
    EXPECT_LT(At(r, "frames"), 300 + 2200);
    EXPECT_EQ(At(r, "code"), 0);
    EXPECT_EQ(At(r, "start_flag"), 1);
}

TEST_F(AttractScreensNamespaceTest, TheExplanationWaitsAtTheBarrierForACabinetArrivingLater) {
    // The peer still shows the flag the title set; it clears it (arrives)
    // 100 frames into the barrier, and the explanation starts right after.
    const auto r = Run(EXPLANATION, {{false, true, true}}, 100);
    ASSERT_EQ(At(r, "arrived"), 1);
    EXPECT_GT(At(r, "movie_from"), 100);
    EXPECT_LT(At(r, "movie_from"), 250) << "the link's latency, not the barrier's 300 frames";
    EXPECT_EQ(At(r, "code"), 0);
    EXPECT_EQ(At(r, "start_flag"), 1);
}

TEST_F(AttractScreensNamespaceTest, FourCabinetsShowTheFourCabinetIndicator) {
    const auto r = Run(LIVE_CAMERA, {{false, false, false}, {false, false, false}, {false, false, false}});
    ASSERT_EQ(At(r, "arrived"), 1);
    EXPECT_EQ(At(r, "link_image"), 3);  // picture 483
    EXPECT_EQ(clSeqSeqLiveCameraDemoThread::img_link_id[3], 483);
    // The barrier's 60 frames, ten seconds, and no peer holding its sync flag.
    EXPECT_EQ(At(r, "frames"), 60 + 600 + 1);
    EXPECT_EQ(At(r, "code"), 0);
}

}  // namespace
