// What the input devices read of the cabinet's JVS link: the link's state,
// the raw analog and switch values of the board's I/O record and the ten-key
// scan words. By default they come from the JVS link driver and its game
// record; a test may install a source of its own.
#pragma once

#include <cstdint>

struct stCabinetRawInput {
    uint16_t steering = 0;  // analog channel 0
    uint16_t accel = 0;     // analog channel 1
    uint16_t brake = 0;     // analog channel 2
    uint16_t switches = 0;  // player 1 switch word
    uint8_t system = 0;     // system switch byte (0x80 TEST)
    bool fresh = true;      // false: the board's last request brought no input data
};

class clInputCabinetSource {
public:
    virtual ~clInputCabinetSource();
    virtual bool isCabinet() const = 0;  // cabinet I/O configured and up
    virtual bool isReady() const = 0;    // link start-up finished
    virtual bool isError() const = 0;    // link in error
    virtual stCabinetRawInput read() const = 0;
    virtual uint16_t getTenKeySW(int row) const = 0;  // 0 for rows outside 0..2
    // False while the row's last scan brought no answer with input data (its
    // word then reads 0).
    virtual bool isTenKeyFresh(int /*row*/) const { return true; }

    // The installed source, or the JVS link's. The caller keeps an installed
    // source alive; null restores the link's.
    static const clInputCabinetSource& get();
    static void set(const clInputCabinetSource* source);
};
