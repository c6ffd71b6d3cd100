/*
 * Keeps a fixed table of slots, each pairing a volume model with a posture, and darkens the screen
 * in two passes that meet in the stencil buffer. createShadow takes a slot, setPostureMatrix moves
 * it, and drawShadow has to run before fillShadowArea in a frame. Neither pass clears the stencil
 * buffer, so the counts start from whatever it holds.
 */
#include "common/StencilShadow.h"

#include <vector>

#include "common/MatrixBuilder.h"
#include "graphics/DrawScreen.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

const char* const clStencilShadow::MODEL_PATH = "data/model/test/fd3s_sshadow/lo_shadow.bin";

namespace {
// Shared by all instances and read when createShadow runs, so it has to be set first; slots taken
// earlier keep the model they have.
tdShadowVolumeFactory s_factory = nullptr;
const GLuint kAllBits = 0xFFFFFFFFu;

struct clShadow {
    bool active = false;
    int key = -1;
    std::unique_ptr<clShadowVolume> model;
    clMatrix44f posture;
};
}  // namespace

struct clStencilShadow::stPimpl {
    // Sized once in the constructor and never resized, so a pointer from getPostureMatrix stays
    // valid while the object lives.
    std::vector<clShadow> slots;
    clDrawScreen screen = clDrawScreen::POLY_DATA;
};

clStencilShadow::clStencilShadow(unsigned int count) : m_p(new stPimpl) {
    m_p->slots.resize(count);
    m_p->screen.texture = 0;
    m_p->screen.color[0] = m_p->screen.color[1] = m_p->screen.color[2] = 0.0f;
    m_p->screen.color[3] = 0.5f;
}

clStencilShadow::~clStencilShadow() {
    for (auto it = m_p->slots.rbegin(); it != m_p->slots.rend(); ++it) it->model.reset();
}

void clStencilShadow::setVolumeFactory(tdShadowVolumeFactory factory) { s_factory = factory; }

int clStencilShadow::createShadow(int key) {
    for (size_t i = 0; i < m_p->slots.size(); ++i) {
        clShadow& s = m_p->slots[i];
        if (s.active) continue;
        s.key = key;
        // Without a factory the slot is still taken, with a null model that drawShadow passes
        // over.
        s.model.reset(s_factory ? s_factory(MODEL_PATH) : nullptr);
        s.active = true;  // a model that fails to load is the loader's matter
        return static_cast<int>(i);
    }
    return -1;
}

void clStencilShadow::destroyShadow(int) {}

void clStencilShadow::setPostureMatrix(int slot, const clMatrix44f& m) {
    if (slot < 0 || slot >= static_cast<int>(m_p->slots.size())) return;
    clShadow& s = m_p->slots[slot];
    if (!s.active) return;
    // The full copy brings the translation in 12..14 over unscaled, so the volume grows about its
    // own origin. Passing in a matrix got from getPostureMatrix would scale it again, to 1.21.
    s.posture = m;
    // The volume is a little larger than the car so its edge falls outside the body.
    for (int e : {0, 1, 2, 4, 5, 6, 8, 9, 10}) s.posture[e] = m[e] * 1.1f;
}

const clMatrix44f* clStencilShadow::getPostureMatrix(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_p->slots.size())) return nullptr;
    return &m_p->slots[slot].posture;
}

void clStencilShadow::drawShadow() {
    clRenderState* rs = clRenderState::getInstance();
    rs->Push();
    stRenderState st = rs->GetRenderState();
    st.color.b.is_color_blend = 0;
    st.color.b.is_color_material = 0;
    st.light.b.is_lighting = 0;
    st.texture[0].enable = false;
    // Both faces, nothing written to colour or depth.
    st.write.b.is_depth_test = 1;
    st.write.b.is_cull = 0;
    st.write.b.is_alpha_test = 0;
    st.write.b.is_color_mask_r = st.write.b.is_color_mask_g = 0;
    st.write.b.is_color_mask_b = st.write.b.is_color_mask_a = 0;
    st.write.b.is_depth_mask = 0;
    st.write.shade_model = GL_FLAT;
    rs->SetRenderState(st);
    rs->Setup();

    glEnable(GL_STENCIL_TEST);
    glStencilFuncSeparate(GL_FRONT_AND_BACK, GL_ALWAYS, 0, kAllBits);
    // A surface inside a volume has only the front face before it and ends at 1; one behind the
    // volume has both and ends at 0. Wrapping matters when the back face is drawn first: 0 goes to
    // the maximum and back to 0, where a clamped count would end at 1.
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    for (clShadow& s : m_p->slots) {
        if (!s.active || !s.model) continue;
        s.model->setWorldMatrix(s.posture);
        s.model->drawMeshOnly(0, 0);
    }
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);
    rs->Pop();
}

void clStencilShadow::fillShadowArea() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    const clDrawScreen& q = m_p->screen;
    rs->Push();
    stRenderState st = rs->GetRenderState();
    st.write.b.is_cull = 0;
    st.write.b.is_alpha_test = 0;
    st.write.b.is_depth_test = 0;
    st.write.b.is_depth_mask = 0;
    st.color.b.is_color_blend = 1;
    st.color.blend_func_src = GL_SRC_ALPHA;
    st.color.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    st.light.b.is_lighting = 0;
    st.write.shade_model = GL_FLAT;
    rs->SetRenderState(st);

    glEnable(GL_STENCIL_TEST);
    // Relies on the KEEP operations that drawShadow leaves set, so filling does not alter the
    // counts.
    glStencilFunc(GL_NOTEQUAL, 0, kAllBits);

    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    // The 0..1 projection is loaded as the view matrix; with an identity projection the product is
    // the same.
    ms->LoadMatrix(MATRIX_VIEW, ortho);

    stWriteState w = rs->GetWriteState();
    stTextureState t = rs->GetTextureState();
    stColorState c = rs->GetColorState();
    stLightState l = rs->GetLightState();
    w.b.is_cull = 0;
    w.b.is_depth_test = q.depth_test;
    w.shade_model = GL_FLAT;
    t[0].enable = q.texture != 0;
    t[0].bind_id = q.texture;
    // Black at alpha 0.5 halves what is there: 0.8 becomes 0 * 0.5 + 0.8 * 0.5 = 0.4.
    for (int i = 0; i < 4; ++i) c.color[i] = q.color[i];
    c.b.is_color_material = 0;
    l.b.is_lighting = 0;
    rs->Push();
    rs->SetWriteState(w);
    rs->SetTextureState(t);
    rs->SetColorState(c);
    rs->SetLightState(l);
    rs->Setup();
    ms->SetRenderMatrix();
    q.drawVertices();
    rs->Pop();

    ms->PopAll();
    glStencilFunc(GL_ALWAYS, 0, kAllBits);
    glDisable(GL_STENCIL_TEST);
    rs->Pop();
}
