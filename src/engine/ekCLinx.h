// The engine's side of a battle: per linked cabinet the start handshake, the
// reception test of its race packet, the delay estimate and the compensation
// that moves its cars forward in time; and the port through which the game's
// link object lends the engine its send buffer and receive slots.
#pragma once

#include <cstdint>

#include "engine/ekSLxPacket.h"

namespace ek {

// The game installs its five link functions here (the engine links nothing of
// the game). Without a table the engine uses buffers of its own and nothing
// is sent, so single races need no link object.
struct SLxPort {
    int (*GetSelfPcbId)() = nullptr;
    void* (*GetSendPacket)() = nullptr;              // at least 548 bytes
    void* (*GetReceivePacket)(int pcbId) = nullptr;  // game-side slot, id 0..3
    bool (*Send)() = nullptr;
    void (*Receive)() = nullptr;  // copies the newest packets into the slots
};

class CLxPcb {
public:
    static constexpr int32_t kAckStart = 0x5A3C0001;

    SLxPacket Recv{};  // the last accepted packet, moved forward in time
    int32_t nRecvFloor = 1;
    int32_t nAckState = 0;
    int32_t nAck = kAckStart;
    int32_t nPcbId = 0;
    int32_t nPlayerNo = 0;
    int32_t nTargetNum = 0;
    uint8_t bActive = 0;
    float fDelay = 0.7f;
    int32_t nCntHist[6] = {-6, -5, -4, -3, -2, -1};
    float fLag = 0;
    float fJitterTime = 0;
    int32_t nCompState = 0;

    void Init(int pcbId, int playerNo, int targetNum);
    void Ack_Init();
    void Ack_Drive();
    bool Ack_IsOk() const { return nAckState == 2; }
    void Ack_PrepSend() const;
    void Delay_Init(float d);
    void Delay_Set();
    void Delay_PrepSend() const;
    void Comp_Init();
    void Comp_Drive();
    float Comp_GetCompTime() const;
    bool CompSub_CheckJump() const;
    bool CompSub_CheckHalt() const;
    void ClearRecv();
    bool SetRecvBuf();
    void PrepSend() const;
    void Compensate();
    const CLxPcb& GetRecv() const { return *this; }
    SLxPacket* GetRecvRaw() const;
    void End() {}
};

class CLinx {
public:
    static inline CLxPcb LxPcb[3];
    static inline int32_t nSelfPcbId = 0;
    static inline int32_t nSelfPlayerNo = 0;
    static inline int32_t nLxNum = 0;
    static inline int32_t nCnt = 1;
    static inline const SLxPacketRival* pLxPacketTargetAry[5] = {};
    static inline int32_t nLxPacketTargetNum = 0;

    // Installs the game's link functions; null restores the engine's own buffers.
    static void SetPort(const SLxPort* port);
    static const SLxPort* GetPort();

    static bool Init(int selfPcbId, int selfPlayerNo, int lxNum, const int* pcbIds, const int* playerNos,
                     const int* targetNums);
    static bool CheckAck();
    static void DriveAck();
    static void ReqRecv();
    static void Compensate();
    static SLxPacket* GetSend();
    static SLxPacket* GetRecvBuf(int pcbId);
    static void PrepSend();
    static bool ReqSend();
    static void End();
    static void ClearAllRecv();
    static void ClearSend();
    static void Delay_PrepSend();
    static void PrintLxInfo();
    // The entry of a linked cabinet, or null when the id is not linked.
    static const CLxPcb* FindPcb(int pcbId);
};

}  // namespace ek
