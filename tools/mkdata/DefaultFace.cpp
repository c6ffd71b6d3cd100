// The default opponents' photos: every file the default photo sets name, once,
// as a raw 120 x 160 RGB portrait (a head and shoulders over a background of
// the file's own tint) in the camera's row order, bottom row first.
#include "mkdata/DefaultFace.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "common/PixcamImageResourceManager.h"
#include "game/ghost/Ghost.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

// A few skin, hair and shirt colours; each file picks its own by its name.
const unsigned char kSkin[4][3] = {{241, 200, 168}, {224, 172, 130}, {176, 124, 88}, {120, 82, 56}};
const unsigned char kHair[4][3] = {{30, 24, 20}, {92, 58, 30}, {200, 160, 90}, {60, 60, 64}};
const unsigned char kShirt[5][3] = {{200, 40, 40}, {40, 90, 190}, {40, 150, 80}, {230, 180, 40}, {90, 90, 100}};

bool WriteDefaultFaces(const std::string& root, std::string& error) {
    for (const std::string& path : DefaultFaceFiles())
        if (!WriteDataFile(root, path, DefaultFacePhoto(path), error)) return false;
    return true;
}

}  // namespace

std::vector<std::string> DefaultFaceFiles() {
    std::set<std::string> names;
    for (const stGhostDefaultFaceList& set : ghost_defalut_face_list)
        for (int r = 0; r < set.m_count; ++r) names.insert(set.m_rows[r].m_path);
    return std::vector<std::string>(names.begin(), names.end());
}

std::string DefaultFacePhoto(const std::string& path) {
    const int w = PIXCAM_SIZE_W, h = PIXCAM_SIZE_H;
    std::string photo(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\0');
    unsigned hash = 2166136261u;
    for (char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const unsigned char bg[3] = {static_cast<unsigned char>(70 + (hash >> 24) % 110),
                                 static_cast<unsigned char>(70 + (hash >> 16) % 110),
                                 static_cast<unsigned char>(70 + (hash >> 8) % 110)};
    const unsigned char* skin = kSkin[hash % 4];
    const unsigned char* hair = kHair[(hash >> 3) % 4];
    const unsigned char* shirt = kShirt[(hash >> 6) % 5];
    const float cx = w / 2.0f, headY = h * 0.42f, headRx = w * 0.24f, headRy = h * 0.21f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / headRx, dy = (y - headY) / headRy;
            const float head = dx * dx + dy * dy;
            // Shoulders: a wide ellipse whose top is below the chin.
            const float sx = (x - cx) / (w * 0.48f), sy = (y - h * 1.02f) / (h * 0.3f);
            const bool shoulders = sx * sx + sy * sy <= 1.0f;
            const bool neck = std::abs(x - cx) < headRx * 0.45f && y > headY && y < h * 0.8f;
            const bool eye = std::abs(std::abs(x - cx) - headRx * 0.4f) < 3.5f && std::abs(y - headY) < 3.5f;
            const bool mouth = std::abs(x - cx) < headRx * 0.35f && std::abs(y - (headY + headRy * 0.5f)) < 1.6f;
            const unsigned char* c = bg;
            // The background darkens towards the bottom.
            unsigned char shade[3];
            for (int ch = 0; ch < 3; ++ch) shade[ch] = static_cast<unsigned char>(bg[ch] * (1.0f - 0.35f * y / h));
            c = shade;
            if (shoulders) c = shirt;
            if (neck) c = skin;
            if (head <= 1.0f) c = (dy < -0.35f && head > 0.0f) || (head > 0.8f && dy < 0.1f) ? hair : skin;
            if (head <= 1.0f && (eye || mouth)) c = kHair[0];
            // The camera's order, bottom row first, as the game uploads photos.
            const size_t o = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch) photo[o + ch] = static_cast<char>(c[ch]);
        }
    return photo;
}

}  // namespace nsMkdata

MKDATA_WRITER("ghost/default_face", nsMkdata::WriteDefaultFaces);
