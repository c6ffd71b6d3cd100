// Race packets come from other cabinets: whatever bytes arrive, the reception
// test takes or refuses them, and a taken packet leaves the linked cabinet's
// cars finite after the handshake and compensation steps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/area/ekStageData.h"
#include "engine/ekCLinx.h"

namespace {

bool finite(const ek::SLxPacketRival& r) {
    return std::isfinite(r.vPos.x) && std::isfinite(r.vPos.y) && std::isfinite(r.vPos.z) &&
           std::isfinite(r.fOdo);
}

}  // namespace

// The first byte picks whether the sum is fixed up, so that the value checks
// behind the checksum are reached; the rest is the packet, zero-padded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_areas = (ek::Init_AllArea(), true);
    (void)s_areas;
    if (size == 0) return 0;
    const bool fixSum = data[0] & 1;
    const int targets = (data[0] >> 1) & 3;
    const int self = 0, pcb = 1, player = 1;
    ek::CLinx::SetPort(nullptr);
    ek::CLinx::Init(self, 0, 1, &pcb, &player, &targets);
    ek::SLxPacket* b = ek::CLinx::GetRecvBuf(pcb);
    std::memset(static_cast<void*>(b), 0, sizeof(*b));
    std::memcpy(static_cast<void*>(b), data + 1, std::min(size - 1, sizeof(*b)));
    if (fixSum) b->nCheckSum = b->GetSum();
    for (int k = 0; k < 3; ++k) {
        ek::CLinx::ReqRecv();
        ek::CLinx::DriveAck();
        ek::CLinx::Compensate();
        ek::CLinx::PrepSend();
        ++ek::CLinx::nCnt;
        const ek::CLxPcb& e = ek::CLinx::LxPcb[0];
        if (!finite(e.Recv.MyCar)) std::abort();
        for (int i = 0; i < e.nTargetNum; ++i)
            if (!finite(e.Recv.Target[i])) std::abort();
        if (!std::isfinite(e.fDelay) || !std::isfinite(e.fLag)) std::abort();
    }
    ek::CLinx::End();
    return 0;
}
