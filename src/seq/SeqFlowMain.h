// SeqFlowMain: the game flow on the main thread, between set-up and tear-down.
// Until the game's own flow exists it creates the application object and the
// menu input and loops a title card and a single race on each city in turn
// until the exit key (next sequence 1).
#pragma once

void SeqFlowMain();

namespace nsSeqFlow {
// Stops the link's threads and waits until they have ended: nothing may call
// into the application object or the save thread from a LAN thread after this.
void StopNet();
}  // namespace nsSeqFlow
