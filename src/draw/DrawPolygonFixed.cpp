/*
 * Draws a list of vertices through GL immediate mode, with PreDraw preparing the state and End
 * popping the render state. Flat vertices get a screen-sized orthographic projection for the
 * length of the call; 3D vertices use the matrices already in GL.
 */
#include "draw/DrawPolygonFixed.h"

#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace DrawPolygon {

namespace {

void End() {
    // glEnd has to come first, since GL accepts no state changes between glBegin and glEnd.
    glEnd();
    if (clRenderState* rs = clRenderState::getInstance()) rs->Pop();
}

}  // namespace

void Draw(const stVertex* vertices, int count, int texture, emDrawType type, const clVector4f& colour,
          bool depthTest) {
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (ms) {
        clMatrix44f ortho;
        CreateOrtho2DMatrix(&ortho, 0.0f, static_cast<float>(SCREEN_W), 0.0f, static_cast<float>(SCREEN_H));
        ms->PushAll();
        ms->LoadMatrix(MATRIX_PROJECTION, ortho);
        ms->LoadIdentity(MATRIX_VIEW);
        ms->LoadIdentity(MATRIX_MODEL);
    }
    // A texture of 0 or below draws in plain colour, without texture coordinates.
    const bool textured = texture > 0;
    // PreDraw is evaluated before glBegin runs, so its state changes fall outside the primitive.
    glBegin(clDrawPolygonInterface::PreDraw(texture, type, colour, depthTest));
    for (int i = 0; i < count; ++i) {
        if (textured) glTexCoord2f(vertices[i].u, vertices[i].v);
        glVertex2f(vertices[i].x, vertices[i].y);
    }
    End();
    if (ms) {
        ms->PopAll();
        ms->SetRenderMatrix();  // GL gets the caller's matrices back
    }
}

void Draw(const stVertex3D* vertices, int count, int texture, emDrawType type, const clVector4f& colour,
          bool depthTest) {
    const bool textured = texture > 0;
    glBegin(clDrawPolygonInterface::PreDraw(texture, type, colour, depthTest));
    for (int i = 0; i < count; ++i) {
        if (textured) glTexCoord2f(vertices[i].u, vertices[i].v);
        glVertex3f(vertices[i].x, vertices[i].y, vertices[i].z);
    }
    End();
}

}  // namespace DrawPolygon
