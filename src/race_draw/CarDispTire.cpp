// Tyre and wheel passes of the displayed car: the tyre poses from the latest
// tyre matrices, the tyres the body hides from the camera left out when draw
// optimisation is on, and a reduced material set with the tyre shader switch.
#include <cmath>

#include "common/GroundColl.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "graphics/MatrixStack.h"
#include "race_draw/CarDispPimpl.h"

using nsCarDisp::clDisp;

namespace {

// Restores the global material mask when the pass ends.
class clMaterialMask {
public:
    // SetMaterialMask hands back the mask it replaces, which is kept for the destructor.
    explicit clMaterialMask(unsigned long mask) : m_old(SetMaterialMask(mask)) {}
    ~clMaterialMask() { SetMaterialMask(m_old); }
    // A copy would restore the old mask a second time, possibly in the middle of another pass.
    clMaterialMask(const clMaterialMask&) = delete;
    clMaterialMask& operator=(const clMaterialMask&) = delete;

private:
    unsigned long m_old;
};

// ... and the use-shader flag before it.
class clMaterialMaskWithShader : public clMaterialMask {
public:
    // The base class is constructed first, so the mask is set before the flag; destruction runs
    // the other way round.
    clMaterialMaskWithShader(unsigned long mask, bool shader)
        : clMaterialMask(mask), m_oldShader(SetUseShaderFlag(shader)) {}
    ~clMaterialMaskWithShader() { SetUseShaderFlag(m_oldShader); }

private:
    bool m_oldShader;
};

// Race tyres and wheels have no specular, reflection or environment map.
constexpr unsigned long RACE_TIRE_MASK = ~0x1c00ul;
// Greatest height of the body above the ground at which a car seen from below still has tyres left
// out: a gap of 5 culls, a gap of 9 draws them all.
constexpr float CULL_GROUND_CLEARANCE = 7.0f;

void SetFlag(clDrawNode* n, uint32_t bits, bool on) {
    if (!n) return;
    if (on)
        n->flags |= bits;
    else
        n->flags &= ~bits;
}

// A zero vector is left unchanged, and its dot products below are then 0: the tyre counts as seen
// from outside and the view as not from below.
bool Normalise(float* v, int n) {
    float len = 0.0f;
    for (int i = 0; i < n; ++i) len += v[i] * v[i];
    len = std::sqrt(len);
    if (len == 0.0f) return false;
    for (int i = 0; i < n; ++i) v[i] /= len;
    return true;
}

clMatrix44f CameraMatrix() {
    const clMatrixStack* ms = clMatrixStack::getInstance();
    // The view matrix maps world to camera, so its inverse holds the camera's position and axes in
    // the world.
    return ms ? ms->GetMatrix(MATRIX_VIEW)->inverse() : clMatrix44f();
}

}  // namespace

// Takes each tyre's distance to the camera in the x/z plane and leaves out the farther tyre of an
// axle. The flags start as true, so every early exit means "draw". The node poses and m_bodyMatrix
// must already be current.
void clDisp::checkDrawTire(bool* draw, bool* side, const clMatrix44f& k) const {
    float d[4];
    for (int i = 0; i < 4; ++i) {
        side[i] = true;
        draw[i] = true;
        const clDrawNode* node =
            m_nodes[NODE_TIRE + i] ? m_nodes[NODE_TIRE + i] : m_nodes[NODE_WHEEL_TIRE + i];
        const clDrawObject* model = m_tire ? m_tire.get() : m_wheel.get();
        if (!node || !model) {
            // A real distance is never negative, so this value marks a tyre that could not be
            // measured.
            d[i] = -65535.0f;
            continue;
        }
        clMatrix44f local;
        node->getModelMatrix(&local);
        const clMatrix44f w = local * model->matrix;
        d[i] = std::sqrt((w[12] - k[12]) * (w[12] - k[12]) + (w[14] - k[14]) * (w[14] - k[14]));
        float a[2] = {w[0], w[2]};
        // Left tyres have their x axis reversed, so the axis points towards the car's middle on
        // both sides. For a left tyre with axis (1, 0) and the camera straight out at +x, the
        // product is -1 and side is true: seen from outside.
        if (i == 0 || i == 2) a[0] = -a[0], a[1] = -a[1];
        float v[2] = {k[12] - w[12], k[14] - w[14]};
        Normalise(a, 2);
        Normalise(v, 2);
        side[i] = a[0] * v[0] + a[1] * v[1] <= 0.0f;
    }

    float up[3] = {m_bodyMatrix[4], m_bodyMatrix[5], m_bodyMatrix[6]};
    float z[3] = {k[8], k[9], k[10]};
    Normalise(up, 3);
    Normalise(z, 3);
    // The camera's z axis points against its viewing direction, so a camera looking down on an
    // upright car gives a positive value.
    const float facing = up[0] * z[0] + up[1] * z[1] + up[2] * z[2];
    bool cull = facing >= 0.0f;
    if (!cull) {
        // Seen from below: cull only while the car sits on the ground.
        const stVector3 origin = {m_bodyMatrix[12], m_bodyMatrix[13], m_bodyMatrix[14]};
        float y = 0.0f;
        stVector3 normal;
        unsigned long attribute = 0;
        bool nearest = false;
        // If no ground is found, cull stays false and all tyres are drawn.
        if (clGroundColl::chkPointHeightDifference(clGroundColl::emGroundLayerHit, &origin, 0.0f, &y, &normal,
                                                   &attribute, &nearest))
            cull = origin.y - y <= CULL_GROUND_CLEARANCE;
    }
    // A tyre without a node has no distance: nothing is left out then.
    if (!cull || d[0] < 0.0f || d[1] < 0.0f) return;
    // Exactly one front tyre stays, the left one on a tie: distances 40 and 45 keep the left.
    draw[0] = d[0] <= d[1];
    draw[1] = d[1] < d[0];
    const float front = std::fmax(d[0], d[1]);
    // Rear tyres are left out only when the farther one lies beyond the farther front tyre. With
    // fronts at 40 and 45, rears at 60 and 64 keep only the left, while rears at 20 and 26 are
    // both drawn.
    if (!(d[2] < 0.0f || d[3] < 0.0f || std::fmax(d[2], d[3]) <= front)) {
        draw[2] = d[2] <= d[3];
        draw[3] = d[3] < d[2];
    }
}

// Poses only the level in m_tireLevel and then clears the flag, so a change of level needs the
// flag raised again. If the level does not exist, the flag stays set and the work waits.
void clCarDisp2::clPimpl::PrepareTires() {
    if (!m_tireChanged) return;
    clDisp* d = Disp(m_tireLevel);
    if (!d) return;
    m_tireChanged = false;
    for (int i = 0; i < 4; ++i) {
        if (clDrawNode* tire = d->m_nodes[clDisp::NODE_TIRE + i]) {
            clMatrix44f m = m_tireMatrix[i];
            if (!m_tireLocal) {
                const clVector3f& p = d->m_localTirePos[i];
                m[12] -= p.x;
                m[13] -= p.y;
                m[14] += p.z;
            }
            // The left factor applies first: the tyre's own matrix, then its scale and offset,
            // then the node's base matrix.
            const clMatrix44f pose = m * d->m_tireTransform[i] * *tire->getBaseMatrix();
            *tire->getMatrix() = pose;
            if (clDrawNode* wheel = d->m_nodes[clDisp::NODE_WHEEL_TIRE + i]) *wheel->getMatrix() = pose;
        }
        if (clDrawNode* spin = d->m_nodes[clDisp::NODE_TIRE_ROT + i]) *spin->getMatrix() = m_tireSpin[i];
    }
}

// PrepareTires has to run before the culling, which reads the poses it writes.
void clCarDisp2::clPimpl::drawTire(const clMatrix44f& car) {
    Prepare(car);
    PrepareTires();
    clDisp* d = Disp(m_tireLevel);
    if (!d) return;
    // Lives until the function returns, so the early exit below restores the mask and flag too.
    const clMaterialMaskWithShader guard(m_menu ? ~0ul : RACE_TIRE_MASK, nsCarDisp::g_lod.use_tire_shader);
    if (!d->m_tire) return;
    bool draw[4] = {true, true, true, true}, side[4] = {true, true, true, true};
    if (m_drawOptimize) d->checkDrawTire(draw, side, CameraMatrix());
    for (int i = 0; i < 4; ++i) {
        clDrawNode* n = d->m_nodes[clDisp::NODE_TIRE + i];
        if (!n) continue;
        if (!m_drawOptimize) {
            // Set on each pass, because an earlier optimised pass may have hidden the node.
            SetFlag(n, clDrawNode::FLAG_SHOWN | clDrawNode::FLAG_SUBTREE, true);
            continue;
        }
        // With a chosen wheel, a tyre seen from its inner side is hidden completely; the rim is in
        // the wheel model and drawn by drawWheel.
        const bool shown = draw[i] && (!d->m_wheel || side[i]);
        SetFlag(n, clDrawNode::FLAG_SHOWN | clDrawNode::FLAG_SUBTREE, shown);
        // Seen from its inner side a default wheel shows only its rim's subtree.
        if (shown && !d->m_wheel && !side[i]) SetFlag(n, clDrawNode::FLAG_SHOWN, false);
    }
    d->m_tire->draw(true, true, true);
}

void clCarDisp2::clPimpl::drawWheel(const clMatrix44f& car) {
    Prepare(car);
    PrepareTires();
    clDisp* d = Disp(m_tireLevel);
    if (!d) return;
    const clMaterialMaskWithShader guard(m_menu ? ~0ul : RACE_TIRE_MASK, nsCarDisp::g_lod.use_tire_shader);
    if (!d->m_wheel) return;
    // The side flags are filled only because checkDrawTire needs the array; a rim is drawn from
    // either side.
    bool draw[4] = {true, true, true, true}, side[4];
    if (m_drawOptimize) d->checkDrawTire(draw, side, CameraMatrix());
    for (int i = 0; i < 4; ++i)
        SetFlag(d->m_nodes[clDisp::NODE_WHEEL_TIRE + i], clDrawNode::FLAG_SUBTREE,
                !m_drawOptimize || draw[i]);
    d->m_wheel->draw(true, true, true);
}
