// The effect hub at the game's render size (1120 x 630 in a 1360 x 768
// window): the CPU submission of one frame's BeginScene .. DrawFrameBuffer
// with every composite flag on and with all off (no glFinish, GL calls a
// counter), the same with glFinish beside it (llvmpipe is not the cabinet's
// card), and the hub's Update with 200 tone rows and a boost running.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/EffectManager.h"
#include "race_draw/ToneMapping.h"
#include "system/ProgramEntry.h"

namespace {

// Provides the GL objects and data files that both benchmarks here share, but no hub: each
// benchmark constructs its own clEffectManager on top of this bed. Get builds the bed at the first
// call, and m_ok tells whether it succeeded. For the frame benchmark, Flags sets the hub's
// composite switches once, then Frame loads the camera, draws the scene and composites it to the
// window. The update benchmark needs the bed for the tone rows written here, which the hub reads
// for its course.
struct stBed {
    stBed() {
        if (!clBenchContext::Get().ok()) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rg_effectbench_XXXXXX";
        char* dir = nsTest::ScratchDtemp(&pattern[0]);
        if (!dir) return;
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu",
                              "model/effect", "csv/effect"})
            if (!nsMkdata::Write(w, dir, error)) return;
        // 200 tone rows of 2 points each along the course.
        std::string t = "<<tone-mapping>>\nKey,Param\nEnable,1\n";
        // Row r covers points 2r and 2r + 1: row 0 is 0 to 1, row 199 is 398 to 399, so the rows
        // join without a gap.
        for (int r = 0; r < 200; ++r)
            t += "<<data>>\nStartPoint," + std::to_string(2 * r) + "\nEndPoint," + std::to_string(2 * r + 1) +
                 "\nRate,0.7\nInCounter,0.1\nOutCounter,-0.05\nFocusOut,8\nFocusWait,60\nFocusReverse,120\n"
                 "<<end-data>>\n";
        t += "<<end-tone-mapping>>\n<<bloom>>\nKey,Param1\nEnable,1\n<<end-bloom>>\n";
        // Course 1 is Chicago, the course both benchmarks construct their hub for; with another
        // number the 200 rows would not reach them.
        if (!nsMkdata::WriteDataFile(dir, CourseEffectFile(1), t, error)) return;
        if (getcwd(m_cwd, sizeof m_cwd) == nullptr || chdir(dir) != 0) return;
        SCREEN_W = 1360, SCREEN_H = 768, SCREEN_RENDER_W = 1120, SCREEN_RENDER_H = 630;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        m_config.reset(new clConfig);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_dm.reset(new clDrawManager);
        m_targets.reset(new clFrameBufferObjectManager);
        m_shaders.reset(new clShaderManager);
        nsEffectHooks::Install();
        m_ok = true;
    }
    ~stBed() {
        m_shaders.reset();
        m_targets.reset();
        m_dm.reset();
        // Destroyed after the draw manager and before the matrix stack, the reverse of the
        // constructor's order.
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        if (!m_dir.empty()) {
            if (m_cwd[0] && chdir(m_cwd) != 0) m_cwd[0] = 0;
            boost::system::error_code ec;
            boost::filesystem::remove_all(m_dir, ec);
        }
    }
    static stBed& Get() {
        static stBed s_bed;
        return s_bed;
    }

    // Runs at the start of each Frame, so a frame does not depend on matrices the one before left
    // behind.
    void Camera() {
        clMatrix44f p;
        CreatePerspectiveMatrix(&p, 53.0f, 1120.0f / 630.0f, 5.0f, 1000000.0f);
        m_ms->LoadMatrix(MATRIX_PROJECTION, p);
        m_ms->LoadIdentity(MATRIX_VIEW);
        m_ms->LoadIdentity(MATRIX_MODEL);
        m_ms->SetRenderMatrix();
    }

    bool m_ok = false;
    std::string m_dir;
    char m_cwd[4096] = {};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clShaderManager> m_shaders;
};

// The composite flags of a mask (8 DOF, 4 bloom, 2 tone, 1 blur); 16 adds the lens flare.
void Flags(clEffectManager& h, int mask) {
    // Each bit is tested alone, so masks combine freely: 4 gives bloom only, 12 gives DOF and
    // bloom, 31 gives everything.
    h.m_nitro_dof = mask & 8;
    h.m_bloom_enable = mask & 4;
    h.m_lens_flare_enable = mask & 16;
    h.SetToneMapParameter(mask & 2);
    h.GetToneMapping()->SetRate(mask & 2 ? 0.6f : 1.0f);
    // Reads the whole parameter set, changes BlurRate and writes it back, so the other fields keep
    // their values.
    stNitroEffectParam n = h.GetNitroEffectParam(false);
    n.BlurRate = 1.0f;
    h.SetNitroEffectParam(n, false);
    h.SetBlurParameter(mask & 1 ? 1.0f : 0.0f, 0.6f);
    h.SetPostEffectEnable(true);
}

void Frame(stBed& bed, clEffectManager& h) {
    bed.Camera();
    h.BeginScene();
    h.DrawParticle();
    h.EndScene();
    // The scene was drawn at 1120 x 630; the viewport is opened to the full window before the
    // composite is drawn.
    glViewport(0, 0, 1360, 768);
    h.DrawFrameBuffer();
}

// arg 0: the flags (31 all on, 0 all off); arg 1: glFinish after each frame.
void BM_EffectFrame(benchmark::State& state) {
    stBed& bed = stBed::Get();
    if (!bed.m_ok) {
        state.SkipWithError("no GL bed");
        return;
    }
    const int mask = static_cast<int>(state.range(0));
    const bool finish = state.range(1) != 0;
    clEffectManager h(GAME_COURSE_CHICAGO);
    Flags(h, mask);
    // Four untimed frames get first-use work out of the way, and the glFinish after them drains
    // the queue before anything is counted.
    for (int i = 0; i < 4; ++i) Frame(bed, h);
    glFinish();
    // One frame is recorded ahead of the timed loop, so the recorder's own cost stays out of the
    // measured time.
    nsGLRecorder::Start();
    Frame(bed, h);
    nsGLRecorder::Stop();
    state.counters["gl_calls"] = static_cast<double>(nsGLRecorder::Calls().size());
    nsGLRecorder::Clear();
    glFinish();
    for (auto _ : state) {
        // Point -1 lies in none of the tone rows, whose points run from 0 to 399.
        h.Update(-1, clVector3f(0, 0, 1));
        // Sets the blur again after Update, so that each frame is drawn with the blur the mask
        // asks for, whatever Update did to it.
        h.SetBlurParameter(mask & 1 ? 1.0f : 0.0f, 0.6f);
        Frame(bed, h);
        // Without this the loop times the handing over of commands; with it, each pass also waits
        // until the frame is rendered.
        if (finish) glFinish();
    }
    glFinish();
    state.counters["composite"] = h.GetLastCompositeIndex();
}
// All on and all off run both ways; the single effects run only with glFinish, where their
// rendering cost shows.
BENCHMARK(BM_EffectFrame)
    ->ArgNames({"flags", "finish"})
    ->Args({0, 0})
    ->Args({31, 0})
    ->Args({0, 1})
    ->Args({31, 1})
    ->Args({8, 1})
    ->Args({4, 1})
    ->Args({2, 1})
    ->Args({1, 1})
    ->Args({16, 1})
    ->Unit(benchmark::kMicrosecond);

// The hub's frame step over 200 tone rows while a boost runs: no GL call.
void BM_EffectUpdate(benchmark::State& state) {
    stBed& bed = stBed::Get();
    if (!bed.m_ok) {
        state.SkipWithError("no GL bed");
        return;
    }
    clEffectManager h(GAME_COURSE_CHICAGO);
    // No return is needed: once an error is set, the timed loop below runs zero passes.
    if (h.GetToneRows().size() != 200) state.SkipWithError("tone rows not read");
    int point = 0;
    for (auto _ : state) {
        h.SetNitroFlag(true);
        h.Update(point, clVector3f(0, 0, 1));
        // The rows end at point 399, so 20 of every 420 steps lie beyond the last row and the step
        // without a row is timed too.
        point = (point + 1) % 420;
        // Ends the boost once its counter passes 400; the next pass sets the flag again before
        // Update, so the run goes through both the start and the end of a boost.
        if (h.GetNitroCounter() > 400) h.SetNitroFlag(false);
    }
    state.counters["rows"] = static_cast<double>(h.GetToneRows().size());
}
BENCHMARK(BM_EffectUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
