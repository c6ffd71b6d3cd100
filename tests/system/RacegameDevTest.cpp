// "racegame -dev NAME" on generated data under a private X server, keys sent
// through XTest: the Merow menu on screen, the ghost database screens on a
// generated database (create, search, delete unused files) and "exit" ending
// the program; the stereoscopic test picture over the whole screen ended by
// BackSpace; the keyboard screen counting frames while no key reaches the
// keyboard device; the star viewer playing an award through its steps and the
// effect viewer's fountain in front of its camera. The text trace tells where
// each screen stands before the next key goes; screenshots are kept beside the
// test's output.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "drivesim/DriveSim.h"
#include "game/ghost/GhostData.h"
#include "jvssim/JvsBoardSim.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "mkdata/VmjPattern.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"
#include "system/ProgramEntry.h"

// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include "system/RacegameProcess.h"

namespace {

using tdClock = std::chrono::steady_clock;

using tdFakeKey = int (*)(Display*, unsigned, int, unsigned long);

namespace fs = boost::filesystem;
using nsTest::SetConfigValue;
using stPicture = nsTest::stWindowPicture;

// A developer-screen text as the trace writes it: white, left edge and
// vertical centre at (x, y).
std::string At(int x, int y, const std::string& text) {
    return std::to_string(x) + " " + std::to_string(y) + " 3 FFFFFFFF " + text;
}
// The cursor mark "->" of a menu on row `row`.
std::string Cursor(int row) { return At(70, 100 + 18 * row, "->"); }
// A run-select text as the trace writes it: white, top-left datum.
std::string RunText(int x, int y, const std::string& text) {
    return std::to_string(x) + " " + std::to_string(y) + " 0 FFFFFFFF " + text;
}
std::string RunRow(int row, const std::string& label) { return RunText(80, 80 + 20 * row, label); }
std::string RunValue(int row, const std::string& value) { return RunText(200, 80 + 20 * row, value); }
std::string RunCursor(int row) { return RunText(50, 80 + 20 * row, "->"); }

stPicture Grab(Display* dpy, Window w, const std::string& dump) { return nsTest::GrabWindow(dpy, w, dump); }

class RacegameDevTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.reset(new nsTest::clPrivateXServer("1360x768x24"));
        if (!m_server->ok()) GTEST_SKIP() << "no private Xvfb";
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_xtst) GTEST_SKIP() << "libXtst missing";
        m_fake = reinterpret_cast<tdFakeKey>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(m_board.start());
        m_board.setAnalog(0, 0x8000);
        ASSERT_TRUE(m_drive.start());
        const std::string config = m_dir.file("data/csv/config.csv");
        SetConfigValue(config, "JVS_DEVICE_PATH", m_board.devicePath());
        SetConfigValue(config, "KICKBACK_DEVICE_PATH", m_drive.devicePath());
        m_trace = m_dir.file("trace.txt");
        SetConfigValue(m_dir.file("data/csv/platform.csv"), "TEXT_TRACE_FILE", m_trace);
    }
    void TearDown() override {
        if (m_dpy) XCloseDisplay(m_dpy);
        if (m_xtst) dlclose(m_xtst);
    }
    bool Start(const char* name) {
        m_err = m_dir.file(std::string("err-") + name + ".txt");
        if (!nsTest::StartRacegame(m_child, m_dir.path(), {"-dev", name},
                                   m_dir.file(std::string("out-") + name + ".txt"), m_err))
            return false;
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) return false;
        XSetErrorHandler(nsTest::IgnoreXError);
        m_window = nsTest::WaitGameWindow(m_dpy, m_child);
        return m_window != 0;
    }
    bool Alive() { return m_child.alive(); }
    bool WaitLog(const std::string& text, int seconds) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        while (tdClock::now() < until) {
            if (nsTest::ReadFile(m_err).find(text) != std::string::npos) return true;
            if (!Alive()) return false;
            usleep(50000);
        }
        return false;
    }
    // The texts of the last frame in the trace, one line each.
    std::vector<std::string> LastFrame() const {
        const std::string all = nsTest::ReadFile(m_trace);
        const size_t head = all.rfind("\nframe ");
        std::vector<std::string> lines;
        std::istringstream in(head == std::string::npos ? all : all.substr(head + 1));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    static bool Holds(const std::vector<std::string>& frame, const std::string& line) {
        return std::find(frame.begin(), frame.end(), line) != frame.end();
    }
    // Waits (at most 30 s) until the last traced frame holds every line of
    // `want` and none of `gone`.
    ::testing::AssertionResult Shows(const std::vector<std::string>& want,
                                     const std::vector<std::string>& gone = {}) {
        const auto until = tdClock::now() + std::chrono::seconds(30);
        std::vector<std::string> frame;
        for (;;) {
            frame = LastFrame();
            bool all = true;
            for (const std::string& w : want) all = all && Holds(frame, w);
            for (const std::string& g : gone) all = all && !Holds(frame, g);
            if (all) return ::testing::AssertionSuccess();
            if (!Alive() || tdClock::now() > until) break;
            usleep(20000);
        }
        std::string text;
        for (const std::string& l : frame) text += "  " + l + "\n";
        return ::testing::AssertionFailure() << "wanted \"" << want.front() << "\"... in the last frame:\n"
                                             << text;
    }
    // One key, then the screen's answer to it.
    ::testing::AssertionResult Step(const char* key, const std::vector<std::string>& want,
                                    const std::vector<std::string>& gone = {}) {
        Send(key);
        return Shows(want, gone) << " after " << key;
    }
    // The value a run-select row shows in the last traced frame.
    std::string RowValue(int row) const {
        const std::string head = RunValue(row, "");
        for (const std::string& l : LastFrame())
            if (l.rfind(head, 0) == 0) return l.substr(head.size());
        return "";
    }
    // One key, then the row's value changed (at most 30 s): two keys sent
    // 120 ms apart reach one frame of a loaded machine, and the second goes
    // unread.
    ::testing::AssertionResult Change(const char* key, int row) {
        const std::string was = RowValue(row);
        Send(key);
        const auto until = tdClock::now() + std::chrono::seconds(30);
        while (RowValue(row) == was && Alive() && tdClock::now() < until) usleep(20000);
        if (RowValue(row) != was) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << key << " left row " << row << " at \"" << was << "\"";
    }
    // A key press counts on the frame that reads it when the frame before
    // had none: a pause between two keys lets a frame pass.
    void Send(const char* name) {
        usleep(120000);
        XSetInputFocus(m_dpy, m_window, RevertToParent, CurrentTime);
        for (Bool down : {True, False})
            m_fake(m_dpy, XKeysymToKeycode(m_dpy, XStringToKeysym(name)), down, 0);
        XSync(m_dpy, False);
    }
    // The screen for a person to look at, once the title shows in it (the
    // picture can lag the trace by a frame or two).
    void Shot(const char* name) {
        for (int i = 0; i < 50; ++i) {
            const stPicture pic =
                Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-" + name + ".ppm");
            int lit = 0;
            for (int y = 18; y < 42 && y < pic.height; ++y)
                for (int x = 30; x < 200 && x < pic.width; ++x) lit += pic.pixel(x, y)[1] >= 100;
            if (lit > 40) return;
            usleep(100000);
        }
    }
    // Every file under ghost/ of both save folders, relative to the work folder.
    // The running game writes there too: a listing that meets a file or
    // folder going away is taken again.
    std::set<std::string> GhostFiles() const {
        std::set<std::string> out;
        for (int attempt = 0; attempt < 50; ++attempt) {
            out.clear();
            boost::system::error_code ec;
            for (const char* save : {"save0", "save1"}) {
                const fs::path root = fs::path(m_dir.path()) / save / "ghost";
                if (!fs::exists(root, ec)) continue;
                for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
                    if (fs::is_regular_file(it->path(), ec))
                        out.insert(it->path().lexically_relative(m_dir.path()).string());
                if (ec) break;
            }
            if (!ec) break;
            usleep(20000);
        }
        return out;
    }
    void Key(const char* name) {
        XSetInputFocus(m_dpy, m_window, RevertToParent, CurrentTime);
        for (Bool down : {True, False})
            m_fake(m_dpy, XKeysymToKeycode(m_dpy, XStringToKeysym(name)), down, 0);
        XSync(m_dpy, False);
        usleep(150000);
    }
    // Sends the key until the program ends (at most 90 s): its exit status.
    int KeyUntilExit(const char* name) {
        for (int i = 0; i < 600 && Alive(); ++i) Key(name);
        return m_child.exitStatus();
    }

    std::unique_ptr<nsTest::clPrivateXServer> m_server;
    void* m_xtst = nullptr;
    tdFakeKey m_fake = nullptr;
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
    clJvsBoardSim m_board;
    clDriveSim m_drive;
    Display* m_dpy = nullptr;
    Window m_window = 0;
    nsTest::stGameChild m_child;
    std::string m_err, m_trace;
};

TEST_F(RacegameDevTest, MerowMenuLeadsThroughTheGhostScreensAndExitEndsTheProgram) {
    // Three PIN players with runs and photos, and an orphan run and photo.
    std::vector<std::string> orphans;
    {
        nsTest::clScopedCwd cwd(m_dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        const clDateTime now;
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(
                nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(n, 0, now, 100000000000LL + n)));
        const clGhostId orphan(clGhostId::PPL, 900, 0);
        ASSERT_TRUE(nsPlayerDbTree::WriteTrail(orphan, 2));
        ASSERT_TRUE(nsPlayerDbTree::WritePhoto(orphan, 0));
        for (const std::string& f :
             {nsGhostData::GetTrailFileName(orphan, 2), nsGhostData::GetPhotoFileName(orphan, 0)})
            for (const char* save : {"save0/", "save1/"}) orphans.push_back(save + f);
    }
    const std::set<std::string> before = GhostFiles();
    for (const std::string& f : orphans) ASSERT_EQ(before.count(f), 1u) << f;

    ASSERT_TRUE(Start("merow")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqDebugFMerowThread", 300)) << nsTest::ReadFile(m_err);
    const char* const rows[] = {"sound_bgm",   "sound_oneshot", "sound_engine",   "sound_loop",
                                "sound_other", "sound_env",     "sound_listener", "net",
                                "ghost",       "bgm_loop",      "bgm_loop_fiber", "mixer_test",
                                "exit"};
    std::vector<std::string> menu = {At(30, 30, "Debug MEROW"), Cursor(0)};
    for (int i = 0; i < 13; ++i) menu.push_back(At(100, 100 + 18 * i, rows[i]));
    ASSERT_TRUE(Shows(menu));
    // Glyph pixels in the title's band and in the rows' column, none beside
    // them; frames may be slow on a loaded machine, so the picture is taken
    // again until it shows the menu or a minute has passed.
    int title = 0, lines = 0, cursor = 0, beside = 0;
    const auto until = tdClock::now() + std::chrono::seconds(60);
    do {
        usleep(200000);
        const stPicture pic =
            Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-merow.ppm");
        ASSERT_GT(pic.width, 0);
        auto lit = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1 && y < pic.height; ++y)
                for (int x = x0; x < x1 && x < pic.width; ++x) {
                    const unsigned char* p = pic.pixel(x, y);
                    n += std::max(p[0], std::max(p[1], p[2])) >= 100;
                }
            return n;
        };
        title = lit(30, 18, 200, 42), lines = lit(100, 90, 260, 330), cursor = lit(68, 90, 95, 110);
        beside = lit(340, 40, 1000, 400);
    } while (!(title > 40 && lines > 300 && cursor > 5 && beside < 20) && tdClock::now() < until);
    EXPECT_GT(title, 40) << "the title";
    EXPECT_GT(lines, 300) << "the 13 rows";
    EXPECT_GT(cursor, 5) << "the cursor on the first row";
    EXPECT_LT(beside, 20) << "nothing beside the menu";

    // Down 8 times to "ghost", Return: the ghost menu.
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(Step("Down", {Cursor(i)}));
    ASSERT_TRUE(Step("Return", {At(30, 30, "Debug MEROW Ghost Create"), At(100, 100, "CREATE"), Cursor(0)}));

    // CREATE, PIN PLAYER: the PIN "42" typed digit by digit, then CREATE.
    ASSERT_TRUE(Step("Return", {At(100, 100, "PIN PLAYER"), Cursor(0)}));
    ASSERT_TRUE(Step("Return", {At(30, 30, "Debug MEROW Ghost Create Pin Player"), Cursor(0)}));
    ASSERT_TRUE(Step("Return", {At(246, 82, "v")}));
    const char* const first[] = {"0", "1", "2", "3", "4"};
    for (const char* d : first) ASSERT_TRUE(Step("Up", {At(246, 100, std::string(d) + "***********")}));
    ASSERT_TRUE(Step("Right", {At(254, 82, "v")}));
    for (const char* pin : {"40**********", "41**********", "42**********"})
        ASSERT_TRUE(Step("Up", {At(246, 100, pin)}));
    ASSERT_TRUE(Step("Return", {At(246, 100, "42**********"), Cursor(0)}, {At(254, 82, "v")}));
    ASSERT_TRUE(Step("Down", {Cursor(1)}));
    ASSERT_TRUE(Step("Down", {Cursor(2)}));
    // N is the count of PIN records before (3); the game object's cabinet
    // number is the test mode's PCB id 1 less one.
    const std::string record = "ghost/player/pinplayer/PPL-0-000003.gst";
    Send("Return");
    bool saved = false;
    for (int i = 0; i < 200 && !saved && Alive(); ++i) {
        saved = fs::exists(m_dir.file("save0/" + record)) && fs::exists(m_dir.file("save1/" + record));
        if (!saved) usleep(50000);
    }
    EXPECT_TRUE(saved) << nsTest::ReadFile(m_err);
    Shot("ghost-create");
    // EXIT, then EXIT of the create menu (up wraps to it): the ghost menu on row 0.
    ASSERT_TRUE(Step("Down", {Cursor(3)}));
    ASSERT_TRUE(Step("Return", {At(100, 100, "PIN PLAYER"), Cursor(0)}));
    ASSERT_TRUE(Step("Up", {Cursor(3)}));
    ASSERT_TRUE(Step("Return", {At(100, 100, "CREATE"), Cursor(0)}));

    // SEARCH, PIN PLAYER: the new PIN among the four listed; BackSpace leaves.
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(Step("Down", {Cursor(i)}));
    ASSERT_TRUE(Step("Return", {At(30, 30, "Debug MEROW Ghost Search"), Cursor(0)}));
    ASSERT_TRUE(Step("Return", {At(30, 30, "Debug MEROW Ghost Search Pin Player"), At(90, 100, "PIN LIST")}));
    {
        const std::vector<std::string> frame = LastFrame();
        int listed = 0;
        bool ours = false;
        for (const std::string& l : frame)
            if (l.rfind("200 ", 0) == 0)
                ++listed, ours = ours || l.find(" 42**********") != std::string::npos;
        EXPECT_EQ(listed, 4);
        EXPECT_TRUE(ours);
    }
    Shot("ghost-search");
    ASSERT_TRUE(Step("BackSpace", {At(30, 30, "Debug MEROW Ghost Search"), Cursor(0)}));
    ASSERT_TRUE(Step("Up", {Cursor(4)}));
    ASSERT_TRUE(Step("Return", {At(100, 100, "CREATE"), Cursor(0)}));

    // DELETE_UNUSE: the orphans go from both save folders, nothing else does.
    ASSERT_TRUE(Step("Down", {Cursor(1)}));
    ASSERT_TRUE(Step("Down", {Cursor(2)}));
    ASSERT_TRUE(
        Step("Return", {At(30, 30, "Debug MEROW Ghost Delete"), At(100, 100, "DELETE_UNUSE"), Cursor(0)}));
    std::set<std::string> want = GhostFiles();
    for (const std::string& f : orphans) want.erase(f);
    ASSERT_EQ(want.size() + orphans.size(), before.size() + 2) << "the new record in both folders";
    Send("Return");
    std::set<std::string> after;
    for (int i = 0; i < 200 && Alive(); ++i) {
        after = GhostFiles();
        if (after.size() <= want.size()) break;
        usleep(50000);
    }
    EXPECT_EQ(after, want);
    ASSERT_TRUE(Step("BackSpace", {At(100, 100, "CREATE"), Cursor(0)}));

    // EXIT of the ghost menu, then "exit" (up wraps to it) ends the program with status 0.
    ASSERT_TRUE(Step("Up", {Cursor(4)}));
    ASSERT_TRUE(Step("Return", {At(30, 30, "Debug MEROW"), Cursor(0)}));
    ASSERT_TRUE(Step("Up", {Cursor(12)}));
    EXPECT_EQ(KeyUntilExit("Return"), 0) << nsTest::ReadFile(m_err);
    const std::string log = nsTest::ReadFile(m_err);
    EXPECT_EQ(log.find("clSeqBootThread"), std::string::npos) << log;
    EXPECT_EQ(log.find("not saved"), std::string::npos) << log;
}

TEST_F(RacegameDevTest, StereoscopicPatternFillsTheScreenUntilBackSpace) {
    ASSERT_TRUE(Start("vmj")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqVMJSampleTestThread", 300)) << nsTest::ReadFile(m_err);
    // The number strokes are black; everything else is its view's colour.
    // Taken again until it shows, or a minute has passed.
    int right = 0, total = 0;
    const auto until = tdClock::now() + std::chrono::seconds(60);
    do {
        usleep(500000);
        const stPicture pic = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-vmj.ppm");
        ASSERT_EQ(pic.width, 1360);
        ASSERT_EQ(pic.height, 768);
        right = total = 0;
        for (int row : {6, 300, 760})
            for (int x = 0; x < 1360; x += 37) {
                const unsigned want = nsMkdata::VMJ_VIEW_COLOUR[nsMkdata::VmjView(x, row)];
                const unsigned char* p = pic.pixel(x, row);
                right += std::abs(p[0] - int(want >> 16 & 255)) < 40 &&
                         std::abs(p[1] - int(want >> 8 & 255)) < 40 && std::abs(p[2] - int(want & 255)) < 40;
                ++total;
            }
    } while (right <= total * 9 / 10 && tdClock::now() < until);
    EXPECT_GT(right, total * 9 / 10) << right << " of " << total;
    EXPECT_EQ(KeyUntilExit("BackSpace"), 0) << nsTest::ReadFile(m_err);
}

// The keyboard screen counts frames in the console, on screen; the keys
// typed meanwhile reach no device (Escape would end the program).
TEST_F(RacegameDevTest, KeyboardScreenCountsFramesAndKeepsTheKeys) {
    ASSERT_TRUE(Start("keyboard")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqDebugDHalvikKeyboardThread", 300)) << nsTest::ReadFile(m_err);
    auto count = [&] {
        for (const std::string& l : LastFrame())
            if (l.rfind("0 40 0 FFFFFFFF count=", 0) == 0) return std::atoi(l.c_str() + 22);
        return -1;
    };
    ASSERT_TRUE(Shows({"0 20 0 FFFFFFFF Joystick Test"}));
    const int first = count();
    EXPECT_GE(first, 0);
    for (const char* key : {"Escape", "Return", "BackSpace", "Up", "a", "Escape"}) {
        Send(key);
        usleep(100000);
    }
    // Frames go on after the keys, and the count with them.
    int later = first;
    for (int i = 0; i < 100 && later < first + 30 && Alive(); ++i) {
        usleep(50000);
        later = count();
    }
    EXPECT_TRUE(Alive()) << nsTest::ReadFile(m_err);
    EXPECT_GE(later, first + 30);
    // The console's two lines on screen: glyph pixels in their rows only.
    const stPicture pic = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-keyboard.ppm");
    ASSERT_GT(pic.width, 0);
    auto lit = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1 && y < pic.height; ++y)
            for (int x = 0; x < 200 && x < pic.width; ++x) {
                const unsigned char* p = pic.pixel(x, y);
                n += std::max(p[0], std::max(p[1], p[2])) >= 100;
            }
        return n;
    };
    EXPECT_GT(lit(20, 40), 20) << "Joystick Test";
    EXPECT_GT(lit(40, 60), 20) << "count=";
    EXPECT_LT(lit(100, 400), 10) << "nothing below";
}

// The star viewer: Up to the start row, Return plays an award with the
// default numbers; the console's step line goes through every step that
// lasts a frame, and the picture is the display over the background colour.
TEST_F(RacegameDevTest, StarViewerPlaysAnAwardThroughItsSteps) {
    ASSERT_TRUE(Start("star")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqDebugDHalvikStarThread", 300)) << nsTest::ReadFile(m_err);
    auto traced = [&](const std::string& text) { return nsTest::ReadFile(m_trace).find(text) != std::string::npos; };
    auto waitTrace = [&](const std::string& text, int seconds) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        while (!traced(text) && Alive() && tdClock::now() < until) usleep(50000);
        return traced(text);
    };
    ASSERT_TRUE(waitTrace("Step [ input ]", 60));
    EXPECT_TRUE(traced("---- Star Test ----"));
    // Up to the start row: the cursor mark stands before the step line.
    auto onStart = [&] {
        for (const std::string& l : LastFrame())
            if (l.rfind("0 40 0 FFFFFFFF >", 0) == 0) return true;
        return false;
    };
    for (int i = 0; i < 20 && !onStart() && Alive(); ++i) {
        Send("Up");
        usleep(200000);
    }
    ASSERT_TRUE(onStart());
    Send("Return");
    auto lastStep = [&] {
        const std::string t = nsTest::ReadFile(m_trace);
        const size_t at = t.rfind("Step [");
        return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at) - at);
    };
    ASSERT_TRUE(waitTrace("Step [ end ]", 90)) << lastStep();
    const std::string trace = nsTest::ReadFile(m_trace);
    size_t at = 0;
    for (const char* step : {"input", "set", "ready", "wait", "playing", "finish wait", "end"}) {
        const size_t next = trace.find(std::string("Step [ ") + step + " ]", at);
        EXPECT_NE(next, std::string::npos) << step;
        if (next != std::string::npos) at = next;
    }
    // The background colour (229, 229, 229) away from the stars and the title.
    const stPicture pic = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-star.ppm");
    ASSERT_GT(pic.width, 1300);
    const unsigned char* p = pic.pixel(1340, 750);
    EXPECT_NEAR(p[0], 229, 3);
    EXPECT_NEAR(p[1], 229, 3);
    EXPECT_NEAR(p[2], 229, 3);
    KeyUntilExit("Escape");
    EXPECT_FALSE(Alive());
}

// The effect viewer: Return starts the fountain at the origin, in front of
// the camera: the pixels near the screen's centre change.
TEST_F(RacegameDevTest, EffectViewerStartsTheFountainInFrontOfTheCamera) {
    ASSERT_TRUE(Start("xcl")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqDebugDHalvikXclTestThread", 300)) << nsTest::ReadFile(m_err);
    usleep(1000000);
    const stPicture before = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-xcl-empty.ppm");
    ASSERT_EQ(before.width, 1360);
    Send("Return");
    int changed = 0;
    const auto until = tdClock::now() + std::chrono::seconds(30);
    while (changed < 50 && Alive() && tdClock::now() < until) {
        usleep(300000);
        const stPicture after = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-xcl.ppm");
        changed = 0;
        for (int y = 284; y < 484; y += 2)
            for (int x = 580; x < 780; x += 2) {
                const unsigned char *a = before.pixel(x, y), *b = after.pixel(x, y);
                changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
            }
    }
    EXPECT_GE(changed, 50) << nsTest::ReadFile(m_err);
    EXPECT_TRUE(Alive()) << nsTest::ReadFile(m_err);
    KeyUntilExit("Escape");
}

}  // namespace

namespace {

// The test run: the run-select page, keys choosing the course and the car,
// a test race with the timing bars at the right edge, X ending it, the
// graph screen writing its seven pictures, and Return back on the page.
TEST_F(RacegameDevTest, TestRunRacesWithTimingBarsAndWritesTheGraphs) {
    SetConfigValue(m_dir.file("data/csv/config.csv"), "USE_PERFORMANCE_BAR", "TRUE");
    ASSERT_TRUE(Start("run")) << nsTest::ReadFile(m_err) << nsTest::ReadFile(m_dir.file("out-run.txt"))
                              << " status " << m_child.exitStatus();
    ASSERT_TRUE(WaitLog("start clSeqRunSelectThread", 300)) << nsTest::ReadFile(m_err);
    std::vector<std::string> page = {"30 30 3 FFFFFFFF run", "82 30 3 FFFFFFFF MASTER", RunCursor(2)};
    const char* labels[] = {"PLAY MODE      :", "COURSE         :", "CAR            :", "AT or MT       :",
                            "DEFAULT TRAIL  :", "REVERSE RUN    :", "PLAY VIEW      :", "PLAY BGM       :",
                            "PLAYER ONLY    :", "FRAME RATE     :", "                ", "COLOR NUMBER   :"};
    for (int row = 0; row < 12; ++row) page.push_back(RunRow(row, labels[row]));
    page.push_back(RunRow(19, "  [Rival]       "));
    page.push_back(RunRow(29, "NITRO          :"));
    ASSERT_TRUE(Shows(page));
    Shot("run-select");
    // Course 3 and car 2 (5, 4, 3, 2).
    ASSERT_TRUE(Step("Up", {RunCursor(1)}));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Change("Right", 1));
    ASSERT_TRUE(Step("Down", {RunCursor(2)}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Change("Left", 2));
    ASSERT_TRUE(Shows({RunText(200, 100, "San Francisco")}));
    Send("Return");
    const std::string out = m_dir.file("out-run.txt");
    const auto until = tdClock::now() + std::chrono::seconds(300);
    while (nsTest::ReadFile(out).find("-------------start_race-------------") == std::string::npos && Alive() &&
           tdClock::now() < until)
        usleep(200000);
    ASSERT_NE(nsTest::ReadFile(out).find("-------------start_race-------------"), std::string::npos)
        << nsTest::ReadFile(m_err);
    // The two bars: a grey back and a blue, yellow or red value near x 1292 and 1251.
    int barPixels = 0;
    for (int i = 0; i < 40 && barPixels < 50; ++i) {
        usleep(250000);
        const stPicture pic = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-run-race.ppm");
        barPixels = 0;
        for (int x : {1299, 1258})
            for (int y = 80; y < 500 && y < pic.height && x < pic.width; ++y) {
                const unsigned char* p = pic.pixel(x, y);
                const bool value = (std::abs(p[0] - 153) < 16 || std::abs(p[0] - 51) < 16) &&
                                   (std::abs(p[2] - 51) < 16 || std::abs(p[2] - 153) < 16) &&
                                   (std::abs(p[1] - 51) < 16 || std::abs(p[1] - 153) < 16) &&
                                   !(p[0] == p[1] && p[1] == p[2]);
                barPixels += value;
            }
    }
    EXPECT_GE(barPixels, 50) << "no timing bar at the right edge";
    // Past the statistics reset, X ends the race.
    const auto cleared = tdClock::now() + std::chrono::seconds(120);
    while (nsTest::ReadFile(out).find("clear perf") == std::string::npos && Alive() && tdClock::now() < cleared)
        usleep(200000);
    EXPECT_NE(nsTest::ReadFile(out).find("clear perf"), std::string::npos);
    Send("x");
    // Seven pictures with one stem in a folder the screen made.
    const fs::path shots = fs::path(m_dir.path()) / "screenshot";
    std::vector<std::string> names;
    const auto written = tdClock::now() + std::chrono::seconds(60);
    while (names.size() < 7 && tdClock::now() < written && Alive()) {
        usleep(250000);
        names.clear();
        if (fs::exists(shots))
            for (fs::directory_iterator it(shots), end; it != end; ++it) names.push_back(it->path().filename().string());
    }
    ASSERT_EQ(names.size(), 7u) << nsTest::ReadFile(m_err);
    std::sort(names.begin(), names.end());
    const std::string stem = names[0].substr(0, names[0].rfind('_'));
    EXPECT_EQ(stem.rfind("graph_San Francisco_", 0), 0u) << stem;
    for (const char* suffix : {"_all", "_average", "_draw", "_job", "_map", "_swap", "_total"})
        EXPECT_TRUE(fs::exists(shots / (stem + suffix + ".bmp"))) << stem << suffix;
    Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-run-graph.ppm");
    // Return: the page again, with the same settings.
    Send("Return");
    ASSERT_TRUE(Shows({"30 30 3 FFFFFFFF run", RunText(200, 100, "San Francisco"), RunCursor(2)}));
    EXPECT_EQ(KeyUntilExit("Escape"), 0) << nsTest::ReadFile(m_err);
}


// The K.Ostrum menu: its 20 rows, the course-select test with the city map,
// each keyboard Right showing the next course's picture, decide, the menu
// back on row 0, and "Exit" (up from row 0).
TEST_F(RacegameDevTest, KOstrumMenuRunsTheCourseSelectTestAndExits) {
    ASSERT_TRUE(Start("kostrum")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqDebugKOstrumThread", 300)) << nsTest::ReadFile(m_err);
    auto row = [](int r, const std::string& name) { return At(100, 60 + 26 * r, name); };
    ASSERT_TRUE(Shows({At(30, 30, "K.Ostrum Debug Menu"), row(0, "Seq Stage Select Test"),
                       row(2, "Seq Wait Rival Car"), row(18, "Seq Advisory Note"), row(19, "Exit"),
                       At(70, 60, "->")}));
    Shot("kostrum");
    Send("Return");
    ASSERT_TRUE(WaitLog("start clSeqStageSelectTestThread", 60)) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(Shows({"30 30 0 FFFFFFFF Seq Stage Select Test"}));
    // The mean colour of the course picture's top left (clear of the map and
    // the chips): each course has its own.
    auto picture = [&] {
        const stPicture p = Grab(m_dpy, m_window, "");
        long sum[3] = {0, 0, 0}, n = 0;
        for (int y = 430; y < 540 && y < p.height; y += 2)
            for (int x = 42; x < 420 && x < p.width; x += 2, ++n)
                for (int k = 0; k < 3; ++k) sum[k] += p.pixel(x, y)[k];
        std::array<long, 3> mean = {0, 0, 0};
        for (int k = 0; k < 3 && n > 0; ++k) mean[k] = sum[k] / n;
        return mean;
    };
    auto distance = [](const std::array<long, 3>& a, const std::array<long, 3>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    // Chicago's picture flies in and stands.
    std::array<long, 3> shown = picture();
    for (int i = 0; i < 60; ++i) {
        usleep(250000);
        const std::array<long, 3> now = picture();
        const bool still = now[0] + now[1] + now[2] > 150 && distance(now, shown) < 6;
        shown = now;
        if (still) break;
    }
    Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-stage-select.ppm");
    // Each keyboard Right moves the choice on, to New York, then to San
    // Francisco. The choice takes keys once its chips have flown in: a
    // Right that changes nothing is sent again.
    for (int step = 1; step <= 2; ++step) {
        bool moved = false;
        for (int press = 0; press < 10 && !moved; ++press) {
            Send("Right");
            for (int i = 0; i < 30 && !moved; ++i) {
                usleep(100000);
                moved = distance(picture(), shown) > 40;
            }
        }
        EXPECT_TRUE(moved) << "Right " << step;
        // The change animation ends before the next key.
        usleep(800000);
        shown = picture();
    }
    Send("Return");
    ASSERT_TRUE(Shows({At(30, 30, "K.Ostrum Debug Menu"), At(70, 60, "->")}));
    ASSERT_TRUE(Step("Up", {At(70, 60 + 26 * 19, "->")}));
    EXPECT_EQ(KeyUntilExit("Return"), 0) << nsTest::ReadFile(m_err);
}


// A lone cabinet's battle: the rival-car screen (the own car over its
// reflection and shadow), the battle wait and the battle test race pass
// on its own join states; Escape in the race leads back to the page.
TEST_F(RacegameDevTest, TestRunBattleOfOneCabinetPassesTheWaitScreens) {
    ASSERT_TRUE(Start("run")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqRunSelectThread", 300)) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(Shows({"30 30 3 FFFFFFFF run", RunCursor(2)}));
    // Each key once the one before has been answered: two sent 120 ms apart
    // reached one frame of a loaded machine, and the second went unread.
    ASSERT_TRUE(Step("Up", {RunCursor(1)}));
    ASSERT_TRUE(Step("Up", {RunCursor(0)}));
    ASSERT_TRUE(Step("Right", {RunText(200, 80, "Battle")}));
    Send("Return");
    ASSERT_TRUE(WaitLog("start clSeqWaitRivalCarThread", 120)) << nsTest::ReadFile(m_err);
    usleep(2500000);
    const stPicture car = Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-rival-car.ppm");
    ASSERT_GT(car.width, 0);
    ASSERT_TRUE(WaitLog("start clSeqWaitBattleThread", 120)) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqRaceRunBattleThread", 120)) << nsTest::ReadFile(m_err);
    usleep(3000000);
    Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-run-battle.ppm");
    EXPECT_TRUE(Alive());
    Send("Escape");
    ASSERT_TRUE(Shows({"30 30 3 FFFFFFFF run", RunText(200, 80, "Battle")}));
    EXPECT_EQ(KeyUntilExit("Escape"), 0) << nsTest::ReadFile(m_err);
}

}  // namespace
