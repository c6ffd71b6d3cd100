// clClockStore: where the operator's clock settings live, the test-mode store
// (which registers itself with clLocale::setClockStore while it exists). The
// game clock reads the offsets on every reading of the game time and may move
// the day offset by one (the February correction); a clock setting overwrites
// all three blocks and saves them.
#pragma once

class clDateTime;

class clClockStore {
public:
    virtual ~clClockStore() = default;
    // Seven int32: years, months, days, hours, minutes, seconds, then 0.
    virtual int* getClockOffset() = 0;
    // Seven int32: year, month, day, hour, minute, second of the last setting, then 0.
    virtual int* getClockWanted() = 0;
    // The system time (whole seconds) of the last setting.
    virtual clDateTime* getClockSetTime() = 0;
    // Writes the three blocks to the store's clock file; 0.
    virtual int SaveClockDifference() = 0;
};
