/*
 * Sorts the cars of a linked race into own car, linked rivals, own targets and the others'
 * targets, and picks grid places for burnouts. Init gives each car a vehicle id (machine index 0
 * to 3, or 4 plus the target entry) and a grid place counted without gaps. Its tables are static,
 * so all users share one set. CBurnOutGrid sets flags by grid place, using fixed rows chosen by
 * the player's place.
 */
#include "engine/ekCIdExc.h"

#include "engine/ekCRandom.h"
#include "engine/ekDebug.h"

namespace ek {

SVIdInfo CIdExc::VIdInfoAry[kVIdNum];
int32_t CIdExc::nVIdMyCar = 0, CIdExc::nGridMyCar = 0;
int32_t CIdExc::nLxRivalNum = 0;
int32_t CIdExc::nVIdLxRivalAry[3], CIdExc::nGridLxRivalAry[3], CIdExc::nPcbIdLxRivalAry[3];
int32_t CIdExc::nTargetNum = 0;
int32_t CIdExc::nVIdTargetAry[7], CIdExc::nGridTargetAry[7], CIdExc::nConfigCurTargetAry[7];
int32_t CIdExc::nLxTargetNum = 0;
int32_t CIdExc::nVIdLxTargetAry[7], CIdExc::nGridLxTargetAry[7], CIdExc::nConfigCurLxTargetAry[7];
int32_t CIdExc::nLxTargetNum_PerPcbAry[4];
int32_t CIdExc::nLxTargetNum_PerCurAry[3];

// Most limits are checked after the tables are filled, so they hold data even when false is
// returned. With machines 0, 1 and 2 present and own id 1, these take grids 0, 1 and 2; target
// entry 0 owned by 1 becomes id 4 on grid 3, and entry 1 owned by 0 becomes id 5 on grid 4.
bool CIdExc::Init(const SConfigFriend& f, const SConfigTarget& t) {
    for (SVIdInfo& v : VIdInfoAry) v = {EVId_None, 0};
    nGridMyCar = 0;
    nLxRivalNum = nTargetNum = nLxTargetNum = 0;
    for (int i = 0; i < 3; ++i) {
        nVIdLxRivalAry[i] = nGridLxRivalAry[i] = nPcbIdLxRivalAry[i] = 0;
        nLxTargetNum_PerCurAry[i] = 0;
    }
    for (int i = 0; i < 7; ++i) {
        nVIdTargetAry[i] = nGridTargetAry[i] = nConfigCurTargetAry[i] = 0;
        nVIdLxTargetAry[i] = nGridLxTargetAry[i] = nConfigCurLxTargetAry[i] = 0;
    }
    for (int32_t& n : nLxTargetNum_PerPcbAry) n = 0;

    // The range test comes first so that an invalid id is not used as an index.
    bool ok = f.nMyPcbId >= 0 && f.nMyPcbId <= 3 && f.bPcbAry[f.nMyPcbId];
    int grid = 0, lxRivals = 0;
    for (int p = 0; p < 4; ++p) {
        if (!f.bPcbAry[p]) continue;
        if (p == f.nMyPcbId) {
            VIdInfoAry[p] = {EVId_MyCar, 0};
            nVIdMyCar = p;
            nGridMyCar = grid;
        } else {
            VIdInfoAry[p] = {EVId_LxRival, lxRivals};
            // Protects the rival arrays, while lxRivals keeps counting so that the overflow check
            // below sees the full number.
            if (lxRivals < kLxRivalMax) {
                nVIdLxRivalAry[lxRivals] = p;
                nGridLxRivalAry[lxRivals] = grid;
                nPcbIdLxRivalAry[lxRivals] = p;
            }
            ++lxRivals;
        }
        ++grid;
    }
    nLxRivalNum = lxRivals < kLxRivalMax ? lxRivals : kLxRivalMax;
    for (int e = 0; e < SConfigTarget::kNum; ++e) {
        const int owner = t.nOwnerPcbAry[e];
        // An entry without a valid owner takes no grid place and leaves its id at EVId_None.
        if (owner < 0 || owner > 3) continue;
        if (owner == f.nMyPcbId) {
            VIdInfoAry[4 + e] = {EVId_Target, nTargetNum};
            nVIdTargetAry[nTargetNum] = 4 + e;
            nGridTargetAry[nTargetNum] = grid;
            nConfigCurTargetAry[nTargetNum] = e;
            ++nTargetNum;
        } else {
            VIdInfoAry[4 + e] = {EVId_LxTarget, nLxTargetNum};
            nVIdLxTargetAry[nLxTargetNum] = 4 + e;
            nGridLxTargetAry[nLxTargetNum] = grid;
            nConfigCurLxTargetAry[nLxTargetNum] = e;
            ++nLxTargetNum;
            ++nLxTargetNum_PerPcbAry[owner];
        }
        ++grid;
    }
    for (int k = 0; k < nLxRivalNum; ++k)
        nLxTargetNum_PerCurAry[k] = nLxTargetNum_PerPcbAry[nPcbIdLxRivalAry[k]];

    // A wrong friend count is only reported; it does not make Init fail.
    if (lxRivals != f.nFriendNum)
        MesPrint("####### ERROR!!(ekCIdExc) Config.Friend.nFriendNum is INVALID. %d!=%d\n", lxRivals,
                 f.nFriendNum);
    if (lxRivals > kLxRivalMax) {
        MesPrint("####### ERROR!!(ekCIdExc) Config.Friend.nFriendNum OVERFLOW. %d\n", lxRivals);
        ok = false;
    }
    if (nLxTargetNum > kLxTargetMax) {
        MesPrint("####### ERROR!!(ekCIdExc) CIdExc::nLxTargetNum OVERFLOW. %d\n", nLxTargetNum);
        ok = false;
    }
    for (int p = 0; p < 4; ++p)
        if (nLxTargetNum_PerPcbAry[p] > kLxTargetPerPcbMax) {
            MesPrint("####### ERROR!!(ekCIdExc) nLxTargetNum_PerPcbAry[%d] OVERFLOW. %d\n", p,
                     nLxTargetNum_PerPcbAry[p]);
            ok = false;
        }
    // One grid place is kept for the own car, hence the - 1.
    if (lxRivals + nTargetNum + nLxTargetNum > kGridNum - 1) {
        MesPrint("####### ERROR!!(ekCIdExc) Total Car Num OVERFLOW \n!");
        MesPrint("###### (%d+%d+%d) > %d .\n", lxRivals, nTargetNum, nLxTargetNum, kGridNum);
        ok = false;
    }
    // This limit fails without printing a message.
    if (lxRivals > 0 && nTargetNum > kTargetWithLinkMax) ok = false;
    return ok;
}

void CIdExc::PrintGrid() {
    MesPrint(" //// IdExc : Grid ////////////\n");
    MesPrint("   Grid  MyCar:   %d \n", nGridMyCar);
    MesPrint("   Grid  LxRival  ");
    for (int i = 0; i < nLxRivalNum; ++i) MesPrint("%d, ", nGridLxRivalAry[i]);
    MesPrint("\n   Grid  Target   ");
    for (int i = 0; i < nTargetNum; ++i) MesPrint("%d, ", nGridTargetAry[i]);
    MesPrint("  /  Config's cur   ");
    for (int i = 0; i < nTargetNum; ++i) MesPrint("%d, ", nConfigCurTargetAry[i]);
    MesPrint("\n   Grid  LxTarget ");
    for (int i = 0; i < nLxTargetNum; ++i) MesPrint("%d, ", nGridLxTargetAry[i]);
    MesPrint("\n");
}

// Number of usable entries in each row of nTgGridAry. A zero within the count is grid 0, while
// values beyond it are not read: row 2 uses 6, 4 and 0.
const int32_t CBurnOutGrid::nMaxTgBONumAry[4] = {4, 4, 3, 3};
const int32_t CBurnOutGrid::nTgGridAry[4][5] = {
    {6, 5, 2, 1, 0}, {7, 4, 3, 0, 0}, {6, 4, 0, 0, 0}, {7, 5, 1, 0, 0}};
const int32_t CBurnOutGrid::nLxGridAry[4][2] = {{1, 2}, {0, 3}, {0, 1}, {1, 0}};

namespace {
int Row(int grid) { return grid < 0 ? 0 : (grid > 3 ? 3 : grid); }
// A grid outside 0 to 7 sets the nearest end flag rather than writing past the array.
void SetFlag(bool* flags, int grid) { flags[grid < 0 ? 0 : (grid > 7 ? 7 : grid)] = true; }
}  // namespace

void CBurnOutGrid::Reset() {
    for (bool& b : bFlag) b = false;
}

// Draws without repeats by closing the gap after each pick: from 6, 4, 0 a draw of k = 1 flags 4
// and leaves 6, 0. Flags already set are kept.
void CBurnOutGrid::Pick(int row, int picks) {
    int left[5];
    int n = nMaxTgBONumAry[row];
    for (int i = 0; i < n; ++i) left[i] = nTgGridAry[row][i];
    for (int p = 0; p < picks && n > 0; ++p) {
        int k = static_cast<int>(Random() * n);
        // Covers a Random result of 1, which would index one past the last entry.
        if (k >= n) k = n - 1;
        SetFlag(bFlag, left[k]);
        for (int i = k; i + 1 < n; ++i) left[i] = left[i + 1];
        --n;
    }
}

// Starts from cleared flags. With no linked cars it draws two target places; with one it takes the
// row's first linked place and grid 4; two or more take both linked places.
void CBurnOutGrid::Prep(int playerGrid, int linked) {
    Reset();
    const int r = Row(playerGrid);
    const int n = linked < 0 ? 0 : (linked > 4 ? 4 : linked);
    if (n == 0) {
        Pick(r, nMaxTgBONumAry[r] < 2 ? nMaxTgBONumAry[r] : 2);
    } else if (n == 1) {
        SetFlag(bFlag, nLxGridAry[r][0]);
        SetFlag(bFlag, 4);
    } else {
        SetFlag(bFlag, nLxGridAry[r][0]);
        SetFlag(bFlag, nLxGridAry[r][1]);
    }
}

// Adds to the flags already set, so a new selection needs Reset first; this lets it combine with
// Prep_ForLx.
void CBurnOutGrid::Prep_ForTarget(int playerGrid, int count, bool linked) {
    const int r = Row(playerGrid);
    int c = count < 0 ? 0 : count;
    int lim = linked ? 2 : nMaxTgBONumAry[r];
    Pick(r, c < lim ? c : lim);
}

// Takes the row's places in order, without a draw, and likewise clears nothing.
void CBurnOutGrid::Prep_ForLx(int playerGrid, int count) {
    const int r = Row(playerGrid);
    int c = count < 0 ? 0 : (count > 2 ? 2 : count);
    for (int i = 0; i < c; ++i) SetFlag(bFlag, nLxGridAry[r][i]);
}

}  // namespace ek
