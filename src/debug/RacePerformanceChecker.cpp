/*
 * Reads the monitor's last-frame timers, in seconds, for two displays. The checker folds them into
 * its statistics, still in seconds, and leaves out frames around a drop in free video memory; its
 * file output reads the monitor afresh instead of those statistics. The bar works in two stages:
 * Update stores milliseconds, and Draw turns the stored values into quads, with the matrices and
 * render state saved before and restored after.
 */
#include "debug/RacePerformanceChecker.h"

#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/AppSystem.h"
#include "system/PerformanceMonitor.h"

namespace {

struct stEntry {
    const char* name;
    int timer;
};
// The position here is also the index into min, max and sum, while the second value is the
// monitor's timer number. The two differ: entry 3, SWAP, is timer 4.
const stEntry kEntries[clRacePerformanceChecker::ENTRY_MAX] = {
    {"TOTAL        ", 0},  {"JOB          ", 1},  {"DRAW         ", 2},  {"SWAP         ", 4},
    {"APPDRAW      ", 49}, {"SHADOW       ", 50}, {"MAP DRAW ALL ", 51}, {"MAP DRAW ALP ", 52},
    {"CAR DRAW OPA ", 53}, {"CAR DRAW ALP ", 54}, {"BLACK MARK   ", 55}, {"CAR EFF DRAW ", 56},
    {"DRAW PARTI   ", 57}, {"EFF END SC   ", 58}, {"EFF DRAW BUF ", 59}, {"CONS DRAW    ", 60},
    {"OTHER CAR    ", 61}, {"OBJECT       ", 62}, {"SPR DRAW     ", 28}, {"GF           ", 63},
    {"AUDIO        ", 24}, {"AUDIO N      ", 22}, {"AUDIO E      ", 23}, {"FBO          ", 25},
};

// The monitor's last-frame time of a timer in seconds; 0 without the monitor.
double Timer(int id) {
    const clPerformanceMonitor* pm = clPerformanceMonitor::getInstance();
    return pm ? pm->getLast(id) : 0.0;
}

}  // namespace

// The three arrays have no initialisers, so Reset must fill them before Update compares against
// them.
clRacePerformanceChecker::clRacePerformanceChecker() : m_p(new stPimpl) { Reset(); }
clRacePerformanceChecker::~clRacePerformanceChecker() = default;

const char* clRacePerformanceChecker::EntryName(int entry) {
    return entry >= 0 && entry < ENTRY_MAX ? kEntries[entry].name : "";
}
int clRacePerformanceChecker::EntryTimer(int entry) {
    return entry >= 0 && entry < ENTRY_MAX ? kEntries[entry].timer : -1;
}

void clRacePerformanceChecker::Reset() {
    stPimpl& p = *m_p;
    p.frames = 0;
    for (int i = 0; i < ENTRY_MAX; ++i) {
        // Far above a real frame time in seconds, so the first counted frame replaces it; while
        // frames is 0 it is still 9999.
        p.min[i] = 9999.0f;
        p.max[i] = 0.0f;
        p.sum[i] = 0.0f;
    }
}

void clRacePerformanceChecker::Update() {
    stPimpl& p = *m_p;
    const clAppSystem* app = clAppSystem::getInstance();
    // Readings of 500, 480, 480, 480 drop the second frame (480 < 500) and the third (now 480,
    // before 500), and the fourth counts again.
    const int vram = app ? app->getVRamFree() : -1;
    // A load took video memory in this or the last frame: its times are not the race's.
    const bool loaded = p.vram_now < p.vram_before || vram < p.vram_now;
    // Shifted before the return, so that a skipped frame moves the window on too; otherwise one
    // lasting drop would keep every later frame out.
    p.vram_before = p.vram_now;
    p.vram_now = vram;
    // Timer also gives 0 without the monitor, so such frames cannot pull the minima down to 0.
    if (loaded || Timer(0) <= 0.0) return;
    ++p.frames;
    for (int i = 0; i < ENTRY_MAX; ++i) {
        const float v = static_cast<float>(Timer(kEntries[i].timer));
        if (v < p.min[i]) p.min[i] = v;
        if (v > p.max[i]) p.max[i] = v;
        p.sum[i] += v;
    }
}

void clRacePerformanceChecker::DispFile(FILE* file) const {
    if (!file) return;
    for (const stEntry& e : kEntries)
        std::fprintf(file, "NAME [%s] CURRENT [%3.4f ms] \n", e.name, Timer(e.timer) * 1000.0);
}

clRacePerformanceBar::clRacePerformanceBar() : m_p(new stPimpl) {}
clRacePerformanceBar::~clRacePerformanceBar() = default;

void clRacePerformanceBar::SetDrawFlag(bool total, bool map) {
    m_p->flags = static_cast<unsigned char>((total ? 1 : 0) | (map ? 2 : 0));
}

void clRacePerformanceBar::Update() {
    stPimpl& p = *m_p;
    // With both bars off the stored times keep their last values; with either on, both are
    // refreshed.
    if (!p.flags) return;
    p.total_ms = static_cast<float>(Timer(PERF_TOTAL) * 1000.0);
    p.map_ms = static_cast<float>((Timer(PERF_MAP_DRAW_ALL) + Timer(PERF_MAP_DRAW_ALP)) * 1000.0);
}

namespace {

void Quad(float x0, float x1, float bottom, float top) {
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(x0, bottom);
    glVertex2f(x0, top);
    glVertex2f(x1, bottom);
    glVertex2f(x1, top);
    glEnd();
}

}  // namespace

void clRacePerformanceBar::Draw() const {
    const stPimpl& p = *m_p;
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!p.flags || !ms || !rs) return;
    const float W = static_cast<float>(SCREEN_W), H = static_cast<float>(SCREEN_H);
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    // The bounds 0, W, H, 0 put y 0 at the top, so a bar's bottom has the larger y. The matrix
    // goes into the view slot while projection and model stay identity.
    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, W, H, 0);
    ms->LoadMatrix(MATRIX_VIEW, ortho);
    ms->LoadIdentity(MATRIX_MODEL);
    ms->SetRenderMatrix();

    rs->Push();
    stWriteState w = rs->GetWriteState();
    stColorState c = rs->GetColorState();
    stLightState l = rs->GetLightState();
    stTextureState t = rs->GetTextureState();
    // Without culling, depth test, lighting and textures the quads lie flat over the scene in
    // their plain colour; blending lets the half-transparent background show it.
    w.b.is_cull = 0;
    w.b.is_depth_test = 0;
    w.b.is_alpha_test = 0;
    c.b.is_color_blend = 1;
    c.b.is_color_material = 0;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    l.b.is_lighting = 0;
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) t[u].enable = 0;
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetLightState(l);
    rs->SetTextureState(t);
    rs->Setup();

    const clAppSystem* app = clAppSystem::getInstance();
    const float frameMs = (app ? app->getFrameSec() : 1.0f / 60.0f) * 1000.0f;
    // At least 18 pixels between the 15-pixel bars keeps a gap of 3. With W 1280 the step is 38.4,
    // so the total bar starts at x 1216 and the map bar at 1177.6.
    const float step = 0.03f * W < 18.0f ? 18.0f : 0.03f * W;
    const float bottom = 0.65f * H, top = 0.1f * H, full = 0.55f * H;
    for (int i = 0; i < 2; ++i) {
        if (!(p.flags & (1 << i))) continue;
        const float value = i == 0 ? p.total_ms : p.map_ms;
        const float lower = i == 0 ? TOTAL_LOWER : MAP_LOWER, upper = i == 0 ? TOTAL_UPPER : MAP_UPPER;
        const float x0 = 0.95f * W - i * step, x1 = x0 + 15.0f;
        glColor4f(0.2f, 0.2f, 0.2f, 0.5f);
        Quad(x0, x1, bottom, top);
        // Red is tested first because a value past upper is past lower too: a total of 17 ms is
        // yellow, 19 ms red.
        if (value >= upper)
            glColor4f(0.6f, 0.2f, 0.2f, 1.0f);
        else if (value >= lower)
            glColor4f(0.6f, 0.6f, 0.2f, 1.0f);
        else
            glColor4f(0.2f, 0.2f, 0.6f, 1.0f);
        // With H 720 full is 396 pixels, so half a frame time fills 198 of them upwards from the
        // bottom.
        Quad(x0, x1, bottom, bottom - full * value / frameMs);
    }
    rs->Pop();
    rs->Setup();
    ms->PopAll();
    ms->SetRenderMatrix();
}
