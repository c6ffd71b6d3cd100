// The operator test mode in the whole program: racegame on generated data
// under its own X server, the I/O board and the steering drive simulated on
// pseudo-terminals, the TEST switch on from the power-on. Every screen is
// walked with the board's named switches: each step waits until the text
// trace shows the screen's answer, and screenshots (kept beside the test's
// output) show the colours and pictures. A second power-on shows what the
// first stored (the calibration in SWITCH TEST, the coin options, the cleared
// bookkeeping), then MENU SETTING INITIALIZE. No sound is checked here.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "JvsTestSupport.h"
#include "common/FileSaveSystem.h"
#include "common/Locale.h"
#include "drivesim/DriveSim.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

// Last: Xlib's macros clash with the test framework's names.
#include "system/RacegameProcess.h"

namespace {

using tdClock = std::chrono::steady_clock;
namespace fs = boost::filesystem;

// A press is held for 15 of the game's switch polls (60 a second), under the
// 30 frames before a switch repeats, and the release for 6: the board counts
// them, so a test process stopped mid-press by a loaded machine cannot
// stretch a press into a repeat. A sanitizer build draws a few frames a
// second: a press is held longer, and a screen's answer may take longer.
constexpr bool SlowBuild() { return nsTest::SanitizerBuild(); }
const int kHoldReads = SlowBuild() ? 24 : 15, kGapReads = SlowBuild() ? 15 : 6;
// How long a changed channel is left for the game's frames to take it in.
const int kSettleMicros = SlowBuild() ? 450000 : 250000;
const int kAnswerSeconds = SlowBuild() ? 90 : 20;
const int kMoveSeconds = SlowBuild() ? 20 : 5;

const char* const kRed = "FF0000FF";
// The column of the status lines (coin, camera, steering power, I/O, 3D),
// right of every screen's rows.
const int kStatusX = 1280;
const char* const kWhite = "FFFFFFFF";
const char* const kGreen = "00FF00FF";
const char* const kYellow = "FFFF00FF";

struct stText {
    int x = 0, y = 0;
    std::string colour, text;
};
struct stFrame {
    std::vector<stText> texts;
    bool has(const std::string& text, const char* colour = nullptr) const {
        for (const stText& t : texts)
            if (t.text == text && (!colour || t.colour == colour)) return true;
        return false;
    }
    // The text at (x, y) (its colour too, when asked), or "".
    std::string at(int x, int y, std::string* colour = nullptr) const {
        for (const stText& t : texts)
            if (t.x == x && t.y == y) {
                if (colour) *colour = t.colour;
                return t.text;
            }
        return "";
    }
    std::string title() const { return at(680, 40); }
    bool red(const std::string& text) const { return has(text, kRed); }
    std::string dump() const {
        std::string s;
        for (const stText& t : texts)
            s +=
                "  " + std::to_string(t.x) + " " + std::to_string(t.y) + " " + t.colour + " " + t.text + "\n";
        return s;
    }
};

// The frames of a trace text ("frame N" heads each one's texts).
std::vector<stFrame> ReadTrace(const std::string& text) {
    std::vector<stFrame> frames;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            frames.emplace_back();
            continue;
        }
        if (frames.empty()) continue;
        std::istringstream ls(line);
        stText t;
        int anchor = 0;
        if (!(ls >> t.x >> t.y >> anchor >> t.colour)) continue;
        ls.get();
        std::getline(ls, t.text);
        frames.back().texts.push_back(t);
    }
    return frames;
}

using tdWant = std::function<bool(const stFrame&)>;

tdWant Title(const std::string& title, const std::string& red = "") {
    return [=](const stFrame& f) { return f.title() == title && (red.empty() || f.red(red)); };
}

class RacegameTestModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.reset(new nsTest::clPrivateXServer("1360x768x24"));
        ASSERT_TRUE(m_server->ok()) << "no private Xvfb";
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
        ASSERT_EQ(m_sound.setUp(m_dir.path()), "");
        ASSERT_TRUE(m_board.start());
        m_board.setAnalog(0, 30000);
        m_board.setAnalog(1, 5000);
        m_board.setAnalog(2, 2000);
        ASSERT_TRUE(m_drive.start());
        // The drive's motor power is the board's power output, as in the cabinet.
        m_drive.setPowerSource([this] {
            const std::vector<uint8_t> g = m_board.generalOutputs();
            return !g.empty() && (g[0] & 0x80) != 0;
        });
        const std::string config = m_dir.file("data/csv/config.csv");
        nsTest::SetConfigValue(config, "JVS_DEVICE_PATH", m_board.devicePath());
        nsTest::SetConfigValue(config, "KICKBACK_DEVICE_PATH", m_drive.devicePath());
        // The walk checks texts, values and files; its few pixel checks (a
        // glyph count in a row, a bar's middle) hold with the targets drawn
        // at half the size each way and stretched to the window, which
        // spares the software driver three quarters of each frame's pixels.
        ASSERT_TRUE(nsTest::SetPixelDivisor(config, 2));
        m_trace = m_dir.file("trace.txt");
        nsTest::SetConfigValue(m_dir.file("data/csv/platform.csv"), "TEXT_TRACE_FILE", m_trace);
    }
    void TearDown() override {
        if (m_dpy) XCloseDisplay(m_dpy);
    }

    // A power-on with the TEST switch on: true once the window is up.
    bool PowerOn(const std::string& name) {
        Stop();
        m_err = m_dir.file("err-" + name + ".txt");
        m_board.setTestSwitch(true);
        if (!nsTest::StartRacegame(m_child, m_dir.path(), {}, m_dir.file("out-" + name + ".txt"), m_err))
            return false;
        if (!m_dpy) m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) return false;
        XSetErrorHandler(nsTest::IgnoreXError);
        m_window = nsTest::WaitGameWindow(m_dpy, m_child);
        return m_window != 0;
    }
    void Stop() {
        if (m_child.pid > 0 && m_child.alive()) {
            kill(m_child.pid, SIGKILL);
            while (m_child.alive()) usleep(10000);
        }
        m_child.pid = -1;
        m_child.reaped = false;
        m_mark = nsTest::ReadFile(m_trace).size();
    }
    bool Alive() { return m_child.alive(); }
    // The screens the frame loop started in this power-on, from its "start NAME" lines.
    std::vector<std::string> Screens() const {
        std::vector<std::string> out;
        for (const nsTest::stScreenStart& s : nsTest::ScreenStarts(Log())) out.push_back(s.name);
        if (out.empty()) out.push_back("");
        return out;
    }
    // Every file under the two save folders, with its size.
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> out;
        for (const char* save : {"save0", "save1"})
            for (fs::recursive_directory_iterator it(m_dir.file(save)), end; it != end; ++it)
                if (fs::is_regular_file(it->path()))
                    out.push_back(it->path().string() + " " + std::to_string(fs::file_size(it->path())));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string Log() const { return nsTest::ReadFile(m_err); }

    // Waits (at most kAnswerSeconds) for a frame traced since the last switch press
    // that `want` accepts; with `current`, the frame on screen at the press
    // counts too (a frame is traced only when it differs from the last).
    ::testing::AssertionResult Await(const tdWant& want, const std::string& what, bool current = false,
                                     int seconds = kAnswerSeconds) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        std::vector<stFrame> frames;
        for (;;) {
            const std::string all = nsTest::ReadFile(m_trace);
            size_t from = std::min(m_mark, all.size());
            if (current && from > 0) {
                const size_t head = all.rfind("\nframe ", from - 1);
                from = head == std::string::npos ? 0 : head + 1;
            }
            frames = ReadTrace(all.substr(from));
            for (const stFrame& f : frames)
                if (want(f)) {
                    m_last = f;
                    return ::testing::AssertionSuccess();
                }
            if (!Alive() || tdClock::now() > until) break;
            usleep(20000);
        }
        return ::testing::AssertionFailure()
               << what << ": not in the frames since the last press; the last:\n"
               << (frames.empty() ? std::string("  (none)") : frames.back().dump());
    }
    // One press of the named switches together; the frames from then on
    // count for the next wait.
    void Press(std::initializer_list<const char*> buttons) {
        m_mark = nsTest::ReadFile(m_trace).size();
        nsJvsTest::TapForReads(m_board, {buttons.begin(), buttons.end()}, kHoldReads, kGapReads);
    }
    ::testing::AssertionResult Step(const char* button, const tdWant& want, const std::string& what,
                                    int seconds = kAnswerSeconds) {
        Press({button});
        return Await(want, std::string(what) + " after " + button, false, seconds);
    }
    // The red texts of a frame: the cursor's row (and red values). The
    // status lines at the right ("STEERING POWER / OFF" once the walk has
    // turned the power off) blink red on a count of their own: taken for
    // the cursor, a frame where only they had blinked passed for a move, and
    // the press after it, while the first one's move was yet to be drawn,
    // moved the cursor on past the row the walk then saw selected.
    static std::vector<std::string> Reds(const stFrame& f) {
        std::vector<std::string> r;
        for (const stText& t : f.texts)
            if (t.colour == kRed && t.x < kStatusX) r.push_back(t.text);
        return r;
    }
    // The row selected now: the red text of the screen's last frame that
    // has any (in the blink's off half none is red, and the row blinking on
    // again would pass for a move). Only this screen's frames count: one just
    // entered may not have drawn its cursor yet, and the red row of the
    // screen before, taken for it, let its first red frame pass for a move.
    std::vector<std::string> Selected() {
        const auto until = tdClock::now() + std::chrono::seconds(kAnswerSeconds);
        for (;;) {
            const std::vector<stFrame> now = ReadTrace(nsTest::ReadFile(m_trace));
            if (!now.empty()) {
                const std::string title = now.back().title();
                for (auto f = now.rbegin(); f != now.rend() && f->title() == title; ++f)
                    if (!Reds(*f).empty()) return Reds(*f);
            }
            if (!Alive() || tdClock::now() > until) return {};
            usleep(20000);
        }
    }
    // SELECT DOWN (or UP) until `row` is selected: each move shows the new
    // row red at once (a move restarts the blink). A press that moves nothing
    // for a while is pressed again: on a loaded machine a frame can outlast
    // the press, and the switch is read once a frame.
    ::testing::AssertionResult Select(const std::string& row, const char* button = "select-down") {
        // Twice round the longest menu: a press answered after its wait has
        // moved the cursor past the row once.
        for (int i = 0; i < 24; ++i) {
            const std::vector<std::string> before = Selected();
            if (!Step(
                    button, [&](const stFrame& f) { return !Reds(f).empty() && Reds(f) != before; }, row,
                    kMoveSeconds))
                continue;
            if (m_last.red(row)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << row << " never selected:\n" << m_last.dump();
    }
    // The screen for a person to look at, kept beside the test's output.
    nsTest::stWindowPicture Shot(const std::string& name) {
        usleep(SlowBuild() ? 1000000 : 150000);  // the picture can lag the trace by a frame or two
        return nsTest::GrabWindow(m_dpy, m_window,
                                  nsTest::BinDir() + "/tests/system/racegame-testmode-" + name + ".ppm");
    }
    static int Count(const nsTest::stWindowPicture& p, int x0, int y0, int x1, int y1,
                     const std::function<bool(const unsigned char*)>& match) {
        int n = 0;
        for (int y = y0; y < y1 && y < p.height; ++y)
            for (int x = x0; x < x1 && x < p.width; ++x) n += match(p.pixel(x, y));
        return n;
    }
    // The lamp bits of the board's outputs (the ten-key row select and the
    // steering power left out), polled for a while until `until` holds.
    std::vector<int> Lamps(const std::function<bool(const std::vector<int>&)>& until) {
        std::vector<int> now;
        for (int i = 0; i < (SlowBuild() ? 500 : 100); ++i) {
            const std::vector<uint8_t> g = m_board.generalOutputs();
            now = g.size() < 2 ? std::vector<int>() : std::vector<int>{g[0] & 0x7F, g[1] & 0x1F};
            if (now.size() == 2 && until(now)) break;
            usleep(20000);
        }
        return now;
    }

    std::unique_ptr<nsTest::clPrivateXServer> m_server;
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
    clJvsBoardSim m_board;
    clDriveSim m_drive;
    nsTest::stGameChild m_child;
    Display* m_dpy = nullptr;
    Window m_window = 0;
    std::string m_err, m_trace;
    size_t m_mark = 0;
    stFrame m_last;
};

auto White = [](const unsigned char* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
auto Red = [](const unsigned char* p) { return p[0] > 120 && p[1] < 40 && p[2] < 40; };
auto Green = [](const unsigned char* p) { return p[1] > 120 && p[0] < 40 && p[2] < 40; };
auto Yellow = [](const unsigned char* p) { return p[0] > 120 && p[1] > 120 && p[2] < 60; };

TEST_F(RacegameTestModeTest, EveryScreenWithTheBoardsSwitchesAndItsValuesAfterAPowerCycle) {
    // Counters stored by the store itself before the power-on, and three
    // PIN players in the player database.
    {
        nsTest::clScopedCwd cwd(m_dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        clLocale locale;
        clTestMode store;
        store.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 37;
        store.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE] = 4;
        store.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = 12;
        store.m_bookKeeping2[clTestMode::BK2_SINGLE] = 9;
        store.m_bookKeeping2[clTestMode::BK2_VS2] = 3;
        ASSERT_TRUE(store.SaveParamBK1() && store.SaveParamBK2() && store.SaveCoin());
        const clDateTime now;
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(
                nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(n, 0, now, 200000000000LL + n)));
    }

    ASSERT_TRUE(PowerOn("first")) << Log();
    // MENU: eight items, the cursor on COIN OPTIONS; no link address, so no
    // link wait.
    const std::vector<std::string> menu = {"COIN OPTIONS", "GAME OPTIONS", "I/O TEST",   "MONITOR TEST",
                                           "SOUND TEST",   "BOOKKEEPING",  "DATA CLEAR", "OTHERS"};
    ASSERT_TRUE(Await(Title("MENU", "COIN OPTIONS"), "MENU")) << Log();
    for (const std::string& row : menu) EXPECT_TRUE(m_last.has(row)) << row;
    EXPECT_TRUE(m_last.has("MENU", kWhite));
    {
        // The picture can lag the trace by more than a shot's wait on a
        // loaded sanitizer build, and the cursor blinks (white for 31 of 61
        // frames, seconds there): shots for up to 20 s until it is drawn red.
        nsTest::stWindowPicture p = Shot("menu");
        const auto until = tdClock::now() + std::chrono::seconds(20);
        while (Count(p, 60, 90, 260, 112, Red) <= 20 && tdClock::now() < until) {
            usleep(100000);
            p = Shot("menu");
        }
        EXPECT_GT(Count(p, 600, 30, 760, 52, White), 20) << "the title's white glyphs";
        EXPECT_GT(Count(p, 60, 90, 260, 112, Red), 20) << "the cursor's red row";
    }

    // COIN OPTIONS to 3 / 2 / ON, each value confirmed; seen again after
    // leaving and entering: changed values yellow, the default green.
    ASSERT_TRUE(Step("enter", Title("COIN OPTIONS", "EXIT"), "COIN OPTIONS"));
    {
        // Answers lost on the line (the TEST switch still on) are no turn of
        // the switch: the test mode goes on where it was.
        const std::vector<std::string> screens = Screens();
        m_board.refuseRequests(5);
        nsJvsTest::HoldForAnswers(m_board, 0, 30);
        EXPECT_EQ(Screens(), screens) << "a screen started after five refused answers";
    }
    ASSERT_TRUE(Select("GAME COST"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.at(570, 130) == "2"; }, "GAME COST editing"));
    ASSERT_TRUE(Step(
        "select-up", [](const stFrame& f) { return f.at(570, 130) == "3"; }, "GAME COST 3"));
    Press({"enter"});
    ASSERT_TRUE(Select("FREE PLAY"));
    Press({"enter"});
    ASSERT_TRUE(Step(
        "select-up", [](const stFrame& f) { return f.at(570, 190) == "ON"; }, "FREE PLAY ON"));
    Press({"enter"});
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU"));
    ASSERT_TRUE(Step("enter", Title("COIN OPTIONS"), "COIN OPTIONS again"));
    {
        std::string game, cont, free;
        EXPECT_EQ(m_last.at(570, 130, &game), "3");
        EXPECT_EQ(m_last.at(570, 160, &cont), "2");
        EXPECT_EQ(m_last.at(570, 190, &free), "ON");
        EXPECT_EQ(game, kYellow);
        EXPECT_EQ(cont, kGreen);
        EXPECT_EQ(free, kYellow);
        const nsTest::stWindowPicture p = Shot("coin");
        EXPECT_GT(Count(p, 560, 118, 600, 142, Yellow), 10) << "GAME COST 3 in yellow";
        EXPECT_GT(Count(p, 560, 60, 800, 82, Green), 20) << "DEFAULT IN GREEN";
    }
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU"));

    // GAME OPTIONS: PCB 1 of 1, both defaults.
    ASSERT_TRUE(Select("GAME OPTIONS"));
    ASSERT_TRUE(Step("enter", Title("GAME OPTIONS", "EXIT"), "GAME OPTIONS"));
    EXPECT_TRUE(m_last.has("PCB   ID") && m_last.has("TOTAL MACHINES")) << m_last.dump();
    EXPECT_EQ(m_last.at(420, 130), "1");
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU"));

    // I/O TEST opens on EXIT.
    ASSERT_TRUE(Select("I/O TEST"));
    ASSERT_TRUE(Step("enter", Title("I/O TEST", "EXIT"), "I/O TEST"));
    for (const char* row :
         {"CAMERA SETTING", "I/F INITIALIZE (STEERING & GAS)", "SWITCH TEST", "LAMP TEST", "I/O PCB CHECK"})
        EXPECT_TRUE(m_last.has(row)) << row;

    // I/F INITIALIZE: each step takes the board's channel as it stands when
    // VIEW CHANGE is pressed; the centre step asks the drive for its centre.
    ASSERT_TRUE(Select("I/F INITIALIZE (STEERING & GAS)", "select-up"));
    ASSERT_TRUE(Step("enter", Title("I/F INITIALIZE (STEERING & GAS)", "CANCEL"), "I/F INITIALIZE"));
    const struct {
        int channel;
        uint16_t value;
    } steps[] = {{0, 10000}, {0, 50000}, {0, 30000}, {1, 55000}, {1, 5000}};
    for (int i = 0; i < 5; ++i) {
        m_board.setAnalog(steps[i].channel, steps[i].value);
        nsJvsTest::HoldForAnswers(m_board, kSettleMicros);
        const std::string next = "[STEP" + std::to_string(i + 2) + "]";
        ASSERT_TRUE(Step(
            "view", [&](const stFrame& f) { return f.has(next); }, next));
    }
    EXPECT_TRUE(m_last.has("イニシャライズが終了しました。")) << m_last.dump();
    // SAVE SETTING opens SWITCH TEST with the new values.
    ASSERT_TRUE(Select("SAVE SETTING"));
    ASSERT_TRUE(Step("enter", Title("SWITCH TEST"), "SWITCH TEST"));
    // SWITCH TEST follows the board live.
    const auto switchTest = [&](const std::string& pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(
            Await([](const stFrame& f) { return f.at(470, 280) == "+0" && f.at(620, 280) == "CENTER"; },
                  "steering at the calibrated centre", true));
        EXPECT_EQ(m_last.at(470, 310), "+0") << "gas at rest";
        m_board.setAnalog(0, 50000);
        m_board.setAnalog(1, 5000 + 45000);
        m_board.setTenKey('5', true);
        ASSERT_TRUE(Await([](const stFrame& f) { return f.at(470, 280) == "+500" && f.at(470, 370) == "5"; },
                          "steering full right, ten-key 5", true));
        EXPECT_EQ(m_last.at(620, 280), "RIGHT OK");
        EXPECT_EQ(m_last.at(470, 310), "+1000") << "gas at 90 % of its travel";
        EXPECT_EQ(m_last.at(620, 310), "OK");
        m_board.setTenKey('5', false);
        m_board.setAnalog(0, 30000);
        m_board.setAnalog(1, 5000);
    };
    switchTest("after I/F INITIALIZE");
    if (HasFatalFailure()) return;
    // Coins raise COIN on the screen and leave no credits afterwards.
    m_board.insertCoins(0, 2);
    ASSERT_TRUE(Await([](const stFrame& f) { return f.at(470, 130) == "2"; }, "COIN 2", true));
    Press({"select-up", "enter"});
    ASSERT_TRUE(Await(Title("I/O TEST"), "I/O TEST after SWITCH TEST"));

    // LAMP TEST: each lamp on the board's outputs, dark again when left.
    ASSERT_TRUE(Select("LAMP TEST"));
    ASSERT_TRUE(Step("enter", Title("LAMP TEST", "EXIT"), "LAMP TEST"));
    const std::vector<int> dark = {0, 0};
    EXPECT_EQ(Lamps([&](const std::vector<int>& l) { return l == dark; }), dark) << "every lamp off";
    std::vector<std::vector<int>> lit;
    for (const char* lamp : {"NITRO", "VIEW CHANGE", "RING TOP", "RING CENTER", "RING BOTTOM", "KEYPAD",
                             "SEAT", "2D/3D CHANGE"}) {
        ASSERT_TRUE(Select(lamp));
        Press({"enter"});
        const std::vector<int> on = Lamps([&](const std::vector<int>& l) { return l != dark; });
        EXPECT_NE(on, dark) << lamp << " reaches the board";
        for (const std::vector<int>& other : lit) EXPECT_NE(on, other) << lamp << ": its own output";
        lit.push_back(on);
        Press({"enter"});
        EXPECT_EQ(Lamps([&](const std::vector<int>& l) { return l == dark; }), dark) << lamp << " off again";
    }
    ASSERT_TRUE(Select("NITRO"));
    Press({"enter"});  // left on
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("I/O TEST"), "I/O TEST after LAMP TEST"));
    EXPECT_EQ(Lamps([&](const std::vector<int>& l) { return l == dark; }), dark) << "cleared when left";

    // I/O PCB CHECK: the board answers and names itself.
    ASSERT_TRUE(Select("I/O PCB CHECK"));
    ASSERT_TRUE(Step("enter", Title("I/O PCB CHECK"), "I/O PCB CHECK"));
    {
        std::string colour;
        EXPECT_EQ(m_last.at(370, 130, &colour), "Connect OK");
        EXPECT_EQ(colour, kGreen);
        bool named = false;
        for (const stText& t : m_last.texts) named = named || t.text.find("KX-JV") != std::string::npos;
        EXPECT_TRUE(named) << m_last.dump();
    }
    ASSERT_TRUE(Step("enter", Title("I/O TEST"), "I/O TEST after I/O PCB CHECK"));

    // CAMERA SETTING without a camera: the dark picture; vertical -2 and
    // horizontal 3 stored by SET and SAVE SETTING.
    ASSERT_TRUE(Select("CAMERA SETTING"));
    ASSERT_TRUE(Step("enter", Title("CAMERA SETTING", "EXIT"), "CAMERA SETTING"));
    ASSERT_TRUE(Select("DOWN", "select-up"));
    Press({"enter"});
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.at(1060, 384) == "-2"; }, "vertical -2"));
    ASSERT_TRUE(Select("RIGHT"));
    Press({"enter"});
    Press({"enter"});
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.at(680, 634) == "3"; }, "horizontal 3"));
    {
        const nsTest::stWindowPicture p = Shot("camera");
        EXPECT_LT(
            Count(p, 300, 300, 1000, 560, [](const unsigned char* c) { return c[0] + c[1] + c[2] > 90; }),
            700 * 260 / 50)
            << "no camera: a dark picture";
    }
    ASSERT_TRUE(Select("SET"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.red("SAVE SETTING"); }, "SET"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.red("EXIT"); }, "SAVE SETTING"));
    {
        nsTest::clScopedCwd cwd(m_dir.path());
        clFileSaveSystem f("testmode/camset.bin", "rb");
        int32_t stored[2] = {};
        ASSERT_EQ(f.read(stored, sizeof stored, 1), 1u);
        EXPECT_EQ(stored[0], -2) << "vertical";
        EXPECT_EQ(stored[1], 3) << "horizontal";
    }
    ASSERT_TRUE(Step("enter", Title("I/O TEST"), "I/O TEST after CAMERA SETTING"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after I/O TEST"));

    // MONITOR TEST: the colour bars over the whole screen, the menu again.
    ASSERT_TRUE(Select("MONITOR TEST"));
    ASSERT_TRUE(Step("enter", Title("MONITOR TEST", "EXIT"), "MONITOR TEST"));
    ASSERT_TRUE(Select("GRADATION PATTERN"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.title().empty(); }, "the bars"));
    {
        const nsTest::stWindowPicture p = Shot("bars");
        ASSERT_EQ(p.width, 1360);
        const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
        for (int k = 0; k < 8; ++k) {
            const unsigned char* c = p.pixel(85 + 170 * k, 200);
            EXPECT_LT(std::abs(c[0] - bars[k][0]) + std::abs(c[1] - bars[k][1]) + std::abs(c[2] - bars[k][2]),
                      36)
                << "bar " << k;
        }
    }
    ASSERT_TRUE(Step("enter", Title("MONITOR TEST"), "MONITOR TEST after the bars"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after MONITOR TEST"));

    // SOUND TEST: GAME from 10 to 12, yellow.
    ASSERT_TRUE(Select("SOUND TEST"));
    ASSERT_TRUE(Step("enter", Title("SOUND TEST", "EXIT"), "SOUND TEST"));
    ASSERT_TRUE(Select("GAME     (0~15)"));
    Press({"enter"});
    // Each step waits for its value: the board's tick samples the switches on
    // its own clock, and on a loaded machine a frame can span a whole release,
    // so two presses not waited for read as one.
    ASSERT_TRUE(Step(
        "select-up", [](const stFrame& f) { return f.at(620, 160) == "11"; }, "GAME 11"));
    ASSERT_TRUE(Step(
        "select-up", [](const stFrame& f) { return f.at(620, 160) == "12"; }, "GAME 12"));
    Press({"enter"});
    ASSERT_TRUE(Await(
        [](const stFrame& f) {
            std::string c;
            return f.at(620, 160, &c) == "12" && c == kYellow;
        },
        "GAME 12 in yellow"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after SOUND TEST"));

    // BOOKKEEPING: the stored counters, the PIN players, the three pages.
    ASSERT_TRUE(Select("BOOKKEEPING"));
    ASSERT_TRUE(Step("enter", Title("BOOKKEEPING (1/3)", "EXIT"), "BOOKKEEPING 1"));
    EXPECT_EQ(m_last.at(470, 220), "12") << "PLAY COUNT";
    EXPECT_EQ(m_last.at(470, 330), "37") << "TOTAL COIN";
    EXPECT_EQ(m_last.at(470, 350), "4") << "TOTAL SERVICE";
    EXPECT_EQ(m_last.at(300, 430), "9") << "SINGLE";
    EXPECT_EQ(m_last.at(400, 430), "75%") << "SINGLE's share";
    Shot("bookkeeping1");
    {
        // NITRO + SERVICE + ENTER on EXIT: no stick, so "It Failed.", and no
        // file left in the save folders.
        const std::vector<std::string> before = SaveFiles();
        Press({"nitro", "service", "enter"});
        ASSERT_TRUE(Await([](const stFrame& f) { return f.has("It Failed."); }, "the export failed"));
        ASSERT_TRUE(
            Await([](const stFrame& f) { return f.title() == "BOOKKEEPING (1/3)" && !f.has("It Failed."); },
                  "the message gone"));
        EXPECT_EQ(SaveFiles(), before);
    }
    ASSERT_TRUE(Select("NEXT PAGE", "select-up"));
    ASSERT_TRUE(Step("enter", Title("BOOKKEEPING (2/3)"), "BOOKKEEPING 2"));
    EXPECT_EQ(m_last.at(370, 260), "3/1000") << "PIN USE PLAYER\n" << m_last.dump();
    ASSERT_TRUE(Select("NEXT PAGE", "select-up"));
    ASSERT_TRUE(Step("enter", Title("BOOKKEEPING (3/3)"), "BOOKKEEPING 3"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after BOOKKEEPING"));

    // DATA CLEAR: NO changes nothing, YES on BOOKKEEPING INITIALIZE clears.
    ASSERT_TRUE(Select("DATA CLEAR"));
    ASSERT_TRUE(Step("enter", Title("DATA CLEAR", "EXIT"), "DATA CLEAR"));
    ASSERT_TRUE(Select("BOOKKEEPING INITIALIZE"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.red("NO") && f.has("YES"); }, "the question"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return !f.has("YES"); }, "NO closes it"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.red("NO"); }, "the question again"));
    ASSERT_TRUE(Step(
        "select-down", [](const stFrame& f) { return f.red("YES"); }, "YES"));
    Press({"enter"});
    ASSERT_TRUE(Await([](const stFrame& f) { return f.has("COMPLETE !", kGreen); }, "COMPLETE !"));
    Shot("dataclear");
    ASSERT_TRUE(Await([](const stFrame& f) { return f.title() == "DATA CLEAR" && !f.has("COMPLETE !"); },
                      "the list again"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after DATA CLEAR"));
    ASSERT_TRUE(Select("BOOKKEEPING"));
    ASSERT_TRUE(Step("enter", Title("BOOKKEEPING (1/3)"), "BOOKKEEPING 1 cleared"));
    for (int y : {220, 250, 330, 350}) EXPECT_EQ(m_last.at(470, y), "0") << y;
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after BOOKKEEPING"));

    // OTHERS: the versions, the clock and the serial number.
    ASSERT_TRUE(Select("OTHERS"));
    ASSERT_TRUE(Step("enter", Title("OTHERS", "EXIT"), "OTHERS"));
    for (const char* row : {"MEASUREMENT", "CLOCK SETTING", "EMERGENCY MODE SETTING"})
        EXPECT_TRUE(m_last.has(row)) << row;
    EXPECT_EQ(m_last.at(220, 240), "01234-567 890") << "the serial number\n" << m_last.dump();
    EXPECT_EQ(m_last.at(270, 390), "km");
    Shot("others");
    ASSERT_TRUE(Select("MEASUREMENT", "select-up"));
    Press({"enter"});
    ASSERT_TRUE(Step(
        "select-down", [](const stFrame& f) { return f.at(270, 390) == "MILES"; }, "MILES"));
    Press({"enter"});
    // EMERGENCY MODE SETTING: STEERING POWER OFF, saved, and reported in red.
    ASSERT_TRUE(Select("EMERGENCY MODE SETTING"));
    ASSERT_TRUE(Step("enter", Title("EMERGENCY MODE SETTING", "EXIT"), "EMERGENCY MODE SETTING"));
    ASSERT_TRUE(Select("STEERING POWER"));
    Press({"enter"});
    ASSERT_TRUE(Step(
        "select-down", [](const stFrame& f) { return f.at(370, 160) == "OFF"; }, "STEERING POWER OFF"));
    Press({"enter"});
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("OTHERS"), "OTHERS after EMERGENCY MODE SETTING"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after OTHERS"));
    ASSERT_TRUE(
        Await([](const stFrame& f) { return f.has("STEERING POWER / OFF", kRed); }, "the status line", true));

    // The TEST switch off from a screen: one more menu, then the flow boots.
    ASSERT_TRUE(Select("COIN OPTIONS"));
    ASSERT_TRUE(Step("enter", Title("COIN OPTIONS"), "COIN OPTIONS"));
    m_board.setTestSwitch(false);
    const auto until = tdClock::now() + std::chrono::seconds(kAnswerSeconds);
    while (Screens().back() != "clSeqBootThread" && tdClock::now() < until && Alive()) usleep(50000);
    {
        const std::vector<std::string> s = Screens();
        EXPECT_EQ(std::vector<std::string>(s.end() - std::min<size_t>(s.size(), 4), s.end()),
                  (std::vector<std::string>{"clSeqTestModeCoinOptionThread", "clSeqTestModeThread",
                                            "clSeqTestModeWaitThread", "clSeqBootThread"}))
            << Log();
        EXPECT_EQ(
            std::vector<std::string>(s.begin(), s.begin() + std::min<size_t>(s.size(), 3)),
            (std::vector<std::string>{"clSeqClockCheckThread", "clSeqBootThread", "clSeqTestModeThread"}))
            << "the TEST switch on from the power-on";
    }

    Stop();
    {
        // No link address: no menu set-up waited for the link.
        for (const stFrame& f : ReadTrace(nsTest::ReadFile(m_trace)))
            ASSERT_FALSE(f.has("Recovering network connections")) << f.dump();
        // What the screens saved, read by a store of the test's own.
        nsTest::clScopedCwd cwd(m_dir.path());
        clLocale locale;
        clTestMode store;
        EXPECT_EQ(store.m_units, 0) << "MILES";
        EXPECT_EQ(store.m_steeringPower, 0);
        EXPECT_EQ(store.m_volume[clTestMode::VOLUME_GAME], 12);
        EXPECT_EQ((std::vector<int>{store.m_gameCost, store.m_continueCost, store.m_freePlay}),
                  (std::vector<int>{3, 2, 1}));
    }

    // The second power-on shows what the first stored.
    ASSERT_TRUE(PowerOn("second")) << Log();
    ASSERT_TRUE(Await(Title("MENU", "COIN OPTIONS"), "MENU after the power cycle")) << Log();
    ASSERT_TRUE(Step("enter", Title("COIN OPTIONS"), "COIN OPTIONS after the power cycle"));
    EXPECT_EQ(m_last.at(570, 130), "3");
    EXPECT_EQ(m_last.at(570, 190), "ON");
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU"));
    ASSERT_TRUE(Select("I/O TEST"));
    ASSERT_TRUE(Step("enter", Title("I/O TEST"), "I/O TEST"));
    ASSERT_TRUE(Select("SWITCH TEST", "select-up"));
    ASSERT_TRUE(Step("enter", Title("SWITCH TEST"), "SWITCH TEST after the power cycle"));
    switchTest("after the power cycle");
    if (HasFatalFailure()) return;
    Press({"select-up", "enter"});
    ASSERT_TRUE(Await(Title("I/O TEST"), "I/O TEST"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU"));
    ASSERT_TRUE(Select("BOOKKEEPING"));
    ASSERT_TRUE(Step("enter", Title("BOOKKEEPING (1/3)"), "BOOKKEEPING after the power cycle"));
    EXPECT_EQ(m_last.at(470, 330), "0") << "TOTAL COIN stays cleared";
    EXPECT_EQ(m_last.at(470, 220), "0") << "PLAY COUNT stays cleared";
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU"));
    // MENU SETTING INITIALIZE brings COIN OPTIONS back to 2 / 2 / OFF in green.
    ASSERT_TRUE(Select("DATA CLEAR"));
    ASSERT_TRUE(Step("enter", Title("DATA CLEAR"), "DATA CLEAR"));
    ASSERT_TRUE(Select("MENU SETTING INITIALIZE"));
    ASSERT_TRUE(Step(
        "enter", [](const stFrame& f) { return f.red("NO"); }, "the question"));
    ASSERT_TRUE(Step(
        "select-down", [](const stFrame& f) { return f.red("YES"); }, "YES"));
    Press({"enter"});
    ASSERT_TRUE(Await([](const stFrame& f) { return f.has("COMPLETE !", kGreen); }, "COMPLETE !"));
    ASSERT_TRUE(Await([](const stFrame& f) { return f.title() == "DATA CLEAR" && !f.has("COMPLETE !"); },
                      "the list again"));
    ASSERT_TRUE(Select("EXIT"));
    ASSERT_TRUE(Step("enter", Title("MENU"), "MENU after DATA CLEAR"));
    ASSERT_TRUE(Select("COIN OPTIONS"));
    ASSERT_TRUE(Step("enter", Title("COIN OPTIONS"), "COIN OPTIONS after MENU SETTING INITIALIZE"));
    for (int y : {130, 160}) {
        std::string colour;
        EXPECT_EQ(m_last.at(570, y, &colour), "2") << y;
        EXPECT_EQ(colour, kGreen) << y;
    }
    {
        std::string colour;
        EXPECT_EQ(m_last.at(570, 190, &colour), "OFF");
        EXPECT_EQ(colour, kGreen);
    }
    Stop();
}

}  // namespace
