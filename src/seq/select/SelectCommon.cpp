/*
 * Gives the selection screens short ways to the game, fader, sound, image and link singletons,
 * with a usable answer when one of them is missing. The join state is kept in the game's m_scene,
 * from where AnnounceJoinState sends it again.
 */
#include "seq/select/SelectCommon.h"

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/ImageTable.h"
#include "game/Game.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/Graphics.h"

namespace nsSeqSelect {

stGamePlayer* OwnEntry() {
    clGame* g = clGame::getInstance();
    if (!g) return nullptr;
    // An own index of 11 or -1 falls back to entry 0, so a caller that means to write asks
    // OwnEntryWritable first.
    return &g->m_player[OwnEntryWritable() ? g->m_pcbId : 0];
}

bool OwnEntryWritable() {
    const clGame* g = clGame::getInstance();
    return g && g->m_pcbId >= 0 && g->m_pcbId < clGame::kPlayerNum;
}

float FramePer() {
    const clAppSystem* s = clAppSystem::getInstance();
    return s ? s->getFramePer() : 1.0f;
}

clFader* Fader() {
    const clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

bool FadeSettled() {
    const clFader* f = Fader();
    // An exact comparison: it turns true only when the fader holds the target value itself.
    return !f || f->getFade() == f->getTarget();
}

void Fade(bool in, float seconds) {
    if (clFader* f = Fader()) f->setFade(in ? 0.0f : 1.0f, in ? 1.0f : 0.0f, seconds, true);
}

void Oneshot(int id) { nsAudio::SNDOneshotPlay(static_cast<nsAudio::emOneshotType>(id)); }
void OneshotStop(int id) { nsAudio::SNDOneshotStop(static_cast<nsAudio::emOneshotType>(id)); }
bool OneshotPlaying(int id) { return nsAudio::SNDOneshotIsPlaying(static_cast<nsAudio::emOneshotType>(id)); }

void FreeImageGroup(int group) {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return;
    for (int id = IMAGE_FILE_COUNT - 1; id >= 0; --id)
        if (int(ImageFileList[id].sceneId) == group && images->isLive(id)) images->free(id, false);
}

void SetJoinState(int state) {
    // The scene is stored even without a link, so that AnnounceJoinState can send it later.
    if (clGame* g = clGame::getInstance()) g->m_scene = static_cast<enGameScene>(state);
    if (clNet* n = clNet::getInstance()) n->setJoinState(state);
}

void AnnounceJoinState() {
    const clGame* g = clGame::getInstance();
    clNet* n = clNet::getInstance();
    if (g && n) n->setJoinState(static_cast<int>(g->m_scene));
}

}  // namespace nsSeqSelect
