// clMonitor3DMeshManager: the depth pass of alpha meshes. The lens monitor
// type turns one view's depth into its picture, so the translucent meshes that
// model drawing draws last without depth writes are collected as they are
// queued and, when the race scene asks, drawn once more into depth only
// (texels with alpha above 0.2). Additive meshes are counted but never drawn.
#pragma once

#include "common/Singleton.h"

class clDrawMesh;
class clShader;

class clMonitor3DMeshManager : public teSingleton<clMonitor3DMeshManager> {
public:
    enum { QUEUE_MAX = 1024 };
    struct stEntry {
        clDrawMesh* mesh = nullptr;  // not owned
        float modelView[16];         // composed view x model when added
        float matrix3[16];           // stack 3 when added
        float color[4] = {1, 1, 1, 1};
        unsigned char drawFlag = 0;  // the draw manager's mirror flag when added
        unsigned long materialMask = 0;
    };

    clMonitor3DMeshManager();  // builds the depth program when the shader manager exists
    ~clMonitor3DMeshManager();
    clMonitor3DMeshManager(const clMonitor3DMeshManager&) = delete;
    clMonitor3DMeshManager& operator=(const clMonitor3DMeshManager&) = delete;

    // A full queue ignores the mesh.
    void AddAlphaMesh(clDrawMesh* mesh, float alpha, unsigned long mask);
    void ClearAlphaMesh();
    // Draws queue A into depth only, then empties both queues. Needs GL.
    void DrawDepth();

    int GetAlphaCount() const { return m_count[0]; }
    int GetAddCount() const { return m_count[1]; }
    const stEntry& GetAlphaEntry(int i) const { return m_queue[0][i]; }

private:
    stEntry m_queue[2][QUEUE_MAX];
    int m_count[2] = {0, 0};
    clShader* m_program = nullptr;
};
