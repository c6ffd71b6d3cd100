#include "mkdata/AnimeResource.h"

#include <cstring>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

void Put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

// The error panel: a frame picture with the message and code lines at
// pictures 76 and 77, centred on the 1360 x 768 screen; the coin panel's
// frame 1 adds the third line at picture 78.
constexpr int kErrorPanel = 86;
std::string ErrorPanel() {
    std::vector<std::vector<stAnmPart>> frames(2);
    for (int f = 0; f < 2; ++f) {
        stAnmPart frame;
        frame.image = 166;  // sel_error_3D
        frame.a = 12, frame.d = 4, frame.tx = 296, frame.ty = 256;
        frames[f].push_back(frame);
        for (int line = 0; line < 2 + f; ++line) {
            stAnmPart text;
            text.image = 76 + line;
            text.tx = 680;
            text.ty = 330.0f + 50.0f * line;
            frames[f].push_back(text);
        }
    }
    return WriteAnm(frames);
}

// Every other table row: four frames of one picture sliding right and fading in,
// with a second picture in the last two frames.
bool WriteAllAnime(const std::string& root, std::string& error) {
    for (int index = 1; index < SPRITE_ANIME_FILE_COUNT; ++index) {
        if (index == kErrorPanel) {
            if (!WriteDataFile(root, sprite_anime_data_file[index], ErrorPanel(), error)) return false;
            continue;
        }
        std::vector<std::vector<stAnmPart>> frames(4);
        for (int f = 0; f < 4; ++f) {
            stAnmPart p;
            p.image = 2 + (index * 7) % 2300;
            p.tx = 16.0f * f;
            p.mul[3] = 64 * (f + 1);
            frames[f].push_back(p);
            if (f >= 2) {
                stAnmPart q;
                q.image = 64;
                q.ty = 32;
                frames[f].push_back(q);
            }
        }
        const std::string rel = sprite_anime_data_file[index];
        if (!WriteDataFile(root, rel, WriteAnm(frames), error)) return false;
    }
    return true;
}

}  // namespace

std::string WriteAnm(const std::vector<std::vector<stAnmPart>>& frames) {
    std::string out;
    const int32_t count = static_cast<int32_t>(frames.size()), zero = 0;
    Put(out, &count, 4);
    Put(out, &zero, 4);
    int32_t first = 0;
    for (const auto& f : frames) {
        const int32_t n = static_cast<int32_t>(f.size());
        Put(out, &first, 4);
        Put(out, &n, 4);
        first += n;
    }
    for (const auto& f : frames)
        for (const stAnmPart& p : f) {
            stSpriteAnimePart r;
            r.image = p.image;
            r.a = p.a;
            r.b = p.b;
            r.c = p.c;
            r.d = p.d;
            r.tx = p.tx;
            r.ty = p.ty;
            std::memcpy(r.mul, p.mul, sizeof r.mul);
            std::memcpy(r.add, p.add, sizeof r.add);
            r.blend = p.blend;
            Put(out, &r, sizeof r);
        }
    return out;
}

}  // namespace nsMkdata

MKDATA_WRITER("anime/resource", nsMkdata::WriteAllAnime);
