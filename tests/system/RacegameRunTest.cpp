// The program as a cabinet runs it: on generated data under its own X server,
// with the I/O board and the steering drive simulated on pseudo-terminals, it
// checks its clock, boots, shows the notice, plays the attract demo with its
// music (heard in the capture of its sound device) and the title, takes two
// coins with their credit chimes, plays a credit through the select screens,
// a Chicago race, whose frames show the city, and the after-race screens into
// the continue screen, saves the bookkeeping, and leads the test switch into
// the test mode and back through a boot. The order of the screens is read from the lines
// the frame loop prints when it starts one.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "drivesim/DriveSim.h"
#include "jvssim/JvsBoardSim.h"
#include "mkdata/GameSoundBanks.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SoundBgm.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"
#include "testmode/TestMode.h"

// Last: Xlib's macros clash with the test framework's names.
#include "system/RacegameProcess.h"

namespace {

// A sanitizer build draws a race frame several times slower than the 60 Hz
// the race is timed in, so a whole race takes many minutes of wall time
// there: such builds (and RACEGAME_SHORT_RUN=1) leave the race by the test
// switch instead of racing it to the goal. Whole races are raced headless
// under the sanitizers elsewhere.
bool ShortRun() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    const char* e = std::getenv("RACEGAME_SHORT_RUN");
    return e && std::string(e) == "1";
}

using tdClock = std::chrono::steady_clock;

using nsTest::stGameChild;

// The window's picture as the screen shows it, scaled to the game's 640 x 480.
struct stPicture {
    nsTest::stWindowPicture pic;
    int width = 0, height = 0;
    // The pixel at game coordinates (640 x 480).
    void at(int gx, int gy, int* r, int* g, int* b) const {
        const unsigned char* p = pic.pixel(std::min(width - 1, gx * width / 640), std::min(height - 1, gy * height / 480));
        *r = p[0];
        *g = p[1];
        *b = p[2];
    }
    // Pixels of a game-coordinate box for which `match` holds.
    template <class tMatch>
    int count(int x0, int y0, int x1, int y1, tMatch match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int r, g, b;
                at(x, y, &r, &g, &b);
                if (match(r, g, b)) ++n;
            }
        return n;
    }
};

stPicture Grab(Display* dpy, Window w, const std::string& dump) {
    stPicture p;
    p.pic = nsTest::GrabWindow(dpy, w, dump);
    p.width = p.pic.width;
    p.height = p.pic.height;
    return p;
}

// The screens the frame loop started, in order, from its "start NAME" lines.
std::vector<std::string> Screens(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(nsTest::ReadFile(log));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[seq", 0) != 0) continue;
        const size_t at = line.find("] start ");
        if (at != std::string::npos) out.push_back(line.substr(at + 8));
    }
    return out;
}

using nsTest::SetConfigValue;

// The 6-channel 32-bit 48 kHz capture: its length in frames so far, and the
// energy of one frequency in its front pair over frames [from, from + n).
size_t CaptureFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) / 24 : 0;
}
double CaptureEnergy(const std::string& path, double freq, size_t from, size_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * 24));
    std::string raw(n * 24, '\0');
    in.read(&raw[0], static_cast<std::streamsize>(raw.size()));
    n = static_cast<size_t>(in.gcount()) / 24;
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
        int32_t l, r;
        std::memcpy(&l, raw.data() + i * 24, 4);
        std::memcpy(&r, raw.data() + i * 24 + 4, 4);
        const double x = (double(l) + double(r)) / 4294967296.0;
        const double a = 2 * M_PI * freq * double(i) / 48000.0;
        re += x * std::cos(a);
        im += x * std::sin(a);
    }
    return n ? (re * re + im * im) / double(n) : 0;
}

class RacegameRunTest : public ::testing::Test {
protected:
    // Takes a picture every second until `ok` holds for one, the program
    // ends or `seconds` pass; returns the last one taken.
    template <class tOk>
    stPicture GrabUntil(Display* dpy, Window w, const std::string& dump, int seconds, tOk ok) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        stPicture p;
        do {
            sleep(1);
            p = Grab(dpy, w, dump);
        } while (!(p.width > 0 && ok(p)) && tdClock::now() < until && m_child.alive());
        return p;
    }

    // Waits until the screen has been started `occurrence` times (counted
    // from the start of the program), while the program runs.
    bool waitScreen(const std::string& name, int seconds, size_t occurrence = 1) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        while (tdClock::now() < until) {
            const std::vector<std::string> s = Screens(m_err);
            if (static_cast<size_t>(std::count(s.begin(), s.end(), name)) >= occurrence) return true;
            if (!m_child.alive()) return false;
            usleep(50000);
        }
        return false;
    }

    std::string m_err;
    stGameChild m_child;
};

TEST_F(RacegameRunTest, BootAttractACreditAndTheTestModeOnTheCabinet) {
    nsTest::clPrivateXServer server("1360x768x24");
    if (!server.ok()) GTEST_SKIP() << "no private Xvfb";
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!xtst) GTEST_SKIP() << "libXtst missing";
    using tdFakeKey = int (*)(Display*, unsigned, int, unsigned long);
    auto fakeKey = reinterpret_cast<tdFakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
    ASSERT_NE(fakeKey, nullptr);

    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteAll(dir.path(), error)) << error;
    {
        // The attract demo replays 300 of its recorded frames here, not 2000,
        // and leaves out its showcase (the demo's own tests play it).
        const int32_t window[2] = {2400, 2700};
        std::ofstream(dir.file("data/atract/slow_run/london/frame_param.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(window), sizeof window);
        std::remove(dir.file("data/atract/product_player.bin").c_str());
    }
    // The test-mode texts of each changed frame go to a trace file.
    const std::string trace = dir.file("text-trace.txt");
    {
        const std::string csv = dir.file("data/csv/platform.csv");
        std::ifstream in(csv);
        std::stringstream text;
        text << in.rdbuf();
        std::string platform = text.str();
        const size_t key = platform.find("TEXT_TRACE_FILE,,");
        ASSERT_NE(key, std::string::npos);
        platform.replace(key, 17, "TEXT_TRACE_FILE," + trace + ",");
        std::ofstream(csv) << platform;
    }
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    if (!why.empty()) GTEST_SKIP() << why;

    clJvsBoardSim board;
    ASSERT_TRUE(board.start());
    board.setAnalog(0, 0x8000);
    clDriveSim drive;
    ASSERT_TRUE(drive.start());
    // The drive's motor power is the board's power output, as in the cabinet.
    drive.setPowerSource([&board] {
        const std::vector<uint8_t> g = board.generalOutputs();
        return !g.empty() && (g[0] & 0x80) != 0;
    });
    const std::string config = dir.file("data/csv/config.csv");
    SetConfigValue(config, "JVS_DEVICE_PATH", board.devicePath());
    SetConfigValue(config, "KICKBACK_DEVICE_PATH", drive.devicePath());

    const std::string out = dir.file("out.txt");
    m_err = dir.file("err.txt");
    ASSERT_TRUE(nsTest::StartRacegame(m_child, dir.path(), {}, out, m_err));
    auto log = [&] { return nsTest::ReadFile(m_err); };

    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XSetErrorHandler(nsTest::IgnoreXError);
    const Window w = nsTest::WaitGameWindow(dpy, m_child);
    ASSERT_NE(w, 0u) << log();

    // Glyphs of the status and notice texts, the title's colours.
    auto text = [](int r, int g, int b) { return std::max(r, std::max(g, b)) >= 60; };
    auto red = [](int r, int g, int b) { return r >= 50 && g <= 20 && b <= 20; };
    auto purple = [](int r, int g, int b) { return std::abs(r - 136) + std::abs(g - 66) + std::abs(b - 182) < 40; };
    auto orange = [](int r, int g, int b) { return std::abs(r - 255) + std::abs(g - 140) + std::abs(b - 26) < 40; };

    // The boot screen: "STEERING CHECK" at the top left, nothing in the middle.
    ASSERT_TRUE(waitScreen("clSeqBootThread", 60)) << log();
    sleep(3);
    const stPicture boot = Grab(dpy, w, dir.file("boot.ppm"));
    ASSERT_GT(boot.width, 0);
    EXPECT_GT(boot.count(0, 59, 106, 72, text), 60) << "the steering check line";
    EXPECT_LT(boot.count(200, 250, 450, 380, text), 20) << "an empty middle";

    // The notice: its red heading and eleven lines of text.
    ASSERT_TRUE(waitScreen("clSeqNoticeThread", 180)) << log();
    // The notice fades in: frames are taken until its heading shows.
    const auto headingShows = [&](const stPicture& p) { return p.count(278, 55, 325, 70, red) > 15; };
    const stPicture notice = GrabUntil(dpy, w, dir.file("notice.ppm"), 60, headingShows);
    EXPECT_TRUE(headingShows(notice)) << "the NOTICE heading";
    EXPECT_GT(notice.count(226, 87, 569, 412, text), 1000) << "the notice lines";

    // The attract demo: the replayed race in the city.
    ASSERT_TRUE(waitScreen("clSeqAttractDemoThread", 60)) << log();
    const auto inDemo = [&] {
        const std::vector<std::string> s = Screens(m_err);
        return !s.empty() && s.back() == "clSeqAttractDemoThread";
    };
    const auto sceneShows = [&](const stPicture& p) { return inDemo() && p.count(160, 120, 480, 360, text) > 320 * 240 / 4; };
    const stPicture demo = GrabUntil(dpy, w, dir.file("demo.ppm"), 60, sceneShows);
    EXPECT_TRUE(sceneShows(demo)) << "the replayed race";
    {
        // The demo is heard: its music sounds while it runs.
        const size_t from = CaptureFrames(sound.capturePath());
        sleep(2);
        double loudest = 0;
        for (int piece : {3, 7})
            loudest = std::max(
                loudest, CaptureEnergy(sound.capturePath(), nsMkdata::BgmRootFrequency(piece), from, 96000));
        EXPECT_GT(loudest, 1e-4) << "the attract demo's music";
    }

    // The title: the London background's colour and the title model's.
    ASSERT_TRUE(waitScreen("clSeqTitleThread", 120)) << log();
    sleep(3);
    const stPicture title = Grab(dpy, w, dir.file("title.ppm"));
    ASSERT_GT(title.width, 0);
    EXPECT_GT(title.count(20, 330, 140, 400, purple), 120 * 70 * 8 / 10) << "background 803 (London)";
    EXPECT_GT(title.count(230, 100, 420, 150, orange), 190 * 50 / 2) << "the title model";
    {
        const std::vector<std::string> s = Screens(m_err);
        const std::vector<std::string> first(s.begin(), s.begin() + std::min<size_t>(s.size(), 3));
        EXPECT_EQ(first, (std::vector<std::string>{"clSeqClockCheckThread", "clSeqBootThread", "clSeqNoticeThread"}));
    }

    // Escape until the program ends, then its status.
    const auto QuitOnEscape = [&] {
        for (int i = 0; i < 200 && m_child.alive(); ++i) {
            XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
            for (Bool down : {True, False}) fakeKey(dpy, XKeysymToKeycode(dpy, XStringToKeysym("Escape")), down, 0);
            XSync(dpy, False);
            usleep(50000);
        }
        XCloseDisplay(dpy);
        dlclose(xtst);
        ASSERT_TRUE(m_child.reaped) << "no exit on Escape";
        ASSERT_TRUE(WIFEXITED(m_child.status)) << log();
        EXPECT_EQ(WEXITSTATUS(m_child.status), 0) << log();
    };

    // The screens of the play from the select menu on; the photo screen
    // runs only when the camera reports no error.
    const auto Play = [&] {
        const std::vector<std::string> s = Screens(m_err);
        std::vector<std::string> play(std::find(s.begin(), s.end(), "SELECT MENU"), s.end());
        play.erase(std::remove(play.begin(), play.end(), "PHOTO"), play.end());
        return play;
    };

    // In the test-mode menu: ENTER opens COIN OPTIONS (the menu starts on
    // it), ENTER on its EXIT brings the menu back.
    auto press = [&](const char* button) {
        usleep(300000);
        board.setButton(button, true);
        usleep(300000);
        board.setButton(button, false);
    };
    auto walkCoinOptions = [&](int seconds) {
        const std::vector<std::string> s = Screens(m_err);
        const size_t menus = static_cast<size_t>(std::count(s.begin(), s.end(), "clSeqTestModeThread"));
        press("enter");
        ASSERT_TRUE(waitScreen("clSeqTestModeCoinOptionThread", seconds)) << log();
        press("enter");
        ASSERT_TRUE(waitScreen("clSeqTestModeThread", seconds, menus + 1)) << log();
    };
    // Two coins during the title start a play. The select menu and the rule
    // pages end by their frame counts, which a sanitizer build drawing the
    // select stage stretches to minutes.
    // Each brings the credit chime into the capture. On a loaded machine (a
    // sanitizer build, tests beside it) the frame that takes the coins and the
    // sound thread that mixes the chime both run late, so the capture written
    // after the coins is searched for it for up to ten seconds; how soon it
    // sounds is a matter for the sound layer's own capture tests.
    const size_t beforeCoins = CaptureFrames(sound.capturePath());
    board.insertCoins(0, 2);
    {
        const double chime = nsMkdata::OneshotFrequency(1);
        const size_t win = 48000 * 6 / 10;
        const double before = CaptureEnergy(sound.capturePath(), chime, beforeCoins - std::min(beforeCoins, win), win);
        const double heard = std::max(1e-6, 5 * before);
        double after = 0;
        size_t best = beforeCoins;
        for (size_t at = beforeCoins, tries = 0; after <= heard && tries < 100; ++tries) {
            usleep(100000);
            for (const size_t end = CaptureFrames(sound.capturePath()); at + win <= end && after <= heard;
                 at += win / 4) {
                const double e = CaptureEnergy(sound.capturePath(), chime, at, win);
                if (e > after) after = e, best = at;
            }
        }
        EXPECT_GT(after, 5 * before) << "the credit chime: " << after << " after the coins, " << before << " before";
        EXPECT_GT(after, 1e-6) << "the credit chime";
        // It is the chime, not broadband sound.
        for (double f : {700.0, 1900.0, 3100.0}) {
            const double off = CaptureEnergy(sound.capturePath(), f, best, win);
            EXPECT_GT(after, 5 * off) << f << " Hz: " << off << " against the chime's " << after;
        }
    }
    ASSERT_TRUE(waitScreen("clSeqRaceSingleThread", 480)) << log();
    // Hold the accelerator until goal or time-up.
    board.setAnalog(1, 0xFFFF);
    {
        // A race frame shows the city: below the horizon the road's grey
        // fills much of the picture and no sky shows through it. Frames are
        // taken until one does, since the shutter opens during the countdown.
        auto grey = [](int r, int g, int b) {
            const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            return hi - lo <= 12 && lo >= 40 && hi <= 230;
        };
        auto sky = [](int r, int, int b) { return b > 150 && b - r > 60; };
        const int lower = 640 * 240;
        const auto city = [&](const stPicture& p) {
            return p.count(0, 240, 640, 480, grey) * 10 > lower * 3 && p.count(0, 240, 640, 480, sky) * 10 < lower;
        };
        const stPicture race = GrabUntil(dpy, w, dir.file("race.ppm"), 90, city);
        const int road = race.count(0, 240, 640, 480, grey), skyBelow = race.count(0, 240, 640, 480, sky);
        EXPECT_GT(road * 10, lower * 3) << "road grey below the horizon: " << road << " of " << lower;
        EXPECT_LT(skyBelow * 10, lower) << "sky below the horizon: " << skyBelow << " of " << lower;
    }
    if (ShortRun()) {
        // The test switch during the race: the test mode, then its release
        // through the test-mode wait into a boot; the credit never ends.
        board.setAnalog(1, 0x0000);
        board.setTestSwitch(true);
        ASSERT_TRUE(waitScreen("clSeqTestModeThread", 60)) << log();
        walkCoinOptions(60);
        if (HasFatalFailure()) return;
        sleep(1);
        board.setTestSwitch(false);
        ASSERT_TRUE(waitScreen("clSeqBootThread", 60, 2)) << log();
        EXPECT_EQ(Play(), (std::vector<std::string>{"SELECT MENU", "RULES", "ENTRY LIST", "clSeqRaceSingleThread",
                                                    "clSeqTestModeThread", "clSeqTestModeCoinOptionThread",
                                                    "clSeqTestModeThread", "clSeqTestModeWaitThread",
                                                    "clSeqBootThread"}));
        QuitOnEscape();
        return;
    }
    ASSERT_TRUE(waitScreen("clSeqContinueThread", 600)) << log();  // a race runs slower on a loaded machine
    board.setAnalog(1, 0x0000);
    EXPECT_EQ(Play(), (std::vector<std::string>{"SELECT MENU", "RULES", "ENTRY LIST", "clSeqRaceSingleThread",
                                                "clSeqContinueThread"}));
    // The continue counts down by itself (16 s of game time, longer on a
    // loaded machine); the next attract starts with the game-over screen,
    // not the notice.
    ASSERT_TRUE(waitScreen("clSeqGameOverThead", 240)) << log();
    ASSERT_TRUE(waitScreen("clSeqTitleThread", 120, 2)) << log();
    {
        const std::vector<std::string> s = Screens(m_err);
        EXPECT_EQ(std::count(s.begin(), s.end(), std::string("clSeqNoticeThread")), 1) << "the notice runs once";
    }

    // The test switch during the title: the test mode, then its release
    // through the test-mode wait into a boot.
    sleep(1);
    board.setTestSwitch(true);
    ASSERT_TRUE(waitScreen("clSeqTestModeThread", 20)) << log();
    walkCoinOptions(20);
    if (HasFatalFailure()) return;
    sleep(1);
    board.setTestSwitch(false);
    ASSERT_TRUE(waitScreen("clSeqBootThread", 20, 2)) << log();
    {
        const std::vector<std::string> s = Screens(m_err);
        auto test = std::find(s.begin(), s.end(), "clSeqTestModeThread");
        ASSERT_NE(test, s.end());
        EXPECT_EQ(std::vector<std::string>(test, std::min(s.end(), test + 5)),
                  (std::vector<std::string>{"clSeqTestModeThread", "clSeqTestModeCoinOptionThread",
                                            "clSeqTestModeThread", "clSeqTestModeWaitThread", "clSeqBootThread"}));
    }

    {
        // The trace holds the menu's title and rows and COIN OPTIONS' rows.
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        for (const char* line : {" FFFFFFFF MENU\n", " COIN OPTIONS\n", " GAME COST\n", " FREE PLAY\n"})
            EXPECT_NE(text.str().find(line), std::string::npos) << line;
    }

    // The exit key ends the program.
    QuitOnEscape();
    if (HasFatalFailure()) return;

    // The end of the credit saved its bookkeeping.
    nsTest::clScopedCwd cwd(dir.path());
    clLocale locale;
    clTestMode store;
    EXPECT_EQ(store.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT], 1);
    EXPECT_EQ(store.m_bookKeeping2[clTestMode::BK2_SINGLE], 1);
    EXPECT_EQ(store.m_bookKeeping3[19], 1) << "LONDON, where the course choice starts and times out";
    EXPECT_EQ(store.LoadDummyGhostId() & 0xFFFFFFFFu, 430001u);
}

}  // namespace
