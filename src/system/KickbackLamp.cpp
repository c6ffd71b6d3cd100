// The eight cabinet lamps the steering drive's tick drives: level, blink and
// range of each channel, set from the main thread or a fiber under the
// drive's mutex and turned into the board's lamp bits by the tick.
#include <algorithm>
#include <mutex>

#include "system/Kickback.h"
#include "system/KickbackPimpl.h"

using namespace nsKickbackPrivate;

// Full brightness is 15, the largest value the four level bits can hold.
void clKickback::setLamp(unsigned char mask, bool blink) { setLampInt(mask, 15, blink); }

// Levels above 15 are cut to 15, because setChannel keeps only four bits and would turn 16 into 0.
// The mutex is taken per channel, so the tick may run between two lamps of one mask. setChannel
// returns early when level and blink are unchanged, so repeating the same call every frame does
// not restart the blink counter.
void clKickback::setLampInt(unsigned char mask, unsigned char level, bool blink) {
    const int l = std::min<int>(level, 15);
    for (int ch = 0; ch < 8; ++ch) {
        if (!(mask & CHANNEL_MASK[ch])) continue;
        std::lock_guard<std::mutex> lock(m_p->mutex);
        m_p->setChannel(ch, l, blink);
    }
}

// The value is held to 0..1 and scaled with the fraction dropped: 0.3 gives 4.5 and so level 4,
// and 0.99 still gives 14.
void clKickback::setLampFloat(unsigned char mask, float value, bool blink) {
    const int level = std::min(15, static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 15));
    setLampInt(mask, static_cast<unsigned char>(level), blink);
}

// With several bits in the mask the last channel in CHANNEL_MASK order wins, and a mask of 0 gives
// 0. Level 4 reads back as about 0.267, not the 0.3 that may have set it.
float clKickback::getLampFloat(unsigned char mask) {
    float v = 0;
    for (int ch = 0; ch < 8; ++ch) {
        if (!(mask & CHANNEL_MASK[ch])) continue;
        std::lock_guard<std::mutex> lock(m_p->mutex);
        v = static_cast<float>(Level(m_p->lampChannels[ch])) * 0.06666667f;
    }
    return v;
}

void clKickback::clrLamp(unsigned char mask) {
    for (int ch = 0; ch < 8; ++ch) {
        if (!(mask & CHANNEL_MASK[ch])) continue;
        std::lock_guard<std::mutex> lock(m_p->mutex);
        uint16_t& w = m_p->lampChannels[ch];
        // Level and blink are the low five bits; the range above them survives a clear.
        if (Level(w) || Blink(w)) w = static_cast<uint16_t>(w & ~0x1F);
    }
}

void clKickback::setLampRange(unsigned char mask, unsigned char range) {
    const int r = std::min<int>(range, 15);
    for (int ch = 0; ch < 8; ++ch) {
        if (!(mask & CHANNEL_MASK[ch])) continue;
        std::lock_guard<std::mutex> lock(m_p->mutex);
        uint16_t& w = m_p->lampChannels[ch];
        // The range starts at bit 5, so level and blink stay as they were: range 10 on a steady
        // lamp at level 15 gives 320 + 15 = 335.
        w = static_cast<uint16_t>((w & 0x1F) | (r << 5));
    }
}

// As in getLampFloat, the last matching channel wins and an empty mask gives 0.
unsigned char clKickback::getLampRange(unsigned char mask) {
    int r = 0;
    for (int ch = 0; ch < 8; ++ch) {
        if (!(mask & CHANNEL_MASK[ch])) continue;
        std::lock_guard<std::mutex> lock(m_p->mutex);
        r = Range(m_p->lampChannels[ch]);
    }
    return static_cast<unsigned char>(r);
}

void clKickback::setSwitch3D(unsigned char level, bool blink) { setLampInt(LAMP_SWITCH3D, level, blink); }
void clKickback::setLampView(unsigned char level, bool blink) { setLampInt(LAMP_VIEW, level, blink); }
void clKickback::setLampNitro(unsigned char level, bool blink) { setLampInt(LAMP_NITRO, level, blink); }
void clKickback::setLampPinKey(unsigned char level, bool blink) { setLampInt(LAMP_PINKEY, level, blink); }
void clKickback::setLampSheetKey(unsigned char level, bool blink) { setLampInt(LAMP_SHEETKEY, level, blink); }
void clKickback::setLampRingTopKey(unsigned char level, bool blink) {
    setLampInt(LAMP_RING_TOP, level, blink);
}
void clKickback::setLampRingCenterKey(unsigned char level, bool blink) {
    setLampInt(LAMP_RING_CENTER, level, blink);
}
void clKickback::setLampRingBottomKey(unsigned char level, bool blink) {
    setLampInt(LAMP_RING_BOTTOM, level, blink);
}

// Takes a CH_ index, not a LAMP_ mask: the pin key is channel 3 but mask 0x10. The index is not
// checked, and the mutex is not recursive, so the caller must not hold it already.
unsigned char clKickback::lampLevel(int channel) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return static_cast<unsigned char>(Level(m_p->lampChannels[channel]));
}

unsigned char clKickback::getSwitch3D() { return lampLevel(CH_SWITCH3D); }

unsigned char clKickback::getLampView() { return lampLevel(CH_VIEW); }

unsigned char clKickback::getLampNitro() { return lampLevel(CH_NITRO); }

unsigned char clKickback::getLampPinKey() { return lampLevel(CH_PINKEY); }

unsigned char clKickback::getLampSheetKey() { return lampLevel(CH_SHEETKEY); }

unsigned char clKickback::getLampRingTopKey() { return lampLevel(CH_RING_TOP); }

unsigned char clKickback::getLampRingCenterKey() { return lampLevel(CH_RING_CENTER); }

unsigned char clKickback::getLampRingBottomKey() { return lampLevel(CH_RING_BOTTOM); }

void clKickback::initLamp() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // Level 0 with the blink bit set, range kept. A later steady level 0 therefore still counts as
    // a change in setChannel.
    for (uint16_t& w : m_p->lampChannels) w = static_cast<uint16_t>((w & ~0x1F) | 0x10);
    m_p->blinkCounter = 0;
    m_p->blinkMask = 32;
}
