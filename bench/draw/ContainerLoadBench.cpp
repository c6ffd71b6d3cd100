// Container check and pooling throughput, in bytes of model or motion file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "draw/Model.h"
#include "draw/MotionFormat.h"
#include "mkdata/ModelContainer.h"

namespace {
using namespace nsMkdata;

// A course-sized model: many nodes, each a long strip.
std::string BigModel(int nodes, int segments) {
    stModelDesc d;
    d.materials.resize(1);
    for (int i = 0; i < nodes; ++i) {
        stNodeDesc n;
        n.name = "node" + std::to_string(i);
        n.named = n.motion = true;
        // Material index 0 refers to the single entry made above.
        n.meshes.push_back(StripMesh(10.0f, 100.0f, segments, 0));
        d.nodes.push_back(n);
        // Every later node hangs below node 0, the only root, so 16 nodes make a two-level tree
        // with 15 children. Node 0 is already in the list when the first child is added.
        if (i > 0) d.nodes[0].children.push_back(i);
    }
    d.roots = {0};
    return WriteModelContainer(d);
}

void BM_OpenModelContainer(benchmark::State& state) {
    // Built once before the loop, so the timed part holds the opening alone. The byte rate uses
    // the size of this whole file.
    const std::string file = BigModel(static_cast<int>(state.range(0)), 200);
    for (auto _ : state) {
        MDLRoot root = OpenModelContainer(file.data(), static_cast<unsigned>(file.size()));
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_OpenModelContainer)->Arg(16)->Arg(256);

// Walking every child of one wide node: the cost per child stays flat as the
// node grows.
void BM_WalkWideNode(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    stModelDesc d;
    // One extra node for the parent: node 0 is the root and nodes 1 to n are its children.
    d.nodes.resize(n + 1);
    for (int i = 1; i <= n; ++i) d.nodes[0].children.push_back(i);
    d.roots = {0};
    const std::string file = WriteModelContainer(d);
    const MDLRoot root = OpenModelContainer(file.data(), static_cast<unsigned>(file.size()));
    for (auto _ : state) {
        const MDLNode node = root.rootNode(0);
        uint32_t sum = 0;
        // The child count is read again on each pass, so its cost is part of the walk. The sum
        // gives the compiler a result it must keep, and being unsigned it may wrap without harm.
        for (int i = 0; i < node.childCount(); ++i) sum += node.child(i).offset();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
// Both sizes report children per second, so a lookup that scanned the list from its start would
// show as a much lower rate at 20000.
BENCHMARK(BM_WalkWideNode)->Arg(1000)->Arg(20000);

void BM_PoolLoadAndFree(benchmark::State& state) {
    const std::string file = BigModel(64, 200);
    for (auto _ : state) {
        // Each pass hands load a new heap copy and does not delete it here, so the allocation and
        // the copy are part of the measured time.
        char* buffer = new char[file.size()];
        std::memcpy(buffer, file.data(), file.size());
        clModel::load("bench.bin", buffer, static_cast<unsigned>(file.size()));
        // The name must match the one given to load, as it is the only handle this loop has on the
        // model.
        clModel::free("bench.bin");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_PoolLoadAndFree);

void BM_OpenMotionContainer(benchmark::State& state) {
    stMotionDesc d;
    d.endFrame = 600;
    for (int i = 0; i < 64; ++i) {
        stMotionNodeDesc n;
        n.name = "node" + std::to_string(i);
        // Every track gets a key on each even frame from 0 to 600, which is 301 keys, the last one
        // on the end frame. Values cycle through k % 7, so frame 16 holds 2.
        for (auto& t : n.tracks)
            for (int k = 0; k <= 600; k += 2) t.push_back({static_cast<float>(k), static_cast<float>(k % 7)});
        d.nodes.push_back(n);
    }
    const std::string file = WriteMotionContainer(d);
    for (auto _ : state) {
        MTNRoot root = OpenMotionContainer(file.data(), static_cast<unsigned>(file.size()));
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_OpenMotionContainer);

}  // namespace

BENCHMARK_MAIN();
