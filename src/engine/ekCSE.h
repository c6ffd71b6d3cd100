// The engine's only way to the game's sound layer: the player car's per-frame
// sound request turned into engine, loop and one-shot calls, plus the engine
// sound model of the other cars and the (unused) other-car id pools.
#pragma once

#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

extern const int32_t eRoadTypeAry[6];

// The player car's sound request of one frame. vol fields are volume fractions,
// freq fields frequency offsets in Hz; flags are set for the frame of their event.
struct CInfoSEMc {
    // None of these fields has a default value, so a plain local request holds indeterminate data
    // until it is filled. The struct clears nothing by itself either: an event flag left at 1 is
    // still 1 when the next frame reuses the same object.
    float fEngVolScale, fAirVolScale, fTurbinVolScale, fAfterFireVolScale, fTurboRelVolScale, fBrakeVolScale;
    int32_t nAfterFireFreqBase;
    int32_t nWork0;
    uint8_t bTurbo;  // the turbine loop and the turbo release sound exist
    uint8_t bSetting2;
    uint8_t bWork1;
    int32_t nWork2;
    uint8_t bWork3, bWork4;
    float fWorkA[6];
    float fWork8000;
    float fWorkB[3];
    int32_t nSurfacePrev;
    float fWorkC[6];
    float fEngVol;
    float fEngRev;  // rpm
    uint8_t bAccelOn, bAccelOff, bShiftDown, bShiftUp;
    float fTurbinVol;
    int32_t nTurbinFreq;
    float fAirVol;
    int32_t nAirFreq;
    float fWorkD;
    float fBrakeVol;
    int32_t nBrakeFreq;
    float fSpinVol;
    int32_t nSpinFreq;
    float fWallVol;
    int32_t nWallFreq;
    float fRoadVol;
    int32_t nRoadFreq;
    int32_t nSurface;
    uint8_t bTurboRel;
    float fTurboRelVol;
    uint8_t bAfterFire;
    float fAfterFireVol;
    int32_t nAfterFireFreq;
    uint8_t bGap;
    float fGapVol;
    int32_t nGapFreq;
    uint8_t bZebra;
    float fZebraVol;
    int32_t nZebraFreq;
    int32_t nWallKind;  // 0 concrete, 1 clay, 2 iron pole
    uint8_t bWallHit;
    float fWallHitVol;
    int32_t nWallHitFreq;
    uint8_t bWallScrape;
    float fWallScrapeVol;
    int32_t nWallScrapeFreq;
    uint8_t bCarHit;
    float fCarHitVol;
    int32_t nCarHitFreq;
    uint8_t bLanding;
    float fLandingVol;
    int32_t nLandingFreq;
    uint8_t bKerb;
    float fKerbVol;
    int32_t nKerbFreq;
    uint8_t bNitroStart, bNitroEnd;
    float fNitroVol;
    int32_t nNitroFreq;
    float fNitroFireVol;
    uint8_t bAccelPump;

    void Init(bool turbo, bool setting2);
    // Arguments in this order; the fields lie differently.
    void Config(float eng, float turbin, float turboRel, float brake, float air, float afterFire,
                int afterFireFreq);
};

class CEngSE {
public:
    geo::CVector3 vPos;
};

class COtherSE {
public:
    geo::CVector3 vPos;
    float fFactor = 1.1f;
    float fFreq = 0;
    // Starts at -1, which cannot be an array index. eCarId starts at 0, so a 0 there does not tell
    // an unset car from car 0.
    int32_t nId = -1;
    int32_t eCarId = 0;
    void Init(int car, float kind);
    // The second argument is unnamed and ignored: a call replaces the position alone, and fFreq,
    // fFactor and nId keep what they had.
    void Drive(const geo::CVector3& pos, float) { vPos = pos; }
};

// The volumes and frequencies start at 0, so an object read before its first Set carries no
// volume.
class CTenSE {
public:
    float fVol = 0, fVol2 = 0;
    int32_t nFreq = 0, nFreq2 = 0;
    void Set(float distance);
};

// The arrays are raw pointers that start null with nNum at 0. End and MuteAll have empty bodies:
// calling them frees no array and returns no rented id.
class CSoundIdBank {
public:
    uint8_t* pRented = nullptr;
    uint8_t* pUsed = nullptr;
    int32_t nNum = 0;

    void Init();
    void StopAll();
    void Prep();
    int Rent();
    int Back(int id);
    int SetUsed(int id);
    bool CheckUsed(int id) const;
    void Sweep();
    void End() {}
    void MuteAll() {}
};

class CRivalSE {
public:
    // Both tables have five entries, so an index into them has to stay within 0 to 4.
    static const float fUpRV[5];
    static const float fDownRV[5];

    geo::CVector3 vPos;
    float fVol = 0;
    float fValue = 0;
    float fTop = 0;
    float fInvTop = 0;
    float fScale = 0;
    int32_t nGear = 0;
    int32_t nGearPrev = 0;

    void Init(float top, float scale, float volume);
    void SetFirst(float speed);
    void Drive(const geo::CVector3& pos, float speed);
};

// All data is static, so there is one state for the whole process, and what one caller mutes or
// loads holds for every other caller too.
class CSE {
public:
    static geo::CVector3 vPw;
    static geo::CMatrix mRt;
    static int32_t nCnt;
    // This array and bMuteAry have eight entries, so a slot number used with them must be 0 to 7.
    static uint8_t bCarInitializedAry[8];
    static uint8_t bMuteAry[8];
    static uint8_t bMuteOther, bOtherInitialized, bMuteTen;
    static CSoundIdBank* pSoundIdBankAuto;
    static CSoundIdBank* pSoundIdBankTruck;

    static void Init();
    static void End() {}
    static void Mc_Load(int car, int, int);
    static void Mc_Start();
    static void Mc_Req(const CInfoSEMc* req);
    static void Mc_Mute();
    // Entry 0 of bMuteAry belongs to the player car. Clearing it leaves the other slots,
    // bMuteOther and bMuteTen as they are.
    static void Mc_MuteCancel() { bMuteAry[0] = 0; }
    static void Mc_Stop();
    static void Mc_Release();
    static void MuteAll();
    static void MuteCancelAll();
    static void StopAll();
    static void ReleaseAll();
    static void SetBasePos(const geo::CVector3& pos, const geo::CMatrix& m);

    static void Ri_Load(int slot, int);
    static void Ri_Release(int slot);
    static void Ri_Mute(int slot);
    static void Ri_MuteCancel(int slot);
    // Ri_Start and Ri_Stop do nothing and ignore the slot, so a caller cannot rely on them to
    // begin or end a sound.
    static void Ri_Start(int) {}
    static void Ri_Stop(int) {}
    static void Ri_Req(int slot, const CEngSE* car);
    // Raises the flag only and creates no bank. OthersReady therefore stays false after this call
    // until both bank pointers are set as well.
    static void OtAll_Load() { bOtherInitialized = 1; }
    static void OtAll_Release() { bOtherInitialized = 0; }
    static void OtAll_Prep();
    static void Ot_Req(COtherSE* car);
    static void OtAll_Sweep();
    static void OtAll_Stop();
    static void OtAll_Mute() {}

private:
    // All three conditions are needed: with the flag at 1 and the auto bank present but the truck
    // bank null, the result is still false.
    static bool OthersReady() { return bOtherInitialized && pSoundIdBankAuto && pSoundIdBankTruck; }
    static void SilenceCar();
};

}  // namespace ek
