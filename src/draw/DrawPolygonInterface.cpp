/*
 * Prepares the cached render state, the matrices and the GL primitive for one immediate-mode
 * batch. PreDraw edits copies of the current states, pushes, writes the copies back and applies
 * them with Setup, so fields it leaves alone keep their current values and the caller owes one
 * Pop.
 */
#include "draw/DrawPolygonInterface.h"

#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

unsigned clDrawPolygonInterface::PreDraw(int texture, DrawPolygon::emDrawType kind, const clVector4f& colour,
                                         bool depthTest) {
    // Indexed by emDrawType, so the order must follow the enum: TRIANGLE_STRIP is 4 and picks
    // GL_TRIANGLE_STRIP.
    static const unsigned kModes[6] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,
                                       GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUADS};
    clRenderState* rs = clRenderState::getInstance();
    if (rs) {
        stWriteState w = rs->GetWriteState();
        stTextureState t = rs->GetTextureState();
        stColorState c = rs->GetColorState();
        stLightState l = rs->GetLightState();
        w.b.is_cull = 0;
        w.b.is_depth_test = depthTest;
        w.shade_model = GL_FLAT;
        // Only a real texture name is bound: -1 marks a texture that is missing.
        t[0].enable = texture > 0;
        if (texture > 0) {
            t[0].bind_type = GL_TEXTURE_2D;
            t[0].bind_id = texture;
            // The colour scales the texture: the cached mode may be another
            // draw's (an untextured material leaves GL_ADD).
            t[0].tex_env = GL_MODULATE;
        }
        c.color[0] = colour.x, c.color[1] = colour.y, c.color[2] = colour.z, c.color[3] = colour.w;
        c.b.is_color_material = 0;
        l.b.is_lighting = 0;
        // Pushed before the setters, so the edits land on the new level and the caller's Pop
        // brings the old states back.
        rs->Push();
        rs->SetWriteState(w);
        rs->SetTextureState(t);
        rs->SetColorState(c);
        rs->SetLightState(l);
        rs->Setup();
    }
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    return kind >= DrawPolygon::POINTS && kind <= DrawPolygon::QUADS ? kModes[kind] : 0;
}
