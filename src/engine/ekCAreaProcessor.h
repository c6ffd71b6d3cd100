// Area processors: how a road frame's cursor moves from one area of the course
// to the next. Loop and straight walk a fixed area list, the junction kind a
// path extended at every decided fork, free run chooses by the car's side, and
// the one-way kind always takes the same branch.
#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/ekCArea.h"

namespace ek {

// The caller owns this cursor and passes it to each call, so several cursors can walk one loop,
// straight or one-way processor, whose GetAreaNow simply returns pArea. The free run kind ignores
// it there and answers from its own pNow.
struct SAreaProcessorInfo {
    SAreaData* pArea = nullptr;
    int32_t nIndex = 0;  // place in the processor's list or path
};

struct SJctBlockDisp {
    int32_t eBehind = 0;
    int32_t eAhead = 0;
};

// The queries are const and take the cursor by const reference; GetFirstInfo writes the cursor,
// and the two moves may change the processor as well as the cursor.
class CAreaProcessorBase {
public:
    virtual ~CAreaProcessorBase() = default;
    // Places the cursor for a start given as an area and an AZ that may lie
    // beyond it; returns the AZ within the area the cursor ends on.
    virtual float GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const = 0;
    virtual SAreaData* GetAreaNow(const SAreaProcessorInfo& info) const = 0;
    virtual SAreaData* GetAreaPrev(const SAreaProcessorInfo& info) const = 0;
    virtual SAreaData* GetAreaNext(const SAreaProcessorInfo& info) const = 0;
    // As GetAreaNext, or null where the course ends.
    virtual SAreaData* ReferAreaNext(const SAreaProcessorInfo& info) const = 0;
    virtual void MoveToPrev(SAreaProcessorInfo& info) = 0;
    virtual void MoveToNext(SAreaProcessorInfo& info) = 0;
    // The kind as a number: 1 loop, 2 straight, 3 junction, 4 free run, and 5 or 6 for the two
    // branches of the one-way kind. These values must stay distinct for callers to tell the kinds
    // apart.
    virtual int GetJctOperation() const = 0;
    // FLT_MAX stands for no decision ahead, since an odometer compared with it never gets there.
    // Of the kinds here only the junction one overrides this and the prep distance.
    virtual float GetDecideOdo(const SAreaProcessorInfo&, float) const { return FLT_MAX; }
    virtual float GetDecidePrepOdo(const SAreaProcessorInfo&, float) const { return FLT_MAX; }
    // Kinds without a fixed list keep these defaults, 0 and no upper bound. The loop replaces
    // both, and the straight kind inherits the loop's versions.
    virtual float GetLZ(const SPathInfo&) const { return 0; }
    virtual float GetMaxLZ() const { return FLT_MAX; }

    // Junction blocks shown behind and ahead of the cursor.
    SJctBlockDisp GetInfoJctBlockDisp(const SAreaProcessorInfo& info) const;
};

class CAreaProcessorLoop : public CAreaProcessorBase {
public:
    void Init(SAreaData* const* list);
    float GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const override;
    SAreaData* GetAreaNow(const SAreaProcessorInfo& info) const override { return info.pArea; }
    SAreaData* GetAreaPrev(const SAreaProcessorInfo& info) const override;
    SAreaData* GetAreaNext(const SAreaProcessorInfo& info) const override;
    // Forwards to GetAreaNext through a virtual call, so a derived class that overrides
    // GetAreaNext changes this answer too.
    SAreaData* ReferAreaNext(const SAreaProcessorInfo& info) const override { return GetAreaNext(info); }
    void MoveToPrev(SAreaProcessorInfo& info) override;
    void MoveToNext(SAreaProcessorInfo& info) override;
    int GetJctOperation() const override { return 1; }
    float GetLZ(const SPathInfo& path) const override;
    float GetMaxLZ() const override;

protected:
    // The class declares no destructor, so nothing here frees the list this points at. Its entries
    // cannot be replaced through this pointer.
    SAreaData* const* pList = nullptr;
    int32_t nNum = 0;
};

// Shares the loop's list, count and LZ methods, and replaces the start, neighbour and move
// methods, which are the ones that must behave differently at the two ends of the list.
class CAreaProcessorStraight : public CAreaProcessorLoop {
public:
    float GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const override;
    SAreaData* GetAreaPrev(const SAreaProcessorInfo& info) const override;
    SAreaData* GetAreaNext(const SAreaProcessorInfo& info) const override;
    SAreaData* ReferAreaNext(const SAreaProcessorInfo& info) const override { return GetAreaNext(info); }
    void MoveToPrev(SAreaProcessorInfo& info) override;
    void MoveToNext(SAreaProcessorInfo& info) override;
    int GetJctOperation() const override { return 2; }
};

class CAreaProcessorJunction : public CAreaProcessorBase {
public:
    static constexpr int kPathMax = 96;

    CAreaProcessorJunction();
    ~CAreaProcessorJunction() override;
    // pPath is a raw pointer, and a member-wise copy would leave two processors extending and
    // releasing the same path, so copying is ruled out.
    CAreaProcessorJunction(const CAreaProcessorJunction&) = delete;
    CAreaProcessorJunction& operator=(const CAreaProcessorJunction&) = delete;

    void Init(SAreaData* start);
    float GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const override;
    SAreaData* GetAreaNow(const SAreaProcessorInfo& info) const override { return info.pArea; }
    SAreaData* GetAreaPrev(const SAreaProcessorInfo& info) const override;
    SAreaData* GetAreaNext(const SAreaProcessorInfo& info) const override;
    SAreaData* ReferAreaNext(const SAreaProcessorInfo& info) const override;
    void MoveToPrev(SAreaProcessorInfo& info) override;
    void MoveToNext(SAreaProcessorInfo& info) override;
    int GetJctOperation() const override { return 3; }
    float GetDecideOdo(const SAreaProcessorInfo& info, float odoBase) const override;
    float GetDecidePrepOdo(const SAreaProcessorInfo& info, float odoBase) const override;

    void ForwardToNextBranchArea();
    // Needs a real bool, and the overload below a real float: DecideBranch(1) and
    // DecideBranch(0.5) are both ambiguous and do not compile, while DecideBranch(true) and
    // DecideBranch(0.5f) pick one.
    void DecideBranch(bool right);
    // position: -1 left edge .. +1 right edge
    void DecideBranch(float position);
    int JudgeBranch(int index, float az, float position);
    void GetDecideLine(geo::CVector3* left, geo::CVector3* right, geo::CVector3* point) const;

    int GetPathNum() const { return nPathNum; }
    // i must lie in 0 .. GetPathNum() - 1, as the entry is read without a range check.
    SAreaData* GetPath(int i) const { return pPath[i]; }

private:
    void Append(SAreaData* area);
    float SumTo(const SAreaProcessorInfo& info, float odoBase, float lastAZ) const;

    // Has no initializer here, unlike nPathNum, so the constructor must set it before anything
    // reads the path.
    SAreaData** pPath;
    int32_t nPathNum = 0;
};

// The position lives in the processor itself and not in the cursor, so one object can follow only
// one car. Two cursors on the same processor would both be told the same current area.
class CAreaProcessorFreeRun : public CAreaProcessorBase {
public:
    // Both neighbours stay null until one is chosen, so ReferAreaNext returns null straight after
    // a start.
    void Init(SAreaData* start) { pNow = start, pPrev = pNext = nullptr; }
    float GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const override;
    SAreaData* GetAreaNow(const SAreaProcessorInfo&) const override { return pNow; }
    SAreaData* GetAreaPrev(const SAreaProcessorInfo&) const override;
    SAreaData* GetAreaNext(const SAreaProcessorInfo&) const override;
    // Hands out pNext as it stands, so null here can also mean that no neighbour has been chosen
    // yet.
    SAreaData* ReferAreaNext(const SAreaProcessorInfo&) const override { return pNext; }
    void MoveToPrev(SAreaProcessorInfo& info) override;
    void MoveToNext(SAreaProcessorInfo& info) override;
    int GetJctOperation() const override { return 4; }

    // Chooses the neighbour on the car's side as it nears an end of the area.
    void BranchFreely(float az, float lateral);

    SAreaData* pNow = nullptr;
    SAreaData* pPrev = nullptr;
    SAreaData* pNext = nullptr;
};

class CAreaProcessorUniDirectional : public CAreaProcessorBase {
public:
    // branch indexes the two-slot link arrays of an area, so it must be 0 or 1.
    explicit CAreaProcessorUniDirectional(int branch = 0) : nBranch(branch) {}
    float GetFirstInfo(SAreaProcessorInfo& info, SAreaData* area, float az) const override;
    SAreaData* GetAreaNow(const SAreaProcessorInfo& info) const override { return info.pArea; }
    // Neighbours are worked out from info.pArea alone, which must not be null. The cursor's index
    // plays no part.
    SAreaData* GetAreaPrev(const SAreaProcessorInfo& info) const override { return Prev(info.pArea); }
    SAreaData* GetAreaNext(const SAreaProcessorInfo& info) const override { return Next(info.pArea); }
    SAreaData* ReferAreaNext(const SAreaProcessorInfo& info) const override { return Next(info.pArea); }
    void MoveToPrev(SAreaProcessorInfo& info) override { info = {Prev(info.pArea), 0}; }
    // The new area is looked up from the old pArea before the cursor is overwritten. The index
    // goes back to 0 because this kind keeps no list. Where no link exists the cursor becomes null
    // and can't be queried again, so ask ReferAreaNext first.
    void MoveToNext(SAreaProcessorInfo& info) override { info = {Next(info.pArea), 0}; }
    int GetJctOperation() const override { return nBranch ? 6 : 5; }

    // Read afresh on each lookup, so changing it takes effect at the next fork, and for both
    // directions alike.
    int32_t nBranch;

private:
    // An empty slot 1 means there is no fork, and slot 0 is taken whatever nBranch is. With
    // nBranch 1, an area linked to {A, null} leads to A, and one linked to {A, B} leads to B. The
    // result is null when both slots are empty.
    SAreaData* Prev(SAreaData* a) const { return a->pPrev[1] ? a->pPrev[nBranch] : a->pPrev[0]; }
    SAreaData* Next(SAreaData* a) const { return a->pNext[1] ? a->pNext[nBranch] : a->pNext[0]; }
};

}  // namespace ek
