// Photo markers standing above the rivals in the 3D scene: the rival's photo,
// its chosen frame, a common frame and, for linked players, the "1P".."4P"
// plate. They face the camera, grow with the rival's lead, fade for rivals
// not far enough ahead and pop towards the viewer when a linked player
// overtakes. The race manager shows them in races, the attract manager while
// the attract demo replays a race.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Shader.h"
#include "game/GameEnum.h"

// The placement of one marker quad: its lower edge above the marker's origin
// (world units before the marker's scale), its size in source pixels and its
// z in the marker's own space.
struct stPixcamData {
    float bottom, width, height, depth;
};

namespace nsRaceConsole {
// The plate of a linked cabinet's player (kinds 2..5), else image 1 (none).
int GetRivalMarkPlayerNoImage(enGamePlayer kind);
// Settings of the marker file: `count` values from the cell under `key` on
// the line holding `item`; false (values untouched) when either is missing.
// A value that is not a finite number keeps its default.
bool ReadMarkerValues(const char* item, const char* key, float* values, int count);
// The camera position from the view matrix (stack 1), through its inverse.
clMatrix44f InverseView();
}  // namespace nsRaceConsole

class clRivalMarkerFront {
public:
    clRivalMarkerFront(int entry, int photoImageId);

    void SetScale(float s) { scale = s; }
    float GetScale() const { return scale; }
    float GetOldScale() const { return oldScale; }
    void SetAlpha(float a) { alpha = a; }
    float GetAlpha() const { return alpha; }
    void AddAlpha(float d) { alpha += d; }
    void SubAlpha(float d) { alpha -= d; }
    void SetRestDiff(float d) { restDiff = d; }
    float GetRestDiff() const { return restDiff; }

    void Update(float rivalRemaining, float ownRemaining);
    void UpdateRankEffect(float rivalRemaining, float ownRemaining);
    void Draw(int imageId, const stPixcamData& place, const clMatrix44f& markerMatrix) const;

    int entry;
    float alpha = 1.0f;
    float scale = 1.0f;
    float oldScale = 1.0f;
    float restDiff = 0;
    int direction = 0;
    int effectFrame = -1;
    float lift = 0;
};

class clRivalMarkerFrontManager {
public:
    static constexpr int kEntryNum = 11;

    clRivalMarkerFrontManager();
    ~clRivalMarkerFrontManager();
    clRivalMarkerFrontManager(const clRivalMarkerFrontManager&) = delete;
    clRivalMarkerFrontManager& operator=(const clRivalMarkerFrontManager&) = delete;

    void Update();
    void Draw();
    // The lead of a rival g metres from the goal over the player e metres
    // from it; lap courses wrap (keeps `previous` where the Part leaves it).
    float Lead(float e, float g, float previous) const;
    float ScaleOf(float lead) const;

    clRivalMarkerFront* markers[kEntryNum] = {};
    std::unique_ptr<clShader> shader;
    float scaleMin = 0, scaleMax = 0, distMin = 0, distMax = 0;
    float markerHeight = 0, fadeDistance = 0, linkedScale = 1.0f;
    float courseLength = 0;
    bool firstUpdate = true;
    bool lapCourse = false;
};

class clAttractRivalMarkerFrontManager {
public:
    static constexpr int kEntryNum = 11;

    clAttractRivalMarkerFrontManager();
    ~clAttractRivalMarkerFrontManager();
    clAttractRivalMarkerFrontManager(const clAttractRivalMarkerFrontManager&) = delete;
    clAttractRivalMarkerFrontManager& operator=(const clAttractRivalMarkerFrontManager&) = delete;

    void Update();
    void Draw();

    clRivalMarkerFront* markers[kEntryNum] = {};
    std::unique_ptr<clShader> shader;
    float scaleMin = 0, scaleMax = 0, distMin = 0, distMax = 0;
    float markerHeight = 0;
};
