// The program as a cabinet runs it: on generated data under its own X server,
// with the I/O board and the steering drive simulated on pseudo-terminals, it
// checks its clock, boots, shows the notice and the game logo, plays the
// attract demo (its showcase car under the title letters, then the replayed
// race with the player's photo above the player's car) with its music (heard
// in the capture of its sound device) and the title, and takes a service
// credit and a coin, each heard by its tone. A registered player then
// plays the credit: the PIN typed on the board's ten-key during the car choice
// opens the PIN entry and the profile card; the wheel moves the car and the
// colour, and the course screen counts down. The entry list shows each
// entrant's icon and car at its place and closes its shutter with both of its
// cues. A Chicago race follows, whose
// frames show the city and whose engine rises with the accelerator, then the
// after-race screens, the dress-up carousel turned by the wheel, into the
// continue screen. The save leaves the player's record and the bookkeeping.
// The test switch leads into the test mode, where the game volume goes to 0,
// and back through a boot, after which a coin brings the quiet chime. The
// order of the screens is read from the lines the frame loop prints when it
// starts one. RG_KEEP_SHOTS=DIR keeps the screenshots.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JvsTestSupport.h"
#include "common/ImageTable.h"
#include "common/Locale.h"
#include "drivesim/DriveSim.h"
#include "mkdata/DdsFile.h"
#include "mkdata/GameSoundBanks.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "mkdata/SoundBgm.h"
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

// A sanitizer build draws a race frame several times slower than the 60 Hz
// the race is timed in, so a whole race takes many minutes of wall time
// there: such builds (and RACEGAME_SHORT_RUN=1) leave the race by the test
// switch instead of racing it to the goal. Whole races are raced headless
// under the sanitizers elsewhere.
bool ShortRun() {
    if (nsTest::SanitizerBuild()) return true;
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
        const unsigned char* p =
            pic.pixel(std::min(width - 1, gx * width / 640), std::min(height - 1, gy * height / 480));
        *r = p[0];
        *g = p[1];
        *b = p[2];
    }
    // The same for a box in the coordinates of a 1360 x 768 screen (the
    // screenrun pictures'), every pixel of it.
    template <class tMatch>
    int countWide(int x0, int y0, int x1, int y1, tMatch match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p =
                    pic.pixel(std::min(width - 1, x * width / 1360), std::min(height - 1, y * height / 768));
                if (match(p[0], p[1], p[2])) ++n;
            }
        return n;
    }
    // The mean colour of such a box.
    void meanWide(int x0, int y0, int x1, int y1, int* r, int* g, int* b) const {
        long sr = 0, sg = 0, sb = 0, n = 0;
        countWide(x0, y0, x1, y1, [&](int pr, int pg, int pb) {
            sr += pr, sg += pg, sb += pb, ++n;
            return true;
        });
        *r = int(sr / std::max(1L, n)), *g = int(sg / std::max(1L, n)), *b = int(sb / std::max(1L, n));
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

// RG_KEEP_SHOTS=DIR keeps every grab there as "cabinet-NAME.ppm".
stPicture Grab(Display* dpy, Window w, const std::string& dump) {
    stPicture p;
    p.pic = nsTest::GrabWindow(dpy, w, dump);
    if (const char* keep = std::getenv("RG_KEEP_SHOTS"))
        nsTest::WriteFile(std::string(keep) + "/cabinet-" + dump.substr(dump.rfind('/') + 1), nsTest::ReadFile(dump));
    p.width = p.pic.width;
    p.height = p.pic.height;
    return p;
}

// The screens the frame loop started, in order, from its "start NAME" lines.
std::vector<std::string> Screens(const std::string& log) {
    std::vector<std::string> out;
    for (const nsTest::stScreenStart& s : nsTest::ScreenStarts(nsTest::ReadFile(log))) out.push_back(s.name);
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

// The engine's fundamental over frames [from, from + n) of the capture: the
// frequency whose first three harmonics together are strongest in the front
// pair, taken at 8 kHz (a product, so a strong octave alone does not win).
double EngineFundamental(const std::string& path, size_t from, size_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * 24));
    std::string raw(n * 24, '\0');
    in.read(&raw[0], static_cast<std::streamsize>(raw.size()));
    n = static_cast<size_t>(in.gcount()) / 24;
    std::vector<double> x;
    for (size_t i = 0; i + 6 <= n; i += 6) {
        double sum = 0;
        for (size_t k = i; k < i + 6; ++k) {
            int32_t l, r;
            std::memcpy(&l, raw.data() + k * 24, 4);
            std::memcpy(&r, raw.data() + k * 24 + 4, 4);
            sum += (double(l) + double(r)) / 4294967296.0;
        }
        x.push_back(sum / 6);
    }
    const auto power = [&x](double f) {
        double re = 0, im = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double a = 2 * M_PI * f * double(i) / 8000.0;
            re += x[i] * std::cos(a);
            im += x[i] * std::sin(a);
        }
        return re * re + im * im;
    };
    double best = -1e300, bestF = 0;
    for (double f = 40; f <= 600 && !x.empty(); f += 2) {
        double p = 0;
        for (int h = 1; h <= 3; ++h) p += std::log(power(h * f) + 1e-30);
        if (p > best) best = p, bestF = f;
    }
    return bestF;
}

class RacegameRunTest : public ::testing::Test {
protected:
    // Takes a picture every quarter second until `ok` holds for one, the
    // program ends or `seconds` pass; returns the last one taken (also
    // written to `dump`).
    template <class tOk>
    stPicture GrabUntil(Display* dpy, Window w, const std::string& dump, int seconds, tOk ok) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        stPicture p = Grab(dpy, w, "");
        while (!(p.width > 0 && ok(p)) && tdClock::now() < until && m_child.alive()) {
            usleep(250000);
            p = Grab(dpy, w, "");
        }
        return Dumped(p, dump);
    }
    static stPicture Dumped(const stPicture& p, const std::string& dump) {
        if (FILE* f = std::fopen(dump.c_str(), "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
            std::fwrite(p.pic.rgb.data(), 1, p.pic.rgb.size(), f);
            std::fclose(f);
        }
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

    // Waits until the screen has started, as long as the program keeps
    // drawing: a race runs its 150-odd seconds of game time by the frame, so
    // a loaded machine stretches it to many minutes and no wall-time limit
    // fits; the wait fails when the picture has not changed for
    // `stallSeconds` (a program that stopped drawing) or the program ends.
    bool waitScreenWhileDrawing(Display* dpy, Window w, const std::string& name, int stallSeconds) {
        std::vector<unsigned char> last;
        auto changed = tdClock::now();
        for (;;) {
            const std::vector<std::string> s = Screens(m_err);
            if (std::count(s.begin(), s.end(), name)) return true;
            if (!m_child.alive()) return false;
            const stPicture p = Grab(dpy, w, "");
            if (p.pic.rgb != last) {
                last = p.pic.rgb;
                changed = tdClock::now();
            } else if (tdClock::now() - changed > std::chrono::seconds(stallSeconds)) {
                return false;
            }
            usleep(1000000);
        }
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
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    {
        // The attract demo replays 300 of its recorded frames here, not 2000,
        // and its showcase ends with the hold on its first record instead of
        // slowing down over a minute (the demo's own tests play the rest).
        const int32_t window[2] = {2400, 2700};
        std::ofstream(dir.file("data/atract/slow_run/london/frame_param.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(window), sizeof window);
        const std::string path = dir.file("data/atract/product_param.csv");
        std::string param = nsTest::ReadFile(path);
        const size_t records = param.find(",0,332,320,");
        ASSERT_NE(records, std::string::npos) << param;
        param.replace(records, 11, ",0,2,320,");
        std::ofstream(path, std::ios::binary) << param;
        // The player marker draws its frame and overlay over the photo; the
        // cabinet's pictures are see-through in the middle, the generated ones
        // solid, so these two get such a window for the photo to show.
        for (int id : {494, 1544}) {
            const nsMkdata::stRGBA fill = nsMkdata::SpriteColor(id);
            std::ofstream(dir.file(ImageFileList[id].fileName), std::ios::binary) << nsMkdata::WriteDds(
                nsMkdata::DDS_ARGB8888, 64, 64, 1, false, [fill](int, int, int x, int y) {
                    const bool window = x >= 12 && x < 52 && y >= 12 && y < 52;
                    return window ? nsMkdata::stRGBA{0, 0, 0, 0} : fill;
                });
        }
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
    // A registered player, PIN 1234, whose PIN the credit types on the ten-key.
    const clGhostId player = clGhostId(clGhostId::PPL, 1, 0);
    {
        nsTest::clScopedCwd cwd(dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(1, 0, clDateTime());
        r.m_pin = nsPlayerDbTree::PinFromDigits("1234");
        ASSERT_EQ(r.GetId().getFileName(), player.getFileName());
        ASSERT_TRUE(nsPlayerDbTree::WritePin(r) && nsPlayerDbTree::WritePhoto(player, 0));
        // The wheel and pedals work with the sample tree's own calibration:
        // no operator step comes first.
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
    // Mesa's software driver fills every pixel of the effect passes and the
    // layout's targets on the processor: the run draws them at half the size
    // each way (the layout and the render size stay the game's; the screen
    // is stretched to the window all the same), so its race ends within the
    // waits on a loaded machine.
    ASSERT_TRUE(nsTest::SetPixelDivisor(config, 2));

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
    auto purple = [](int r, int g, int b) {
        return std::abs(r - 136) + std::abs(g - 66) + std::abs(b - 182) < 40;
    };
    auto green = [](int r, int g, int b) { return g > r + 20 && g > b + 10; };
    auto orange = [](int r, int g, int b) {
        return std::abs(r - 255) + std::abs(g - 140) + std::abs(b - 26) < 40;
    };

    // The boot screen: "STEERING CHECK" at the top left, nothing in the middle
    // (once the screen before it has gone).
    ASSERT_TRUE(waitScreen("clSeqBootThread", 60)) << log();
    const auto steeringLine = [&](const stPicture& p) { return p.count(0, 59, 106, 72, text) > 60; };
    const auto emptyMiddle = [&](const stPicture& p) { return p.count(200, 250, 450, 380, text) < 20; };
    const stPicture boot = GrabUntil(dpy, w, dir.file("boot.ppm"), 60,
                                     [&](const stPicture& p) { return steeringLine(p) && emptyMiddle(p); });
    ASSERT_GT(boot.width, 0);
    EXPECT_TRUE(steeringLine(boot)) << "the steering check line";
    EXPECT_TRUE(emptyMiddle(boot)) << "an empty middle";

    // The notice: its red heading and eleven lines of text.
    ASSERT_TRUE(waitScreen("clSeqNoticeThread", 180)) << log();
    // The notice fades in: frames are taken until its heading and its lines
    // show (the red heading passes its test a little earlier in the fade
    // than the white lines pass theirs).
    const auto headingShows = [&](const stPicture& p) { return p.count(278, 55, 325, 70, red) > 15; };
    const auto linesShow = [&](const stPicture& p) { return p.count(226, 87, 569, 412, text) > 1000; };
    const stPicture notice = GrabUntil(dpy, w, dir.file("notice.ppm"), 60,
                                       [&](const stPicture& p) { return headingShows(p) && linesShow(p); });
    EXPECT_TRUE(headingShows(notice)) << "the NOTICE heading";
    EXPECT_TRUE(linesShow(notice)) << "the notice lines";

    // Pixels within `tolerance` (summed over the channels) of a colour.
    const auto near = [](nsMkdata::stRGBA c, int tolerance) {
        return [c, tolerance](int r, int g, int b) {
            return std::abs(r - c.r) + std::abs(g - c.g) + std::abs(b - c.b) < tolerance;
        };
    };

    // The game logo after the fiction notice: picture 169 fills the middle
    // of the screen, its text aside.
    ASSERT_TRUE(waitScreen("clSeqAttractLogoThread", 60)) << log();
    const auto logoShows = [&](const stPicture& p) {
        return p.countWide(440, 250, 920, 540, near(nsMkdata::SpriteColor(169), 40)) > 480 * 290 * 7 / 10;
    };
    const stPicture gameLogo = GrabUntil(dpy, w, dir.file("logo.ppm"), 60, logoShows);
    EXPECT_TRUE(logoShows(gameLogo)) << "the game logo";

    // The attract demo opens with its showcase: the showcase background's
    // yellow (picture 273, pulsing in brightness) over the screen, the first
    // title letters in the middle, the showcase's street objects standing in a
    // row across it (the pink letter objects and the orange big cone). The
    // car shows from its slow point on, which this shortened showcase does not
    // reach.
    ASSERT_TRUE(waitScreen("clSeqAttractDemoThread", 60)) << log();
    const size_t demoFrom = CaptureFrames(sound.capturePath());
    const auto inDemo = [&] {
        const std::vector<std::string> s = Screens(m_err);
        return !s.empty() && s.back() == "clSeqAttractDemoThread";
    };
    const nsMkdata::stRGBA back = nsMkdata::SpriteColor(273);
    // The background's hue at any brightness (its text is a dark shade of it).
    const auto backHue = [back](int r, int g, int b) {
        return std::abs(g * back.r - r * back.g) < 10 * back.r &&
               std::abs(b * back.r - r * back.b) < 10 * back.r;
    };
    const auto showcaseBack = [&](int r, int g, int b) { return r >= back.r / 2 && backHue(r, g, b); };
    // The first title letters' yellow (240, 240, 60), told from the
    // background's by its green.
    const auto letter = [](int r, int g, int b) { return r > 200 && std::abs(g - r) < 6 && b < 100; };
    const auto letterObject = [](int r, int g, int b) { return r > 170 && g < 110 && b > 70 && b < 190; };
    const auto cone = [](int r, int g, int b) { return r > 190 && g > 50 && g < 150 && b < 60; };
    const auto showcaseShows = [&](const stPicture& p) {
        return p.countWide(0, 120, 200, 300, showcaseBack) > 200 * 180 * 9 / 10 &&
               p.countWide(300, 280, 980, 500, letter) > 680 * 220 / 4 &&
               p.countWide(0, 340, 1180, 470, letterObject) > 8000 &&
               p.countWide(1000, 350, 1130, 450, cone) > 300;  // the row's end at the 58 degree view
    };
    const stPicture showcase = GrabUntil(dpy, w, dir.file("showcase.ppm"), 60,
                                         [&](const stPicture& p) { return inDemo() && showcaseShows(p); });
    EXPECT_TRUE(showcaseShows(showcase)) << "the showcase";
    {
        // The demo is heard: its music starts with the showcase (its bass on
        // the piece's root first). A slow build shows the showcase seconds
        // after the music began, and a loaded machine mixes late, so whole
        // 2 s windows of the capture from the demo's start on are searched,
        // for up to 12 s more.
        const size_t win = 96000;
        double loudest = 0;
        for (size_t at = demoFrom, tries = 0; loudest <= 1e-4 && tries < 120; ++tries) {
            usleep(100000);
            for (const size_t end = CaptureFrames(sound.capturePath()); at + win <= end && loudest <= 1e-4;
                 at += win / 4)
                for (int piece : {3, 7})
                    loudest = std::max(loudest, CaptureEnergy(sound.capturePath(),
                                                              nsMkdata::BgmRootFrequency(piece), at, win));
        }
        EXPECT_GT(loudest, 1e-4) << "the attract demo's music";
    }

    // Then the replayed race in the city, with the player's photo in the
    // marker above the player's car. The first demo after power-on puts demo
    // photo 2 into the player's photo slot; its ground colour is nowhere in
    // the city.
    const nsMkdata::stRGBA ground = [&] {
        const std::string photo =
            nsTest::ReadFile(dir.file("data/atract/ghost/camera/jp/atr_movie_photo_2_s.bin"));
        return photo.size() < 3
                   ? nsMkdata::stRGBA{0, 0, 0, 0}
                   : nsMkdata::stRGBA{uint8_t(photo[0]), uint8_t(photo[1]), uint8_t(photo[2]), 255};
    }();
    const auto sceneShows = [&](const stPicture& p) {
        return inDemo() && p.count(160, 120, 480, 360, text) > 320 * 240 / 4 && !showcaseShows(p);
    };
    const auto photoAbove = [&](const stPicture& p) {
        return p.countWide(560, 160, 800, 400, near(ground, 30));
    };
    // Nor in the credit display at the bottom right: its blue tile's edges,
    // drawn at half the size, take the photo's colour (416 pixels).
    const auto photoElsewhere = [&](const stPicture& p) {
        return p.countWide(0, 0, 1360, 768, near(ground, 30)) - photoAbove(p) -
               p.countWide(1020, 660, 1360, 768, near(ground, 30));
    };
    // A slow build takes minutes over the showcase's 300-frame hold before it.
    const stPicture demo = GrabUntil(dpy, w, dir.file("demo.ppm"), 240, [&](const stPicture& p) {
        return sceneShows(p) && photoAbove(p) > 2000;
    });
    EXPECT_TRUE(sceneShows(demo)) << "the replayed race";
    EXPECT_GT(photoAbove(demo), 2000) << "the player's photo above the player's car";
    EXPECT_LT(photoElsewhere(demo), 200) << "the photo's colour only there";

    // The title: the London background's colour and the title model's.
    ASSERT_TRUE(waitScreen("clSeqTitleThread", 120)) << log();
    const auto londonBack = [&](const stPicture& p) {
        return p.count(20, 330, 140, 400, purple) > 120 * 70 * 8 / 10;
    };
    const auto titleModel = [&](const stPicture& p) { return p.count(230, 100, 420, 150, orange) > 190 * 50 / 2; };
    const stPicture title = GrabUntil(dpy, w, dir.file("title.ppm"), 60,
                                      [&](const stPicture& p) { return londonBack(p) && titleModel(p); });
    ASSERT_GT(title.width, 0);
    EXPECT_TRUE(londonBack(title)) << "background 803 (London)";
    EXPECT_TRUE(titleModel(title)) << "the title model";
    {
        const std::vector<std::string> s = Screens(m_err);
        const std::vector<std::string> first(s.begin(), s.begin() + std::min<size_t>(s.size(), 3));
        EXPECT_EQ(first, (std::vector<std::string>{"clSeqClockCheckThread", "clSeqBootThread",
                                                   "clSeqNoticeThread"}));
    }

    // Escape until the program ends, then its status.
    const auto QuitOnEscape = [&] {
        for (int i = 0; i < 200 && m_child.alive(); ++i) {
            XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
            for (Bool down : {True, False})
                fakeKey(dpy, XKeysymToKeycode(dpy, XStringToKeysym("Escape")), down, 0);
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
    // Each hold lasts until the game has polled it (see HoldForAnswers).
    auto press = [&](const char* button) {
        nsJvsTest::HoldForAnswers(board, 300000);
        board.setButton(button, true);
        nsJvsTest::HoldForAnswers(board, 300000);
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
    // A one-shot of frequency `freq` in the capture written from frame `from`
    // on, searched for up to ten seconds; its energy against the 0.6 s
    // before `from`, and against three frequencies it does not hold.
    const auto ExpectTone = [&](const char* what, double freq, size_t from) {
        const size_t win = 48000 * 6 / 10;
        const double before = CaptureEnergy(sound.capturePath(), freq, from - std::min(from, win), win);
        const double heard = std::max(1e-6, 5 * before);
        double after = 0;
        size_t best = from;
        for (size_t at = from, tries = 0; after <= heard && tries < 100; ++tries) {
            usleep(100000);
            for (const size_t end = CaptureFrames(sound.capturePath()); at + win <= end && after <= heard;
                 at += win / 4) {
                const double e = CaptureEnergy(sound.capturePath(), freq, at, win);
                if (e > after) after = e, best = at;
            }
        }
        EXPECT_GT(after, 5 * before) << what << ": " << after << " after, " << before << " before";
        EXPECT_GT(after, 1e-6) << what;
        for (double f : {700.0, 1900.0, 3100.0}) {
            const double off = CaptureEnergy(sound.capturePath(), f, best, win);
            EXPECT_GT(after, 5 * off) << what << " at " << f << " Hz: " << off << " against " << after;
        }
    };
    // The same for two one-shots whose tones lie close together: each leaks
    // into the other's frequency, so a window counts only where the tone also
    // stands out from the frequencies 40 Hz beside it.
    const auto ExpectCue = [&](const std::string& what, double freq, size_t from, int seconds) {
        const size_t win = 48000 * 6 / 10;
        const double before = CaptureEnergy(sound.capturePath(), freq, from - std::min(from, win), win);
        const double floor = std::max(1e-6, 5 * before);
        double best = 0, beside = 0;
        bool heard = false;
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        for (size_t at = from; !heard && tdClock::now() < until;) {
            usleep(100000);
            for (const size_t end = CaptureFrames(sound.capturePath()); at + win <= end && !heard;
                 at += win / 4) {
                const double e = CaptureEnergy(sound.capturePath(), freq, at, win);
                const double side = std::max(CaptureEnergy(sound.capturePath(), freq - 40, at, win),
                                             CaptureEnergy(sound.capturePath(), freq + 40, at, win));
                heard = e > floor && e > 10 * side;
                if (e > best) best = e, beside = side;
            }
        }
        EXPECT_TRUE(heard) << what << ": at most " << best << " (" << beside << " beside it), " << before
                           << " before";
    };
    // A service credit and a coin during the title start a play (the game
    // costs two credits). Each brings its tone into the capture: the service
    // tone, then the credit chime. On a loaded machine (a sanitizer build,
    // tests beside it) the frame that takes the credit and the sound thread
    // that mixes the tone both run late, so the capture written after it is
    // searched for up to ten seconds; how soon it sounds is a matter for the
    // sound layer's own capture tests. The select menu and the rule pages end
    // by their frame counts, which a sanitizer build drawing the select stage
    // stretches to minutes.
    const size_t beforeService = CaptureFrames(sound.capturePath());
    press("service");
    ExpectTone("the service tone", nsMkdata::OneshotFrequency(29), beforeService);
    const size_t beforeCoin = CaptureFrames(sound.capturePath());
    board.insertCoins(0, 1);
    ExpectTone("the credit chime", nsMkdata::OneshotFrequency(1), beforeCoin);

    // The select menu. Its stage draws slowly under software GL, so every
    // step waits for what it changes on the screen, and a wheel step the
    // program did not see is given again.
    ASSERT_TRUE(waitScreen("SELECT MENU", 240)) << log();
    const auto accel = [&] {
        board.setAnalog(1, 0xFFFF);
        nsJvsTest::HoldForAnswers(board, 600000);
        board.setAnalog(1, 0x0000);
    };
    // The ten-key is polled a row at a time, three rows: a key is held and
    // released for two rounds of them.
    const auto typeKey = [&](char k) {
        board.setTenKey(k, true);
        nsJvsTest::HoldForAnswers(board, 400000, 7);
        board.setTenKey(k, false);
        nsJvsTest::HoldForAnswers(board, 300000, 7);
    };
    // Holds the wheel at `to` until `done` holds for a picture (or a minute
    // passes), then centres it; returns that picture. A held wheel steps once
    // and repeats every 20 frames, so this is a move of one step or more.
    const auto steerUntil = [&](uint16_t to, const std::string& dump, auto done) {
        board.setAnalog(0, to);
        const auto until = tdClock::now() + std::chrono::seconds(60);
        stPicture p;
        do {
            usleep(50000);
            p = Grab(dpy, w, "");
        } while (!(p.width > 0 && done(p)) && tdClock::now() < until && m_child.alive());
        board.setAnalog(0, 0x8000);
        Grab(dpy, w, dump);  // for a person to look at
        return p;
    };
    // The car's logo above the car row, the side of the front car's body.
    struct stColour {
        int r = 0, g = 0, b = 0;
        int off(const stColour& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
    };
    // (the name logo stands wide under the car row: its mean colour, its
    // words included)
    const auto logo = [](const stPicture& p) {
        stColour c;
        p.meanWide(530, 414, 830, 470, &c.r, &c.g, &c.b);
        return c;
    };
    const auto body = [](const stPicture& p) {
        stColour c;
        p.meanWide(420, 440, 560, 500, &c.r, &c.g, &c.b);
        return c;
    };
    // The count-down's digits (the units and tens parts of its outline and
    // plain digit pictures) in the strip that shows of them at the top right,
    // left to right.
    const auto digits = [](const stPicture& p) {
        std::vector<std::pair<double, int>> seen;
        for (int d = 0; d < 10; ++d) {
            long n = 0, sx = 0;
            for (int id : {112 + d, 469 + d}) {
                const nsMkdata::stRGBA c = nsMkdata::SpriteColor(id);
                for (int y = 50; y < 80; ++y)
                    for (int x = 1100; x < 1360; ++x) {
                        const unsigned char* q = p.pic.pixel(std::min(p.width - 1, x * p.width / 1360),
                                                             std::min(p.height - 1, y * p.height / 768));
                        if (std::abs(q[0] - c.r) + std::abs(q[1] - c.g) + std::abs(q[2] - c.b) < 24)
                            ++n, sx += x;
                    }
            }
            if (n >= 60) seen.push_back({double(sx) / double(n), d});
        }
        std::sort(seen.begin(), seen.end());
        std::string out;
        for (const auto& s : seen) out += char('0' + s.second);
        return out;
    };
    // A sanitizer build draws the stage a few frames a second: there the
    // choices run out by themselves and the credit is a guest's.
    if (!ShortRun()) {
        // The car row, then the ten-key's first digit opens the PIN entry
        // over the blurred stage: its prompt and one asterisk box.
        const auto carRow = [&](const stPicture& p) { return p.countWide(90, 280, 1240, 410, text) > 4000; };
        stPicture p = GrabUntil(dpy, w, dir.file("select.ppm"), 240, carRow);
        EXPECT_TRUE(carRow(p)) << "the car row";
        typeKey('1');
        const auto prompt = [&](const stPicture& q) { return q.countWide(850, 170, 930, 240, green) > 1500; };
        p = GrabUntil(dpy, w, dir.file("pin.ppm"), 60, prompt);
        EXPECT_TRUE(prompt(p)) << "the PIN entry's prompt";
        EXPECT_GT(p.countWide(432, 342, 492, 402, green), 1000) << "one asterisk";
        EXPECT_LT(p.countWide(492, 342, 552, 378, green), 400) << "only the one digit";
        // The rest of the registered PIN and enter: the profile card of the
        // player, then the car choice again.
        for (char k : {'2', '3', '4', '#'}) typeKey(k);
        const auto card = [&](const stPicture& q) {
            return q.countWide(100, 200, 1260, 680, green) > 1160 * 480 / 2;
        };
        p = GrabUntil(dpy, w, dir.file("profile.ppm"), 120, card);
        EXPECT_TRUE(card(p)) << "the profile card";
        p = GrabUntil(dpy, w, dir.file("select2.ppm"), 240,
                      [&](const stPicture& q) { return carRow(q) && !prompt(q) && !card(q); });
        ASSERT_TRUE(carRow(p)) << "the car choice after the profile";
        sleep(2);

        // Right moves the car (its logo changes), and so does left.
        const stPicture a = Grab(dpy, w, dir.file("car-a.ppm"));
        const stPicture b = steerUntil(0xFFFF, dir.file("car-b.ppm"),
                                       [&](const stPicture& q) { return logo(q).off(logo(a)) > 40; });
        EXPECT_GT(logo(b).off(logo(a)), 40) << "right moves the car";
        const stPicture c = steerUntil(0x0000, dir.file("car-c.ppm"),
                                       [&](const stPicture& q) { return logo(q).off(logo(b)) > 40; });
        EXPECT_GT(logo(c).off(logo(b)), 40) << "left moves it";

        // The accelerator decides the car; right in the colour stage
        // recolours the front car.
        accel();
        sleep(3);
        const stPicture d = Grab(dpy, w, dir.file("colour-d.ppm"));
        const auto bright = [](const stColour& x) { return x.r + x.g + x.b; };
        const stPicture e = steerUntil(0xFFFF, dir.file("colour-e.ppm"), [&](const stPicture& q) {
            return std::abs(bright(body(q)) - bright(body(d))) > 60;
        });
        EXPECT_GT(std::abs(bright(body(e)) - bright(body(d))), 60) << "the chosen colour on the front car";
        accel();

        // The course screen on London's picture, counting down from 7; it
        // runs out on London.
        // (each city's picture is its course's outline on a dark shade of
        // the picture's colour: London's, 920, in the top left corner of the
        // map at the right, which the outline and the name leave clear)
        const nsMkdata::stRGBA london = nsMkdata::SpriteColor(920);
        const auto onLondon = [&](const stPicture& q) {
            stColour m;
            q.meanWide(916, 120, 936, 136, &m.r, &m.g, &m.b);
            return m.off(stColour{london.r * 2 / 5, london.g * 2 / 5, london.b * 2 / 5}) < 40;
        };
        p = GrabUntil(dpy, w, dir.file("course.ppm"), 120, onLondon);
        EXPECT_TRUE(onLondon(p)) << "London's picture";
        // Read a few times a second, so that no second is missed on an idle
        // machine; a reading of one digit or none (the count sliding in) is
        // passed over.
        std::vector<std::string> counts;
        const auto until = tdClock::now() + std::chrono::seconds(120);
        while (tdClock::now() < until && m_child.alive() && Screens(m_err).back() == "SELECT MENU") {
            const std::string n = digits(Grab(dpy, w, ""));
            if (n.size() == 2 && (counts.empty() || counts.back() != n)) counts.push_back(n);
            if (counts.size() >= 2) break;
            usleep(200000);
        }
        std::string shown;
        for (const std::string& n : counts) shown += n + " ";
        ASSERT_EQ(counts.size(), 2u) << shown;
        EXPECT_EQ(counts[0], "07") << shown;
        EXPECT_LT(counts[1], counts[0]) << shown;
    }

    ASSERT_TRUE(waitScreen("ENTRY LIST", 480)) << log();
    {
        // The entry list: its title picture (250) at the top, the own icon's
        // badge (759 over 353) in the first place, and at each of the eight
        // places (two columns of four) an icon's photo and, right of it, a car
        // on the black ground; nothing between the columns.
        const size_t listFrom = CaptureFrames(sound.capturePath());
        const auto lit = [](int r, int g, int b) { return std::max(r, std::max(g, b)) > 30; };
        const auto listShows = [&](const stPicture& p) {
            // (the title's panel 320 x 64 from (100, 30), the badge 64 square
            // from (140, 168), their words over their colours; the places 680
            // apart across and 150 down, the first at (190, 210): its photo
            // 90 x 120 from (29, 120), its car about 220 wide right of x 310)
            if (p.countWide(100, 30, 420, 94, near(nsMkdata::SpriteColor(250), 40)) < 320 * 64 * 4 / 10 ||
                p.countWide(144, 172, 200, 228, near(nsMkdata::SpriteColor(759), 40)) < 56 * 56 * 3 / 10 ||
                p.countWide(560, 100, 690, 700, lit) > 130 * 600 / 100)
                return false;
            for (int column = 0; column < 2; ++column)
                for (int row = 0; row < 4; ++row) {
                    const int x = 680 * column, y = 150 * row, car = 188 + y;
                    if (p.countWide(29 + x, 120 + y, 124 + x, 240 + y, lit) < 95 * 120 * 3 / 4) return false;
                    const int paint = p.countWide(310 + x, car - 50, 530 + x, car + 50, lit);
                    if (paint < 220 * 100 * 4 / 10 || paint > 220 * 100 * 9 / 10) return false;
                }
            return true;
        };
        const stPicture list = GrabUntil(dpy, w, dir.file("entry-list.ppm"), 60, listShows);
        EXPECT_TRUE(listShows(list)) << "the icons and cars at their list places";
        // Its shutter closes with the iron shutter's sound, then the "stop"
        // word, 75 Hz apart (a slow build draws the list for much longer than
        // ten seconds).
        ExpectCue("the iron shutter", nsMkdata::OneshotFrequency(27), listFrom, 120);
        ExpectCue("the shutter's stop word", nsMkdata::OneshotFrequency(24), listFrom, 120);
    }

    ASSERT_TRUE(waitScreen("clSeqRaceSingleThread", 480)) << log();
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
            return p.count(0, 240, 640, 480, grey) * 10 > lower * 3 &&
                   p.count(0, 240, 640, 480, sky) * 10 < lower;
        };
        const stPicture race = GrabUntil(dpy, w, dir.file("race.ppm"), 90, city);
        const int road = race.count(0, 240, 640, 480, grey), skyBelow = race.count(0, 240, 640, 480, sky);
        EXPECT_GT(road * 10, lower * 3) << "road grey below the horizon: " << road << " of " << lower;
        EXPECT_LT(skyBelow * 10, lower) << "sky below the horizon: " << skyBelow << " of " << lower;
        // The composite is stretched to the window: the strips beyond the
        // render size's share (1120 x 630 of 1360 x 768) show the city too.
        const auto seen = [&](int r, int g, int b) { return grey(r, g, b) || sky(r, g, b) || r + g + b > 90; };
        const int right = race.countWide(1180, 0, 1360, 768, seen), top = race.countWide(0, 0, 1360, 120, seen);
        EXPECT_GT(right * 10, 180 * 768 * 6) << "the right strip: " << right;
        EXPECT_GT(top * 10, 1360 * 120 * 6) << "the top strip: " << top;
        // The neon sign beside the grid: its magenta, added to the city,
        // shows nowhere else on the course.
        const auto neon = [](int r, int g, int b) {
            return r > 190 && b > 190 && g >= 100 && g <= 170 && std::abs(r - b) < 40;
        };
        const int sign = race.count(0, 0, 640, 480, neon);
        EXPECT_GT(sign, 60) << "the neon sign's pixels: " << sign;
        if (const char* keep = std::getenv("RG_KEEP_SHOTS")) {
            std::ifstream from(dir.file("race.ppm"), std::ios::binary);
            std::ofstream to(std::string(keep) + "/racegame_race.ppm", std::ios::binary);
            to << from.rdbuf();
        }
    }
    if (ShortRun()) board.setAnalog(1, 0xFFFF);
    if (!ShortRun()) {
        // The engine idles, then its fundamental rises while the accelerator
        // is held (until goal or time-up).
        const size_t half = 24000;
        const size_t idleAt = CaptureFrames(sound.capturePath());
        const double idle = EngineFundamental(sound.capturePath(), idleAt - std::min(idleAt, half), half);
        board.setAnalog(1, 0xFFFF);
        // The engine's revs climb by the frame, so a loaded machine's slow
        // frames take longer to show the rise (at 7 frames a second, 12 s
        // of throttle is under 2 s of the race): 4 s at least (the level
        // below reads them), then until the rise shows, a minute at most.
        std::ostringstream seen;
        double highest = 0;
        for (int i = 0; i < 120 && (i < 8 || highest <= idle * 1.3); ++i) {
            usleep(500000);
            const size_t at = CaptureFrames(sound.capturePath());
            const double f = EngineFundamental(sound.capturePath(), at - std::min(at, half), half);
            seen << f << " ";
            highest = std::max(highest, f);
        }
        EXPECT_GT(highest, idle * 1.3) << "idle " << idle << " Hz, then " << seen.str();
        // The race plays at a cabinet's level at the default volumes: the
        // last 4 s of full throttle peak a few dB under full scale, with the
        // music and the engine around -20 dBFS RMS together.
        const size_t end = CaptureFrames(sound.capturePath()), n = std::min<size_t>(end, 4 * 48000);
        std::ifstream in(sound.capturePath(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>((end - n) * 24));
        std::string raw(n * 24, '\0');
        in.read(&raw[0], static_cast<std::streamsize>(raw.size()));
        double peak = 0, square = 0;
        for (size_t i = 0; i < n * 6; ++i) {
            int32_t v;
            std::memcpy(&v, raw.data() + i * 4, 4);
            const double x = double(v) / 2147483648.0;
            peak = std::max(peak, std::fabs(x));
            if (i % 6 < 2) square += x * x / double(2 * n);  // the front pair
        }
        const double peakDb = 20 * std::log10(std::max(peak, 1e-10)), rmsDb = 10 * std::log10(std::max(square, 1e-20));
        EXPECT_GT(peakDb, -14) << "race peak " << peakDb << " dBFS";
        EXPECT_LT(peakDb, -0.5) << "race peak " << peakDb << " dBFS";
        EXPECT_NEAR(rmsDb, -19, 7) << "race RMS " << rmsDb << " dBFS";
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
        EXPECT_EQ(Play(), (std::vector<std::string>{"SELECT MENU", "RULES", "ENTRY LIST",
                                                    "clSeqRaceSingleThread", "clSeqTestModeThread",
                                                    "clSeqTestModeCoinOptionThread", "clSeqTestModeThread",
                                                    "clSeqTestModeWaitThread", "clSeqBootThread"}));
        QuitOnEscape();
        return;
    }
    {
        // After the race and the star reward, the dress-up carousel: three
        // cars on the green stage, the centre one wearing the unlocked vinyl.
        // Left brings the car with the current parts to the centre.
        const auto vinyl = [](int r, int g, int b) { return r > g + 50 && b > g + 30; };
        const auto dark = [](int r, int g, int b) {
            return std::max(r, std::max(g, b)) < 110 && g <= r + 40;
        };
        const auto stage = [&](const stPicture& p) {
            return p.countWide(0, 350, 1360, 500, green) > 1360 * 150 / 2 &&
                   p.countWide(680, 250, 840, 340, dark) > 800;
        };
        const auto carousel = [&](const stPicture& p) {
            return stage(p) && p.countWide(190, 200, 410, 320, dark) > 2000 &&
                   p.countWide(1060, 200, 1260, 320, dark) > 2000 &&
                   p.countWide(680, 250, 840, 340, vinyl) > 200;
        };
        // The race and the star reward run by the frame: the screen's start
        // is waited for while the program draws, then its carousel, as long
        // as the screen lasts.
        ASSERT_TRUE(waitScreenWhileDrawing(dpy, w, "clSeqDressUpPartsThread", 120)) << log();
        const auto dressUp = [&] {
            const std::vector<std::string> s = Screens(m_err);
            return !s.empty() && s.back() == "clSeqDressUpPartsThread";
        };
        const stPicture before = GrabUntil(dpy, w, dir.file("dressup.ppm"), 120,
                                           [&](const stPicture& p) { return carousel(p) || !dressUp(); });
        ASSERT_TRUE(carousel(before)) << "the dress-up carousel, before the screen ended\n" << log();
        const auto current = [&](const stPicture& p) {
            return stage(p) && p.countWide(680, 250, 840, 340, vinyl) < 50;
        };
        const stPicture after = steerUntil(0x0000, dir.file("dressup-left.ppm"), current);
        EXPECT_TRUE(current(after)) << "left brings the car without the new vinyl to the centre";
    }
    ASSERT_TRUE(waitScreen("clSeqContinueThread", 600)) << log();
    board.setAnalog(1, 0x0000);
    {
        // Each after-race screen prints its start line too; the photo consent
        // runs only when the play took a photo.
        const std::vector<std::string> play = Play();
        std::vector<std::string> want = {"SELECT MENU", "RULES", "ENTRY LIST", "clSeqRaceSingleThread",
                                         "clSeqFinishGetStar", "clSeqDressUpPartsThread"};
        if (std::count(play.begin(), play.end(), std::string("clSeqUsePixcamLicense")))
            want.push_back("clSeqUsePixcamLicense");
        want.push_back("clSeqContinueThread");
        EXPECT_EQ(play, want);
    }
    // The continue counts down by itself (16 s of game time, longer on a
    // loaded machine); the next attract starts with the game-over screen,
    // not the notice.
    ASSERT_TRUE(waitScreen("clSeqGameOverThead", 240)) << log();
    ASSERT_TRUE(waitScreen("clSeqTitleThread", 120, 2)) << log();
    {
        const std::vector<std::string> s = Screens(m_err);
        EXPECT_EQ(std::count(s.begin(), s.end(), std::string("clSeqNoticeThread")), 1)
            << "the notice runs once";
    }

    // The test switch during the title: the test mode, then its release
    // through the test-mode wait into a boot.
    sleep(1);
    board.setTestSwitch(true);
    ASSERT_TRUE(waitScreen("clSeqTestModeThread", 20)) << log();
    walkCoinOptions(20);
    if (HasFatalFailure()) return;
    {
        // SOUND TEST, the menu's fifth row: its GAME volume down to 0. Each
        // tap is shorter than the 20 frames after which a held SELECT repeats.
        const std::vector<std::string> s = Screens(m_err);
        const size_t menus = static_cast<size_t>(std::count(s.begin(), s.end(), "clSeqTestModeThread"));
        const auto tap = [&](const char* button) {
            nsJvsTest::HoldForAnswers(board, 200000);
            board.setButton(button, true);
            nsJvsTest::HoldForAnswers(board, 150000);
            board.setButton(button, false);
            nsJvsTest::HoldForAnswers(board, 150000);
        };
        for (int i = 0; i < 4; ++i) tap("select-down");
        tap("enter");
        ASSERT_TRUE(waitScreen("clSeqTestModeSoundTestThread", 20)) << log();
        tap("select-down");  // from EXIT round to GAME
        tap("enter");
        for (int i = 0; i < 12; ++i) tap("select-down");  // 10 is the start value; 0 is the floor
        tap("enter");
        tap("select-up");  // back to EXIT
        tap("enter");
        ASSERT_TRUE(waitScreen("clSeqTestModeThread", 20, menus + 1)) << log();
    }
    sleep(1);
    board.setTestSwitch(false);
    ASSERT_TRUE(waitScreen("clSeqBootThread", 20, 2)) << log();
    {
        const std::vector<std::string> s = Screens(m_err);
        auto test = std::find(s.begin(), s.end(), "clSeqTestModeThread");
        ASSERT_NE(test, s.end());
        EXPECT_EQ(
            std::vector<std::string>(test, std::min(s.end(), test + 7)),
            (std::vector<std::string>{"clSeqTestModeThread", "clSeqTestModeCoinOptionThread",
                                      "clSeqTestModeThread", "clSeqTestModeSoundTestThread",
                                      "clSeqTestModeThread", "clSeqTestModeWaitThread", "clSeqBootThread"}));
    }
    {
        // With the game volume at 0 a coin in the attract after the boot
        // brings the chime's quiet variant, which the output bus carries.
        const size_t booted = Screens(m_err).size();
        const auto until = tdClock::now() + std::chrono::seconds(240);
        while (Screens(m_err).size() <= booted && m_child.alive() && tdClock::now() < until) usleep(100000);
        ASSERT_GT(Screens(m_err).size(), booted) << log();
        const size_t beforeQuiet = CaptureFrames(sound.capturePath());
        board.insertCoins(0, 1);
        ExpectTone("the quiet credit chime", nsMkdata::OneshotFrequency(0), beforeQuiet);
    }

    {
        // The trace holds the menu's title and rows and COIN OPTIONS' rows.
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        for (const char* line :
             {" FFFFFFFF MENU\n", " COIN OPTIONS\n", " GAME COST\n", " FREE PLAY\n", " SOUND TEST\n"})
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
    EXPECT_EQ(store.LoadDummyGhostId() & 0xFFFFFFFFu, 0u) << "a registered player takes no guest id";
    stGhostPinPlayerData played;
    ASSERT_TRUE(played.Load("ghost/player/pinplayer/" + player.getFileName() + ".gst"));
    EXPECT_EQ(played.m_history.m_count, 3) << "the credit played on the registered player's record";
    const int car = played.m_history.m_car;
    ASSERT_TRUE(car >= 1 && car <= 8) << car;
    const stGhostDress dress = played.m_custom[car - 1].m_dress;
    EXPECT_LE(dress.vinyl(), 1) << "the dress-up kept the current parts";
}

}  // namespace
