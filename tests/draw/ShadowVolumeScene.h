// A 64x64 scene for the stencil shadows: a target with depth and stencil
// (the window has no stencil), an orthographic view down -z over -1..1, and
// white ground at z = -5 with its depth. The render state and matrix stacks
// must exist; the target stays bound while the scene lives.
#pragma once

#include <memory>
#include <vector>

#include "common/MatrixBuilder.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace nsTest {

class clShadowVolumeScene {
public:
    clShadowVolumeScene() {
        stFrameBufferObjectParam p = {
            64,   64,    GL_RGBA, GL_RGBA, GL_CLAMP, GL_CLAMP, GL_NEAREST, GL_NEAREST, GL_UNSIGNED_BYTE,
            true, false, false,   0,       true,     false};
        m_target.reset(new clFrameBufferObject(p));
        m_target->bind(false);
        clMatrixStack* ms = clMatrixStack::getInstance();
        clMatrix44f proj;
        CreateOrthoMatrix(&proj, -1, 1, -1, 1, 0.1f, 10.0f);
        ms->LoadMatrix(MATRIX_PROJECTION, proj);
        ms->LoadIdentity(MATRIX_VIEW);
        ms->LoadIdentity(MATRIX_MODEL);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        clRenderState* rs = clRenderState::getInstance();
        rs->SetLighting(false);
        rs->Setup();
        ms->SetRenderMatrix();
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, -5), glVertex3f(1, -1, -5), glVertex3f(1, 1, -5), glVertex3f(-1, 1, -5);
        glEnd();
    }
    ~clShadowVolumeScene() { m_target->unbind(); }

    // A posture of a uniform scale and a translation.
    static clMatrix44f Placement(float scale, float x, float y, float z) {
        clMatrix44f m;
        m[0] = m[5] = m[10] = scale;
        m[12] = x, m[13] = y, m[14] = z;
        return m;
    }
    static int Stencil(int x, int y) {
        GLubyte s = 0xEE;
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s);
        return s;
    }
    static bool White(int x, int y) { return Near(ReadPixel(x, y), 255, 255, 255); }
    static bool HalfDark(int x, int y) { return Near(ReadPixel(x, y), 127, 127, 127, 2); }

private:
    std::unique_ptr<clFrameBufferObject> m_target;
};

}  // namespace nsTest
