/*
 * Keeps a software copy of the fixed-function GL state and sends GL the differences. The setters
 * write to current and mark a bit for the group they touch; Setup compares the marked groups with
 * applied, the record of what GL was last given, sends what differs and updates the record. Push
 * and Pop work on current alone, so their effect reaches GL with the next Setup. The record holds
 * only while other code leaves this GL state alone or goes through this class. A GL context must
 * exist before construction.
 */
#include "graphics/RenderState.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "graphics/GL.h"
#include "graphics/MatrixStack.h"

namespace {

// One bit per group of state that is set, compared and restored as a whole. The combine record of
// unit 2, for instance, is 2 << 2 = 8. BITS_TEXTURE_ALL joins bit 0 with bits 1 to 6, so a combine
// change alone is enough to run the texture step.
enum : unsigned {
    BIT_TEXTURE = 1u << 0,
    BIT_COMBINE0 = 1u << 1,  // bits 1..6: combine records of units 0..5
    BIT_WRITE = 1u << 8,
    BIT_COLOR = 1u << 9,
    BIT_LIGHT = 1u << 10,
    BITS_TEXTURE_ALL = 0x7Fu,
    BITS_ALL = 0xFFFFFFFFu,
};

// A field holding NaN therefore counts as different each time its step runs, and is sent again.
bool Differs(float a, float b) { return !(a == b); }  // NaN never equals
bool Differs4(const float* a, const float* b) {
    for (int i = 0; i < 4; ++i)
        if (Differs(a[i], b[i])) return true;
    return false;
}
void Toggle(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

// Entry i is the GL parameter for the i-th int that CombineValues gives, and kCombineName lists
// the same fields for Dump. Both tables and the member order of stTextureCombine must change
// together, or a value goes out under another parameter's name.
const GLenum kCombineParam[14] = {
    GL_COMBINE_RGB,   GL_SOURCE0_RGB,    GL_SOURCE1_RGB,    GL_SOURCE2_RGB,    GL_OPERAND0_RGB,
    GL_OPERAND1_RGB,  GL_OPERAND2_RGB,   GL_COMBINE_ALPHA,  GL_SOURCE0_ALPHA,  GL_SOURCE1_ALPHA,
    GL_SOURCE2_ALPHA, GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA,
};
const char* const kCombineName[14] = {
    "combine_rgb",   "source0_rgb",    "source1_rgb",    "source2_rgb",    "operand0_rgb",
    "operand1_rgb",  "operand2_rgb",   "combine_alpha",  "source0_alpha",  "source1_alpha",
    "source2_alpha", "operand0_alpha", "operand1_alpha", "operand2_alpha",
};
// Lets the fourteen ints from combine_rgb onwards be read as an array, which needs them to stand
// next to each other in the struct. env_color is not among them and is compared on its own.
const int* CombineValues(const stTextureCombine& c) { return &c.combine_rgb; }

void ReportBounds(const char* what) {
#ifndef NDEBUG
    std::fprintf(stderr, "clRenderState: %s\n", what);
#else
    (void)what;
#endif
}

}  // namespace

// The defaults are not all GL's own: lighting starts on and the texture generation modes are
// object linear, where a new context has lighting off and eye linear. Differences against these
// defaults alone would thus miss fields, which is why the first Setup sends the state in full.
stRenderState::stRenderState() {
    // Has to come first because it wipes the whole object. Flags not named below, such as culling,
    // alpha test and blending, stay 0 and so start off.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (auto& u : texture.unit) {
        u.enable = false;
        u.bind_type = GL_TEXTURE_2D;
        u.bind_id = 0;
        u.tex_env = GL_MODULATE;
        u.filter_bias = 0.0f;
        u.gen_mode_s = u.gen_mode_t = u.gen_mode_r = GL_OBJECT_LINEAR;
    }
    for (auto& c : combine) {
        c.combine_rgb = c.combine_alpha = GL_MODULATE;
        c.source0_rgb = c.source0_alpha = GL_TEXTURE;
        c.source1_rgb = c.source1_alpha = GL_PREVIOUS;
        c.source2_rgb = c.source2_alpha = GL_CONSTANT;
        c.operand0_rgb = c.operand1_rgb = c.operand2_rgb = GL_SRC_COLOR;
        c.operand0_alpha = c.operand1_alpha = c.operand2_alpha = GL_SRC_ALPHA;
    }
    write.b.is_depth_test = 1;
    write.b.is_color_mask_r = write.b.is_color_mask_g = write.b.is_color_mask_b = write.b.is_color_mask_a = 1;
    write.b.is_depth_mask = 1;
    write.cull_face = GL_BACK;
    write.alpha_func = GL_ALWAYS;
    write.depth_func = GL_LESS;
    write.shade_model = GL_SMOOTH;
    for (float& c : color.color) c = 1.0f;
    color.blend_func_src = color.blend_func_src_rgb = color.blend_func_src_alpha = GL_ONE;
    color.blend_func_dst = color.blend_func_dst_rgb = color.blend_func_dst_alpha = GL_ZERO;
    color.blend_equation = GL_FUNC_ADD;
    color.color_material_front = color.color_material_back = GL_AMBIENT_AND_DIFFUSE;
    light.b.is_lighting = 1;
    // Light 0 starts white and light 1 black, both disabled. The position comes out as (0, 0, 1,
    // 0), where w = 0 makes it a direction and not a place.
    for (int i = 0; i < 2; ++i) {
        stLightEntry& l = light.light[i];
        const float on = i == 0 ? 1.0f : 0.0f;
        l.ambient[3] = 1.0f;
        l.diffuse[0] = l.diffuse[1] = l.diffuse[2] = on;
        l.diffuse[3] = 1.0f;
        l.specular[0] = l.specular[1] = l.specular[2] = on;
        l.specular[3] = 1.0f;
        l.position[2] = 1.0f;
        l.constant_attenuation = 1.0f;
    }
}

// applied is what GL was last given, current is what the callers want. The three masks say which
// groups the next Setup must compare, which a Pop must take back, and which it must mark as due
// again.
struct clRenderState::stPimpl {
    // The state at a Push, with the masks of the level it interrupts, so that Pop can resume that
    // level.
    struct stEntry {
        stRenderState state;
        unsigned changed = 0;
        unsigned changedSincePush = 0;
        unsigned appliedSincePush = 0;
    };
    stRenderState applied;
    stRenderState current;
    stEntry stack[PUSH_LEVELS];
    int depth = 0;
    int overflow = 0;  // pushes beyond the limit, consumed by later pops
    // Starts with all bits set so that the first Setup fills applied for each group.
    unsigned changed = BITS_ALL;
    unsigned changedSincePush = 0;
    // Groups a Setup has handled at this push level, where GL may now differ from what Pop
    // restores.
    unsigned appliedSincePush = 0;
    bool fullApply = true;
    bool requestedLighting = true;
    bool lightingPending = false;
    // The active unit of a new GL context is GL_TEXTURE0 as well, so the record is right from the
    // start.
    int activeTexture = GL_TEXTURE0;

    void FullApply(clRenderState& self);
    void TextureStep(clRenderState& self, bool commit);
    void CombineDiff(int unit);
    void WriteStep();
    void ColorStep();
    void LightStep();
};

// The steps of Setup send no material values, so the material gets its white diffuse and ambient
// and black emission here. With GL_COLOR_MATERIAL enabled, GL replaces the tracked components by
// the current colour.
clRenderState::clRenderState() : m_p(new stPimpl) {
    const GLfloat one[4] = {1, 1, 1, 1};
    const GLfloat emission[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, one);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, one);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

clRenderState::~clRenderState() = default;

const stTextureState& clRenderState::GetTextureState() const { return m_p->current.texture; }
const stTextureCombine& clRenderState::GetTextureCombineState(int unit) const {
    // A reference has to be returned, so an index out of range is moved to the nearest unit; the
    // setter ignores such an index instead.
    if (unit < 0) unit = 0;
    if (unit >= stTextureState::UNIT_COUNT) unit = stTextureState::UNIT_COUNT - 1;
    return m_p->current.combine[unit];
}
const stWriteState& clRenderState::GetWriteState() const { return m_p->current.write; }
const stColorState& clRenderState::GetColorState() const { return m_p->current.color; }
const stLightState& clRenderState::GetLightState() const { return m_p->current.light; }
const stRenderState& clRenderState::GetRenderState() const { return m_p->current; }

// Like the other setters it makes no GL call and does not check whether anything differs; that is
// left to Setup. Both masks are needed: changed is cleared by Setup, while changedSincePush must
// last until the Pop.
void clRenderState::SetTextureState(const stTextureState& s) {
    m_p->current.texture = s;
    m_p->changed |= BIT_TEXTURE;
    m_p->changedSincePush |= BIT_TEXTURE;
}
void clRenderState::SetTextureCombineState(int unit, const stTextureCombine& s) {
    if (unit < 0 || unit >= stTextureState::UNIT_COUNT) return;
    m_p->current.combine[unit] = s;
    m_p->changed |= BIT_COMBINE0 << unit;
    m_p->changedSincePush |= BIT_COMBINE0 << unit;
}
void clRenderState::SetWriteState(const stWriteState& s) {
    m_p->current.write = s;
    m_p->changed |= BIT_WRITE;
    m_p->changedSincePush |= BIT_WRITE;
}
void clRenderState::SetColorState(const stColorState& s) {
    m_p->current.color = s;
    m_p->changed |= BIT_COLOR;
    m_p->changedSincePush |= BIT_COLOR;
}
void clRenderState::SetLightState(const stLightState& s) {
    m_p->current.light = s;
    m_p->changed |= BIT_LIGHT;
    m_p->changedSincePush |= BIT_LIGHT;
    // The new record carries its own lighting switch, which the light step compares, so a separate
    // toggle is no longer due.
    m_p->lightingPending = false;
}
void clRenderState::SetRenderState(const stRenderState& s) {
    m_p->current = s;
    m_p->changed = BITS_ALL;
    m_p->changedSincePush = BITS_ALL;
    m_p->lightingPending = false;
}
// A cheaper path for code that only switches lighting. BIT_LIGHT is left out of changed, so Setup
// can send one glEnable or glDisable without running the light step; it is set in changedSincePush
// so that a Pop still restores the switch.
void clRenderState::SetLighting(bool on) {
    m_p->current.light.b.is_lighting = on;
    m_p->requestedLighting = on;
    m_p->lightingPending = true;
    m_p->changedSincePush |= BIT_LIGHT;
}

void clRenderState::Push() {
    stPimpl& p = *m_p;
    // Pushes beyond the limit are counted, and the same number of later Pops do nothing, which
    // keeps the outer pairs matched.
    if (p.depth >= PUSH_LEVELS) {
        ++p.overflow;
        ReportBounds("Push beyond the push levels is not stored");
        return;
    }
    stPimpl::stEntry& e = p.stack[p.depth++];
    e.state = p.current;
    e.changed = p.changed;
    e.changedSincePush = p.changedSincePush;
    e.appliedSincePush = p.appliedSincePush;
    // The new level starts with nothing to take back. changed is kept, since requests made before
    // the Push are still due at the next Setup.
    p.changedSincePush = 0;
    p.appliedSincePush = 0;
}

// Takes back only the groups set since the Push and makes no GL call. Example: after Push, a red
// SetColorState and Setup, Pop puts the old colour into current and marks BIT_COLOR, so the next
// Setup finds old against red and sends the old colour. Without that inner Setup the comparison
// finds no difference and sends nothing.
void clRenderState::Pop() {
    stPimpl& p = *m_p;
    if (p.overflow > 0) {
        --p.overflow;
        ReportBounds("Pop of a push that was not stored");
        return;
    }
    if (p.depth == 0) {
        ReportBounds("Pop with nothing pushed");
        return;
    }
    const stPimpl::stEntry& e = p.stack[--p.depth];
    const unsigned m = p.changedSincePush;
    if (m & BIT_TEXTURE) p.current.texture = e.state.texture;
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u)
        if (m & (BIT_COMBINE0 << u)) p.current.combine[u] = e.state.combine[u];
    if (m & BIT_WRITE) p.current.write = e.state.write;
    if (m & BIT_COLOR) p.current.color = e.state.color;
    if (m & BIT_LIGHT) {
        p.current.light = e.state.light;
        // If the restored switch differs from the last one requested, a toggle is queued for the
        // next Setup.
        const bool restored = p.current.light.b.is_lighting;
        if (restored != p.requestedLighting) {
            p.requestedLighting = restored;
            p.lightingPending = true;
        } else {
            p.lightingPending = false;
        }
    }
    // GL still holds what was sent since the Push, and changes an inner Pop
    // left unsent stay due: both must reach the next Setup. What was sent
    // inside also counts as sent since the enclosing Push.
    p.changed |= p.appliedSincePush | e.changed;
    // Groups set only inside are back at their pushed values, so the outer level's own mask is all
    // its Pop needs.
    p.changedSincePush = e.changedSincePush;
    p.appliedSincePush |= e.appliedSincePush;
}

int clRenderState::GetPushDepth() const { return m_p->depth; }

// Takes the GL constant, GL_TEXTURE0 + n, not a bare index. A repeated unit costs no GL call,
// which is right only if unit switches elsewhere are made through this method as well.
void clRenderState::SetActiveTexture(int unit) {
    if (unit == m_p->activeTexture) return;
    glActiveTexture(unit);
    m_p->activeTexture = unit;
}

// The caller keeps the returned unit and passes it as last next time, so a run of calls for one
// unit switches once. Without a render state object GL is called directly.
int SetLateActiveTexture(int unit, int last) {
    if (unit == last) return last;
    if (clRenderState* rs = clRenderState::getInstance())
        rs->SetActiveTexture(unit);
    else
        glActiveTexture(unit);
    return unit;
}

// Sends the fields without looking at applied, and does not update it. The steps that follow in
// the same Setup do that, and they also send what is missing here, such as env_color and a back
// colour material that differs from the front.
void clRenderState::stPimpl::FullApply(clRenderState& self) {
    const stRenderState& c = current;
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) {
        const stTextureUnitState& t = c.texture.unit[u];
        self.SetActiveTexture(GL_TEXTURE0 + u);
        Toggle(t.bind_type, t.enable);
        Toggle(GL_TEXTURE_GEN_S, t.b.is_gen_s);
        Toggle(GL_TEXTURE_GEN_T, t.b.is_gen_t);
        Toggle(GL_TEXTURE_GEN_R, t.b.is_gen_r);
        glBindTexture(t.bind_type, t.bind_id);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, t.tex_env);
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, t.filter_bias);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, t.gen_mode_s);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, t.gen_mode_t);
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, t.gen_mode_r);
    }
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) {
        self.SetActiveTexture(GL_TEXTURE0 + u);
        const int* v = CombineValues(c.combine[u]);
        for (int i = 0; i < 14; ++i) glTexEnvi(GL_TEXTURE_ENV, kCombineParam[i], v[i]);
    }
    const stWriteState& w = c.write;
    Toggle(GL_CULL_FACE, w.b.is_cull);
    Toggle(GL_ALPHA_TEST, w.b.is_alpha_test);
    Toggle(GL_DEPTH_TEST, w.b.is_depth_test);
    glColorMask(w.b.is_color_mask_r, w.b.is_color_mask_g, w.b.is_color_mask_b, w.b.is_color_mask_a);
    glDepthMask(w.b.is_depth_mask);
    glCullFace(w.cull_face);
    glAlphaFunc(w.alpha_func, w.alpha_clamp);
    glDepthFunc(w.depth_func);
    glShadeModel(w.shade_model);
    const stColorState& k = c.color;
    Toggle(GL_BLEND, k.b.is_color_blend);
    Toggle(GL_COLOR_MATERIAL, k.b.is_color_material);
    glColor4f(k.color[0], k.color[1], k.color[2], k.color[3]);
    glBlendColor(k.blend_color[0], k.blend_color[1], k.blend_color[2], k.blend_color[3]);
    glBlendFunc(k.blend_func_src, k.blend_func_dst);
    // Has to follow glBlendFunc, which sets the RGB and alpha factors together and would overwrite
    // the separate ones.
    if (k.is_blend_separate)
        glBlendFuncSeparate(k.blend_func_src_rgb, k.blend_func_dst_rgb, k.blend_func_src_alpha,
                            k.blend_func_dst_alpha);
    glBlendEquation(k.blend_equation);
    glColorMaterial(GL_FRONT_AND_BACK, k.color_material_front);
    Toggle(GL_LIGHTING, c.light.b.is_lighting);
    for (int i = 0; i < 2; ++i) {
        const stLightEntry& l = c.light.light[i];
        const GLenum id = GL_LIGHT0 + i;
        Toggle(id, l.enable);
        glLightfv(id, GL_AMBIENT, l.ambient);
        glLightfv(id, GL_DIFFUSE, l.diffuse);
        glLightfv(id, GL_SPECULAR, l.specular);
        // GL transforms the position by the modelview matrix loaded at this moment. For lights in
        // use, LightStep sends it again under the view matrix.
        glLightfv(id, GL_POSITION, l.position);
        glLightf(id, GL_CONSTANT_ATTENUATION, l.constant_attenuation);
        glLightf(id, GL_LINEAR_ATTENUATION, l.linear_attenuation);
        glLightf(id, GL_QUADRATIC_ATTENUATION, l.quadratic_attenuation);
    }
    // No step sends the secondary colour, so white is set once here.
    glSecondaryColor3f(1, 1, 1);
}

// glTexEnv acts on the active texture unit, so unit u must be selected beforehand. TextureStep
// does so; BindCombineState leaves it to its caller.
void clRenderState::stPimpl::CombineDiff(int u) {
    const int* cur = CombineValues(current.combine[u]);
    const int* app = CombineValues(applied.combine[u]);
    for (int i = 0; i < 14; ++i)
        if (cur[i] != app[i]) glTexEnvi(GL_TEXTURE_ENV, kCombineParam[i], cur[i]);
    if (Differs4(current.combine[u].env_color, applied.combine[u].env_color))
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, current.combine[u].env_color);
}

// Walks the units and sends each field that differs from applied. With commit false the texture
// record stays as it was, so the same differences are found again next time.
void clRenderState::stPimpl::TextureStep(clRenderState& self, bool commit) {
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) {
        const stTextureUnitState& c = current.texture.unit[u];
        const stTextureUnitState& a = applied.texture.unit[u];
        bool selected = false;
        // Selects the unit just before its first GL call, so a unit without differences causes no
        // switch.
        auto select = [&] {
            if (!selected) self.SetActiveTexture(GL_TEXTURE0 + u);
            selected = true;
        };
        if (c.bind_type != a.bind_type || c.enable != a.enable) {
            select();
            // The old target is switched off first: with two targets enabled on one unit GL picks
            // one by its own priority, which could be the old one. If only enable changed, the
            // Toggle after it sets the final value.
            glDisable(a.bind_type);
            Toggle(c.bind_type, c.enable);
        }
        // A change of type alone needs a bind too, because GL keeps a separate binding for each
        // target of a unit.
        if (c.bind_type != a.bind_type || c.bind_id != a.bind_id) {
            select();
            glBindTexture(c.bind_type, c.bind_id);
        }
        if (c.b.is_gen_s != a.b.is_gen_s) select(), Toggle(GL_TEXTURE_GEN_S, c.b.is_gen_s);
        if (c.b.is_gen_t != a.b.is_gen_t) select(), Toggle(GL_TEXTURE_GEN_T, c.b.is_gen_t);
        if (c.b.is_gen_r != a.b.is_gen_r) select(), Toggle(GL_TEXTURE_GEN_R, c.b.is_gen_r);
        if (c.tex_env != a.tex_env) select(), glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.tex_env);
        if (Differs(c.filter_bias, a.filter_bias))
            select(), glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, c.filter_bias);
        if (c.gen_mode_s != a.gen_mode_s) select(), glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, c.gen_mode_s);
        if (c.gen_mode_t != a.gen_mode_t) select(), glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, c.gen_mode_t);
        if (c.gen_mode_r != a.gen_mode_r) select(), glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, c.gen_mode_r);
        // Combine records are compared only for marked units. The differences are looked for
        // before selecting, so setting an identical record again does not switch units.
        if (changed & (BIT_COMBINE0 << u)) {
            const int* cur = CombineValues(current.combine[u]);
            const int* app = CombineValues(applied.combine[u]);
            bool any = Differs4(current.combine[u].env_color, applied.combine[u].env_color);
            for (int i = 0; i < 14 && !any; ++i) any = cur[i] != app[i];
            if (any) {
                select();
                CombineDiff(u);
            }
            // Recorded even with commit false, unlike the rest of the unit. The changed bit stays,
            // so a later Setup still counts the group as sent for the sake of Pop.
            applied.combine[u] = current.combine[u];
        }
    }
    if (commit) applied.texture = current.texture;
}

// Only sends; Setup copies the group into applied afterwards, so the comparisons must all be made
// before that copy.
void clRenderState::stPimpl::WriteStep() {
    const stWriteState& c = current.write;
    const stWriteState& a = applied.write;
    if (c.b.is_cull != a.b.is_cull) Toggle(GL_CULL_FACE, c.b.is_cull);
    if (c.b.is_alpha_test != a.b.is_alpha_test) Toggle(GL_ALPHA_TEST, c.b.is_alpha_test);
    if (c.b.is_depth_test != a.b.is_depth_test) Toggle(GL_DEPTH_TEST, c.b.is_depth_test);
    // glColorMask takes the four channels in one call, so a difference in one sends them all; the
    // alpha function and its reference value below are paired in the same way.
    if (c.b.is_color_mask_r != a.b.is_color_mask_r || c.b.is_color_mask_g != a.b.is_color_mask_g ||
        c.b.is_color_mask_b != a.b.is_color_mask_b || c.b.is_color_mask_a != a.b.is_color_mask_a)
        glColorMask(c.b.is_color_mask_r, c.b.is_color_mask_g, c.b.is_color_mask_b, c.b.is_color_mask_a);
    if (c.b.is_depth_mask != a.b.is_depth_mask) glDepthMask(c.b.is_depth_mask);
    if (c.cull_face != a.cull_face) glCullFace(c.cull_face);
    if (c.depth_func != a.depth_func) glDepthFunc(c.depth_func);
    if (c.shade_model != a.shade_model) glShadeModel(c.shade_model);
    if (c.alpha_func != a.alpha_func || Differs(c.alpha_clamp, a.alpha_clamp))
        glAlphaFunc(c.alpha_func, c.alpha_clamp);
}

// Runs under the same rule as WriteStep: the caller updates applied, if at all.
void clRenderState::stPimpl::ColorStep() {
    const stColorState& c = current.color;
    const stColorState& a = applied.color;
    if (c.b.is_color_blend != a.b.is_color_blend) Toggle(GL_BLEND, c.b.is_color_blend);
    if (c.b.is_color_material != a.b.is_color_material) Toggle(GL_COLOR_MATERIAL, c.b.is_color_material);
    if (Differs4(c.color, a.color)) glColor4f(c.color[0], c.color[1], c.color[2], c.color[3]);
    if (Differs4(c.blend_color, a.blend_color))
        glBlendColor(c.blend_color[0], c.blend_color[1], c.blend_color[2], c.blend_color[3]);
    if (c.blend_func_src != a.blend_func_src || c.blend_func_dst != a.blend_func_dst)
        glBlendFunc(c.blend_func_src, c.blend_func_dst);
    if (c.is_blend_separate &&
        (!a.is_blend_separate || c.blend_func_src_rgb != a.blend_func_src_rgb ||
         c.blend_func_dst_rgb != a.blend_func_dst_rgb || c.blend_func_src_alpha != a.blend_func_src_alpha ||
         c.blend_func_dst_alpha != a.blend_func_dst_alpha))
        glBlendFuncSeparate(c.blend_func_src_rgb, c.blend_func_dst_rgb, c.blend_func_src_alpha,
                            c.blend_func_dst_alpha);
    if (c.blend_equation != a.blend_equation) glBlendEquation(c.blend_equation);
    if (c.color_material_front != a.color_material_front || c.color_material_back != a.color_material_back) {
        // Equal faces need one call; otherwise front and back are set one by one.
        if (c.color_material_front == c.color_material_back) {
            glColorMaterial(GL_FRONT_AND_BACK, c.color_material_front);
        } else {
            glColorMaterial(GL_FRONT, c.color_material_front);
            glColorMaterial(GL_BACK, c.color_material_back);
        }
    }
}

// Light positions are world coordinates, and GL fixes them in eye space when glLightfv is called,
// so the view matrix has to be composed before this runs. Without a matrix stack the identity is
// used.
void clRenderState::stPimpl::LightStep() {
    clMatrix44f identity;
    const clMatrixStack* ms = clMatrixStack::getInstance();
    const clMatrix44f* view = ms ? ms->GetMatrix(1) : &identity;
    const stLightState& c = current.light;
    const stLightState& a = applied.light;
    if (c.b.is_lighting != a.b.is_lighting) Toggle(GL_LIGHTING, c.b.is_lighting);
    for (int i = 0; i < 2; ++i) {
        const stLightEntry& l = c.light[i];
        const stLightEntry& o = a.light[i];
        const GLenum id = GL_LIGHT0 + i;
        if (l.enable != o.enable) Toggle(id, l.enable);
        // The position is given in world coordinates: it follows the frame's camera.
        if ((l.enable && c.b.is_lighting) || l.enable != o.enable) {
            // This block runs for a light in use even if its values are unchanged, since the
            // camera may have moved. Setup gets here only when BIT_LIGHT is marked, so a camera
            // move by itself does not refresh the lights.
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            // The view matrix alone is loaded, because the model matrix of the last drawn object
            // would shift the light. The push and pop around it keep the modelview that was there;
            // the matrix mode stays on GL_MODELVIEW.
            glLoadMatrixf(nsGLMath::MatrixData(*view));
            glLightfv(id, GL_AMBIENT, l.ambient);
            glLightfv(id, GL_DIFFUSE, l.diffuse);
            glLightfv(id, GL_SPECULAR, l.specular);
            glLightfv(id, GL_POSITION, l.position);
            glPopMatrix();
        }
        if (Differs(l.constant_attenuation, o.constant_attenuation))
            glLightf(id, GL_CONSTANT_ATTENUATION, l.constant_attenuation);
        if (Differs(l.linear_attenuation, o.linear_attenuation))
            glLightf(id, GL_LINEAR_ATTENUATION, l.linear_attenuation);
        if (Differs(l.quadratic_attenuation, o.quadratic_attenuation))
            glLightf(id, GL_QUADRATIC_ATTENUATION, l.quadratic_attenuation);
    }
}

// To be called before drawing, once the wanted state is set. Each marked group is sent and then
// copied into applied, in that order, because the steps compare the two.
void clRenderState::Setup() {
    stPimpl& p = *m_p;
    // Happens on the first Setup only. changed then has its initial bits, so the steps below run
    // as well and bring applied up to date.
    if (p.fullApply) p.FullApply(*this);
    if (p.changed & BITS_TEXTURE_ALL) p.TextureStep(*this, true);
    if (p.changed & BIT_WRITE) {
        p.WriteStep();
        p.applied.write = p.current.write;
    }
    if (p.changed & BIT_COLOR) {
        p.ColorStep();
        p.applied.color = p.current.color;
    }
    if (p.changed & BIT_LIGHT) {
        p.LightStep();
        p.applied.light = p.current.light;
    } else if (p.lightingPending) {
        // The short path of SetLighting, taken only if the light step did not run. Just the switch
        // is recorded, because the other light fields were not sent.
        Toggle(GL_LIGHTING, p.requestedLighting);
        p.lightingPending = false;
        // Marked after the fact so that the next line counts lighting as sent at this push level;
        // without it a Pop would not know that GL has to be set back.
        p.changed |= BIT_LIGHT;
        p.applied.light.b.is_lighting = p.requestedLighting;
    }
    p.appliedSincePush |= p.changed;
    p.changed = 0;
    p.fullApply = false;
}

// The Bind methods send differences at once, whatever the changed mask says, but neither clear it
// nor record the group in applied. A later Setup of a marked group sends them again. Combine
// records are the exception, as TextureStep handles and records those of marked units.
void clRenderState::BindTextureState() { m_p->TextureStep(*this, false); }
void clRenderState::BindCombineState(int unit) {
    if (unit < 0 || unit >= stTextureState::UNIT_COUNT) return;
    m_p->CombineDiff(unit);
}
void clRenderState::BindWriteState() { m_p->WriteStep(); }
void clRenderState::BindColorState() { m_p->ColorStep(); }
void clRenderState::BindLightState() { m_p->LightStep(); }

// Borrows unit 0 to reach the texture, and leaves that unit active.
void clRenderState::SetTexParameter(int texture, int target, int pname, float value) {
    SetActiveTexture(GL_TEXTURE0);
    glBindTexture(target, texture);
    glTexParameterf(target, pname, value);
    // The binding is taken from applied and not from current, because current may hold a request
    // that GL has not been given yet.
    const stTextureUnitState& a = m_p->applied.texture.unit[0];
    glBindTexture(a.bind_type, a.bind_id);
}

// In GL the environment belongs to the unit and not to the texture, so the value stays on unit 0
// after the recorded texture is bound back.
void clRenderState::SetTexEnv(int texture, int target, int pname, float value) {
    SetActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvf(target, pname, value);
    const stTextureUnitState& a = m_p->applied.texture.unit[0];
    glBindTexture(a.bind_type, a.bind_id);
}

// Drops the requests not yet sent by going back to what GL was last given. The push levels stay,
// but the next Pop takes back only groups set after this call. Before the first Setup this yields
// the defaults, which that Setup still sends in full.
void clRenderState::Clear() {
    m_p->current = m_p->applied;
    m_p->changed = m_p->changedSincePush = m_p->appliedSincePush = 0;
}

// Writes the requested state, which may be ahead of GL if no Setup has run since. An existing file
// is replaced, and a path that cannot be opened is passed over silently. env_color and the
// separate blend factors are not written.
void clRenderState::Dump(const char* path) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return;
    const stRenderState& s = m_p->current;
    auto line = [&](const char* name, auto value) { out << "    " << name << " : " << value << "\n"; };
    auto line4 = [&](const char* name, const float* v) {
        for (int i = 0; i < 4; ++i) out << "    " << name << "[" << i << "] : " << v[i] << "\n";
    };
    out << "[ RenderState ]\n";
    for (int i = 0; i < stTextureState::UNIT_COUNT; ++i) {
        const stTextureUnitState& t = s.texture.unit[i];
        out << "  [ texture " << i << " ]\n";
        // The int() casts make flags print as 0 or 1 whatever type they are declared with.
        line("enable", int(t.enable));
        line("b.is_gen_s", int(t.b.is_gen_s));
        line("b.is_gen_t", int(t.b.is_gen_t));
        line("b.is_gen_r", int(t.b.is_gen_r));
        line("bind_type", t.bind_type);
        line("bind_id", t.bind_id);
        line("tex_env", t.tex_env);
        line("filter_bias", t.filter_bias);
        line("gen_mode_s", t.gen_mode_s);
        line("gen_mode_t", t.gen_mode_t);
        line("gen_mode_r", t.gen_mode_r);
        out << "\n  [ combine " << i << " ]\n";
        const int* v = CombineValues(s.combine[i]);
        // Relies on kCombineName having the same order as the ints in the record.
        for (int k = 0; k < 14; ++k) line(kCombineName[k], v[k]);
        out << "\n";
    }
    const stWriteState& w = s.write;
    out << "  [ write ]\n";
    line("b.is_cull", int(w.b.is_cull));
    line("b.is_alpha_test", int(w.b.is_alpha_test));
    line("b.is_depth_test", int(w.b.is_depth_test));
    line("b.is_color_mask_r", int(w.b.is_color_mask_r));
    line("b.is_color_mask_g", int(w.b.is_color_mask_g));
    line("b.is_color_mask_b", int(w.b.is_color_mask_b));
    line("b.is_color_mask_a", int(w.b.is_color_mask_a));
    line("b.is_depth_mask", int(w.b.is_depth_mask));
    line("cull_face", w.cull_face);
    line("alpha_func", w.alpha_func);
    line("alpha_clamp", w.alpha_clamp);
    line("depth_func", w.depth_func);
    line("shade_model", w.shade_model);
    const stColorState& c = s.color;
    out << "\n  [ color ]\n";
    line("b.is_color_blend", int(c.b.is_color_blend));
    line("b.is_color_material", int(c.b.is_color_material));
    line4("color", c.color);
    line4("blend_color", c.blend_color);
    line("blend_func_src", c.blend_func_src);
    line("blend_func_dst", c.blend_func_dst);
    line("blend_equation", c.blend_equation);
    line("color_material_front", c.color_material_front);
    line("color_material_back", c.color_material_back);
    out << "\n  [ light ]\n";
    line("b.is_lighting", int(s.light.b.is_lighting));
    for (int i = 0; i < 2; ++i) {
        const stLightEntry& l = s.light.light[i];
        out << "  [ light " << i << " ] \n";
        line("enable", int(l.enable));
        line4("ambient", l.ambient);
        line4("diffuse", l.diffuse);
        line4("specular", l.specular);
        line4("position", l.position);
        line("constant_attenuation", l.constant_attenuation);
        line("linear_attenuation", l.linear_attenuation);
        line("quadratic_attenuation", l.quadratic_attenuation);
    }
    out << "\n";
}
