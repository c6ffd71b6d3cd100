// The attract demo's player marker: a camera-facing sign above the demo
// player's car with the player's photo in the rival markers' frame.
#pragma once

#include "common/Matrix.h"

// One quad of the marker in its own space: 0.045 world units per pixel of
// width and height, lower edge at `bottom`, plane at `depth`.
struct stPlayerPixcamData {
    float bottom, width, height, depth;
};

// Rows: frame (image 494), photo (2327 or 2330), overlay (1544).
extern const stPlayerPixcamData PlayerPixcamData[3];

class clPlayerMarker {
public:
    static constexpr int kPhoto = 2327, kPhotoSwapped = 2330, kFrame = 494, kOverlay = 1544;
    static constexpr float kPixel = 0.045f;

    // Takes a reference on the photo, frame and overlay images.
    clPlayerMarker();
    // Gives nothing back: the photo slots are cleared by the demo's tear-down.
    ~clPlayerMarker() = default;

    // One unshaded quad, white, without depth test, placed by markerMatrix.
    void Draw(int imageId, const stPlayerPixcamData& place, const clMatrix44f& markerMatrix) const;
};

namespace nsAttractDemo {
// The camera's orientation: the inverse of the view with its translation
// cleared; a view whose determinant is below 0.00001 in size gives zeros.
clMatrix44f CameraRotation(const clMatrix44f& view);
}  // namespace nsAttractDemo
