// The continue wait's count of its group between two cabinets, each in a
// network namespace of its own with a real link object: which cabinets are
// members, back from the battle and still in their after-race screens, as
// the partner's link data says.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "game/Game.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/afterrace/SeqContinueWait.h"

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

void Frame(clNet& net) {
    net.update();
    usleep(4000);
}
template <class Pred>
bool RunUntil(clNet& net, int frames, Pred done) {
    for (int n = 0; n < frames && !done(); ++n) Frame(net);
    return done();
}
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

int Cabinet(int id) {
    clResultFile res("result.txt");
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, 2});
    if (!net.isAddressReady()) return 2;
    net.start();
    if (!RunUntil(net, 4000, [&] { return net.getConnectCount() == 2; })) return 3;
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
    // Stay linked until the partner has seen the last count.
    std::ofstream("finished") << 1;
    RunUntil(net, 1500, [&] { return Exists(peer + "finished"); });
    return 0;
}

}  // namespace

TEST(ContinueWaitNamespaceTest, TheGroupCountFollowsThePartnersLinkData) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, 2);
    std::vector<pid_t> pids;
    for (int i = 0; i < 2; ++i) pids.push_back(lab.spawn(i, dirs[i], [i] { return Cabinet(i); }));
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
}
