/*
 * Turns per-frame sound requests into audio library calls and works out gears, pitch and volume
 * for other cars. The player's car uses slot 0, going through Mc_Load, Mc_Start, an Mc_Req per
 * frame, Mc_Stop and Mc_Release. Slots 1 to 3 hold loaded and muted flags for rivals. Remaining
 * cars share rented ids: in each frame OtAll_Prep clears the use marks, Ot_Req claims ids and
 * OtAll_Sweep frees those not claimed. SetBasePos supplies the listener position for the distance
 * test, so it belongs before Ot_Req.
 */
#include "engine/ekCSE.h"

#include <initializer_list>

#include "engine/ekAudio.h"

namespace ek {

using namespace nsAudio;

namespace {
// One past the four road loops, 0 to 3, that SilenceCar and Mc_Stop walk through.
constexpr int kNoRoad = 4;
emOneshotType Shot(int id) { return static_cast<emOneshotType>(id); }
// Surface codes outside the table have no road loop.
int RoadOf(int surface) { return surface < 0 || surface > 5 ? kNoRoad : eRoadTypeAry[surface]; }
// With free set, a shot that is still playing is left to finish; otherwise each request plays it
// again.
void PlayShot(int id, float vol, int freq, bool free) {
    if (free && SNDOneshotIsPlaying(Shot(id))) return;
    SNDOneshotPlay(Shot(id), vol, freq);
}
void StopShotIfPlaying(int id) {
    if (SNDOneshotIsPlaying(Shot(id))) SNDOneshotStop(Shot(id));
}
}  // namespace

const int32_t eRoadTypeAry[6] = {kNoRoad, ROAD_CONCRETE, ROAD_IRON, ROAD_LEAVES, ROAD_SNOW, kNoRoad};

// Clears the whole record before setting defaults, so Config has to follow Init or its scales are
// lost.
void CInfoSEMc::Init(bool turbo, bool setting2) {
    *this = CInfoSEMc{};
    fEngVolScale = fAirVolScale = fTurbinVolScale = fAfterFireVolScale = fTurboRelVolScale = fBrakeVolScale =
        1.0f;
    nAfterFireFreqBase = 22500;
    bTurbo = turbo ? 1 : 0;
    bSetting2 = setting2 ? 1 : 0;
    bWork3 = bWork4 = 1;
    fWork8000 = 8000;
}

void CInfoSEMc::Config(float eng, float turbin, float turboRel, float brake, float air, float afterFire,
                       int afterFireFreq) {
    fEngVolScale = eng;
    fTurbinVolScale = turbin;
    fTurboRelVolScale = turboRel;
    fBrakeVolScale = brake;
    fAirVolScale = air;
    fAfterFireVolScale = afterFire;
    nAfterFireFreqBase = afterFireFreq;
}

void COtherSE::Init(int car, float kind) {
    vPos = geo::CVector3();
    fFactor = 1.1f;
    // Kind 0 gives 42000 and kind 1 gives 35500.
    fFreq = 42000 - 6500 * kind;
    // A negative id means that no sound is rented.
    nId = -1;
    eCarId = car;
}

// The closeness b falls from 1 at distance 0 to 0 at 45000. At 22500 it is 0.5, which gives a
// frequency of 33000, full fVol and fVol2 at its cap of 0.75. From 45000 on both volumes are 0.
void CTenSE::Set(float d) {
    float b = 1 - d / 45000;
    b = b < 0 ? 0 : (b > 1 ? 1 : b);
    nFreq = nFreq2 = 14000 + static_cast<int>(38000 * b);
    fVol = 5 * b > 1 ? 1 : 5 * b;
    fVol2 = 3 * b > 0.75f ? 0.75f : 3 * b;
}

void CSoundIdBank::Init() {
    for (int i = 0; i < nNum; ++i) pRented[i] = pUsed[i] = 0;
}
// Drops the rentals only; the use marks stay until the next Prep.
void CSoundIdBank::StopAll() {
    for (int i = 0; i < nNum; ++i) pRented[i] = 0;
}
void CSoundIdBank::Prep() {
    for (int i = 0; i < nNum; ++i) pUsed[i] = 0;
}
// Hands out the lowest free id, or -1 when the bank is full.
int CSoundIdBank::Rent() {
    for (int i = 0; i < nNum; ++i)
        if (!pRented[i]) {
            pRented[i] = 1;
            return i;
        }
    return -1;
}
int CSoundIdBank::Back(int id) {
    // Lets callers return -1 without checking first, as Ot_Req does.
    if (id < 0 || id >= nNum) return -1;
    pRented[id] = 0;
    return id;
}
// Claims an id for this frame. It fails for an id that is not rented or was already claimed since
// Prep, so two cars cannot sound on the same id in one frame.
int CSoundIdBank::SetUsed(int id) {
    if (id < 0 || id >= nNum || !pRented[id] || pUsed[id]) return -1;
    pUsed[id] = 1;
    return id;
}
bool CSoundIdBank::CheckUsed(int id) const { return id >= 0 && id < nNum && pUsed[id]; }
// An id whose car made no request in this frame goes back to the bank.
void CSoundIdBank::Sweep() {
    for (int i = 0; i < nNum; ++i)
        if (pRented[i] && !pUsed[i]) pRented[i] = 0;
}

const float CRivalSE::fUpRV[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
// Each down threshold lies below the up threshold of the gear beneath it, so gears do not flicker.
// At 0.18 of top speed a car speeding up is still in gear 0, while one slowing down from gear 1
// stays in gear 1.
const float CRivalSE::fDownRV[5] = {0.0f, 0.14f, 0.28f, 0.42f, 0.56f};

void CRivalSE::Init(float top, float scale, float volume) {
    fVol = volume;
    fTop = top;
    // top must not be zero, as it is the divisor here and in SetFirst.
    fInvTop = 1 / top;
    fScale = scale;
    vPos = geo::CVector3();
    fValue = 0;
}

// Picks the starting gear straight from the speed, where Drive would need several calls: half of
// top speed gives gear 2. At or above top speed no threshold matches and gear 4 remains.
void CRivalSE::SetFirst(float speed) {
    float r = speed / fTop;
    nGear = 4;
    for (int g = 0; g < 4; ++g)
        if (fUpRV[g] > r) {
            nGear = g;
            break;
        }
    nGearPrev = nGear;
}

// Changes by at most one gear per call and derives fValue from the speed's share of that gear's
// upper limit. Rising from gear 0 to a ratio of 0.21 selects gear 1, and the value falls to 0.21 /
// 0.4 = 0.525 times fScale.
void CRivalSE::Drive(const geo::CVector3& pos, float speed) {
    vPos = pos;
    const float r = speed * fInvTop;
    nGearPrev = nGear;
    float div;
    if (fDownRV[nGear] > r) {
        // The lowest down threshold is 0, so this guard matters for a negative speed, which would
        // otherwise index below the table.
        if (nGear > 0) --nGear;
        div = fUpRV[nGear];
    } else {
        div = fUpRV[nGear];
        if (r > div) {
            // In gear 4 the limit stays at 1, so above top speed fValue exceeds fScale.
            if (nGear < 4) ++nGear;
            div = fUpRV[nGear];
        }
    }
    fValue = r / div * fScale;
}

geo::CVector3 CSE::vPw;
geo::CMatrix CSE::mRt;
int32_t CSE::nCnt = 0;
uint8_t CSE::bCarInitializedAry[8];
uint8_t CSE::bMuteAry[8];
uint8_t CSE::bMuteOther = 0, CSE::bOtherInitialized = 0, CSE::bMuteTen = 0;
CSoundIdBank* CSE::pSoundIdBankAuto = nullptr;
CSoundIdBank* CSE::pSoundIdBankTruck = nullptr;

void CSE::Init() {
    nCnt = 0;
    vPw = geo::CVector3();
    mRt = geo::CMatrix();
    for (int i = 0; i < 8; ++i) bCarInitializedAry[i] = bMuteAry[i] = 0;
    bMuteOther = bOtherInitialized = bMuteTen = 0;
}

void CSE::Mc_Load(int car, int, int) {
    // A second load without a release in between is ignored.
    if (bCarInitializedAry[0]) return;
    bCarInitializedAry[0] = 1;
    SNDEngineInitialize(0, car, 0);
    SNDLoopInitialize(0, 0, 0);
}

// Starts the loops at volume 0. Mc_Req then only has to adjust volume and frequency, and nothing
// is heard before the first request.
void CSE::Mc_Start() {
    if (!bCarInitializedAry[0]) return;
    SNDEnginePlay(0);
    SNDEngineSetRpm(0, 1000);
    SNDEngineSetVolPer(0, 0);
    SNDPlayTurbin();
    SNDVolumeTurbin(0);
    SNDPlayBrake();
    SNDVolumeBrake(0);
    SNDPlayAir();
    SNDVolumeAir(0);
    SNDPlayWheelSpin();
    SNDVolumeWheelSpin(0);
    SNDPlayWall();
    SNDVolumeWall(0);
    SNDPlayNitro(NITRO_WORKING);
    SNDVolumeNitro(NITRO_WORKING, 0);
    SNDPlayNitro(NITRO_FIRE);
    SNDVolumeNitro(NITRO_FIRE, 0);
}

void CSE::Mc_Req(const CInfoSEMc* q) {
    if (!q || !bCarInitializedAry[0] || bMuteAry[0]) return;
    ++nCnt;
    // Flips with each accepted request and so alternates between two neighbouring shot ids for car
    // and wall hits.
    const int alt = nCnt & 1;
    float rev = q->fEngRev;
    // Keeps the engine speed between 300 and 8999 whatever the request holds.
    rev = rev < 300 ? 300 : (rev > 8999 ? 8999 : rev);
    SNDEngineSetRpm(0, static_cast<int>(rev));
    SNDEngineSetVolPer(0, q->fEngVol);
    if (q->bAccelOn) SNDEngineAccelOn(0);
    if (q->bAccelOff) SNDEngineAccelOff(0);
    if (q->bShiftUp) SNDEngineShiftUp(0);
    if (q->bShiftDown) SNDEngineShiftDown(0);
    if (q->bTurbo) {
        SNDVolumeTurbin(q->fTurbinVol);
        SNDFrequencyTurbin(q->nTurbinFreq);
    }
    SNDVolumeAir(q->fAirVol);
    SNDFrequencyAir(q->nAirFreq);
    SNDVolumeWall(q->fWallVol);
    SNDFrequencyWall(q->nWallFreq);
    SNDVolumeBrake(q->fBrakeVol);
    SNDFrequencyBrake(q->nBrakeFreq);
    SNDVolumeWheelSpin(q->fSpinVol);
    SNDFrequencyWheelSpin(q->nSpinFreq);

    // Works on loops, not on surface codes: codes 0 and 5 both map to no road, so moving between
    // them starts and stops nothing.
    const int now = RoadOf(q->nSurface), old = RoadOf(q->nSurfacePrev);
    if (now != old) {
        // The old loop is stopped before the new one starts, so the two surfaces do not sound
        // together.
        if (old != kNoRoad) SNDStopRoad(static_cast<emRoadType>(old));
        if (now != kNoRoad) {
            SNDPlayRoad(static_cast<emRoadType>(now));
            SNDVolumeRoad(static_cast<emRoadType>(now), q->fRoadVol);
            SNDFrequencyRoad(static_cast<emRoadType>(now), q->nRoadFreq);
        }
    } else if (now != kNoRoad) {
        SNDVolumeRoad(static_cast<emRoadType>(now), q->fRoadVol);
        SNDFrequencyRoad(static_cast<emRoadType>(now), q->nRoadFreq);
    }

    SNDVolumeNitro(NITRO_WORKING, q->fNitroVol);
    SNDFrequencyNitro(NITRO_WORKING, q->nNitroFreq);
    SNDVolumeNitro(NITRO_FIRE, q->fNitroFireVol);

    if (q->bTurbo && q->bTurboRel) PlayShot(41, q->fTurboRelVol, 0, true);
    if (q->bAfterFire) PlayShot(46, q->fAfterFireVol, q->nAfterFireFreq, false);
    if (q->bGap) PlayShot(68, q->fGapVol, q->nGapFreq, false);
    if (q->bZebra) PlayShot(67, q->fZebraVol, q->nZebraFreq, false);
    if (q->bWallHit) {
        // Wall kind 1 has the single shot 66, kind 2 alternates between 63 and 64, and other kinds
        // between 60 and 61.
        int id = q->nWallKind == 1 ? 66 : (q->nWallKind == 2 ? 63 + alt : 60 + alt);
        PlayShot(id, q->fWallHitVol, q->nWallHitFreq, true);
    }
    if (q->bWallScrape) PlayShot(q->nWallKind == 2 ? 65 : 62, q->fWallScrapeVol, q->nWallScrapeFreq, true);
    if (q->bCarHit) PlayShot(57 + alt, q->fCarHitVol, q->nCarHitFreq, true);
    if (q->bLanding) PlayShot(48, q->fLandingVol, q->nLandingFreq, false);
    if (q->bKerb) PlayShot(69, q->fKerbVol, q->nKerbFreq, false);
    // A new start cuts off shots 53 and 54, which belong to the end of nitro and the accelerator
    // pump. While shot 52 still plays, the request is ignored.
    if (q->bNitroStart && !SNDOneshotIsPlaying(Shot(52))) {
        SNDOneshotPlay(Shot(52), 0.95f, 0);
        StopShotIfPlaying(53);
        StopShotIfPlaying(54);
    }
    if (q->bNitroEnd) PlayShot(53, 0.89f, 6500, true);
    if (q->bAccelPump) PlayShot(54, 0.99f, 2200, true);
}

// Sets volumes to 0 but leaves the loops running, so sound can return without a restart.
void CSE::SilenceCar() {
    SNDEngineSetVolPer(0, 0);
    SNDEngineAccelOn(0);
    SNDVolumeTurbin(0);
    SNDVolumeBrake(0);
    SNDVolumeAir(0);
    SNDVolumeWheelSpin(0);
    SNDVolumeWall(0);
    for (int r = 0; r < 4; ++r) SNDVolumeRoad(static_cast<emRoadType>(r), 0);
    SNDVolumeNitro(NITRO_WORKING, 0);
    SNDVolumeNitro(NITRO_FIRE, 0);
}

void CSE::Mc_Mute() {
    if (!bCarInitializedAry[0]) return;
    // The flag makes Mc_Req return early; without it the next request would raise the volumes
    // again.
    bMuteAry[0] = 1;
    SilenceCar();
}

// Stops loops and shots but keeps the slot loaded, so Mc_Start can follow without another Mc_Load.
void CSE::Mc_Stop() {
    if (!bCarInitializedAry[0]) return;
    SNDEngineStop(0);
    SNDStopTurbin();
    SNDStopBrake();
    SNDStopWheelSpin();
    SNDStopWall();
    SNDStopAir();
    SNDStopNitro(NITRO_WORKING);
    SNDStopNitro(NITRO_FIRE);
    for (int r : {0, 2, 1, 3}) SNDStopRoad(static_cast<emRoadType>(r));
    for (int id : {39, 46, 69, 48, 62, 65, 62, 66, 63, 64, 60, 61, 57, 58, 52, 53, 54})
        SNDOneshotStop(Shot(id));
}

void CSE::Mc_Release() {
    if (!bCarInitializedAry[0]) return;
    // Once this flag is cleared Mc_Stop returns at once, so stop the car before releasing it.
    bCarInitializedAry[0] = 0;
    SNDEngineRelease(0);
    SNDLoopRelease();
}

void CSE::MuteAll() {
    if (bCarInitializedAry[0]) {
        bMuteAry[0] = 1;
        SilenceCar();
    }
    // Rivals get only the flag, which makes Ri_Req ignore them; their slots have no volumes to set
    // here.
    for (int s = 1; s <= 3; ++s)
        if (bCarInitializedAry[s]) bMuteAry[s] = 1;
}

// Only lifts the flags. The player's volumes come back with the next Mc_Req.
void CSE::MuteCancelAll() {
    for (int s = 0; s <= 3; ++s) bMuteAry[s] = 0;
}

void CSE::StopAll() {
    Mc_Stop();
    if (OthersReady()) {
        pSoundIdBankAuto->StopAll();
        pSoundIdBankTruck->StopAll();
    }
}

void CSE::ReleaseAll() {
    Mc_Release();
    bOtherInitialized = 0;
    for (int s = 1; s <= 3; ++s) bCarInitializedAry[s] = 0;
}

// Sounds are placed relative to the listener: Ot_Req subtracts vPw from a car's position and turns
// the result by mRt.
void CSE::SetBasePos(const geo::CVector3& pos, const geo::CMatrix& m) {
    vPw = pos;
    mRt = m;
    // The listener stays at the origin; the stored pair serves the other cars.
    SNDListenerSetOri(0, 0, 1, 0, 1, 0);
    SNDListenerSetPos(0, 0, 0);
}

void CSE::Ri_Load(int slot, int) {
    if (slot >= 1 && slot <= 3) bCarInitializedAry[slot] = 1;
}
void CSE::Ri_Release(int slot) {
    if (slot >= 1 && slot <= 3) bCarInitializedAry[slot] = 0;
}
void CSE::Ri_Mute(int slot) {
    if (slot >= 1 && slot <= 3 && bCarInitializedAry[slot]) bMuteAry[slot] = 1;
}
void CSE::Ri_MuteCancel(int slot) {
    if (slot >= 1 && slot <= 3) bMuteAry[slot] = 0;
}
void CSE::Ri_Req(int slot, const CEngSE* car) {
    if (slot < 1 || slot > 3 || !car || !bCarInitializedAry[slot] || bMuteAry[slot]) return;
    geo::CVector3 rel = mRt.GetMul(car->vPos - vPw);
    (void)rel;
}

// Must run before the frame's first Ot_Req. With old marks in place SetUsed would refuse every id
// already claimed in the last frame.
void CSE::OtAll_Prep() {
    if (!OthersReady()) return;
    pSoundIdBankAuto->Prep();
    pSoundIdBankTruck->Prep();
}

void CSE::Ot_Req(COtherSE* car) {
    if (!OthersReady() || !car) return;
    const geo::CVector3 rel = mRt.GetMul(car->vPos - vPw);
    CSoundIdBank& bank = *pSoundIdBankAuto;
    // Compares squares to avoid a root: 9.0e8 is 30000 squared. A car farther away gives its id
    // back for a nearer one.
    if (rel.Dot(rel) > 9.0e8f) {
        bank.Back(car->nId);
        car->nId = -1;
        return;
    }
    // When the bank is full the id stays -1 and the car tries again on its next request.
    if (car->nId < 0) car->nId = bank.Rent();
    // A refused id is forgotten, so the car rents a new one on its next request.
    if (car->nId >= 0 && bank.SetUsed(car->nId) < 0) car->nId = -1;
}

// Belongs after the frame's last Ot_Req, or ids of cars that have not yet asked would be freed.
void CSE::OtAll_Sweep() {
    if (!OthersReady()) return;
    pSoundIdBankAuto->Sweep();
    pSoundIdBankTruck->Sweep();
}

void CSE::OtAll_Stop() {
    if (!OthersReady()) return;
    pSoundIdBankAuto->StopAll();
    pSoundIdBankTruck->StopAll();
}

}  // namespace ek
