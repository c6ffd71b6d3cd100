// The 548-byte race packet that every linked cabinet sends once per frame: the
// handshake words, frame counter and race state, the junction and finish
// records, three computer-driven cars and the own player car.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

struct SLxPacketBranch {
    float fOdo[4];   // by PCB id
    float fSide[4];  // -1 left edge .. +1 right edge

    void Reset();
    void Accumulate(const SLxPacketBranch& other);
    void Divide(int n);             // n <= 0 leaves the record as it is
    int GetPcbId_OfMaxOdo() const;  // the lowest id wins a tie
    void Print() const;
};

struct SLxPacketFinish {
    float fGoalTime[8];  // by grid number; FLT_MAX while not finished

    void Print() const;
};

struct SLxPacketRival {
    geo::CEuler Rot;  // displayed body, order 4
    int16_t aSteer;
    int16_t nPad;
    geo::CVector3 vPos;
    int16_t aSpinF;
    int16_t aSpinR;
    float fStroke[4];
    float fOdo;
    float fOdoSpeed;
    float fOdoMax;
    float fPX;
    float fEngine;
    uint16_t nFlags;
    uint16_t nFlags2;
    geo::CVector3 vVel;
    geo::CVector3 vAcc;
    float fHeight;
    int32_t nAreaId;
};

struct SLxPacket {
    int32_t nCheckSum;  // bytes 4..547 as signed 8-bit values
    int32_t nAckEcho[4];
    int32_t nAck[4];
    int32_t nCntEcho[4];
    int32_t nCnt;
    int32_t eState;
    SLxPacketBranch Branch;
    float fDecideOdo;
    int32_t nJctState;
    SLxPacketFinish Finish;
    SLxPacketRival Target[3];
    SLxPacketRival MyCar;

    int32_t GetSum() const;
    // All 548 bytes: a cleared buffer or copy never carries an earlier race's data.
    void ZeroClear();
};

// The checks a peer's packet must pass before any value of it is used: finite
// floats within bounds no engine comes near, known state numbers and area ids.
// Only the own-car record and the first targetNum target records are looked at.
bool LxPacketValuesAreSane(const SLxPacket& p, int targetNum);
bool LxRivalValuesAreSane(const SLxPacketRival& r);

static_assert(sizeof(SLxPacketBranch) == 32 && sizeof(SLxPacketFinish) == 32, "junction and finish records");
static_assert(sizeof(SLxPacketRival) == 104, "car record");
static_assert(offsetof(SLxPacketRival, vPos) == 16 && offsetof(SLxPacketRival, fStroke) == 32 &&
                  offsetof(SLxPacketRival, nFlags) == 68 && offsetof(SLxPacketRival, vVel) == 72 &&
                  offsetof(SLxPacketRival, nAreaId) == 100,
              "car record offsets");
static_assert(sizeof(SLxPacket) == 548, "race packet");
static_assert(offsetof(SLxPacket, nCnt) == 52 && offsetof(SLxPacket, Branch) == 60 &&
                  offsetof(SLxPacket, fDecideOdo) == 92 && offsetof(SLxPacket, Finish) == 100 &&
                  offsetof(SLxPacket, Target) == 132 && offsetof(SLxPacket, MyCar) == 444,
              "race packet offsets");

}  // namespace ek
