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
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"
#include "system/ProgramEntry.h"

// Last: Xlib's macros clash with the test framework's names.
#include "system/RacegameProcess.h"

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
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error)) << error;
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    if (!why.empty()) GTEST_SKIP() << why;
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

    nsTest::stGameChild child;
    ASSERT_TRUE(nsTest::StartRacegame(child, dir.path(), {}, out, err));

    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    XSetErrorHandler(nsTest::IgnoreXError);
    // Wait for the window; the program prints nothing more once it runs frames.
    const Window w = nsTest::WaitGameWindow(dpy, child);
    ASSERT_NE(w, 0u) << nsTest::ReadFile(out);
    // The first boot loads the player database after its first frame: let it
    // start, then keep sending the exit key until the program has gone.
    for (int i = 0;
         i < 600 && child.alive() && nsTest::ReadFile(err).find("start clSeqBootThread") == std::string::npos;
         ++i)
        usleep(50000);
    sleep(2);
    const unsigned esc = XKeysymToKeycode(dpy, XStringToKeysym("Escape"));
    while (child.alive()) {
        XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
        fakeKey(dpy, esc, True, 0);
        fakeKey(dpy, esc, False, 0);
        XSync(dpy, False);
        usleep(50000);
    }
    XCloseDisplay(dpy);
    dlclose(xtst);
    EXPECT_EQ(child.exitStatus(), 0) << nsTest::ReadFile(out);
    EXPECT_TRUE(boost::filesystem::is_directory(dir.file("save1/tmp/kxjv")));
    EXPECT_FALSE(boost::filesystem::exists(orphanPhoto));
    EXPECT_TRUE(boost::filesystem::exists(storedPhoto));
    EXPECT_NE(nsTest::ReadFile(err).find("main: the program starts"), std::string::npos);
    // The car buffer pool is made at start-up with all its GL objects.
    EXPECT_NE(nsTest::ReadFile(err).find("buffers: 11 body, 8 wheel, 8 compressed"), std::string::npos)
        << nsTest::ReadFile(err);
}
