// The boot's link check between cabinets in network namespaces of their own,
// each a child process with its own frame loop, link object and working
// directory, paced at the cabinet's 60 frames per second.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/Config.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "seq/BootFiberRef.h"
#include "seq/SeqBootNet.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

constexpr int GROUP = 32;

// Copies the link check's state every frame; its slot is reaped when it ends.
class clNetWatch : public clFiber {
public:
    clNetWatch(clSeqBootNetThread* net, clResultFile* res, int shortenTo)
        : m_res(res), m_shortenTo(shortenTo) {
        m_net.set(net);
    }
    void Run(void*) {
        int frames = 0, lastTime = 0, prev = 0, jumpTo = 0, afterJump = 0;
        bool ng = false, failed = false, ended = false;
        int state[4] = {};
        while (clSeqBootNetThread* n = m_net.get()) {
            ng = n->m_ng;
            failed = n->m_startFailed;
            ended = n->m_ended;
            if (n->m_remainingTime) lastTime = n->m_remainingTime;
            // The peer's short deadline taken: the count drops by more than a
            // frame to the minimum or below. A drop that stays above it is
            // the group's own deadline, taken from a cabinet that began
            // counting earlier (one held up in its start on a loaded machine).
            const int now = n->m_remainingTime;
            if (!jumpTo && prev - now > 1 && now > 0 && now <= clSeqBootNetThread::MIN_REMOTE_TIME)
                jumpTo = now;
            // Up to the link check's end, not the fiber's: the boot merge runs after it.
            if (jumpTo && !n->m_ended) ++afterJump;
            prev = n->m_remainingTime;
            if (m_shortenTo && n->m_remainingTime > 0) {
                // Held until the other cabinet shows it has taken a deadline
                // from this one, however slowly statuses travel.
                const clNet* net = clNet::getInstance();
                const int other = 1 - net->getPcbId();
                const int theirs = net->isConnect(other) ? net->getLinkTimer(other) : 0;
                if (theirs > clSeqBootNetThread::MIN_REMOTE_TIME) {
                    n->m_remainingTime = m_shortenTo;
                    prev = m_shortenTo;
                    m_shortened = true;
                }
            }
            for (int i = 0; i < 4; ++i) state[i] = n->m_linkState[i];
            if (!m_net.live()) break;
            ++frames;
            Yield();
        }
        m_res->put("frames", frames);
        m_res->put("ng", ng);
        m_res->put("failed", failed);
        m_res->put("ended", ended);
        m_res->put("last_time", lastTime);
        m_res->put("jump_to", jumpTo);
        m_res->put("shortened", m_shortened);
        m_res->put("after_jump", afterJump);
        for (int i = 0; i < 4; ++i) m_res->put("state" + std::to_string(i), state[i]);
    }

private:
    teBootFiberRef<clSeqBootNetThread> m_net;
    clResultFile* m_res;
    int m_shortenTo;  // once linked to the other cabinet, this deadline (0: none)
    bool m_shortened = false;
};

// One cabinet's link check. shortenTo: the deadline this cabinet publishes
// once it sees the other.
int LinkCabinet(int pcb, int total, int shortenTo, bool address) {
    clResultFile res("result.txt");
    clConfig config;
    config.USE_SYNC_CONTROL = true;
    config.FRAME_RATE = 60;
    clAppSystem::create();
    clAppSystem::getInstance()->setFrameRate(60);
    {
        // Without an address: the interface commands are recorded, not run.
        if (!address) clCommandRunner::getInstance().setRecord(true, 0);
        clGame game;  // the duplicate-address checker runs only beside the game object
        clNet net;
        net.applySettings({GROUP, pcb, total});
        res.put("address_ready", net.isAddressReady());
        auto app = std::make_unique<clApplication>();
        app->m_draw = false;
        app->SetUseSyncSystems(true);
        clSeqBootNetThread* check = app->CreateFiber<clSeqBootNetThread>();
        if (!check) return 3;
        check->m_go = true;
        app->CreateFiber<clNetWatch>(check, &res, shortenTo);
        app->Exec(check);
        app->Exec(nullptr);
        for (int i = 0; i < 4; ++i) app->Run();  // the watch writes its lines
        // The link goes on after the check: this cabinet's allow bits for
        // the cabinets it linked with follow on it (the frame loop does not
        // wait for the disk after a sequence, which once gave them the time).
        int linked = 0;
        const std::map<std::string, long> seen = res.read();
        for (int i = 0; i < 4; ++i) {
            const auto it = seen.find("state" + std::to_string(i));
            if (it != seen.end() && it->second == clSeqBootNetThread::LINK_OK) linked |= 1 << i;
        }
        nsNetTest::UpdateUntil(net, [&] { return (net.getAllowFlag() & linked) == linked; });
        res.put("allow", net.getAllowFlag());
        net.stop();
    }
    clAppSystem::destroy();
    return 0;
}

class SeqBootNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
    }
    // Runs the cabinets (pcb id, total, start time) and returns their results.
    std::vector<std::map<std::string, long>> RunCabinets(const std::vector<std::array<int, 3>>& cabinets,
                                                         bool address = true) {
        clNamespaceLab lab(static_cast<int>(cabinets.size()));
        EXPECT_TRUE(lab.ok());
        std::vector<std::unique_ptr<nsTest::clTempDir>> dirs;
        std::vector<pid_t> pids;
        for (size_t i = 0; i < cabinets.size(); ++i) {
            dirs.emplace_back(new nsTest::clTempDir);
            nsNetTest::MakeCabinetDir(dirs.back()->path());
            const std::array<int, 3> c = cabinets[i];
            pids.push_back(lab.spawn(static_cast<int>(i), dirs.back()->path(),
                                     [c, address] { return LinkCabinet(c[0], c[1], c[2], address); }));
        }
        std::vector<std::map<std::string, long>> out;
        for (size_t i = 0; i < pids.size(); ++i) {
            EXPECT_EQ(lab.wait(pids[i], 120), 0) << "cabinet " << i;
            out.push_back(clResultFile(dirs[i]->file("result.txt")).read());
        }
        return out;
    }
};

TEST_F(SeqBootNetTest, TwoCabinetsLinkAndBothShowLinkOk) {
    const auto res = RunCabinets({{0, 2, 0}, {1, 2, 0}});
    for (size_t i = 0; i < res.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = res[i];
        EXPECT_EQ(r.at("address_ready"), 1);
        EXPECT_EQ(r.at("ng"), 0);
        EXPECT_EQ(r.at("failed"), 0);
        EXPECT_EQ(r.at("state0"), clSeqBootNetThread::LINK_OK);
        EXPECT_EQ(r.at("state1"), clSeqBootNetThread::LINK_OK);
        // The other two slots were never configured: denied at the end.
        EXPECT_EQ(r.at("state2"), clSeqBootNetThread::LINK_NG);
        EXPECT_EQ(r.at("allow") & 3, 3);
        EXPECT_LT(r.at("frames"), clSeqBootNetThread::LINK_TIME);
    }
}

TEST_F(SeqBootNetTest, APeersShortDeadlineIsRaisedToSixtyFrames) {
    // Three configured, two present: only the deadline ends the check. The
    // first publishes 59 frames once it sees the second, and holds it there
    // until the second's own deadline shows it took one (statuses travel a
    // few times a second; a loaded machine missed a window that ran down).
    const auto res = RunCabinets({{0, 3, 59}, {1, 3, 0}});
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0].at("shortened"), 1);
    EXPECT_EQ(res[1].at("jump_to"), clSeqBootNetThread::MIN_REMOTE_TIME);
    EXPECT_NEAR(res[1].at("after_jump"), clSeqBootNetThread::MIN_REMOTE_TIME, 2);
    EXPECT_LT(res[1].at("frames"), clSeqBootNetThread::LINK_TIME);
    for (const auto& r : res) {
        EXPECT_EQ(r.at("ended"), 1);
        EXPECT_EQ(r.at("ng"), 0);
        EXPECT_EQ(r.at("state2"), clSeqBootNetThread::LINK_NG);
    }
}

TEST_F(SeqBootNetTest, TheSamePcbIdOnTwoCabinetsGivesNgOnBoth) {
    // The same PCB id gives both the same address: the duplicate-address
    // checker sees the other's answer and the check ends at once, all NG.
    if (!nsNetTest::HaveTool("arping")) GTEST_SKIP() << "the duplicate-address check needs arping";
    const auto res = RunCabinets({{0, 2, 0}, {0, 2, 0}});
    ASSERT_EQ(res.size(), 2u);
    for (size_t i = 0; i < res.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = res[i];
        EXPECT_EQ(r.at("ng"), 1);
        EXPECT_EQ(r.at("ended"), 1);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(r.at("state" + std::to_string(s)), clSeqBootNetThread::LINK_NG);
        EXPECT_EQ(r.at("allow"), 0);
        // Four answers in a row, 120 updates apart, well before the deadline.
        EXPECT_LT(r.at("frames"), clSeqBootNetThread::LINK_TIME);
    }
}

TEST_F(SeqBootNetTest, NoInterfaceAddressFailsTheStartAndLeavesBlankStates) {
    const auto res = RunCabinets({{0, 1, 0}}, false);
    ASSERT_EQ(res.size(), 1u);
    const auto& r = res[0];
    EXPECT_EQ(r.at("failed"), 1);
    EXPECT_EQ(r.at("ng"), 0);
    EXPECT_GE(r.at("frames"), 299);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(r.at("state" + std::to_string(s)), clSeqBootNetThread::LINK_BLANK);
}

}  // namespace
