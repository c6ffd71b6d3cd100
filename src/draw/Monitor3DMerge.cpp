// The view render targets, their binding and the merge of the views into the
// picture of each monitor type.
#include <algorithm>

#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "draw/Monitor3DPimpl.h"
#include "graphics/DrawScreen.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"

namespace {

// Put in place of a column whose erase flag is set.
constexpr int IMAGE_BLACK_MASK = 64;
// Five consecutive ids, one per column, used in place of the views in VMJ debug mode 2.
constexpr int IMAGE_SEL_TIME_0 = 112;  // to 116

// The common form of the render targets, which BuildTargets adjusts by type. Sizes are held at 1
// or more, so an unset screen size does not ask for an empty target.
stFrameBufferObjectParam BaseParam() {
    stFrameBufferObjectParam p{};
    p.width = std::max(1, SCREEN_RENDER_W);
    p.height = std::max(1, SCREEN_RENDER_H);
    p.pixel_format = GL_RGB;
    p.internal_format = GL_RGB;
    p.wrap_s = p.wrap_t = GL_CLAMP;
    p.min_filter = p.mag_filter = GL_NEAREST;
    p.pixel_type = GL_UNSIGNED_BYTE;
    p.depth = true;
    p.double_buffer = true;
    p.mipmap = false;
    p.extra_color_count = 0;
    p.stencil = false;
    p.multisample = false;
    return p;
}

// The target manager's existence stands for a usable GL; without it no targets are built and
// DrawMerge draws nothing.
bool HasGL() { return clFrameBufferObjectManager::getInstance() != nullptr; }

}  // namespace

// Creates the programs and gives their uniforms starting values by location. The sampler locations
// name texture units, which must agree with the order of the textures passed to DrawQuad. Program
// i takes the i-th shader id from SHADER_MONITOR_3D_LINE_BY_LINE, so those ids have to stay
// consecutive.
void clMonitor3D::stPimpl::BuildPrograms() {
    if (!clShaderManager::getInstance()) return;
    for (int i = 0; i < PROGRAM_COUNT; ++i)
        program[i].reset(new clShader(static_cast<emShaderID>(SHADER_MONITOR_3D_LINE_BY_LINE + i)));
    // Uniforms are written to the bound program and stay with it after the unbind, which is why
    // they can be set once here.
    auto init = [](clShader& s, auto set) {
        s.bind();
        set(s);
        s.unbind();
    };
    init(*program[0], [](clShader& s) {
        s.setUniform1i(0, 0);
        s.setUniform1i(1, 1);
    });
    for (int i = 1; i <= 4; ++i)
        init(*program[i], [i](clShader& s) {
            // Location u samples unit u, one for each of the five columns.
            for (int u = 0; u < 5; ++u) s.setUniform1i(u, u);
            // DrawMerge sets this again to 1 or 2 by slope mode before it draws with program 3 or
            // 4.
            if (i >= 3) s.setUniform1i(5, 1);
        });
    // The depth pass of the NFV type. Locations 1 to 4 hold placeholders that DrawMerge overwrites
    // from the settings on each merge; the sampler at 0 stays.
    init(*program[5], [](clShader& s) {
        s.setUniform1i(0, 0);
        s.setUniform1f(1, 40.0f);
        s.setUniform1f(2, 300.0f);
        s.setUniform1f(3, 1.0f);
        s.setUniform2f(4, 5.0f, 1000000.0f);
    });
    // The lens pass: the picture on unit 0 and the first pass's result on unit 1. Locations 2 to 7
    // are replaced before each draw.
    init(*program[6], [](clShader& s) {
        s.setUniform1i(0, 0);
        s.setUniform1i(1, 1);
        s.setUniform1i(2, 1);
        s.setUniform1i(3, 0);
        s.setUniform1f(4, 300.0f);
        s.setUniform4f(5, 0.0f, 1.0f, 0.0f, 1.0f);
        s.setUniform3f(6, 0.0f, 0.0f, 600.0f);
        s.setUniform1i(7, 0);
    });
}

// Makes the full target once and keeps it, but replaces the views on every call. Views past the
// new count are not touched, so DeleteTargets has to run first when the type changes to one with
// fewer views.
void clMonitor3D::stPimpl::BuildTargets() {
    if (!HasGL()) return;
    const stFrameBufferObjectParam base = BaseParam();
    if (!full) full.reset(new clFrameBufferObject(base));
    stFrameBufferObjectParam p = base;
    int count = GetScreenMax(static_cast<enMonitorType>(live.type));
    switch (live.type) {
        case TYPE_SIDE_BY_SIDE:
            // Each view covers half the screen's width, so a base width of 800 gives targets 400
            // wide.
            p.width = std::max(1, base.width / 2);
            p.min_filter = p.mag_filter = GL_LINEAR;
            break;
        case TYPE_LINE_BY_LINE:
            p.height = std::max(1, base.height / 2);
            break;
        case TYPE_NFV:
            // One view to draw and one target for the merge's first pass, whatever GetScreenMax
            // says.
            count = 2;
            break;
        default:
            break;
    }
    for (int i = 0; i < count && i < VIEW_MAX; ++i) {
        stFrameBufferObjectParam q = p;
        if (live.type == TYPE_NFV && i == 1) q.depth = false;  // receives the first pass
        view[i].reset(new clFrameBufferObject(q));
    }
}

// Unbinds a bound view before releasing it and clears its flag; a flag left set would make BindFBO
// refuse every later bind. The full target is kept.
void clMonitor3D::stPimpl::DeleteTargets() {
    for (int i = VIEW_MAX - 1; i >= 0; --i) {
        if (viewBound[i] && view[i]) view[i]->unbind();
        viewBound[i] = false;
        view[i].reset();
    }
}

// In flat mode any view number leads to the one full target. Otherwise an out-of-range number
// returns null without setting *flag, so callers must test the target before they use the flag.
clFrameBufferObject* clMonitor3D::stPimpl::TargetOf(int v, bool** flag) {
    if (Flat()) {
        *flag = &fullBound;
        return full.get();
    }
    if (v < 0 || v >= TypeViews()) return nullptr;
    *flag = &viewBound[v];
    return view[v].get();
}

bool clMonitor3D::BindFBO(int view) {
    stPimpl& p = *m_p;
    // One target at a time: a second bind fails until the first is unbound.
    if (!p.live.use3D || IsBindAnyFBO()) return false;
    bool* flag = nullptr;
    clFrameBufferObject* t = p.TargetOf(view, &flag);
    if (!t) return false;
    t->bind(false);
    *flag = true;
    return true;
}

// Pass the view given to BindFBO, with the mode unchanged since then. Another number, or a switch
// to or from flat mode, would clear a different flag and leave the first target marked as bound.
bool clMonitor3D::UnbindFBO(int view) {
    stPimpl& p = *m_p;
    if (!p.live.use3D) return false;
    bool* flag = nullptr;
    clFrameBufferObject* t = p.TargetOf(view, &flag);
    if (!t) return false;
    t->unbind();
    *flag = false;
    return true;
}

bool clMonitor3D::IsBindFBO(int view) const {
    const stPimpl& p = *m_p;
    if (p.Flat()) return p.fullBound;
    return view >= 0 && view < VIEW_MAX && p.viewBound[view];
}

// Looks at the flags themselves and not at the mode, so a target bound before a change of settings
// still counts.
bool clMonitor3D::IsBindAnyFBO() const {
    const stPimpl& p = *m_p;
    if (p.fullBound) return true;
    for (bool b : p.viewBound)
        if (b) return true;
    return false;
}

// With 3D off or in flat mode every number gives the full target, which is null until BuildTargets
// has run.
clFrameBufferObject* clMonitor3D::GetFBO(int view) const {
    const stPimpl& p = *m_p;
    if (!p.live.use3D || p.Flat()) return p.full.get();
    return view >= 0 && view < GetScreenMax() ? p.view[view].get() : nullptr;
}

clFrameBufferObject* clMonitor3D::GetActiveFBO() const {
    const int v = GetActiveScreenNo();
    // Tested here because GetFBO ignores the number in flat mode and would return the full target
    // for a negative one.
    return v >= 0 ? GetFBO(v) : nullptr;
}

int clMonitor3D::GetFBOTexture(int view) const {
    const clFrameBufferObject* t = GetFBO(view);
    return t ? static_cast<int>(t->getColorTexture()) : -1;
}

// Unlike GetFBO, this looks at neither the 3D switch nor flat mode and does not fall back to the
// full target.
clFrameBufferObject* clMonitor3D::GetMonitorTypeFBO(int view) const {
    const stPimpl& p = *m_p;
    return view >= 0 && view < GetScreenMax() && view < VIEW_MAX ? p.view[view].get() : nullptr;
}

// --- merge ---------------------------------------------------------------------------

namespace {

// One full-screen quad with the given textures on units 0.., through a
// program or the fixed pipeline.
void DrawQuad(const int* textures, int count, clShader* program) {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    rs->Push();
    stTextureState ts = rs->GetTextureState();
    // Goes through all units, not just count of them, so that textures left on higher units by
    // earlier drawing are switched off.
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) {
        const bool on = u < count && textures[u] > 0;
        // The fixed pipeline combines only unit 0; programs sample what is bound.
        ts[u].enable = on && (program || u == 0);
        ts[u].bind_type = GL_TEXTURE_2D;
        ts[u].bind_id = on ? textures[u] : 0;
    }
    rs->SetTextureState(ts);
    rs->Setup();
    ms->SetRenderMatrix();
    if (program) program->bind();
    clDrawScreen q = clDrawScreen::POLY_DATA;
    q.texture = count > 0 ? textures[0] : 0;
    q.drawVertices();
    if (program) program->unbind();
    rs->Pop();
    rs->Setup();
}

// Returns 0 when there is no manager or no valid handle, which DrawQuad takes as a unit that is
// off.
int ImageTexture(int id, bool loadIfMissing) {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return 0;
    if (!images->isLive(id) && loadIfMissing) images->load(id, true);
    const int h = images->getTextureHandle(id);
    return h > 0 ? h : 0;
}

// GL rejects negative viewport sizes, so they become 0.
void Viewport(int x, int y, int w, int h) { LayoutViewport(x, y, std::max(w, 0), std::max(h, 0)); }

}  // namespace

bool clMonitor3D::DrawMerge() {
    stPimpl& p = *m_p;
    const clConfig* cfg = clConfig::getInstance();
    // This is the return value on every path; it tells whether FINISH_CALL is set, not whether a
    // picture was drawn.
    const bool finish = cfg && cfg->FINISH_CALL;
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms || !HasGL()) return finish;

    GLint saved[4];
    // Kept apart from the pushed render state and put back by hand at the end, as the layouts
    // below change the viewport.
    glGetIntegerv(GL_VIEWPORT, saved);
    rs->Push();
    // Depth, alpha and cull tests are off and depth is not written, so each quad lands whole
    // whatever was drawn before.
    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 0;
    w.b.is_alpha_test = 0;
    w.b.is_depth_test = 0;
    w.b.is_depth_mask = 0;
    w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 1;
    w.depth_func = GL_ALWAYS;
    w.shade_model = GL_FLAT;
    rs->SetWriteState(w);
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 0;
    c.b.is_color_material = 0;
    c.color[0] = c.color[1] = c.color[2] = c.color[3] = 1.0f;
    rs->SetColorState(c);
    rs->SetLighting(false);
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    clMatrix44f ortho;
    // Maps the unit square to the viewport, so the size of a quad is set by the viewport alone.
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms->LoadMatrix(MATRIX_VIEW, ortho);
    ms->LoadIdentity(MATRIX_MODEL);
    ms->LoadIdentity(MATRIX_TEXTURE0);

    // The merge draws into the main buffer, which the 2D layout's size is.
    const int W = SCREEN_W, H = SCREEN_H;
    const stSetting& s = p.live;
    auto tex = [&p](int v) {
        return v >= 0 && v < VIEW_MAX && p.view[v] ? static_cast<int>(p.view[v]->getColorTexture()) : 0;
    };
    if (p.Flat()) {
        if (p.full) {
            const int t = static_cast<int>(p.full->getColorTexture());
            DrawQuad(&t, 1, nullptr);
        }
    } else if (s.type == TYPE_SIDE_BY_SIDE) {
        if (p.view[0] && p.view[1]) {
            // With flip set the left half takes view 1 and the right half view 0.
            const int a = tex(s.flip ? 1 : 0), b = tex(s.flip ? 0 : 1);
            Viewport(0, 0, W / 2, H);
            DrawQuad(&a, 1, nullptr);
            Viewport(W / 2, 0, W / 2, H);
            DrawQuad(&b, 1, nullptr);
        }
    } else if (s.type == TYPE_LINE_BY_LINE) {
        if (p.view[0] && p.view[1]) {
            const int t[2] = {tex(s.flip ? 1 : 0), tex(s.flip ? 0 : 1)};
            Viewport(0, 0, W, H);
            DrawQuad(t, 2, p.program[0].get());
        }
    } else if (s.type >= TYPE_VMJ_RRLLL && s.type <= TYPE_VMJ_R2RMLL2) {
        // Gives, for each of the five columns, the view it shows; the same view may fill several
        // columns.
        int cols[5];
        nsMonitor3D::BaseColumns(s.type, cols);
        int t[5];
        for (int i = 0; i < 5; ++i)
            t[i] = s.vmj.debugMode == 2 ? ImageTexture(IMAGE_SEL_TIME_0 + i, true) : tex(cols[i]);
        int order[5] = {0, 1, 2, 3, 4};
        // The order is worked out on a copy without erase flags, because erasing is applied below
        // to the final positions. With an order of 4,3,2,1,0 and erase[0] set, position 0 turns
        // black and hides t[4], while t[0] still shows at position 4.
        stVMJParam rotate = s.vmj;
        for (bool& e : rotate.erase) e = false;
        nsMonitor3D::SwapColumns(rotate, s.flip, order);
        int sorted[5];
        const int black = ImageTexture(IMAGE_BLACK_MASK, true);
        for (int i = 0; i < 5; ++i) sorted[i] = s.vmj.erase[i] ? black : t[order[i]];
        const bool deg24 = s.vmj.slopeMode == 1;
        switch (s.vmj.debugMode) {
            case 0:
                Viewport(0, 0, W, H);
                DrawQuad(sorted, 5, p.program[deg24 ? 2 : 1].get());
                break;
            case 1:
            case 2:
                for (int i = 0; i < 5; ++i) {
                    // Three cells in one row and two in the other. On a 1200 by 600 screen a cell
                    // is 400 by 300, and i = 4 starts at (400, 300).
                    Viewport(W / 3 * (i % 3), H / 2 * (i / 3), W / 3, H / 2);
                    DrawQuad(&sorted[i], 1, nullptr);
                }
                break;
            case 3:
            case 4: {
                clShader* prog = p.program[s.vmj.debugMode == 3 ? 3 : 4].get();
                Viewport(0, 0, W, H);
                if (prog) {
                    prog->bind();
                    prog->setUniform1i(5, deg24 ? 2 : 1);
                    prog->unbind();
                }
                DrawQuad(sorted, 5, prog);
                break;
            }
            default:  // 5: nothing
                break;
        }
    } else if (s.type == TYPE_NFV && p.view[0] && p.view[1]) {
        const stNFVParam& n = s.nfv;
        const stParallaxParam& set = p.LiveSetOfSwitch();
        clShader* first = p.program[5].get();
        clShader* second = p.program[6].get();
        // The first pass reads view 0's depth and draws into view 1. View 1 must be unbound before
        // the lens pass samples it, since reading a texture that is being drawn to is undefined.
        p.view[1]->bind(false);
        if (first) {
            first->bind();
            first->setUniform1f(1, n.depthFocus);
            first->setUniform1f(2, n.depthMax);
            first->setUniform1f(3, n.depthLevel);
            first->setUniform2f(4, set.conf.nearClip, set.conf.farClip);
            first->unbind();
        }
        const int depth = static_cast<int>(p.view[0]->getDepthTexture());
        DrawQuad(&depth, 1, first);
        p.view[1]->unbind();
        const int pair[2] = {static_cast<int>(p.view[0]->getColorTexture()),
                             static_cast<int>(p.view[1]->getColorTexture())};
        // Needs the first pass's result in view 1. Without the program it draws nothing.
        auto lens = [&](int debug) {
            if (!second) return;
            second->bind();
            second->setUniform1i(2, n.calcLoop);
            second->setUniform1i(3, n.adjust ? 1 : 0);
            second->setUniform1f(4, n.depthMax);
            second->setUniform4f(5, n.lensSlant, n.lensPitch, n.lensShiftX, n.lensFocus);
            second->setUniform3f(6, set.conf.offsetX, set.conf.offsetY, set.conf.monitorLength);
            second->setUniform1i(7, debug);
            second->unbind();
            DrawQuad(pair, 2, second);
        };
        const int d = n.debugMode;
        if (d == 0 || d == 2 || d == 3 || d == 4 || d == 9) {
            // Modes 0, 2, 3, 4 and 9 become shader modes 0 to 4. The split modes 6 to 8 below
            // reach shader modes 1 to 3 through d - 5.
            lens(d == 0 ? 0 : d == 2 ? 1 : d == 3 ? 2 : d == 4 ? 3 : 4);
        } else if (d == 1) {
            DrawQuad(&depth, 1, nullptr);
        } else if (d >= 5 && d <= 8) {
            ms->PushMatrix(MATRIX_TEXTURE0);
            clMatrix44f half;
            // Halves the horizontal texture coordinate, so the left viewport spans 0 to 0.5.
            // Element 12 later adds 0.5, and the right one spans 0.5 to 1: the two halves join
            // into one picture, plain on the left and depth or lens output on the right.
            half.data()[0] = 0.5f;
            ms->LoadMatrix(MATRIX_TEXTURE0, half);
            Viewport(0, 0, W / 2, H);
            DrawQuad(&pair[0], 1, nullptr);
            half.data()[12] = 0.5f;
            ms->LoadMatrix(MATRIX_TEXTURE0, half);
            Viewport(W / 2, 0, W / 2, H);
            if (d == 5)
                DrawQuad(&depth, 1, nullptr);
            else
                lens(d - 5);
            ms->PopMatrix(MATRIX_TEXTURE0);
        }
        // 10: the first pass only.
    }

    // Undoes the PushAll and the state Push made before the first quad; an early return between
    // them would leave both stacks one level too deep.
    ms->PopAll();
    ms->SetRenderMatrix();
    rs->Pop();
    rs->Setup();
    glViewport(saved[0], saved[1], saved[2], saved[3]);
    // Blocks until GL has carried out the commands issued so far.
    if (finish) glFinish();
    return finish;
}
