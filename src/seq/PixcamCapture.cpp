/*
 * Runs a screen's camera capture on a few flags. The constructor may begin an initialisation;
 * until that ends, Start only records the request, and Update, polled per frame, carries it out
 * once WaitInit reports the end. The destructor releases the camera only if this object
 * initialised it.
 */
#include "seq/PixcamCapture.h"

#include "common/Config.h"
#include "system/CameraDeviceManager.h"
#include "testmode/TestMode.h"

namespace {

// The operator wants the camera: AUTO, or MANUAL with the camera switched on.
bool CameraWanted() {
    const clConfig* cfg = clConfig::getInstance();
    const clTestMode* store = clTestMode::getInstance();
    if (!cfg || !cfg->USE_CAMERA_DEVICE || !store) return false;
    return store->m_cameraMode == 1 || store->m_manualCamera == 1;
}

}  // namespace

clPixcamCapture::clPixcamCapture() {
    if (const clTestMode* store = clTestMode::getInstance()) {
        m_vertical = store->m_camSet[0];
        m_horizontal = store->m_camSet[1];
    }
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    if (camera && CameraWanted() && camera->IsError()) {
        camera->Init();
        m_initialising = true;
    }
}

clPixcamCapture::~clPixcamCapture() {
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    if (!camera) return;
    camera->Clear();
    // Update turns the first flag into the second, so the two together cover an initialisation
    // that is still running and one that has ended.
    if (m_initialising || m_reinitialised) camera->Release();
    if (m_started) camera->Stop();
}

bool clPixcamCapture::StartCapture() {
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    if (!camera || !camera->IsDevice()) return false;
    if (camera->Start(GetLeft(), GetTop(), PIXCAM_CAP_W, PIXCAM_CAP_H)) m_started = true;
    return m_started;
}

void clPixcamCapture::Start() {
    if (m_initialising)
        m_startRequest = true;
    else
        StartCapture();
}

void clPixcamCapture::Update() {
    if (!m_initialising) return;
    clCameraDeviceManager* camera = clCameraDeviceManager::getInstance();
    // A manager that no longer exists also ends the wait; StartCapture then returns false and the
    // request is dropped.
    if (camera && !camera->WaitInit()) return;
    m_initialising = false;
    m_reinitialised = true;
    if (m_startRequest) StartCapture();
    m_startRequest = false;
}

void clPixcamCapture::Stop() {
    if (m_started)
        if (clCameraDeviceManager* camera = clCameraDeviceManager::getInstance()) camera->Stop();
    m_startRequest = false;
    m_started = false;
}
