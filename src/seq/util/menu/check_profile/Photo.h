// The two small widgets of the profile card: clPhoto, one friend's photo with
// the day and month stored with that friend and a frame for the friend's car,
// and clFriendCount, the two-digit count of registered friends in one of five
// colour grades. The card places both on its own clip and starts their
// appear clips.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clPhoto : public cl2DAnimeBase {
public:
    // position: card position 0-9; frame: camera frame 1-10; car, colour 1-8.
    clPhoto(unsigned position, int day, int dayTensImage, int dayUnitsImage, int month, int frame, int car,
            int colour);
    ~clPhoto() override;
    void Update() override { anime->update(); }
    void Draw() override { anime->draw(false); }
};

class clFriendCount : public cl2DAnimeBase {
public:
    clFriendCount(int grade, int count);  // the grade is kept in index
    ~clFriendCount() override;
    void Change(int grade) override;
    void Update() override;
    void Draw() override { anime->draw(false); }
};
