/*
 * Stores polygons with their plane, edges and ground bounds worked out once, then tests segments
 * against them. addPlane does that work for each polygon, whether called by the constructor or
 * later, and the list owns the result until the destructor deletes it. chk walks the list with the
 * cheap rejections first and stops at the first polygon hit, which need not be the nearest.
 */
#include "common/PlaneHitManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

stVector3 Sub(const stVector3& a, const stVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const stVector3& a, const stVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
stVector3 Cross(const stVector3& a, const stVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
void Unit(stVector3& v) {
    const float len = std::sqrt(Dot(v, v));
    // A zero-length vector stays zero instead of turning into NaN.
    if (len != 0.0f) {
        v.x /= len;
        v.y /= len;
        v.z /= len;
    }
}

}  // namespace

void clPlaneHitManager::create(const stPlaneHeader& planes, int extra) {
    if (getInstance()) return;
    new clPlaneHitManager(planes, extra);
}

clPlaneHitManager::clPlaneHitManager(const stPlaneHeader& planes, int extra) {
    // The extra count only reserves room for later addPlane calls; negative counts are taken as
    // zero.
    const long want = static_cast<long>(std::max(planes.count, 0)) + std::max(extra, 0);
    m_list.reserve(static_cast<size_t>(want));
    for (int i = 0; planes.planes && i < planes.count; ++i) addPlane(planes.planes[i]);
}

clPlaneHitManager::~clPlaneHitManager() {
    for (clPlaneHit* p : m_list) delete p;
}

bool clPlaneHitManager::addPlane(const stPlane& plane) {
    // A count beyond the four stored vertices would read past them.
    if (plane.count < 1 || plane.count > 4) return false;
    clPlaneHit* h = new clPlaneHit();
    const int n = plane.count;
    for (int i = 0; i < 4; ++i) h->vertices[i] = plane.vertices[i];
    h->count = n;
    stVector3 e1 = Sub(h->vertices[1], h->vertices[0]);
    stVector3 e2 = Sub(h->vertices[2], h->vertices[0]);
    Unit(e1);
    Unit(e2);
    h->normal = Cross(e2, e1);
    h->constant = Dot(h->normal, h->vertices[0]);
    // The modulo closes the polygon: with n = 4, edge 3 runs from vertex 3 back to vertex 0.
    for (int j = 0; j < 4; ++j)
        h->edges[j] = j < n ? Sub(h->vertices[(j + 1) % n], h->vertices[j]) : stVector3{0, 0, 0};
    h->minX = h->maxX = h->vertices[0].x;
    h->minZ = h->maxZ = h->vertices[0].z;
    for (int j = 1; n >= 2 && j < n; ++j) {
        h->minX = std::min(h->minX, h->vertices[j].x);
        h->maxX = std::max(h->maxX, h->vertices[j].x);
        h->minZ = std::min(h->minZ, h->vertices[j].z);
        h->maxZ = std::max(h->maxZ, h->vertices[j].z);
    }
    m_list.push_back(h);
    return true;
}

bool clPlaneHitManager::chk(const stVector3& a, const stVector3& b, stVector3& hit, stVector3& normal) const {
    const stVector3 d = Sub(b, a);
    const float sMinX = std::min(a.x, b.x), sMaxX = std::max(a.x, b.x);
    const float sMinZ = std::min(a.z, b.z), sMaxZ = std::max(a.z, b.z);
    for (const clPlaneHit* p : m_list) {
        if (!p) continue;
        // Compares bounds in x and z only, so height plays no part here; boxes that just touch go
        // on to the exact tests.
        if (p->maxZ < sMinZ || sMaxZ < p->minZ || sMaxX < p->minX || p->maxX < sMinX) continue;
        const float dn = Dot(d, p->normal);
        if (dn > 0.0f) continue;  // leaves through the back
        const float sa = Dot(Sub(a, p->vertices[0]), p->normal);
        const float sb = Dot(Sub(b, p->vertices[0]), p->normal);
        if ((sa > 0.0f && sb > 0.0f) || (sa < 0.0f && sb < 0.0f)) continue;
        bool inside = true;
        // Each sign tells on which side of an edge the segment's line passes, and one positive
        // value puts it outside. The signs hold for one facing only, so the back-face rejection
        // has to come first.
        for (int j = 0; j < p->count && inside; ++j)
            if (Dot(Cross(p->edges[j], d), Sub(a, p->vertices[j])) > 0.0f) inside = false;
        if (!inside) continue;
        // The normal's length cancels out in the division: a start distance of 10 with dn = -20
        // gives t = 0.5, the middle of the segment. A segment lying in the plane has dn = 0 and
        // takes its start as the hit.
        const float t = dn == 0.0f ? 0.0f : -(Dot(p->normal, a) - p->constant) / dn;
        const stVector3 m = {t * d.x, t * d.y, t * d.z};
        hit = {a.x + m.x, a.y + m.y, a.z + m.z};
        const float ml = std::sqrt(Dot(m, m));
        // When the face is 10 units along the segment, the hit ends up 8 units from a. At zero
        // distance there is no direction to back off along, so the hit stays at a.
        if (ml != 0.0f) {
            hit.x -= 2.0f * m.x / ml;
            hit.y -= 2.0f * m.y / ml;
            hit.z -= 2.0f * m.z / ml;
        }
        normal = {-p->normal.x, -p->normal.y, -p->normal.z};
        return true;
    }
    return false;
}

bool clPlaneHitManager::chkLoop(const clVector3f& a, const clVector3f& b, stVector3& hit,
                                stVector3& normal) const {
    return chk(stVector3{a.x, a.y, a.z}, stVector3{b.x, b.y, b.z}, hit, normal);
}

void clPlaneHitManager::draw() const {
    // Indexed by vertex count; the count check in the loop keeps entry 0 from being used.
    static const GLenum kMode[5] = {0, GL_POINTS, GL_LINES, GL_TRIANGLES, GL_QUADS};
    for (const clPlaneHit* p : m_list) {
        if (!p || p->count < 1 || p->count > 4) continue;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(kMode[p->count]);
        for (int j = p->count - 1; j >= 0; --j)
            glVertex3f(p->vertices[j].x, p->vertices[j].y, p->vertices[j].z);
        glEnd();
        glPopAttrib();
    }
}
