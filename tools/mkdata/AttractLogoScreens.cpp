// Sample files of the attract logo screens, the 3D explanation and the live
// camera screen: their animations and the explanation's turn speeds (the
// pictures' words are in ScreenWords.cpp).
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/PictureWords.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

stAnmPart Part(int image, float x, float y, float sx, float sy) {
    stAnmPart p;
    p.image = image;
    p.a = sx, p.d = sy;
    p.tx = x, p.ty = y;
    return p;
}

// The logo layout: the logo place (image 169, 64 x 64) scaled to 640 x 400
// in the middle of the 1360 x 768 screen, breathing slightly over its loop.
std::string LogoLayout() {
    std::vector<std::vector<stAnmPart>> frames(60);
    for (int f = 0; f < 60; ++f) {
        stAnmPart p = Part(169, 360, 184, 10.0f, 6.25f);
        p.mul[0] = p.mul[1] = p.mul[2] = 240 + (f < 30 ? f : 60 - f) / 2;
        frames[f].push_back(p);
    }
    return WriteAnm(frames);
}

// The explanation movie: its three pictures crossing the screen over 940
// frames (the screen plays 933).
std::string ExplanationMovie() {
    std::vector<std::vector<stAnmPart>> frames(940);
    for (int f = 0; f < 940; ++f) {
        const float t = f / 939.0f;
        frames[f].push_back(Part(1028, 0, 0, 1360.0f / 64.0f, 768.0f / 64.0f));
        frames[f].push_back(Part(1122, 200 + 600 * t, 300, 4.0f, 4.0f));
        frames[f].push_back(Part(2219, 900 - 500 * t, 120, 3.0f, 3.0f));
    }
    return WriteAnm(frames);
}

// The turning car's layer: the 2D, 3D and 3D-MAX pictures in turn along the
// top, on the right the button with the pressing hand below it, above the
// credit corner (970 frames).
std::string ExplanationCarLayer() {
    std::vector<std::vector<stAnmPart>> frames(970);
    for (int f = 0; f < 970; ++f) {
        const int shown = f < 226 ? 896 : (f < 426 ? 897 : 1267);
        frames[f].push_back(Part(shown, 40, 40, 4.0f, 2.0f));
        frames[f].push_back(Part(f % 60 < 30 ? 215 : 174, 1180, 420, 2.0f, 2.0f));
        frames[f].push_back(Part(272, 1196, 560, 1.5f, 1.5f));
    }
    return WriteAnm(frames);
}

// The turning car's background: the spot over the floor, looping over 60 frames.
std::string ExplanationBackground() {
    std::vector<std::vector<stAnmPart>> frames(60);
    for (int f = 0; f < 60; ++f) {
        frames[f].push_back(Part(898, 0, 0, 1360.0f / 64.0f, 768.0f / 64.0f));
        stAnmPart spot = Part(488, 480, 200, 6.0f, 6.0f);
        spot.mul[3] = 200 + (f < 30 ? f : 60 - f) * 2;
        frames[f].push_back(spot);
    }
    return WriteAnm(frames);
}

// The live camera frame: four bars of the background picture around the
// picture's rectangle (x 367..993, y 21..487 on the 1360 x 768 screen, y
// downwards) and the "live" mark below it, blinking over its 60-frame loop.
std::string LiveCameraFrame() {
    std::vector<std::vector<stAnmPart>> frames(60);
    for (int f = 0; f < 60; ++f) {
        std::vector<stAnmPart>& parts = frames[f];
        parts.push_back(Part(175, 0, 0, 1360.0f / 64.0f, 21.0f / 64.0f));
        parts.push_back(Part(175, 0, 487, 1360.0f / 64.0f, 281.0f / 64.0f));
        parts.push_back(Part(175, 0, 21, 367.0f / 64.0f, 466.0f / 64.0f));
        parts.push_back(Part(175, 993, 21, 367.0f / 64.0f, 466.0f / 64.0f));
        if (f < 40) parts.push_back(Part(276, 580, 540, 3.0f, 1.5f));
    }
    return WriteAnm(frames);
}

bool WriteAttractLogoAnime(const std::string& root, std::string& error) {
    const std::string movie = ExplanationMovie();
    return WriteDataFile(root, sprite_anime_data_file[100], LogoLayout(), error) &&
           WriteDataFile(root, sprite_anime_data_file[9], movie, error) &&
           WriteDataFile(root, sprite_anime_data_file[10], movie, error) &&
           WriteDataFile(root, sprite_anime_data_file[11], ExplanationCarLayer(), error) &&
           WriteDataFile(root, sprite_anime_data_file[12], ExplanationBackground(), error) &&
           WriteDataFile(root, sprite_anime_data_file[16], LiveCameraFrame(), error);
}

// Turn speeds in radians per frame: line k, main and closing speed of segment k.
bool WriteExplanationRotation(const std::string& root, std::string& error) {
    const std::string text =
        "segment,main,closing\n"
        "1,0.02,0.01\n"
        "2,-0.025,-0.01\n"
        "3,0.03,0.015\n";
    return WriteDataFile(root, "data/csv/explanation/3d_explanation_rot_param.csv", text, error);
}

}  // namespace

}  // namespace nsMkdata

// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/attract_logo", nsMkdata::WriteAttractLogoAnime);
MKDATA_WRITER("csv/explanation", nsMkdata::WriteExplanationRotation);
