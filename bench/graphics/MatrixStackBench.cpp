// Upload cost of the matrix stacks per drawn object: push the model matrix,
// multiply the object's world matrix, SetRenderMatrix, pop.
#include <benchmark/benchmark.h>

#include "BenchContext.h"
#include "graphics/MatrixStack.h"

namespace {

// Times three uses of the matrix stack: a model matrix that moves for each object, an upload with
// nothing changed since the last one, and a model-view product composed and read back. Each
// benchmark builds its own stack. The two that upload are skipped without a display, while the
// third runs without that check.
void BM_ObjectUpload(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    clMatrixStack ms;
    clMatrix44f proj, view, world;
    CreatePerspectiveMatrix(&proj, 60, 16.0f / 9.0f, 0.1f, 1000);
    CreateLookAtMatrix(&view, 0, 2, 10, 0, 0, 0, 0, 1, 0);
    ms.LoadMatrix(MATRIX_PROJECTION, proj);
    ms.LoadMatrix(MATRIX_VIEW, view);
    ms.LoadIdentity(MATRIX_MODEL);
    float x = 0;
    for (auto _ : state) {
        // A new x each pass keeps the world matrix from repeating the one before it, so this does
        // not become the unchanged case.
        world[12] = x += 0.001f;
        ms.PushMatrix(MATRIX_MODEL);
        ms.MultMatrix(MATRIX_MODEL, world);
        ms.SetRenderMatrix();
        ms.PopMatrix(MATRIX_MODEL);
    }
}

void BM_UnchangedUpload(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    clMatrixStack ms;
    // The first upload happens before timing, so each timed call follows one with the same
    // matrices.
    ms.SetRenderMatrix();
    for (auto _ : state) ms.SetRenderMatrix();
}

void BM_ComposedModelView(benchmark::State& state) {
    clMatrixStack ms;
    clMatrix44f m;
    m[12] = 1;
    ms.LoadMatrix(MATRIX_VIEW, m);
    for (auto _ : state) {
        ms.MultMatrix(MATRIX_MODEL, m);
        benchmark::DoNotOptimize(ms.GetMatrix(MATRIX_MODELVIEW));
        // Without this reset the x translation would grow by 1 each pass.
        ms.LoadIdentity(MATRIX_MODEL);
    }
}

}  // namespace

BENCHMARK(BM_ObjectUpload);
BENCHMARK(BM_UnchangedUpload);
BENCHMARK(BM_ComposedModelView);
BENCHMARK_MAIN();
