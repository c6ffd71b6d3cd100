/*
 * Runs two floating notices, each with its own clip, offset and phase, and holds the rules that
 * tell the owners when to show them. The camera notice also checks the configuration in Update and
 * Draw, so its phase stands still while the camera device is not in use. The 3D notice has no such
 * check and relies on the owner asking first.
 */
#include "seq/util/menu/common/Emergency2d.h"

#include <cmath>

#include "common/Config.h"
#include "system/CameraDeviceManager.h"
#include "testmode/TestMode.h"

namespace {

constexpr int kCameraNoticeAnime = 84, kNo3dNoticeAnime = 81;
constexpr float kRadius = 2.0f;
constexpr float kStep = 0.01f;   // radians per update
constexpr float kReset = 360.0f;  // the phase restarts once it would pass this

bool UseCameraDevice() {
    const clConfig* c = clConfig::getInstance();
    return c && c->USE_CAMERA_DEVICE;
}

void Build(clSpriteAnime& a, int file) {
    a.setAnime(file, 6, 0, 0, 1);
    a.setLayer(nsSpriteLayer::LAYER_SCREEN);
    a.loadSprite();
    a.setAnimeSkipFrame(false);
}

// Places the clip from the current phase, then advances the phase and the clip. At 0.01 radians
// per update one circle takes about 628 updates.
void Float(clSpriteAnime& a, float* offset, float& angle) {
    offset[0] = kRadius * std::cos(angle);
    offset[1] = kRadius * std::sin(angle);
    a.setPosition(offset[0], offset[1], 0.0f);
    const float next = angle + kStep;
    angle = next > kReset ? 0.0f : next;
    a.update();
}

}  // namespace

clEmergency2d::clEmergency2d() {
    Build(cameraNotice, kCameraNoticeAnime);
    Build(no3dNotice, kNo3dNoticeAnime);
}

clEmergency2d::~clEmergency2d() {
    cameraNotice.freeSprite();
    no3dNotice.freeSprite();
}

void clEmergency2d::Update() {
    if (UseCameraDevice()) Float(cameraNotice, cameraOffset, cameraAngle);
}

void clEmergency2d::Draw() {
    if (UseCameraDevice()) cameraNotice.draw(false);
}

void clEmergency2d::Not3dUpdate() { Float(no3dNotice, no3dOffset, no3dAngle); }

void clEmergency2d::Not3dDraw() { no3dNotice.draw(false); }

// In AUTO the manual switch is ignored, so only a fault shows the notice. Any mode other than 1 is
// treated as MANUAL: with manualCamera 0 the notice shows even without a fault.
bool EmergencyCameraNoticeRule(bool useCameraDevice, int cameraMode, int manualCamera, bool cameraError) {
    if (!useCameraDevice) return false;
    if (cameraMode == 1) return cameraError;      // AUTO
    return manualCamera == 0 || cameraError;      // MANUAL: OFF, or ON with a fault
}

bool EmergencyCameraNoticeShown() {
    const clTestMode* t = clTestMode::getInstance();
    // Without test mode settings no notice is shown; a missing camera manager counts as no fault.
    if (!t) return false;
    const clCameraDeviceManager* cam = clCameraDeviceManager::getInstance();
    return EmergencyCameraNoticeRule(UseCameraDevice(), t->m_cameraMode, t->m_manualCamera,
                                     cam && cam->IsError());
}

bool Emergency3dNoticeShown() {
    const clTestMode* t = clTestMode::getInstance();
    return t && t->m_effect3D == 0;
}
