/*
 * Works on the packet that linked cabinets exchange: clears it, sums it, prints its records and
 * judges its values. Junction records are averaged by Reset, one Accumulate per record and Divide
 * with their number. LxPacketValuesAreSane checks the packet's own fields and hands each car
 * record to LxRivalValuesAreSane, which refuses non-finite floats and area ids without data. That
 * test reads pAreaAry, so the areas must be set up before a packet is judged.
 */
#include "engine/ekSLxPacket.h"

#include <cmath>
#include <cstring>

#include "engine/area/ekStageData.h"
#include "engine/ekDebug.h"

namespace ek {

void SLxPacketBranch::Reset() {
    for (int i = 0; i < 4; ++i) fOdo[i] = fSide[i] = 0;
}

void SLxPacketBranch::Accumulate(const SLxPacketBranch& o) {
    for (int i = 0; i < 4; ++i) {
        fOdo[i] += o.fOdo[i];
        fSide[i] += o.fSide[i];
    }
}

void SLxPacketBranch::Divide(int n) {
    if (n <= 0) return;
    const float inv = 1.0f / static_cast<float>(n);
    for (int i = 0; i < 4; ++i) {
        fOdo[i] *= inv;
        fSide[i] *= inv;
    }
}

int SLxPacketBranch::GetPcbId_OfMaxOdo() const {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (fOdo[i] > fOdo[best]) best = i;
    return best;
}

void SLxPacketBranch::Print() const {
    MesPrint("Pcb/Odo : ");
    for (int i = 0; i < 4; ++i)
        MesPrint(" (%d/ %8.2f, %5.2f), ", i, fOdo[i] * 0.001, static_cast<double>(fSide[i]));
    MesPrint("\n");
}

void SLxPacketFinish::Print() const {
    MesPrint("Grid/Odo : ");
    for (int i = 0; i < 8; ++i) MesPrint(" (%d/ %8.2f), ", i, fGoalTime[i] * 0.001);
    MesPrint("\n");
}

int32_t SLxPacket::GetSum() const {
    const auto* b = reinterpret_cast<const int8_t*>(this);
    int32_t sum = 0;
    // Starting at byte 4 leaves nCheckSum out, so the sum can be stored there without changing
    // itself. Bytes count as signed: 0xFF adds -1, 0x7F adds 127.
    for (size_t i = 4; i < sizeof(SLxPacket); ++i) sum += b[i];
    return sum;
}

void SLxPacket::ZeroClear() { std::memset(static_cast<void*>(this), 0, sizeof(SLxPacket)); }

namespace {

bool within(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

bool within(const geo::CVector3& v, float limit) {
    return within(v.x, limit) && within(v.y, limit) && within(v.z, limit);
}

constexpr float kMaxLength = 1e9f;  // mm
constexpr float kMaxSpeed = 1e6f;   // mm/s
constexpr float kMaxAccel = 1e8f;   // mm/s^2

}  // namespace

bool LxRivalValuesAreSane(const SLxPacketRival& r) {
    if (r.Rot.eOrder < 0 || r.Rot.eOrder > 5) return false;
    if (!within(r.vPos, kMaxLength)) return false;
    for (float s : r.fStroke)
        if (!within(s, kMaxLength)) return false;
    if (!within(r.fOdo, kMaxLength) || !within(r.fOdoMax, kMaxLength) || !within(r.fPX, kMaxLength) ||
        !within(r.fHeight, kMaxLength))
        return false;
    if (!within(r.fOdoSpeed, kMaxSpeed) || !within(r.vVel, kMaxSpeed)) return false;
    if (!within(r.vAcc, kMaxAccel)) return false;
    // The engine value has no bound of its own; it just has to be finite.
    if (!std::isfinite(r.fEngine)) return false;
    // The range test comes first so that pAreaAry is not indexed outside 0..8.
    return r.nAreaId >= 0 && r.nAreaId < 9 && pAreaAry[r.nAreaId] != nullptr;
}

bool LxPacketValuesAreSane(const SLxPacket& p, int targetNum) {
    if (p.eState < 0 || p.eState > 10) return false;
    if (p.nJctState < 0 || p.nJctState > 3) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(p.Branch.fOdo[i]) || !std::isfinite(p.Branch.fSide[i])) return false;
    if (!std::isfinite(p.fDecideOdo)) return false;
    for (float t : p.Finish.fGoalTime)
        if (!std::isfinite(t)) return false;
    if (!LxRivalValuesAreSane(p.MyCar)) return false;
    // Target holds three records, so a count of 4 is cut to 3; zero or a negative count skips the
    // loop.
    if (targetNum > 3) targetNum = 3;
    for (int i = 0; i < targetNum; ++i)
        if (!LxRivalValuesAreSane(p.Target[i])) return false;
    return true;
}

}  // namespace ek
