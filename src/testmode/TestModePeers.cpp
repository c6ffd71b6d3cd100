#include "testmode/TestModePeers.h"

#include "audio/SNDApi.h"
#include "game/Game.h"

namespace {
clTestModePeers s_default;
clTestModePeers* s_peers = &s_default;
}  // namespace

clTestModePeers& clTestModePeers::get() { return *s_peers; }

void clTestModePeers::set(clTestModePeers* peers) { s_peers = peers ? peers : &s_default; }

void clTestModePeers::SNDSetBgmVolume(int l) { nsAudio::SNDSetBgmVolume(l); }
void clTestModePeers::SNDSetSeVolume(int l) { nsAudio::SNDSetSeVolume(l); }
void clTestModePeers::SNDSetEngineVolume(int l) { nsAudio::SNDSetEngineVolume(l); }
void clTestModePeers::SNDSetVoiceVolume(int l) { nsAudio::SNDSetVoiceVolume(l); }
void clTestModePeers::SNDSetMasterVolume(int i, bool a) { nsAudio::SNDSetMasterVolume(i, a); }
void clTestModePeers::SNDSetAttractVolume(int i, bool a) { nsAudio::SNDSetAttractVolume(i, a); }

// Read through the game object's header: this library links nothing of the game.
bool clTestModePeers::isPinPlay() {
    const clGame* game = clGame::getInstance();
    return game && game->m_pinPlayer;
}
