// The continue wait's count of its group between two cabinets, each in a
// network namespace of its own with a real link object: which cabinets are
// members, back from the battle and still in their after-race screens, as
// the partner's link data says; the wait's five-minute bound while the
// partner stays busy and not back; a partner that drops off the link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "network/CabinetPace.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/afterrace/SeqContinueWait.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/FiberControl.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 36;

// The partner's link data in each row, and what cabinet 0 counts for `mask`.
struct stRow {
    int joinState;
    bool battleEntry;
    int pcbBitsOld;
    int mask;
    int members, back, busy;
};
const stRow kRows[] = {
    {25, false, 3, 3, 2, 1, 1},  // still in its after-race screens, not back
    {26, true, 3, 3, 2, 2, 1},   // entered the next battle: back
    {27, false, 0, 3, 2, 2, 1},  // no group any more: back
    {24, false, 3, 3, 2, 1, 1},  // the bounds of the busy states
    {28, false, 3, 3, 2, 1, 1},
    {23, false, 3, 3, 2, 1, 0},
    {29, false, 3, 3, 2, 1, 0},
    {25, false, 3, 1, 1, 1, 0},  // not of this group
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

// A frame of the cabinet's pace: the partner must stay a member through the
// wait's 300 frames, which a loaded machine stalling one cabinet broke.
void Frame(clNet& net) {
    net.update();
    usleep(4000);
    nsNetTest::clCabinetPace::Step();
}
template <class Pred>
bool RunUntil(clNet& net, int frames, Pred done) {
    for (int n = 0; n < frames && !done(); ++n) Frame(net);
    return done();
}
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs the continue wait to its end, one link update a frame, at one frame a
// second so that five minutes of game time take 300 frames. The frames run
// go into `frames`, the group count of every frame must equal `busy`.
bool RunWait(clNet& net, int* frames, bool* countHeld) {
    clAppSystem::create();
    clAppSystem::getInstance()->setFrameRate(1);
    bool ended = false;
    {
        clApplication app;
        app.m_draw = false;
        clFiber* f = app.CreateFiber<clSeqContinueWaitThread>();
        if (f) {
            app.RegisterDrawFiber(f);
            *countHeld = true;
            for (*frames = 0; *frames < 1000; ++*frames) {
                bool live = false;
                for (const stFiberControl& c : app.m_fiber) live = live || nsFiber::IsLive(c.state);
                if (!live) break;
                const clSeqContinueWaitThread::stGroup g = clSeqContinueWaitThread::CountGroup(3);
                *countHeld = *countHeld && g.members == 2 && g.back == 1 && g.busy == 1;
                app.Run();
                Frame(net);
            }
            ended = *frames < 1000;
        }
    }
    clAppSystem::destroy();
    return ended;
}

int Cabinet(int id) {
    clResultFile res("result.txt");
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!RunUntil(net, 4000, [&] { return nsNetTest::PeersIn(net, 2); })) return 3;
    net.finishLinkCheck();
    const std::string peer = "../cab" + std::to_string(1 - id) + "/";
    net.setJoinState(30);
    for (int r = 0; r < kRowCount; ++r) {
        const stRow& row = kRows[r];
        const std::string tag = std::to_string(r);
        if (id == 1) {
            net.setBattleEntry(row.battleEntry);
            net.setBattlePcbBitOld(row.pcbBitsOld);
            net.setJoinState(row.joinState);
            std::ofstream("set" + tag) << 1;
            // Cabinet 0 has counted this row.
            if (!RunUntil(net, 3000, [&] { return Exists(peer + "counted" + tag); })) return 4;
            continue;
        }
        if (!RunUntil(net, 3000, [&] {
                return Exists(peer + "set" + tag) && net.getJoinState(1) == row.joinState &&
                       net.isBattleEntry(1) == row.battleEntry &&
                       (net.getBattlePcbBitOld(1) != 0) == (row.pcbBitsOld != 0);
            }))
            return 5;
        const clSeqContinueWaitThread::stGroup g = clSeqContinueWaitThread::CountGroup(row.mask);
        res.put("members" + tag, g.members);
        res.put("back" + tag, g.back);
        res.put("busy" + tag, g.busy);
        std::ofstream("counted" + tag) << 1;
    }
    // The partner stays in its after-race screens and not back: the group is
    // partly back with a member busy, so only the time bound ends the wait.
    if (id == 1) {
        net.setBattleEntry(false);
        net.setBattlePcbBitOld(3);
        net.setJoinState(25);
        std::ofstream("busy") << 1;
        if (!RunUntil(net, 30000, [&] { return Exists(peer + "waited"); })) return 6;
        return 0;  // drops off the link: its sessions close with the process
    }
    if (!RunUntil(net, 3000, [&] {
            return Exists(peer + "busy") && net.getJoinState(1) == 25 && net.getBattlePcbBitOld(1) != 0;
        }))
        return 7;
    game.m_battlePcbBitsOld = 3;  // the last battle's group: both cabinets
    // Standard error of the wait into a file, to find its one line.
    std::fflush(stderr);
    if (!std::freopen("wait.err", "w", stderr)) return 8;
    int frames = 0;
    bool held = false;
    const bool ended = RunWait(net, &frames, &held);
    std::fflush(stderr);
    res.put("waitEnded", ended);
    res.put("waitFrames", frames);
    res.put("waitCountHeld", held);
    std::ifstream err("wait.err");
    std::stringstream buffer;
    buffer << err.rdbuf();
    const std::string text = buffer.str();
    res.put("waitLines", long(std::count(text.begin(), text.end(), '\n')));
    res.put("waitLineNamed", text.find("five minutes") != std::string::npos);
    // The game keeps the new-connection check on during a play; it takes a
    // cabinet whose sessions closed out of the found set.
    net.SetCheckNewConnect(true);
    bool linked = true;
    for (int n = 0; n < 50; ++n) {
        Frame(net);
        linked = linked && clSeqContinueWaitThread::CountGroup(3).members == 2;
    }
    res.put("linkedBeforeDrop", linked);
    std::ofstream("waited") << 1;
    int dropFrames = 0;
    for (; dropFrames < 5000 && clSeqContinueWaitThread::CountGroup(3).members != 1; ++dropFrames) Frame(net);
    const clSeqContinueWaitThread::stGroup g = clSeqContinueWaitThread::CountGroup(3);
    res.put("dropFrames", dropFrames);
    res.put("dropMembers", g.members);
    res.put("dropBusy", g.busy);
    return 0;
}

}  // namespace

TEST(ContinueWaitNamespaceTest, TheGroupCountFollowsThePartnerTheWaitIsBoundedADroppedPartnerGoes) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(2);
    for (int i = 0; i < 2; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i] { return Cabinet(i); })));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(lab.wait(pids[i], 90), 0) << "cabinet " << i;
    nsNetTest::StopScripts(dirs);
    auto r = clResultFile(dirs[0] + "/result.txt").read();
    for (int i = 0; i < kRowCount; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const std::string tag = std::to_string(i);
        EXPECT_EQ(r["members" + tag], kRows[i].members);
        EXPECT_EQ(r["back" + tag], kRows[i].back);
        EXPECT_EQ(r["busy" + tag], kRows[i].busy);
    }
    // Five minutes of game time at a frame a second, plus a frame or two of
    // the fades (no fader here), whatever the group does; one line says why.
    EXPECT_EQ(r["waitEnded"], 1);
    EXPECT_GE(r["waitFrames"], 300);
    EXPECT_LE(r["waitFrames"], 305);
    EXPECT_EQ(r["waitCountHeld"], 1) << "partly back with the partner busy throughout";
    EXPECT_EQ(r["waitLines"], 1);
    EXPECT_EQ(r["waitLineNamed"], 1);
    // Gone from the link, the partner is neither a member nor busy (within a
    // few frames here); while linked it counted.
    EXPECT_EQ(r["linkedBeforeDrop"], 1);
    EXPECT_EQ(r["dropMembers"], 1);
    EXPECT_EQ(r["dropBusy"], 0);
    EXPECT_LT(r["dropFrames"], 5000);
}

namespace {

// Cabinet 1 stays busy in its after-race screens, not back, until the test
// cuts its cable; cabinet 0 counts how many frames the cut partner stays a
// member of the group.
int CutCabinet(int id) {
    clResultFile res("result.txt");
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!RunUntil(net, 4000, [&] { return nsNetTest::PeersIn(net, 2); })) return 3;
    net.finishLinkCheck();
    net.SetCheckNewConnect(true);
    if (id == 1) {
        net.setBattleEntry(false);
        net.setBattlePcbBitOld(3);
        net.setJoinState(25);
        // Until the other cabinet is done; the cut leaves this one alone.
        RunUntil(net, 30000, [&] { return Exists("../cab0/done"); });
        return 0;
    }
    if (!RunUntil(net, 3000, [&] {
            const clSeqContinueWaitThread::stGroup g = clSeqContinueWaitThread::CountGroup(3);
            return g.members == 2 && g.back == 1 && g.busy == 1;
        }))
        return 4;
    std::ofstream("seen") << 1;
    if (!RunUntil(net, 30000, [&] { return Exists("cut"); })) return 5;
    int frames = 0;
    for (; frames < 5000 && clSeqContinueWaitThread::CountGroup(3).members != 1; ++frames) Frame(net);
    const clSeqContinueWaitThread::stGroup g = clSeqContinueWaitThread::CountGroup(3);
    res.put("cutFrames", frames);
    res.put("cutMembers", g.members);
    res.put("cutBusy", g.busy);
    std::ofstream("done") << 1;
    return 0;
}

}  // namespace

// A partner whose cable is cut keeps its sessions open (nothing closes them),
// so the link's found check stays true: it is no member once it is no longer
// heard.
TEST(ContinueWaitNamespaceTest, APartnerCutOffTheLinkLeavesTheGroup) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(2);
    for (int i = 0; i < 2; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [i] { return CutCabinet(i); })));
    for (int n = 0; n < 3000 && !Exists(dirs[0] + "/seen"); ++n) usleep(10000);
    ASSERT_TRUE(Exists(dirs[0] + "/seen"));
    ASSERT_TRUE(lab.ip(1, {"link", "set", "eth0", "down"}));
    std::ofstream(dirs[0] + "/cut") << 1;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(lab.wait(pids[i], 90), 0) << "cabinet " << i;
    nsNetTest::StopScripts(dirs);
    auto r = clResultFile(dirs[0] + "/result.txt").read();
    EXPECT_EQ(r["cutMembers"], 1);
    EXPECT_EQ(r["cutBusy"], 0);
    EXPECT_LT(r["cutFrames"], 5000);
}
