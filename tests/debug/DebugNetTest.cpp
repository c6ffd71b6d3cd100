// The link test screen: cabinets in network namespaces of their own, each a
// child process running the screen through its entry with a real link
// object; the lines are read from each cabinet's standard output. The
// no-link case runs in-process with the root commands recorded as failing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/LanSession.h"
#include "debug/DebugNet.h"
#include "debug/DebugScreenTestSupport.h"
#include "game/Game.h"
#include "network/CabinetPace.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"

namespace {

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;
using nsTest::clFakeJoyStickPort;
using nsTest::stFakeJoyState;

constexpr int GROUP = 32;
// The frames the screen's cabinet sees the peer announce 0 on before the peer
// may announce its time.
constexpr int kZeroFramesSeen = 101;

// Steps the link each frame (the game's frame loop does this through its
// peers), and presses decide once the screen shows its result and every
// cabinet of the run has shown its own: a cabinet that left at once would be
// lost to a slower one still checking, as when an operator leaves a cabinet
// before the others are done.
class clLinkPumpThread : public clFiber {
public:
    void Run(void*) {
        for (;;) {
            if (sm_net) sm_net->update();
            // The screen gives the link 59 frames to run, a second on a
            // cabinet; its datagram session runs once the link's own thread
            // has taken the start. Beside a loaded machine a sanitizer
            // build's screen gave up after 59 of these short frames (0.7 s):
            // a frame waits for that start (at most 20 s).
            for (int i = 0; sm_net && i < 20000 && sm_net->getUdp().getStatus() == clLanSession::STATE_CONNECTING;
                 ++i)
                usleep(1000);
            usleep(sm_sleep_us);
            // The cabinets of a run draw at one rate, as a bank's do: unpaced,
            // one stalled by a loaded machine was counted out by its partner
            // at the end of the check.
            nsNetTest::clCabinetPace::Step();
            if (sm_joy) {
                const auto* screen = nsDebugTest::FindFiber<clDebugNetThread>();
                const bool done = screen && screen->ConnectEnd() && AllEnded() && ++m_after_end > 3;
                sm_joy->Push(JS_EVENT_BUTTON, 1, done && (m_after_end & 1) ? 1 : 0);
                if (screen) {
                    for (int i = 0; i < 4; ++i) sm_states[i] = screen->State(i);
                    sm_conflict = screen->Conflict();
                    const int now = screen->Remaining();
                    if (sm_jump < 0 && m_last > 0 && now < m_last - 1) sm_jump = now;
                    if (sm_jump < 0 && sm_net && sm_peer >= 0 && sm_net->isConnect(sm_peer) &&
                        sm_net->getLinkTimer(sm_peer) == 0 && ++sm_zero_frames == kZeroFramesSeen)
                        std::ofstream("zero-seen") << sm_zero_frames;
                    m_last = now;
                }
            }
            Yield();
        }
    }
    static inline clNet* sm_net = nullptr;
    static inline stFakeJoyState* sm_joy = nullptr;
    static inline unsigned sm_sleep_us = 1000;
    static inline int sm_states[4] = {};
    static inline bool sm_conflict = false;
    // The cabinet whose announced time is watched; the screen's time after
    // its first jump, and the frames the peer was linked announcing 0 before.
    static inline int sm_peer = -1;
    static inline int sm_jump = -1;
    static inline int sm_zero_frames = 0;
    // Where the cabinets of a run mark their check's end, and how many there are.
    static inline std::string sm_meet;
    static inline int sm_id = 0;
    static inline int sm_cabinets = 1;

private:
    // Marks this cabinet's end once; true when all have marked theirs or 60 s
    // have passed since (then the lines tell what was missing).
    bool AllEnded() {
        if (sm_meet.empty()) return true;
        if (!m_marked) {
            std::ofstream(sm_meet + "/end" + std::to_string(sm_id) + "-" + std::to_string(getpid()));
            m_marked = true;
            m_mark_time = std::chrono::steady_clock::now();
        }
        int n = 0;
        for (boost::filesystem::directory_iterator it(sm_meet), end; it != end; ++it)
            n += it->path().filename().string().rfind("end", 0) == 0;
        return n >= sm_cabinets || std::chrono::steady_clock::now() - m_mark_time > std::chrono::seconds(60);
    }
    int m_after_end = 0;
    int m_last = 0;
    bool m_marked = false;
    std::chrono::steady_clock::time_point m_mark_time;
};

// One cabinet: the frame loop's neighbours, a link object with this
// identity, and the link test through its entry. Its standard output goes to
// out.txt; the screen's last states to result.txt.
int LinkCabinet(int id, int total, int peer = -1, const std::string& meet = "", int cabinets = 1) {
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0) return 97;
    clResultFile res("result.txt");
    clAppSystem::create();
    auto config = std::make_unique<clConfig>();
    config->USE_SYNC_CONTROL = false;
    config->USE_KXJV_DEVICE_LOG = false;
    stFakeJoyState joy;
    new clDebugJoyStick(std::make_unique<clFakeJoyStickPort>(&joy));
    clInputDevice::create();
    clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
    clMenuInput::create();
    clDrawError::create();
    clCoinErrorProc::create();
    nsTest::clScriptPeers peers;
    clGame game;
    int r = 96;
    {
        clNet net;
        net.applySettings({GROUP, id, total});
        auto* app = new clApplication;
        clLinkPumpThread::sm_net = &net;
        clLinkPumpThread::sm_joy = &joy;
        clLinkPumpThread::sm_sleep_us = 1000;
        clLinkPumpThread::sm_peer = peer;
        clLinkPumpThread::sm_meet = meet;
        clLinkPumpThread::sm_id = id;
        clLinkPumpThread::sm_cabinets = cabinets;
        if (app->CreateFiber<clLinkPumpThread>()) r = SeqDebugFMerowNet(0);
        // Done: the others no longer keep pace with this one.
        nsNetTest::clCabinetPace::Leave();
        for (int i = 0; i < 4; ++i) res.put("state" + std::to_string(i), clLinkPumpThread::sm_states[i]);
        res.put("conflict", clLinkPumpThread::sm_conflict);
        res.put("jump", clLinkPumpThread::sm_jump);
        res.put("zero_frames", clLinkPumpThread::sm_zero_frames);
        delete app;
        std::cout.flush();
        net.stop();
    }
    delete clCoinErrorProc::getInstance();
    delete clDrawError::getInstance();
    delete clMenuInput::getInstance();
    delete clInputDevice::getInstance();
    delete clDebugJoyStick::getInstance();
    return r;
}

struct stCabinet {
    int id;
    int total;
};

// Runs the cabinets, each in its namespace; their output and results.
bool RunCabinets(const std::vector<stCabinet>& cabinets, std::vector<std::string>* outs,
                 std::vector<std::map<std::string, long>>* results, int seconds) {
    clNamespaceLab lab(int(cabinets.size()));
    if (!lab.ok()) return false;
    nsTest::clTempDir root;
    std::vector<std::string> dirs;
    std::vector<pid_t> pids;
    for (size_t i = 0; i < cabinets.size(); ++i) {
        dirs.push_back(root.file("cab" + std::to_string(i)));
        nsNetTest::MakeCabinetDir(dirs.back());
    }
    const std::string meet = root.file("meet");
    boost::filesystem::create_directories(meet);
    const int count = int(cabinets.size());
    nsNetTest::clCabinetPace pace(count);
    for (size_t i = 0; i < cabinets.size(); ++i) {
        const stCabinet c = cabinets[i];
        pids.push_back(lab.spawn(int(i), dirs[i], pace.cabinet(int(i), [c, meet, count] {
            return LinkCabinet(c.id, c.total, -1, meet, count);
        })));
    }
    bool ok = true;
    for (size_t i = 0; i < cabinets.size(); ++i) ok = lab.wait(pids[i], seconds) == 0 && ok;
    for (size_t i = 0; i < cabinets.size(); ++i) {
        outs->push_back(nsTest::ReadFile(dirs[i] + "/out.txt"));
        results->push_back(clResultFile(dirs[i] + "/result.txt").read());
    }
    return ok;
}

bool Has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

class DebugNetNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) GTEST_SKIP() << skip;
    }
};

// Two or three configured cabinets, all running: the check closes at once
// and they allow each other.
TEST_F(DebugNetNamespaceTest, AllConfiguredCabinetsLinked) {
    for (int total : {2, 3}) {
        SCOPED_TRACE(total);
        std::vector<stCabinet> cabinets;
        for (int i = 0; i < total; ++i) cabinets.push_back({i, total});
        std::vector<std::string> outs;
        std::vector<std::map<std::string, long>> res;
        std::string all;
        const bool ran = RunCabinets(cabinets, &outs, &res, 120);
        for (const std::string& o : outs) all += o;
        ASSERT_TRUE(ran) << all;
        for (int i = 0; i < total; ++i) {
            SCOPED_TRACE(outs[i]);
            EXPECT_TRUE(Has(outs[i], "[seqTestNet] START LINK CHECK"));
            EXPECT_TRUE(Has(outs[i], "[seqTestNet] PCBID " + std::to_string(i) + " Total Machine " +
                                         std::to_string(total)));
            EXPECT_TRUE(Has(outs[i], "[seqTestNet] NO MORE LINK"));
            EXPECT_FALSE(Has(outs[i], "TIMEUP"));
            for (int b = 0; b < 4; ++b) {
                const std::string pcb = "[seqTestNet] PCB" + std::to_string(b);
                EXPECT_EQ(Has(outs[i], pcb + " CONNECTED"), b < total) << b;
                EXPECT_TRUE(Has(outs[i], pcb + (b < total ? " ALLOW" : " DENY"))) << b;
                EXPECT_EQ(res[i].at("state" + std::to_string(b)), b < total ? 2 : 3) << b;
            }
        }
    }
}

// Two cabinets with one PCB id: the conflict closes the check, every line
// reads NOT FOUND and every session is denied.
TEST_F(DebugNetNamespaceTest, SamePcbIdIsAConflict) {
    std::vector<std::string> outs;
    std::vector<std::map<std::string, long>> res;
    ASSERT_TRUE(RunCabinets({{1, 2}, {1, 2}}, &outs, &res, 120)) << outs[0] << outs[1];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(outs[i]);
        EXPECT_TRUE(Has(outs[i], "[seqTestNet] CONFLICT"));
        EXPECT_TRUE(Has(outs[i], "[seqTestNet] PCB ID CONFLICT"));
        EXPECT_FALSE(Has(outs[i], "NO MORE LINK"));
        EXPECT_EQ(res[i].at("conflict"), 1);
        for (int b = 0; b < 4; ++b) EXPECT_EQ(res[i].at("state" + std::to_string(b)), 3) << b;
    }
}

// Three configured, two running: the check runs out and the missing cabinet
// is denied.
TEST_F(DebugNetNamespaceTest, MissingCabinetTimesUp) {
    std::vector<std::string> outs;
    std::vector<std::map<std::string, long>> res;
    ASSERT_TRUE(RunCabinets({{0, 3}, {1, 3}}, &outs, &res, 240)) << outs[0] << outs[1];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(outs[i]);
        EXPECT_TRUE(Has(outs[i], "[seqTestNet] TIMEUP"));
        EXPECT_TRUE(Has(outs[i], "[seqTestNet] PCB2 CAN'T CONNECT"));
        EXPECT_TRUE(Has(outs[i], "[seqTestNet] PCB2 DENY"));
        EXPECT_TRUE(Has(outs[i], "[seqTestNet] PCB" + std::to_string(1 - i) + " CONNECTED"));
        EXPECT_EQ(res[i].at("state2"), 3);
    }
}

// A cabinet without the screen: its link announces 0 as its remaining time
// for its first 300 frames linked to cabinet 0 and until the screen's
// cabinet has seen that 0 on enough frames of its own (its file `seen`: a
// starved screen counted 89 of the peer's 300), then 30, until that link
// goes (at most 30 s).
int AnnouncingPeer(int id, int total, const std::string& seen) {
    clAppSystem::create();
    auto config = std::make_unique<clConfig>();
    int linked = 0;
    {
        clNet net;
        net.applySettings({GROUP, id, total});
        net.stop();
        net.setInterfaceAddress();
        net.start();
        for (int frame = 0; frame < 30000; ++frame) {
            net.update();
            const bool up = net.isConnect(0);
            if (up) ++linked;
            const bool lowered = linked > 300 && access(seen.c_str(), F_OK) == 0;
            if (!up && lowered) break;
            net.setLinkTimer(lowered ? 30 : 0);
            usleep(1000);
        }
        net.stop();
    }
    return linked > 300 ? 0 : 95;
}

// A peer announcing 0 leaves the check's time alone; one announcing 30
// lowers it only to 60, after which it runs out.
TEST_F(DebugNetNamespaceTest, PeerTimeLowersTheCheckOnlyToSixtyFrames) {
    clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    const std::string a = root.file("cab0"), b = root.file("cab1");
    nsNetTest::MakeCabinetDir(a);
    nsNetTest::MakeCabinetDir(b);
    const pid_t screen = lab.spawn(0, a, [] { return LinkCabinet(0, 3, 1); });
    const pid_t peer = lab.spawn(1, b, [a] { return AnnouncingPeer(1, 3, a + "/zero-seen"); });
    EXPECT_EQ(lab.wait(screen, 120), 0);
    EXPECT_EQ(lab.wait(peer, 120), 0);
    const std::string out = nsTest::ReadFile(a + "/out.txt");
    std::map<std::string, long> res = clResultFile(a + "/result.txt").read();
    SCOPED_TRACE(out);
    EXPECT_TRUE(Has(out, "[seqTestNet] TIMEUP"));
    EXPECT_GE(res["zero_frames"], kZeroFramesSeen);
    EXPECT_EQ(res["jump"], 60);
}

// A link that cannot run: the screen gives up after 59 frames.
class DebugNetTest : public nsDebugTest::DebugScreenFixture {};

TEST_F(DebugNetTest, LinkThatCannotRunEndsTheScreen) {
    clCommandRunner::getInstance().setRecord(true, 1);  // every root command fails
    clGame game;
    clNet net;
    net.applySettings({GROUP, 0, 2});
    clNet::getInstance();
    const long before = app->m_frame_count;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SeqDebugFMerowNet(0), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    clCommandRunner::getInstance().setRecord(true, 0);
    EXPECT_TRUE(Has(out, "[seqTestNet] CANT START NETWORK")) << out;
    EXPECT_FALSE(Has(out, "LINK CHECK\n[seqTestNet] TIMEUP"));
    EXPECT_GE(app->m_frame_count - before, 59);
    EXPECT_LE(app->m_frame_count - before, 61);
}

// This cabinet's own label is drawn again in yellow over the start of its
// line (top-left datum), the other lines once in white.
TEST_F(DebugNetTest, OwnPcbLabelIsDrawnAgainInYellow) {
    using nsDebugScreen::stText;
    using nsDebugScreen::Texts;
    clGame game;
    clNet net;
    net.applySettings({GROUP, 2, 4});
    clDebugNetThread screen;
    screen.Draw();
    std::vector<stText> yellow, lines;
    for (const stText& t : Texts()) {
        if (t.colour.b < 1.0f) yellow.push_back(t);
        if (t.text.rfind("PCB ID:", 0) == 0 && t.datum == 1) lines.push_back(t);
    }
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(yellow.size(), 1u);
    const stText& own = yellow[0];
    EXPECT_EQ(own.text, "PCB ID:3");
    EXPECT_EQ(own.datum, 0);
    EXPECT_EQ(own.y, lines[2].y);
    EXPECT_LT(own.x, 320.0f);  // the centred line starts left of its centre
    EXPECT_FLOAT_EQ(own.colour.r, 1.0f);
    EXPECT_FLOAT_EQ(own.colour.g, 1.0f);
    EXPECT_FLOAT_EQ(own.colour.b, 0.5f);
    for (const stText& t : lines) EXPECT_FLOAT_EQ(t.colour.b, 1.0f) << t.text;
}

}  // namespace
