// Who takes part in a race and how each car is addressed: vehicle slots for
// the game (0..3 cabinets, 4..10 target entries), grid numbers 0..7 inside the
// engine, and per-kind indices for the step driver.
#pragma once

#include <cstdint>

#include "engine/ekSConfigPlay.h"

namespace ek {

enum EVIdKind { EVId_None = 0, EVId_MyCar, EVId_LxRival, EVId_Target, EVId_LxTarget };

struct SVIdInfo {
    int32_t eKind;
    int32_t nIndex;
};

class CIdExc {
public:
    static constexpr int kVIdNum = 11;
    static constexpr int kGridNum = 8;
    static constexpr int kLxRivalMax = 3;
    static constexpr int kLxTargetMax = 4;
    static constexpr int kLxTargetPerPcbMax = 3;
    static constexpr int kTargetWithLinkMax = 3;

    static SVIdInfo VIdInfoAry[kVIdNum];
    static int32_t nVIdMyCar, nGridMyCar;
    static int32_t nLxRivalNum;
    static int32_t nVIdLxRivalAry[3], nGridLxRivalAry[3], nPcbIdLxRivalAry[3];
    static int32_t nTargetNum;
    static int32_t nVIdTargetAry[7], nGridTargetAry[7], nConfigCurTargetAry[7];
    static int32_t nLxTargetNum;
    static int32_t nVIdLxTargetAry[7], nGridLxTargetAry[7], nConfigCurLxTargetAry[7];
    static int32_t nLxTargetNum_PerPcbAry[4];
    static int32_t nLxTargetNum_PerCurAry[3];

    // False when the set-up exceeds what the race can hold; the members then
    // hold only what fits their arrays and the race must not start.
    static bool Init(const SConfigFriend& f, const SConfigTarget& t);
    static void PrintGrid();
    static int GetCarNum() { return 1 + nLxRivalNum + nTargetNum + nLxTargetNum; }
};

// Grid numbers whose target or linked car does a burn-out at the start.
class CBurnOutGrid {
public:
    static const int32_t nMaxTgBONumAry[4];
    static const int32_t nTgGridAry[4][5];
    static const int32_t nLxGridAry[4][2];

    bool bFlag[8] = {};

    void Reset();
    void Prep(int playerGrid, int linked);
    void Prep_ForTarget(int playerGrid, int count, bool linked);
    void Prep_ForLx(int playerGrid, int count);
    bool Get(int grid) const { return grid >= 0 && grid < 8 && bFlag[grid]; }

private:
    void Pick(int row, int picks);
};

}  // namespace ek
