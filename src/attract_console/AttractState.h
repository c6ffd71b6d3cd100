// The attract state values the attract console's widgets read. The attract
// state lives in the game flow, which builds on this library; it installs
// these while it exists. With none installed the widgets take variant 0 and
// photo set 0.
#pragma once

namespace nsAttractConsole {

// The attract background variant (0 London, 1 San Francisco), writable: the
// title background widget stores its clamped value back.
extern int* (*pBgVariant)();
// The photo set index of the unused photo movie widget.
extern int (*pMovieIndex)();

}  // namespace nsAttractConsole
