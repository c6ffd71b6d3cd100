// clPixcam_Pos: the player's race position ("1st" .. "8th") beside the photo,
// in a frame that shows the player's skill grade on the course; every change
// of position animates from the neighbouring place to the new one.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clPixcam_Pos {
public:
    explicit clPixcam_Pos(int position);
    ~clPixcam_Pos();
    clPixcam_Pos(const clPixcam_Pos&) = delete;
    clPixcam_Pos& operator=(const clPixcam_Pos&) = delete;

    void ReadyReplaceImage(int position);
    void UpRank(int position);
    void DownRank(int position);
    void Goal();
    void ReplaceRankImage(int a, int b);
    void SetAnime(ANM mode, int start, int count) { anime->setAnime(mode, start, count, 1); }
    void Update() { anime->update(); }
    void Draw() { anime->draw(false); }

    std::unique_ptr<clSpriteAnime> anime;
    int skillGrade = 0;  // of the PIN record on this course, 0 = plain frame
};
