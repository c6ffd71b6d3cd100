#include "system/InputDevicePinKey.h"

#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"

uint32_t clInputDevicePinKey::DecodeScanWord(uint16_t word) {
    // Columns left, middle, right; rows top to bottom.
    static const uint16_t kColumn[3] = {0x800, 0x400, 0x200};
    static const uint16_t kRow[4] = {0x8000, 0x4000, 0x2000, 0x1000};
    static const uint32_t kKey[4][3] = {
        {PinDigit(1), PinDigit(2), PinDigit(3)},
        {PinDigit(4), PinDigit(5), PinDigit(6)},
        {PinDigit(7), PinDigit(8), PinDigit(9)},
        {PIN_STAR, PinDigit(0), PIN_SHARP},
    };
    uint32_t keys = 0;
    for (int c = 0; c < 3; ++c) {
        if (!(word & kColumn[c])) continue;
        for (int r = 0; r < 4; ++r) {
            if (word & kRow[r]) keys |= kKey[r][c];
        }
    }
    return keys;
}

void clInputDevicePinKey::update() {
    if (!m_active) return;
    const clInputCabinetSource& link = clInputCabinetSource::get();
    uint32_t held = 0;
    // A key is pressed when its row's scan reports it down after reporting it
    // up: a scan lost on the line reads released (0) but leaves the row's
    // last report, so a key held across it is not typed twice.
    uint32_t reported = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t keys = DecodeScanWord(link.getTenKeySW(i));
        held |= keys;
        if (link.isTenKeyFresh(i)) m_reported_row[i] = keys;
        reported |= m_reported_row[i];
    }

    const clInputDevice* hub = clInputDevice::getInstance();
    const clInputDeviceKey* key = hub ? hub->m_key : nullptr;
    if (key && key->m_active) {
        for (int d = 0; d < 10; ++d) {
            if (key->getButtonKey(static_cast<clInputDeviceKey::emKeyID>(clInputDeviceKey::KEYID_KP_0 + d))) {
                held |= PinDigit(d);
            }
        }
        if (key->getButtonKey(clInputDeviceKey::KEYID_KP_MULTIPLY)) held |= PIN_STAR;
        if (key->getButtonKey(clInputDeviceKey::KEYID_KP_ENTER)) held |= PIN_SHARP;
    }
    m_button = held;
    InputStepRepeat(held, m_reported, m_repeat_counter, &m_trigger, &m_repeat);
    m_reported = reported | held;
}
