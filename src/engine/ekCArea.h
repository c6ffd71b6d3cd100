// The course model: an area is a stretch of road with a centre-line sample
// table and attribute tables keyed by AZ (millimetres along the area). Areas
// link to predecessors and successors, so a course is a loop, a chain or a
// network with forks and merges. All tables are constant data built in;
// every query is read-only and allocation-free.
#pragma once

#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

enum EAreaId { EAreaId_NONE = 0, EAreaId_Chicago, EAreaId_London, EAreaId_SanFrancisco, EAreaId_NewYork };
enum EJctState { EJctState_NONE = 0, EJctState_DECIDING, EJctState_Left, EJctState_Right };
enum EJctBlockId { EJctBlockId_NONE = 0 };

// A centre-line sample. Ground-plane vectors built from it hold (z, x).
struct SSectionData {
    float fOdo;          // AZ of the sample
    float fZ, fX;        // reference point
    float fLatZ, fLatX;  // unit lateral direction, pointing right
    float fLeft;         // left edge offset (negative)
    float fRight;        // right edge offset (positive)
    float fHeight;       // world y of the reference point
    float fSlope;        // rise per millimetre of lateral offset
    float fInvR;         // curvature at the sample

    geo::CVector2 GetV2() const { return {fZ, fX}; }
    geo::CVector2 GetLat() const { return {fLatZ, fLatX}; }
    geo::CVector3 GetV3Left() const { return Edge(fLeft); }
    geo::CVector3 GetV3Right() const { return Edge(fRight); }
    geo::CVector3 Edge(float e) const { return {fX + fLatX * e, fHeight + fSlope * e, fZ + fLatZ * e}; }
};

struct SBankCell {
    int32_t nSection;
    float fFrom, fTo;  // across the road, from the road's centre offset
    float fHeight;
    int32_t nKind;  // 5 a raised strip, 0 none
};

struct SSurfaceCell {
    float fAZ;
    float fLeft, fRight;
    int32_t nKind;  // 0 the normal surface
};

struct SZebraCell {
    float fAZ;
    float fLeft, fRight;
    uint8_t bNone;  // 1: no zebra from here
};

struct SAZZone {
    float fFrom, fTo;
    int32_t nValue;
};

struct SSpeedCell {
    float fAZ;
    float fSpare;
    float fSpeed[6];  // norm, handling 10, power 10, 600 PS, handling 22, power 22 (mm/s)

    SSpeedCell Bridge(const SSpeedCell& o, float t) const;
    void Print() const;
};

struct SLaneData {
    float fAZ;
    int32_t nFlags;
    int32_t nLane;
    float fSpare;
    float fLine[4];  // lane centre lines, left to right

    SLaneData Bridge(const SLaneData& o, float t) const;
};

struct SOtherSeed {
    float fAZ;
    int32_t n0, n1, n2;
};

struct SSignZone {
    float fFrom, fTo;
    int32_t nSign;      // 0 ends the table
    int32_t eJctState;  // 0 any
};

struct SOnComerZone {
    float fAZ;
    int32_t nOrigin;  // 0 none
    float fValue;
};

struct SOnComerOrigin {
    int32_t nOrigin = 0;
    float fValue = 0;
    SOnComerOrigin Bridge(const SOnComerOrigin& o, float t) const {
        return {nOrigin ? nOrigin : o.nOrigin, fValue + (o.fValue - fValue) * t};
    }
};

struct SPillar {
    const void* pPolygon;  // null ends the list
    float fStart, fEnd;
    uint32_t nUnused;
};

struct SBankInfo {
    float fZero;
    float fHeight;
    int32_t nKind;
};

struct SAreaData;

struct SPathInfo {
    SAreaData* pArea = nullptr;
    float fAZ = 0;
};

struct SPathInfo2 : SPathInfo {
    float fAZPrev = 0;
    // 1 when a whole multiple of the interval lies in [smaller, larger).
    int CheckIntervalPulse(float interval) const;
};

template <class T>
struct STableRef {
    const T* p;
    int32_t n;  // rows before the terminating row (InitAux)
};

struct SAreaData {
    int32_t eAreaId;
    const char* pName;
    SAreaData* pPrev[2];  // [1] only where two areas merge into this one
    SAreaData* pNext[2];  // [0] left branch, [1] right branch of a fork
    int32_t eBranchBlockId;
    int32_t eMergeBlockId;
    float fLength;
    const SSectionData* pSection;
    int32_t nSection;  // sections; the table holds nSection + 1 samples
    float fDecideAZ;
    float fBranchThreshold;  // -1 left edge .. +1 right edge
    float fDecidePrepAZ;
    STableRef<SBankCell> BankL, BankR;
    STableRef<SSurfaceCell> SurfaceL, SurfaceR;
    STableRef<SZebraCell> ZebraL, ZebraR;
    STableRef<float> Gap;
    STableRef<SAZZone> NonGuardL, NonGuardR;
    STableRef<SSpeedCell> Speed;
    STableRef<SLaneData> Lane;
    STableRef<SOtherSeed> Other;
    STableRef<SAZZone> NonLaneChange;
    STableRef<SSignZone> Sign;
    STableRef<SAZZone> Notice;
    STableRef<SAZZone> Watch;
    STableRef<SOnComerZone> OnComer;
    const SPillar* pPillar;

    void InitAux();

    int SearchSectionCur(float az) const;
    int CheckAZZone(const SAZZone* zone, int count, float az) const;
    int CheckZebra(float az, float azPrev, float lateral) const;
    int CheckZebra_Sub(const SZebraCell* table, int count, float az, float lateral) const;
    int CheckSurface(float az, float lateral) const;
    int CheckSurface_Sub(const SSurfaceCell* table, int count, float az, float lateral) const;
    int CheckGap(float az, float azPrev) const;
    int CheckGuardRail(float az, float lateral) const;
    int GetSpeedCellCur(float az) const;
    SSpeedCell GetSpeedCell(float az) const;
    float GetSpeedCellKeyAZ(float az) const;
    SLaneData GetLaneData(float az) const;
    int GetOtherSeedCur(float az) const;
    const SOtherSeed* pOtherSeed(int index) const;
    int CheckLaneChangeEnable(float az) const;
    int CheckTenStartEnable(float az) const;
    int GetSign(float az, int jctState) const;
    int GetNoticeFlag(float az) const;
    int GetWatchFlag(float az) const;
    SOnComerOrigin GetOnComerOrigin(float az) const;
    void GetCPLineApprox(geo::CVector3* left, geo::CVector3* right, float az) const;
    void GetCPLineApprox(geo::CVector3* left, geo::CVector3* right, geo::CVector3* point, float az,
                         float position) const;
    float GetInvRadiusApprox(float az) const;
    SBankInfo GetBankInfo(int section, float rate, float lateral) const;
    SBankInfo GetBankInfo(float az, float lateral) const;
    SBankInfo GetBankInfo_Sub(const SBankCell* table, int count, int section, float rate,
                              float lateral) const;

    // The sample j of this area, clamped to 0..nSection.
    const SSectionData& Sample(int j) const { return pSection[j < 0 ? 0 : (j > nSection ? nSection : j)]; }
};

// The city areas and the free functions over the stage, ramp and name tables.
extern SAreaData Area_Chicago;
extern SAreaData Area_London;
extern SAreaData Area_SanFrancisco;
extern SAreaData Area_NewYork;

// Maps a non-guard kind to the wall kind of the guard-rail query.
extern const int IntToEWallAry[3];

void Init_AllArea();

}  // namespace ek
