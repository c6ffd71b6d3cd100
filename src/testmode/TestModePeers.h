// clTestModePeers: the store's calls into the sound layer, the coin unit and
// the game state's PIN-play flag. Where a neighbour is not part of this build
// yet the default does nothing and reports no credits; the areas that bring
// them replace the default with their calls, and tests install a recorder.
#pragma once

#include "game/GameEnum.h"

class clTestModePeers {
public:
    virtual ~clTestModePeers() = default;

    // nsAudio: volume steps 0..15 (the default calls the game's sound layer).
    virtual void SNDSetBgmVolume(int level);
    virtual void SNDSetSeVolume(int level);
    virtual void SNDSetEngineVolume(int level);
    virtual void SNDSetVoiceVolume(int level);
    virtual void SNDSetMasterVolume(int index, bool apply);
    virtual void SNDSetAttractVolume(int index, bool apply);

    // clCoin::getInstance(): cost 0 is the game, 1 the continue.
    virtual void setCost(int, int) {}
    virtual void setFreePlay(bool) {}
    virtual int getCoin(int) { return 0; }
    virtual int getServiceOnly(int) { return 0; }
    virtual void clearTotal(int) {}

    // clGame: the current play is made with a PIN (the default reads the game
    // object's flag through its hook; false without one).
    virtual bool isPinPlay();

    static clTestModePeers& get();
    // Null restores the default.
    static void set(clTestModePeers* peers);
};

// What the store reads of the game object, which belongs to a library built on
// this one: the object installs these while it exists (null: no game object).
namespace nsTestModeGameHooks {
extern bool (*pIsPinPlay)();
// The car of this cabinet's own race entry (entry 0 for an index outside them).
extern enGameCarId (*pOwnEntryCar)();
}  // namespace nsTestModeGameHooks
