// The developer's battle chain on two linked cabinets, each a child process
// in a network namespace of its own with its real link, game state, screens
// and GL, its frames paced as the program paces them: the test-run loop with
// battle chosen on the run-select screen, the rival-car wait, the battle wait
// with its course vote and the battle test race. A probe fiber, stepped by
// the frame loop beside the screens, confirms the run-select screen, notes
// every join state the partner announces, takes the rival-car screen's
// picture and ends the race once both cabinets race. The link object and the
// game are one per process and a partner counts only after discovery, so
// the two cabinets cannot share a process. The two are kept in step by
// their link updates: a loaded machine draws one far slower than the other,
// and 120 of the fast one's updates would pass before the slow one's next
// status.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/FileCacheManager.h"
#include "draw/DrawManager.h"
#include "debug/run/SeqFlowRun.h"
#include "debug/run/SeqRaceRunSingle.h"
#include "debug/run/SeqRunSelect.h"
#include "debug/run/SeqWaitBattle.h"
#include "debug/run/SeqWaitRivalCar.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObject.h"
#include "mkdata/Mkdata.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "network/PacedFrameLoop.h"
#include "race_draw/CarFBOManager.h"
#include "seq/RaceDriveFixture.h"
#include "seq/RaceScene.h"
#include "seq/battle/BattleBed.h"
#include "support/DataTree.h"
#include "support/ScreenShots.h"
#include "system/FiberControl.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 46;
constexpr int kCabinets = 2;
// Each cabinet's vote: a tie, so the lowest member's vote (cabinet 0's) holds.
constexpr int kVote[kCabinets] = {3, 1};
// The own car's body colour: red in the sample paints.
constexpr int kRed = 3;
// System ticks the run-select screen is held.
constexpr long kSelectTicks = 100;
// Frames both cabinets race before the race is ended: the test needs the
// racing state seen, not a race.
constexpr int kRaceFrames = 30;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

template <class T>
T* Find() {
    for (clFiber* f : clApplication::getInstance()->m_draw_fiber) {
        if (!f) continue;
        const stFiberControl* c = f->getFiberControl();
        if (c && nsFiber::IsLive(c->state))
            if (T* t = dynamic_cast<T*>(f)) return t;
    }
    return nullptr;
}

struct stCabinet {
    int id = 0;
    std::string root;
    clNet* net = nullptr;
    clResultFile* res = nullptr;
    int selects = 0;
    int partner() const { return 1 - id; }
    std::string file(const std::string& name) const { return root + "/" + name; }
};
stCabinet* g_cab = nullptr;

// The partner's join states in the order they were first announced.
class clJoinWatch {
public:
    void Look() {
        const int state = g_cab->net->getJoinState(g_cab->partner());
        if (state == m_last) return;
        m_last = state;
        g_cab->res->put("seen" + std::to_string(m_count++), state);
    }
    int last() const { return m_last; }

private:
    int m_last = -1, m_count = 0;
};
clJoinWatch* g_watch = nullptr;

// Stepped by the frame loop with every screen of the chain; drawn before
// them (it was registered first).
class clRunProbe : public clFiber {
public:
    void Run(void*) {
        for (;;) {
            Look();
            Yield();
        }
    }
    void Draw() override {
        if (!m_shoot || m_shot) return;
        clSeqWaitRivalCarThread* screen = Find<clSeqWaitRivalCarThread>();
        if (!screen) return;
        m_shot = true;
        Shoot(*screen);
    }

private:
    void Look() {
        stCabinet& c = *g_cab;
        g_watch->Look();
        const int scene = int(clGame::getInstance()->m_scene);
        if (clSeqRunSelectThread* select = Find<clSeqRunSelectThread>()) {
            // Killed with the frame loop's result still 0, which the screen
            // takes as confirmed, as after decide; held past the frame loop's
            // battle-entry watchdog (81 system ticks without the agreement
            // take the entry back), as a developer's set-up takes seconds.
            const long ticks = clApplication::getInstance()->m_tick_count;
            if (m_selectStart < 0) m_selectStart = ticks;
            if (ticks - m_selectStart > kSelectTicks) select->Kill();
            return;
        }
        if (Find<clSeqWaitRivalCarThread>()) {
            // A few frames into the wait, the car on show.
            if ((scene == 15 || scene == 16) && ++m_waitFrames == 20) m_shoot = true;
            return;
        }
        if (clSeqRaceRunBattleThread* race = Find<clSeqRaceRunBattleThread>()) {
            if (!m_raceSeen) {
                m_raceSeen = true;
                c.res->put("race_course", int(clGame::getInstance()->m_course));
                c.res->put("race_mask", clGame::getInstance()->m_battlePcbBits);
            }
            if (scene == 22 && g_watch->last() == 22 && ++m_racing == kRaceFrames)
                std::ofstream(c.file("racing" + std::to_string(c.id))) << 1;
            // Both end together: a race left alone sees its partner stop
            // playing, and the frame loop's link check abandons it.
            if (m_racing >= kRaceFrames && Exists(c.file("racing0")) && Exists(c.file("racing1"))) {
                c.res->put("raced", m_racing);
                race->Kill();
            }
        }
    }
    // The screen's picture into a target of its own over a grey ground.
    void Shoot(clSeqWaitRivalCarThread& screen) {
        const clFrameBufferObject* model = clFrameBufferObjectManager::getInstance()->get(FBO_MENU_MODEL);
        if (!model) return;
        stFrameBufferObjectParam p = model->getParam();
        p.double_buffer = false;
        clFrameBufferObject outer(p);
        const int kW = SCREEN_W, kH = SCREEN_H;
        outer.bind(false);
        glViewport(0, 0, kW, kH);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        screen.Draw();
        std::string rgb(size_t(kW) * kH * 3, '\0');
        glBindFramebuffer(GL_READ_FRAMEBUFFER, outer.getFrameBuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::string flipped(rgb.size(), '\0');
        glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, &flipped[0]);
        outer.unbind();
        for (int y = 0; y < kH; ++y)
            flipped.copy(&rgb[size_t(y) * kW * 3], size_t(kW) * 3, size_t(kH - 1 - y) * kW * 3);
        const std::string ppm = "P6 " + std::to_string(kW) + " " + std::to_string(kH) + " 255\n" + rgb;
        nsTest::WriteFile(g_cab->file("rival" + std::to_string(g_cab->id) + ".ppm"), ppm);
    }

    long m_selectStart = -1;
    int m_waitFrames = 0, m_racing = 0;
    bool m_shoot = false, m_shot = false, m_raceSeen = false;
};

// The real screens; the run-select screen's second visit ends the loop.
int RunSelect() {
    stCabinet& c = *g_cab;
    if (c.selects++ > 0) {
        c.res->put("back_to_select", 1);
        return 1;
    }
    stRunSelectSettings& s = RunSelectSettings();
    s = stRunSelectSettings();
    s.mode = GAME_MODE_BATTLE;
    s.course = kVote[c.id];
    s.car = 2 + c.id;
    s.color = kRed;
    clApplication* app = clApplication::getInstance();
    clRunProbe* probe = app->CreateFiber<clRunProbe>();
    if (!probe) return 90;
    app->RegisterDrawFiber(probe);
    return SeqRunSelect();
}
int WaitRivalCar() {
    const int r = SeqWaitRivalCar();
    g_cab->res->put("rival_code", r);
    g_cab->res->put("mask", clGame::getInstance()->m_battlePcbBits);
    return r;
}
int WaitBattle() {
    const int r = SeqWaitBattle();
    g_cab->res->put("wait_code", r);
    g_cab->res->put("voted", int(clGame::getInstance()->m_course));
    return r;
}
int RaceSingle() {
    g_cab->res->put("single", 1);
    return 0;
}
int RaceBattle() {
    const int r = SeqRaceRunBattle();
    g_cab->res->put("race_code", r);
    return r;
}

// The sample tree the test wrote once, linked into the cabinet's data folder;
// the link's site scripts stay the cabinet's own.
bool LinkSampleTree(const std::string& tree, const std::string& dir) {
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    fs::create_directories(dir + "/data", ec);
    for (const fs::directory_entry& e : fs::directory_iterator(tree + "/data", ec)) {
        const std::string name = e.path().filename().string();
        if (name == "ifconfig.pl" || name == "pinger.pl" || name == "arping.sh") continue;
        fs::create_symlink(e.path(), dir + "/data/" + name, ec);
        if (ec) return false;
    }
    return !ec;
}

// Keeps the link up until the partner's race is over and every cabinet is done.
void Linger(clNet& net, const stCabinet& c) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(nsTest::SanitizerBuild() ? 120 : 60);
    auto over = [&] { return net.getJoinState(c.partner()) == 23; };
    while (!over() && std::chrono::steady_clock::now() < end) {
        net.update();
        nsNetTest::clCabinetPace::Step();
        g_watch->Look();
        usleep(2000);
    }
    std::ofstream(c.file("done" + std::to_string(c.id))) << 1;
    auto all = [&] {
        for (int i = 0; i < kCabinets; ++i)
            if (!Exists(c.file("done" + std::to_string(i)))) return false;
        return true;
    };
    while (!all() && std::chrono::steady_clock::now() < end) {
        net.update();
        nsNetTest::clCabinetPace::Step();
        usleep(2000);
    }
}

int Cabinet(int id, const std::string& root) {
    clResultFile res(root + "/cab" + std::to_string(id) + ".txt");
    nsTest::clBattleBed bed;
    if (!bed.Up(id, {}, [&] { return LinkSampleTree(root + "/tree", bed.m_dir.path()); })) return 3;
    {
        clFileCacheManager cache;
        clGhostManager players;
        players.load();
        // The program's draw state and car paint targets: without the draw
        // manager no material reaches GL and every car draws untextured. The
        // bed builds no shaders, so cars take the fixed pipeline.
        clConfig::getInstance()->USE_CAR_SHADER = false;
        clDrawManager draws;
        clCarFBOManager paints;
        nsTest::stFakeJoyState joy;
        joy.buttons = 16;
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
        nsNetTest::clPacedFrameLoop paced;
        clNet net;
        net.applySettings({GROUP, id, kCabinets});
        if (!net.isAddressReady()) return 2;
        net.start();
        if (!nsNetTest::Linked(net, kCabinets)) return 5;

        stCabinet cab;
        cab.id = id;
        cab.root = root;
        cab.net = &net;
        cab.res = &res;
        g_cab = &cab;
        clJoinWatch watch;
        g_watch = &watch;
        bed.m_app->SetUseSyncSystems(true);
        clConfig::getInstance()->USE_SYNC_CONTROL = true;
        clCommandRunner::getInstance().setRecord(true, 0);
        const stRunScreens screens = {&RunSelect, &WaitRivalCar, &WaitBattle, &RaceSingle, &RaceBattle};
        const int code = SeqFlowRun(screens);
        clCommandRunner::getInstance().setRecord(false);
        res.put("flow_code", code);
        Linger(net, cab);
        bed.KillAll();
        bed.Step(3);
        g_watch = nullptr;
        g_cab = nullptr;
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
    }
    bed.Down();
    return 0;
}

long At(const std::map<std::string, long>& r, const std::string& key) {
    return r.count(key) ? r.at(key) : -999;
}

// What the rival-car picture holds, every second pixel against the floor
// (its most frequent colour): the pixels that differ from it in the upper and
// lower half of the box they fill (the car above; its reflection below, the
// floor turned towards the red paint), and the floor darkened in its own hue
// (the drop shadow).
// Of the car's pixels: those tinted like the floor (a body the floor shows
// through), those of a red paint, and how many brightness levels they take
// (a lit body is shaded).
struct stCarPicture {
    int floor = 0, pixels = 0;
    int upper = 0, lowerPaint = 0, shadow = 0;
    int upperX0 = 1 << 30, upperX1 = -1, lowerX0 = 1 << 30, lowerX1 = -1;
    int upperTinted = 0, upperRed = 0, upperLevels = 0;
};
stCarPicture ReadCarPicture(const nsTest::stShot& s) {
    stCarPicture out;
    std::map<long, int> colours;
    for (int y = 0; y < s.h; y += 2)
        for (int x = 2; x < s.w; x += 2) {
            const nsMkdata::stRGBA p = s.at(x, y);
            ++colours[long(p.r) << 16 | long(p.g) << 8 | p.b];
            ++out.pixels;
        }
    long g = 0;
    for (const auto& kv : colours)
        if (kv.second > out.floor) out.floor = kv.second, g = kv.first;
    const double G[3] = {double(g >> 16 & 255), double(g >> 8 & 255), double(g & 255)};
    const double gl = G[0] + G[1] + G[2];
    auto lum = [](const nsMkdata::stRGBA& p) { return double(p.r) + p.g + p.b; };
    // The car's upper half: above the middle of the rows its own paint
    // covers (its reflection below it is blended into the floor's hue).
    int top = s.h, bottom = -1;
    for (int y = 0; y < s.h; y += 2)
        for (int x = 2; x < s.w; x += 2) {
            const nsMkdata::stRGBA p = s.at(x, y);
            if (p.r - std::max(p.g, p.b) > 40) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const int middle = (top + bottom) / 2;
    // The floor's strongest channel over the other two: what its hue is.
    const int strong = G[1] >= G[0] && G[1] >= G[2] ? 1 : G[0] >= G[2] ? 0 : 2;
    std::set<int> levels;
    for (int y = 0; y < s.h; y += 2)
        for (int x = 2; x < s.w; x += 2) {
            const nsMkdata::stRGBA p = s.at(x, y);
            const double l = lum(p);
            if (std::abs(l - gl) > 30) {
                if (y < middle) {
                    ++out.upper;
                    const int c[3] = {p.r, p.g, p.b};
                    out.upperTinted += c[strong] - std::max(c[(strong + 1) % 3], c[(strong + 2) % 3]) > 40;
                    out.upperRed += p.r - std::max(p.g, p.b) > 40;
                    levels.insert(int(l) / 8);
                    out.upperX0 = std::min(out.upperX0, x), out.upperX1 = std::max(out.upperX1, x);
                } else if (G[0] > 0 && G[1] > 0 && p.r / G[0] - p.g / G[1] > 0.1) {
                    ++out.lowerPaint;
                    out.lowerX0 = std::min(out.lowerX0, x), out.lowerX1 = std::max(out.lowerX1, x);
                }
            }
            if (G[0] > 0 && G[1] > 0 && G[2] > 0 && l < gl) {
                const double k[3] = {p.r / G[0], p.g / G[1], p.b / G[2]};
                const double hi = std::max({k[0], k[1], k[2]}), lo = std::min({k[0], k[1], k[2]});
                out.shadow += hi < 0.92 && hi - lo < 0.06;
            }
        }
    out.upperLevels = int(levels.size());
    return out;
}

TEST(RunBattleNamespaceTest, TwoCabinetsPassTheWaitScreensVoteAndRaceTheBattle) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    {
        nsTest::clGLTestContext probe;
        if (!probe.ok()) GTEST_SKIP() << "no X display: GL skipped";
    }
    clNamespaceLab lab(kCabinets);
    ASSERT_TRUE(lab.ok());
    nsTest::clTempDir root;
    std::string error;
    // No sound is played here and no attract demo runs: their files only cost time.
    ASSERT_TRUE(nsTest::WriteDataTree(root.file("tree"), error,
                                      {"sound/bgm", "sound/banks", "sound/engine_banks", "atract/demo"}))
        << error;
    const std::vector<std::string> dirs = nsNetTest::MakeCabinetDirs(root, kCabinets);
    const std::string base = root.path();
    std::vector<pid_t> pids;
    nsNetTest::clCabinetPace pace(kCabinets);
    for (int i = 0; i < kCabinets; ++i)
        pids.push_back(lab.spawn(i, dirs[i], pace.cabinet(i, [=] { return Cabinet(i, base); })));
    for (int i = 0; i < kCabinets; ++i) EXPECT_EQ(lab.wait(pids[i], 240), 0) << "cabinet " << i;
    nsNetTest::StopScripts(dirs);

    for (int i = 0; i < kCabinets; ++i) {
        const auto m = clResultFile(root.file("cab" + std::to_string(i) + ".txt")).read();
        std::string all;
        for (const auto& kv : m) all += kv.first + "=" + std::to_string(kv.second) + " ";
        SCOPED_TRACE("cabinet " + std::to_string(i) + ": " + all);
        // The partner's join states, each seen in the chain's order.
        std::vector<long> seen;
        for (int k = 0; m.count("seen" + std::to_string(k)); ++k) {
            const long s = m.at("seen" + std::to_string(k));
            if (s >= 15) seen.push_back(s);
        }
        EXPECT_EQ(seen, (std::vector<long>{15, 16, 17, 19, 21, 22, 23}));
        EXPECT_EQ(At(m, "rival_code"), 0);
        EXPECT_EQ(At(m, "mask"), 0x3);
        EXPECT_EQ(At(m, "wait_code"), 0);
        // Both race on the course of the vote.
        EXPECT_EQ(At(m, "voted"), kVote[0]);
        EXPECT_EQ(At(m, "race_course"), kVote[0]);
        EXPECT_EQ(At(m, "race_mask"), 0x3);
        EXPECT_GE(At(m, "raced"), kRaceFrames);
        EXPECT_EQ(At(m, "race_code"), 0);
        EXPECT_EQ(At(m, "back_to_select"), 1);
        EXPECT_EQ(At(m, "flow_code"), 1);
        EXPECT_EQ(At(m, "single"), -999);
    }

    // The rival-car screen's picture: the own car, its reflection below it
    // and its drop shadow.
    const nsTest::stShot shot = nsTest::ReadShot(root.file("rival0.ppm"));
    ASSERT_TRUE(shot.ok());
    if (const char* keep = std::getenv("RG_KEEP_SHOTS"))
        nsTest::WriteFile(std::string(keep) + "/run-battle-rival-car.ppm", nsTest::ReadFile(root.file("rival0.ppm")));
    const stCarPicture pic = ReadCarPicture(shot);
    SCOPED_TRACE("above " + std::to_string(pic.upper) + " (floor-tinted " + std::to_string(pic.upperTinted) +
                 ", red " + std::to_string(pic.upperRed) + ", levels " + std::to_string(pic.upperLevels) +
                 "), below in the paint's hue " +
                 std::to_string(pic.lowerPaint) + ", shadow " + std::to_string(pic.shadow));
    EXPECT_GT(pic.floor, pic.pixels / 2);
    EXPECT_GT(pic.upper, 400);
    // The body is solid (the floor does not show through it) and shaded.
    EXPECT_LT(pic.upperTinted, pic.upper / 20);
    EXPECT_GE(pic.upperLevels, 12);
    // Its paint is the chosen colour: the materials reach GL.
    EXPECT_GT(pic.upperRed, pic.upper / 3);
    EXPECT_GT(pic.lowerPaint, 400);
    // The reflection lies under the same stretch of floor as the car.
    EXPECT_LT(pic.lowerX0, pic.upperX1);
    EXPECT_GT(pic.lowerX1, pic.upperX0);
    EXPECT_GT(pic.shadow, 100);
}

}  // namespace
