/*
 * Answers ground height and wall questions on a collision file that is used in place, without
 * conversion. mapping checks the file, setGround installs the headers, and the static queries then
 * find the grid cell of a point and test that cell's triangles in the xz plane. A moving object
 * keeps two position slots: setPosition flips them, chkWall tests the line between them, and stop,
 * slide or reflect use the hit point and normal that chkWall left behind. The installed headers
 * are static and shared by all objects, with no lock.
 */
#include "common/GroundColl.h"

#include <cmath>
#include <cstdio>

#include "common/PlaneHitManager.h"

// Indexed by layer: 0 is the hit ground, which the moving objects use, and 1 the shadow ground. A
// null entry makes the queries on that layer return false.
stGroundCollHeader* clGroundColl::headlist[2] = {nullptr, nullptr};
float clGroundColl::high_y = 0.0f;

namespace {

// Height reported where no ground is found, and also the starting value in the search for the
// highest ground.
constexpr float kNoGround = -100000.0f;

// An array of `count` entries of `entry` bytes at `offset` lies inside `size`.
bool ArrayInside(uint64_t offset, uint64_t count, uint64_t entry, uint64_t size) {
    // The offset is compared first so that size - offset cannot wrap, and dividing avoids an
    // overflow in count * entry. With size 100, offset 40 and entries of 24 bytes, 60 / 24 allows
    // two.
    if (offset % 4 != 0 || offset > size) return false;
    return count <= (size - offset) / entry;
}

// The grid index for a quotient, or -1 off the grid. Truncation toward zero:
// a point up to one cell before the low edge still falls into index 0.
int GridIndex(float q, int32_t count) {
    // The range is tested before the cast because converting an out-of-range float to int is
    // undefined. With 10 cells, -0.5 gives 0, 9.9 gives 9 and 10.0 gives -1; NaN also gives -1.
    if (!std::isfinite(q) || !(q > -1.0f) || !(q < static_cast<float>(count))) return -1;
    const int i = static_cast<int>(q);
    return i < count ? i : -1;  // float rounding at the top edge
}

}  // namespace

// Must succeed before a header goes to setGround, because the other functions follow the file's
// offsets and counts without checking them again. The result points into the given buffer, which
// has to outlive its use as ground.
stGroundCollHeader* clGroundColl::mapping(void* file, size_t size) {
    if (!file || size < sizeof(stGroundCollHeader)) return nullptr;
    auto* h = static_cast<stGroundCollHeader*>(file);
    if (h->columns < 1 || h->rows < 1) return nullptr;
    // Written as !(x > 0) so that the test is right for NaN as well; the cell sizes are divisors
    // in cellAt.
    if (!std::isfinite(h->cellWidth) || !(h->cellWidth > 0.0f) || !std::isfinite(h->cellDepth) ||
        !(h->cellDepth > 0.0f) || !std::isfinite(h->xOffset) || !std::isfinite(h->zOffset))
        return nullptr;
    const uint64_t n = static_cast<uint64_t>(h->columns) * static_cast<uint64_t>(h->rows);
    // One entry more than the grid has cells: the last is an end mark whose planes offset is 0.
    if (!ArrayInside(h->cellTable, n + 1, sizeof(stGroundColl), size)) return nullptr;
    const stGroundColl* c = cells(h);
    for (uint64_t i = 0; i < n; ++i) {
        // An offset of 0 is refused in a real cell, even one without triangles, because createWall
        // would take it for the end mark and stop early.
        if (c[i].planes == 0 || c[i].planeCount < 0 || c[i].wallCount < 0) return nullptr;
        if (!ArrayInside(c[i].planes, static_cast<uint64_t>(c[i].planeCount), sizeof(stGroundCollPlane),
                         size))
            return nullptr;
        if (!ArrayInside(c[i].walls, static_cast<uint64_t>(c[i].wallCount), sizeof(stGroundCollWall), size))
            return nullptr;
    }
    if (c[n].planes != 0) return nullptr;
    return h;
}

stGroundColl* clGroundColl::cells(const stGroundCollHeader* h) {
    return reinterpret_cast<stGroundColl*>(const_cast<char*>(reinterpret_cast<const char*>(h)) +
                                           h->cellTable);
}

stGroundCollPlane* clGroundColl::planes(const stGroundCollHeader* h, const stGroundColl* cell) {
    return reinterpret_cast<stGroundCollPlane*>(const_cast<char*>(reinterpret_cast<const char*>(h)) +
                                                cell->planes);
}

stGroundCollWall* clGroundColl::walls(const stGroundCollHeader* h, const stGroundColl* cell) {
    return reinterpret_cast<stGroundCollWall*>(const_cast<char*>(reinterpret_cast<const char*>(h)) +
                                               cell->walls);
}

// The offsets move the grid's low corner to (-xOffset, -zOffset), and cells are stored row by row.
// With xOffset 100 and cellWidth 50, x = -30 gives 70 / 50 = 1.4, so column 1; in row 2 of a grid
// 4 columns wide that is cell 2 * 4 + 1 = 9.
stGroundColl* clGroundColl::cellAt(const stGroundCollHeader* h, float x, float z) {
    const int col = GridIndex((x + h->xOffset) / h->cellWidth, h->columns);
    const int row = GridIndex((z + h->zOffset) / h->cellDepth, h->rows);
    if (col < 0 || row < 0) return nullptr;
    return cells(h) + static_cast<size_t>(row) * static_cast<size_t>(h->columns) + static_cast<size_t>(col);
}

// Looks from above and ignores height. The rectangle is a cheap first test that also turns away
// NaN. A point exactly on an edge gives 0 and counts as inside, so a shared edge belongs to both
// triangles and the caller's order decides.
bool clGroundColl::insidePlane(const stGroundCollPlane& t, float x, float z) {
    if (!(t.minX <= x && x <= t.maxX && t.minZ <= z && z <= t.maxZ)) return false;
    for (int j = 0; j < 3; ++j)
        if (t.e[j].x * (z - t.p[j].z) - t.e[j].z * (x - t.p[j].x) > 0.0f) return false;
    return true;
}

// Takes the plane's residual at the probe, divided by b, off the probe height. For a = c = 0, b =
// 1, d = -5 and y = 8 the residual is 3 and the result 5.
float clGroundColl::planeHeight(const stGroundCollPlane& t, float x, float y, float z) {
    // A vertical face (b = 0) leaves the probe height as it is.
    const float k = t.b != 0.0f ? 1.0f / t.b : 0.0f;
    return y - (t.a * x + t.b * y + t.c * z + t.d) * k;
}

// Keeps the pointers without copying; null switches a layer off. Objects that already exist still
// hold cell and triangle pointers into the earlier ground until their slots are refreshed.
void clGroundColl::setGround(stGroundCollHeader* hit, stGroundCollHeader* shadow) {
    headlist[0] = hit;
    headlist[1] = shadow;
}

bool clGroundColl::chkPoint(int layer, const stVector3* p, float* y, stVector3* normal,
                            unsigned long* attribute) {
    if (layer < 0 || layer > 1 || !headlist[layer]) return false;
    const stGroundCollHeader* h = headlist[layer];
    const stGroundColl* cell = cellAt(h, p->x, p->z);
    if (!cell) return false;
    const stGroundCollPlane* t = planes(h, cell);
    for (int i = 0; i < cell->planeCount; ++i) {
        // The first triangle in file order wins, not the highest, so where surfaces overlap
        // chkPointHeightDifference is the query that chooses by height. The outputs are written
        // only on success.
        if (!insidePlane(t[i], p->x, p->z)) continue;
        *y = planeHeight(t[i], p->x, p->y, p->z);
        if (normal) *normal = {t[i].a, t[i].b, t[i].c};
        if (attribute) *attribute = t[i].attribute;
        return true;
    }
    return false;
}

bool clGroundColl::chkPoint2(int layer, const stVector3* p, float* y, stVector3* normal) {
    if (layer < 0 || layer > 1 || !headlist[layer]) return false;
    const stGroundCollHeader* h = headlist[layer];
    const stGroundColl* cell = cellAt(h, p->x, p->z);
    if (!cell) return false;
    const stGroundCollPlane* t = planes(h, cell);
    for (int i = 0; i < cell->planeCount; ++i) {
        // Unlike chkPoint, this stops at the first triangle whose rectangle holds the point. If
        // the point lies outside that triangle's edges, the answer is false even when a later
        // triangle contains it.
        if (!(t[i].minX <= p->x && p->x <= t[i].maxX && t[i].minZ <= p->z && p->z <= t[i].maxZ)) continue;
        if (!insidePlane(t[i], p->x, p->z)) return false;  // the first rectangle decides
        *y = planeHeight(t[i], p->x, p->y, p->z);
        if (normal) *normal = {t[i].a, t[i].b, t[i].c};
        return true;
    }
    return false;
}

bool clGroundColl::chkPointC(int, const stVector3*, float*, stVector3*) { return false; }

bool clGroundColl::chkPointHeightDifference(int layer, const stVector3* p, float lift, float* y,
                                            stVector3* normal, unsigned long* attribute, bool* nearest) {
    if (layer < 0 || layer > 1) return false;
    if (nearest) *nearest = false;
    const stGroundCollHeader* h = headlist[layer];
    if (!h) return false;
    float best = kNoGround;
    // From here on a false result leaves *y at -100000, whereas a layer without ground leaves it
    // untouched.
    if (y) *y = kNoGround;
    const stGroundColl* cell = cellAt(h, p->x, p->z);
    if (!cell) return false;
    const float q = p->y + lift;
    const stGroundCollPlane* accepted = nullptr;
    const stGroundCollPlane* near = nullptr;
    float nearH = 0.0f, nearDist = 1e12f;
    const stGroundCollPlane* t = planes(h, cell);
    for (int i = 0; i < cell->planeCount; ++i) {
        if (!insidePlane(t[i], p->x, p->z)) continue;
        const float ht = planeHeight(t[i], p->x, q, p->z);
        const float dist = q - ht;
        // Signed distance of the raised probe from the plane, scaled by the normal's length; zero
        // or more means the side the normal points to.
        const float s =
            (p->x - t[i].p[0].x) * t[i].a + (q - t[i].p[0].y) * t[i].b + (p->z - t[i].p[0].z) * t[i].c;
        // Takes the highest surface the probe is above, else the nearest one. With upward normals
        // at heights 4, 9 and 15, a probe at 10 gives 9; a probe at 2 is above none, so it gives 4
        // and sets *nearest. A lower surface can also land in the second branch, which has no
        // effect once something is accepted.
        if (s >= 0.0f && ht >= best) {
            best = ht;
            accepted = &t[i];
        } else if (std::fabs(dist) <= nearDist) {
            nearDist = std::fabs(dist);
            nearH = ht;
            near = &t[i];
        }
    }
    const stGroundCollPlane* out = accepted ? accepted : near;
    if (!out) return false;
    if (y) *y = accepted ? best : nearH;
    if (normal) *normal = {out->a, out->b, out->c};
    if (attribute) *attribute = out->attribute;
    if (!accepted && nearest) *nearest = true;
    return true;
}

void clGroundColl::getBlock(float x, float z, int layer, stGroundColl** out) {
    // out needs room for nine pointers, filled row by row with the point's own cell at out[4].
    // Neighbours off the grid stay null: for column 0, row 0 of a larger grid only 4, 5, 7 and 8
    // are set.
    for (int i = 0; i < 9; ++i) out[i] = nullptr;
    if (layer < 0 || layer > 1 || !headlist[layer]) return;
    const stGroundCollHeader* h = headlist[layer];
    const int col = GridIndex((x + h->xOffset) / h->cellWidth, h->columns);
    const int row = GridIndex((z + h->zOffset) / h->cellDepth, h->rows);
    if (col < 0 || row < 0) return;
    stGroundColl* c = cells(h);
    for (int dr = -1, k = 0; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc, ++k) {
            const int cc = col + dc, rr = row + dr;
            if (cc >= 0 && rr >= 0 && cc < h->columns && rr < h->rows)
                out[k] =
                    c + static_cast<size_t>(rr) * static_cast<size_t>(h->columns) + static_cast<size_t>(cc);
        }
}

float clGroundColl::setWallHigh(float h) {
    const float old = high_y;
    high_y = h;
    return old;
}

void clGroundColl::ReadGround(int course) {
    // Touches the per-course source files only; nothing is kept.
    static const char* const kNames[5] = {nullptr, "chi", "lon", "san", "ny"};
    // Keeps the index inside kNames and away from its null entry. Course 1 opens
    // data/hit/grd_chi.txt and data/hit/wall_chi.txt; a file that is not there is ignored.
    if (course < 1 || course > 4) return;
    for (const char* kind : {"grd", "wall"}) {
        char path[64];
        std::snprintf(path, sizeof path, "data/hit/%s_%s.txt", kind, kNames[course]);
        if (FILE* f = std::fopen(path, "rb")) std::fclose(f);
    }
}

// ---- moving objects --------------------------------------------------------

clGroundColl::clGroundColl(float x, float y, float z) { init(x, y, z); }

void clGroundColl::init(float x, float y, float z) {
    // Both slots get the same point, so the movement line has no length and chkWall finds nothing
    // until setPosition is called.
    for (stSlot& s : m_pos) s = {nullptr, nullptr, x, y, z, 0};
    m_wallNormal = {0, 0, 0};
    m_wallHitPos = {0, 0, 0};
    // Must come before chkGround_, which works on the slot that m_current selects.
    m_current = 0;
    m_reflectPower = 0.0f;
    m_retVec = {0, 0, 0};
    m_pos[0].onGround = chkGround_(x, y, z) ? 1 : 0;
}

bool clGroundColl::chkGround_(float x, float y, float z) {
    stSlot& s = m_pos[m_current];
    // Cleared first so that a miss leaves no pointers from an earlier position. A point inside the
    // grid but on no triangle still keeps its cell, so chkWall can test that cell's walls. The
    // coordinates change only on a hit, when y drops or rises to the surface.
    s.cell = nullptr;
    s.plane = nullptr;
    const stGroundCollHeader* h = headlist[emGroundLayerHit];
    if (!h) return false;
    stGroundColl* cell = cellAt(h, x, z);
    if (!cell) return false;
    s.cell = cell;
    stGroundCollPlane* t = planes(h, cell);
    for (int i = 0; i < cell->planeCount; ++i) {
        if (!insidePlane(t[i], x, z)) continue;
        s.x = x;
        s.z = z;
        s.y = planeHeight(t[i], x, y, z);
        s.plane = &t[i];
        return true;
    }
    return false;
}

bool clGroundColl::snap_() {
    stSlot& s = m_pos[m_current];
    s.onGround = chkGround_(s.x, s.y, s.z) ? 1 : 0;
    return s.onGround != 0;
}

bool clGroundColl::setPosition(float x, float y, float z) {
    // Flips between 0 and 1, which makes the last position the start of the movement line. A
    // second call before chkWall therefore loses the earlier start.
    m_current ^= 1;
    stSlot& s = m_pos[m_current];
    s.x = x;
    s.y = y;
    s.z = z;
    return snap_();
}

bool clGroundColl::chkLineCross_(float ax, float az, float bx, float bz, float cx, float cz, float dx,
                                 float dz, stVector3* out) {
    // A segment without length has no direction and crosses nothing, so an object at rest hits no
    // wall.
    if ((ax == bx && az == bz) || (cx == dx && cz == dz)) return false;
    const float rx = bx - ax, rz = bz - az, sx = dx - cx, sz = dz - cz;
    const float den = rx * sz - sx * rz;
    if (den == 0.0f) return false;  // parallel or collinear
    // tn / den and un / den are the fractions along the first and second segment. Both must lie in
    // 0 to 1, and comparing before dividing is why the tests flip for a negative den. For
    // (0,0)-(4,0) against (1,-1)-(1,1): den 8, tn 2, un 4, so t = 0.25 and the crossing is (1,0).
    // Touching an end point counts.
    const float tn = sx * (az - cz) - sz * (ax - cx);
    const float un = rx * (az - cz) - rz * (ax - cx);
    if (den > 0.0f) {
        if (tn < 0.0f || tn > den || un < 0.0f || un > den) return false;
    } else {
        if (tn > 0.0f || tn < den || un > 0.0f || un < den) return false;
    }
    const float t = tn / den;
    out->x = ax + t * rx;
    out->z = az + t * rz;
    return true;
}

void clGroundColl::setWallNormal_(float qx, float qz, float rx, float rz) {
    // Turns the edge by a quarter: an edge from (0,0) to (2,0) gives the normal (0,0,1). The side
    // it points to follows from the order of the end points, not from where the object came.
    float nx = -(rz - qz), nz = rx - qx;
    const float len = std::sqrt(nx * nx + nz * nz);
    if (len != 0.0f) {
        nx /= len;
        nz /= len;
    }
    m_wallNormal = {nx, 0.0f, nz};
}

bool clGroundColl::chkPlaneWall_(const stGroundCollPlane* t, const stLine* l) {
    if (!t || t->wallMask == 0) return false;
    for (int j = 0; j < 3; ++j) {
        // Bit j marks the edge from corner j to the next as a wall, and bit 2 the edge from corner
        // 2 back to 0. A mask of 5 tests edges 0 and 2.
        if (!(t->wallMask & (1u << j))) continue;
        const stVector3& q = t->p[j];
        const stVector3& r = t->p[(j + 1) % 3];
        if (chkLineCross_(l->x0, l->z0, l->x1, l->z1, q.x, q.z, r.x, r.z, &m_wallHitPos)) {
            setWallNormal_(q.x, q.z, r.x, r.z);
            return true;
        }
    }
    return false;
}

bool clGroundColl::chkBlockWall_(const stGroundColl* cell, const stLine* l) {
    const stGroundCollHeader* h = headlist[emGroundLayerHit];
    if (!cell || !h) return false;
    const float minX = std::fmin(l->x0, l->x1), maxX = std::fmax(l->x0, l->x1);
    const float minZ = std::fmin(l->z0, l->z1), maxZ = std::fmax(l->z0, l->z1);
    const stGroundCollWall* w = walls(h, cell);
    for (int i = 0; i < cell->wallCount; ++i) {
        // Skips walls whose rectangle does not overlap that of the movement line. Among the rest
        // the first crossing in file order wins, not the one nearest to the start.
        if (!(minZ <= w[i].maxZ && w[i].minZ <= maxZ && minX <= w[i].maxX && w[i].minX <= maxX)) continue;
        if (chkLineCross_(l->x0, l->z0, l->x1, l->z1, w[i].x0, w[i].z0, w[i].x1, w[i].z1, &m_wallHitPos)) {
            setWallNormal_(w[i].x0, w[i].z0, w[i].x1, w[i].z1);
            return true;
        }
    }
    return false;
}

bool clGroundColl::chkWall() {
    if (!headlist[emGroundLayerHit]) return false;
    const stSlot& prev = m_pos[m_current ^ 1];
    const stSlot& cur = m_pos[m_current];
    const stLine l = {prev.x, prev.z, cur.x, cur.z};
    // The start slot is tested before the end slot, and in each the triangle's own wall edges
    // before the cell's wall list. The first hit ends the search and leaves m_wallHitPos and
    // m_wallNormal for stop, slide and reflect.
    for (const stSlot* s : {&prev, &cur}) {
        if (chkPlaneWall_(s->plane, &l)) return true;
        if (chkBlockWall_(s->cell, &l)) return true;
    }
    return false;
}

// Puts the object just before the wall chkWall found and records the correction in m_retVec.
// Moving from x = 0 to 10 with a hit at 6 gives 6 - 2 = 4 and a correction of -6.
bool clGroundColl::stop() {
    stSlot& cur = m_pos[m_current];
    const stSlot& prev = m_pos[m_current ^ 1];
    const float dx = prev.x - cur.x, dz = prev.z - cur.z;
    const float len2 = dx * dx + dz * dz;
    // Without movement there is no direction to back off in, and the division by len below would
    // fail; this form of the test catches NaN too.
    if (!(len2 > 0.0f)) {
        m_wallHitPos.x = 0.0f;
        m_wallHitPos.z = 0.0f;
        m_retVec = {0, 0, 0};
        return false;
    }
    const float len = std::sqrt(len2);
    m_wallHitPos.x += 2.0f * dx / len;  // 2 units back toward where it came from
    m_wallHitPos.z += 2.0f * dz / len;
    m_retVec = {m_wallHitPos.x - cur.x, 0.0f, m_wallHitPos.z - cur.z};
    cur.x = m_wallHitPos.x;
    cur.z = m_wallHitPos.z;
    // With no ground at the backed-off point the object returns to its previous position, and the
    // correction is cleared to match.
    if (!chkGround_(cur.x, cur.y, cur.z)) {
        cur.x = prev.x;
        cur.y = prev.y;
        cur.z = prev.z;
        m_retVec = {0, 0, 0};
        cur.onGround = chkGround_(cur.x, cur.y, cur.z) ? 1 : 0;
    } else {
        cur.onGround = 1;
    }
    return cur.onGround != 0;
}

void clGroundColl::slide() {
    stop();
    stSlot& cur = m_pos[m_current];
    const stSlot& prev = m_pos[m_current ^ 1];
    // The normal turned by a quarter, which is a unit vector along the wall.
    const float wx = -m_wallNormal.z, wz = m_wallNormal.x;
    if ((prev.x - cur.x) * wx + (prev.z - cur.z) * wz > 0.0f) {
        cur.x += wx;
        cur.z += wz;
    } else {
        cur.x -= wx;
        cur.z -= wz;
    }
    if (!snap_()) chkWall();
    stop();
}

bool clGroundColl::reflect(stVector3* dir) {
    const stSlot& cur = m_pos[m_current];
    const stSlot& prev = m_pos[m_current ^ 1];
    const float dx = prev.x - cur.x, dz = prev.z - cur.z;
    // Mirrors the reversed move about the normal, so either sign of the normal gives the same
    // result. From (0,0) to (3,4) with normal (0,0,-1): k = 8, the mirrored vector is (3,-4), the
    // power 5 and the direction (0.6,0,-0.8).
    const float k = 2.0f * (m_wallNormal.x * dx + m_wallNormal.z * dz);
    const float rx = k * m_wallNormal.x - dx, rz = k * m_wallNormal.z - dz;
    const float len = std::sqrt(rx * rx + rz * rz);
    m_reflectPower = len;
    // The direction is worked out before stop, because stop moves the current slot that dx and dz
    // come from.
    if (len > 0.0f) {
        *dir = {rx / len, 0.0f, rz / len};
        stop();
        return true;
    }
    *dir = {0, 0, 0};
    stop();
    return false;
}

bool clGroundColl::chk2Point(int layer, const stVector3* from, const stVector3* to, stVector3* hit,
                             stVector3* normal) {
    if (const clPlaneHitManager* m = clPlaneHitManager::getInstance()) {
        const stVector3 a = {from->x, from->y + 1.0f, from->z};
        const stVector3 b = {to->x, to->y + 1.0f, to->z};
        if (m->chk(a, b, *hit, *normal)) {
            // A copy is needed because chkPointHeightDifference sets its output to -100000 before
            // it reads the probe's y, and both would be the same field. Its result is not checked,
            // so that value stays in hit->y where the layer has no ground.
            const stVector3 q = *hit;
            chkPointHeightDifference(layer, &q, 0.0f, &hit->y, nullptr, nullptr, nullptr);
            return true;
        }
    }
    if (!headlist[emGroundLayerHit]) return false;
    clGroundColl o(from->x, from->y, from->z);
    // Builds a move by hand: the constructor put the start in slot 0, and the target goes into
    // slot 1. Ground under the target then counts as a free path, and the walls are tested only
    // without it.
    o.m_current = 1;
    o.m_pos[1] = {nullptr, nullptr, to->x, to->y, to->z, 0};
    if (o.snap_()) return false;
    if (!o.chkWall()) return false;
    // stop also moves m_wallHitPos, so the reported point lies 2 units before the crossing, on the
    // side of the start.
    if (!o.stop()) return false;
    *hit = {o.m_wallHitPos.x, 0.0f, o.m_wallHitPos.z};
    *normal = o.m_wallNormal;
    const stVector3 q = *hit;
    chkPointHeightDifference(layer, &q, 0.0f, &hit->y, nullptr, nullptr, nullptr);
    return true;
}

// Returns -1 without a plane manager, 0 without hit ground, and otherwise the number of triangles
// the manager accepted.
int clGroundColl::createWall() {
    if (!clPlaneHitManager::getInstance()) return -1;
    const stGroundCollHeader* h = headlist[emGroundLayerHit];
    if (!h) return 0;
    clPlaneHitManager* m = clPlaneHitManager::getInstance();
    int added = 0;
    // Runs up to the end mark that mapping has verified, so no cell count is needed.
    for (const stGroundColl* c = cells(h); c->planes != 0; ++c) {
        const stGroundCollPlane* t = planes(h, c);
        for (int i = 0; i < c->planeCount; ++i) {
            // Only triangles with the top attribute bit set are handed over as walls.
            if (!(t[i].attribute & 0x80000000u)) continue;
            clPlaneHitManager::stPlane p = {};
            for (int j = 0; j < 3; ++j) p.vertices[j] = t[i].p[j];
            p.count = 3;
            if (m->addPlane(p)) ++added;
        }
    }
    return added;
}
