// Model containers: a damaged file is refused by the container check, and
// every view of one it accepts stays inside the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "draw/ModelFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader hands the container its own copy of the file.
    std::vector<char> file(data, data + size);
    const MDLRoot root = OpenModelContainer(file.data(), static_cast<unsigned>(file.size()));
    if (!root) return 0;
    for (int i = 0; i < root.materialCount(); ++i) (void)root.material(i).diffuseTexture();
    for (int i = 0; i < root.textureCount(); ++i)
        if (const char* name = root.textureName(i)) (void)std::strlen(name);
    for (int i = 0; i < root.namedNodeCount(); ++i) (void)root.namedNode(i).node();
    for (int i = 0; i < root.boneLinkCount(); ++i) (void)root.boneLink(i).boneId();
    // The tree without recursion, with a budget: a chain may be long.
    std::vector<MDLNode> stack;
    for (int i = 0; i < root.rootNodeCount(); ++i) stack.push_back(root.rootNode(i));
    for (int budget = 100000; !stack.empty() && budget > 0; --budget) {
        const MDLNode n = stack.back();
        stack.pop_back();
        if (!n) continue;
        for (int m = 0; m < n.meshCount(); ++m) {
            const MDLMesh mesh = n.mesh(m);
            if (!mesh) continue;
            const float* p = mesh.positions();
            const uint16_t* idx = mesh.indices();
            if (p && mesh.vertexCount() > 0) (void)p[3 * mesh.vertexCount() - 1];
            if (idx && mesh.triangleCount() > 0) (void)idx[3 * mesh.triangleCount() - 1];
        }
        const int children = n.childCount();
        for (int c = 0; c < children && c < 64; ++c) stack.push_back(n.child(c));
    }
    return 0;
}
