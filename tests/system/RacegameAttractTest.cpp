// The attract loop of the whole program left to itself: racegame on generated
// data under its own X server, the I/O board and the steering drive simulated
// on pseudo-terminals, nobody at the cabinet. After the power-on the first
// loop shows the game logo, the maker logo, the demo, the title and the 3D
// explanation (its movie, then the turning car); the second loop opens with
// the maker logo passing in one frame. Two coins during the second demo start
// a play. Screenshots show the logos and the explanation; the order of the
// screens comes from the lines the frame loop prints when it starts one. With
// the stereo settings on a side-by-side monitor the same loop draws every
// screen as two half-width pictures. RG_KEEP_SHOTS=DIR keeps the stereo shots.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "drivesim/DriveSim.h"
#include "jvssim/JvsBoardSim.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Monitor3DCsv.h"
#include "mkdata/SpriteResource.h"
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

const char* const kLogo = "clSeqAttractLogoThread";
const char* const kMakerLogo = "clSeqAttractDreloLogoThread";
const char* const kDemo = "clSeqAttractDemoThread";
const char* const kTitle = "clSeqTitleThread";
const char* const kExplanation = "clSeq3dExplanationThread";

// A pixel within `tolerance` of picture `id`'s colour in the generated data.
auto Near(int id, int tolerance = 30) {
    const nsMkdata::stRGBA c = nsMkdata::SpriteColor(id);
    return [c, tolerance](int r, int g, int b) {
        return std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance &&
               std::abs(b - c.b) <= tolerance;
    };
}

class RacegameAttractTest : public ::testing::Test {
protected:
    std::vector<nsTest::stScreenStart> Screens() const {
        return nsTest::ScreenStarts(nsTest::ReadFile(m_err));
    }
    std::vector<std::string> ScreenNames() const {
        std::vector<std::string> out;
        for (const nsTest::stScreenStart& s : Screens()) out.push_back(s.name);
        return out;
    }
    // The program's log, and how it ended if it has (a wait cut short by
    // its end says nothing else).
    std::string Log() {
        std::string log = nsTest::ReadFile(m_err);
        if (!m_child.alive() && m_child.reaped) {
            const int st = m_child.status;
            if (WIFSIGNALED(st)) log += "\nthe program ended on signal " + std::to_string(WTERMSIG(st));
            if (WIFEXITED(st)) log += "\nthe program ended with status " + std::to_string(WEXITSTATUS(st));
        }
        return log;
    }

    // Waits until the screen has been started `occurrence` times, while the
    // program runs.
    bool WaitScreen(const std::string& name, int seconds, size_t occurrence = 1) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        while (tdClock::now() < until && m_child.alive()) {
            const std::vector<std::string> s = ScreenNames();
            if (static_cast<size_t>(std::count(s.begin(), s.end(), name)) >= occurrence) return true;
            usleep(50000);
        }
        return false;
    }

    // Pictures of the window a few times a second until `ok` holds for one,
    // the program ends or `seconds` pass; the last one is kept in `dump`.
    template <class tOk>
    nsTest::stWindowPicture GrabUntil(const std::string& dump, int seconds, tOk ok) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        nsTest::stWindowPicture p;
        do {
            usleep(200000);
            p = nsTest::GrabWindow(m_dpy, m_window, "");
        } while (!(p.width > 0 && ok(p)) && tdClock::now() < until && m_child.alive());
        nsTest::GrabWindow(m_dpy, m_window, dump);  // for a person to look at
        return p;
    }

    // The display closes before its server goes (Xlib ends the process on a
    // lost connection), and the program ends before both.
    void TearDown() override {
        if (m_dpy) XCloseDisplay(m_dpy);
    }

    std::unique_ptr<nsTest::clPrivateXServer> m_server;
    nsTest::clTempDir m_dir;
    std::string m_err;
    nsTest::stGameChild m_child;
    Display* m_dpy = nullptr;
    Window m_window = 0;
};

TEST_F(RacegameAttractTest, TheLoopRunsThroughTheExplanationAndCoinsInTheNextDemoStartAPlay) {
    m_server = std::make_unique<nsTest::clPrivateXServer>("1360x768x24");
    ASSERT_TRUE(m_server->ok()) << "no private Xvfb";
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    ASSERT_NE(xtst, nullptr) << "libXtst missing";
    using tdFakeKey = int (*)(Display*, unsigned, int, unsigned long);
    auto fakeKey = reinterpret_cast<tdFakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
    ASSERT_NE(fakeKey, nullptr);

    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
    {
        // The demo is passed through, not checked, here: 300 of its recorded
        // frames and no showcase keep the loop short (the demo's own tests
        // and the cabinet run look at it).
        const int32_t window[2] = {2400, 2700};
        std::ofstream(m_dir.file("data/atract/slow_run/london/frame_param.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(window), sizeof window);
        std::remove(m_dir.file("data/atract/product_player.bin").c_str());
    }
    {
        // The generated settings: a play costs two credits, so the two coins
        // below are what a start needs.
        nsTest::clScopedCwd cwd(m_dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        clLocale locale;
        clTestMode store;
        ASSERT_EQ(store.m_gameCost, 2);
        ASSERT_EQ(store.m_freePlay, 0);
    }
    nsTest::clGameSound sound;
    ASSERT_EQ(sound.setUp(m_dir.path()), "");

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
    const std::string config = m_dir.file("data/csv/config.csv");
    nsTest::SetConfigValue(config, "JVS_DEVICE_PATH", board.devicePath());
    nsTest::SetConfigValue(config, "KICKBACK_DEVICE_PATH", drive.devicePath());
    // The loop's pictures are checked by the colours of wide areas (a logo's
    // band, a background, the car against the stage), which hold with the
    // targets drawn at half the size each way and stretched to the window.
    ASSERT_TRUE(nsTest::SetPixelDivisor(config, 2));

    m_err = m_dir.file("err.txt");
    ASSERT_TRUE(nsTest::StartRacegame(m_child, m_dir.path(), {}, m_dir.file("out.txt"), m_err));
    m_dpy = XOpenDisplay(nullptr);
    ASSERT_NE(m_dpy, nullptr);
    XSetErrorHandler(nsTest::IgnoreXError);
    m_window = nsTest::WaitGameWindow(m_dpy, m_child);
    ASSERT_NE(m_window, 0u) << Log();

    // The logos, in the lower part of the 640 x 400 logo place, between the
    // pictures' lettering and their rim (y 546-566 of 184-584): the game
    // logo, then the maker's.
    const auto logoShows = [](int id) {
        return [id](const nsTest::stWindowPicture& p) {
            return nsTest::CountWide(p, 400, 546, 960, 566, 4, Near(id)) > 140 * 5 * 9 / 10;
        };
    };
    ASSERT_TRUE(WaitScreen(kLogo, 300)) << Log();
    EXPECT_TRUE(logoShows(169)(GrabUntil(m_dir.file("logo.ppm"), 120, logoShows(169)))) << "the game logo";
    ASSERT_TRUE(WaitScreen(kMakerLogo, 120)) << Log();
    EXPECT_TRUE(logoShows(251)(GrabUntil(m_dir.file("maker-logo.ppm"), 120, logoShows(251))))
        << "the maker logo";

    // The 3D explanation after the demo and the title. The movie: its
    // background picture over the screen.
    ASSERT_TRUE(WaitScreen(kExplanation, 600)) << Log();
    const auto movie = [](const nsTest::stWindowPicture& p) {
        return nsTest::CountWide(p, 0, 600, 150, 760, 2, Near(1028)) > 75 * 80 * 8 / 10;
    };
    EXPECT_TRUE(movie(GrabUntil(m_dir.file("explanation-movie.ppm"), 120, movie))) << "movie picture 1028";

    // The car phase: its background, the layer's 2D picture at the top left
    // and the car over the stage, which turns.
    const auto stage = Near(898);
    const auto carPixel = [&stage](int r, int g, int b) { return !stage(r, g, b); };
    const auto carPhase = [&](const nsTest::stWindowPicture& p) {
        return nsTest::CountWide(p, 1000, 100, 1300, 300, 2, stage) > 150 * 100 * 8 / 10 &&
               nsTest::CountWide(p, 40, 40, 296, 168, 2, Near(896)) > 128 * 64 / 3 &&
               nsTest::CountWide(p, 420, 100, 900, 190, 2, carPixel) > 240 * 45 / 3;
    };
    const nsTest::stWindowPicture car = GrabUntil(m_dir.file("explanation-car.ppm"), 600, carPhase);
    ASSERT_TRUE(carPhase(car)) << "background 898, the 2D picture 896 and the car";
    // Past the camera's slide in (31 frames at full speed), so that what
    // changes from here on is the car's turn.
    usleep(800000);
    const nsTest::stWindowPicture first =
        nsTest::GrabWindow(m_dpy, m_window, m_dir.file("explanation-turn-a.ppm"));
    const auto changed = [&first](const nsTest::stWindowPicture& p) {
        int n = 0;
        if (first.width <= 0 || p.width <= 0) return n;
        for (int y = 100; y < 190; y += 2)
            for (int x = 420; x < 900; x += 2) {
                const unsigned char* a = first.pixel(x * first.width / 1360, y * first.height / 768);
                const unsigned char* b = p.pixel(x * p.width / 1360, y * p.height / 768);
                n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
            }
        return n;
    };
    const auto turned = [&](const nsTest::stWindowPicture& p) {
        return carPhase(p) && changed(p) > 240 * 45 / 20;
    };
    const nsTest::stWindowPicture later = GrabUntil(m_dir.file("explanation-turn-b.ppm"), 60, turned);
    EXPECT_TRUE(carPhase(first)) << "the car in the first shot of the turn";
    EXPECT_TRUE(turned(later)) << "the car turning: " << changed(later) << " pixels changed";

    // The second loop: the maker logo, then the demo, during which two coins
    // start a play as the demo hands over.
    ASSERT_TRUE(WaitScreen(kMakerLogo, 600, 2)) << Log();
    ASSERT_TRUE(WaitScreen(kDemo, 120, 2)) << Log();
    board.insertCoins(0, 2);
    ASSERT_TRUE(WaitScreen("SELECT MENU", 240)) << Log();

    const std::vector<nsTest::stScreenStart> s = Screens();
    std::vector<std::string> names;
    for (size_t i = 0; i < s.size() && i < 11; ++i) names.push_back(s[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"clSeqClockCheckThread", "clSeqBootThread",
                                               "clSeqNoticeThread", kLogo, kMakerLogo, kDemo, kTitle,
                                               kExplanation, kMakerLogo, kDemo, "SELECT MENU"}));
    if (names.size() == 11) {
        // The maker logo's length, from its start to the demo's (which
        // includes the demo's loading, the same both times): 241 frames the
        // first time, which the frame pacing holds to 60 Hz at most, and one
        // frame the second.
        const double firstLogo = s[5].seconds - s[4].seconds, secondLogo = s[9].seconds - s[8].seconds;
        EXPECT_GE(firstLogo, 240 / 60.0) << Log();
        EXPECT_LT(secondLogo, firstLogo - 3.0) << Log();
    }

    // Escape until the program ends, then its status.
    const auto until = tdClock::now() + std::chrono::seconds(60);
    while (m_child.alive() && tdClock::now() < until) {
        XSetInputFocus(m_dpy, m_window, RevertToParent, CurrentTime);
        for (Bool down : {True, False})
            fakeKey(m_dpy, XKeysymToKeycode(m_dpy, XStringToKeysym("Escape")), down, 0);
        XSync(m_dpy, False);
        usleep(50000);
    }
    // The display first: closing it calls into the XTest library.
    XCloseDisplay(m_dpy);
    m_dpy = nullptr;
    dlclose(xtst);
    ASSERT_TRUE(m_child.reaped) << "no exit on Escape";
    ASSERT_TRUE(WIFEXITED(m_child.status)) << Log();
    EXPECT_EQ(WEXITSTATUS(m_child.status), 0) << Log();
}

// The share of sampled pixels whose left-half and right-half counterparts
// differ by little, and the spread of the left half's brightness: two
// half-width views of one scene look alike and are not blank.
struct stHalves {
    double alike = 0;
    int spread = 0;
};
stHalves Halves(const nsTest::stWindowPicture& p) {
    stHalves h;
    if (p.width < 2) return h;
    const int half = p.width / 2;
    int n = 0, alike = 0, lo = 255 * 3, hi = 0;
    for (int y = 8; y < p.height - 8; y += 6)
        for (int x = 24; x < half - 24; x += 6) {
            const unsigned char* a = p.pixel(x, y);
            const unsigned char* b = p.pixel(x + half, y);
            const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            alike += d < 60;
            ++n;
            const int v = a[0] + a[1] + a[2];
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
    h.alike = n ? static_cast<double>(alike) / n : 0;
    h.spread = hi - lo;
    return h;
}

TEST_F(RacegameAttractTest, SideBySideStereoShowsTheDemoAndTitleInTwoHalves) {
    m_server = std::make_unique<nsTest::clPrivateXServer>("1360x768x24");
    ASSERT_TRUE(m_server->ok()) << "no private Xvfb";
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
    ASSERT_TRUE(nsMkdata::WriteMonitor3D(m_dir.path(),
                                         nsMkdata::StereoMonitor3D(clMonitor3D::TYPE_SIDE_BY_SIDE), error))
        << error;
    {
        // A short demo, as above.
        const int32_t window[2] = {2400, 2700};
        std::ofstream(m_dir.file("data/atract/slow_run/london/frame_param.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(window), sizeof window);
        std::remove(m_dir.file("data/atract/product_player.bin").c_str());
        nsTest::clScopedCwd cwd(m_dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
    }
    nsTest::clGameSound sound;
    ASSERT_EQ(sound.setUp(m_dir.path()), "");
    clJvsBoardSim board;
    ASSERT_TRUE(board.start());
    board.setAnalog(0, 0x8000);
    clDriveSim drive;
    ASSERT_TRUE(drive.start());
    drive.setPowerSource([&board] {
        const std::vector<uint8_t> g = board.generalOutputs();
        return !g.empty() && (g[0] & 0x80) != 0;
    });
    const std::string config = m_dir.file("data/csv/config.csv");
    nsTest::SetConfigValue(config, "JVS_DEVICE_PATH", board.devicePath());
    nsTest::SetConfigValue(config, "KICKBACK_DEVICE_PATH", drive.devicePath());
    // The software driver fills both views' effect passes: half the render size.
    nsTest::SetConfigValue(config, "RENDER_3D_XSIZE", "560");
    nsTest::SetConfigValue(config, "RENDER_3D_YSIZE", "315");

    m_err = m_dir.file("err.txt");
    ASSERT_TRUE(nsTest::StartRacegame(m_child, m_dir.path(), {}, m_dir.file("out.txt"), m_err));
    m_dpy = XOpenDisplay(nullptr);
    ASSERT_NE(m_dpy, nullptr);
    XSetErrorHandler(nsTest::IgnoreXError);
    m_window = nsTest::WaitGameWindow(m_dpy, m_child);
    ASSERT_NE(m_window, 0u) << Log();

    const auto twoViews = [](const nsTest::stWindowPicture& p) {
        const stHalves h = Halves(p);
        return h.alike > 0.85 && h.spread > 120;
    };
    const std::string keep = std::getenv("RG_KEEP_SHOTS") ? std::getenv("RG_KEEP_SHOTS") : "";
    auto shot = [&](const char* name) { return keep.empty() ? m_dir.file(name) : keep + "/stereo-" + name; };
    ASSERT_TRUE(WaitScreen(kDemo, 240)) << Log();
    const nsTest::stWindowPicture demo = GrabUntil(shot("demo.ppm"), 120, twoViews);
    EXPECT_TRUE(twoViews(demo)) << "the demo race in both halves: " << Halves(demo).alike;
    ASSERT_TRUE(WaitScreen(kTitle, 240)) << Log();
    const nsTest::stWindowPicture title = GrabUntil(shot("title.ppm"), 60, twoViews);
    EXPECT_TRUE(twoViews(title)) << "the title in both halves: " << Halves(title).alike;
    EXPECT_TRUE(m_child.alive()) << Log();
}

}  // namespace
