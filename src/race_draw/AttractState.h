// The attract state flags the car display and the break objects read. The
// attract state lives in the game flow, which builds on this library; it
// installs the readers while it exists. With none installed the flags are off.
#pragma once

namespace nsRaceDrawAttract {

// True while the attract demo's product showcase runs.
extern bool (*pProductDemo)();

inline bool ProductDemo() { return pProductDemo && pProductDemo(); }

// True from the showcase's slow point: blown objects drift without gravity.
extern bool (*pProductDrift)();

inline bool ProductDrift() { return pProductDrift && pProductDrift(); }

}  // namespace nsRaceDrawAttract
