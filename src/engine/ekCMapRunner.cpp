/*
 * Moves a free point along the course from stick input and derives a marker and a camera from it.
 * Drive turns the axes into fOdo and fPX, places Slit there, then shifts Slit sideways once per
 * lane to sample four world positions. It finishes by putting Slit back at the runner's own
 * position, which the camera reads through GetWorld.
 */
#include "engine/ekCMapRunner.h"

#include <cmath>

#include "engine/ekDebug.h"
#include "engine/ekIGInterface.h"

namespace ek {

SMapRunnerInput (*CMapRunner::pReadInput)() = nullptr;

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
// Difference between the slit's two lateral coordinates; adding it to a PX value gives the
// argument MoveSX takes.
float CentreOfs(const CSlit& s) { return s.fSX - s.fPX; }
}  // namespace

void CMapRunner::SetFirst(SAreaData* area, float odo, float px) {
    nStepCnt = 0;
    fOdo = odo;
    fPX = px;
    Slit.SetFirst(area, odo, 0, px);
    nDir = Slit.aHeading + geo::CAngle(0x8000);
    const float ofs[4] = {-8100, -2700, 2700, 8100};
    for (int i = 0; i < 4; ++i) {
        fLaneOfsAry[i] = ofs[i];
        vLanePosAry[i] = Slit.GetWorld();
    }
}

void CMapRunner::Drive() { Drive(pReadInput ? pReadInput() : SMapRunnerInput()); }

void CMapRunner::Drive(const SMapRunnerInput& in) {
    const bool hold = (in.nHeld & 128) != 0;
    const float a0 = Clamp(in.fAxis0, -1, 1), a1 = Clamp(in.fAxis1, -1, 1);
    if (!hold) {
        // The cube makes small deflections fine: half stick moves 437.5 per call, full stick 3500.
        // Negative axis 1 goes forward, and the step is per call, not per second.
        fOdo += -a1 * a1 * a1 * 3500;
        // Squaring loses the sign, so it is put back by hand: an axis of -0.5 moves fPX by -45.
        fPX += (a0 < 0 ? -1.0f : 1.0f) * a0 * a0 * 180;
        fPX = Clamp(fPX, Slit.fLeftPX, Slit.fRightPX);
    }
    Slit.Consist(fOdo, fPX);
    nDir = Slit.aHeading - geo::CAngle(0x8000);
    // While held, the position is frozen and axis 0 turns the view up to 16384, a quarter turn, to
    // either side. nDir is rebuilt on each call, so the turn does not accumulate.
    if (hold) nDir += geo::CAngle(static_cast<int>(a0 * 16384));

    if (in.nTriggered & 1) --nLaneSel;
    if (in.nTriggered & 4) ++nLaneSel;
    // Must come before the edits below, which index fLaneOfsAry with it.
    nLaneSel = nLaneSel < 0 ? 0 : (nLaneSel > 3 ? 3 : nLaneSel);
    if (in.nHeld & 8) fLaneOfsAry[nLaneSel] -= 25;
    if (in.nHeld & 2) fLaneOfsAry[nLaneSel] += 25;
    for (float& o : fLaneOfsAry) o = Clamp(o, -30000, 30000);

    const SAreaData* area = Slit.Info.pArea;
    const float az = Slit.fOdo - Slit.fOdoBase;
    const SLaneData lane = area ? area->GetLaneData(az) : SLaneData{};
    const float centre = CentreOfs(Slit);
    for (int i = 0; i < 4; ++i) {
        // Bit 64 shows the area's own lane lines instead; the edited offsets are kept.
        const float lateral = (in.nHeld & 64) ? lane.fLine[i] : fLaneOfsAry[i];
        Slit.MoveSX(lateral + centre);
        vLanePosAry[i] = Slit.GetWorld();
    }
    // The loop left Slit on the last lane, so it is returned to the runner before anyone reads it.
    Slit.MoveSX(centre + fPX);
    ++nStepCnt;
}

void CMapRunner::GetInfoCarDisp(SInfoCarDisp* d) const {
    const int i = nStepCnt % 4;
    // One marker is shown per step, so each returns every fourth step. The selected one is
    // enlarged and turned round on one return in three: with lane 1 selected, at step 1 but not at
    // 5 or 9.
    const bool blink = i == nLaneSel && (nStepCnt / 4) % 3 == 0;
    const float scale = blink ? 0.3f : 0.1f;
    geo::CMatrix m;
    m.Set(Slit.aHeading + geo::CAngle(blink ? 0x8000 : 0), 1, geo::CVector3());
    for (int r = 0; r < 3; ++r) m.SetRow(r, m.Row(r) * scale);
    m.SetRow(3, vLanePosAry[i] * 0.01f);
    const clMatrix44f body = ConvMat(m);
    d->mBody = body;
    for (int w = 0; w < 4; ++w) {
        d->mWheel[w] = body;
        d->mTire[w] = ConvMat(geo::CMatrix());
        d->fSpinAngle[w] = 0;
    }
    d->bBrakeLamp = d->bLamp2 = 0;
    d->bHeadLamp = 0;
    d->bVisible = 1;
}

void CMapRunner::GetInfoCarCamera(SInfoCarCamera* c) const {
    geo::CMatrix R;
    R.Set(nDir, 1, geo::CVector3());
    const geo::CVector3 eye = Slit.GetWorld() + R.GetMul(geo::CVector3(0, 2100, 8000));
    R.SetRow(3, eye * 0.01f);
    // R holds the camera's pose in the world; its inverse takes world points into camera space.
    c->mCamera = ConvMat(R).inverse();
    c->fFov = 73 * geo::CAngle::DEG2RAD;
    c->fNear = 5.0f;
    c->fNitro[0] = c->fNitro[1] = 0;
    c->fZero[0] = c->fZero[1] = c->fZero[2] = 0;
}

void CMapRunner::DispInfo() const {
    const SAreaData* area = Slit.Info.pArea;
    const float az = Slit.fOdo - Slit.fOdoBase;
    MesFont(45, 2, " LZ:%7.1f",
            Slit.pProc && area ? Slit.pProc->GetLZ({const_cast<SAreaData*>(area), az}) * 0.001f : 0);
    MesFont(45, 3, " %s\t     ", area ? area->pName : "");
    MesFont(46, 4, " az:%7.1f  / px:%5d  ", az * 0.001f, static_cast<int>(fPX));
    for (int i = 0; i < 4; ++i)
        MesFont(50 + i, 5 + i, "%s [ %5.0f ]  ", i == nLaneSel ? ">>" : "  ", fLaneOfsAry[i]);
}

}  // namespace ek
