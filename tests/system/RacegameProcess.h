// racegame as a child of a test: started in a work folder with its output in
// files, found by its window on the test's X server, its window's picture
// read back from the root window, killed if the test leaves first.
// Include after gtest: Xlib's macros (None, Bool) clash with gtest names.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace nsTest {

// The program's window: the first mapped grandchild of the root (the GL
// window sits inside its frame window).
inline Window FindGameWindow(Display* dpy) {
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

// The window goes away while the test still sends keys to it or reads it.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The running program; killed and reaped if the test leaves before it ended.
struct stGameChild {
    pid_t pid = -1;
    bool reaped = false;
    int status = 0;
    stGameChild() = default;
    stGameChild(const stGameChild&) = delete;
    stGameChild& operator=(const stGameChild&) = delete;
    bool alive() {
        if (pid <= 0 || reaped) return false;
        reaped = waitpid(pid, &status, WNOHANG) == pid;
        return !reaped;
    }
    // The exit status once it has ended by itself, else -1.
    int exitStatus() const { return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    ~stGameChild() {
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts BinDir()/src/system/racegame with `args` in `dir`, standard output
// and error into the files `out` and `err`. False if it cannot fork.
inline bool StartRacegame(stGameChild& child, const std::string& dir, const std::vector<std::string>& args,
                          const std::string& out, const std::string& err) {
    const std::string bin = BinDir() + "/src/system/racegame";
    std::vector<std::string> argv = {bin};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(&a[0]);
    cargv.push_back(nullptr);
    child.pid = fork();
    if (child.pid < 0) return false;
    if (child.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        execv(bin.c_str(), cargv.data());
        _exit(127);
    }
    return true;
}

// Waits for the program's window while it runs: 0 if it ended first.
inline Window WaitGameWindow(Display* dpy, stGameChild& child) {
    Window w = 0;
    while (!w && child.alive()) {
        w = FindGameWindow(dpy);
        if (!w) usleep(20000);
    }
    return w;
}

// A window's pixels as the screen shows them, RGB rows from the top.
struct stWindowPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The window's pixels read from the root window (clipped to the screen),
// also written to `dump` as a PPM for a person to look at.
inline stWindowPicture GrabWindow(Display* dpy, Window w, const std::string& dump) {
    stWindowPicture pic;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return pic;
    int x0 = 0, y0 = 0;
    Window child;
    const Window root = DefaultRootWindow(dpy);
    XTranslateCoordinates(dpy, w, root, 0, 0, &x0, &y0, &child);
    XWindowAttributes ra;
    XGetWindowAttributes(dpy, root, &ra);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    a.width = std::min(a.width, ra.width - x0);
    a.height = std::min(a.height, ra.height - y0);
    if (a.width <= 0 || a.height <= 0) return pic;
    XImage* img = XGetImage(dpy, root, x0, y0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return pic;
    pic.width = a.width;
    pic.height = a.height;
    pic.rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            unsigned char* o = &pic.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            o[0] = (p >> 16) & 0xFF;
            o[1] = (p >> 8) & 0xFF;
            o[2] = p & 0xFF;
        }
    XDestroyImage(img);
    if (FILE* f = std::fopen(dump.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", pic.width, pic.height);
        std::fwrite(pic.rgb.data(), 1, pic.rgb.size(), f);
        std::fclose(f);
    }
    return pic;
}

// Sets the first cell after `key` on the line of `key` in a CSV file.
inline void SetConfigValue(const std::string& file, const std::string& key, const std::string& value) {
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

// One "start NAME" line of the frame loop: the screen and the program's
// uptime (seconds) at which it started.
struct stScreenStart {
    std::string name;
    double seconds = 0;
};

// The screens the frame loop started, in order, from the program's log text.
inline std::vector<stScreenStart> ScreenStarts(const std::string& log) {
    std::vector<stScreenStart> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[seq", 0) != 0) continue;
        const size_t at = line.find("] start ");
        if (at == std::string::npos) continue;
        stScreenStart s;
        s.name = line.substr(at + 8);
        std::sscanf(line.c_str() + 4, "%lf", &s.seconds);
        out.push_back(s);
    }
    return out;
}

// Pixels of a box given in the coordinates of a 1360 x 768 screen, every
// `step`-th in each direction, for which `match(r, g, b)` holds.
template <class tMatch>
int CountWide(const stWindowPicture& p, int x0, int y0, int x1, int y1, int step, tMatch match) {
    if (p.width <= 0 || p.height <= 0) return 0;
    int n = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step) {
            const unsigned char* q = p.pixel(std::min(p.width - 1, x * p.width / 1360),
                                             std::min(p.height - 1, y * p.height / 768));
            if (match(q[0], q[1], q[2])) ++n;
        }
    return n;
}

}  // namespace nsTest
