// "racegame -dev NAME" on generated data under a private X server, keys sent
// through XTest: the Merow menu's text on screen and "exit" ending the
// program, and the stereoscopic test picture over the whole screen ended by
// BackSpace. Screenshots are kept beside the test's output.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drivesim/DriveSim.h"
#include "jvssim/JvsBoardSim.h"
#include "mkdata/Mkdata.h"
#include "mkdata/VmjPattern.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"

// Xlib after gtest: its macros (None, Bool) clash with gtest names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

using tdClock = std::chrono::steady_clock;

using tdFakeKey = int (*)(Display*, unsigned, int, unsigned long);

Window FindGameWindow(Display* dpy) {
    Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        Window r, p, *inner = nullptr;
        unsigned m = 0;
        if (XQueryTree(dpy, children[i], &r, &p, &inner, &m)) {
            for (unsigned k = 0; k < m && !found; ++k) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy, inner[k], &a) && a.map_state == IsViewable) found = inner[k];
            }
            if (inner) XFree(inner);
        }
    }
    if (children) XFree(children);
    return found;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct stPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The window's pixels from the root window, also written as a PPM.
stPicture Grab(Display* dpy, Window w, const std::string& dump) {
    stPicture pic;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return pic;
    int x0 = 0, y0 = 0;
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x0, &y0, &child);
    XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), std::max(x0, 0), std::max(y0, 0), a.width, a.height,
                            AllPlanes, ZPixmap);
    if (!img) return pic;
    pic.width = a.width, pic.height = a.height;
    pic.rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            unsigned char* o = &pic.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            o[0] = (p >> 16) & 0xFF, o[1] = (p >> 8) & 0xFF, o[2] = p & 0xFF;
        }
    XDestroyImage(img);
    if (FILE* f = std::fopen(dump.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", pic.width, pic.height);
        std::fwrite(pic.rgb.data(), 1, pic.rgb.size(), f);
        std::fclose(f);
    }
    return pic;
}

void SetConfigValue(const std::string& file, const std::string& key, const std::string& value) {
    std::ifstream in(file);
    std::stringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ",", 0) == 0) {
            const size_t cell = line.find(',', key.size() + 1);
            line = key + "," + value + (cell == std::string::npos ? "" : line.substr(cell));
        }
        out << line << "\n";
    }
    in.close();
    std::ofstream(file) << out.str();
}

class RacegameDevTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.reset(new nsTest::clPrivateXServer("1360x768x24"));
        if (!m_server->ok()) GTEST_SKIP() << "no private Xvfb";
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_xtst) GTEST_SKIP() << "libXtst missing";
        m_fake = reinterpret_cast<tdFakeKey>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
        ASSERT_TRUE(m_board.start());
        m_board.setAnalog(0, 0x8000);
        ASSERT_TRUE(m_drive.start());
        const std::string config = m_dir.file("data/csv/config.csv");
        SetConfigValue(config, "JVS_DEVICE_PATH", m_board.devicePath());
        SetConfigValue(config, "KICKBACK_DEVICE_PATH", m_drive.devicePath());
    }
    void TearDown() override {
        if (m_dpy) XCloseDisplay(m_dpy);
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_xtst) dlclose(m_xtst);
    }
    bool Start(const char* name) {
        const std::string bin = nsTest::BinDir() + "/src/system/racegame";
        m_err = m_dir.file(std::string("err-") + name + ".txt");
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(m_dir.path().c_str()) != 0) _exit(126);
            if (!freopen(m_dir.file(std::string("out-") + name + ".txt").c_str(), "w", stdout)) _exit(126);
            if (!freopen(m_err.c_str(), "w", stderr)) _exit(126);
            execl(bin.c_str(), bin.c_str(), "-dev", name, static_cast<char*>(nullptr));
            _exit(127);
        }
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) return false;
        XSetErrorHandler(IgnoreXError);
        while (!m_window && Alive()) {
            m_window = FindGameWindow(m_dpy);
            if (!m_window) usleep(20000);
        }
        return m_window != 0;
    }
    bool Alive() {
        if (m_reaped) return false;
        m_reaped = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        return !m_reaped;
    }
    bool WaitLog(const std::string& text, int seconds) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        while (tdClock::now() < until) {
            if (nsTest::ReadFile(m_err).find(text) != std::string::npos) return true;
            if (!Alive()) return false;
            usleep(50000);
        }
        return false;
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
        return m_reaped && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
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
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    std::string m_err;
};

TEST_F(RacegameDevTest, MerowMenuShowsAndExitEndsTheProgram) {
    ASSERT_TRUE(Start("merow")) << nsTest::ReadFile(m_err);
    ASSERT_TRUE(WaitLog("start clSeqDebugFMerowThread", 300)) << nsTest::ReadFile(m_err);
    // Glyph pixels in the title's band and in the rows' column, none beside
    // them; frames may be slow on a loaded machine, so the picture is taken
    // again until it shows the menu or a minute has passed.
    int title = 0, rows = 0, cursor = 0, beside = 0;
    const auto until = tdClock::now() + std::chrono::seconds(60);
    do {
        usleep(500000);
        const stPicture pic =
            Grab(m_dpy, m_window, nsTest::BinDir() + "/tests/system/racegame-dev-merow.ppm");
        ASSERT_GT(pic.width, 0);
        auto lit = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1 && y < pic.height; ++y)
                for (int x = x0; x < x1 && x < pic.width; ++x) {
                    const unsigned char* p = pic.at(x, y);
                    n += std::max(p[0], std::max(p[1], p[2])) >= 100;
                }
            return n;
        };
        title = lit(30, 18, 200, 42), rows = lit(100, 90, 260, 330), cursor = lit(68, 90, 95, 110);
        beside = lit(340, 40, 1000, 400);
    } while (!(title > 40 && rows > 300 && cursor > 5 && beside < 20) && tdClock::now() < until);
    EXPECT_GT(title, 40) << "the title";
    EXPECT_GT(rows, 300) << "the 13 rows";
    EXPECT_GT(cursor, 5) << "the cursor on the first row";
    EXPECT_LT(beside, 20) << "nothing beside the menu";
    // Up wraps to "exit"; Return ends the program with status 0.
    Key("Up");
    EXPECT_EQ(KeyUntilExit("Return"), 0) << nsTest::ReadFile(m_err);
    const std::string log = nsTest::ReadFile(m_err);
    EXPECT_EQ(log.find("clSeqBootThread"), std::string::npos) << log;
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
                const unsigned char* p = pic.at(x, row);
                right += std::abs(p[0] - int(want >> 16 & 255)) < 40 &&
                         std::abs(p[1] - int(want >> 8 & 255)) < 40 && std::abs(p[2] - int(want & 255)) < 40;
                ++total;
            }
    } while (right <= total * 9 / 10 && tdClock::now() < until);
    EXPECT_GT(right, total * 9 / 10) << right << " of " << total;
    EXPECT_EQ(KeyUntilExit("BackSpace"), 0) << nsTest::ReadFile(m_err);
}

}  // namespace
