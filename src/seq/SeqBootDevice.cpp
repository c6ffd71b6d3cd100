/*
 * Brings up the steering drive and the camera, each in its own fiber that yields while the device
 * gets ready. The drive fiber first clears a power error handed over through l_kb_power_error,
 * then creates the drive under the signal service lock and polls its self check. Both fibers leave
 * their verdict in m_failed, which the boot must read before it drops the fiber.
 */
#include "seq/SeqBootDevice.h"

#include <time.h>

#include "common/Config.h"
#include "system/CameraDeviceManager.h"
#include "system/Kickback.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"

namespace {

bool l_kb_power_error = false;

constexpr int kSelfCheckFailed = 2;
constexpr int kPowerFull = 2;  // torque power type with steering power on

// Blocks instead of yielding. Keep ms below 1000, since nanosleep rejects a nanosecond part of a
// full second; 20 gives 20,000,000.
void SleepMs(long ms) {
    timespec t{0, ms * 1000000L};
    nanosleep(&t, nullptr);
}

bool SteeringPowerOn() {
    const clTestMode* t = clTestMode::getInstance();
    return !t || t->m_steeringPower != 0;
}

bool UseJamma() {
    const clConfig* c = clConfig::getInstance();
    return c && c->USE_JAMMA_DEVICE;
}

}  // namespace

namespace nsBoot {
bool GetKickbackPowerError() { return l_kb_power_error; }
void SetKickbackPowerError(bool on) { l_kb_power_error = on; }
}  // namespace nsBoot

// Closes a self check that was cut short when the fiber is destroyed early.
clSeqBootSteerDeviceThread::~clSeqBootSteerDeviceThread() {
    if (clKickback* kb = clKickback::getInstance()) kb->finishSelfCheck();
}

void clSeqBootSteerDeviceThread::Run(void*) {
    const bool power = SteeringPowerOn();
    if (!UseJamma()) return;

    clSignalService* service = clSignalService::getInstance();
    if (service) service->lock();
    if (l_kb_power_error) {
        // The board latched the drive's power error: collect the pending
        // exchange and send the PL reset before the drive is opened again.
        SleepMs(20);
        r5JvioAckTxVsync();
        r5JvioTxPl(1, 20, 254, 0);
        SleepMs(20);
        l_kb_power_error = false;
    }
    clKickback::createUnsettled();
    if (service) service->unlock();

    clKickback* kb = clKickback::getInstance();
    // The drive's second to come up passes frame by frame: the boot screen keeps drawing.
    while (kb && !kb->settled()) Yield();
    // Starts as failed, so a missing drive object is reported as a failure.
    int result = kSelfCheckFailed;
    if (kb) {
        kb->setTRQPowerType(power ? kPowerFull : 0);
        kb->requestSelfCheck();
        result = kb->waitSelfCheck();
        // 0 means still running. An I/O board fault ends the wait, as the answer might never come.
        while (result == 0 && !clSystemR5::isError()) {
            result = kb->waitSelfCheck();
            Yield();
        }
        kb->finishSelfCheck();
    }
    m_failed = result == kSelfCheckFailed || clSystemR5::isError();
}

clSeqBootCameraDeviceThread::~clSeqBootCameraDeviceThread() = default;

void clSeqBootCameraDeviceThread::Run(void*) {
    if (clCameraDeviceManager* cam = clCameraDeviceManager::getInstance()) {
        const clConfig* c = clConfig::getInstance();
        const clTestMode* t = clTestMode::getInstance();
        const bool autoMode = !t || t->m_cameraMode == 1;
        const bool choiceOn = !t || t->m_manualCamera == 1;
        const bool wanted = c && c->USE_CAMERA_DEVICE && (autoMode || choiceOn);
        if (wanted) {
            cam->Init();
            while (!cam->WaitInit()) Yield();
            m_failed = cam->IsError() || !cam->IsDevice();
        } else {
            // A switched-off camera is no failure: m_failed stays false.
            cam->Release();
        }
    }
    Yield();
}
