/*
 * Draws a car's separate textures into frame buffers, giving one merged texture for the body and
 * one for the wheels. MergeBodyTextures combines colour, decal and shadow in a single three-unit
 * pass, while MergeWheelTextures draws base and colour in two passes or falls back to a grey fill.
 * Both push the render state, draw quads in a unit square, pop the state again and work on the
 * finished texture only after unbinding its buffer. The render state and matrix stack singletons
 * must exist before either is called.
 */
#include "race_draw/CarTextureMerge.h"

#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "draw/QVTexture.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarData.h"
#include "race_draw/CarFBOManager.h"

namespace nsCarTextureMerge {
namespace {

// Slot of the path's texture, -1 when there is no path or no free slot.
int Take(const char* path) {
    if (!path || !*path) return -1;
    return clQVTEXCTRL::acquireTexture(path, GL_REPEAT, false);
}

void Release(int slot) {
    if (slot >= 0) clQVTEXCTRL::releaseTexture(slot);
}

unsigned GLName(int slot) {
    // Slot -1 and names of 0 or less become 0, which the body merge reads as no texture.
    const int name = slot >= 0 ? clQVTEXCTRL::getTexture(slot) : -1;
    return name > 0 ? static_cast<unsigned>(name) : 0u;
}

// The flat, unlit, untested state both merges draw with.
stRenderState FlatState(const clRenderState& rs) {
    stRenderState st = rs.GetRenderState();
    st.color.b.is_color_blend = 0;
    st.color.b.is_color_material = 0;
    for (float& c : st.color.color) c = 1.0f;
    st.write.b.is_cull = 0;
    st.write.b.is_depth_test = 0;
    st.write.shade_model = GL_FLAT;
    st.light.b.is_lighting = 0;
    return st;
}

void PushOrtho(clMatrixStack& ms) {
    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms.PushAll();
    ms.LoadIdentity(MATRIX_PROJECTION);
    // The unit square is mapped through the view matrix, with the projection left as identity. The
    // caller must undo PushAll with PopAll.
    ms.LoadMatrix(MATRIX_VIEW, ortho);
}

void ClearColor(float r, float g, float b, float a) {
    GLfloat saved[4];
    // The clear colour is global GL state, so the previous one is put back for other code.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
}

void GenerateMipmaps(clRenderState& rs, unsigned texture) {
    rs.Push();
    stTextureState t = rs.GetTextureState();
    t[0].enable = true;
    t[0].bind_type = GL_TEXTURE_2D;
    t[0].bind_id = static_cast<int>(texture);
    rs.SetTextureState(t);
    rs.Setup();
    // glGenerateMipmapEXT works on the texture bound to the active unit, so unit 0 has to be the
    // active one here.
    rs.SetActiveTexture(GL_TEXTURE0);
    glGenerateMipmapEXT(GL_TEXTURE_2D);
    rs.Pop();
}

// One strip over (x0, y0)..(1, 1) with texture coordinates equal to the position.
void Quad(float x0, float y0, int units) {
    // For (0.5, 0.5) this covers the upper-right quarter and samples the same quarter of the
    // texture.
    const float v[4][2] = {{x0, 1.0f}, {x0, y0}, {1.0f, 1.0f}, {1.0f, y0}};
    glBegin(GL_TRIANGLE_STRIP);
    for (const auto& p : v) {
        for (int u = 0; u < units; ++u) glMultiTexCoord2f(GL_TEXTURE0 + u, p[0], p[1]);
        glVertex2f(p[0], p[1]);
    }
    glEnd();
}

}  // namespace

void MergeBodyTextures(const clCarData& data, clFrameBufferObject* body) {
    if (!body) return;
    clRenderState& rs = *clRenderState::getInstance();
    clMatrixStack& ms = *clMatrixStack::getInstance();
    body->bind(false);
    ClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    const int slots[3] = {Take(data.GetColorTexName()), Take(data.GetVinylTexName()),
                          Take(data.GetShadowTexName())};
    stRenderState st = FlatState(rs);
    for (int u = 0; u < 3; ++u) {
        stTextureUnitState& unit = st.texture[u];
        // A missing texture only switches its unit off, and the other layers are still merged.
        unit.enable = GLName(slots[u]) != 0;
        unit.bind_type = GL_TEXTURE_2D;
        unit.bind_id = static_cast<int>(GLName(slots[u]));
        unit.tex_env = u == 1 ? GL_COMBINE : GL_MODULATE;
    }
    // Unit 1 lays the decal over the colour by its alpha and keeps the colour's alpha.
    stTextureCombine& c = st.combine[1];
    // A decal alpha of 0.25 gives a quarter decal and three quarters colour; unit 2 then
    // multiplies the result by the shadow texture.
    c.combine_rgb = GL_INTERPOLATE;
    c.source0_rgb = GL_TEXTURE;
    c.operand0_rgb = GL_SRC_COLOR;
    c.source1_rgb = GL_PREVIOUS;
    c.operand1_rgb = GL_SRC_COLOR;
    c.source2_rgb = GL_TEXTURE;
    c.operand2_rgb = GL_SRC_ALPHA;
    c.combine_alpha = GL_REPLACE;
    c.source0_alpha = GL_PREVIOUS;
    rs.Push();
    rs.SetRenderState(st);
    rs.Setup();

    PushOrtho(ms);
    ms.SetRenderMatrix();
    Quad(0.0f, 0.0f, 3);
    // Waits for the drawing to finish before the source textures are released.
    glFinish();
    ms.PopAll();

    for (int s : slots) Release(s);
    rs.Pop();
    body->unbind();
    GenerateMipmaps(rs, body->getColorTexture());
}

unsigned MergeWheelTextures(const clCarData& data, clFrameBufferObject* wheel) {
    if (!wheel) return 0;
    clRenderState& rs = *clRenderState::getInstance();
    clMatrixStack& ms = *clMatrixStack::getInstance();
    rs.Push();
    stRenderState flat = FlatState(rs);
    flat.write.b.is_alpha_test = 0;
    rs.SetRenderState(flat);

    const char* basePath = data.GetWheelDefaultLowBaseTexture();
    const char* colorPath = data.GetWheelLowColorTexture();
    bool drawn = false;
    if (basePath && *basePath && colorPath && *colorPath) {
        const int base = Take(basePath);
        const int color = Take(colorPath);
        // Both textures are needed; if either cannot be taken, the other is still released and the
        // grey fill below is used.
        if (base >= 0 && color >= 0) {
            wheel->bind(false);
            PushOrtho(ms);
            // The whole base, then the colour texture's upper-right quarter over it.
            const struct {
                int slot;
                float from;
            } passes[2] = {{base, 0.0f}, {color, 0.5f}};
            for (const auto& pass : passes) {
                stRenderState st = rs.GetRenderState();
                st.texture[0].enable = true;
                st.texture[0].bind_type = GL_TEXTURE_2D;
                st.texture[0].bind_id = static_cast<int>(GLName(pass.slot));
                rs.Push();
                rs.SetRenderState(st);
                rs.Setup();
                ms.SetRenderMatrix();
                Quad(pass.from, pass.from, 1);
                rs.Pop();
                glFinish();
            }
            ms.PopAll();
            wheel->unbind();
            drawn = true;
        }
        Release(base);
        Release(color);
    }
    if (!drawn) {
        wheel->bind(false);
        ClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        wheel->unbind();
    }
    rs.Pop();

    const clConfig* config = clConfig::getInstance();
    // With no config, index meshes are assumed, which rules out the compressed copy below.
    const bool indexMesh = !config || config->USE_INDEX_MESH;
    // The compressed copy is made just for race cars without index meshes, and its result is
    // returned in place of the wheel buffer's own texture.
    if (clCarFBOManager::hasInstance() && !data.IsMenu() && !indexMesh)
        return clCarFBOManager::getInstance()->CreateCompressedWheelFBO(wheel);
    GenerateMipmaps(rs, wheel->getColorTexture());
    return wheel->getColorTexture();
}

}  // namespace nsCarTextureMerge
