// Every car's hit body: a convex polygon in the ground plane that follows the
// car, is pushed out of course obstacles and road edges, and meets the other
// cars' bodies in the hit driver, which separates them and exchanges impulses.
// 2D vectors are (world z, world x); 3D vectors (x, y, z).
#pragma once

#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

class CSlit;

struct SHitBoxData {
    geo::CVector2 vVrt[8];  // (z, x) in the car frame; inside lies to the positive side of every edge
    int32_t nNum;
    float fRadius;
    float fMass;
    void Print() const;
};

extern const SHitBoxData HitBoxDefault, HitBoxGRB, HitBoxFC3S, HitBoxSE3P, HitBoxNCEC, HitBoxZ34, HitBoxR34,
    HitBoxRX7, HitBoxEvoX;
extern const SHitBoxData* const pHitBox[13];

constexpr int32_t kHitNone = 0x7fff;

struct SHitPushBack {
    uint8_t bHit;
    uint8_t bHitPrev;
    int32_t nPartner;     // car: smallest vehicle id touched; course: 1 obstacle, 0 road edge
    int32_t nPartnerNum;  // car: that partner's second owner number
    geo::CVector3 vPoint;
    geo::CVector3 vPushBack;
    geo::CVector3 vDir;
    geo::CVector3 vImpulse;
    float fStrength;
    geo::CVector3 vSliding;
    float fSliding;
    int16_t nReserved;

    void Clear();  // keeps the flags
};

class CHit {
public:
    SHitPushBack Car{};
    SHitPushBack Course{};
    const SHitBoxData* pBox = nullptr;
    int32_t nVId = 0;
    int32_t nNum2 = 0;
    geo::CVector2 vVrt[9];
    geo::CVector2 vVrtPrev[9];
    geo::CVector2 vDirF[8];
    geo::CVector2 vDirB[8];
    geo::CVector3 vPos;
    geo::CVector2 vVel;  // (z, x) mm/s

    void Init(const SHitBoxData& box, int vid, int num2) {
        pBox = &box;
        nVId = vid;
        nNum2 = num2;
    }
    void SetFirstPos(const geo::CMatrix& m, const geo::CVector3& pos);
    void SetVrtAndPos(const geo::CMatrix& m, const geo::CVector3& pos);
    void Prep(const geo::CMatrix& m, const geo::CVector3& pos, const geo::CVector3& vel);
    void PushBack(const geo::CVector3& v);
    void CourseHit(const geo::CVector3& prevPos, const CSlit& frame);
    void DrawHitBox(int colour) const;
    int Num() const { return pBox->nNum; }

private:
    void SetEdgeDirs();
    void PushCourse(const geo::CVector3& push, geo::CVector3& total);
};

struct CHitPair {
    CHit* pA = nullptr;
    int32_t nVrt = 0;
    CHit* pB = nullptr;
    int32_t nEdge = 0;
    float fDepth = 0;
    geo::CVector2 vPush;

    void Reaction();
};

class CHitDriver {
public:
    static constexpr int kCapacity = 8;

    CHit* pAry[kCapacity] = {};
    int32_t nCapacity = kCapacity;
    int32_t nNum = 0;

    void Reset() { nNum = 0; }
    bool Regist(CHit* body);
    void Drive();
    static bool CheckCircleAndH(const CHit& a, const CHit& b);
    static bool CheckHitPair(CHitPair& pair, CHit& a, CHit& b);
    static bool CheckVrtInside(CHitPair& pair, float& best, CHit& a, int vrt, CHit& b);
};

bool CheckEdgeCross(const geo::CVector2& p1, const geo::CVector2& p2, const geo::CVector2& q1,
                    const geo::CVector2& q2);
int CheckVrtInside(const geo::CVector2* vrt, const geo::CVector2* dir, int num, const geo::CVector2& p);
geo::CVector3 GetInsidePushBack(const geo::CVector2* vrt, const geo::CVector2* dir, int index,
                                const geo::CVector2& p);
geo::CVector3 GetEdgePushBack(const geo::CVector2& a, const geo::CVector2& b, const geo::CVector2& p);

}  // namespace ek
