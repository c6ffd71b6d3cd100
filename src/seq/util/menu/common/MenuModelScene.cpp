/*
 * Keeps a pair of off-screen targets and carries the models' picture from them to the caller's
 * target. Begin decides the sampling and the size for the frame and binds the model target; End
 * releases it; Flip relies on those stored values to choose its path. Without multisampling the
 * model target is composited directly and its depth is drawn by shader. With it, colour is first
 * resolved into the second target, and depth is blitted straight to the caller's target.
 */
#include "seq/util/menu/common/MenuModelScene.h"

#include "common/Config.h"
#include "draw/Monitor3D.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "seq/util/menu/common/DepthCopy.h"
#include "seq/util/menu/common/ScreenQuad.h"
#include "common/ScreenSize.h"

struct clMenuModelScene::stPimpl {
    std::unique_ptr<clFrameBufferObject> target;
    std::unique_ptr<clFrameBufferObject> resolve;
    // Set by Begin and read by Flip and SetupViewport, so one frame keeps one path even if the
    // configuration changes in between.
    bool multisampled = false;
    bool activeView = false;
    // The part of the target in use, in pixels: the whole target, or the active view's share of
    // the screen.
    float width = 0, height = 0;
};

namespace {

// A missing configuration gives 0, which selects the path without multisampling.
int Fsaa() {
    const clConfig* config = clConfig::getInstance();
    return config ? config->FSAA : 0;
}

// The composite: the scene's colour blended over the current target by its
// alpha, so what no model covered shows the picture below.
void Composite(unsigned texture) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    rs->Push();
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 1;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    stWriteState w = rs->GetWriteState();
    // Culling, alpha test and depth test could each drop parts of the quad. With the depth test
    // off GL writes no depth either, so Flip has to transfer depth separately.
    w.b.is_cull = 0;
    w.b.is_alpha_test = 0;
    w.b.is_depth_test = 0;
    rs->SetColorState(c);
    rs->SetWriteState(w);
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = static_cast<int>(texture);
    DrawMenuScreenQuad(quad);
    rs->Pop();
}

}  // namespace

clMenuModelScene::clMenuModelScene() : m_p(new stPimpl) {
    m_p->target.reset(new clFrameBufferObject(FBO_MENU_MODEL_MS));
    m_p->resolve.reset(new clFrameBufferObject(FBO_MENU_MODEL));
    m_p->width = static_cast<float>(m_p->target->getWidth());
    m_p->height = static_cast<float>(m_p->target->getHeight());
}

clMenuModelScene::~clMenuModelScene() {
    m_p->resolve.reset();
    m_p->target.reset();
}

void clMenuModelScene::Begin(bool useActiveView) {
    stPimpl& p = *m_p;
    // Both conditions are needed: the configuration may ask for samples while the target was made
    // without them.
    p.multisampled = Fsaa() > 0 && p.target->getParam().multisample;
    p.width = static_cast<float>(p.target->getWidth());
    p.height = static_cast<float>(p.target->getHeight());
    // Cleared every frame, so a view size from an earlier stereoscopic frame does not linger.
    p.activeView = false;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    float rate[2] = {1, 0};
    if (useActiveView && monitor && monitor->Use3D() && monitor->GetActiveViewSizeRate(rate)) {
        p.activeView = true;
        // The rates scale the full screen: 0.5 by 1 gives half the width at full height, anchored
        // at the viewport's origin.
        p.width = static_cast<float>(nsPixelScale::ToPixels(SCREEN_W)) * rate[0];
        p.height = static_cast<float>(nsPixelScale::ToPixels(SCREEN_H)) * rate[1];
    }
    p.target->bind(false);
    // Follows the bind, so that the reduced size is the viewport in force when the models draw.
    if (p.activeView) glViewport(0, 0, static_cast<int>(p.width), static_cast<int>(p.height));
}

void clMenuModelScene::End() { m_p->target->unbind(); }

// Composites the colour in both paths, and transfers depth only when the monitor uses a depth
// buffer. Without a render state it does nothing.
void clMenuModelScene::Flip() {
    stPimpl& p = *m_p;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    const bool depth = monitor && monitor->UseDepthBuffer();
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    const GLint w = static_cast<GLint>(p.width), h = static_cast<GLint>(p.height);
    if (!p.multisampled) {
        Composite(p.target->getColorTexture());
        if (!depth) return;
        clDepthCopy copy;
        rs->Push();
        stWriteState ws = rs->GetWriteState();
        // Colour is already composited, so this pass may change depth alone; the alpha test is
        // turned off below because it could discard fragments and leave holes in the depth.
        ws.b.is_color_mask_r = ws.b.is_color_mask_g = ws.b.is_color_mask_b = ws.b.is_color_mask_a = 0;
        ws.b.is_depth_mask = 1;
        ws.b.is_alpha_test = 0;
        rs->SetWriteState(ws);
        stLightState ls = rs->GetLightState();
        ls.b.is_lighting = 0;
        rs->SetLightState(ls);
        clDrawScreen quad = clDrawScreen::POLY_DATA;
        quad.depth_test = true;
        quad.texture = static_cast<int>(p.target->getDepthTexture());
        DrawMenuScreenQuad(quad, [&copy, &p] { copy.Draw(p.target->getDepthTexture()); });
        rs->Pop();
        // Colour writes back on in GL too, before the caller's next clear.
        rs->Setup();
        return;
    }

    // The multisample resolve, and the depth by blit when it is wanted.
    clFrameBufferObject* outer = clFrameBufferObject::sm_Current;
    // These raw binds bypass the target wrapper, which is why the current target was noted first
    // and is bound again by hand afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.target->getFrameBuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.resolve->getFrameBuffer());
    rs->Push();
    stWriteState ws = rs->GetWriteState();
    ws.b.is_depth_mask = 0;
    rs->SetWriteState(ws);
    rs->Setup();
    rs->SetActiveTexture(GL_TEXTURE0);
    // Source and destination rectangles are the same size because GL does not allow scaling in a
    // multisample blit.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (depth) {
        // Depth skips the resolve target and goes to the caller's target, or to the default
        // framebuffer when none is current.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outer ? outer->getFrameBuffer() : 0);
        ws.b.is_depth_mask = 1;
        rs->SetWriteState(ws);
        rs->Setup();
        rs->SetActiveTexture(GL_TEXTURE0);
        // GL accepts only GL_NEAREST for a depth blit.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    rs->Pop();
    rs->Setup();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The caller's target must be back before Composite, which draws into whatever is bound.
    if (outer) glBindFramebuffer(GL_FRAMEBUFFER, outer->getFrameBuffer());
    Composite(p.resolve->getColorTexture());
}

// The scene keeps ownership; the pointer is valid while the scene lives.
clFrameBufferObject* clMenuModelScene::GetTargetBuffer() const { return m_p->target.get(); }

// Reapplies the size found by the last Begin, and does nothing unless that frame was both
// multisampled and in an active view.
void clMenuModelScene::SetupViewport() {
    if (m_p->multisampled && m_p->activeView)
        glViewport(0, 0, static_cast<int>(m_p->width), static_cast<int>(m_p->height));
}

bool clMenuModelScene::IsMultisampled() const { return m_p->multisampled; }
bool clMenuModelScene::IsActiveView() const { return m_p->activeView; }
