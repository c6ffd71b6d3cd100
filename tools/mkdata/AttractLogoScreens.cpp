// Sample files of the attract logo screens, the 3D explanation and the live
// camera screen: their animations and the readable pictures they show.
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/BitmapText.h"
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

bool WriteAttractLogoAnime(const std::string& root, std::string& error) {
    return WriteDataFile(root, sprite_anime_data_file[100], LogoLayout(), error);
}

std::string LogoPictureText(int id, stRGBA*) {
    for (int stem : {169, 251, 619})
        if (id == stem) return PictureStem(id);
    return std::string();
}

}  // namespace

}  // namespace nsMkdata

MKDATA_PICTURE_TEXT(nsMkdata::LogoPictureText);
// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/attract_logo", nsMkdata::WriteAttractLogoAnime);
