// Paces a cabinet that runs the program's own frame loop (see CabinetPace.h).
//
// There the link is updated by the loop's tick and, during a load, by the
// loader's sync, never by the test: a probe stepped once a frame would leave
// the count standing while a loader keeps the link going, and hold the other
// cabinets to a frame a second. The game's new-PIN step follows each of those
// updates, so while this lives it steps the pace after the game's own.
//
//   clGame exists (the bed made it);
//   nsNetTest::clPacedFrameLoop paced;  // until the cabinet's frame loop ends
#pragma once

#include "network/CabinetPace.h"
#include "system/GameHooks.h"

namespace nsNetTest {

class clPacedFrameLoop {
public:
    clPacedFrameLoop() {
        s_game = nsGameHooks::pGameUpdateNewPinCode;
        nsGameHooks::pGameUpdateNewPinCode = &Tick;
    }
    ~clPacedFrameLoop() {
        // The game's destructor may have cleared the hook already.
        if (nsGameHooks::pGameUpdateNewPinCode == &Tick) nsGameHooks::pGameUpdateNewPinCode = s_game;
        s_game = nullptr;
    }
    clPacedFrameLoop(const clPacedFrameLoop&) = delete;
    clPacedFrameLoop& operator=(const clPacedFrameLoop&) = delete;

private:
    static void Tick() {
        if (s_game) s_game();
        clCabinetPace::Step();
    }
    static inline void (*s_game)() = nullptr;
};

}  // namespace nsNetTest
