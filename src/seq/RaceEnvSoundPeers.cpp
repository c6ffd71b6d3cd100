/*
 * Answers the environment sounds' questions from the game and course-line singletons, looked up
 * anew at each call. When the game, the line or a valid own entry is missing, the answers are
 * false, zero or a default track, so the sound side can ask at any time.
 */
#include "seq/RaceEnvSoundPeers.h"

#include "game/Game.h"
#include "game/LineManager.h"

namespace {

const clGame* Game() { return clGame::getInstance(); }

// The own entry, or -1 when the game has none (the course line and the car
// records take only entries 0..10).
int OwnEntry() {
    const clGame* g = Game();
    if (!g || g->m_pcbId < 0 || g->m_pcbId >= clGame::kPlayerNum) return -1;
    return g->m_pcbId;
}

}  // namespace

bool clRaceEnvSoundPeers::isAttractDemo() const { return Game() && Game()->m_attractDemo; }
bool clRaceEnvSoundPeers::isRaceFinished() const { return Game() && Game()->m_raceFinished; }
bool clRaceEnvSoundPeers::isTimeUp() const { return Game() && Game()->m_timeUp; }
int clRaceEnvSoundPeers::getScene() const { return Game() ? static_cast<int>(Game()->m_scene) : 0; }
float clRaceEnvSoundPeers::getSpeed() const { return Game() ? Game()->GetSpeed() : 0.0f; }
bool clRaceEnvSoundPeers::hasLine() const { return clLineManager::getInstance() != nullptr; }

bool clRaceEnvSoundPeers::getOwnTrack(stTrack& track) const {
    // Cleared first, so the early returns leave a default track and not the caller's old values.
    track = stTrack();
    const clLineManager* line = clLineManager::getInstance();
    const int own = OwnEntry();
    if (!line || own < 0) return false;
    const clLineManager::stPoint* p = line->GetPointData(own);
    if (!p) return false;
    track.pos = p->pos;
    track.point = p->pointIndex;
    track.lap = p->lap;
    // An inactive point returns false, yet the position, point and lap are already filled in.
    return p->active != 0;
}

unsigned clRaceEnvSoundPeers::getAttribute(int point) const {
    const clLineManager* line = clLineManager::getInstance();
    return line ? line->GetAttribute(point) : 0u;
}

void clRaceEnvSoundPeers::getCarMatrix(float m[16]) const {
    // The matrix stays all zero, not identity, when there is no own car record.
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    const clGame* g = Game();
    const int own = OwnEntry();
    if (!g || own < 0) return;
    ek::SInfoCarDisp disp;
    if (!g->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(own), &disp)) return;
    for (int i = 0; i < 16; ++i) m[i] = disp.mBody[i];
}

void clRaceEnvSoundPeers::Install() {
    // The static object lives until the program ends, so the installed pointer stays valid, and a
    // second call installs the same object.
    static clRaceEnvSoundPeers s_peers;
    nsAudio::clAudioEnvSoundPeers::set(&s_peers);
}
