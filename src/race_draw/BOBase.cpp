/*
 * Loads a breakable object's parameters, places its boxes in the world, detects the hit and moves
 * the object until it ends. The constructor copies table values into members; a contact test then
 * latches BO_FLAG_HIT, SetBlowPower turns the car's speed into velocity and spin, and BlowAction
 * advances the flight by one frame per call. m_moveCount picks the flight: nonzero means carried,
 * with m_carOffset integrated relative to the own car, and zero means free, with m_pos integrated
 * in the world. SetBlowPower has to run before BlowAction, which works on the velocity, axis and
 * offset it leaves behind.
 */
#include "race_draw/BOBase.h"

#include <algorithm>
#include <cmath>

#include "common/BreakObjectNames.h"
#include "common/CSVObject.h"
#include "common/FrameRate.h"
#include "common/GroundColl.h"
#include "common/Random.h"
#include "draw/DrawObject.h"
#include "game/Game.h"
#include "race_draw/AttractState.h"
#include "race_draw/ObjectSoundManager.h"

clMatrix44f clBO_Base::sm_camera;

namespace {


constexpr float kDeg = 57.29577951308232f;

// Step of the current frame; without a frame rate object each call counts as one full step.
float Dt() {
    const clFrameRate* r = clFrameRate::getInstance();
    return r ? r->getFramePer() : 1.0f;
}

// Transforms a point with a column-major matrix, translation in 12..14. Directions such as normals
// go through Rotate, which leaves the translation out.
clVector3f Apply(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

clVector3f Rotate(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
                      m[2] * p.x + m[6] * p.y + m[10] * p.z);
}

// Ground of layer 0 under p; false (height 0, normal up) off the ground.
bool Ground(const clVector3f& p, float* y, clVector3f* n) {
    stVector3 q{p.x, p.y, p.z}, normal{0, 1, 0};
    unsigned long attr = 0;
    float h = 0;
    // Both outputs are written even when nothing is found: AdjustBlowY ignores the result and
    // relies on them.
    const bool found = clGroundColl::chkPoint(0, &q, &h, &normal, &attr);
    *y = found ? h : 0.0f;
    *n = found ? clVector3f(normal.x, normal.y, normal.z) : clVector3f(0, 1, 0);
    return found;
}

clGame* Game() { return clGame::getInstance(); }

// Takes back the count SetBlowPower added. The floor of 0 matters because objects that were not
// counted end through here too.
void CountDown() {
    if (clGame* g = Game()) g->m_flyingObjects = std::max(0, g->m_flyingObjects - 1);
}

bool NitroOn() {
    const clGame* g = Game();
    return g && g->m_info2DMeter.bNitroOn;
}

int OwnEntry() {
    const clGame* g = Game();
    return g && g->m_pcbId >= 0 && g->m_pcbId <= 10 ? g->m_pcbId : 0;
}

// Tests lo first and stays defined when lo exceeds hi, which can happen once AdjustBlowY has
// shifted the blow limits: Limit(1, 2, 0) gives 2, Limit(3, 2, 0) gives 0.
float Limit(float v, float lo, float hi) { return v < lo ? lo : std::min(v, hi); }

}  // namespace

const char* BOModelName(int type) { return BreakObjectModelName(type); }

clBO_Base::stPimpl::stPimpl() {
    // Face normals start as up, so a type without table values still has unit vectors for the
    // lowest-face search in BlowAction.
    for (clVector3f& n : nml) n = clVector3f(0, 1, 0);
}

// Returns false just for a type out of range or a table that is not open. A missing row or section
// still returns true, with the defaults in place.
bool clBO_Base::stPimpl::loadCSVParam(const clCSVObject& table, int type) {
    if (type < 0 || type >= BO_TYPE_NUM || !table.isOpen()) return false;
    // Both lookups stay between their section's markers: a missing marker
    // leaves every value of that section at its default.
    auto section = [&](const char* start, const char* end, const char* line, int* row, int* s, int* n) {
        // getColumnNo answers the line of a key, getRowNo its cell position.
        *s = table.getColumnNo(start, 0, 0, 0, 0);
        const int e = table.getColumnNo(end, 0, 0, 0, 0);
        *row = -1;
        *n = 0;
        if (*s < 0 || e <= *s) return;
        *n = e - *s;
        *row = table.getColumnNo(line, 0, static_cast<unsigned>(*s), 0, static_cast<unsigned>(*n));
    };
    // Leaves out untouched unless row and column both exist. A column that exists but has an empty
    // cell still overwrites the default with the converted text.
    auto read = [&](int row, int s, int n, const char* col, float* out) {
        if (row < 0) return false;
        const int c = table.getRowNo(col, 0, static_cast<unsigned>(s), 0, static_cast<unsigned>(n));
        if (c < 0) return false;
        const std::string& cell = table.getCellOrEmpty(c, row);
        *out = strToFloat(cell.c_str(), static_cast<int>(cell.size()));
        return true;
    };

    name = BreakObjectModelName(type);
    int row, s, n;
    section("<<model_data>>", "<<end_model_data>>", name.c_str(), &row, &s, &n);
    float mc = 0;
    if (read(row, s, n, "move_count", &mc)) move_count = clCSVObject::cellFloatToInt(mc);
    read(row, s, n, "weight", &weight);
    read(row, s, n, "height", &height);
    read(row, s, n, "hit_correct", &hit_correct);
    read(row, s, n, "roll_max", &roll_max);
    read(row, s, n, "roll_min", &roll_min);
    // One column sets both limits: 2 allows vertical speeds from -2 to 2 until AdjustBlowY moves
    // them.
    if (read(row, s, n, "blow_y_max", &blow_y_max)) blow_y_min = -blow_y_max;
    read(row, s, n, "speed_reduce", &speed_reduce);
    read(row, s, n, "slope_blow_y", &slope_blow_y);
    read(row, s, n, "vec_reduce", &vec_reduce);
    read(row, s, n, "rand_ofs_person", &rand_ofs);
    read(row, s, n, "sub_slope_blow_y", &sub_slope_blow_y);
    read(row, s, n, "slope_max_y", &slope_max_y);
    read(row, s, n, "reduce_rot", &reduce_rot);
    read(row, s, n, "rot_rand", &rot_rand);
    read(row, s, n, "alpha_reduce_dist", &alpha_reduce_dist);
    read(row, s, n, "alpha_reduce", &alpha_reduce);
    if (row >= 0) {
        // The order matters. The first four corners are the lower face, walked round as a closed
        // outline: they become the hit footprint and bits 0..3 of the contact mask in BlowAction.
        // The upper four take bits 4..7.
        static const char* const kCorner[8] = {"BR_D", "BL_D", "FL_D", "FR_D", "BR_U", "BL_U", "FL_U", "FR_U"};
        for (int i = 0; i < 8; ++i) {
            const std::string b = std::string("vtx_") + kCorner[i] + "_";
            read(row, s, n, (b + "x").c_str(), &vtx[i].x);
            read(row, s, n, (b + "y").c_str(), &vtx[i].y);
            read(row, s, n, (b + "z").c_str(), &vtx[i].z);
        }
        for (int i = 0; i < 6; ++i) {
            const std::string b = "nml" + std::to_string(i + 1) + "_";
            read(row, s, n, (b + "x").c_str(), &nml[i].x);
            read(row, s, n, (b + "y").c_str(), &nml[i].y);
            read(row, s, n, (b + "z").c_str(), &nml[i].z);
        }
    }
    // The footprint is the lower face widened in x and z alone: with hit_correct 1.5 a corner at x
    // 10 moves to 15. It needs the corners and hit_correct read above.
    for (int k = 0; k < 4; ++k) hitVtx[k] = clVector3f(vtx[k].x * hit_correct, vtx[k].y, vtx[k].z * hit_correct);

    section("<<common_adjust_data>>", "<<end_common_adjust_data>>", "common_param", &row, &s, &n);
    // Read after the type's own row, so a rand_ofs found here replaces the value taken from
    // rand_ofs_person.
    read(row, s, n, "rand_ofs", &rand_ofs);
    read(row, s, n, "blow_ofs_xz", &blow_ofs_xz);
    read(row, s, n, "speed_ofs", &speed_ofs);
    read(row, s, n, "reflect", &reflect);
    read(row, s, n, "gravity", &gravity);
    read(row, s, n, "rand_ofs_max_x", &rand_ofs_max_x);
    read(row, s, n, "rand_ofs_max_y", &rand_ofs_max_y);
    read(row, s, n, "rand_ofs_max_z", &rand_ofs_max_z);
    read(row, s, n, "rand_ofs_min_x", &rand_ofs_min_x);
    read(row, s, n, "rand_ofs_min_y", &rand_ofs_min_y);
    read(row, s, n, "rand_ofs_min_z", &rand_ofs_min_z);
    // A weight that is missing, zero, negative or not finite would turn the
    // blow's divisions into infinities or reverse it: it counts as 1.
    if (!(weight > 0.0f) || !std::isfinite(weight)) weight = 1.0f;
    return true;
}

clBO_Base::clBO_Base(int type, const stEditorObjectInfo& record, const clCSVObject& table)
    : m_pimpl(new stPimpl), m_type(type) {
    for (int i = 0; i < 16; ++i) m_matrix[i] = record.world[i];
    m_pos = clVector3f(record.pos[0], record.pos[1], record.pos[2]);
    const std::string path = std::string("data/model/effect/destroy_object/") + (BOModelName(type) ? BOModelName(type) : "none") + ".bin";
    m_model.reset(new clDrawObject(path.c_str(), false, true, false, COURSE_NONE));
    // A refused load returns before the weight check and leaves weight 0, by which SetBlowPower
    // would divide.
    if (!m_pimpl->loadCSVParam(table, type)) m_pimpl->weight = 1.0f;
    stPimpl& p = *m_pimpl;
    // The flight reads these copies, so later changes in the pimpl do not reach them. The vertical
    // limits, speed_reduce and reflect have no copy and are read from the pimpl.
    m_weight = p.weight;
    m_height = p.height;
    m_rollMax = p.roll_max;
    m_rollMin = p.roll_min;
    m_slopeBlowY = p.slope_blow_y;
    m_randOfs = p.rand_ofs;
    m_subSlopeBlowY = p.sub_slope_blow_y;
    m_slopeMaxY = p.slope_max_y;
    m_reduceRot = p.reduce_rot;
    m_rotRand = p.rot_rand;
    m_gravity = p.gravity;
    m_vecReduce = p.vec_reduce;
    m_moveCount = p.move_count;
    m_randOfsMax = clVector3f(p.rand_ofs_max_x, p.rand_ofs_max_y, p.rand_ofs_max_z);
    m_randOfsMin = clVector3f(p.rand_ofs_min_x, p.rand_ofs_min_y, p.rand_ofs_min_z);
    m_alphaReduceDist = p.alpha_reduce_dist;
    m_alphaReduce = p.alpha_reduce;
    for (int i = 0; i < 8; ++i) m_boxWorld[i] = Apply(m_matrix, p.vtx[i]);
    if (type >= BO_TYPE_LETTER_FIRST && type < BO_TYPE_NUM) {
        // Enlarges the letters' footprint before it is placed in the world; a corner at x 0.5
        // becomes 30 with factor 60. vtx keeps its size, so ground contact is not affected.
        float f = 60.0f;
        if (type == 31 || type == 32 || type == 35 || type == 37 || type == 40) f = 50.0f;
        if (type == 39) f = 70.0f;
        for (clVector3f& v : p.hitVtx) v *= f;
    }
    for (int i = 0; i < 4; ++i) m_hitFootprint[i] = Apply(m_matrix, p.hitVtx[i]);
    m_model->update();
    *m_model->getMatrix() = m_matrix;
    float gy;
    clVector3f gn;
    // Tilt of the ground in degrees: 0 on level ground, about 36.9 for the normal (0.6, 0.8, 0).
    // Off the ground it keeps 0.
    if (Ground(m_pos, &gy, &gn)) m_groundSlope = std::atan2(std::sqrt(gn.x * gn.x + gn.z * gn.z), gn.y) * kDeg;
    // Letters take their position from the placement matrix instead of the record's pos, which the
    // ground lookup above still used.
    if (type >= BO_TYPE_LETTER_FIRST && type < BO_TYPE_NUM) m_pos = clVector3f(m_matrix[12], m_matrix[13], m_matrix[14]);
}

clBO_Base::~clBO_Base() = default;

void clBO_Base::PlaySound(int id) {
    if (clObjectSoundManager* s = clObjectSoundManager::getInstance())
        s->Play(static_cast<nsAudio::emOneshotType>(id), 1.1f, 1);
}

// Clamps the stored type as well as the answer: a type of 50 becomes 42 and stays so.
int clBO_Base::GetModelIndex() {
    m_type = std::min(std::max(m_type, 0), BO_TYPE_NUM - 1);
    return m_type;
}

// The matrix sits m_height above p: p.y 10 with height 3 places the model at 13. The shift is
// measured from the old translation, so it must be taken before the matrix is written.
void clBO_Base::SetPos(clVector3f p) {
    // The hit box moves with the object: left behind, a moved object could
    // only be hit where it no longer stands.
    const clVector3f d(p.x - m_matrix[12], p.y + m_height - m_matrix[13], p.z - m_matrix[14]);
    for (clVector3f& v : m_boxWorld) v = v + d;
    for (clVector3f& v : m_hitFootprint) v = v + d;
    m_pos = p;
    m_matrix[12] = p.x;
    m_matrix[13] = p.y + m_height;
    m_matrix[14] = p.z;
}

namespace {

// Cheap rejection before the polygon tests: horizontal distance up to about 141 units, compared
// squared. Height is ignored.
bool Near(const clVector3f& car, const clVector3f& pos) {
    const float dx = car.x - pos.x, dz = car.z - pos.z;
    return dx * dx + dz * dz <= 20000.0f;
}

// Whether (px, pz) lies on the inner side of every edge of the closed polygon.
bool Inside(const clVector3f* poly, int n, float px, float pz) {
    // For an edge from (0, 0) to (10, 0) a point at z -1 gives -10 and is inside, one at z 1 gives
    // 10 and is outside. The polygon must be convex and wound this way; a point on an edge, or an
    // edge of length zero, answers false.
    for (int k = 0; k < n; ++k) {
        const clVector3f& a = poly[k];
        const clVector3f& b = poly[(k + 1) % n];
        const float ex = b.x - a.x, ez = b.z - a.z;
        if (!(ex * (pz - a.z) - ez * (px - a.x) < 0.0f)) return false;
    }
    return true;
}

}  // namespace

// Tests the object's corners against the car's outline, which finds objects smaller than the car.
// The flag makes both tests return false afterwards, so a hit is reported once.
bool clBO_Base::CheckCollision1(const clVector3f& car, const ek::SInfoCarHit& hit) {
    if ((m_flags & BO_FLAG_HIT) || !Near(car, m_pos)) return false;
    for (const clVector3f& c : m_hitFootprint)
        if (Inside(hit.vPoint, 8, c.x, c.z)) {
            m_flags |= BO_FLAG_HIT;
            return true;
        }
    return false;
}

// The reverse of CheckCollision1: points of the car's outline against the object's footprint, for
// objects a car merely dips into.
bool clBO_Base::CheckCollision2(const clVector3f& car, const ek::SInfoCarHit& hit) {
    if ((m_flags & BO_FLAG_HIT) || !Near(car, m_pos)) return false;
    for (const clVector3f& q : hit.vPoint)
        if (Inside(m_hitFootprint, 4, q.x, q.z)) {
            m_flags |= BO_FLAG_HIT;
            return true;
        }
    return false;
}

// Computes the impulse of a hit. Carried objects are thrown along M's axes, free ones along the
// car's own motion turned into the world; then slope, spin and random spread are applied. Letters
// use the camera in place of the car.
void clBO_Base::SetBlowPower(const clMatrix44f& carMatrix, const clVector3f& v) {
    stPimpl& p = *m_pimpl;
    const bool letter = m_type >= BO_TYPE_LETTER_FIRST && m_type < BO_TYPE_NUM;
    const clMatrix44f M = letter ? sm_camera : carMatrix;
    const float vx = std::max(0.01f, v.x);
    float dx = m_matrix[12] - M[12], dz = m_matrix[14] - M[14];
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len != 0.0f) dx /= len, dz /= len;
    // Horizontal axis at right angles to the line from M to the object: an object straight along
    // +z gets (-1, 0, 0). With no horizontal distance it stays zero until the jitter is added.
    m_spinAxis = clVector3f(-dz, 0, dx);

    if (m_moveCount != 0) {
        clGame* g = Game();
        m_flyToCamera = 0;
        if (m_type != 30 && m_type != 6 && !NitroOn() && g) {
            g->m_flyingObjects = std::min(g->m_flyingObjects + 1, 8);
            const int view = g->m_info2DMeter.eView;
            // The count already includes this object. With two in flight the third still goes to
            // the camera, except in view 1, where just the first does.
            if ((g->m_flyingObjects <= 1 && view == 1) || (g->m_flyingObjects <= 3 && view != 1)) m_flyToCamera = 1;
        }
        const float r = Rand::GetFloat(-p.rand_ofs, p.rand_ofs);
        const clVector3f b(-p.speed_ofs * vx + r, 0.5f * (v.y + r), -p.speed_ofs * (v.z + r));
        const float bl = b.calcLength();
        m_blowSpeed = bl;
        // U scales the throw with the blow's strength: 50 gives 0.4, and from 125 on it stays 1.
        const float S = p.blow_ofs_xz / m_weight, U = std::min(1.0f, 0.008f * bl);
        m_velocity = clVector3f((M[0] + 50 * M[8]) * S * U, m_subSlopeBlowY * bl, (M[2] + 50 * M[10]) * S * U);
        m_velocity.x += Rand::GetFloat(-m_randOfs, m_randOfs);
        m_velocity.z += Rand::GetFloat(-m_randOfs, m_randOfs);
        // A blow weaker than 12.5 is too slow to be carried. Clearing m_moveCount switches
        // BlowAction to free flight, and the velocity, random spread included, is replaced by the
        // free formula.
        if (U < 0.1f) {
            m_moveCount = 0;
            p.blow_ofs_xz = 0.15f;
            const float Z = 0.15f / m_weight;
            const clVector3f w = Rotate(M, b);
            m_velocity = clVector3f(w.x * Z, 0.03f * bl + w.y * m_blowYFactor, w.z * Z);
        }
    } else {
        const float r = Rand::GetFloat(-p.rand_ofs, p.rand_ofs);
        const clVector3f b(r, 0.5f * v.y, -p.speed_ofs * v.z);
        p.blow_ofs_xz = 0.15f;
        const float O = 0.15f / m_weight;
        const clVector3f w = Rotate(M, b);
        m_velocity = clVector3f(w.x * O, 0.03f * b.calcLength() + w.y * m_blowYFactor, w.z * O);
        m_velocity.y = Limit(m_velocity.y, p.blow_y_min, p.blow_y_max);
    }
    // Kept separately because BlowAction brakes and redirects m_velocity, while the spin is taken
    // from the unchanged x and z of this copy.
    m_blowVelocity = m_velocity;
    AdjustBlowY(M, v, 0.0f);
    m_spinRate = 1.8f / m_weight;
    if (letter) {
        // Must follow AdjustBlowY: it discards the slope's share, so letters rise at a fixed
        // speed.
        m_velocity.y = m_subSlopeBlowY;
        m_spinAxis.x *= static_cast<float>(Rand::Get(-2, 2));
        m_spinAxis.y *= static_cast<float>(Rand::Get(-2, 2));
        m_spinAxis.z *= static_cast<float>(Rand::Get(-2, 2));
    }
    for (float& j : p.jitter) j = Rand::GetFloat(-0.1f, 0.1f);
    // BlowAction integrates this offset in carried flight and adds it to the own car's position,
    // so the object keeps up with the car.
    m_carOffset = m_pos - clVector3f(M[12], M[13], M[14]);
    p.follow = 1.0f;
    m_targetOfs = clVector3f(Rand::GetFloat(m_randOfsMin.x, m_randOfsMax.x), Rand::GetFloat(m_randOfsMin.y, m_randOfsMax.y),
                             Rand::GetFloat(m_randOfsMin.z, m_randOfsMax.z));
    m_spinJitter = clVector3f(Rand::GetFloat(0.001f, m_rotRand), Rand::GetFloat(0.001f, m_rotRand),
                              Rand::GetFloat(0.001f, m_rotRand));
    m_spinAxis += m_spinJitter;
}

// Fits the vertical speed to the ground. Carried objects use the height difference between car and
// object, free ones the tilt under the car, and both end within limits.
void clBO_Base::AdjustBlowY(const clMatrix44f& M, const clVector3f& v, float) {
    stPimpl& p = *m_pimpl;
    const clVector3f car(M[12], M[13], M[14]);
    float g1, g2;
    clVector3f gn, gn2;
    Ground(car, &g1, &gn);
    Ground(m_pos, &g2, &gn2);
    const float diff = g2 - g1;
    const float dist = (car - m_pos).calcLength();
    // A zero distance or a ratio outside -1..1 has no slope (never NaN).
    float slope = 0.0f;
    if (diff != 0.0f && dist > 0.0f) {
        const float ratio = diff / dist;
        if (ratio >= -1.0f && ratio <= 1.0f) slope = std::asin(ratio);
    }
    const float tilt = std::atan2(std::sqrt(gn.x * gn.x + gn.z * gn.z), gn.y) * kDeg;
    // Negative where the ground rises along M's z axis, positive where it falls, since a normal
    // leans downhill.
    const float along = M[8] * gn.x + M[10] * gn.z;
    const float speed = v.calcLength();
    const float a = std::min(450.0f, speed) * 0.25f * 0.005f;
    // Grows with speed from 0.05 at standstill to 1.5 at 500; a speed of 400 gives 1.21.
    const float S = Limit(speed * 0.002f * 1.45f + 0.05f, 0.05f, 1.5f);
    float& vy = m_velocity.y;
    if (m_moveCount != 0) {
        // An object on higher ground is lifted by the difference: 2 units at m_slopeBlowY 0.15 add
        // 0.3.
        if ((slope > 0.02f || slope < -0.02f) && g2 > g1) {
            vy += diff * m_slopeBlowY;
            vy = Limit(vy, p.blow_y_min, p.blow_y_max);
        } else {
            vy = Limit(vy, -m_slopeMaxY, m_slopeMaxY);
        }
        return;
    }
    if (!(tilt > 1.5f)) return;
    // Rising ground: along -0.1, speed 400, weight 2 and m_slopeBlowY 0.15 give (0.5 + 0.86 - 0.1)
    // * 1.21, about 1.52. The upper limit moves by the same amount, or the final Limit would cut
    // the lift off; the lower one becomes 0.1, forcing the object upwards.
    if (along < -0.01f) {
        p.blow_y_min = std::fabs(along);
        const float t = (a + std::fabs(along * kDeg) * m_slopeBlowY - 0.05f * m_weight) * S;
        vy += t;
        p.blow_y_max += t;
    }
    // Falling ground presses the object down: along 0.1 with m_slopeBlowY 0.15 takes about 1.12
    // from the speed and from the upper limit.
    if (along > 0.01f) {
        const float t = std::fabs(along * kDeg) * 1.3f * m_slopeBlowY;
        vy -= t;
        p.blow_y_max -= t;
    }
    vy = Limit(vy, p.blow_y_min, p.blow_y_max);
}

void clBO_Base::Roll(bool onGround, const clVector3f&) {
    if (m_resting) return;
    if (onGround) m_rollSpeed *= 0.94f;
    m_rollAngle += 0.3f * m_rollSpeed;
}

// One frame of flight: end checks, movement, spin, placement, then ground contact with bounce and
// rest. The contact part needs the matrix already turned and placed, as it tests the corners in
// the world.
void clBO_Base::BlowAction() {
    stPimpl& p = *m_pimpl;
    const float dt = Dt();
    const clMatrix44f& Q = sm_camera;
    clGame* g = Game();
    if (g && g->m_raceOver) {
        m_flags |= BO_FLAG_DONE;
        m_blinkCount = 0;
        // Clearing m_alive also keeps the checks below from ending the object a second time.
        m_alive = 0;
    }
    // Carried flight hangs on the own car, so a hydrant hit by another entry has to fly free.
    if (m_hitEntry != OwnEntry() && m_type == BO_TYPE_HYDRANT) m_moveCount = 0;
    const clVector3f T(m_matrix[12], m_matrix[13], m_matrix[14]);
    // A blink count of 0 or -1 makes Visible false. Callers test m_alive first, so the flying
    // count drops once per object.
    auto end = [&](int blink) {
        m_blinkCount = blink;
        CountDown();
        m_flags |= BO_FLAG_DONE;
        m_alive = 0;
    };
    if (++m_frameCount > 250 && m_alive) end(0);
    // Ends a carried object that has passed the camera, on the side where the aim point G lies.
    // With the camera at the origin and unturned, z 5 gives -250 and ends it, while z -5 flies on.
    if (m_moveCount != 0 && m_alive &&
        (Q[0] + 50 * Q[8]) * (Q[12] - T.x) + (Q[2] + 50 * Q[10]) * (Q[14] - T.z) < 0.0f)
        end(-1);
    const bool drift = nsRaceDrawAttract::ProductDrift();
    if (drift) {
        m_pos += m_velocity * dt;
        m_velocity.x *= 0.99f;
        m_velocity.z *= 0.99f;
    }

    const bool nitro = NitroOn();
    clMatrix44f own;
    if (g) {
        const ek::SInfoCarDisp* d = g->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(OwnEntry()));
        if (d) own = d->mBody;
    }
    if (m_moveCount == 0) {
        m_pos += m_velocity * dt;
    } else {
        m_carOffset += m_velocity * dt;
        ++m_moveFrame;
        // Aim point 100 units along the camera's z axis horizontally but just 1 unit of it in
        // height, so the camera's pitch hardly moves it.
        const clVector3f G(Q[12] + 100 * Q[8], Q[13] + Q[9], Q[14] + 100 * Q[10]);
        if (nitro) m_flyToCamera = 0;
        if (m_flyToCamera) {
            if (m_moveFrame > m_moveCount) {
                const clVector3f d = G - T;
                // Speed is proportional to the distance left: 300 units at m_vecReduce 0.05 give
                // 15. Within 200 units follow shrinks by 0.1 a frame, down to 0.1, which softens
                // the approach.
                m_velocity = d * (m_vecReduce * p.follow);
                const float dl = d.calcLength();
                if (dl < 200.0f) {
                    p.follow -= 2 * m_vecReduce;
                    m_spinRate -= m_reduceRot * m_spinRate;
                    p.nearCamera = 1;
                }
                if (dl < m_alphaReduceDist) {
                    m_alpha -= m_alphaReduce;
                    if (m_alpha < 0.0f && m_alive) {
                        m_alpha = 0;
                        end(-1);
                    }
                }
                m_spinRate = std::max(0.01f, m_spinRate);
                p.follow = std::max(0.1f, p.follow);
            }
        } else if (m_moveFrame > m_moveCount) {
            const float k = nitro ? 0.6f : 0.4f;
            // Objects not bound for the camera chase the same point with their own random offset,
            // so they spread out instead of meeting in one place.
            m_velocity = (G + clVector3f(m_targetOfs.x, 0.5f * m_targetOfs.y, m_targetOfs.z) - T) * (k * m_vecReduce);
        }
        // Brakes the throw until the chase begins: with m_moveCount 10 each of the first nine
        // frames keeps 90 percent, leaving about 39.
        if (m_moveFrame < m_moveCount) {
            m_velocity.x -= m_velocity.x / m_moveCount;
            m_velocity.z -= m_velocity.z / m_moveCount;
        }
    }
    m_blowVelocity.y -= m_gravity * dt;
    if (!drift) m_velocity.y -= m_gravity * dt;

    // Spin about the axis by the horizontal blow speed.
    const float h0 = Limit(std::sqrt(m_blowVelocity.x * m_blowVelocity.x + m_blowVelocity.z * m_blowVelocity.z),
                           m_rollMin, m_rollMax);
    // The quaternion below takes sine and cosine of th itself, not of its half, so the object
    // turns by twice this angle: blow speed 2 and spin rate 0.6 turn it 2.4 degrees in a full
    // step, given a unit axis.
    const float th = h0 * m_spinRate * dt * 0.017453292519943295f;
    const float s = std::sin(th);
    const float qx = m_spinAxis.x * s, qy = m_spinAxis.y * s, qz = m_spinAxis.z * s, qw = std::cos(th);
    // The quaternion's matrix in row order, read as columns: the turn that
    // rolls the lowest face (w below) down towards the ground.
    clMatrix44f R(1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qz * qw), 2 * (qx * qz + qy * qw), 0,
                  2 * (qx * qy + qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qx * qw), 0,
                  2 * (qx * qz - qy * qw), 2 * (qy * qz + qx * qw), 1 - 2 * (qx * qx + qy * qy), 0, 0, 0, 0, 1);
    const clVector3f keepT(m_matrix[12], m_matrix[13], m_matrix[14]);
    m_matrix = m_matrix * R;  // R turns the placed object (R after m_matrix)
    m_matrix[12] = keepT.x, m_matrix[13] = keepT.y, m_matrix[14] = keepT.z;
    clVector3f x(m_matrix[0], m_matrix[1], m_matrix[2]), y(m_matrix[4], m_matrix[5], m_matrix[6]),
        z(m_matrix[8], m_matrix[9], m_matrix[10]);
    // The jittered axis need not have unit length, so R can stretch the object. Rebuilding x and z
    // around y each frame keeps such errors from adding up.
    x.cross(y, z).normalize();
    z.cross(x, y).normalize();
    y.normalize();
    m_matrix[0] = x.x, m_matrix[1] = x.y, m_matrix[2] = x.z;
    m_matrix[4] = y.x, m_matrix[5] = y.y, m_matrix[6] = y.z;
    m_matrix[8] = z.x, m_matrix[9] = z.y, m_matrix[10] = z.z;

    if (m_moveCount != 0) {
        m_matrix[12] = own[12] + m_carOffset.x, m_matrix[13] = own[13] + m_carOffset.y,
        m_matrix[14] = own[14] + m_carOffset.z;
    } else {
        SetPos(m_pos);
    }

    clVector3f nsum;
    // contact and off add dt per corner, so 4 * dt and 8 * dt below stand for four and eight
    // corners.
    float deepest = 0.0f, contact = 0.0f, off = 0.0f;
    unsigned mask = 0;
    bool pen = false;
    for (int i = 0; i < 8; ++i) {
        const clVector3f Pi = Apply(m_matrix, p.vtx[i]);
        float gy;
        clVector3f gn;
        if (Ground(Pi, &gy, &gn)) {
            nsum += gn * dt;
            const float depth = Pi.y - gy;
            if (depth < 0.0f) {
                pen = true;
                deepest = std::min(deepest, depth);
            }
            if (depth <= 0.0f) {
                contact += dt;
                mask |= 1u << i;
            }
        } else {
            off += dt;
            // Not set again here: an object with a corner off the ground gets no further bounce
            // from this method.
            m_flags &= ~BO_FLAG_GROUND;
        }
    }
    if (off >= 8 * dt) return;
    // Rest means standing on one face: mask 0x0f is upright and rests, while 0x33 touches with
    // both faces, lies on its side and ends the rest.
    const bool lower = mask & 0x0f, upper = mask & 0xf0;
    if (m_resting) {
        if (lower && upper) m_resting = 0;
    } else if ((lower != upper) && contact >= 4 * dt) {
        m_resting = 1;
    }
    Roll(pen, clVector3f());
    if (!pen || !(m_flags & BO_FLAG_GROUND)) return;
    // deepest is negative, so this raises the object out of the ground: -0.4 lifts it by 0.4 in a
    // full step.
    m_pos.y -= deepest * dt;
    if (m_moveCount == 0) SetPos(m_pos);
    if (m_velocity.y > 0.0f) {
        if (m_moveCount == 0) m_velocity.x *= p.speed_reduce, m_velocity.z *= p.speed_reduce;
    } else {
        if (m_bounceCount < 2) PlaySound(m_groundSound);
        ++m_bounceCount;
        m_velocity.x *= p.speed_reduce, m_velocity.z *= p.speed_reduce;
        // The sign comes from the table: the object rebounds just with a negative reflect, -0.5
        // turning a fall of -2 into a rise of 1.
        m_velocity.y *= p.reflect;
    }
    const float h = std::sqrt(m_velocity.x * m_velocity.x + m_velocity.z * m_velocity.z);
    clVector3f n = nsum;
    n.normalize();
    clVector3f w;
    float best = 0.0f;
    // Finds the face pointing most directly into the ground; a dot product of -1 means it lies
    // flat.
    for (int j = 0; j < 6 && j < m_restFaces; ++j) {
        const clVector3f wj = Rotate(m_matrix, p.nml[j]);
        const float d = n.dot(wj);
        if (j == 0 || d < best) best = d, w = wj;
    }
    // Nearly still and within about 11 degrees of flat: stopping here avoids endless small
    // bounces.
    if (h <= 0.0005f && best < -0.98f) {
        m_velocity = clVector3f();
        return;
    }
    if ((m_flags & BO_FLAG_HIT_SLOW) || m_moveCount == 0) {
        clVector3f a;
        // Axis that turns the lowest face flat onto the ground. When it reverses, the object has
        // rocked past its balance, and the 10 percent loss of spin damps the rocking.
        a.cross(w, n).normalize();
        if (a.dot(m_spinAxis) < 0.0f)
            m_spinRate *= 0.9f;
        else if (m_spinRate < 1.0f)
            m_spinRate = std::min(1.0f, m_spinRate + 0.1f * dt);
        m_spinAxis = a;
    }
}
