/*
 * Places and draws the flare sprites for the sun direction given to SetSunVector, and tests with
 * an occlusion query whether the sun is hidden. The constructor copies the sprite table and
 * textures into m_data; Draw computes the positions there and scales one sprite at a time into
 * m_scratch. Check starts a query only after the last one was collected, and a later Draw collects
 * it and updates m_visible. Both depend on the scene's camera matrices still being in force when
 * they are called.
 */
#include "race_draw/LensFlare.h"

#include "common/MatrixBuilder.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/ProgramEntry.h"

namespace {

// Four 50 x 50 quads tiling a 100 x 100 square about the origin, each showing
// the whole texture mirrored so its corner (0, 0) lies at the centre; the
// textures repeat, so the negative coordinates mirror.
const DrawPolygon::stVertex kSquare[16] = {
    {-50, -50, -0.01f, 0.99f}, {-50, 0, -0.01f, 0.01f},   {0, 0, -0.99f, 0.01f},   {0, -50, -0.99f, 0.99f},
    {0, -50, 0.01f, 0.99f},    {0, 0, 0.01f, 0.01f},      {50, 0, 0.99f, 0.01f},   {50, -50, 0.99f, 0.99f},
    {-50, 0, -0.01f, -0.99f},  {-50, 50, -0.01f, -0.01f}, {0, 50, -0.99f, -0.01f}, {0, 0, -0.99f, -0.99f},
    {0, 0, 0.01f, -0.99f},     {0, 50, 0.01f, -0.01f},    {50, 50, 0.99f, -0.01f}, {50, 0, 0.99f, -0.99f},
};

// One row of the sprite table: place along the line from the sun, edge length in render pixels,
// index into TEXTURE_PATH, and colour. A factor of -0.1 lies just behind the sun as seen from the
// flare centre, and 1.2 lies beyond that centre.
struct stSprite {
    float factor;
    int size;
    int texture;
    float colour[4];
};
const stSprite kSprites[clLensFlare::SPRITE_COUNT] = {
    {-0.1f, 70, 1, {1, 1, 1, 1}}, {0.13f, 120, 0, {1, 1, 1, 1}},
    {0.2f, 120, 1, {1, 1, 1, 1}}, {0.35f, 360, 0, {1, 1, 1, 1}},
    {0.6f, 300, 1, {1, 1, 1, 1}}, {0.9f, 400, 0, {0.8f, 0.8f, 0.8f, 0.8f}},
    {1.2f, 600, 2, {1, 1, 1, 1}}, {1.5f, 120, 0, {0.6f, 0.6f, 0.6f, 0.6f}},
};

// Scales the sun vector both for the query point and for the projection in Draw, so the two agree
// on where the sun is. The point has to fall inside the far plane, because Draw gives up at a
// depth of 1.
constexpr float kSunDistance = 75000.0f;

}  // namespace

clLensFlare::clLensFlare() : m_data(new clObject), m_query(new clOcclusionQuery) {
    for (int i = 0; i < 3; ++i) m_data->slot[i] = clQVTEXCTRL::acquireTexture(TEXTURE_PATH[i], GL_REPEAT);
    for (int k = 0; k < SPRITE_COUNT; ++k) {
        clFlarePolygon& s = m_data->sprite[k];
        const stSprite& d = kSprites[k];
        s.size = d.size;
        s.factor = d.factor;
        s.slot = d.texture;
        s.polygon.type = DrawPolygon::QUADS;
        s.polygon.depthTest = false;
        s.polygon.color = clVector4f(d.colour[0], d.colour[1], d.colour[2], d.colour[3]);
        for (int v = 0; v < 16; ++v) s.polygon.vertex[v] = kSquare[v];
        const int t = clQVTEXCTRL::getTexture(m_data->slot[d.texture]);
        // -1 marks a texture that did not resolve; Draw skips such a sprite.
        s.polygon.texture = t > 0 ? t : -1;
    }
    m_sun_point.type = DrawPolygon::POINTS;
    m_sun_point.texture = 0;
    m_sun_point.color = clVector4f(1, 0, 0, 1);
    m_sun_point.depthTest = true;
    m_scratch.type = DrawPolygon::QUADS;
    // No counter bits, no query: the flare then shows whenever the sun is on screen.
    if (clRenderState::getInstance()) {
        GLint bits = 0;
        glGetQueryivARB(GL_SAMPLES_PASSED_ARB, GL_QUERY_COUNTER_BITS_ARB, &bits);
        if (bits > 0) glGenQueriesARB(1, &m_query->name);
    }
}

// Gives back what the constructor took: the query object, if one was made, and the three texture
// slots.
clLensFlare::~clLensFlare() {
    if (m_query->name) glDeleteQueriesARB(1, &m_query->name);
    for (int slot : m_data->slot) clQVTEXCTRL::releaseTexture(slot);
}

void clLensFlare::SetSunVector(const clVector3f& sun) {
    m_sun = sun;
    m_sun_point.vertex[0] = {sun.x * kSunDistance, sun.y * kSunDistance, sun.z * kSunDistance, 0, 0};
}

void clLensFlare::Centre(int* x, int* y) {
    if (x) *x = SCREEN_RENDER_W / 2;
    // A tenth of the height below the middle: a height of 720 gives 360 + 72 = 432.
    if (y) *y = static_cast<int>(SCREEN_RENDER_H / 2 + SCREEN_RENDER_H * 0.1f);
}

void clLensFlare::Check() {
    clOcclusionQuery& q = *m_query;
    // The query name is reused, so a new query must wait until Draw has collected the last one.
    // available starts out true, which lets the first Check through.
    if (!m_enable || !q.available || !q.name) return;
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    glPointSize(10.0f);
    stWriteState w = rs->GetWriteState();
    // With colour and depth writes off, the point leaves no mark on the picture or the depth
    // buffer; only its samples that pass the depth test are counted.
    w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 0;
    w.b.is_depth_mask = 0;
    w.b.is_cull = 0;
    rs->Push();
    rs->SetWriteState(w);
    rs->Setup();
    glBeginQueryARB(GL_SAMPLES_PASSED_ARB, q.name);
    q.pending = true;
    q.available = false;
    m_sun_point.draw();
    glEndQueryARB(GL_SAMPLES_PASSED_ARB);
    rs->Pop();
    rs->Setup();
    glPointSize(1.0f);
}

void clLensFlare::Draw(int) {
    // Cleared first, so every early return below reports the sprites as not placed.
    m_placed = false;
    if (!m_enable) return;
    clOcclusionQuery& q = *m_query;
    if (q.pending && q.name) {
        GLuint ready = 0;
        glGetQueryObjectuivARB(q.name, GL_QUERY_RESULT_AVAILABLE_ARB, &ready);
        // While the GL is still busy, pending stays set and the next Draw asks again. Fetching the
        // result before it is available would make the CPU wait.
        q.available = ready != 0;
        if (q.available) {
            q.pending = false;
            glGetQueryObjectuivARB(q.name, GL_QUERY_RESULT_ARB, &q.samples);
        }
    }
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!ms || !rs) return;
    const int rw = SCREEN_RENDER_W, rh = SCREEN_RENDER_H;
    // The negative height turns y over: the top of the picture, 1 in device coordinates, comes out
    // as rh - rh = 0.
    const int viewport[4] = {0, rh, rw, -rh};  // origin at the top left
    float sx = 0, sy = 0, depth = 1;
    const clVector3f p(m_sun.x * kSunDistance, m_sun.y * kSunDistance, m_sun.z * kSunDistance);
    if (!ProjectPosition(p.x, p.y, p.z, *ms->GetMatrix(MATRIX_MODELVIEW), *ms->GetMatrix(MATRIX_PROJECTION),
                         viewport, &sx, &sy, &depth))
        return;
    if (depth >= 1.0f) return;
    if (sx < 10 || sx >= rw + 10 || sy < 10 || sy >= rh + 10) return;
    int cx = 0, cy = 0;
    Centre(&cx, &cy);
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    for (clFlarePolygon& s : m_data->sprite) {
        // Steps from the sun towards the centre: with ix = 200 and cx = 640, a factor of 0.35
        // gives 354 and -0.1 gives 156.
        s.x = static_cast<int>(ix + (cx - ix) * s.factor);
        s.y = static_cast<int>(iy + (cy - iy) * s.factor);
    }
    m_placed = true;
    // While a query is in flight, m_visible keeps the last answer.
    if (q.available) m_visible = q.samples != 0;
    if (!m_visible) return;

    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 1;
    w.b.is_alpha_test = 1;
    w.alpha_func = GL_NOTEQUAL;
    w.alpha_clamp = 0.0f;
    w.b.is_depth_mask = 0;
    w.b.is_depth_test = 0;
    w.shade_model = GL_FLAT;
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 1;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    // Additive: a black texel or one with alpha 0 leaves the picture as it was.
    c.blend_func_dst = GL_ONE;
    c.b.is_color_material = 0;
    stLightState l = rs->GetLightState();
    l.b.is_lighting = 0;
    rs->Push();
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetLightState(l);
    rs->Setup();
    // The sprites are laid out in render pixels, y down; the polygon draws in
    // screen units, y up, over the same picture.
    const float kx = static_cast<float>(SCREEN_W) / static_cast<float>(rw > 0 ? rw : 1);
    const float ky = static_cast<float>(SCREEN_H) / static_cast<float>(rh > 0 ? rh : 1);
    for (const clFlarePolygon& s : m_data->sprite) {
        // A missing picture would draw a white square: leave the sprite out.
        if (!clQVTEXCTRL::isLoaded(m_data->slot[s.slot]) || s.polygon.texture <= 0) continue;
        // Size 120 gives 1.2, so a template corner at 50 lies 60 pixels from the sprite's centre.
        const float k = static_cast<float>(s.size) / 100.0f;
        m_scratch.texture = s.polygon.texture;
        m_scratch.color = s.polygon.color;
        m_scratch.depthTest = false;
        for (int v = 0; v < 16; ++v) {
            const DrawPolygon::stVertex& t = s.polygon.vertex[v];
            // Subtracting from rh turns y upwards. That also turns kSquare's clockwise corners
            // counter-clockwise, which GL takes as front-facing by default, so changing the corner
            // order or the flip alone would let culling drop the sprites.
            m_scratch.vertex[v] = {(s.x + t.x * k) * kx, (rh - (s.y + t.y * k)) * ky, t.u, t.v};
        }
        m_scratch.draw();
    }
    rs->Pop();
    rs->Setup();
}
