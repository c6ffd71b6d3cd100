// clOperationManual: the button guide at the bottom of the selection screens.
// Frames of its file: 0-79 appear, 80-199 idle loop, 200-219 and 220-239 the
// two change transitions, 240-259 the exit after a decision.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clOperationManual {
public:
    explicit clOperationManual(int file);
    ~clOperationManual();
    clOperationManual(const clOperationManual&) = delete;
    clOperationManual& operator=(const clOperationManual&) = delete;

    void Start();
    bool CheckInput() const { return !changing; }  // accepts a new selection
    bool CheckAnimeEnd() const { return anime->isBound(); }
    void Change(int firstFrame);  // 200 or 220
    void Decide();
    void SetAnime(ANM mode, int firstFrame, int frameCount);
    void SetLayer(clSpriteManager::em2DLayerId layer) { anime->setLayer(layer); }
    void Update();
    void Draw() { anime->draw(false); }

    std::unique_ptr<clSpriteAnime> anime;
    bool changing = false;
};
