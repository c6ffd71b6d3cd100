/*
 * Plays the cabinet's lamp patterns. Each Update advances the pattern of the current type, which
 * leaves a mask of lit lamps, a mask of blinking ones and three ring brightness targets; Send then
 * writes these to clKickback. Reset records the rings' present levels, so a new pattern fades in
 * from them. The patterns share counters and masks, which is why SetType resets everything before
 * switching.
 */
#include "system/LampPack.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "system/Kickback.h"

namespace {

// Index order of ringTarget and ringStart: top, centre, bottom.
const uint8_t g_ring_list[3] = {clKickback::LAMP_RING_TOP, clKickback::LAMP_RING_CENTER,
                                clKickback::LAMP_RING_BOTTOM};
// The lamps of lampCounters, in its order.
const uint8_t COUNTED_LAMPS[5] = {clKickback::LAMP_NITRO, clKickback::LAMP_VIEW, clKickback::LAMP_PINKEY,
                                  clKickback::LAMP_SHEETKEY, clKickback::LAMP_SWITCH3D};
const float PI2 = 6.2831853f;

// Wraps by subtracting, so the overshoot carries into the next cycle; exactly 1.0 is left as it
// is.
void Advance(float& phase, float step) {
    phase += step;
    while (phase > 1.0f) phase -= 1.0f;
}

// A cosine dip over x in (0, 1), full outside.
float Dip(float x) { return (x > 0 && x < 1) ? (std::cos(x * PI2) + 1.0f) * 0.5f : 1.0f; }

}  // namespace

clLampPack::clLampPack() { Reset(); }

clLampPack::~clLampPack() { Reset(); }

// Leaves the type alone. The zero cycleCounter makes the next Update of a random pattern draw at
// once, and the zero fade restarts the ring blend. Without a drive the rings start from 0.
void clLampPack::Reset() {
    requestNitro = requestView = requestPinKey = requestSwitch3D = false;
    disableNitro = disableView = disablePinKey = disableSwitch3D = false;
    onMask = blinkSet = 0;
    std::fill(ringTarget, ringTarget + 3, 0.0f);
    std::fill(ringStart, ringStart + 3, 0.0f);
    fade = phaseB = phaseC1 = phaseC2 = phaseMenu = 0;
    cycleCounter = 0;
    std::fill(lampCounters, lampCounters + 5, 0);
    if (clKickback* k = clKickback::getInstance())
        for (int i = 0; i < 3; ++i) ringStart[i] = k->getLampFloat(g_ring_list[i]);
}

// Also clears the request and disable flags, so set those after this call. Passing the current
// type again restarts its pattern.
void clLampPack::SetType(enType t) {
    Reset();
    type = t;
}

// Does not change the type, so the next Update of a running pattern lights its lamps again.
void clLampPack::OffAllLamp() {
    if (clKickback* k = clKickback::getInstance()) k->clrLamp(clKickback::LAMP_ALL);
}

void clLampPack::Update() {
    switch (type) {
        case TYPE_ATTRACT_A:
            UpdateAttractA();
            break;
        case TYPE_ATTRACT_B:
            UpdateAttractB();
            break;
        case TYPE_ATTRACT_C:
            UpdateAttractC();
            break;
        case TYPE_GAME_MENU:
            UpdateGameMenu();
            break;
        case TYPE_GAME_RACE:
            UpdateGameRace();
            break;
        default:
            // Without a pattern nothing is sent, and the lamps keep their last state.
            return;
    }
    Send();
}

void clLampPack::UpdateAttractA() {
    onMask = 0xFF;
    std::fill(ringTarget, ringTarget + 3, 1.0f);
}

void clLampPack::UpdateAttractB() {
    onMask = 0;
    // New random counts are drawn every 30 Updates. The counter drops before the test, so a draw
    // of 10 lights its lamp for 9 Updates.
    if (--cycleCounter <= 0) {
        for (int& c : lampCounters) c = Rand::Get(1, 30);
        cycleCounter = 30;
    }
    for (int i = 0; i < 5; ++i)
        if (--lampCounters[i] > 0) onMask |= COUNTED_LAMPS[i];
    Advance(phaseB, 0.0055555557f);
    // The dips run down the rings, each starting 0.2 of the 180-Update cycle after the one above.
    // At phase 0.4 the top ring is full again, the centre is at its low of 0.2 and the bottom is
    // about to dip.
    for (int i = 0; i < 3; ++i)
        ringTarget[i] = 0.2f + 0.8f * Dip(phaseB * 2.5f - static_cast<float>(i) * 0.5f);
}

void clLampPack::UpdateAttractC() {
    onMask = clKickback::LAMP_SHEETKEY;
    // 180 Updates a cycle, so each of the four lamps has 45 in turn.
    Advance(phaseC1, 0.0055555557f);
    if (phaseC1 < 0.25f)
        onMask |= clKickback::LAMP_NITRO;
    else if (phaseC1 < 0.5f)
        onMask |= clKickback::LAMP_VIEW;
    else if (phaseC1 < 0.75f)
        onMask |= clKickback::LAMP_SWITCH3D;
    else
        onMask |= clKickback::LAMP_PINKEY;
    Advance(phaseC2, 0.008333334f);
    // All rings dip together for the first two thirds of 120 Updates, then stay full for the
    // remaining 40.
    std::fill(ringTarget, ringTarget + 3, 0.2f + 0.8f * Dip(phaseC2 * 1.5f));
}

void clLampPack::UpdateGameMenu() {
    onMask = blinkSet = 0;
    if (requestNitro) onMask |= clKickback::LAMP_NITRO, blinkSet |= clKickback::LAMP_NITRO;
    if (requestView) onMask |= clKickback::LAMP_VIEW, blinkSet |= clKickback::LAMP_VIEW;
    if (requestPinKey) onMask |= clKickback::LAMP_PINKEY, blinkSet |= clKickback::LAMP_PINKEY;
    // Lit but left out of blinkSet, so it is steady here, unlike in the race.
    if (requestSwitch3D) onMask |= clKickback::LAMP_SWITCH3D;
    std::fill(ringTarget, ringTarget + 3, 0.3f);
    Advance(phaseMenu, 0.008333334f);
    if (phaseMenu < 0.5f) onMask |= clKickback::LAMP_SHEETKEY;
}

void clLampPack::UpdateGameRace() {
    uint8_t m = clKickback::LAMP_SWITCH3D;
    if (requestNitro) m |= clKickback::LAMP_NITRO;
    if (requestView) m |= clKickback::LAMP_VIEW;
    if (requestPinKey) m |= clKickback::LAMP_PINKEY;
    // Copied before the sheet key is added below, which keeps that lamp steady while the others
    // blink.
    onMask = blinkSet = m;
    std::fill(ringTarget, ringTarget + 3, 0.3f);
    if (--cycleCounter <= 0) {
        // Slot 3 is the sheet key's in COUNTED_LAMPS. Counting from one less and testing for 0 or
        // more, a draw of 10 lights it for 10 of the 30 Updates.
        lampCounters[3] = Rand::Get(1, 30) - 1;
        cycleCounter = 30;
    } else {
        --lampCounters[3];
    }
    if (lampCounters[3] >= 0) onMask |= clKickback::LAMP_SHEETKEY;
}

void clLampPack::Send() {
    clKickback* k = clKickback::getInstance();
    if (!k) return;
    // The fade takes about twenty calls to reach 1.
    fade = std::min(1.0f, fade + 0.05f);
    for (int i = 0; i < 3; ++i) {
        // A ring bit in onMask overrides the target with full brightness. Halfway through a fade
        // from 1.0 to 0.3 the ring gets 0.65, which is level 9.
        const float t = (onMask & g_ring_list[i]) ? 1.0f : std::max(ringTarget[i], 0.0f);
        k->setLampFloat(g_ring_list[i], (1.0f - fade) * ringStart[i] + t * fade, false);
    }
    // The five lamps other than the rings. A disabled lamp leaves this mask and is then neither
    // cleared nor set, so it keeps whatever state others gave it.
    uint8_t managed = 0x1F;
    if (disableNitro) managed &= static_cast<uint8_t>(~clKickback::LAMP_NITRO);
    if (disableView) managed &= static_cast<uint8_t>(~clKickback::LAMP_VIEW);
    if (disablePinKey) managed &= static_cast<uint8_t>(~clKickback::LAMP_PINKEY);
    if (disableSwitch3D) managed &= static_cast<uint8_t>(~clKickback::LAMP_SWITCH3D);
    // The three masks do not overlap, so a lamp that stays lit is never cleared first and its
    // blinking is not restarted each frame.
    k->clrLamp(static_cast<uint8_t>(managed & ~onMask));
    k->setLamp(static_cast<uint8_t>(onMask & managed & blinkSet), true);
    k->setLamp(static_cast<uint8_t>(onMask & managed & ~blinkSet), false);
}
