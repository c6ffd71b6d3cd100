// The program as a player meets it: on generated data under its own X server
// of the window's size the title card shows first, the accelerator starts a
// race, and a race frame shows the grey road and the car's red tail lamps.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"

// Last: Xlib's macros clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The program's window: the first mapped grandchild of the root.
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

struct stChild {
    pid_t pid = -1;
    bool reaped = false;
    ~stChild() {
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct stShot {
    int grey = 0;  // mid-grey pixels: the lit road
    int red = 0;   // pure red in the lower middle of the picture: the car's tail lamps
    int lit = 0;   // anything brighter than black
    int total = 0;
};

// The window's area as the screen shows it (read from the root: a GL
// window's own contents cannot always be read back through X).
stShot Classify(Display* dpy, Window w, const std::string& dump) {
    stShot s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) {
        std::fprintf(stderr, "no attributes for window %lu\n", w);
        return s;
    }
    int x0 = 0, y0 = 0;
    Window child;
    const Window root = DefaultRootWindow(dpy);
    XTranslateCoordinates(dpy, w, root, 0, 0, &x0, &y0, &child);
    // The part of the window on the screen.
    XWindowAttributes ra;
    XGetWindowAttributes(dpy, root, &ra);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    a.width = std::min(a.width, ra.width - x0);
    a.height = std::min(a.height, ra.height - y0);
    if (a.width <= 0 || a.height <= 0) return s;
    XImage* img = XGetImage(dpy, root, x0, y0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) {
        std::fprintf(stderr, "no image of %dx%d at %d,%d\n", a.width, a.height, x0, y0);
        return s;
    }
    FILE* f = std::fopen(dump.c_str(), "wb");
    if (f) std::fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (f) {
                const unsigned char px[3] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                             static_cast<unsigned char>(b)};
                std::fwrite(px, 1, 3, f);
            }
            const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            ++s.total;
            if (hi >= 40) ++s.lit;
            if (hi - lo <= 12 && lo >= 40 && hi <= 230) ++s.grey;
            const bool middle = x >= a.width / 4 && x < a.width * 3 / 4 && y >= a.height / 2;
            if (middle && r >= 180 && g <= 70 && b <= 70) ++s.red;
        }
    if (f) std::fclose(f);
    XDestroyImage(img);
    return s;
}

}  // namespace

TEST(RacegameRunTest, TitleCardThenARaceShowingRoadAndCarThenTheExitKey) {
    // The window fills the screen: a window clipped by its parent shows up.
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
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string bin = nsTest::BinDir() + "/src/system/racegame";
    const std::string out = dir.file("out.txt");

    stChild child;
    const pid_t pid = child.pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        FILE* f = freopen(out.c_str(), "w", stdout);
        FILE* e = freopen(dir.file("err.txt").c_str(), "w", stderr);
        (void)f;
        (void)e;
        execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XSetErrorHandler(IgnoreXError);
    Window w = 0;
    int status = 0;
    bool ended = false;
    while (!w && !ended) {
        w = FindGameWindow(dpy);
        ended = child.reaped = waitpid(pid, &status, WNOHANG) == pid;
        if (!w) usleep(20000);
    }
    ASSERT_FALSE(ended) << nsTest::ReadFile(out);

    auto press = [&](const char* key, bool down) {
        XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
        fakeKey(dpy, XKeysymToKeycode(dpy, XStringToKeysym(key)), down ? True : False, 0);
        XSync(dpy, False);
    };
    // The title card waits for the accelerator (Return on the keyboard).
    stShot title;
    for (int i = 0; i < 20 && title.lit < 2000; ++i) {
        sleep(1);
        title = Classify(dpy, w, dir.file("title.ppm"));
    }
    EXPECT_GE(title.lit, 2000) << "lit title pixels " << title.lit << " of " << title.total;
    for (int i = 0; i < 5; ++i) {
        press("Return", true);
        usleep(100000);
        press("Return", false);
        usleep(300000);
    }
    // Countdown and race: look for a frame with the road and the car in it.
    stShot best;
    const std::string shot = dir.file("race.ppm");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(16);
    while (std::chrono::steady_clock::now() < until && !(ended = waitpid(pid, &status, WNOHANG) == pid)) {
        sleep(2);
        if (Window now = FindGameWindow(dpy)) w = now;
        const stShot s = Classify(dpy, w, shot);
        if (s.grey + s.red >= best.grey + best.red) best = s;
        if (best.grey * 10 > best.total && best.red > 500) break;
    }
    child.reaped = ended;
    ASSERT_FALSE(ended) << nsTest::ReadFile(out);
    EXPECT_GT(best.grey * 10, best.total) << "grey road pixels " << best.grey << " of " << best.total;
    EXPECT_GT(best.red, 500) << "red tail lamp pixels " << best.red;

    // The exit key ends the program; a kill after 10 s fails the test.
    for (int i = 0; i < 200 && !ended; ++i) {
        press("Escape", true);
        press("Escape", false);
        usleep(50000);
        ended = child.reaped = waitpid(pid, &status, WNOHANG) == pid;
    }
    XCloseDisplay(dpy);
    dlclose(xtst);
    ASSERT_TRUE(ended) << "no exit on Escape";
    ASSERT_TRUE(WIFEXITED(status)) << nsTest::ReadFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << nsTest::ReadFile(out);
}
