// A list of flat polygons of one to four vertices that a segment in space is
// tested against: the course's wall polygons, asked before the ground grid's
// wall lines. At most one instance; while none exists its users skip it.
#pragma once

#include <vector>

#include "common/Singleton.h"
#include "common/Vector.h"

class clPlaneHitManager : public teSingleton<clPlaneHitManager> {
public:
    struct stPlane {
        stVector3 vertices[4];  // the first `count` are used
        int count;              // 1..4
    };
    struct stPlaneHeader {
        const stPlane* planes;
        int count;
    };
    struct clPlaneHit {
        stVector3 vertices[4];
        int count;
        stVector3 normal;  // e2 x e1 of the unit edges from P0; not unit length
        float constant;    // normal . P0
        stVector3 edges[4];
        float minX, maxX, minZ, maxZ;
    };

    // Makes the instance unless one exists; then does nothing.
    static void create(const stPlaneHeader& planes, int extra);
    // Becomes the instance; the destructor clears it when it still is.
    clPlaneHitManager(const stPlaneHeader& planes, int extra);
    ~clPlaneHitManager();

    // False, storing nothing, for a vertex count outside 1..4.
    bool addPlane(const stPlane& plane);

    // Does a->b pass through a polygon from its front? The first in list
    // order wins: hit lies 2 units back from the face toward a, normal is the
    // polygon's reversed. Outputs untouched on a miss.
    bool chk(const stVector3& a, const stVector3& b, stVector3& hit, stVector3& normal) const;
    bool chkLoop(const clVector3f& a, const clVector3f& b, stVector3& hit, stVector3& normal) const;

    // Debug view: every polygon in translucent red over the scene.
    void draw() const;

    size_t size() const { return m_list.size(); }
    const clPlaneHit* at(size_t i) const { return m_list[i]; }

private:
    std::vector<clPlaneHit*> m_list;
};
