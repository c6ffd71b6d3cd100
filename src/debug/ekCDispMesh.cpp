/*
 * Turns the road around the current section, or the neighbour polygons a slit reports, into
 * textured quads in the shared draw-primitive list and draws them. Disp and Disp2 both clear the
 * list, fill it, take back bRequested and draw, so one request gives one draw by whichever runs
 * first. Both do nothing until a list exists, which Init ensures. Positions are scaled to game
 * units on entry.
 */
#include "debug/ekCDispMesh.h"

#include <algorithm>
#include <cmath>

#include "draw/DrawPrimitiveList.h"

namespace ek {
namespace {

constexpr float kToGame = 0.01f;        // engine millimetres to game units
constexpr float kWallHeight = 900.0f;   // mm
constexpr float kFullWidth = 60000.0f;  // a 60 m road spans the texture's width

// The corners run bottom, bottom, top, top: u is 0.023 at the road's edge and 0.012 at the wall's
// top, while v runs along the road.
const stVector2 kWallUV[4] = {{0.023f, 1}, {0.023f, 0}, {0.012f, 0}, {0.012f, 1}};
const stVector2 kNeighborUV[4] = {{0, 1}, {0.9f, 1}, {0.9f, 0}, {0, 0}};

stVector3 Game(const geo::CVector3& v) { return {v.x * kToGame, v.y * kToGame, v.z * kToGame}; }
stVector3 Raised(const geo::CVector3& v) {
    return {v.x * kToGame, (v.y + kWallHeight) * kToGame, v.z * kToGame};
}

float HalfWidthUV(const geo::CVector3& l, const geo::CVector3& r) {
    const float dx = l.x - r.x, dy = l.y - r.y, dz = l.z - r.z;
    // The upper clamp keeps 0.5 - w and 0.5 + w inside the texture, however wide the section is.
    return std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) / kFullWidth, 0.0f, 0.5f);
}

}  // namespace

const CSlit* CDispMesh::pSlit = nullptr;
const SAreaData* CDispMesh::pAreaData = nullptr;
int32_t CDispMesh::nSectionCur = 0;
uint8_t CDispMesh::bRequested = 0;
bool CDispMesh::bOwnsList_ = false;

void CDispMesh::Init() {
    if (clDrawPrimitiveList::getInstance()) return;
    new clDrawPrimitiveList(4096);
    // Set only on the path that creates the list, so that End never deletes one that was already
    // there.
    bOwnsList_ = true;
}

void CDispMesh::End() {
    if (!bOwnsList_) return;
    delete clDrawPrimitiveList::getInstance();
    bOwnsList_ = false;
}

// Each quad joins section i to i + 1, so entry `to` of the table is read as well and must exist.
// An empty range enters nothing.
void CDispMesh::Disp_Sub(const SSectionData* s, int from, int to) {
    clDrawPrimitiveList* list = clDrawPrimitiveList::getInstance();
    if (!list || !s) return;
    for (int i = from; i < to; ++i) {
        const geo::CVector3 l0 = s[i].GetV3Left(), r0 = s[i].GetV3Right();
        const geo::CVector3 l1 = s[i + 1].GetV3Left(), r1 = s[i + 1].GetV3Right();
        const float w0 = HalfWidthUV(l0, r0), w1 = HalfWidthUV(l1, r1);
        const stVector3 road[4] = {Game(l0), Game(r0), Game(r1), Game(l1)};
        // The far edge uses the width of section i + 1, which is the near edge of the next quad,
        // so the road texture meets without a step.
        const stVector2 uv[4] = {{0.5f - w0, 1}, {0.5f + w0, 1}, {0.5f + w1, 0}, {0.5f - w1, 0}};
        list->entryRoad(road, uv);
        // The list's wall entries carry no texture, so the walls go in as road.
        const stVector3 left[4] = {Game(l0), Game(l1), Raised(l1), Raised(l0)};
        list->entryRoad(left, kWallUV);
        const stVector3 right[4] = {Game(r1), Game(r0), Raised(r0), Raised(r1)};
        list->entryRoad(right, kWallUV);
    }
}

void CDispMesh::Disp() {
    clDrawPrimitiveList* list = clDrawPrimitiveList::getInstance();
    if (!list || !bRequested) return;
    // Cleared before the area is checked; without an area the draw below gets an empty list, not
    // the last frame's quads.
    list->clear();
    const SAreaData* a = pAreaData;
    if (a && a->pSection) {
        const int n = nSectionCur, c = a->nSection;
        // Each neighbour gives at most the sections it holds.
        const SAreaData* prev = a->pPrev[0];
        // Near the area's start the rest comes from the end of the previous one: at n = 5 its last
        // 12 - 5 = 7 sections, or all of them when it holds fewer.
        if (n - kBehind < 0 && prev && prev->pSection) {
            const int k = std::min(kBehind - n, prev->nSection);
            Disp_Sub(prev->pSection, prev->nSection - k, prev->nSection);
        }
        // Past the area's end every following branch is entered, not just one: n = 80 of c = 100
        // takes the first 80 + 32 - 100 = 12 sections of each.
        if (n + kAhead > c) {
            for (const SAreaData* next : a->pNext) {
                if (!next || !next->pSection) continue;
                Disp_Sub(next->pSection, 0, std::min(n + kAhead - c, next->nSection));
            }
        }
        Disp_Sub(a->pSection, std::max(n - kBehind, 0), std::min(n + kAhead, c));
    }
    bRequested = 0;
    list->draw();
}

void CDispMesh::Disp2() {
    clDrawPrimitiveList* list = clDrawPrimitiveList::getInstance();
    if (!list || !bRequested || !pSlit) return;
    list->clear();
    SRoadPoly polys[12];
    // The count passed must not exceed the size of `polys`.
    const int n = pSlit->GetNeighborPolygon(polys, 12, 100000, 50000);
    for (int i = 0; i < n; ++i) {
        const stVector3 p[4] = {Game(polys[i].v[0]), Game(polys[i].v[1]), Game(polys[i].v[2]),
                                Game(polys[i].v[3])};
        list->entryRoad(p, kNeighborUV);
    }
    bRequested = 0;
    list->draw();
}

// A binary search over cells that must be in ascending nSection order. With cells at 0, 10, 20, 30
// and key 25 it stops at index 2 and returns 1. No cells give 0.
int CDispMesh::DispBank_Sub(const SSectionData*, int a, int b, const SBankCell* cells, int n) {
    // The last cell whose successor starts below the key.
    auto search = [cells, n](int key) {
        int lo = 0, hi = n - 1;
        while (lo < hi) {
            // Rounded up, because `lo = mid` would never advance with two cells left if mid were
            // rounded down.
            const int mid = (lo + hi + 1) / 2;
            if (cells[mid].nSection < key)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo > 0 ? lo - 1 : 0;
    };
    if (!cells || n <= 0) return 0;
    (void)search(a);
    return search(b);
}

}  // namespace ek
