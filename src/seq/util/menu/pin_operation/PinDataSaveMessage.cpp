/*
 * Shows one of twelve messages by swapping two pictures, text and balloon, in a single clip.
 * Change and Decide pick the message, and Update replaces an expired error with the prompt that
 * fits the game's current scene.
 */
#include "seq/util/menu/pin_operation/PinDataSaveMessage.h"

#include "common/ImageResourceManager.h"
#include "game/Game.h"

namespace {

const int kFile = 120;
const int kMessageSpot = 888, kBalloonSpot = 1221;
const int img_id[clPinDataSaveMessage::MESSAGE_NUM] = {363, 362, 777, 533, 537, 535,
                                                       538, 532, 366, 367, 365, 536};
const int img_balloon[clPinDataSaveMessage::MESSAGE_NUM] = {1221, 1221, 1220, 1220, 1220, 1220,
                                                            1220, 1220, 1219, 1219, 1219, 1220};
const int kPinInputScene = 13;  // the game's scene while the PIN input screen runs

bool OnPinInputScreen() {
    const clGame* game = clGame::getInstance();
    // Without a game object the answer is false, which selects the registration screen's messages.
    return game && static_cast<int>(game->m_scene) == kPinInputScene;
}

}  // namespace

clPinDataSaveMessage::clPinDataSaveMessage() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        for (int id : img_id) images->load(id, false);
        for (int id : img_balloon) images->load(id, false);
    }
    anime->setAnime(kFile, 2, 0, 0, 1);
    anime->loadSprite();
}

clPinDataSaveMessage::~clPinDataSaveMessage() { anime->freeSprite(); }

// Does no range check, so callers must pass 0-11; Change filters its argument for this reason.
void clPinDataSaveMessage::ShowMessage(int i) {
    anime->setImageReplace(kMessageSpot, img_id[i]);
    anime->setImageReplace(kBalloonSpot, img_balloon[i]);
}

void clPinDataSaveMessage::Change(int i) {
    if (i < 0 || i >= MESSAGE_NUM) return;
    backToPrompt = false;
    messageIndex = i;
    if (i > 7) {
        anime->setAnime(kFile, 4, 0, 30, 1);
    } else {
        anime->setAnime(kFile, 4, 0, 0, 1);
        // Messages 0-2 stay up. For example, 5 shows pictures 535 and 1220, and once the clip is
        // bound Update moves to 9 (367 and 1219) or 8 (366 and 1219).
        backToPrompt = i > 2;
    }
    ShowMessage(i);
}

void clPinDataSaveMessage::Decide() {
    // Cancels a waiting return, which would otherwise overwrite this message with the prompt.
    backToPrompt = false;
    messageIndex = OnPinInputScreen() ? 1 : 0;
    ShowMessage(messageIndex);
    anime->setAnime(kFile, 4, 0, 0, 1);
}

void clPinDataSaveMessage::Update() {
    if (backToPrompt && anime->isBound()) {
        messageIndex = OnPinInputScreen() ? 9 : 8;
        ShowMessage(messageIndex);
        anime->setAnime(kFile, 4, 0, 30, 1);
        backToPrompt = false;
    }
    anime->update();
}
