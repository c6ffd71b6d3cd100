// The program as a whole: started on generated data under its own X server,
// it runs frames until the keyboard's exit key and ends with status 0.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <sstream>

#include "game/ghost/GhostData.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"
#include "system/ProgramEntry.h"

// Last: Xlib's macros clash with the test framework's names.
#include <X11/Xlib.h>

namespace {

// The program's window: the first mapped grandchild of the root (the GL
// window sits inside its frame window).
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

// The window goes away while the test still sends keys to it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Kills the program if the test leaves before it has ended.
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

}  // namespace

TEST(MainTest, RunsFramesAndEndsWithStatusZeroOnTheExitKey) {
    nsTest::clPrivateXServer server;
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
    const std::string err = dir.file("err.txt");
    // A stored player and an orphan photo: the boot load keeps the one and
    // its clean-up deletes the other.
    const clGhostId stored(clGhostId::PPL, 1, 0), orphan(clGhostId::PPL, 2, 0);
    {
        nsTest::clScopedCwd cwd(dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        ASSERT_TRUE(nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(1, 0, clDateTime())));
        ASSERT_TRUE(nsPlayerDbTree::WritePhoto(orphan, 0));
    }
    const std::string orphanPhoto = dir.file("save0/" + nsGhostData::GetPhotoFileName(orphan, 0));
    const std::string storedPhoto = dir.file("save0/" + nsGhostData::GetPhotoFileName(stored, 0));

    stChild child;
    const pid_t pid = child.pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        FILE* f = freopen(out.c_str(), "w", stdout);
        FILE* e = freopen(err.c_str(), "w", stderr);
        (void)f;
        (void)e;
        execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XSetErrorHandler(IgnoreXError);
    // Wait for the window; the program prints nothing more once it runs frames.
    Window w = 0;
    int status = 0;
    bool ended = false;
    while (!w && !ended) {
        w = FindGameWindow(dpy);
        ended = child.reaped = waitpid(pid, &status, WNOHANG) == pid;
        if (!w) usleep(20000);
    }
    ASSERT_FALSE(ended) << nsTest::ReadFile(out);
    // The first boot loads the player database after its first frame: let it
    // start, then keep sending the exit key until the program has gone.
    for (int i = 0; i < 600 && !ended && nsTest::ReadFile(err).find("start clSeqBootThread") == std::string::npos;
         ++i) {
        usleep(50000);
        ended = child.reaped = waitpid(pid, &status, WNOHANG) == pid;
    }
    sleep(2);
    const unsigned esc = XKeysymToKeycode(dpy, XStringToKeysym("Escape"));
    while (!ended) {
        XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
        fakeKey(dpy, esc, True, 0);
        fakeKey(dpy, esc, False, 0);
        XSync(dpy, False);
        usleep(50000);
        ended = child.reaped = waitpid(pid, &status, WNOHANG) == pid;
    }
    XCloseDisplay(dpy);
    dlclose(xtst);
    ASSERT_TRUE(WIFEXITED(status)) << nsTest::ReadFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << nsTest::ReadFile(out);
    EXPECT_TRUE(boost::filesystem::is_directory(dir.file("save1/tmp/kxjv")));
    EXPECT_FALSE(boost::filesystem::exists(orphanPhoto));
    EXPECT_TRUE(boost::filesystem::exists(storedPhoto));
    const std::string text = nsTest::ReadFile(out);
    EXPECT_EQ(text.rfind("main\n", 0), 0u);
    // The car buffer pool is made at start-up with all its GL objects.
    EXPECT_NE(nsTest::ReadFile(err).find("buffers: 11 body, 8 wheel, 8 compressed"), std::string::npos)
        << nsTest::ReadFile(err);
}
