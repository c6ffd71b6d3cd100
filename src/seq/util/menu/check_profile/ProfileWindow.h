// clProfileWindow: the profile card of the profile-check screen. It shows the
// player's photo, up to ten friends (other PIN players met on the courses,
// the most often met first) with the date stored with each and a frame for
// the friend's car, and the number of registered friends in a colour grade.
// It is built with preview values from seq_param.csv so that it can be laid
// out without player data; LoadPin rebuilds it from the player store.
//
// Photo slots 2326 (own) and 2331-2340 (friends at positions 0-9) are shared
// with other screens: the card overwrites them and never clears them.
#pragma once

#include <memory>

#include "game/ghost/GhostPlayerData.h"
#include "seq/util/menu/check_profile/Photo.h"
#include "seq/util/menu/common/2DAnimeBase.h"

class clProfileWindow : public cl2DAnimeBase {
public:
    enum { PHOTO_NUM = 10 };
    clProfileWindow();
    ~clProfileWindow() override;

    // Rebuilds the card for this cabinet's player. When the player's record is
    // not in the store, nothing is refreshed, written or stored: the card shows
    // no friend, the placeholder photos and a friend count of 0.
    void LoadPin();
    void Update() override;
    void Draw() override;
    // Puts at most one photo's bytes of the file into the slot; false when
    // the file cannot be opened (the slot is then unchanged).
    bool LoadNodataImage(const char* path, int slot) const;

    std::unique_ptr<cl2DAnimeBase> friendCount;
    std::unique_ptr<clPhoto> photos[PHOTO_NUM];
    int friendLevel = 0;
    int photoCount = 0;
    stGhostPinPlayerData playerData;
    stGhostPinPlayerData mateData;

private:
    struct stEntry {
        int day = 1, month = 1, frame = 0, car = 1, colour = 1;
    };
    void SetFriendCount(int count);
    void PlacePhoto(int position, const stEntry& e);
    void ResetPositions();
};
