/*
 * Steam emitters are gathered once, at construction on the New York course, from the nodes of two
 * null models. Update decides for each whether it is in view and how dense its steam is, and Draw
 * reads those results to place the plumes. Both ask Running first, so outside the stretch the
 * emitters keep their last state. Two plume models are shared by the whole emitter list, so Draw
 * sets matrix and opacity anew before each draw call.
 */
#include "stage_effect/StageSteamer.h"

#include <cmath>
#include <cstdio>

#include "common/Random.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "stage_effect/EffectMath.h"
#include "stage_effect/OwnCar.h"
#include "stage_effect/StageEffectHost.h"

using namespace nsEffectMath;

constexpr const char* clStageSteamer::NULL_MODEL_FILE[2];
constexpr const char* clStageSteamer::NULL_NODE_FORMAT[2];
constexpr const char* clStageSteamer::PLUME_MODEL_FILE[2];

namespace {

bool NewYork() {
    const clGame* g = clGame::getInstance();
    return g && g->m_course == GAME_COURSE_NEW_YORK;
}

}  // namespace

struct clStageSteamer::stPimpl {
    std::unique_ptr<clDrawObject> plume[2];
    clMatrix44f work;
    std::vector<stSteParam> emitters;
};

clStageSteamer::clStageSteamer() : m_pimpl(new stPimpl) {
    for (int i = 0; i < 2; ++i) m_pimpl->plume[i].reset(new clDrawObject(PLUME_MODEL_FILE[i], true, false, false, COURSE_NONE));
    if (!NewYork()) return;
    for (int i = 0; i < 2; ++i) {
        m_null[i].reset(new clDrawObject(NULL_MODEL_FILE[i], true, false, false, COURSE_NONE));
        CollectEmitters(*m_null[i], NULL_NODE_FORMAT[i], &m_pimpl->emitters);
    }
}

clStageSteamer::~clStageSteamer() {
    m_null[0].reset();
    m_null[1].reset();
    m_pimpl.reset();
}

// Positions are copied out of the nodes, so the emitters do not depend on the null model
// afterwards. A gap in the numbering hides the nodes behind it: with 1, 2 and 4 present, only two
// are added.
void clStageSteamer::CollectEmitters(const clDrawObject& nullModel, const char* format, std::vector<stSteParam>* out) {
    for (int n = 1;; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, format, n);
        clDrawNode* node = nullModel.getNamedNode2(name);
        if (!node) return;
        stSteParam e;
        e.position = Translation(*node->getMatrix());
        e.model = Rand::Get(0, 2);
        out->push_back(e);
    }
}

// Null models exist only if the course was New York at construction; the course is tested again
// because the game may have moved on since.
bool clStageSteamer::Running() const {
    if (!m_null[0] || !NewYork()) return false;
    const clLineManager* line = clLineManager::getInstance();
    const clGame* g = clGame::getInstance();
    if (!line || !g) return false;
    const int point = line->GetPointData(nsOwnCar::Entry(*g))->pointIndex;
    return point >= 20 && point <= 50;
}

void clStageSteamer::Update() {
    if (!Running()) return;
    ek::SInfoCarHit hit;
    if (nsOwnCar::Hit(&hit)) {
        const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
        // The third column of the inverse view is the camera's backward axis, so an emitter ahead
        // of the camera gives a non-negative dot product with the vector from it to the camera.
        const clVector3f cp = Translation(inv), b = Normalised(Column(inv, 2));
        for (stSteParam& e : m_pimpl->emitters) {
            clVector3f d = cp - e.position;
            const float l = d.calcLength();
            if (l != 0.0f) {
                d.x /= l;
                d.z /= l;
            }
            e.visible = !(d.x * b.x + d.z * b.z < 0.0f) && l <= 1500.0f;
            // An emitter out of view skips the cover test too, so its intensity stands still until
            // it is seen again.
            if (!e.visible) continue;
            int below = 0;
            for (int k = 0; k < 8; ++k) {
                const clVector3f& p0 = hit.vPoint[k];
                const clVector3f& p1 = hit.vPoint[(k + 1) % 8];
                // The cross product in the ground plane tells on which side of this outline edge
                // the emitter lies; height plays no part. Only eight negative results mean it is
                // under the car, and with none negative the flag keeps its last value.
                if ((p1.x - p0.x) * (e.position.z - p0.z) - (p1.z - p0.z) * (e.position.x - p0.x) < 0.0f) ++below;
            }
            if (below == 8)
                e.covered = true;
            else if (below > 0)
                e.covered = false;
            // A full fade takes about 100 updates, from 1 to 0 in steps of 0.01.
            e.intensity += e.covered ? -0.01f : 0.01f;
            if (e.intensity < 0.0f) e.intensity = 0.0f;
            if (e.intensity > 1.0f) e.intensity = 1.0f;
        }
    }
    for (std::unique_ptr<clDrawObject>& m : m_pimpl->plume) m->update();
}

void clStageSteamer::Draw() {
    m_drawn = 0;
    if (!Running()) return;
    const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
    float bx = inv[8], bz = inv[10];
    const float l = std::sqrt(bx * bx + bz * bz);
    if (l != 0.0f) {
        bx /= l;
        bz /= l;
    }
    // The plumes fade by their opacity, which the fixed pipeline applies to
    // every material; the draw programs are kept for what they light.
    const bool shader = SetUseShaderFlag(false);
    for (const stSteParam& e : m_pimpl->emitters) {
        if (!e.visible) continue;
        // Only the horizontal part of the backward axis is used, so the plume stays upright when
        // the camera pitches. With bx = 0 and bz = 1 its x axis is (1, 0, 0) and its z axis (0, 0,
        // -1), scaled by the emitter.
        m_pimpl->work = FromAxes(clVector3f(bz, 0, -bx) * e.scale.x, clVector3f(0, e.scale.y, 0),
                                 clVector3f(-bx, 0, -bz) * e.scale.z, e.position);
        clDrawObject& plume = *m_pimpl->plume[e.model == 1 ? 1 : 0];
        plume.matrix = m_pimpl->work;
        plume.alpha = e.intensity;
        plume.draw(false, true, true);
        ++m_drawn;
    }
    SetUseShaderFlag(shader);
}

const std::vector<clStageSteamer::stSteParam>& clStageSteamer::GetEmitters() const { return m_pimpl->emitters; }
std::vector<clStageSteamer::stSteParam>& clStageSteamer::GetEmitters() { return m_pimpl->emitters; }
