// The steering drive's private state, shared by its two halves: the drive's
// exchange (Kickback.cpp) and the cabinet lamps it owns (KickbackLamp.cpp).
// Only those two files include it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "system/Kickback.h"
#include "system/SerialR5.h"

namespace nsKickback {
// The drive's 10-byte command, its answer being collected, and the ticks
// left before the next command may go out.
extern unsigned char l_send_cmd[10];
extern unsigned char l_pcbcmd_result[3];
extern int l_pcbcmd_result_index;
extern int l_send_wait;
}  // namespace nsKickback

namespace nsKickbackPrivate {
const float trq_level[3] = {0.0f, 0.5f, 1.0f};
const float POWER_STEP = 1.0f / 60.0f;
const int SILENCE_LIMIT = 3600;
const int SELF_CHECK_TICKS = 3600;
const double TICK_SECONDS = 1.0 / 60.0;
const double WAIT_LIMIT_SECONDS = 61.0;
const uint8_t POWER_BIT = 0x80;

enum { ST_RUNNING = 0, ST_STOPPED = 1, ST_CHANGE = 3, ST_ERROR = 4 };

// Lamp channels in visiting order; the mask bit of each.
enum { CH_SWITCH3D, CH_VIEW, CH_NITRO, CH_PINKEY, CH_SHEETKEY, CH_RING_TOP, CH_RING_CENTER, CH_RING_BOTTOM };
const uint8_t CHANNEL_MASK[8] = {0x01, 0x02, 0x04, 0x10, 0x08, 0x80, 0x40, 0x20};

inline int Level(uint16_t word) { return word & 0x0F; }
inline bool Blink(uint16_t word) { return (word & 0x10) != 0; }
inline int Range(uint16_t word) { return (word >> 5) & 0xFF; }

}  // namespace nsKickbackPrivate

struct clKickback::stPimpl {
    std::unique_ptr<clSerialInterface> serialPort;
    uint16_t lampChannels[8] = {};
    int blinkCounter = 0;
    unsigned blinkMask = 32;
    float trqScale = 0.5f;
    int trqPowerType = 1;
    int center = 511;
    int position = 511;
    int centerOffset = 0;
    bool commandTouched = false;
    int status = nsKickbackPrivate::ST_STOPPED;
    uint8_t outputFlags = 0;
    uint8_t lampBitsA = 0, lampBitsB = 0;
    bool maySend = true;
    bool settling = false;  // the drive's first second after the port opened
    double settleUntil = 0;
    uint8_t spring = 0, damper = 0;
    int8_t kick = 0;
    int8_t vibrateAmplitude = 0;
    int vibrateCount = 0, vibratePeriod = 0;
    int8_t reflectAmplitude = 0;
    int reflectCount = 0;
    int reportedPosition = 511;
    float powerStep = 0;
    bool fadeOnly = true;
    int selfCheckPhase = 0, selfCheckCounter = 0;
    bool selfCheckRequested = false;
    char errorCode[4] = {};
    bool errorLatched = false;
    bool powerError = false;
    uint8_t jvsCommandBits = 0;
    std::mutex mutex;
    std::thread offPowerWait;  // waitOffPowerBeside's; only the main thread starts or joins it

    void setChannel(int ch, int level, bool blink) {
        uint16_t& w = lampChannels[ch];
        if (nsKickbackPrivate::Level(w) == level && nsKickbackPrivate::Blink(w) == blink) return;
        w = static_cast<uint16_t>((w & ~0x1F) | (level & 0x0F) | (blink ? 0x10 : 0));
        if (blink) blinkCounter = -2;
    }
    void latch() {
        errorLatched = true;
        status = nsKickbackPrivate::ST_ERROR;
    }
    void initEffect() {
        vibrateAmplitude = reflectAmplitude = 0;
        vibrateCount = vibratePeriod = reflectCount = 0;
    }
    // The centring force the power requests and the menu torque start from.
    void holdTorque(uint8_t strength) {
        spring = damper = strength;
        kick = 0;
        centerOffset = 0;
        commandTouched = true;
        initEffect();
    }
    void offPower() {
        powerStep = -nsKickbackPrivate::POWER_STEP;
        fadeOnly = false;
        holdTorque(31);
        center = clKickback::sm_default_center & 0x3FF;
    }
    // A power-on request waits for the drive's "C01".
    bool powerOnPending() const {
        return status == nsKickbackPrivate::ST_CHANGE && (outputFlags & nsKickbackPrivate::POWER_BIT);
    }
    void onPower(clKickback& k) {
        // A wheel whose drive reported a fault is not powered again by a
        // routine request: the latch holds until the drive is started anew
        // (init, before the boot self check).
        if (!errorLatched) {
            if (status != nsKickbackPrivate::ST_RUNNING) status = nsKickbackPrivate::ST_CHANGE;
            outputFlags |= nsKickbackPrivate::POWER_BIT;
        }
        powerStep = nsKickbackPrivate::POWER_STEP;
        fadeOnly = false;
        maySend = true;
        k.positionReported = false;
        holdTorque(31);
        center = clKickback::sm_default_center & 0x3FF;
        nsKickback::l_send_wait = 0;
    }
};
