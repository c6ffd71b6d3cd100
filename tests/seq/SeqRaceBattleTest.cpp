// The battle race fiber on two and three cabinets, each a child process in a
// network namespace of its own with its real link object, game state, race
// engine and scene (its own GL context on the tests' X server), driven by the
// auto-pilot at a fake joypad. The test sets each game state as the battle
// rule screen leaves it and reads what every cabinet saw of its partners.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/SNDCallLog.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/QVTexture.h"
#include "engine/ekCMachine.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "seq/RaceDriveFixture.h"
#include "seq/SeqRaceSingle.h"
#include "support/DataTree.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/DebugJoyStick.h"
#include "system/DrawError.h"
#include "system/InputDevice.h"
#include "system/ProgramEntry.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 38;
constexpr int kCourse = 2;
constexpr int kMaxFrames = 60 * 600;  // a bound for a hung race only

void MakeCabinetDir(const std::string& root) {
    boost::filesystem::create_directories(root);
    nsTest::clScopedCwd cwd(root);
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    std::string error;
    if (!nsMkdata::Write("site/scripts", ".", error)) ADD_FAILURE() << error;
    if (!nsTest::WriteDataTree(".", error, {nsMkdata::kDefaultTrailWriter})) ADD_FAILURE() << error;
}

void StopScripts(const std::string& dir) {
    for (const char* f : {"/save0/tmp/pinger.pid", "/save0/tmp/arping.pid"}) {
        std::ifstream in(dir + f);
        long pid = 0;
        if (in >> pid && pid > 1) {
            kill(-static_cast<pid_t>(pid), SIGKILL);
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
}

// Join states a partner was seen in, as bits.
long StateBit(int state) {
    switch (state) {
        case 21:
            return 1;
        case 22:
            return 2;
        case 23:
            return 4;
        case 29:
            return 8;
        default:
            return 0;
    }
}

enum class enRole {
    Race,         // races the battle
    Idle,         // linked and in the battle flow, but never reaches the start line
    RaceAndDie,   // races until the test kills it
    RaceChecked,  // races with the frame loop's link check running
    Stand,        // in the race with nobody at the wheel: it runs into the time-up
};

// Milliseconds of the monotonic clock, which every cabinet process shares.
long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// One cabinet of an n-cabinet battle.
int BattleCabinet(int id, int n, enRole role, const std::string& stopFile) {
    clResultFile res("result.txt");
    // The cabinet's log, for the test to read, unbuffered: the child ends with _exit.
    if (!std::freopen("log.txt", "w", stderr)) return 8;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    nsTest::clGLTestContext gl;
    if (!gl.ok()) return 3;
    clConfig config;
    config.USE_SYNC_CONTROL = false;
    clRenderState rs;
    clMatrixStack ms;
    if (qvCreateTextureControler() != 1) return 4;
    clCSVObjectManager csv(16u);
    // The menu render targets of the game's start-up: the after-race screens draw into them.
    if (ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0) != 8) return 7;
    clFrameBufferObjectManager targets;
    nsAudio::nsSNDCallLog::SetRecording(true);
    clGame game;
    game.m_pcbId = id;
    clNet net;
    net.applySettings({GROUP, id, n});
    if (!net.isAddressReady()) return 2;
    net.start();
    int frames = 0;
    for (; net.getConnectCount() < n && frames < 4000; ++frames) {
        net.update();
        usleep(5000);
    }
    res.put("connected", net.getConnectCount());
    if (net.getConnectCount() < n) return 5;
    net.finishLinkCheck();
    // In the battle flow: playing, not single.
    net.setPlay(true);
    net.setSingle(false);
    if (role == enRole::Idle) {
        net.setJoinState(17);
        // Updates at least as often as a racing cabinet's frames, so the
        // partner never loses it from its found table between two statuses.
        for (int i = 0; i < 60 * 1000 && !Exists(stopFile); ++i) {
            net.update();
            usleep(1000);
        }
        res.put("done", 1);
        return 0;
    }

    clAppSystem::create();
    clDrawError::create();
    std::unique_ptr<clApplication> app(new clApplication);
    app->m_draw = false;
    nsTest::stFakeJoyState joy;
    joy.buttons = 16;
    new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&joy));
    clInputDevice::create();
    clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
    nsTest::clPilotPad pad(&joy);

    // As the battle rule screen leaves it: the linked cabinets' players, the
    // mask and the members.
    game.ClearAll(GAME_MODE_BATTLE, static_cast<enGameCourseId>(kCourse));
    game.m_mode = GAME_MODE_BATTLE;
    game.m_pcbId = id;
    game.m_battlePcbBits = static_cast<uint8_t>((1u << n) - 1);
    for (int j = 0; j < 4; ++j) {
        game.m_player[j].m_kind = j < n ? GAME_PLAYER_OWN : GAME_PLAYER_NONE;
        game.m_player[j].m_car = static_cast<enGameCarId>(1 + j);
        game.m_battleMember[j] = j < n && j != id;
    }
    game.SetSConfigPlay(false);

    clFiber* race = CreateSeqRaceBattle();
    if (!race) return 6;
    const bool check = role == enRole::RaceChecked;
    long seen[4] = {};
    int held = 0;
    int raceStart = -1, goalFrame = -1, ownOverFrame = -1, timeoutFrame = -1, racingFrames = 0,
        waitFrames = 0;
    float odoOver = -1, odoLast = -1;
    long tOver = -1;
    for (frames = 0; !race->IsKilled() && frames < kMaxFrames; ++frames) {
        // The standing cabinet holds its race (the link still updated) until
        // the other is in its final wait, so its time-up cannot come first
        // however the two processes are scheduled.
        if (role == enRole::Stand && racingFrames >= 120 && !Exists(stopFile) && ++held < 60 * 1000) {
            net.update();
            usleep(1000);
            --frames;
            continue;
        }
        if (role != enRole::Stand) pad.Drive();
        app->Update();
        // The frame loop's link check, once the race fiber has had its frame.
        if (check || app->m_battle_start_timeout) app->NetConnectionError(race);
        // The race's end is timed before the link sends the new state: a
        // partner that leaves its final wait on it stamps a later time even
        // when this process is preempted right after the send.
        if (tOver < 0 && static_cast<int>(game.m_scene) == 23) tOver = NowMs();
        net.update();
        const int scene = static_cast<int>(game.m_scene);
        if (raceStart < 0 && scene == 22) raceStart = frames;
        if (scene == 29 && ++waitFrames == 1) std::ofstream("waiting") << 1;
        if (scene == 22 && ++racingFrames == 120) std::ofstream("racing") << 1;
        if (timeoutFrame < 0 && app->m_battle_start_timeout) timeoutFrame = frames;
        const int state = game.m_playState.eState;
        if (goalFrame < 0 && (state == ek::EPlayState_GoalWait || state == ek::EPlayState_Goal))
            goalFrame = frames;
        if (const ek::CMachine* car = ek::CSeq::GetMachine()) {
            if (ownOverFrame < 0 && scene == 23) odoOver = car->Slit.fOdo;
            if (ownOverFrame >= 0) odoLast = car->Slit.fOdo;
        }
        if (ownOverFrame < 0 && scene == 23) {
            ownOverFrame = frames;
            res.put("t_over", tOver);
        }
        for (int b = 0; b < n; ++b)
            if (b != id) seen[b] |= StateBit(net.getJoinState(b));
        // At the start line the frames take their real time, so the 15
        // settling frames last long enough for the partners to see them;
        // the race itself runs faster than real time. The final wait does
        // not: it leaves once no partner in the battle is found, and a
        // partner's record lives 120 of the waiting cabinet's updates while
        // the partner sends one every 30 of its own, so a waiting cabinet
        // whose light frames ran four times as fast as a racing partner's
        // (slowed by a busy machine) lost it and left before its race ended.
        usleep(scene == 21 || scene == 29 ? 16667 : 2000);
    }
    res.put("t_end", NowMs());
    res.put("ended", race->IsKilled() ? 1 : 0);
    res.put("frames", frames);
    res.put("race_start", raceStart);
    res.put("goal", goalFrame);
    res.put("own_over", ownOverFrame);
    res.put("timeout_frame", timeoutFrame);
    res.put("final_wait_frames", waitFrames);
    res.put("next_seq", app->m_next_seq);
    const clDrawError* panel = clDrawError::getInstance();
    res.put("panel", panel->m_disp ? panel->m_error_no : 0);
    // The engine ran on (its car driven past the line) after the own race ended.
    res.put("odo_after_race", odoOver >= 0 && odoLast > odoOver ? 1 : 0);
    for (int b = 0; b < n; ++b)
        if (b != id) res.put("seen" + std::to_string(b), seen[b]);
    // The killed fibers leave their slots: the race, its after-race screens,
    // then the nitro information's PIN screens.
    for (int i = 0; i < 3; ++i) app->Run();
    res.put("engine_ends", nsAudio::nsSNDCallLog::Count("SNDEngineRelease(0)"));
    res.put("scene", static_cast<int>(game.m_scene));
    // Stay linked a little, so the partners see this cabinet leave.
    for (int i = 0; i < 200; ++i) {
        net.update();
        usleep(5000);
    }
    std::ofstream("left") << 1;
    res.put("done", 1);
    delete clInputDevice::getInstance();
    delete clDebugJoyStick::getInstance();
    app.reset();
    delete clDrawError::getInstance();
    clAppSystem::destroy();
    qvDestoryTextureControler();
    return 0;
}

class clBattle {
public:
    // Skips (and returns false) where namespaces or GL cannot run.
    bool Start(const std::vector<enRole>& roles) {
        const std::string skip = nsNetTest::NamespaceSkipReason();
        if (!skip.empty()) {
            m_skip = skip;
            return false;
        }
        {
            nsTest::clGLTestContext probe;
            if (!probe.ok()) {
                m_skip = "no X display: GL skipped";
                return false;
            }
        }
        const int n = static_cast<int>(roles.size());
        m_lab.reset(new clNamespaceLab(n));
        if (!m_lab->ok()) {
            m_skip = "";
            return false;
        }
        for (int i = 0; i < n; ++i) {
            m_dirs.push_back(m_root.file("cab" + std::to_string(i)));
            MakeCabinetDir(m_dirs.back());
        }
        for (int i = 0; i < n; ++i) {
            const enRole role = roles[i];
            // What the cabinet waits for: the test's stop, or the first cabinet's final wait.
            const std::string stop = role == enRole::Stand ? m_dirs[0] + "/waiting" : m_root.file("stop");
            m_pids.push_back(
                m_lab->spawn(i, m_dirs[i], [i, n, role, stop] { return BattleCabinet(i, n, role, stop); }));
        }
        return true;
    }
    std::vector<int> Wait(int seconds) {
        std::vector<int> status;
        for (pid_t p : m_pids) status.push_back(m_lab->wait(p, seconds));
        for (const auto& d : m_dirs) StopScripts(d);
        return status;
    }
    std::map<std::string, long> Result(int i) const { return clResultFile(m_dirs[i] + "/result.txt").read(); }
    // The cabinet's log lines that hold `text`.
    std::vector<std::string> LogLines(int i, const std::string& text) const {
        std::ifstream in(m_dirs[i] + "/log.txt");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    const std::string& Dir(int i) const { return m_dirs[i]; }
    pid_t Pid(int i) const { return m_pids[i]; }
    std::string Stop() const { return m_root.file("stop"); }
    const std::string& SkipReason() const { return m_skip; }

private:
    nsTest::clTempDir m_root;
    std::unique_ptr<clNamespaceLab> m_lab;
    std::vector<std::string> m_dirs;
    std::vector<pid_t> m_pids;
    std::string m_skip;
};

long Get(const std::map<std::string, long>& r, const std::string& k) { return r.count(k) ? r.at(k) : -99; }

void RunBattle(int n) {
    clBattle battle;
    if (!battle.Start(std::vector<enRole>(n, enRole::Race))) {
        if (!battle.SkipReason().empty()) GTEST_SKIP() << battle.SkipReason();
        FAIL() << "namespace set-up";
    }
    const std::vector<int> status = battle.Wait(240);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        const auto r = battle.Result(i);
        EXPECT_EQ(status[i], 0);
        EXPECT_EQ(Get(r, "connected"), n);
        EXPECT_EQ(Get(r, "ended"), 1);
        EXPECT_EQ(Get(r, "done"), 1);
        EXPECT_EQ(Get(r, "timeout_frame"), -1);
        EXPECT_EQ(Get(r, "next_seq"), 0);
        // The common start: every cabinet waited at the line and settled 15 frames.
        EXPECT_GE(Get(r, "race_start"), 15);
        EXPECT_GE(Get(r, "goal"), 0) << "the auto-pilot reached the goal";
        EXPECT_EQ(Get(r, "odo_after_race"), 1) << "the engine ran on through the after-race screens";
        EXPECT_EQ(Get(r, "engine_ends"), 1);
        for (int b = 0; b < n; ++b) {
            if (b == i) continue;
            SCOPED_TRACE("partner " + std::to_string(b));
            const long s = Get(r, "seen" + std::to_string(b));
            EXPECT_TRUE(s & 1) << "start line (21): " << s;
            EXPECT_TRUE(s & 2) << "racing (22): " << s;
            EXPECT_TRUE(s & 4) << "race over (23): " << s;
        }
    }
}

TEST(SeqRaceBattleTest, TwoCabinetsStartTogetherRaceAndFinish) { RunBattle(2); }
TEST(SeqRaceBattleTest, ThreeCabinetsStartTogetherRaceAndFinish) { RunBattle(3); }

// One cabinet reaches the goal, the other stands until its time is up: the
// first waits for it after its own after-race screens (join state 29) and
// leaves only once the partner's race is over; the partner, ended by its
// time-up, does not wait.
TEST(SeqRaceBattleTest, TheFinalWaitLastsUntilThePartnerHasLeft) {
    clBattle battle;
    if (!battle.Start({enRole::Race, enRole::Stand})) {
        if (!battle.SkipReason().empty()) GTEST_SKIP() << battle.SkipReason();
        FAIL() << "namespace set-up";
    }
    const std::vector<int> status = battle.Wait(300);
    const auto r0 = battle.Result(0), r1 = battle.Result(1);
    std::string all;
    for (const auto* r : {&r0, &r1}) {
        for (const auto& kv : *r) all += kv.first + "=" + std::to_string(kv.second) + " ";
        all += "| ";
    }
    SCOPED_TRACE(all);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    EXPECT_GE(Get(r0, "goal"), 0);
    EXPECT_EQ(Get(r1, "goal"), -1);
    EXPECT_LT(Get(r0, "t_over"), Get(r1, "t_over")) << "the driven car finished first";
    EXPECT_TRUE(Get(r1, "seen0") & 8) << "the partner saw the final wait (29)";
    EXPECT_GE(Get(r0, "t_end"), Get(r1, "t_over")) << "and waited for the partner's race to end";
    EXPECT_GT(Get(r0, "final_wait_frames"), 0) << "in the final wait (29)";
    EXPECT_EQ(Get(r1, "final_wait_frames"), 0) << "a time-up does not wait";
    EXPECT_EQ(Get(r0, "next_seq"), 0);
    EXPECT_EQ(Get(r1, "next_seq"), 0);
    EXPECT_EQ(Get(r0, "engine_ends"), 1);
    EXPECT_EQ(Get(r1, "engine_ends"), 1);
}

// A partner that stays in the battle flow but never reaches the start line:
// after 15 s worth of frames the battle-start flag is raised, and the link
// check ends the screen with 26 in that frame; the engine ends once. The
// players see the link fault, and the log names the partner once.
TEST(SeqRaceBattleTest, APartnerThatNeverArrivesEndsTheStartWait) {
    clBattle battle;
    if (!battle.Start({enRole::Race, enRole::Idle})) {
        if (!battle.SkipReason().empty()) GTEST_SKIP() << battle.SkipReason();
        FAIL() << "namespace set-up";
    }
    for (int t = 0; t < 6000 && !Exists(battle.Dir(0) + "/left"); ++t) usleep(20000);
    std::ofstream(battle.Stop()) << 1;
    const std::vector<int> status = battle.Wait(60);
    const auto r = battle.Result(0);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    EXPECT_EQ(Get(r, "race_start"), -1) << "never raced";
    // 15 s at 60 frames a second, counted from the first wait frame.
    EXPECT_GE(Get(r, "timeout_frame"), 15 * 60);
    EXPECT_LE(Get(r, "timeout_frame"), 15 * 60 + 2);
    EXPECT_EQ(Get(r, "frames"), Get(r, "timeout_frame") + 1) << "ended in the frame the flag rose";
    EXPECT_EQ(Get(r, "next_seq"), 26);
    EXPECT_EQ(Get(r, "engine_ends"), 1);
    EXPECT_EQ(Get(r, "panel"), 13) << "the connection error (E30) is up";
    const std::vector<std::string> lines = battle.LogLines(0, "battle ended");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cabinet 2 did not reach the start line"), std::string::npos) << lines[0];
}

// A partner killed mid-race: the link check ends the battle for the other
// cabinet, whose fiber's end stops its engine exactly once.
TEST(SeqRaceBattleTest, APartnerKilledMidRaceEndsTheBattleThroughTheLinkCheck) {
    clBattle battle;
    if (!battle.Start({enRole::RaceChecked, enRole::RaceAndDie})) {
        if (!battle.SkipReason().empty()) GTEST_SKIP() << battle.SkipReason();
        FAIL() << "namespace set-up";
    }
    bool racing = false;
    for (int t = 0; t < 6000 && !racing; ++t) {
        racing = Exists(battle.Dir(0) + "/racing") && Exists(battle.Dir(1) + "/racing");
        if (!racing) usleep(20000);
    }
    ASSERT_TRUE(racing);
    kill(battle.Pid(1), SIGKILL);
    const std::vector<int> status = battle.Wait(120);
    const auto r = battle.Result(0);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 128 + SIGKILL);
    EXPECT_EQ(Get(r, "ended"), 1);
    EXPECT_EQ(Get(r, "own_over"), -1) << "ended by the link check, not by its own race end";
    EXPECT_EQ(Get(r, "next_seq"), 26);
    EXPECT_EQ(Get(r, "engine_ends"), 1);
    // The players see the link fault, and the log names the lost cabinet once.
    EXPECT_EQ(Get(r, "panel"), 13) << "the connection error (E30) is up";
    const std::vector<std::string> lines = battle.LogLines(0, "battle ended");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cabinet 2 "), std::string::npos) << lines[0];
}

}  // namespace
