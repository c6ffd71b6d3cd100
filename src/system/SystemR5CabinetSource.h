// clSystemR5CabinetSource: what the input devices read of the JVS link, taken
// from the driver's flags, entry 1 of the game record r5jvio (the board) and
// the ten-key scan words. clSystemR5::init installs it.
#pragma once

#include "system/InputCabinetSource.h"

class clSystemR5CabinetSource : public clInputCabinetSource {
public:
    bool isCabinet() const override;
    bool isReady() const override;
    bool isError() const override;
    stCabinetRawInput read() const override;
    uint16_t getTenKeySW(int row) const override;

    static void install();
};
