/*
 * Routes the store's volume calls through one replaceable object, whose default forwards them to
 * the sound layer, and answers the PIN-play question through a hook that may be null.
 */
#include "testmode/TestModePeers.h"

#include "audio/SNDApi.h"

namespace {
clTestModePeers s_default;
clTestModePeers* s_peers = &s_default;
}  // namespace

clTestModePeers& clTestModePeers::get() { return *s_peers; }

// The pointer is kept as given and not deleted here, so an installed object must stay alive until
// it is replaced.
void clTestModePeers::set(clTestModePeers* peers) { s_peers = peers ? peers : &s_default; }

void clTestModePeers::SNDSetBgmVolume(int l) { nsAudio::SNDSetBgmVolume(l); }
void clTestModePeers::SNDSetSeVolume(int l) { nsAudio::SNDSetSeVolume(l); }
void clTestModePeers::SNDSetEngineVolume(int l) { nsAudio::SNDSetEngineVolume(l); }
void clTestModePeers::SNDSetVoiceVolume(int l) { nsAudio::SNDSetVoiceVolume(l); }
void clTestModePeers::SNDSetMasterVolume(int i, bool a) { nsAudio::SNDSetMasterVolume(i, a); }
void clTestModePeers::SNDSetAttractVolume(int i, bool a) { nsAudio::SNDSetAttractVolume(i, a); }

bool (*nsTestModeGameHooks::pIsPinPlay)() = nullptr;
enGameCarId (*nsTestModeGameHooks::pOwnEntryCar)() = nullptr;

bool clTestModePeers::isPinPlay() {
    return nsTestModeGameHooks::pIsPinPlay && nsTestModeGameHooks::pIsPinPlay();
}
