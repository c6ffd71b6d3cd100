/*
 * Places a marker along the screen for each rival, with size, opacity, depth and sideways speed
 * taken from how far the rival trails the player. Update works out the targets and eases the
 * markers towards them; Draw projects the rivals, adjusts fading and draws in sorted order. The
 * two feed each other across frames: Draw stores the height, the distance along the car's axis and
 * the fade that the following Update uses, and Update stores the sideways position that Draw
 * tests. Camera matrices must therefore be current when Draw runs.
 */
#include "race_console/RivalMarkerBack.h"

#include <algorithm>
#include <cmath>

#include "common/FastMath.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/SpriteManager.h"
#include "game/Game.h"
#include "draw/Monitor3D.h"
#include "game/LineManager.h"
#include "graphics/MatrixStack.h"
#include "race_console/ConsoleCommon.h"
#include "race_console/RivalMarkerFront.h"

namespace {

const int kFile = 34, kPhotoSpot = 401, kFrameSpot = 1278, kPlateSpot = 143;
const int rival_img_id[11] = {2327, 2328, 2329, 2330, 2331, 2332, 2333, 2334, 2335, 2336, 2337};
const float kHalfPi = 1.5707964f;

bool Linked(int kind) { return kind >= 2 && kind <= 5; }

// Update and Draw both filter with this test, so the player's own entry and cars that have not
// entered are neither moved nor drawn.
bool Shown(const clGame& g, int i) {
    const stGamePlayer& p = g.m_player[i];
    return clGame::GetStGamePlayer(&p) != 0 && i != g.m_pcbId && p.m_carEntered;
}

// A NaN fails both comparisons and comes back unchanged, so the clamp alone does not guarantee a
// usable number.
float Clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Returns null for an entry outside 0 to 10 or without display data; Translation then yields the
// origin and the distance methods yield 0.
const clMatrix44f* Body(int entry) {
    const clGame* g = clGame::getInstance();
    if (!g || entry < 0 || entry > 10) return nullptr;
    const ek::SInfoCarDisp* d = g->m_carParam.GetSInfoCarDisp(enGameEntry(entry));
    return d ? &d->mBody : nullptr;
}

stVector3 Translation(const clMatrix44f* m) {
    return m ? stVector3{m->m[12], m->m[13], m->m[14]} : stVector3{0, 0, 0};
}

const clLineManager::stPoint* Point(int entry) {
    const clLineManager* line = clLineManager::getInstance();
    return line ? line->GetPointData(entry) : nullptr;
}

// 256 at or before `full`, 0 at or beyond `zero`; a zero span is a step.
float Opacity(float adv, float full, float zero) {
    if (zero == full) return adv <= full ? 256.0f : 0.0f;
    // With full at 10 and zero at 50, an advantage of 30 gives 256 - 256 * 20 / 40 = 128.
    return Clampf(256.0f - 256.0f * (adv - full) / (zero - full), 0, 256);
}

}  // namespace

// Signed sideways distance of p from the course line, measured on the x-z plane. For a line
// running from (0, 0) to (0, 10) and p at (3, 5), the foot of the perpendicular is halfway along
// and the result is -3; the other side is positive. An empty line gives 0.
float getCenterLength(int linePoint, stVector3 p) {
    const clLineManager* line = clLineManager::getInstance();
    const int n = line ? int(line->m_pointCount) : 0;
    if (n <= 0) return 0;
    // The double modulo wraps negative indices too: with 10 points, -1 becomes 9.
    const int ia = ((linePoint % n) + n) % n;
    const clVector3f& A = line->GetPos(ia);
    const clVector3f& B = line->GetPos((ia + 1) % n);
    const clVector3f& Q = line->GetPos((ia + n - 1) % n);
    float sx = B.x - A.x, sz = B.z - A.z;
    float rx = p.x - A.x, rz = p.z - A.z;
    const bool before = sx * rx + sz * rz < 0;
    const bool beyond = (A.x - B.x) * (p.x - B.x) + (A.z - B.z) * (p.z - B.z) < 0;
    // Past either end of the segment, its direction is blended with that of the previous segment,
    // which softens the jump at a bend. The weight w is 0 when p lies on A and 1 when A and Q are
    // equally far away.
    if (before || beyond) {
        const float pa = rx * rx + rz * rz;
        const float pq = (p.x - Q.x) * (p.x - Q.x) + (p.z - Q.z) * (p.z - Q.z);
        const float den = pa + pq;
        const float w = den > 0 ? 1 - 2 * (pq / den - 0.5f) : 0;
        sx = sx * (1 - w) + (A.x - Q.x) * w;
        sz = sz * (1 - w) + (A.z - Q.z) * w;
        rx = (p.x - Q.x) * w + rx * (1 - w);
        rz = (p.z - Q.z) * w + rz * (1 - w);
    }
    const float ss = sx * sx + sz * sz;
    // Two coinciding points leave no direction; k = 0 then makes the result the plain distance
    // instead of dividing by zero.
    const float k = ss > 0 ? (rx * sx + rz * sz) / ss : 0;
    const float ex = rx - sx * k, ez = rz - sz * k;
    const float d = std::sqrt(ex * ex + ez * ez);
    return sx * rz - rx * sz < 0 ? -d : d;
}

clRivalMarkerBack::clRivalMarkerBack(int e, int photo, int frameImage)
    : entry(e), photoImage(photo), posY(float(SCREEN_H)), shownY(float(SCREEN_H)) {
    anime = nsRaceConsole::NewAnime(kFile, 1, 0, 1);
    anime->setPosition(float(SCREEN_W / 2), float(SCREEN_H));
    anime->setLayer(nsSpriteLayer::LAYER_FREE);
    anime->setImageReplaceUV(kPhotoSpot, 199);
    nsRaceConsole::LoadImage(photo);
    // Image id 1 is assigned to its spot without being loaded, here and for the plate below. The
    // manager passes 1 as the frame image for every marker.
    if (frameImage != 1) nsRaceConsole::LoadImage(frameImage);
    anime->setImageReplace(kPhotoSpot, photo);
    anime->setImageReplace(kFrameSpot, frameImage);
    const clGame* g = clGame::getInstance();
    const int kind = g && e >= 0 && e < clGame::kPlayerNum ? int(clGame::GetStGamePlayer(&g->m_player[e])) : 0;
    const int plate = nsRaceConsole::GetRivalMarkPlayerNoImage(enGamePlayer(kind));
    if (plate != 1) nsRaceConsole::LoadImage(plate);
    anime->setImageReplace(kPlateSpot, plate);
    anime->loadSprite();
}

clRivalMarkerBack::~clRivalMarkerBack() { anime.reset(); }

void clRivalMarkerBack::SetAlpha(int a) { alpha = std::min(std::max(a, 0), 256); }
// The sum is limited while still a float, because converting an out-of-range float to int is
// undefined; SetAlpha then narrows it to 0 to 256.
void clRivalMarkerBack::AddAlpha(float d) { SetAlpha(int(Clampf(float(alpha) + d, -1, 257))); }
void clRivalMarkerBack::SubAlpha(float d) { SetAlpha(int(Clampf(float(alpha) - d, -1, 257))); }

void clRivalMarkerBack::Update(float rateX, float rateY) {
    const float f = nsRaceConsole::FramePer();
    // The first call jumps straight to the target x and scale, so a marker does not slide in from
    // a stale place. The height is left out and rises from the bottom edge.
    if (!initialised) shownX = posX, shownScale = scale, initialised = true;
    // Each call closes a fraction of the gap: from 100 towards 200 with a rate of 0.1 and a frame
    // factor of 1, the marker moves to 110.
    if (shownX != posX) shownX += (posX - shownX) * rateX * f;
    if (shownY != posY) shownY += (posY - shownY) * rateY * f;
    if (shownScale != scale) shownScale += (scale - shownScale) * 0.08f * f;
    if (nsRaceConsole::AttractRivalPhotoSwap()) {
        if (photoImage == 2331) anime->setImageReplace(kPhotoSpot, 2328);
        if (photoImage == 2332) anime->setImageReplace(kPhotoSpot, 2329);
    }
    // Keeps the marker 60 units inside both side edges and no higher than 160, whatever the
    // targets ask for.
    shownX = Clampf(shownX, 60, float(SCREEN_W - 60));
    posY = Clampf(posY, 160, float(SCREEN_H));
    shownY = Clampf(shownY, 160, float(SCREEN_H));
    anime->setPosition(shownX, shownY);
    anime->setScale(shownScale, shownScale);
    anime->setColorTransform(256, 256, 256, alpha, 0, 0, 0, 0);
    anime->setStereoVisualZ(depth3D);
    anime->update();
}

clRivalMarkerBackManager::clRivalMarkerBackManager() {
    for (int i = 0; i < kEntryNum; ++i) markers[i] = new clRivalMarkerBack(i, rival_img_id[i], 1);
    // The array is read back by position, so its order must match the assignments below and the
    // parameter list. Slots 4 and 12 to 15 are placeholders that are not read back.
    float b[21] = {scaleMax, scaleMin, farLead, nearLead, 0, xRate, yRate, float(alphaStep), cameraBack,
                   linkedFarLead, linkedNearLead, linkedScale, 0, 0, 0, 0, depthFarLead, depthNearLead,
                   slowStartLead, slowFullLead, linkedSlowFullLead};
    nsRaceConsole::ReadMarkerValues("Back", "bscale_max", b, 21);
    scaleMax = b[0], scaleMin = b[1], farLead = b[2], nearLead = b[3], xRate = b[5], yRate = b[6];
    alphaStep = int(Clampf(b[7], -256, 256)), cameraBack = b[8];
    linkedFarLead = b[9], linkedNearLead = b[10], linkedScale = b[11];
    depthFarLead = b[16], depthNearLead = b[17], slowStartLead = b[18], slowFullLead = b[19];
    linkedSlowFullLead = b[20];
    float a[8] = {0, 0, alphaFullLead, alphaZeroLead, 0, viewCone, linkedAlphaFullLead, linkedAlphaZeroLead};
    nsRaceConsole::ReadMarkerValues("Back_Alpha", "alpha_len_A", a, 8);
    // The cone is compared with the dot product of two unit vectors, hence the limit of -1 to 1.
    alphaFullLead = a[2], alphaZeroLead = a[3], viewCone = Clampf(a[5], -1, 1);
    linkedAlphaFullLead = a[6], linkedAlphaZeroLead = a[7];
    const int course = nsRaceConsole::CourseId();
    lapCourse = course == 2 || course == 4;
}

clRivalMarkerBackManager::~clRivalMarkerBackManager() {
    for (clRivalMarkerBack*& m : markers) delete m, m = nullptr;
}

void clRivalMarkerBackManager::SetImageReplace(int entry, int placeholderImage, int image) {
    if (entry >= 0 && entry < kEntryNum && markers[entry]) markers[entry]->SetImageReplace(placeholderImage, image);
}

// Positive means the rival has further to go than the player. On lap courses it measures the gap
// around the lap: with a courseLength of 4000, H is 2000, and a player with 1900 left against a
// rival with 100 gets n = 1800 and a result of 200, since the rival is about to come up from
// behind.
float clRivalMarkerBackManager::CalcAdvantage(float rivalRemaining) const {
    const float e = nsRaceConsole::MetresLeft(), g = nsRaceConsole::Finite(rivalRemaining);
    const float n = e - g;
    if (!lapCourse) return -n;
    const float H = courseLength / 2, X = H - 6;
    // The same-half test is strict, so a distance of exactly H matches none of the cases and ends
    // in 0.
    if ((e > H && g > H) || (e < H && g < H)) return n >= 100 ? H - n : -n;
    if (e > H && H > g) return n - X >= 100 ? 2 * X - n : X - n;
    if (e < H && H < g) return std::fabs(n) >= X ? std::fabs(n + X) : std::fabs(n);
    return 0;
}

// Distance of the point along the z axis of the player's car, ignoring height; it is negative on
// the opposite side. The negated test also rejects a NaN length.
float clRivalMarkerBackManager::CalcMyCarVecZDist(const clVector3f& point) const {
    const clGame* g = clGame::getInstance();
    const clMatrix44f* body = Body(g ? g->m_pcbId : -1);
    if (!body) return 0;
    const float hx = body->m[8], hz = body->m[10];
    const float len = std::sqrt(hx * hx + hz * hz);
    if (!(len > 0)) return 0;
    return ((point.x - body->m[12]) * hx + (point.z - body->m[14]) * hz) / len;
}

// Sideways counterpart using the smoothed heading: when that points along +z, a point 3 units
// further in x gives 3.
float clRivalMarkerBackManager::CalcMyCarLineDist(const clVector3f& point) const {
    const clGame* g = clGame::getInstance();
    const clMatrix44f* body = Body(g ? g->m_pcbId : -1);
    if (!body) return 0;
    const float len = std::sqrt(heading[0] * heading[0] + heading[2] * heading[2]);
    if (!(len > 0)) return 0;
    const float dx = point.x - body->m[12], dz = point.z - body->m[14];
    return (dx * heading[2] - dz * heading[0]) / len;
}

void clRivalMarkerBackManager::Update() {
    const clGame* g = clGame::getInstance();
    if (!g) return;
    const clLineManager* line = clLineManager::getInstance();
    const int n = line ? int(line->m_pointCount) : 0;
    // Taken once, before the player has covered any distance, because CalcAdvantage halves this
    // length to find the lap boundary.
    if (firstUpdate) courseLength = nsRaceConsole::MetresLeft(), firstUpdate = false;
    const int own = g->m_pcbId;
    const clLineManager::stPoint* mine = Point(own);
    // Laps and points are joined into one running count, so crossing the start of the line does
    // not look like a jump backwards. The wide type keeps the product from overflowing.
    const long long myLine = mine ? (long long)mine->lap * n + mine->pointIndex : 0;
    const clMatrix44f* myBody = Body(own);
    const float c0 = getCenterLength(mine ? mine->pointIndex : 0, Translation(myBody));
    if (myBody) {
        float hx = myBody->m[8], hy = myBody->m[9], hz = myBody->m[10];
        const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        if (hl > 0 && std::isfinite(hl)) {
            // Mixes 70 percent of the old heading with 30 percent of the new one and normalises
            // the result, which damps sudden turns of the car.
            float v[3] = {0.7f * heading[0] + 0.3f * hx / hl, 0.7f * heading[1] + 0.3f * hy / hl,
                          0.7f * heading[2] + 0.3f * hz / hl};
            const float vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            // A zero-length heading keeps the last one.
            if (vl > 0) heading[0] = v[0] / vl, heading[1] = v[1] / vl, heading[2] = v[2] / vl;
        }
    }
    const float half = float(SCREEN_W / 2);
    for (int i = 0; i < kEntryNum; ++i) {
        clRivalMarkerBack* m = markers[i];
        if (!m || !Shown(*g, i)) continue;
        const clLineManager::stPoint* pt = Point(i);
        const float side = getCenterLength(pt ? pt->pointIndex : 0, Translation(Body(i)));
        // A sideways gap of 120 or more reaches the screen edge; a gap of 30 gives a quarter of
        // the half width, measured from the centre.
        m->SetLineLen(Clampf(nsRaceConsole::Finite((side - c0) / 120), -1, 1) * half);
        const float targetX = m->GetLineLen() + half;
        const float adv = nsRaceConsole::Finite(CalcAdvantage(g->m_info2DPlay.fDistance[i]));
        const clMonitor3D* mon = GetGraphicsMonitor3D();
        const clMonitor3D::stSpriteParam* sprite = mon ? &mon->GetSpriteParam() : nullptr;
        const bool linked =
            Linked(int(clGame::GetStGamePlayer(&g->m_player[i]))) || (sprite && sprite->changePlayer);
        const float far = linked ? linkedFarLead : farLead, nearL = linked ? linkedNearLead : nearLead;
        const float full = linked ? linkedAlphaFullLead : alphaFullLead;
        const float zero = linked ? linkedAlphaZeroLead : alphaZeroLead;
        const float slowFull = linked ? linkedSlowFullLead : slowFullLead;
        const float size = linked ? linkedScale : 1.0f, range = linked ? 350.0f : 70.0f;
        float s;
        // Equal limits would divide by zero below, so the size switches at that point instead.
        if (far == nearL) {
            s = adv <= nearL ? scaleMax : scaleMin;
        } else {
            // With limits 10 and 50 and scales 1 and 0.5, an advantage of 30 gives 1 + 20 * -0.5 /
            // 40 = 0.75.
            s = scaleMax + (adv - nearL) * (scaleMin - scaleMax) / (far - nearL);
            s = scaleMin > s ? scaleMin : std::min(scaleMax, s);
        }
        if (!std::isfinite(s)) s = scaleMin;
        // The stereo depth runs from layer 1's towards layer 2's as the rival
        // falls behind; without a display it is 0 and the scaling always on.
        float depth = 0.0f;
        if (sprite) {
            if (!sprite->useBackMarkerScale) s = scaleMax;
            const float nearD = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_CENTER) - 0.05f;
            const float farD =
                nearD + ((clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_FG) + 0.05f) - nearD) *
                            sprite->backMarkerRatio;
            const float span = depthFarLead - depthNearLead;
            // The angle falls from a quarter turn at the near limit to 0 at the far one, so w
            // falls from 1 to 0. Halfway, with an exponent of 2, w is about 0.5 and the depth lies
            // midway.
            const float t = span != 0 ? Clampf(kHalfPi - kHalfPi * (adv - depthNearLead) / span, 0, kHalfPi)
                                      : (adv >= depthFarLead ? 0.0f : kHalfPi);
            const float w = float(std::pow(double(fsin(t)), double(sprite->backMarkerFunction)));
            // Either depth may be the larger, so the bounds are sorted before clamping.
            depth = nsRaceConsole::Finite(
                Clampf(nearD + (1 - w) * (farD - nearD), std::min(nearD, farD), std::max(nearD, farD)));
        }
        s *= size;
        const float opacity = Opacity(adv, full, zero);
        float factor = 1;
        if (adv > 0) {
            const float span = slowFull - slowStartLead;
            const float u = span != 0 ? Clampf((adv - slowStartLead) / span, 0, 1) : (adv >= slowFull ? 1.0f : 0.0f);
            // Slows only the sideways motion: the factor is 1 up to slowStartLead, about 0.74
            // halfway and 0.1 from the full limit on. Rivals level or ahead keep 1.
            factor = 0.1f + 0.9f * fsin((1 - u) * kHalfPi);
        }
        // The distance comes from the previous Draw. Nearer than 70 behind, the alpha is left to
        // the gradual steps made in Draw. The two tests that follow must stay after this one, as
        // they override it with 0.
        if (m->GetLenZ() <= -70) m->SetAlpha(int(opacity));
        const long long theirLine = pt ? (long long)pt->lap * n + pt->pointIndex : 0;
        // With 500 points, a player at lap 1, point 499 counts 999 and a rival at lap 2, point 1
        // counts 1001, so the marker is hidden.
        if (theirLine - myLine >= 2) m->SetAlpha(0);
        if (std::fabs(adv) > range) m->SetAlpha(0);
        m->SetScale(s);
        m->SetPosX(targetX);
        m->Set3DLength(depth);
        m->Update(factor * xRate, yRate);
    }
}

void clRivalMarkerBackManager::Draw() {
    const clGame* g = clGame::getInstance();
    const clMatrixStack* ms = clMatrixStack::getInstance();
    if (!g) return;
    const clMatrix44f inv = nsRaceConsole::InverseView();
    const float Z[3] = {inv.m[8], inv.m[9], inv.m[10]};
    // The view test starts from a point shifted along the camera's z axis by cameraBack, not from
    // the camera itself.
    const float P[3] = {inv.m[12] + cameraBack * Z[0], inv.m[13] + cameraBack * Z[1], inv.m[14] + cameraBack * Z[2]};
    float D[3] = {-Z[0], Z[1], -Z[2]};
    const float dl = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
    if (dl > 0) D[0] /= dl, D[1] /= dl, D[2] /= dl;
    const int viewport[4] = {0, 0, SCREEN_W, SCREEN_H};
    std::pair<float, int> order[kEntryNum];
    for (int i = 0; i < kEntryNum; ++i) {
        clRivalMarkerBack* m = markers[i];
        if (!m || !Shown(*g, i)) {
            // The large key sorts these entries to the front; the loop at the end skips them.
            order[i] = {99999.0f, i};
            continue;
        }
        const clLineManager::stPoint* pt = Point(i);
        const clVector3f pos = pt ? pt->pos : clVector3f{};
        m->SetLenZ(nsRaceConsole::Finite(CalcMyCarVecZDist(pos)));
        float wy = 0;
        // A rival more than 5 behind is not projected; its height stays 0, which puts the marker's
        // target at the bottom edge.
        if (ms && m->GetLenZ() > -5) {
            const clMatrix44f* view = ms->GetMatrix(1);
            const clMatrix44f* proj = ms->GetMatrix(0);
            if (!view || !proj || !ProjectPosition(pos.x, pos.y, pos.z, *view, *proj, viewport, nullptr, &wy, nullptr))
                wy = 0;
        }
        wy = nsRaceConsole::Finite(wy);
        m->SetPosY(float(SCREEN_H) - wy);
        float v[3] = {pos.x - P[0], pos.y - P[1], pos.z - P[2]};
        const float vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (vl > 0) v[0] /= vl, v[1] /= vl, v[2] /= vl;
        const bool inView = v[0] * D[0] + v[1] * D[1] + v[2] * D[2] > viewCone ||
                            (wy > 30 && std::fabs(m->GetPosX() - SCREEN_W * 0.5f) < SCREEN_W * 0.5f - 160);
        // A rival that can be seen directly needs no marker, so it fades out step by step, and
        // back in once out of view. Update applies the new alpha to the sprite on its next call.
        if (inView)
            m->SubAlpha(float(alphaStep));
        else
            m->AddAlpha(float(alphaStep));
        order[i] = {m->GetLenZ(), i};
    }
    // Larger distances are drawn first, so the rival furthest back ends up on top. A NaN key would
    // break the ordering std::sort relies on.
    std::sort(order, order + kEntryNum,
              [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a > b; });
    // Leaves only after the loop above, so heights, distances and fades stay up to date even when
    // nothing is drawn.
    if (g->m_attractMarker) return;
    for (const auto& o : order) {
        clRivalMarkerBack* m = markers[o.second];
        if (m && Shown(*g, o.second)) m->Draw();
    }
}
