// The logo widgets of the attract logo screens. Each plays one looping
// animation over all its frames: the logo layout (animation 100) with its
// logo place (image 169) showing the game logo, the maker logo or the car
// makers' logos, or the fiction notice (animation 88). They draw through the
// default sprite manager, so the frame loop's sprite pass shows them.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clAttractLogoAnime : public cl2DAnimeBase {
public:
    static constexpr int kLogoAnime = 100;
    static constexpr int kFictionAnime = 88;
    static constexpr int kLogoPlace = 169;

    ~clAttractLogoAnime() override;
    void Update() override;
    void Draw() override;

protected:
    // logo: the image shown in the logo place (0 keeps image 169);
    // ownLayer: keep the layers the animation gives its pictures.
    clAttractLogoAnime(int file, int logo, bool ownLayer);
};

class clAttractLogo2D : public clAttractLogoAnime {
public:
    clAttractLogo2D() : clAttractLogoAnime(kLogoAnime, 0, false) {}
};

class clFictionLogo2D : public clAttractLogoAnime {
public:
    clFictionLogo2D() : clAttractLogoAnime(kFictionAnime, 0, false) {}
};

class clAttractDreloLogo2D : public clAttractLogoAnime {
public:
    static constexpr int kImage = 251;
    clAttractDreloLogo2D() : clAttractLogoAnime(kLogoAnime, kImage, false) {}
};

class clAttractCarMarkerLogo2D : public clAttractLogoAnime {
public:
    static constexpr int kImage = 619;
    clAttractCarMarkerLogo2D() : clAttractLogoAnime(kLogoAnime, kImage, true) {}
};
