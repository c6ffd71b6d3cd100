/*
 * Sums costs into a height profile across the road and reads a steering value from the slope at
 * its centre. Prep comes first in each rebuild, because it zeroes the chart and sets the own
 * position that cells are measured from. The AddChart methods only add, so their order does not
 * matter, while ValleyChart reshapes the sum and belongs after them.
 */
#include "engine/ekCPotential.h"

#include <cfloat>
#include <cmath>

#include "engine/ekDebug.h"
#include "engine/ekFunx.h"

namespace ek {

const SPotentialData Potential_Capital = {1.0f, 2100.0f, 1.0f, 2.3f, 2000.0f, -7000.0f};

const SPotentialData& ReferPotentialData(const int32_t&, bool) { return Potential_Capital; }

// Linear blend: 0 gives this set, 1 gives o. The factor is not limited, so values outside 0 to 1
// extrapolate.
SPotentialData SPotentialData::Bridge(const SPotentialData& o, float t) const {
    return {fPeak + (o.fPeak - fPeak) * t,
            fHalfWidth + (o.fHalfWidth - fHalfWidth) * t,
            fNearTime + (o.fNearTime - fNearTime) * t,
            fFarTime + (o.fFarTime - fFarTime) * t,
            fFront + (o.fFront - fFront) * t,
            fRear + (o.fRear - fRear) * t};
}

void CPotentialData::GetGrad(float behind, float t) {
    const SPotentialData& P = *pData;
    // The caller passes own distance minus the other car's, so with Potential_Capital the window
    // runs from 7000 behind that car to 2000 past it.
    const bool alongside = P.fRear < behind && behind < P.fFront;
    if (t > P.fFarTime && !alongside) {
        fStrength = 0;
        return;
    }
    float u = 0;
    if (t >= 0) {
        // Full at fNearTime, zero at fFarTime: with 1.0 and 2.3, a time of 1.65 gives 0.5. A
        // negative time means the gap is opening and leaves u at 0.
        u = (P.fFarTime - t) / (P.fFarTime - P.fNearTime);
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
    }
    const float a = alongside ? 1.0f : 0.0f;
    fStrength = (a > u ? a : u) * P.fPeak;
}

float CPotentialData::GetPotential(float x) const {
    const float o = std::fabs(x);
    return o >= pData->fHalfWidth ? 0 : (pData->fHalfWidth - o) * fStrength;
}

void CPotential::Prep(const SPotentialInfo& own) {
    Clear();
    Own = own;
    fLeftEnd = own.fPX - 8000;
    fRightEnd = own.fPX + 8000;
}

void CPotential::Clear() {
    for (float& c : fChart) c = 0;
}

void CPotential::AddChartLaneSide(float left, float right) {
    const float l = left - Own.fPX, r = right - Own.fPX;
    for (int i = 0; i < kCells; ++i) {
        const float x = CellX(i);
        // Flat between the two limits, then rising by 1 per unit of distance outside them.
        fChart[i] += (x > r ? x - r : 0) + (l > x ? l - x : 0);
    }
}

void CPotential::AddChartLaneSide(const SPathInfo& path) {
    if (!path.pArea) return;
    const SLaneData d = path.pArea->GetLaneData(path.fAZ);
    AddChartLaneSide(d.fLine[0], d.fLine[3]);
}

void CPotential::AddChartLaneOn(const float line[4], float slope) {
    float L[4];
    for (int k = 0; k < 4; ++k) L[k] = line[k] - Own.fPX;
    // Midpoints between neighbouring lines, so each cell is charged for its nearest line; the
    // lines must be in ascending order. With lines at -8100, -2700, 2700 and 8100 around the car,
    // a cell at 1000 falls to the third and adds 1700 times slope.
    const float M[4] = {(L[0] + L[1]) / 2, (L[1] + L[2]) / 2, (L[2] + L[3]) / 2, FLT_MAX};
    for (int i = 0; i < kCells; ++i) {
        const float x = CellX(i);
        int k = 0;
        while (k < 3 && !(x < M[k])) ++k;
        fChart[i] += slope * std::fabs(x - L[k]);
    }
}

void CPotential::AddChartLaneOn(const SPathInfo& path, float slope) {
    if (!path.pArea) return;
    const SLaneData d = path.pArea->GetLaneData(path.fAZ);
    AddChartLaneOn(d.fLine, slope);
}

void CPotential::AddChart_Avoid(const SPotentialInfo& other, bool flag) {
    CPotentialData P;
    P.pData = &ReferPotentialData(other.nZero, flag);
    const float v = other.fdOdo - Own.fdOdo;
    const float d = other.fOdo - Own.fOdo;
    // Time until the gap closes: a car 10000 ahead and 5000 slower gives 2 s. Equal speeds give
    // FLT_MAX, so only the alongside window can then raise a tent.
    const float t = v != 0 ? d / -v : FLT_MAX;
    P.GetGrad(-d, t);
    if (P.fStrength <= 0.005f) return;
    for (int i = 0; i < kCells; ++i) fChart[i] += P.GetPotential(CellX(i) + Own.fPX - other.fPX);
}

void CPotential::AddChart_Tracking(float px, float weight) {
    const float c = px - Own.fPX;
    for (int i = 0; i < kCells; ++i) fChart[i] += 500 * weight * Parabolic(std::fabs(CellX(i) - c), 1000, 0);
}

void CPotential::AddChart_Tracking(const SPotentialInfo& target, float weight) {
    AddChart_Tracking(target.fPX, weight);
}

// Walks outwards from the cell of px on both sides and, once the profile has risen, keeps it
// climbing at the steepest slope met so far. Dips further out are filled: heights 0, 100, 50
// become 0, 100, 200. The car is thus not drawn to a hollow behind a ridge.
void CPotential::ValleyChart(float px) {
    const int k = static_cast<int>((px - Own.fPX) * 0.005f);
    // Keeps m between 2 and 78, so both walks have at least two cells.
    int m = k >= 38 ? 78 : k + 40;
    if (m < 2) m = 2;
    float g = -FLT_MAX;
    for (int j = m + 1; j < kCells; ++j) {
        const float s = fChart[j] - fChart[j - 1];
        if (s > g) g = s;
        if (g > 0) fChart[j] = fChart[j - 1] + g;
    }
    g = -FLT_MAX;
    for (int j = m - 1; j >= 0; --j) {
        const float s = fChart[j] - fChart[j + 1];
        if (s > g) g = s;
        if (g > 0) fChart[j] = fChart[j + 1] + g;
    }
}

float CPotential::GetChartPeak(float px) const {
    const float raw = (px - Own.fPX) * 0.005f;
    // Limited before the cast, since converting an out-of-range float to int is undefined; a
    // non-finite position counts as the centre.
    int k = std::isfinite(raw) ? static_cast<int>(raw > 100 ? 100 : (raw < -100 ? -100 : raw)) + 40 : 40;
    k = k < 0 ? 0 : (k > 80 ? 80 : k);
    // Returned unchanged when px falls in cell 40 or 41, where there is nothing between to
    // examine.
    float best = -FLT_MAX;
    if (k < 40) {
        for (int i = k; i <= 39; ++i) best = fChart[i] > best ? fChart[i] : best;
    } else if (k >= 42) {
        for (int i = 41; i <= k - 1; ++i) best = fChart[i] > best ? fChart[i] : best;
    }
    return best;
}

float CPotential::GetSteer() const {
    const float c = fChart[kCentre];
    const int n = c > 1300 ? 6 : 2;
    const float sL = (c - fChart[kCentre - n]) / (200.0f * n);
    const float sR = (fChart[kCentre + n] - c) / (200.0f * n);
    float e;
    // On a ridge both sides fall away and the average would nearly cancel, so the steeper side
    // wins. With n of 2, a centre of 1000, left 600 and right 800, the slopes are 1 and -0.5 and
    // the result is -1, to the left.
    if (sL > 0 && sR < 0)
        e = std::fabs(sL) > std::fabs(sR) ? sL : sR;
    else
        e = (sL + sR) / 2;
    e = e < -1 ? -1 : (e > 1 ? 1 : e);
    return -e;
}

void CPotential::DispChart(int x, int y) const {
    char row[64];
    for (int r = 1; r <= 6; ++r) {
        int n = 0;
        // Cells 9 to 71 make 63 characters, which with the terminator fill row exactly.
        for (int i = 9; i <= 71; ++i) {
            const float v = fChart[i];
            row[n++] = v > 333 + 500.0f * r      ? 'O'
                       : v > 166.5f + 500.0f * r ? 'o'
                       : v > 500.0f * r          ? '_'
                                                 : ' ';
        }
        row[n] = 0;
        MesFont(x, y - r + 6, "%s", row);
    }
    MesFont(x + 30, y + 6, "^^^");
}

}  // namespace ek
