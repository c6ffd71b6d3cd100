// CPU cost of a HUD-sized 2D frame: 400 sprites over 24 pictures at a few
// depths registered, sorted and drawn in batches (items = sprites, so the
// rate reads as sprites per second of CPU), with the frame's draw calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ShaderManager.h"
#include "common/SpriteEntry.h"
#include "common/SpriteManager.h"
#include "draw/QVTexture.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"
#include "system/ProgramEntry.h"

namespace {

// Prepares a scratch data directory, enters it, fills one array of sprites and times the same
// begin, entry, end and draw sequence over that array. Two untimed frames come before the timed
// loop: one that brings in the pictures, and one under the GL recorder that gives the draw call
// count. The rendering objects live in an inner block, so they are gone before the old working
// directory is restored and the scratch one is deleted.
constexpr int kSprites = 400, kPictures = 24, kFirstPicture = 300;

void Frame(clSpriteManager& m, clSpriteEntry* sprites) {
    m.begin();
    for (int i = 0; i < kSprites; ++i) m.entry(sprites[i]);
    m.end();
    m.draw(0, 0, 0, 0);
}

void BM_HudFrame(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    char dir[] = "/tmp/spritebenchXXXXXX";
    if (!nsTest::ScratchDtemp(dir)) {
        state.SkipWithError("no temp dir");
        return;
    }
    std::string error;
    nsMkdata::Write("shader/resource", dir, error);
    nsMkdata::Write("sprite/shader", dir, error);
    for (int i = 0; i < kPictures; ++i) nsMkdata::WriteSpritePicture(dir, kFirstPicture + i, error);
    char old[4096];
    // The old directory is kept because the process changes into the scratch one, where the shader
    // and picture data were just written. The way back is needed before that tree can be removed.
    if (!getcwd(old, sizeof old) || chdir(dir) != 0) {
        state.SkipWithError("no working directory");
        return;
    }
    SCREEN_W = 1360;
    SCREEN_H = 768;
    {
        clRenderState rs;
        clMatrixStack ms;
        qvCreateTextureControler();
        clShaderManager shaders;
        std::unique_ptr<clImageResourceManager> images(
            clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        clSpriteManager m(512);
        std::unique_ptr<clSpriteEntry[]> sprites(new clSpriteEntry[kSprites]);
        for (int i = 0; i < kSprites; ++i) {
            clSpriteEntry& e = sprites[i];
            // Runs of a few sprites of one picture, as digits and gauges are.
            e.image = kFirstPicture + (i / 5) % kPictures;
            // The two strides scatter the sprites over the screen without random numbers, so each
            // run draws the same layout. Sprite 36 lands at x = 1332 % 1300 = 32 and y = 1908 %
            // 700 = 508.
            e.setPosition(static_cast<float>((i * 37) % 1300), static_cast<float>((i * 53) % 700));
            // Four picture runs of five share a depth: sprites 0 to 19 get 0, 20 to 39 get 1, and
            // sprite 80 starts again at 0.
            e.depth = static_cast<float>((i / 20) % 4);  // runs stay together after the sort
            e.rotate = (i % 7 == 0) ? 0.3f : 0.0f;
            e.applied = false;
        }
        Frame(m, sprites.get());  // loads the pictures
        // Recording covers the second frame only, so loading work from the first is not counted,
        // and it ends before the timed loop so that it adds nothing there.
        nsGLRecorder::Start();
        Frame(m, sprites.get());
        const double calls = nsGLRecorder::Count("glDrawArrays");
        nsGLRecorder::Stop();
        nsGLRecorder::Clear();
        for (auto _ : state) {
            Frame(m, sprites.get());
            // Waits for the GL commands inside the timed part, so one frame's work cannot pile up
            // behind the next.
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * kSprites);
        state.counters["draw_calls_per_frame"] = calls;
        m.begin();
        m.end();
        // Released by hand: left to the closing brace, the image manager would be destroyed after
        // the texture controller.
        images.reset();
        qvDestoryTextureControler();
    }
    if (chdir(old) != 0) state.SkipWithError("cwd lost");
    boost::filesystem::remove_all(dir);
}

BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
