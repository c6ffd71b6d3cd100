// Small hand-made areas for the course tests: straight roads with tables that
// the tests fill, each ending in its terminating row.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/ekCArea.h"

namespace nsAreaFixture {

struct stArea {
    std::vector<ek::SSectionData> sec;
    std::vector<ek::SBankCell> bankL, bankR;
    std::vector<ek::SSurfaceCell> surfL, surfR;
    std::vector<ek::SZebraCell> zebL, zebR;
    std::vector<float> gap;
    std::vector<ek::SAZZone> ngL, ngR, nlc, notice, watch;
    std::vector<ek::SSpeedCell> speed;
    std::vector<ek::SLaneData> lane;
    std::vector<ek::SOtherSeed> other;
    std::vector<ek::SSignZone> sign;
    std::vector<ek::SOnComerZone> onComer;
    ek::SPillar pillar[1] = {{nullptr, 0, 0, 0}};
    ek::SAreaData a{};

    // A straight road from (z, x) along the heading (radians from +z toward +x).
    stArea(int id, float z, float x, float heading, float length, int sections, float halfWidth = 8000) {
        float dz = std::cos(heading), dx = std::sin(heading);
        for (int i = 0; i <= sections; ++i) {
            float s = length * i / sections;
            // lateral = right of the heading: (-fz, fx) in (x, z) is (latX, latZ) = (-dz, dx)
            sec.push_back(
                {s, z + dz * s, x + dx * s, dx, -dz, -halfWidth, halfWidth, 100.0f + s * 0.01f, 0.02f, 0});
        }
        a.eAreaId = id;
        a.pName = "Fixture";
        a.pPrev[0] = a.pNext[0] = &a;
        a.fLength = length;
        a.nSection = sections;
        a.fDecideAZ = length - 100000;
        a.fDecidePrepAZ = length - 180000;
    }

    // Appends every table's terminating row and wires the table pointers.
    ek::SAreaData* Finish() {
        float L = a.fLength;
        bankL.push_back({a.nSection, 0, 0, 0, 0});
        bankR.push_back({a.nSection, 0, 0, 0, 0});
        surfL.push_back({L, 0, 0, 0});
        surfR.push_back({L, 0, 0, 0});
        zebL.push_back({L, 0, 0, 1});
        zebR.push_back({L, 0, 0, 1});
        gap.push_back(L);
        for (auto* z : {&ngL, &ngR, &nlc, &notice, &watch}) z->push_back({L, L, 0});
        speed.push_back({L, 0, {60000, 60000, 60000, 60000, 60000, 60000}});
        lane.push_back({L, 0, 2, 0, {-4400, 1300, 7000, 7000}});
        other.push_back({L, 0, 0, 0});
        sign.push_back({L, L, 0, 0});
        onComer.push_back({L, 0, 0});
        a.pSection = sec.data();
        a.BankL = {bankL.data(), 0};
        a.BankR = {bankR.data(), 0};
        a.SurfaceL = {surfL.data(), 0};
        a.SurfaceR = {surfR.data(), 0};
        a.ZebraL = {zebL.data(), 0};
        a.ZebraR = {zebR.data(), 0};
        a.Gap = {gap.data(), 0};
        a.NonGuardL = {ngL.data(), 0};
        a.NonGuardR = {ngR.data(), 0};
        a.Speed = {speed.data(), 0};
        a.Lane = {lane.data(), 0};
        a.Other = {other.data(), 0};
        a.NonLaneChange = {nlc.data(), 0};
        a.Sign = {sign.data(), 0};
        a.Notice = {notice.data(), 0};
        a.Watch = {watch.data(), 0};
        a.OnComer = {onComer.data(), 0};
        a.pPillar = pillar;
        a.InitAux();
        return &a;
    }

    const ek::SSectionData& End() const { return sec.back(); }
};

// Links: from -> to as successor `slot` and predecessor `pslot`.
inline void Link(stArea& from, int slot, stArea& to, int pslot) {
    from.a.pNext[slot] = &to.a;
    to.a.pPrev[pslot] = &from.a;
}

}  // namespace nsAreaFixture
