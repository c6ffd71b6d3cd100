// clDrawPrimitiveList: the debug display of the course road. Each frame the
// owner clears it, enters the road quads it shows (each refined into a 4 x 4
// grid) and draws them in one textured batch.
#pragma once

#include <vector>

#include "common/Singleton.h"
#include "common/Vector.h"

class clDrawPrimitiveList : public teSingleton<clDrawPrimitiveList> {
public:
    struct stVertex {
        float x, y, z, u, v;
    };

    explicit clDrawPrimitiveList(int capacity);  // reserves capacity vertices per array
    ~clDrawPrimitiveList();

    bool entryRoad(const stVector3* positions, const stVector2* uvs);  // four corners in drawing order
    bool entryWall(const stVector3* positions);
    void clear();
    void draw();
    // Splits one quad into four; out receives 16 vertices.
    static void SubdividMesh(stVertex* out, const stVertex* quad);

    int texture;  // texture-table slot, -1 for none
    std::vector<stVertex> road;
    std::vector<stVertex> wall;
};
