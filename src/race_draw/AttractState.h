// The attract state flag the car display and the break objects read. The
// attract state lives in the game flow, which builds on this library; it
// installs the reader while it exists. With none installed the flag is off.
#pragma once

namespace nsRaceDrawAttract {

// True while the attract demo's product showcase runs.
extern bool (*pProductDemo)();

inline bool ProductDemo() { return pProductDemo && pProductDemo(); }

}  // namespace nsRaceDrawAttract
