// clMeshVBO: a mesh that collects positions, normals, colours, texture
// coordinates of up to eight units and 16-bit indices on the client side,
// uploads them once into one array buffer (plus an element buffer), and draws
// them through the fixed-function client arrays.
//
// The client arrays are not torn down between meshes: g_mesh_attribute holds
// the mask whose arrays are enabled now, setup() changes only what differs,
// and the drawing code calls forcibly_cancel() once per object or pass.
#pragma once

#include <memory>
#include <vector>

#include "graphics/mesh/MeshInterface.h"

enum : unsigned long {
    MESH_ATTR_VERTEX = 0x1,
    MESH_ATTR_NORMAL = 0x2,
    MESH_ATTR_COLOR = 0x4,
    MESH_ATTR_INDEX = 0x8,
    MESH_ATTR_TEXTURE0 = 0x20,  // unit u: MESH_ATTR_TEXTURE0 << u, u = 0..7
};

// The mask whose client arrays are enabled in GL now (0: none).
extern unsigned long g_mesh_attribute;

class clMeshVBO : public clMeshInterface {
public:
    enum { TEXTURE_UNITS = 8 };

    // One primitive: a run of elements drawn with one GL mode.
    struct clList {
        int kind;
        unsigned mode;
        int first;
        int count;
        std::vector<int> multiStarts;
        std::vector<int> multiCounts;
        int multiCount = 0;
    };

    clMeshVBO();
    ~clMeshVBO() override;
    clMeshVBO(const clMeshVBO&) = delete;
    clMeshVBO& operator=(const clMeshVBO&) = delete;

    bool setAttribute(unsigned long mask) override;
    bool setUsage(unsigned int usage);

    bool setVertexList(clVector3* v, int n) override;
    bool setVertexList(clVector3* v, int vertexCount, unsigned short* idx, int n);
    bool setNormalList(clVector3* v, int n) override;
    bool setNormalList(clVector3* v, int vertexCount, unsigned short* idx, int n);
    bool setIndexList(unsigned short* idx, int n) override;
    bool setColorList(clVector3* c, int n) override;
    bool setColorList(clColorRGBA* c, int n) override;
    bool setColorList(clColorRGBA* c, int colorCount, unsigned short* idx, int n);
    bool setTextureList(int unit, clVector2* t, int n) override;
    bool setTextureList(int unit, clVector3* t, int n);
    bool setTextureList(int unit, clVector4* t, int n);
    bool setTextureList(int unit, clVector2* t, int count, unsigned short* idx, int n);
    bool setTextureList(int unit, clVector3* t, int count, unsigned short* idx, int n);
    bool setTextureList(int unit, clVector4* t, int count, unsigned short* idx, int n);

    bool addPrimitive(int kind, int count) override;
    bool addPrimitive(int kind, int* counts, int n) override;

    bool transfer(bool freeLists) override;
    bool transfer2(unsigned long mask, int n);
    bool transferArrays();
    bool transferArraysStride();
    bool transferElements();
    bool transferElementsStride();

    bool setup() override;
    bool cancel() override;
    bool setupShadow();
    bool cancelShadow();
    bool draw() override;
    bool draw(int maxCount);

    static void forcibly_cancel();
    static void partial_setup(unsigned long mask);
    static void partial_cancel(unsigned long mask);

    void init();
    bool freeList();
    void clear();

    // The client-side lists, for owners that edit them before transfer2.
    std::vector<clVector3>& getVertexList();
    std::vector<clVector3>& getNormalList();
    std::vector<unsigned short>& getIndexList();
    std::vector<unsigned char>& getColorList();  // colour size bytes per vertex
    std::vector<float>& getTextureList(int unit);
    unsigned long getAttribute() const;
    int getPrimitiveCount() const;
    int getElementTotal() const;
    const clList* getPrimitive(int i) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
