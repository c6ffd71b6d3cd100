/*
 * Opens real X windows with a GL context and checks their geometry, sample buffers and clean
 * closing, first through InitializeXSystem and QuitXSystem, then through InitSystem and
 * QuitSystem. The tests find the window through the current GLX display and drawable, so they can
 * look only while a context is current. One test covers just the building of the request and needs
 * no display. The last one runs the game program with a missing or unreachable display and checks
 * its exit code and messages.
 */
#include <gtest/gtest.h>

#include "system/XSystem.h"
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "common/Config.h"
#include "graphics/GL.h"
#include "support/TestSupport.h"
#include "system/InitSystem.h"
#include "system/ProgramEntry.h"

namespace {

// Has to be a macro: GTEST_SKIP returns from the function it stands in, and inside a helper it
// would leave only the helper. The do/while makes it a single statement.
#define RG_REQUIRE_DISPLAY()                                                                \
    do {                                                                                    \
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY unset: window tests skipped"; \
    } while (0)

// Filled by position, so the values must stay in the order of the struct's fields.
stInitializeXSystemData Request(bool full, int samples, int w = 1360, int h = 768) {
    return stInitializeXSystemData{full, true, false, samples, w, h, 16};
}

struct stGeometry {
    int x, y;
    unsigned w, h;
};
// X reports x and y relative to the parent window, which the centring check relies on. The border
// is not part of the width and height.
stGeometry Geometry(Display* dpy, Window win) {
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    XGetGeometry(dpy, win, &root, &x, &y, &w, &h, &border, &depth);
    return {x, y, w, h};
}
// XQueryTree allocates the child list even though only the parent is wanted, so it has to be freed
// here.
Window Parent(Display* dpy, Window win) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(dpy, win, &root, &parent, &children, &n);
    if (children) XFree(children);
    return parent;
}

TEST(XSystemTest, WindowedFixedSize) {
    RG_REQUIRE_DISPLAY();
    ASSERT_TRUE(InitializeXSystem(Request(false, 0)));
    Display* dpy = glXGetCurrentDisplay();
    const Window gl = glXGetCurrentDrawable();
    ASSERT_NE(gl, 0u);
    const stGeometry g = Geometry(dpy, gl);
    EXPECT_EQ(g.w, 1360u);
    EXPECT_EQ(g.h, 768u);
    XSizeHints hints{};
    long supplied = 0;
    // The GL drawable is a child window. The hints for the window manager are on the outer window,
    // hence the parent.
    ASSERT_TRUE(XGetWMNormalHints(dpy, Parent(dpy, gl), &hints, &supplied));
    EXPECT_TRUE(hints.flags & PMinSize);
    EXPECT_TRUE(hints.flags & PMaxSize);
    // Equal minimum and maximum sizes tell the window manager that the window cannot be resized.
    EXPECT_EQ(hints.min_width, 1360);
    EXPECT_EQ(hints.max_width, 1360);
    EXPECT_EQ(hints.min_height, 768);
    EXPECT_EQ(hints.max_height, 768);
    // Starts at -1 so that a query that writes nothing cannot pass for the expected 0.
    GLint sampleBuffers = -1;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    EXPECT_EQ(sampleBuffers, 0);

    stWindowEvent ev;
    EXPECT_FALSE(PollEvent(&ev));
    XSystemSwapBuffers();
    QuitXSystem();
    QuitXSystem();  // closing twice is harmless
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
}

TEST(XSystemTest, FullScreenCentredWithSamplesAndSync) {
    RG_REQUIRE_DISPLAY();
    ASSERT_TRUE(InitializeXSystem(Request(true, 4)));
    Display* dpy = glXGetCurrentDisplay();
    const Window gl = glXGetCurrentDrawable();
    const Window outer = Parent(dpy, gl);
    const stGeometry o = Geometry(dpy, outer);
    const stGeometry g = Geometry(dpy, gl);
    EXPECT_EQ(o.w, static_cast<unsigned>(DisplayWidth(dpy, DefaultScreen(dpy))));
    EXPECT_EQ(o.h, static_cast<unsigned>(DisplayHeight(dpy, DefaultScreen(dpy))));
    // The GL window keeps its size and is centred in an outer window that covers the screen. On a
    // 1920 x 1080 screen that gives x = (1920 - 1360) / 2 = 280 and y = (1080 - 768) / 2 = 156.
    EXPECT_EQ(g.x, static_cast<int>(o.w - 1360) / 2);
    EXPECT_EQ(g.y, static_cast<int>(o.h - 768) / 2);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
    // Vertical sync was requested: a driver that refuses the swap interval
    // (Mesa's software GLX answers with an X error) leaves a working window.
    XSystemSwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    QuitXSystem();
}

// Needs a screen smaller than 4000 x 3000. The failed call must leave no context current, and
// closing afterwards has to be possible.
TEST(XSystemTest, FullScreenLargerThanTheScreenFails) {
    RG_REQUIRE_DISPLAY();
    EXPECT_FALSE(InitializeXSystem(Request(true, 0, 4000, 3000)));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    QuitXSystem();
}

TEST(XSystemTest, RequestFollowsTheSettings) {
    SCREEN_W = 1360, SCREEN_H = 768;
    const stInitializeXSystemData r = MakeXSystemRequest(true, false);
    EXPECT_TRUE(r.fullScreen);
    EXPECT_FALSE(r.verticalSync);
    EXPECT_FALSE(r.keepSystemCursor);
    // No clConfig is created in this test, and the request then asks for no samples. The test with
    // FSAA set to 4 expects 4.
    EXPECT_EQ(r.multiSample, 0);
    EXPECT_EQ(r.width, 1360);
    EXPECT_EQ(r.height, 768);
    EXPECT_EQ(r.depthBits, 16);
}

TEST(XSystemTest, InitSystemLeavesNoGLError) {
    RG_REQUIRE_DISPLAY();
    ASSERT_TRUE(InitSystem(false, false));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // GL starts with GL_MULTISAMPLE enabled, so a false here means that the set-up turned it off.
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    EXPECT_TRUE(QuitSystem());
}

TEST(XSystemTest, InitSystemWithSamplesEnablesMultisample) {
    RG_REQUIRE_DISPLAY();
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    // MakeXSystemRequest takes no config argument, yet its answer follows the FSAA of this object,
    // which therefore has to exist before the call.
    clConfig config;
    config.FSAA = 4;
    SCREEN_W = 640, SCREEN_H = 480;
    EXPECT_EQ(MakeXSystemRequest(false, true).multiSample, 4);
    ASSERT_TRUE(InitSystem(false, true));
    // The NV filter hint is refused by Mesa; its error must not outlive the step.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
    QuitSystem();
}

TEST(XSystemTest, ProgramWithoutDisplayExitsWithOne) {
    nsTest::clTempDir dir;
    const char* old = std::getenv("DISPLAY");
    // A copy is needed because setenv and unsetenv may invalidate the pointer from getenv. After
    // that, old only tells whether the variable was set.
    const std::string saved = old ? old : "";
    // No DISPLAY at all, and one that names a display no server answers.
    const struct {
        const char* display;
        const char* says;
    } cases[] = {{nullptr, "DISPLAY is not set"}, {":97", "\":97\""}};
    for (const auto& c : cases) {
        if (c.display) {
            setenv("DISPLAY", c.display, 1);
        } else {
            unsetenv("DISPLAY");
        }
        const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/src/system/racegame"}, dir.path());
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find("InitializeXSystem: opening a"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("could not open the X display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Later tests in this process read DISPLAY to decide whether to skip, so it is put back, or
    // removed if it was not set.
    if (old) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace
