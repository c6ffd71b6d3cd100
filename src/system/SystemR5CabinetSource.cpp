/*
 * Passes the JVS driver's state and the board's raw inputs to the input devices through the
 * clInputCabinetSource interface, once install() has registered it.
 */
#include "system/SystemR5CabinetSource.h"

#include "system/SystemR5.h"
#include "system/r5Jvio.h"

bool clSystemR5CabinetSource::isCabinet() const { return clSystemR5::sm_jamma_flag; }
bool clSystemR5CabinetSource::isReady() const { return clSystemR5::sm_init_flag; }
bool clSystemR5CabinetSource::isError() const { return clSystemR5::isError(); }

// Written by the service thread; each field is read once, without a lock.
stCabinetRawInput clSystemR5CabinetSource::read() const {
    const R5JVIO_IO& io = r5jvio[1];
    stCabinetRawInput in;
    in.steering = io.analog[0];
    in.accel = io.analog[1];
    in.brake = io.analog[2];
    in.switches = io.sw[0][0];
    in.system = io.testsw;
    return in;
}

uint16_t clSystemR5CabinetSource::getTenKeySW(int row) const { return clSystemR5::getTenKeySW(row); }

void clSystemR5CabinetSource::install() {
    // Static because set() receives its address: the object must outlive this call, and repeated
    // calls hand over the same one.
    static const clSystemR5CabinetSource source;
    clInputCabinetSource::set(&source);
}
