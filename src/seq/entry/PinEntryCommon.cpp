/*
 * Gives the PIN screens their per-frame input and time, passes join state and PIN codes on to the
 * game and the link, and restarts the steering drive's output after a power error. Each helper
 * looks up the system objects it needs on every call and falls back or does nothing when one is
 * absent.
 */
#include "seq/entry/PinEntryCommon.h"

#include <unistd.h>

#include <cstring>

#include "game/Game.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "system/InputDevicePinKey.h"
#include "system/Kickback.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"

namespace nsPinEntry {

clFader* Fader() {
    const clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

float FrameSeconds() {
    const clAppSystem* sys = clAppSystem::getInstance();
    // The frame factor is 1 at 60 frames a second, so a factor of 2 gives about 0.0333 seconds.
    return (sys ? sys->getFramePer() : 1.0f) * 0.016667f;
}

clPinKeypad::stKeys ReadKeys(bool skip) {
    clPinKeypad::stKeys keys;
    const clInputDevice* input = clInputDevice::getInstance();
    if (!input) return keys;
    if (input->m_pinkey) keys.pin = input->m_pinkey->m_trigger;
    keys.accel = input->getTrigger(kTriggerAccel, 255);
    keys.skip = skip && input->getTrigger(kTriggerView, 255);
    return keys;
}

void SetJoinState(int state) {
    // One number serves as both game scene and join state, so the two numberings must agree for
    // the values passed in.
    if (clGame* game = clGame::getInstance()) game->m_scene = enGameScene(state);
    if (clNet* net = clNet::getInstance()) net->setJoinState(state);
}

void PublishUnset() {
    char unset[12];
    // Unset is -1 in all twelve bytes, because 0 is a valid digit.
    std::memset(unset, -1, sizeof unset);
    if (clNet* net = clNet::getInstance()) net->setJoinPinCode(unset);
}

void RecoverSteeringDrive() {
    clKickback* drive = clKickback::getInstance();
    if (!clSystemR5::sm_jamma_flag || !drive || !drive->getPowerError()) return;
    clSignalService* service = clSignalService::getInstance();
    // The service is held across both waits and the sends between them. The waits block the caller
    // for at least 40 ms, more than two frames at 60 Hz.
    if (service) service->lock();
    usleep(20000);
    r5JvioAckTxVsync();
    r5JvioTxPl(1, 20, 254, 0);
    usleep(20000);
    if (service) service->unlock();
}

void SetLight(clLightControl::stLight& light, const float (&ambient)[4], const float (&diffuse)[4],
              const float (&specular)[4], const float (&position)[4]) {
    // The light control keeps diffuse, ambient, specular in that order.
    std::memcpy(light.color[0], diffuse, sizeof diffuse);
    std::memcpy(light.color[1], ambient, sizeof ambient);
    std::memcpy(light.color[2], specular, sizeof specular);
    std::memcpy(light.position, position, sizeof position);
    light.attenuation[0] = 1;
    light.attenuation[1] = light.attenuation[2] = 0;
}

}  // namespace nsPinEntry
