/*
 * Moves one broken-off piece of a street object by rewriting its model node's matrix each frame.
 * CopyObjectValues must come first, since SetBlowPower turns the car's matrix and speed into a
 * velocity using the copied limits; BlowAction then advances the piece once per call until the
 * done flag is set. A move count of 0 selects free flight in world space, while any other count
 * keeps the piece as an offset from the player's car and later steers it towards a point near the
 * camera. Pieces share the game's flying-object counter, which decides how many may fly at the
 * camera.
 */
#include "race_draw/BOPiece.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "common/GroundColl.h"
#include "common/Random.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "race_draw/BOBase.h"
#include "race_draw/ObjectSoundManager.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The same bit that Done() tests in the header, so the two must change together.
constexpr uint32_t kDone = 0x20000000u;

// Without a frame-rate object the step is 1, so speeds then count as distance per call.
float Dt() {
    const clFrameRate* r = clFrameRate::getInstance();
    return r ? r->getFramePer() : 1.0f;
}

clVector3f V(const float* f) { return clVector3f(f[0], f[1], f[2]); }

clVector3f Apply(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                      m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Leaves out the translation that Apply adds, because face normals are directions.
clVector3f Rotate(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
                      m[2] * p.x + m[6] * p.y + m[10] * p.z);
}

// Ground of layer 0 under p; height 0 and normal 0 where there is none.
bool Ground(const clVector3f& p, float* y, clVector3f* n) {
    stVector3 q{p.x, p.y, p.z}, normal{0, 0, 0};
    unsigned long attr = 0;
    float h = 0;
    const bool found = clGroundColl::chkPoint(0, &q, &h, &normal, &attr);
    *y = found ? h : 0.0f;
    *n = found ? clVector3f(normal.x, normal.y, normal.z) : clVector3f(0, 0, 0);
    return found;
}

// Floored at 0, so an extra call cannot drive the shared counter negative.
void CountDown() {
    if (clGame* g = clGame::getInstance()) g->m_flyingObjects = std::max(0, g->m_flyingObjects - 1);
}

bool NitroOn() {
    const clGame* g = clGame::getInstance();
    return g && g->m_info2DMeter.bNitroOn;
}

// An id outside 0..10, or no game at all, falls back to entry 0.
int OwnEntry(const clGame* g) { return g && g->m_pcbId >= 0 && g->m_pcbId <= 10 ? g->m_pcbId : 0; }

// The lower limit is tested first, so it wins if the limits ever cross.
float Bound(float v, float lo, float hi) { return v < lo ? lo : std::min(v, hi); }

// A zero vector comes back unchanged instead of being divided by its length; the bounce code
// relies on this for a piece lying flat.
clVector3f Normalised(clVector3f v) {
    if (v.calcLength() != 0.0f) v.normalize();
    return v;
}

// m(4i + j) = sum_k m(4i + k) r(4k + j) over all four rows.
void PostMultiply(clMatrix44f* m, const clMatrix44f& r) { *m = *m * r; }

}  // namespace

// The two matrices are kept as pointers, not copied, so they must outlive the piece. Writing
// through the node matrix is what moves the model.
clBO_PieceBase::clBO_PieceBase(const stBOPieceParam& p, clDrawNode* node)
    : m_landingSound(static_cast<nsAudio::emOneshotType>(p.landingSound)),
      m_resting(p.resting),
      m_randOfs(p.randOfs),
      m_weight(p.weight),
      m_spinSpeed(p.spinSpeed),
      m_rollSpeed(p.rollSpeed),
      m_rollAngle(p.rollAngle),
      m_flags(p.flags),
      m_pos(V(p.pos)),
      m_velocity(V(p.vel)),
      m_spinAxis(V(p.spinAxis)),
      m_baseMatrix(p.baseMatrix),
      m_nodeMatrix(p.nodeMatrix),
      m_node(node) {
    for (int i = 0; i < 8; ++i) m_vtx[i] = V(p.vtx[i]);
    for (int i = 0; i < 6; ++i) m_nml[i] = V(p.nml[i]);
}

clBO_PieceBase::~clBO_PieceBase() = default;

// Replaces the record's weight and random offset with the owner's values. Until this has run the
// height limits are 0, and SetBlowPower would clamp the upward speed to 0.
void clBO_PieceBase::CopyObjectValues(const clBO_Base& o) {
    const clBO_Base::stPimpl& t = *o.m_pimpl;
    m_blowYMax = t.blow_y_max;
    m_blowYMin = -t.blow_y_max;
    m_rollMax = t.roll_max;
    m_rollMin = t.roll_min;
    m_slopeBlowY = t.slope_blow_y;
    m_blowOfsXZ = t.blow_ofs_xz;
    m_speedOfs = t.speed_ofs;
    m_speedReduce = t.speed_reduce;
    m_reflect = t.reflect;
    m_vecReduce = t.vec_reduce;
    m_moveCount = t.move_count;
    // Drops the fraction towards zero, so 2.7 gives a random range of -2..2.
    m_randOfs = std::trunc(t.rand_ofs);
    m_subSlopeBlowY = t.sub_slope_blow_y;
    m_gravity = t.gravity;
    m_kind = o.m_type;
    m_slopeMaxY = t.slope_max_y;
    m_randOfsMax = clVector3f(t.rand_ofs_max_x, t.rand_ofs_max_y, t.rand_ofs_max_z);
    m_randOfsMin = clVector3f(t.rand_ofs_min_x, t.rand_ofs_min_y, t.rand_ofs_min_z);
    m_reduceRot = t.reduce_rot;
    m_rotRand = t.rot_rand;
    m_alphaReduceDist = t.alpha_reduce_dist;
    m_alphaReduce = t.alpha_reduce;
    // The table's weight already reads a missing, zero or negative value as 1,
    // so the divisions of the blow stay finite.
    m_weight = t.weight;
}

void clBO_PieceBase::SetBlowPower(const clMatrix44f& m, const clVector3f& v) {
    if (!m_nodeMatrix) return;
    const clMatrix44f& N = *m_nodeMatrix;
    float dx = N[12] - m[12], dz = N[14] - m[14];
    const float len = std::sqrt(dx * dx + dz * dz);
    // The horizontal unit direction from car to piece; it stays 0,0 when both share the same spot.
    if (len != 0.0f) dx /= len, dz /= len;
    m_flags |= BO_FLAG_BLOWN;
    const float vx = std::max(0.01f, v.x);
    const float R = m_randOfs;
    if (m_moveCount == 0) {
        const float r = Rand::GetFloat(-R, R);
        // A blow in the car's own axes, turned into world space by the matrix products below.
        const clVector3f l(r, v.y * 0.3f, v.z * -m_speedOfs);
        m_blowOfsXZ = 0.15f;
        const float k = 0.15f / m_weight;
        m_velocity.x = (m[0] * l.x + m[4] * l.y + m[8] * l.z) * k;
        m_velocity.z = (m[2] * l.x + m[6] * l.y + m[10] * l.z) * k;
        m_velocity.y = Bound(l.calcLength() * 0.03f + (m[1] * l.x + m[5] * l.y + m[9] * l.z) * 0.01f,
                             m_blowYMin, m_blowYMax);
    } else {
        m_flyToCamera = 0;
        clGame* g = clGame::getInstance();
        if (m_kind != 30 && m_kind != 6 && !NitroOn() && g) {
            // The counter includes this piece before the limit is tested. With two already counted
            // and the limit at 3, this one becomes the third and flies to the camera; the next
            // makes 4 and does not. Kinds 6 and 30, and blows during nitro, neither count nor fly
            // there.
            g->m_flyingObjects = std::min(g->m_flyingObjects + 1, 8);
            const int limit = g->m_info2DMeter.eView == 1 ? 1 : 3;
            m_flyToCamera = g->m_flyingObjects <= limit ? 1 : 0;
        }
        // Horizontal and at right angles to the direction away from the car, so the piece tumbles
        // along its path: direction (1,0,0) gives axis (0,0,1).
        m_spinAxis = clVector3f(-dz, 0, dx);
        const float r = Rand::GetFloat(-R, R);
        const clVector3f l(vx * -m_speedOfs + r, (r + v.y) * 0.3f, (v.z + r) * -m_speedOfs);
        const float L = l.calcLength();
        // Full strength is reached at a blow length of 125, as 0.008 * 125 = 1; weaker blows scale
        // down in proportion.
        const float s = std::min(1.0f, 0.008f * L);
        const float k = m_blowOfsXZ / m_weight;
        // The car's Z axis outweighs its X axis by 50 to 1, so the piece leaves almost exactly
        // along Z, with only a slight sideways share.
        m_velocity.x = (m[0] + 50 * m[8]) * k * s;
        m_velocity.z = (m[2] + 50 * m[10]) * k * s;
        m_velocity.y = L * 0.03f + (m[1] * l.x + m[5] * l.y + m[9] * l.z) * m_subSlopeBlowY;
        m_velocity.x += Rand::GetFloat(-R, R);
        m_velocity.z += Rand::GetFloat(-R, R);
    }
    // BlowAction takes its spin rate from the horizontal part of this copy, so the tumbling does
    // not fade as m_velocity decays.
    m_blowVelocity = m_velocity;
    AdjustBlowY(m, v, 0.0f);
    m_spinSpeed = 1.8f / m_weight;
    // Carried pieces are placed from this offset, so they follow the car instead of staying where
    // they were hit.
    m_carOffset = m_pos - clVector3f(m[12], m[13], m[14]);
    m_targetOfs = clVector3f(Rand::GetFloat(m_randOfsMin.x, m_randOfsMax.x),
                             Rand::GetFloat(m_randOfsMin.y, m_randOfsMax.y),
                             Rand::GetFloat(m_randOfsMin.z, m_randOfsMax.z));
    m_spinAxis.x += Rand::GetFloat(0.001f, m_rotRand);
    m_spinAxis.y += Rand::GetFloat(0.001f, m_rotRand);
    m_spinAxis.z += Rand::GetFloat(0.001f, m_rotRand);
}

// Corrects only the vertical speed, from the ground under the car and under the piece. Free pieces
// react to the slope along the car's Z axis; carried ones react to the height difference between
// the two points.
void clBO_PieceBase::AdjustBlowY(const clMatrix44f& m, const clVector3f& v, float) {
    const clVector3f car(m[12], m[13], m[14]);
    float hc, hp;
    clVector3f nc, n;
    Ground(car, &hc, &nc);
    Ground(m_pos, &hp, &n);
    const float dh = hp - hc;
    // No height angle for a zero distance or a ratio outside -1..1 (never NaN).
    float a = 0.0f;
    const float dist = (m_pos - car).calcLength();
    if (dh != 0.0f && dist > 0.0f) {
        const float ratio = dh / dist;
        if (ratio >= -1.0f && ratio <= 1.0f) a = std::asin(ratio);
    }
    // Ground slope in degrees, 0 for level ground. Missing ground has a zero normal and also gives
    // 0, so a free piece then returns unchanged.
    const float t = std::atan2(std::sqrt(n.x * n.x + n.z * n.z), n.y) * 180.0f / kPi;
    const float q = n.x * m[8] + n.y * m[9] + n.z * m[10];
    const float speed = v.calcLength();
    m_speedTerm = std::min(450.0f, speed) * 0.25f;
    // The factor reaches its cap at a speed of 500: 500 * 0.0029 + 0.05 = 1.5.
    const float f = Bound(speed * 0.0029f + 0.05f, 0.05f, 1.5f);
    float& vy = m_velocity.y;
    if (m_moveCount == 0) {
        if (t <= 1.5f) return;
        if (q < -0.01f) {
            m_blowYMin = std::fabs(q);
            const float e = f * (m_speedTerm * 0.005f + std::fabs(q * 180.0f / kPi) * (m_slopeBlowY + 0.05f) -
                                 m_weight * 0.065f);
            vy += e;
            // The ceiling moves with the speed, otherwise the clamp below could cut off the
            // slope's share.
            m_blowYMax += e;
        } else if (q > 0.01f) {
            const float e = std::fabs(q * 180.0f / kPi) * 0.2f;
            vy -= e;
            m_blowYMax -= e;
        }
        vy = Bound(vy, m_blowYMin, m_blowYMax);
        return;
    }
    if (std::fabs(a) > 0.02f && hp > hc)
        vy = Bound(vy + dh * m_slopeBlowY, m_blowYMin, m_blowYMax);
    else
        vy = Bound(vy, -m_slopeMaxY, m_slopeMaxY);
}

// Changes only the roll angle; BlowAction applies it to the matrix. A speed of 1 in contact drops
// to 0.94 and adds 0.282 to the angle, while a resting piece keeps its angle.
void clBO_PieceBase::Roll(bool penetrating, const clVector3f&) {
    if (m_resting) return;
    if (penetrating) m_rollSpeed *= 0.94f;
    m_rollAngle += m_rollSpeed * 0.3f;
}

// Call once per frame, as the frame counters go up by one per call whatever the time step. Ending
// a piece only sets flags, so the rest of that frame still runs and the next call returns at once.
void clBO_PieceBase::BlowAction() {
    if (m_flags & kDone) return;
    clGame* g = clGame::getInstance();
    if (g && g->m_raceOver) {
        m_flags |= kDone;
        m_counted = 0;
    }
    auto end = [&] {
        CountDown();
        m_flags |= kDone;
        m_counted = 0;
    };
    // Clearing m_counted in end() makes each later end test fail, so the shared counter is lowered
    // at most once per piece.
    if (++m_frames > 250 && m_counted) end();
    if (!m_nodeMatrix) return;
    clMatrix44f& N = *m_nodeMatrix;
    const clMatrix44f& Q = clBO_Base::sm_camera;
    // Ends a carried piece on the positive Z side of the camera matrix. With the camera at the
    // origin and unrotated, a piece at z = 5 gives 50 * -5 = -250 and ends; one at z = -5 gives
    // 250 and stays.
    if (m_moveCount > 0 && m_counted &&
        (Q[0] + 50 * Q[8]) * (Q[12] - N[12]) + (Q[2] + 50 * Q[10]) * (Q[14] - N[14]) < 0.0f)
        end();

    clVector3f P;
    if (g)
        if (const ek::SInfoCarDisp* d = g->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(OwnEntry(g))))
            P = clVector3f(d->mBody[12], d->mBody[13], d->mBody[14]);
    const float dt = Dt();
    const bool nitro = NitroOn();
    if (m_moveCount == 0) {
        m_pos += m_velocity * dt;
    } else {
        ++m_carriedFrames;
        m_carOffset += m_velocity * dt;
        const clVector3f G(Q[12] + 100 * Q[8], Q[13] + Q[9], Q[14] + 100 * Q[10]);
        const clVector3f T(N[12], N[13], N[14]);
        if (nitro) m_flyToCamera = 0;
        if (m_flyToCamera && m_carriedFrames > m_moveCount) {
            const clVector3f D = G - T;
            // Speed proportional to the remaining distance, so the piece slows as it closes in. It
            // takes effect next frame, because the offset has already been advanced.
            m_velocity = D * (m_vecReduce * m_approach);
            const float dl = D.calcLength();
            if (dl < 200.0f) {
                m_approach -= m_vecReduce * 2;
                m_spinSpeed -= m_reduceRot * m_spinSpeed;
            }
            if (dl < m_alphaReduceDist) {
                m_alpha -= m_alphaReduce;
                if (m_alpha < 0.0f && m_counted) {
                    m_alpha = 0;
                    end();
                }
            }
            m_spinSpeed = std::max(0.01f, m_spinSpeed);
            m_approach = std::max(0.1f, m_approach);
        } else if (m_flyToCamera) {
            // Takes off 1/m_moveCount of the speed per frame: a count of 10 keeps nine tenths each
            // time.
            m_velocity.x -= m_velocity.x / static_cast<float>(m_moveCount);
            m_velocity.z -= m_velocity.z / static_cast<float>(m_moveCount);
        } else if (m_carriedFrames > m_moveCount) {
            const clVector3f D = G + clVector3f(m_targetOfs.x, m_targetOfs.y * 0.5f, m_targetOfs.z) - T;
            m_velocity = D * ((nitro ? 0.6f : 0.4f) * m_vecReduce);
        } else if (m_carriedFrames < m_moveCount) {
            m_velocity.x -= m_velocity.x / static_cast<float>(m_moveCount);
            m_velocity.z -= m_velocity.z / static_cast<float>(m_moveCount);
        }
    }
    m_velocity.y -= m_gravity * dt;

    // Spin about the axis, faster for a harder horizontal blow.
    const float h0 =
        Bound(std::sqrt(m_blowVelocity.x * m_blowVelocity.x + m_blowVelocity.z * m_blowVelocity.z), m_rollMin,
              m_rollMax);
    // This is the half angle of the quaternion built below, so the piece turns by twice as much:
    // spin 1.8, step 1 and h0 5 give 9 degrees here and an 18 degree turn.
    const float th = m_spinSpeed * dt * kPi / 180.0f * h0;
    const float s = std::sin(th);
    const float x = m_spinAxis.x * s, y = m_spinAxis.y * s, z = m_spinAxis.z * s, w = std::cos(th);
    const clMatrix44f R(1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0,  //
                        2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0,  //
                        2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0,  //
                        0, 0, 0, 1);
    PostMultiply(&N, R);
    // Makes the axes square and unit length again, with Y keeping its direction. The random
    // offsets leave the spin axis off unit length, so without this the model would distort.
    clVector3f X(N[0], N[1], N[2]), Y(N[4], N[5], N[6]), Z(N[8], N[9], N[10]);
    X.cross(Y, Z);
    Z.cross(X, Y);
    X = Normalised(X), Y = Normalised(Y), Z = Normalised(Z);
    N[0] = X.x, N[1] = X.y, N[2] = X.z;
    N[4] = Y.x, N[5] = Y.y, N[6] = Y.z;
    N[8] = Z.x, N[9] = Z.y, N[10] = Z.z;
    // The multiplication above also turned the translation row about the world origin, so the
    // position has to be written afresh here.
    const clVector3f at = m_moveCount == 0 ? m_pos : P + m_carOffset;
    N[12] = at.x, N[13] = at.y, N[14] = at.z;

    clVector3f nsum;
    float deepest = 0.0f;
    bool pen = false;
    int misses = 0, touches = 0;
    unsigned mask = 0;
    for (int i = 0; i < 8; ++i) {
        const clVector3f wv = Apply(N, m_vtx[i]);
        float gy;
        clVector3f gn;
        if (!Ground(wv, &gy, &gn)) {
            ++misses;
            m_flags |= BO_FLAG_LANDED;
            m_flags &= ~static_cast<uint32_t>(BO_FLAG_GROUND);
            continue;
        }
        nsum += gn * dt;
        const float p = wv.y - gy;
        // Keeps the most negative depth: corners at -0.1 and -0.3 give -0.3. A corner exactly on
        // the ground counts as touching but not as penetrating.
        if (p < 0.0f && (!pen || p < deepest)) deepest = p, pen = true;
        if (p <= 0.0f) ++touches, mask |= 1u << i;
    }
    if (misses == 8) return;
    // Bits 0..3 are the lower corners and 4..7 the upper ones. Mask 0x0f means lying on the bottom
    // and comes to rest; 0x33 means lying on the back face, which clears neither half and does not
    // count.
    const bool bottomClear = (mask & 0x0fu) == 0, topClear = (mask & 0xf0u) == 0;
    if (m_resting)
        m_resting = (bottomClear || topClear) ? 1 : 0;
    else if ((bottomClear || topClear) && touches >= 4)
        m_resting = 1;
    Roll(pen, nsum);
    if (pen && (m_flags & BO_FLAG_GROUND)) {
        // The depth is negative, so this lifts the piece, by 0.3 for a depth of -0.3 at step 1.
        m_pos.y -= dt * deepest;
        if (m_moveCount == 0) N[13] = m_pos.y;
        if (m_velocity.y <= 0.0f) {
            // Only the first two bounces make a sound, so a piece settling in many small hops
            // stays quiet.
            if (m_bounceCount < 2)
                if (clObjectSoundManager* snd = clObjectSoundManager::getInstance())
                    snd->Play(m_landingSound, 1.1f, 1);
            m_velocity.y *= m_reflect;
            m_velocity.x *= m_speedReduce, m_velocity.z *= m_speedReduce;
            m_flags |= BO_FLAG_LANDED;
            ++m_bounceCount;
        } else if (m_moveCount == 0) {
            m_velocity.x *= m_speedReduce, m_velocity.z *= m_speedReduce;
        }
        const clVector3f n = Normalised(nsum);
        clVector3f face;
        float best = 0.0f;
        // Finds the face pointing most directly into the ground, the one with the lowest dot
        // product against the ground normal.
        for (int j = 0; j < 6; ++j) {
            const clVector3f wj = Rotate(N, m_nml[j]);
            const float d = wj.dot(n);
            if (j == 0 || d < best) best = d, face = wj;
        }
        if (std::sqrt(m_velocity.x * m_velocity.x + m_velocity.z * m_velocity.z) > 0.005f) {
            clVector3f a;
            a.cross(face, n);
            a = Normalised(a);
            if (a.dot(m_spinAxis) < 0.0f)
                m_spinSpeed *= 0.9f;
            else if (m_spinSpeed < 1.0f)
                m_spinSpeed = std::min(1.0f, m_spinSpeed + 0.1f);
            // The axis tips that face flat onto the ground. Once it is flat the cross product is
            // zero, the spin matrix becomes the identity and the piece stops turning.
            m_spinAxis = a;
        } else {
            m_velocity = clVector3f();
        }
    }
    // Roll about the world vertical (0 with every table, so no change then).
    if (m_rollAngle != 0.0f) {
        const float c = std::cos(m_rollAngle), sn = std::sin(m_rollAngle);
        PostMultiply(&N, clMatrix44f(c, 0, sn, 0, 0, 1, 0, 0, -sn, 0, c, 0, 0, 0, 0, 1));
    }
}

// Renews only the horizontal push of a carried piece; the vertical speed, spin and counters carry
// on. Free pieces are left alone.
void clBO_PieceBase::SetBlowPowerXZ(const clMatrix44f& m, const clVector3f& v) {
    if (m_moveCount <= 0) return;
    const float vx = std::max(0.01f, v.x);
    const clVector3f l(vx * -m_speedOfs, v.y * 0.3f, v.z * -m_speedOfs);
    const float s = std::min(1.0f, 0.008f * l.calcLength());
    const float k = (m_blowOfsXZ + m_weight) * s;
    m_velocity.x = (m[0] + 150 * m[8]) * k + Rand::GetFloat(-m_randOfs, m_randOfs);
    m_velocity.z = (m[2] + 150 * m[10]) * k + Rand::GetFloat(-m_randOfs, m_randOfs);
}

// Joins the eight box corners in index order as a cyan line. The attribute push and pop keep the
// lighting and colour changes from leaking into later drawing.
void clBO_PieceBase::DrawInfo() const {
    if (!m_nodeMatrix) return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glPointSize(8.0f);
    glColor4f(0, 1, 1, 1);
    glBegin(GL_LINE_STRIP);
    for (const clVector3f& v : m_vtx) {
        const clVector3f w = Apply(*m_nodeMatrix, v);
        glVertex3f(w.x, w.y, w.z);
    }
    glEnd();
    glPopAttrib();
}
