/*
 * Passes one-shot requests on to the sound API, dropping starts while the attract demo runs but
 * letting stops through.
 */
#include "race_draw/ObjectSoundManager.h"

#include "game/Game.h"

clObjectSoundManager::clObjectSoundManager() {
    for (int& v : m_voice) v = -1;
}

clObjectSoundManager::~clObjectSoundManager() { StopAll(); }

// Returns true even when the demo drops the sound, so callers cannot tell.
bool clObjectSoundManager::Play(nsAudio::emOneshotType id, float volume, int rate) {
    const clGame* game = clGame::getInstance();
    if (game && game->m_attractDemo) return true;
    nsAudio::SNDOneshotPlay(id, volume, rate);
    return true;
}

void clObjectSoundManager::Stop(nsAudio::emOneshotType id) { nsAudio::SNDOneshotStop(id); }

void clObjectSoundManager::StopAll() {
    for (int i = 0; i <= nsAudio::ONESHOT_LAST; ++i) nsAudio::SNDOneshotStop(static_cast<nsAudio::emOneshotType>(i));
}
