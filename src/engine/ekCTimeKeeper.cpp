/*
 * Turns each car's odometer reading into split times, goal times, places and time extensions.
 * RegistOdo shifts in the new reading, the Drive methods compare it with the split table, and
 * CrossTime places a crossing inside the step. Since CrossTime adds to fTimer, a step registers
 * odometers first, runs the checks next and calls DriveTimer last.
 */
#include "engine/ekCTimeKeeper.h"

#include <cfloat>

#include "engine/ekCElapse.h"
#include "engine/ekDebug.h"

namespace ek {

// Frees the old arrays first, so it may be called again for a new race. Negative counts become 0,
// and the extra element keeps each array allocated even then.
void CTimeKeeper::Init(const float* splitOdo, const float* splitTime, int n, int m) {
    End();
    nSplitNum = n < 0 ? 0 : n;
    nCarNum = m < 0 ? 0 : m;
    pSplitOdo = new float[nSplitNum + 1]();
    pSplitTime = new float[nSplitNum + 1]();
    pPlayerSplit = new float[nSplitNum + 1]();
    for (int i = 0; i < nSplitNum; ++i) {
        pSplitOdo[i] = splitOdo[i];
        pSplitTime[i] = splitTime[i];
    }
    fTimer = 0;
    // Entry 0 is not a line to cross: its time is the starting limit, so both counters begin at 1.
    nSplitPassed = 1;
    nNextExtend = 1;
    fPendingExtend = 0;
    pGoalTime = new float[nCarNum + 1];
    pOdo = new float[nCarNum + 1]();
    pOdoPrev = new float[nCarNum + 1]();
    pPlace = new int32_t[nCarNum + 1]();
    // FLT_MAX marks a car that has not finished; DriveGoal tests for it with a threshold.
    for (int i = 0; i <= nCarNum; ++i) pGoalTime[i] = FLT_MAX;
}

void CTimeKeeper::End() {
    delete[] pSplitOdo;
    delete[] pSplitTime;
    delete[] pPlayerSplit;
    delete[] pGoalTime;
    delete[] pOdo;
    delete[] pOdoPrev;
    delete[] pPlace;
    pSplitOdo = pSplitTime = pPlayerSplit = pGoalTime = pOdo = pOdoPrev = nullptr;
    pPlace = nullptr;
    nSplitNum = nCarNum = 0;
}

// Call once per car and step: a second call would make both readings equal and lose the interval
// that crossings are interpolated over.
void CTimeKeeper::RegistOdo(int grid, int odo) {
    if (grid < 0 || grid >= nCarNum) return;
    pOdoPrev[grid] = pOdo[grid];
    pOdo[grid] = static_cast<float>(odo);
}

// Fraction of the step at which the line was reached: from 90 to 110 with the line at 100 gives
// 0.5. A car that did not move gives 0 instead of dividing by zero.
float CTimeKeeper::Sub_GetLineCrossRate(float now, float before, float line) {
    return now == before ? 0 : (line - before) / (now - before);
}

float CTimeKeeper::CrossTime(int g, float line) const {
    return fTimer + Sub_GetLineCrossRate(pOdo[g], pOdoPrev[g], line) * CElapse::fdT;
}

void CTimeKeeper::DriveExtend() {
    // The last split is the goal and grants no extension.
    if (nNextExtend >= nSplitNum - 1) return;
    float lead = 0;
    for (int g = 0; g < nCarNum; ++g)
        if (pOdo[g] > lead) lead = pOdo[g];
    // The leading car, whichever it is, triggers the extension, at most one split per call.
    if (lead > pSplitOdo[nNextExtend]) {
        fPendingExtend = pSplitTime[nNextExtend];
        ++nNextExtend;
    }
}

void CTimeKeeper::DriveGoal() {
    if (nSplitNum < 1) return;
    const float goal = pSplitOdo[nSplitNum - 1];
    for (int g = 0; g < nCarNum; ++g)
        if (pGoalTime[g] > 1000000.0f && pOdo[g] > goal) pGoalTime[g] = CrossTime(g, goal);
}

void CTimeKeeper::DriveRank() {
    int order[64];
    const int m = nCarNum < 64 ? nCarNum : 64;
    for (int i = 0; i < m; ++i) order[i] = i;
    // Insertion sort: stable, so equal odometers keep their grid order.
    for (int i = 1; i < m; ++i) {
        int v = order[i], j = i;
        // The strict comparison sorts larger odometers first: 5, 9, 9 gives order 1, 2, 0 and so
        // places 2, 0, 1.
        while (j > 0 && pOdo[order[j - 1]] < pOdo[v]) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = v;
    }
    for (int i = 0; i < m; ++i) pPlace[order[i]] = i;
}

void CTimeKeeper::DriveSplit(int playerGrid) {
    if (playerGrid < 0 || playerGrid >= nCarNum) return;
    if (nSplitPassed < nSplitNum && pOdo[playerGrid] > pSplitOdo[nSplitPassed]) {
        pPlayerSplit[nSplitPassed] = CrossTime(playerGrid, pSplitOdo[nSplitPassed]);
        ++nSplitPassed;
    }
}

void CTimeKeeper::DriveTimer(bool run) {
    if (run) fTimer += CElapse::fdT;
}

// Reading clears the value, so an extension is handed out once.
float CTimeKeeper::GetExtendTime() {
    float t = fPendingExtend;
    fPendingExtend = 0;
    return t;
}

void CTimeKeeper::Print() const {
    for (int g = 0; g < nCarNum; ++g) MesPrint("%8.2f, ", pGoalTime[g]);
    MesPrint("\n");
}

}  // namespace ek
