/*
 * Loads the key pad model with its motion, exchanges the key texture once, and then advances and
 * draws the pair. A missing motion counts as ended, and both Update and Draw do nothing in that
 * state.
 */
#include "seq/util/menu/pin_operation/PinModel.h"

#include <GL/gl.h>

#include <cstring>

#include "draw/DrawMaterial.h"
#include "draw/DrawMotion.h"
#include "draw/QVTexture.h"

namespace {
const char* const kModel = "data/model/menu/pin/pin.bin";
const char* const kMotion = "data/model/menu/pin/pin_m.bin";
const char* const kRegionalKeys = "data/model/menu/pin/jp/pin_jp.dds";
const char* const kOwnKeys = "pin.dds";
const float kFrameInterval = 1.5f;  // motion frames per update
const int kMaxMaterials = 100;
}  // namespace

struct clPinModel::stPimpl {
    std::unique_ptr<clDrawMotion> motion;
};

clPinModel::clPinModel() : m_pimpl(new stPimpl), model(kModel, true, false, false, COURSE_NONE) {
    m_pimpl->motion.reset(model.createMotion(kMotion, 0.0f, 0.0f));
    if (m_pimpl->motion) m_pimpl->motion->setFrameInterval(kFrameInterval);
    SwapKeyTexture();
}

clPinModel::~clPinModel() = default;  // the model goes first, then the motion

void clPinModel::SwapKeyTexture() {
    if (!qv_control_texture) return;
    for (int i = 0; i < kMaxMaterials; ++i) {
        clDrawMaterial* m = model.getMaterial(i);
        // Materials are numbered without gaps here; the first null ends the search.
        if (!m) break;
        const int slot = m->difSlot;
        if (slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) continue;
        const clQVTEXCTRL& t = qv_control_texture[slot];
        // Matches by part of the name. The regional file's name does not contain "pin.dds", so an
        // exchanged texture is not matched again.
        if (t.glTexture == 0 || t.refCount <= 0 || !std::strstr(t.name, kOwnKeys)) continue;
        clQVTEXCTRL::releaseTexture(slot);
        const int swapped = clQVTEXCTRL::acquireTexture(kRegionalKeys, GL_REPEAT);
        m->difSlot = static_cast<int16_t>(swapped);
        // A failed load leaves the material with -1, the value used here for no texture; a texture
        // name of 0 is turned into it too.
        m->difTexture = swapped >= 0 ? clQVTEXCTRL::getTexture(swapped) : -1;
        if (m->difTexture == 0) m->difTexture = -1;
    }
}

const clDrawMotion* clPinModel::getMotion() const { return m_pimpl->motion.get(); }

void clPinModel::SetMat(clMatrix44f& m) { *model.getMatrix() = m; }

bool clPinModel::MotionEnded() const {
    const clDrawMotion* motion = m_pimpl->motion.get();
    return !motion || motion->getFrame() >= motion->getEndFrame();
}

void clPinModel::Update() {
    if (MotionEnded()) return;
    clDrawMotion& motion = *m_pimpl->motion;
    model.update();
    motion.shiftFrameToEnd();
    if (MotionEnded()) {
        // The rewind comes before the motion is applied, so the model gets the start pose in this
        // update. Left at its end, the motion would stop Update for good and hide the model in
        // Draw.
        motion.setFrameToStart();
        model.clearMaterialAnim();
    }
    model.setMotion(&motion);
    model.effectMotion();
}

void clPinModel::Draw() {
    if (!MotionEnded()) model.draw(false, true, true);
}

void clPinModel::Start() {
    if (m_pimpl->motion) m_pimpl->motion->setFrameToStart();
    model.clearMaterialAnim();
}
