/*
 * Sets up, steps and combines three tracks, each a value with a velocity and an acceleration. The
 * random modes draw all three terms once at the start. The keyed modes load a key's value and the
 * slope to the next key, so integrate carries the value from key to key and advanceKeys only acts
 * when a key time is reached. The key indices and capture flags are shared state: resetTrackState
 * has to run before initTrack and the first parentTerms of a new use, or the owner would resume at
 * old keys and an old parent.
 */
#include "particle/XclTrack.h"

#include <cmath>
#include <initializer_list>

#include "common/Random.h"

namespace {

float R() { return Rand::GetFloat(0.0f, 1.0f); }

float& Axis(xclVector3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
float Axis(const stXCLVec3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// Uniform-in-[b - g/2, b + g/2) per component; one draw for all three when uniform.
void Around(xclVector3& out, const stXCLVec3& b, const stXCLVec3& g, bool uniform) {
    // Only the x components count here: base 10 and range 4 give 8 to 12, and a draw of 0.25
    // yields 9 for the whole vector.
    if (uniform) {
        const float lo = b.x - g.x * 0.5f, hi = b.x + g.x * 0.5f;
        out.initialize(lo + R() * (hi - lo));
        return;
    }
    for (int a = 0; a < 3; ++a) {
        const float lo = Axis(b, a) - Axis(g, a) * 0.5f, hi = Axis(b, a) + Axis(g, a) * 0.5f;
        Axis(out, a) = lo + R() * (hi - lo);
    }
}

struct stUniform {
    bool value, velocity, accel;
};
// The overloads let initTrack treat the group types alike. This group always draws its components
// separately.
stUniform Uniform(const stXCLTransGroup&) { return {false, false, false}; }
stUniform Uniform(const stXCLGroup240& g) { return {g.valueUniform != 0, g.velocityUniform != 0, g.accelUniform != 0}; }
stUniform Uniform(const stXCLGroup244& g) { return {g.valueUniform != 0, g.velocityUniform != 0, g.accelUniform != 0}; }

// 25 percent of a life of 4 seconds is 1 second.
float KeyTime(int32_t percent, float life) { return static_cast<float>(percent) * 0.01f * life; }

float RowLength(const xclMatrix& m, int r) {
    return std::sqrt(m[4 * r] * m[4 * r] + m[4 * r + 1] * m[4 * r + 1] + m[4 * r + 2] * m[4 * r + 2]);
}

}  // namespace

// False on the last key, which therefore holds to the end. With keys at 0 and 50 percent and a
// life of 2, index 0 gives way once the active time reaches 1 second. The key at index itself is
// not checked.
bool clXclTrackSet::isChangeKeyFrame(const stXCLKeyFrameTransform* keys, int index, int count) const {
    return index + 1 <= count - 1 && KeyTime(keys[index + 1].time, m_Life) <= activeTime();
}

// Puts the value exactly on the key, which drops whatever error integration has gathered, and sets
// the velocity that reaches the next key in time. From x = 0 at 0 percent to x = 10 at 50 percent
// with a life of 2, the span is 1 second and the velocity 10. The acceleration is left to the
// caller.
void clXclTrackSet::changeTransformKeyFrame(const stXCLKeyFrameTransform* keys, int index, stXCLTransform& out,
                                            int count) const {
    const stXCLKeyFrameTransform& cur = keys[index];
    const stXCLKeyFrameTransform& next = index + 1 <= count - 1 ? keys[index + 1] : cur;
    out.value = xclVector3(cur.value.x, cur.value.y, cur.value.z);
    // In float: two damaged key times must not overflow an integer subtraction.
    const float span = (static_cast<float>(next.time) - static_cast<float>(cur.time)) * 0.01f * m_Life;
    // The span is 0 on the last key (next is cur), for two keys at one time and for a life of 0;
    // the track then stands still instead of dividing by 0.
    if (span == 0.0f) {
        out.velocity = xclVector3();
    } else {
        out.velocity = xclVector3((next.value.x - cur.value.x) / span, (next.value.y - cur.value.y) / span,
                                  (next.value.z - cur.value.z) / span);
    }
}

bool clXclTrackSet::isChangeKeyFrame2(const stXCLLoadParamKeyFrame2Value* keys, int index, int count) const {
    return index + 1 <= count - 1 && KeyTime(keys[index + 1].time, m_Life) <= activeTime();
}

// Writes a single component of value and velocity, so each axis can run through keys with times of
// its own.
void clXclTrackSet::changeTransformKeyFrame2(int axis, const stXCLLoadParamKeyFrame2Value* keys, int index,
                                             stXCLTransform& out, int count) const {
    const stXCLLoadParamKeyFrame2Value& cur = keys[index];
    const stXCLLoadParamKeyFrame2Value& next = index + 1 <= count - 1 ? keys[index + 1] : cur;
    Axis(out.value, axis) = cur.value;
    const float span = (static_cast<float>(next.time) - static_cast<float>(cur.time)) * 0.01f * m_Life;
    Axis(out.velocity, axis) = span == 0.0f ? 0.0f : (next.value - cur.value) / span;
}

void clXclTrackSet::updateKeyFrame2(const stXCLLoadParamKeyFrame2& keys, int32_t* indices,
                                    stXCLTransform& out) const {
    for (int a = 0; a < 3; ++a) {
        if (keys.count[a] <= 0) continue;
        const auto* k = XclArray<stXCLLoadParamKeyFrame2Value>(m_pImage, keys.keys[a]);
        // One test per step, not a loop: after a long step that passes several keys, the axis
        // catches up one key per call.
        if (isChangeKeyFrame2(k, indices[a], keys.count[a])) {
            ++indices[a];
            changeTransformKeyFrame2(a, k, indices[a], out, keys.count[a]);
        }
    }
}

void clXclTrackSet::initioalizeKeyFrame2(const stXCLLoadParamKeyFrame2& keys, const int32_t* indices,
                                         stXCLTransform& out) const {
    for (int a = 0; a < 3; ++a) {
        if (keys.count[a] <= 0) continue;  // an empty axis stays as it is
        const auto* k = XclArray<stXCLLoadParamKeyFrame2Value>(m_pImage, keys.keys[a]);
        changeTransformKeyFrame2(a, k, indices[a], out, keys.count[a]);
    }
}

// min and max are offsets from the base: base 5, min -1 and max 3 give 4 to 8.
void clXclTrackSet::initializeParamNewtonDynamics2Value(xclVector3& v, const stXCLLoadParamNewtonDynamics2Value& b) {
    for (int a = 0; a < 3; ++a) {
        const float lo = Axis(b.min, a), hi = Axis(b.max, a);
        Axis(v, a) = Axis(b.base, a) + lo + R() * (hi - lo);
    }
    // Copied after the loop, so a uniform vector still takes three draws, where Around takes one.
    if (b.uniform) v.y = v.z = v.x;
}

void clXclTrackSet::initializeParamNewtonDynamics2(stXCLTransform& out, const stXCLLoadParamNewtonDynamics2& bounds) {
    initializeParamNewtonDynamics2Value(out.value, bounds.value);
    initializeParamNewtonDynamics2Value(out.velocity, bounds.velocity);
    initializeParamNewtonDynamics2Value(out.acceleration, bounds.accel);
}

void clXclTrackSet::resetTrackState() {
    m_ParentCaptured = m_TransferCaptured = m_RotateCaptured = m_ScaleCaptured = 0;
    for (int t = 0; t < 3; ++t) {
        m_KeyIndex[t] = 0;
        for (int a = 0; a < 3; ++a) m_AxisIndex[t][a] = 0;
    }
}

// which selects the key indices and must belong to the track passed as t. A mode outside 0 to 3
// leaves the track as it was.
template <class G>
void clXclTrackSet::initTrack(const G& g, stXCLTransform& t, int which) {
    switch (g.mode) {
        case 0: {
            const stUniform u = Uniform(g);
            Around(t.value, g.valueBase, g.valueRange, u.value);
            Around(t.velocity, g.velocityBase, g.velocityRange, u.velocity);
            Around(t.acceleration, g.accelBase, g.accelRange, u.accel);
            break;
        }
        case 1:
            if (g.keyCount <= 0) break;
            changeTransformKeyFrame(XclArray<stXCLKeyFrameTransform>(m_pImage, g.keys), m_KeyIndex[which], t,
                                    g.keyCount);
            // A reused particle must not keep the pull of its previous use.
            t.acceleration = xclVector3();
            break;
        case 2:
            initializeParamNewtonDynamics2(t, g.bounds);
            break;
        case 3:
            initioalizeKeyFrame2(g.axisKeys, m_AxisIndex[which], t);
            // Between keys the velocity must stay the constant slope; a leftover acceleration
            // would make integrate bend it and miss the next key.
            t.acceleration = xclVector3();
            break;
        default:
            break;
    }
}

// axes chooses which keyed mode this call serves: false for mode 1, true for mode 3. A group in
// another mode passes through untouched, so a caller can offer any group.
template <class G>
void clXclTrackSet::advanceKeys(const G& g, stXCLTransform& t, int which, bool axes) {
    if (!axes && g.mode == 1 && g.keyCount > 0) {
        const auto* keys = XclArray<stXCLKeyFrameTransform>(m_pImage, g.keys);
        if (isChangeKeyFrame(keys, m_KeyIndex[which], g.keyCount)) {
            ++m_KeyIndex[which];
            changeTransformKeyFrame(keys, m_KeyIndex[which], t, g.keyCount);
        }
    } else if (axes && g.mode == 3) {
        updateKeyFrame2(g.axisKeys, m_AxisIndex[which], t);
    }
}

// The template bodies are visible only in this source file, so other files can link only to the
// instances listed here. A further group type needs both lines and a Uniform overload.
template void clXclTrackSet::initTrack(const stXCLTransGroup&, stXCLTransform&, int);
template void clXclTrackSet::initTrack(const stXCLGroup240&, stXCLTransform&, int);
template void clXclTrackSet::initTrack(const stXCLGroup244&, stXCLTransform&, int);
template void clXclTrackSet::advanceKeys(const stXCLTransGroup&, stXCLTransform&, int, bool);
template void clXclTrackSet::advanceKeys(const stXCLGroup240&, stXCLTransform&, int, bool);
template void clXclTrackSet::advanceKeys(const stXCLGroup244&, stXCLTransform&, int, bool);

void clXclTrackSet::integrate(float dt) {
    // value += velocity x dt, then velocity += acceleration x dt, per component.
    for (stXCLTransform* t : {&m_Transfer, &m_Scale, &m_Rotate}) {
        // The value moves by the velocity from before this step: velocity 2, acceleration 10 and
        // dt 0.1 add 0.2 to the value and leave velocity 3. Updating the velocity first would add
        // 0.3.
        t->value.x += t->velocity.x * dt;
        t->value.y += t->velocity.y * dt;
        t->value.z += t->velocity.z * dt;
        t->velocity.x += t->acceleration.x * dt;
        t->velocity.y += t->acceleration.y * dt;
        t->velocity.z += t->acceleration.z * dt;
    }
}

void clXclTrackSet::localMatrix(xclMatrix& out) const {
    // The track holds degrees; the product is formed in double and rounded once.
    auto rad = [](float deg) { return static_cast<float>(static_cast<double>(deg) * 0.017453292519943295); };
    // Y x X x Z from the identity; a turn by 0 is the identity and is left out.
    xclMatrix r;
    const float yaw = rad(m_Rotate.value.y), pitch = rad(m_Rotate.value.x), roll = rad(m_Rotate.value.z);
    if (yaw != 0.0f) r.rotateY(yaw);
    if (pitch != 0.0f) r.rotateX(pitch);
    if (roll != 0.0f) {
        if (yaw == 0.0f && pitch == 0.0f) {
            // The identity x Z(roll) is Z(roll) itself.
            const float s = std::sin(roll), c = std::cos(roll);
            // The signs set the direction of the turn and must agree with rotateZ, or a roll would
            // flip as soon as yaw or pitch leaves 0.
            r[0] = c;
            r[1] = -s;
            r[4] = s;
            r[5] = c;
        } else {
            r.rotateZ(roll);
        }
    }
    // A component of exactly 0 scales by 1; the track itself keeps its 0.
    const xclVector3& sv = m_Scale.value;
    const float s[3] = {sv.x == 0.0f ? 1.0f : sv.x, sv.y == 0.0f ? 1.0f : sv.y, sv.z == 0.0f ? 1.0f : sv.z};
    // R x S scales R's columns; x T then puts the translation in row 3 (R's row 3 is 0, 0, 0, 1).
    for (int row = 0; row < 3; ++row) {
        // Together with row 3 below, this writes all 16 entries, so out needs no initial content.
        for (int c = 0; c < 3; ++c) out[4 * row + c] = r[4 * row + c] * s[c];
        out[4 * row + 3] = 0.0f;
    }
    out[12] = m_Transfer.value.x;
    out[13] = m_Transfer.value.y;
    out[14] = m_Transfer.value.z;
    out[15] = 1.0f;
}

// The product S x m, with the scaling on the left: rows 0 to 2 are multiplied and row 3, the
// translation, keeps its size.
void clXclTrackSet::scaleRows(xclMatrix& m, const xclVector3& s) {
    const float f[3] = {s.x, s.y, s.z};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c) m[4 * row + c] *= f[row];
}

// The product m x T. Rows whose fourth entry is 0 do not change; a row 3 of (1, 2, 3, 1) moved by
// (10, 0, 0) becomes (11, 2, 3, 1).
void clXclTrackSet::translateBy(xclMatrix& m, const xclVector3& t) {
    for (int row = 0; row < 4; ++row) {
        const float w = m[4 * row + 3];
        m[4 * row] += w * t.x;
        m[4 * row + 1] += w * t.y;
        m[4 * row + 2] += w * t.z;
    }
}

void clXclTrackSet::parentTerms(const xclMatrix& p, bool follow, bool scaleInherit, bool scaleOnce,
                                bool rotateInherit, bool rotateOnce, stParentTerms& out) {
    // Taken whichever flags are set, since the terms below may need K on any later step.
    if (!m_ParentCaptured) {
        m_ParentCapture = p;
        m_ParentCaptured = 1;
    }
    const xclMatrix& k = m_ParentCapture;
    // Without follow the owner stays where the parent stood at the capture, even if the parent
    // moves on.
    if (follow) {
        out.translation = xclVector3(p[12], p[13], p[14]);
    } else {
        out.translation = xclVector3(k[12], k[13], k[14]);
        m_TransferCaptured = 1;
    }
    // scale and rotation are written only when their flag is true, so the caller has to test
    // scaled and rotated before using them.
    out.scaled = scaleInherit;
    if (scaleInherit) {
        const xclMatrix* m = &p;
        // The first call reads p and later ones K. With unchanged flags that is the same matrix,
        // as K was captured in that first call, so the scale stays frozen.
        if (scaleOnce) {
            if (m_ScaleCaptured) m = &k;
            m_ScaleCaptured = 1;
        }
        // A row (0, 2, 0) gives 2. Lengths carry no sign, so a mirrored parent yields positive
        // factors.
        out.scale = xclVector3(RowLength(*m, 0), RowLength(*m, 1), RowLength(*m, 2));
    }
    out.rotated = rotateInherit;
    if (rotateInherit) {
        const xclMatrix* m = &p;
        if (rotateOnce) {
            if (m_RotateCaptured) m = &k;
            m_RotateCaptured = 1;
        }
        xclMatrix& rp = out.rotation;
        rp = *m;
        // The parent's position already travels in out.translation; left in here, it would enter
        // the combined matrix a second time.
        rp[12] = rp[13] = rp[14] = 0.0f;
        for (int b = 0; b < 3; ++b) {
            const float len = RowLength(*m, b);
            if (len == 0.0f) continue;  // a degenerate row stays as it is
            const float inv = 1.0f / len;
            for (int a = 0; a < 3; ++a) rp[4 * a + b] *= inv;
        }
    }
}
