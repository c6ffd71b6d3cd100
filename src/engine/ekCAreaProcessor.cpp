/*
 * Finds and changes the area a position lies in, for several ways of running a course. An info
 * pairs an area with an index; GetFirstInfo sets it up from an area and an AZ and returns the
 * adjusted AZ. GetAreaPrev and GetAreaNext look at the neighbours, and the Move calls step the
 * info to one of them. The loop and the straight read a fixed list, the junction a path that grows
 * as forks are decided, and the free run a small window of chosen neighbours.
 */
#include "engine/ekCAreaProcessor.h"

namespace ek {

// Reports the block ids of the roads not driven: the other arm of a merge or fork behind, then
// ahead. A merge at this area's own start is looked at before a fork at the end of the previous
// one.
SJctBlockDisp CAreaProcessorBase::GetInfoJctBlockDisp(const SAreaProcessorInfo& info) const {
    SJctBlockDisp d;
    SAreaData* n = GetAreaNow(info);
    SAreaData* p = GetAreaPrev(info);
    SAreaData* r = ReferAreaNext(info);
    if (n->pPrev[1]) {
        d.eBehind = (n->pPrev[0] == p ? n->pPrev[1] : n->pPrev[0])->eMergeBlockId;
    } else if (SAreaData* q = n->pPrev[0]; q && q->pNext[1]) {
        d.eBehind = (q->pNext[0] == n ? q->pNext[1] : q->pNext[0])->eBranchBlockId;
    }
    // A null next means the fork ahead is undecided, so which arm to block is unknown and eAhead
    // keeps its default.
    if (!r) return d;
    if (n->pNext[1]) {
        d.eAhead = (n->pNext[0] == r ? n->pNext[1] : n->pNext[0])->eBranchBlockId;
    } else if (SAreaData* s = n->pNext[0]; s && s->pPrev[1]) {
        d.eAhead = (s->pPrev[0] == n ? s->pPrev[1] : s->pPrev[0])->eMergeBlockId;
    }
    return d;
}

// Loop --------------------------------------------------------------------

void CAreaProcessorLoop::Init(SAreaData* const* list) {
    pList = list;
    nNum = 0;
    while (list && list[nNum]) ++nNum;
}

float CAreaProcessorLoop::GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const {
    if (nNum == 0) {
        info = {area, 0};
        return az;
    }
    int i = info.nIndex < 0 ? 0 : (info.nIndex > nNum - 1 ? nNum - 1 : info.nIndex);
    int found = 0;
    // The search starts at the old index, so an area listed twice resolves to the occurrence from
    // there on; with no match the walk starts at entry 0.
    for (int k = i; k < nNum; ++k)
        if (pList[k] == area) {
            found = k;
            break;
        }
    i = found;
    // With lengths 1000 and 2000, az 3500 from entry 0 goes round once and ends in entry 0 at 500.
    // The lengths must add up to more than 0 or this would not end.
    while (az >= pList[i]->fLength) {
        az -= pList[i]->fLength;
        i = (i + 1) % nNum;
    }
    info = {pList[i], i};
    return az;
}

SAreaData* CAreaProcessorLoop::GetAreaPrev(const SAreaProcessorInfo& info) const {
    return info.nIndex < 1 ? pList[nNum - 1] : pList[info.nIndex - 1];
}

SAreaData* CAreaProcessorLoop::GetAreaNext(const SAreaProcessorInfo& info) const {
    return info.nIndex >= nNum - 1 ? pList[0] : pList[info.nIndex + 1];
}

void CAreaProcessorLoop::MoveToPrev(SAreaProcessorInfo& info) {
    int i = info.nIndex - 1;
    if (i < 0) i = nNum - 1;
    info = {pList[i], i};
}

void CAreaProcessorLoop::MoveToNext(SAreaProcessorInfo& info) {
    int i = info.nIndex + 1;
    if (i > nNum - 1) i = 0;
    info = {pList[i], i};
}

float CAreaProcessorLoop::GetLZ(const SPathInfo& path) const {
    float sum = 0;
    for (int i = 0; i < nNum; ++i) {
        if (pList[i] == path.pArea) return sum + path.fAZ;
        sum += pList[i]->fLength;
    }
    return 0;
}

float CAreaProcessorLoop::GetMaxLZ() const {
    float sum = 0;
    for (int i = 0; i < nNum; ++i) sum += pList[i]->fLength;
    return sum;
}

// Straight ----------------------------------------------------------------

float CAreaProcessorStraight::GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const {
    if (nNum == 0) {
        info = {area, 0};
        return 0;
    }
    int i = info.nIndex < 0 ? 0 : (info.nIndex > nNum - 1 ? nNum - 1 : info.nIndex);
    for (; i < nNum && pList[i] != area; ++i) {
    }
    if (i >= nNum) {
        info = {pList[0], 0};
        return 0;
    }
    for (; i < nNum; ++i) {
        if (az < pList[i]->fLength) {
            info = {pList[i], i};
            return az;
        }
        az -= pList[i]->fLength;
    }
    info = {pList[nNum - 1], nNum - 1};
    return 0;
}

SAreaData* CAreaProcessorStraight::GetAreaPrev(const SAreaProcessorInfo& info) const {
    int i = info.nIndex;
    // Off the list the area's own links take over, so the index may run below 0 or past the last
    // entry and come back in step.
    return (i < 1 || i > nNum - 1) ? info.pArea->pPrev[0] : pList[i - 1];
}

SAreaData* CAreaProcessorStraight::GetAreaNext(const SAreaProcessorInfo& info) const {
    int i = info.nIndex;
    return (i < 0 || i > nNum - 2) ? info.pArea->pNext[0] : pList[i + 1];
}

void CAreaProcessorStraight::MoveToPrev(SAreaProcessorInfo& info) {
    info = {GetAreaPrev(info), info.nIndex - 1};
}

void CAreaProcessorStraight::MoveToNext(SAreaProcessorInfo& info) {
    info = {GetAreaNext(info), info.nIndex + 1};
}

// Junction ----------------------------------------------------------------

CAreaProcessorJunction::CAreaProcessorJunction() : pPath(new SAreaData*[kPathMax]()) {}
CAreaProcessorJunction::~CAreaProcessorJunction() { delete[] pPath; }

void CAreaProcessorJunction::Append(SAreaData* area) {
    // Null areas and areas past kPathMax are dropped without notice, so the path neither overflows
    // nor gains a null entry.
    if (nPathNum < kPathMax && area) pPath[nPathNum++] = area;
}

void CAreaProcessorJunction::Init(SAreaData* start) {
    nPathNum = 0;
    // The area behind goes in first so a move back is possible; start is then at index 1, or 0 if
    // it has no predecessor.
    Append(start->pPrev[0]);
    Append(start);
    ForwardToNextBranchArea();
}

// Leaves the last entry at a fork, unless the path fills up; the other methods rely on that to
// read the decision point from the last entry.
void CAreaProcessorJunction::ForwardToNextBranchArea() {
    // A chain of single successors stops at the path's capacity.
    while (nPathNum > 0 && nPathNum < kPathMax && !pPath[nPathNum - 1]->pNext[1])
        Append(pPath[nPathNum - 1]->pNext[0]);
}

void CAreaProcessorJunction::DecideBranch(bool right) {
    if (nPathNum == 0) return;
    SAreaData* last = pPath[nPathNum - 1];
    Append(right && last->pNext[1] ? last->pNext[1] : last->pNext[0]);
    ForwardToNextBranchArea();
}

void CAreaProcessorJunction::DecideBranch(float position) {
    if (nPathNum == 0) return;
    DecideBranch(pPath[nPathNum - 1]->fBranchThreshold < position);
}

int CAreaProcessorJunction::JudgeBranch(int index, float az, float position) {
    if (nPathNum == 0 || index < nPathNum - 1) return 0;
    SAreaData* last = pPath[nPathNum - 1];
    if (!last->pNext[1])
        ForwardToNextBranchArea();
    else if (az >= last->fDecideAZ)
        DecideBranch(position);
    return 0;
}

void CAreaProcessorJunction::GetDecideLine(geo::CVector3* left, geo::CVector3* right,
                                           geo::CVector3* point) const {
    const SAreaData* last = pPath[nPathNum - 1];
    last->GetCPLineApprox(left, right, point, last->fDecideAZ, last->fBranchThreshold);
}

float CAreaProcessorJunction::GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const {
    // Searches from the back so an area driven twice matches its latest pass.
    int i = nPathNum - 1;
    while (i >= 0 && pPath[i] != area) --i;
    if (i < 0) i = nPathNum - 1;
    info = {pPath[i], i};
    float hi = area->fLength - 10;
    return az < 0 ? 0 : (az > hi ? hi : az);
}

SAreaData* CAreaProcessorJunction::GetAreaPrev(const SAreaProcessorInfo& info) const {
    return info.nIndex >= 1 ? pPath[info.nIndex - 1] : info.pArea->pPrev[0];
}

SAreaData* CAreaProcessorJunction::GetAreaNext(const SAreaProcessorInfo& info) const {
    return info.nIndex >= nPathNum - 1 ? pPath[nPathNum - 1]->pNext[0] : pPath[info.nIndex + 1];
}

SAreaData* CAreaProcessorJunction::ReferAreaNext(const SAreaProcessorInfo& info) const {
    // Unlike GetAreaNext, which answers with the left branch at the last entry, this gives null
    // until the branch is in the path.
    return info.nIndex >= nPathNum - 1 ? nullptr : pPath[info.nIndex + 1];
}

void CAreaProcessorJunction::MoveToPrev(SAreaProcessorInfo& info) {
    if (info.nIndex > 0) --info.nIndex;
    info.pArea = pPath[info.nIndex];
}

void CAreaProcessorJunction::MoveToNext(SAreaProcessorInfo& info) {
    // Moving on at the last entry does nothing until its fork is decided.
    if (info.nIndex < nPathNum - 1) ++info.nIndex;
    info.pArea = pPath[info.nIndex];
}

float CAreaProcessorJunction::SumTo(const SAreaProcessorInfo& info, float odoBase, float lastAZ) const {
    // odoBase is the reading at the start of info's area: base 1000, areas of 5000 and 7000 before
    // the last and a lastAZ of 300 give 13300.
    float odo = odoBase;
    for (int j = info.nIndex; j < nPathNum - 1; ++j) odo += pPath[j]->fLength;
    return odo + lastAZ;
}

float CAreaProcessorJunction::GetDecideOdo(const SAreaProcessorInfo& info, float odoBase) const {
    return SumTo(info, odoBase, pPath[nPathNum - 1]->fDecideAZ);
}

float CAreaProcessorJunction::GetDecidePrepOdo(const SAreaProcessorInfo& info, float odoBase) const {
    return SumTo(info, odoBase, pPath[nPathNum - 1]->fDecidePrepAZ);
}

// Free run ----------------------------------------------------------------

float CAreaProcessorFreeRun::GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const {
    info = {pNow, 0};
    // In an area of 60000 or more, the 30000 margins keep a start outside the 15000 end zones of
    // BranchFreely, so no neighbour is chosen at once.
    float lo = 30000, hi = area->fLength - 30000;
    return az < lo ? lo : (az > hi ? hi : az);
}

SAreaData* CAreaProcessorFreeRun::GetAreaPrev(const SAreaProcessorInfo&) const {
    return pPrev ? pPrev : pNow->pPrev[0];
}

SAreaData* CAreaProcessorFreeRun::GetAreaNext(const SAreaProcessorInfo&) const {
    return pNext ? pNext : pNow->pNext[0];
}

void CAreaProcessorFreeRun::MoveToPrev(SAreaProcessorInfo& info) {
    // Without a chosen area the first predecessor is taken, never none.
    SAreaData* to = pPrev ? pPrev : pNow->pPrev[0];
    // The area just left becomes the next one, so turning round leads back to it; the one behind
    // is open again.
    pNext = pNow;
    pNow = to;
    pPrev = nullptr;
    info = {pNow, 0};
}

void CAreaProcessorFreeRun::MoveToNext(SAreaProcessorInfo& info) {
    SAreaData* to = pNext ? pNext : pNow->pNext[0];
    pPrev = pNow;
    pNow = to;
    pNext = nullptr;
    info = {pNow, 0};
}

void CAreaProcessorFreeRun::BranchFreely(float az, float lateral) {
    int side = lateral < 0 ? 0 : 1;
    // Choices hold within 15000 of an end and are dropped between: at length 100000, above 85000
    // the side picks the next area once, below 15000 the previous one, and 15000 to 85000 clears
    // both.
    if (az > pNow->fLength - 15000) {
        if (!pNext) pNext = pNow->pNext[1] ? pNow->pNext[side] : pNow->pNext[0];
    } else if (az >= 15000) {
        pPrev = pNext = nullptr;
    } else if (!pPrev) {
        pPrev = pNow->pPrev[1] ? pNow->pPrev[side] : pNow->pPrev[0];
    }
}

// One-way -----------------------------------------------------------------

float CAreaProcessorUniDirectional::GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const {
    // A negative az is made up with the length of the area before, hence the step back comes
    // first; going forward, the length of the area being left is taken off before the step.
    while (az < 0) {
        area = Prev(area);
        az += area->fLength;
    }
    while (az >= area->fLength) {
        az -= area->fLength;
        area = Next(area);
    }
    info = {area, 0};
    return az;
}

}  // namespace ek
