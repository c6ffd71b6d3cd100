/*
 * Checks the render target table and the objects built from it against a live GL context: sizes
 * and formats, the chain of bindings, double-buffered halves, non-owning views and the exit on an
 * incomplete attachment. The fixture sets up a context, a configuration and a render state. Most
 * tests then call MakeManager, which writes the screen sizes into the table before the manager
 * builds GL objects from it. Results are read back from GL as well as from the getters, so a
 * getter that disagrees with the driver is caught.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "common/Config.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "support/TestSupport.h"

namespace {

// The start value -1 matches no framebuffer name, so a query that GL rejects cannot pass for the
// window's framebuffer 0.
GLint Bound() {
    GLint fb = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    return fb;
}
std::vector<GLint> Viewport() {
    std::vector<GLint> v(4);
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}
// Works on whichever texture unit is active and leaves 0 bound there, so a binding the caller had
// on that unit is lost. A rejected query returns -1.
GLint TexLevel(GLuint tex, GLenum pname) {
    GLint v = -1;
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, pname, &v);
    glBindTexture(GL_TEXTURE_2D, 0);
    return v;
}
// The colour of texel (0, 0) of a colour texture.
std::vector<int> Texel(GLuint tex, int w, int h) {
    // glGetTexImage writes the whole level, not one texel, so w and h must be the texture's real
    // size: 128 x 64 needs 32768 bytes. The cast comes first so that the product is computed in
    // size_t.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return {px[0], px[1], px[2], px[3]};
}

// The context is the first member and so the last one destroyed: GL is still current while
// TearDown releases the objects that live in it.
class FrameBufferObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, but gtest still calls
        // TearDown, which then resets empty pointers.
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        m_config.reset(new clConfig);  // no config file: the built-in values
        m_rs.reset(new clRenderState);
        // This is the window viewport that BindChain expects to find again after the last unbind.
        glViewport(0, 0, 64, 64);
    }
    // Releases in the reverse of the order of creation, with the manager and its GL objects first.
    void TearDown() override {
        m_manager.reset();
        m_rs.reset();
        m_config.reset();
        m_cwd.reset();
    }
    // The order matters: the overrides must reach the table before the manager is built, because
    // the table refuses changes from then on. The FSAA value goes both into the configuration and
    // into the override call, so the two agree.
    void MakeManager(int fsaa) {
        m_config->FSAA = fsaa;
        ASSERT_EQ(ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, fsaa), 8);
        m_manager.reset(new clFrameBufferObjectManager);
    }
    clFrameBufferObject* Target(emFrameBufferID id) { return m_manager->get(id); }

    nsTest::clGLTestContext m_ctx;
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clFrameBufferObjectManager> m_manager;
};

TEST_F(FrameBufferObjectTest, TableSizesAndFormats) {
    MakeManager(0);
    struct stWant {
        int w, h;
        bool depth, doubleBuffer;
        GLenum format;
    };
    // Rows are in id order, as the loop uses the id as the index. Sizes such as 1360 x 768, its
    // half 680 x 384, and 1120 x 630 follow the arguments given in MakeManager; others such as 320
    // x 240 are fixed.
    const stWant want[FBO_MAX] = {
        {1360, 768, false, true, GL_RGB},   {1120, 630, true, true, GL_RGB},
        {2, 2, true, false, GL_RGB},        {1120, 630, false, false, GL_RGB},
        {680, 384, true, false, GL_RGBA},   {680, 384, true, false, GL_RGBA},
        {680, 384, false, false, GL_RGBA},  {320, 240, false, true, GL_RGBA},
        {512, 256, true, false, GL_RGB},    {128, 64, false, true, GL_RGB},
        {128, 64, false, true, GL_RGB},     {1360, 768, true, false, GL_RGBA},
        {1360, 768, false, false, GL_RGBA}, {680, 384, false, true, GL_RGBA},
        {1360, 768, true, false, GL_RGBA},  {512, 512, false, false, GL_RGB},
        {512, 512, false, false, GL_RGB},
    };
    ASSERT_EQ(m_manager->getCount(), FBO_MAX);
    for (int id = 0; id < FBO_MAX; ++id) {
        SCOPED_TRACE(id);
        clFrameBufferObject* t = Target(static_cast<emFrameBufferID>(id));
        EXPECT_EQ(t->getWidth(), want[id].w);
        EXPECT_EQ(t->getHeight(), want[id].h);
        EXPECT_FALSE(t->getParam().multisample);  // FSAA 0: entries 2 and 14 are plain textures
        EXPECT_EQ(TexLevel(t->getColorTexture(), GL_TEXTURE_WIDTH), want[id].w);
        EXPECT_EQ(TexLevel(t->getColorTexture(), GL_TEXTURE_HEIGHT), want[id].h);
        // Only the presence of alpha bits is compared, since the driver picks the real component
        // sizes. A GL_RGB texture reports 0 alpha bits.
        EXPECT_EQ(TexLevel(t->getColorTexture(), GL_TEXTURE_ALPHA_SIZE) > 0, want[id].format == GL_RGBA);
        EXPECT_EQ(t->getDepthTexture() != 0, want[id].depth);
        if (want[id].depth) {
            EXPECT_EQ(TexLevel(t->getDepthTexture(), GL_TEXTURE_DEPTH_SIZE), 16);
        }
        // A single-buffered target has no second half and reports texture 0 for it.
        EXPECT_EQ(t->getColorTexture(1) != 0, want[id].doubleBuffer);
        t->bind(false);
        EXPECT_FALSE(t->checkError());
        t->unbind();
    }
    // Frozen once the manager exists.
    EXPECT_EQ(GetFramBufferObjectParam(FBO_MAIN_SCREEN), nullptr);
    // The refused record has width 320, so the 1360 read next shows that the refusal left the
    // entry untouched.
    EXPECT_FALSE(SetFramBufferObjectParam(FBO_MAIN_SCREEN, FBOParam[FBO_BLUR]));
    EXPECT_EQ(FBOParam[FBO_MAIN_SCREEN].width, 1360);
    // FBO_MAX is one past the last id. A view of it throws instead of reading beyond the table.
    EXPECT_THROW(clFrameBufferObject view(static_cast<emFrameBufferID>(FBO_MAX)), std::out_of_range);
}

TEST_F(FrameBufferObjectTest, MultisampledMenuTargetWithFSAA) {
    MakeManager(4);
    clFrameBufferObject* t = Target(FBO_MENU_MODEL_MS);
    EXPECT_TRUE(t->getParam().multisample);
    GLint samples = 0;
    // With multisampling on, the name returned as the colour texture belongs to a renderbuffer, so
    // it is bound and queried as one. TexLevel would not work on it.
    glBindRenderbufferEXT(GL_RENDERBUFFER, t->getColorTexture());
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
    // FSAA does not reach the whole table: this target stays a plain texture at 4 samples too.
    EXPECT_FALSE(Target(FBO_RACE_SMALL)->getParam().multisample);
    t->bind(false);
    EXPECT_FALSE(t->checkError());
    t->unbind();
}

// No manager is made here, so the table is still open to changes and these refusals come from the
// ids alone, on both sides of the range.
TEST_F(FrameBufferObjectTest, TableRefusesIdsOutsideIt) {
    EXPECT_FALSE(SetFramBufferObjectParam(static_cast<emFrameBufferID>(FBO_MAX), FBOParam[0]));
    EXPECT_FALSE(SetFramBufferObjectParam(static_cast<emFrameBufferID>(-1), FBOParam[0]));
    EXPECT_EQ(GetFramBufferObjectParam(static_cast<emFrameBufferID>(FBO_MAX)), nullptr);
    // A zero size does not cancel the whole call. The main screen entry reads 640 afterwards,
    // while the valid race width 1120 is applied, and the result is 3 instead of the 8 seen in
    // MakeManager.
    EXPECT_EQ(ApplyFrameBufferObjectOverrides(0, 768, 1120, 630, false, 0), 3);  // zero screen width
    EXPECT_EQ(FBOParam[FBO_MAIN_SCREEN].width, 640);
    EXPECT_EQ(FBOParam[FBO_RACE_RENDER].width, 1120);
}

// Follows sm_Current, the GL binding and the viewport together through nested binds. An unbind has
// to bring back all three of the enclosing target, or later drawing would land in the wrong place
// or at the wrong size.
TEST_F(FrameBufferObjectTest, BindChain) {
    MakeManager(0);
    clFrameBufferObject* a = Target(FBO_BLUR);        // 320 x 240
    clFrameBufferObject* b = Target(FBO_RACE_SMALL);  // 2 x 2
    a->bind(false);
    a->bind(false);  // already bound: the chain keeps one entry
    EXPECT_EQ(clFrameBufferObject::sm_Current, a);
    b->bind(false);
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 2, 2}));
    b->unbind();
    EXPECT_EQ(clFrameBufferObject::sm_Current, a);
    EXPECT_EQ(Bound(), static_cast<GLint>(a->getFrameBuffer()));
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 320, 240}));
    b->unbind();  // a second unbind does nothing
    EXPECT_EQ(clFrameBufferObject::sm_Current, a);
    // One unbind is enough although a was bound twice. With the chain empty, framebuffer 0 and the
    // 64 x 64 viewport from SetUp return.
    a->unbind();
    EXPECT_EQ(clFrameBufferObject::sm_Current, nullptr);
    EXPECT_EQ(Bound(), 0);
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 64, 64}));

    // change hands the binding over without going back to the window.
    a->bind(false);
    // b takes the place of a in the chain instead of nesting inside it, so the single unbind of b
    // below leads to the window and not back to a.
    a->change(b);
    EXPECT_EQ(clFrameBufferObject::sm_Current, b);
    EXPECT_FALSE(a->isBound());
    b->unbind();
    EXPECT_EQ(Bound(), 0);
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 64, 64}));

    // swap: only an unbound double-buffered target flips.
    Target(FBO_RACE_SUB)->swap();
    EXPECT_EQ(Target(FBO_RACE_SUB)->getCurrentIndex(), 0);
    a->bind(false);
    a->swap();
    EXPECT_EQ(a->getCurrentIndex(), 0);
    a->unbind();
    // swap returns the target itself, so the call can be chained. Now that a is unbound, the index
    // moves from 0 to 1.
    EXPECT_EQ(a->swap()->getCurrentIndex(), 1);
}

TEST_F(FrameBufferObjectTest, ViewsAndStereoscopicRate) {
    MakeManager(0);
    clFrameBufferObject* main = Target(FBO_MAIN_SCREEN);
    main->swap();
    // The view is built after main has swapped once, and the two then number their halves
    // crosswise: the view's default frame buffer is main's number 1, and its colour texture 1 is
    // main's number 0.
    clFrameBufferObject view(FBO_MAIN_SCREEN);
    EXPECT_FALSE(view.isOwner());
    EXPECT_EQ(view.getFrameBuffer(), main->getFrameBuffer(1));
    EXPECT_EQ(view.getColorTexture(1), main->getColorTexture(0));
    // The view keeps an index of its own, so its swap leaves main at 1.
    view.swap();
    EXPECT_EQ(main->getCurrentIndex(), 1);

    // The rates scale width and height separately, and only for bind(true): 1360 * 0.5 = 680 and
    // 768 * 0.25 = 192. bind(false) ignores the source and gives the full size.
    clFrameBufferObject::setViewRateSource([](float rate[2]) {
        rate[0] = 0.5f, rate[1] = 0.25f;
        return true;
    });
    view.bind(true);
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 680, 192}));
    view.unbind();
    view.bind(false);
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 1360, 768}));
    view.unbind();
    // The source is set on the class, not on the view, so it would outlive this test and scale
    // later stereoscopic binds.
    clFrameBufferObject::setViewRateSource(nullptr);
}

TEST_F(FrameBufferObjectTest, ClearBufferClearsBothHalves) {
    MakeManager(0);
    clFrameBufferObject* outer = Target(FBO_RACE_SMALL);
    clFrameBufferObject* t = Target(FBO_128x64);  // double-buffered
    // Two rounds paint both halves red, and the second swap brings the index back to 0.
    for (int i = 0; i < 2; ++i) {
        t->bind(false);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        t->unbind();
        t->swap();
    }
    EXPECT_TRUE(nsTest::Near(Texel(t->getColorTexture(0), 128, 64), 255, 0, 0));
    glClearColor(0, 0, 1, 1);
    // Another target is bound underneath, so that clearBuffer has to return to it and not merely
    // to the window.
    outer->bind(false);
    t->bind(false);
    // Clears with the clear colour GL holds, now blue, and leaves t unbound with its index as
    // before. Both halves must turn from red to blue.
    t->clearBuffer();
    EXPECT_FALSE(t->isBound());
    EXPECT_EQ(clFrameBufferObject::sm_Current, outer);
    EXPECT_EQ(Bound(), static_cast<GLint>(outer->getFrameBuffer()));
    EXPECT_EQ(t->getCurrentIndex(), 0);
    EXPECT_TRUE(nsTest::Near(Texel(t->getColorTexture(0), 128, 64), 0, 0, 255));
    EXPECT_TRUE(nsTest::Near(Texel(t->getColorTexture(1), 128, 64), 0, 0, 255));
    // Any render state pushed during the clear has been popped again.
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    outer->unbind();
}

TEST_F(FrameBufferObjectTest, IncompleteDepthAttachmentEndsWithItsId) {
    // The child re-runs the test from the start: a forked copy of the GL driver's threads would not run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeManager(0);
    clFrameBufferObject* t = Target(FBO_512x256);
    // The texture has the target's own 512 x 256 size, so only its colour format makes the
    // attachment incomplete. The child must exit with code 1 and name the target's id, 8, on
    // stderr; the parent process never runs the block.
    EXPECT_EXIT(
        {
            GLuint colour;
            glGenTextures(1, &colour);
            glBindTexture(GL_TEXTURE_2D, colour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            t->attachDepth(colour);  // a colour texture cannot be a depth attachment
        },
        ::testing::ExitedWithCode(1), "render target 8");
}

}  // namespace
