// What the attract screens share on the link and the screen: their scene
// announcement, the screen fader, the found-cabinet tests, the copy of the
// attract choices of the lowest idle cabinet, the live-camera barrier and the
// operator's camera and 3D settings.
#pragma once

class clFader;
class clNet;

namespace nsAttractScreen {

constexpr int kLinkSlots = 4;
constexpr int kJoinStateNoLink = 31;

// Sets the game's scene and the link join state.
void Announce(int scene);
clFader* Fader();
bool FadeDone();
int FrameRate();
// Found cabinets of the group, this one included (1 without a link).
int FoundCount();
int OwnIndex();
bool Found(const clNet* net, int j);
// Cabinet j claims a battle entry that is not stalled (a battle entry whose
// join state stands outside the rules for a minute calls nobody to a battle).
bool BattleEntryOffered(const clNet* net, int j);
// A cabinet other than this one that is found and has entered a battle.
bool OtherBattleEntry();
// The lowest found cabinet (this one included unless skipOwn) that is not
// playing (unless anyPlay) and not in join state 31; *lowest only
// decreases. When it is a link slot its background, car and camera ids go
// to the attract state and, with loopCount, its loop count to the
// application's attract loop counter (4 or more stores 0).
void CopyLowestIdle(int* lowest, bool skipOwn, bool anyPlay, bool loopCount);
// The barrier of the screens after the title: up to 60 frames for a found
// cabinet with its live-camera flag set; once one is seen, up to 300 frames
// clearing this cabinet's flag until no found cabinet holds it. Only with 2
// or more found; wait runs one waiting frame.
template <class Wait>
void LiveCameraBarrier(Wait wait);
bool AnyLiveCameraFlag();
// The camera notice's rule: AUTO with a camera error, or MANUAL with the
// camera switched off or in error.
bool CameraNotice();
// The operator has switched the 3D effect off.
bool Effect3DOff();
int LiveCameraFlagCount();
void ClearOwnLiveCameraFlag();

template <class Wait>
void LiveCameraBarrier(Wait wait) {
    if (FoundCount() < 2) return;
    bool seen = false;
    for (int i = 0; i < 60 && !seen; ++i) {
        seen = AnyLiveCameraFlag();
        if (!seen) wait();
    }
    if (!seen) {
        ClearOwnLiveCameraFlag();
        return;
    }
    for (int i = 0; i < 300 && LiveCameraFlagCount() > 0; ++i) {
        ClearOwnLiveCameraFlag();
        wait();
    }
}

}  // namespace nsAttractScreen
