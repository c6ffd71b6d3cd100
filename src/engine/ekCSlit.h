// The road frame every car keeps: it maps an odometer (odo) and a lateral
// offset to a world position and back over a window of four cached sections
// around the car, carries the window across area boundaries through an area
// processor, and answers what the car needs of the road there.
//   SX: offset along the lateral direction from the chord between samples.
//   PX: offset from the smooth centre line (a quadratic spline): PX = SX - spline offset.
// Ground-plane vectors hold (world z, world x); world points are (x, height, z).
#pragma once

#include "engine/ekAdvGeometry.h"
#include "engine/ekCAreaProcessor.h"

namespace ek {

struct SFirstPoint {
    int32_t nIndex = 0;  // cursor index hint
    SAreaData* pArea = nullptr;
    float fAZ = 0;
    float fOdoBase = 0;
    float fPX = 0;
    void Print() const {}
};

struct SSectInfo {
    SAreaData* pArea = nullptr;
    int32_t nSection = 0;
    float fRate = 0;
};

struct SRoadPoly {
    geo::CVector3 v[4];  // left, right of a sample; right, left of the next
};

struct STouchInfo {
    float fY = 0;
    float fBankHeight = 0;
    int32_t nBankKind = 0;
};

class CSection {
public:
    CLine2D LineL;
    CLine2D LineR;
    geo::CVector2 vChord{-1, 0};
    geo::CVector2 vFar;
    geo::CVector2 vFarProj;
    CLine2D LineStart;
    float fLeft = 0, fRight = 0, fHeight = 0, fSlope = 0, fInvR = 0;
    float fOdo = 0;  // start odo

    void Set(const SSectionData& a, float odoBase, const SSectionData& b);
    static void GetPair(CSection& first, CSection& second, const SSectionData& a, float odoBase,
                        const SSectionData& b);
};

class CSectionManager {
public:
    CSection Sec[4];  // sections b - 1 .. b + 2
    float fOdoBase = 0;
    CAreaProcessorBase* pProc = nullptr;
    SAreaProcessorInfo Info;
    int32_t nB = 0;

    void Init(CAreaProcessorBase* proc) { pProc = proc; }
    float SetFirst(const SFirstPoint& fp);
    void Set_Sections();
    void Cover_PrevOrNext();
    void Drive(float odo);
    void Drive(const geo::CVector2& point);
    int GetPrevCur_OfNeighbor(float odo) const;
    int GetPrevCur_OfNeighbor(const geo::CVector2& point) const;
    int GetJctState() const;
    SSectInfo GetSectInfo_InterArea(int offset) const;
    SSectInfo GetSectInfo_InterArea(float odo) const;
    SPathInfo GetPathInfo_InterArea(float odo) const;

protected:
    // A copy of the cursor walked one area; never disturbs the processor.
    void StepNext(SAreaProcessorInfo& info) const;
    void StepPrev(SAreaProcessorInfo& info) const;
    // AZ of the odo walked across areas, stopping at the end of the course.
    SAreaProcessorInfo WalkOdo(float odo, float& az) const;
    const SSectionData& WindowSample(int j, float& base) const;
    void MoveB(int delta);
};

class CSlit : public CSectionManager {
public:
    float fRate = 0;
    float fSplineOfs = 0;
    geo::CVector2 vChordPt;
    geo::CVector2 vLateral;
    geo::CVector2 vPos;
    float fSX = 0, fPX = 0, fOdo = 0;
    float fLeftSX = 0, fRightSX = 0;
    float fLeftPX = 0, fRightPX = 0;
    float fY = 0;
    float fInvR = 0;
    geo::CVector2 vTangent;
    geo::CAngle aHeading;

    void SetFirst(const SFirstPoint& fp);
    void SetFirst(SAreaData* area, float az, float odoBase, float px);
    void Consist(float odo, float px);
    void Consist(const geo::CVector2& point);
    void MoveSX(float sx);
    SFirstPoint GetFirstPoint(float odo, float px) const;
    geo::CVector3 OdoSX2World(float odo, float sx) const;
    geo::CVector2 OdoPX2World_OfNeighbor(float odo, float px) const;
    STouchInfo GetTouchInfo_OfNeighbor(const geo::CVector2& point) const;
    int GetHit_OfNeighbor(geo::CVector2* push, geo::CVector2* normal, const geo::CVector2& point) const;
    float GetPXCompensationRate(float ahead) const;
    float GetApproxInvR_Sporadically(float ahead, float span) const;
    void GetTenRivalLine(geo::CVector3* left, geo::CVector3* right, float ahead) const;
    int GetNeighborPolygon(SRoadPoly* out, int capacity, float ahead, float behind) const;
    int GetAreaId_Next() const;
    geo::CMatrix GetMatrix() const;
    geo::CVector3 GetN() const;
    geo::CVector2 GetTangent() const { return vTangent; }
    geo::CVector2 Get_SplinePos(float rate) const;
    float GetSXLeft() const { return fLeftSX; }
    float GetSXRight() const { return fRightSX; }
    float GetY() const { return fY; }
    float GetInvR() const { return fInvR; }
    geo::CVector3 GetWorld() const { return {vPos.y, fY, vPos.x}; }

    void Get_InterPara2(float* rate, geo::CVector2* chord, geo::CVector2* lateral, float* splineOfs,
                        float* sx, geo::CVector2* world, const CSection& s, const CSection& s2, float odo,
                        float px) const;
    void Get_InterPara(float* rate, geo::CVector2* chord, geo::CVector2* lateral, float* sx,
                       const CSection& s, const CSection& s2, const geo::CVector2& point) const;
    void Set_AdditionalPara();

protected:
    // The centre polyline point of an odo (no spline, no offset).
    geo::CVector2 CenterAt(float odo) const;

private:
    float SplineOfs(float rate, const geo::CVector2& chord) const;
};

class CSlitAdv : public CSlit {
public:
    float fPXPrev = 0;
    float fOdoPrev = 0;
    float fOdoMax = 0;
    float fOdoMaxPrev = 0;

    float GetdOdo() const;
    float GetdPX() const;
    int LimitReverse(geo::CVector3* out, const geo::CVector3& car, float allowed, float speed) const;
    geo::CAngle GetApproxPhi_Sporadically(float ahead, float halfSpan) const;
};

}  // namespace ek
