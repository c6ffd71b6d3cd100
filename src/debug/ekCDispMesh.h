// The road mesh display: the sections around a road frame, 120 m behind and
// 320 m ahead, entered as textured road quads with 900 mm side walls into the
// process-wide draw-primitive list, then drawn. The caller requests a draw
// each frame by filling the four statics; Disp draws only after a request.
#pragma once

#include <cstdint>

#include "engine/ekCArea.h"
#include "engine/ekCSlit.h"

namespace ek {

class CDispMesh {
public:
    static const CSlit* pSlit;
    static const SAreaData* pAreaData;
    static int32_t nSectionCur;
    static uint8_t bRequested;

    // Creates the primitive list (room for 4096 entries) unless one exists.
    static void Init();
    // Destroys the list only when Init created it; another owner's list stays.
    static void End();
    static void Disp();
    // Instead of sections, the up to 12 road polygons the frame reports as
    // its neighbours.
    static void Disp2();
    // Enters sections from .. to-1 of a section table.
    static void Disp_Sub(const SSectionData* sections, int from, int to);
    // Position of the bank cell for section b among n cells.
    static int DispBank_Sub(const SSectionData* sections, int a, int b, const SBankCell* cells, int n);

    static constexpr int kBehind = 12;  // sections of 10 m
    static constexpr int kAhead = 32;

private:
    static bool bOwnsList_;
};

}  // namespace ek
