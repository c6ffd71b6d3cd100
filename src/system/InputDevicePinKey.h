// clInputDevicePinKey: the cabinet's ten-key PIN pad, decoded from the three
// scan words of the key matrix, plus the keypad keys of the development
// keyboard. Keeps its own bit sets: digits 0 to 9, "*" and "#".
#pragma once

#include <cstdint>

#include "system/InputInterface.h"

class clInputDevicePinKey : public clInputInterface {
public:
    enum {
        PIN_STAR = 0x400,   // erases the last digit
        PIN_SHARP = 0x800,  // confirms
    };
    static constexpr uint32_t PinDigit(int n) { return 1u << n; }

    clInputDevicePinKey() { m_active = true; }
    void update() override;

    // The keys down in one scan word.
    static uint32_t DecodeScanWord(uint16_t word);

private:
    uint32_t m_reported_row[3] = {};  // the keys of each row's last answered scan
    uint32_t m_reported = 0;          // those and the keyboard's keys of the last update
};
