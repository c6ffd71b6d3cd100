#include "mkdata/AnimeResource.h"

#include <cmath>
#include <cstring>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"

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

// The race's shutter: two labelled halves close over frames 0..119 and open
// again over 120..239, on the 1360 x 768 screen.
constexpr int kShutter = 99;
std::string Shutter() {
    std::vector<std::vector<stAnmPart>> frames(240);
    for (int f = 0; f < 240; ++f) {
        const float closed = f < 120 ? f / 119.0f : 1.0f - (f - 120) / 119.0f;  // 0 open, 1 shut
        for (int half = 0; half < 2; ++half) {
            const float y = half == 0 ? -384.0f + 384.0f * closed : 768.0f - 384.0f * closed;
            stAnmPart plate;
            plate.image = 64;  // black
            plate.a = 1360.0f / 64.0f, plate.d = 384.0f / 64.0f, plate.ty = y;
            plate.mul[0] = plate.mul[1] = plate.mul[2] = 96;
            frames[f].push_back(plate);
            stAnmPart label;
            label.image = 800;  // sel_rule_black_moji
            label.tx = 648, label.ty = y + 160;
            frames[f].push_back(label);
        }
    }
    return WriteAnm(frames);
}

// The battle race's waiting screen: one black picture over the whole screen.
constexpr int kRuleBlack = 138;
std::string RuleBlack() {
    std::vector<std::vector<stAnmPart>> frames(1);
    stAnmPart p;
    p.image = 64;
    p.a = 1360.0f / 64.0f, p.d = 768.0f / 64.0f;
    frames[0].push_back(p);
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
        if (index == kShutter || index == kRuleBlack) {
            const std::string bytes = index == kShutter ? Shutter() : RuleBlack();
            if (!WriteDataFile(root, sprite_anime_data_file[index], bytes, error)) return false;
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
            // The picture's texture is written at the size the layout shows it.
            NotePictureScale(p.image, std::hypot(p.a, p.b), std::hypot(p.c, p.d));
        }
    return out;
}

}  // namespace nsMkdata

MKDATA_WRITER("anime/resource", nsMkdata::WriteAllAnime);
