// The rivals' steering chart: a one-dimensional potential across the road,
// 81 cells 200 mm apart centred on the own car, rebuilt every frame from lane
// walls, lane-line valleys, tents over cars about to be reached and bowls
// towards a chosen position. The car steers downhill.
#pragma once

#include <cstdint>

#include "engine/ekCArea.h"
#include "engine/ekCMachine.h"

namespace ek {

struct SPotentialData {
    float fPeak;
    float fHalfWidth;
    float fNearTime;
    float fFarTime;
    float fFront;
    float fRear;

    SPotentialData Bridge(const SPotentialData& o, float t) const;
};

extern const SPotentialData Potential_Capital;
const SPotentialData& ReferPotentialData(const int32_t& car, bool flag);

class CPotentialData {
public:
    const SPotentialData* pData = nullptr;
    float fStrength = 0;

    // Strength of the tent from how far behind the other car we are and the time to reach it.
    void GetGrad(float behind, float time);
    float GetPotential(float x) const;
};

class CPotential {
public:
    static constexpr int kCells = 81;
    static constexpr int kCentre = 40;
    float fChart[kCells] = {};
    SPotentialInfo Own{};
    float fLeftEnd = 0, fRightEnd = 0;

    static float CellX(int i) { return 200.0f * i - 8000.0f; }

    void Prep(const SPotentialInfo& own);
    void AddChartLaneSide(const SPathInfo& path);
    void AddChartLaneSide(float left, float right);
    void AddChartLaneOn(const SPathInfo& path, float slope);
    void AddChartLaneOn(const float line[4], float slope);
    void AddChart_Avoid(const SPotentialInfo& other, bool flag);
    void AddChart_Tracking(const SPotentialInfo& target, float weight);
    void AddChart_Tracking(float px, float weight);
    void ValleyChart(float px);
    float GetChartPeak(float px) const;
    float GetSteer() const;
    void DispChart(int x, int y) const;
    void Clear();
};

}  // namespace ek
