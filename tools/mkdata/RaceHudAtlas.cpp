// The race HUD's pictures: the rectangles of the atlases (the UV list), each
// painted for the size the HUD layout shows it at (RaceHudAnime.h): the
// digits, places, units and labels as outlined letters on clear, the speed
// dial with its ticks and the needle the meter turns, the nitro bar, bottle
// and flame, the corner signs, photo frames, banners and flashes, the city
// intros' letters and kana; the HUD's own pictures (finish letters and
// places, plates, frames, stars) as panels with their words.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ImageTable.h"
#include "mkdata/PictureWords.h"
#include "mkdata/RaceHudAnime.h"
#include "mkdata/Shapes.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

enum emLook {
    LOOK_PANEL,    // a plain panel in the row's colour
    LOOK_TEXT,     // outlined letters on clear
    LOOK_DIAL,     // the speed meter's face
    LOOK_NEEDLE,   // its needle, pointing up from the bottom centre
    LOOK_TRACK,    // the nitro bar's track
    LOOK_SEGMENT,  // one segment of the nitro bar
    LOOK_BOTTLE,   // a nitro bottle
    LOOK_GLOW,     // a soft white glow
    LOOK_FLAME,    // the nitro flame
    LOOK_LAMP,     // the rev lamp
    LOOK_LINE,     // a thin rule
    LOOK_SIGN,     // a corner sign: a disc of the kind's colour with its number
    LOOK_FRAME,    // a photo frame, clear inside
    LOOK_BANNER,   // a dark band behind a banner's letters
    LOOK_FLASH,    // a radial flash
    LOOK_BAR,      // an intro's title bar
};

struct stLook {
    emLook look = LOOK_PANEL;
    std::string text;
    stRGBA ink{255, 255, 255, 255};
};

const stRGBA kWhite{255, 255, 255, 255};
const stRGBA kYellow{255, 214, 64, 255};
const stRGBA kCyan{150, 230, 255, 255};
const stRGBA kOrange{255, 150, 40, 255};

void Run(std::map<int, stLook>& m, int first, const std::vector<std::string>& texts, stRGBA ink) {
    for (size_t i = 0; i < texts.size(); ++i) m[first + int(i)] = {LOOK_TEXT, texts[i], ink};
}

const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

const std::map<int, stLook>& Looks() {
    static const std::map<int, stLook> looks = [] {
        std::map<int, stLook> m;
        // The time left and the speed, the remaining distance and the marks.
        Run(m, 154, kDigits, kYellow);
        Run(m, 201, kDigits, kWhite);
        Run(m, 223, kDigits, kWhite);
        Run(m, 246, kDigits, kWhite);
        Run(m, 84, {"0", "1", "2", "3"}, kWhite);
        Run(m, 74, {"0", "1"}, kWhite);
        Run(m, 65, {"2", "3"}, kWhite);
        // The place and its suffix; its label.
        Run(m, 133, {"1", "2", "3", "4", "5", "6", "7", "8"}, kYellow);
        Run(m, 141, {"st", "nd", "rd", "th", "th", "th", "th", "th"}, kYellow);
        m[125] = {LOOK_TEXT, "POSITION", kCyan};
        // Gear, units, transmission; the meter's face, needle and rev lamp.
        Run(m, 218, {"1", "2", "3", "4"}, kWhite);
        Run(m, 211, {"mph", "km/h", "MT", "AT"}, kCyan);
        m[216] = {LOOK_DIAL, "", kWhite};
        m[215] = {LOOK_NEEDLE, "", {255, 70, 30, 255}};
        m[222] = {LOOK_LAMP, "REV", kWhite};
        // Corner signs by kind: blue, yellow, red, the warning, the sharp bends.
        const char* const signs[] = {"B1", "B2", "Y1", "Y2", "Y3", "Y4", "R1", "R2", "R3", "R4", "!", "S12", "S13", "S14"};
        for (int i = 0; i < 14; ++i) m[265 + i] = {LOOK_SIGN, signs[i], kWhite};
        m[282] = {LOOK_GLOW, "", {0, 0, 0, 160}};
        // Time up and the time's label and rule.
        m[149] = {LOOK_TEXT, "TIME", kCyan};
        m[132] = {LOOK_LINE, "", kCyan};
        Run(m, 174, {"S", "S", "TIME", "TIME", "UP", "UP", "UP"}, kOrange);
        // Remaining distance and its units.
        m[99] = m[263] = m[264] = {LOOK_TEXT, "REMAINING", kCyan};
        m[94] = m[233] = {LOOK_TEXT, "ft", kCyan};
        m[234] = {LOOK_TEXT, "m", kCyan};
        m[97] = m[257] = {LOOK_TEXT, "MILE", kCyan};
        m[96] = m[256] = {LOOK_TEXT, "MILES", kCyan};
        m[258] = {LOOK_TEXT, "km", kCyan};
        m[95] = m[245] = {LOOK_TEXT, "/", kCyan};
        Run(m, 100, {"R", "E", "M", "A", "I", "N", "G"}, kCyan);
        // The last-spurt banners: their bands and letters.
        m[283] = {LOOK_BANNER, "", {20, 90, 200, 200}};
        m[294] = {LOOK_BANNER, "", {200, 40, 30, 200}};
        Run(m, 295, {"A", "D", "E", "H", "K", "L", "P", "T"}, kWhite);
        Run(m, 284, {"P", "U", "S", "H", "A", "E", "D"}, kYellow);
        m[291] = {LOOK_TEXT, "!", kYellow};
        // Nitro: label, bar, bottle, glows, caution and flame.
        m[183] = {LOOK_TEXT, "NITRO", kCyan};
        m[191] = {LOOK_TRACK, "", kWhite};
        for (int r : {184, 185, 186, 187, 188}) m[r] = {LOOK_SEGMENT, "", {60, 200, 255, 255}};
        m[181] = m[182] = {LOOK_BOTTLE, "N2O", kWhite};
        for (int r = 192; r <= 197; ++r) m[r] = {LOOK_GLOW, "", {255, 255, 255, 140}};
        m[292] = m[293] = {LOOK_TEXT, "NITRO!", kOrange};
        for (int r = 303; r <= 323; ++r) m[r] = {LOOK_FLAME, "", kOrange};
        // Photo slot and frames.
        m[199] = {LOOK_PANEL, "", kWhite};
        for (int r : {198, 332, 333}) m[r] = {LOOK_FRAME, "", kWhite};
        const stRGBA grades[8] = {{200, 200, 200, 255}, {120, 220, 120, 255}, {90, 170, 255, 255},
                                  {190, 110, 255, 255}, {255, 200, 60, 255},  {255, 140, 40, 255},
                                  {255, 70, 70, 255},   {255, 240, 160, 255}};
        for (int i = 0; i < 8; ++i) m[324 + i] = {LOOK_FRAME, "", grades[i]};
        // Ready, set, go and the flashes.
        Run(m, 352, {"READY", "READY", "READY", "SET", "SET", "SET"}, kYellow);
        Run(m, 347, {"G", "G", "GO", "O", "O"}, kYellow);
        for (int r : {344, 345, 346}) m[r] = {LOOK_FLASH, "", {255, 240, 180, 255}};
        // The city intros.
        for (const stHudIntro& c : HudIntros()) {
            const auto rowOf = [](int image) {
                const std::vector<int>& rows = HudPictureRows(image);
                return rows.empty() ? 0 : rows[0];
            };
            for (int bar : {c.barTop, c.barBottom})
                if (bar) m[rowOf(bar)] = {LOOK_BAR, "", kYellow};
            for (const auto& l : c.letters) m[rowOf(l.second)] = {LOOK_TEXT, std::string(1, l.first), kWhite};
            m[rowOf(c.kanaPicture)] = {LOOK_TEXT, c.kana, kYellow};
            m[rowOf(c.kanaGlow)] = {LOOK_TEXT, c.kana, {255, 255, 200, 120}};
        }
        return m;
    }();
    return looks;
}

// The layout's letters in `ink` with a dark outline `outline` pixels wide.
stRGBA OutlinedText(const clTextLayout& layout, int x, int y, stRGBA ink, int outline) {
    const uint8_t a = layout.coverage(x, y);
    uint8_t o = 0;
    for (int dy = -outline; dy <= outline && o < 255; ++dy)
        for (int dx = -outline; dx <= outline; ++dx)
            if (dx * dx + dy * dy <= outline * outline) o = std::max(o, layout.coverage(x + dx, y + dy));
    stRGBA c = {10, 14, 24, static_cast<uint8_t>(o * 0.85f)};
    return Over(c, ink, a / 255.0f);
}

// The speed meter's face on a w x h box: a dark disc with a rim, ticks every
// 500 revolutions from 7 to 5 o'clock (the needle turns 0.0214 degrees a
// revolution from -127 degrees), every 1000 numbered, the last 2000 red.
stRGBA Dial(int x, int y, int w, int h) {
    const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 1;
    stRGBA c{0, 0, 0, 0};
    c = Over(c, {12, 16, 28, 200}, Disc(x, y, cx, cy, r));
    c = Over(c, {200, 210, 230, 255}, Ring(x, y, cx, cy, r - 4, r));
    const float px = x + 0.5f - cx, py = y + 0.5f - cy;
    const float d = std::hypot(px, py);
    if (d > r - 4 || d < r * 0.6f) return c;
    for (int rev = 0; rev <= 11500; rev += 500) {
        const float a = rev * 0.0214f - 127.0f;
        const float t = a / 57.29578f;
        const bool major = rev % 1000 == 0;
        const float inner = major ? r * 0.78f : r * 0.86f;
        const stRGBA tick = rev >= 9500 ? stRGBA{255, 60, 50, 255} : stRGBA{235, 240, 250, 255};
        c = Over(c, tick,
                 Segment(x, y, cx + std::sin(t) * inner, cy - std::cos(t) * inner, cx + std::sin(t) * (r - 6),
                         cy - std::cos(t) * (r - 6), major ? 4.0f : 2.0f));
    }
    return c;
}

// The numbers at the major ticks, drawn separately (they need the text face).
void DialNumbers(std::vector<stRGBA>& canvas, int w, int h) {
    const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 1;
    const int box = std::max(8, static_cast<int>(r * 0.22f));
    for (int k = 0; k <= 11; ++k) {
        const float t = (k * 1000 * 0.0214f - 127.0f) / 57.29578f;
        const float nx = cx + std::sin(t) * r * 0.62f, ny = cy - std::cos(t) * r * 0.62f;
        const clTextLayout label(std::to_string(k), box, box, 0, 0);
        const stRGBA ink = k >= 10 ? stRGBA{255, 80, 70, 255} : stRGBA{235, 240, 250, 255};
        for (int y = 0; y < box; ++y)
            for (int x = 0; x < box; ++x) {
                const int X = static_cast<int>(nx) - box / 2 + x, Y = static_cast<int>(ny) - box / 2 + y;
                if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
                const uint8_t a = label.coverage(x, y);
                if (a) canvas[size_t(Y) * w + X] = Over(canvas[size_t(Y) * w + X], ink, a / 255.0f);
            }
    }
    const clTextLayout unit("x1000 r/min", w / 2, std::max(8, h / 16), 0, 0);
    for (int y = 0; y < h / 16; ++y)
        for (int x = 0; x < w / 2; ++x) {
            const int X = w / 4 + x, Y = static_cast<int>(cy + r * 0.02f) + y;
            if (Y < 0 || Y >= h) continue;
            const uint8_t a = unit.coverage(x, y);
            if (a) canvas[size_t(Y) * w + X] = Over(canvas[size_t(Y) * w + X], {170, 180, 200, 255}, a / 255.0f);
        }
}

// One look painted on a w x h canvas (the size the HUD shows it at).
std::vector<stRGBA> Paint(int row, const stLook& look, int w, int h) {
    std::vector<stRGBA> canvas(size_t(w) * size_t(h), stRGBA{0, 0, 0, 0});
    const float side = static_cast<float>(std::min(w, h));
    std::unique_ptr<clTextLayout> text;
    if (!look.text.empty()) {
        const int margin = look.look == LOOK_BOTTLE ? w / 8 : std::max(1, static_cast<int>(side / 16));
        text.reset(new clTextLayout(look.text, w, h, 0, margin));
    }
    const int outline = std::max(1, static_cast<int>(side / 22));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            stRGBA& c = canvas[size_t(y) * w + x];
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            switch (look.look) {
            case LOOK_PANEL: c = PanelPixel(x, y, w, h, SpriteColor(row), true, side / 8, std::max(1.0f, side / 24)); break;
            case LOOK_TEXT: c = OutlinedText(*text, x, y, look.ink, outline); break;
            case LOOK_DIAL: c = Dial(x, y, w, h); break;
            case LOOK_NEEDLE: {
                // Tapered from its base at the bottom to the tip at the top.
                const float t = fy / h, half = (0.15f + 0.35f * t) * w;
                const float a = std::min(1.0f, std::max(0.0f, half - std::fabs(fx + 0.5f - w / 2.0f)));
                c = stRGBA{look.ink.r, look.ink.g, look.ink.b, static_cast<uint8_t>(255 * a)};
                c = Over(c, {250, 250, 250, 255}, Disc(x, y, w / 2.0f, h - w / 2.0f, w / 2.0f));
                break;
            }
            case LOOK_TRACK:
                c = Over({0, 0, 0, 0}, {200, 220, 240, 255}, RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, h / 2.0f));
                c = Over(c, {16, 24, 40, 230}, RoundedRect(x, y, 2, 2, w - 2.0f, h - 2.0f, h / 2.0f - 2));
                break;
            case LOOK_SEGMENT:
                c = Over({0, 0, 0, 0}, Mix(look.ink, kWhite, 0.35f * (1 - fy / h)),
                         RoundedRect(x, y, 1, 1, w - 1.0f, h - 1.0f, side / 4));
                break;
            case LOOK_BOTTLE: {
                // Body, shoulder and neck; the letters across the body.
                const float body = RoundedRect(x, y, w * 0.12f, h * 0.3f, w * 0.88f, h - 1.0f, w * 0.2f);
                const float neck = RoundedRect(x, y, w * 0.36f, h * 0.06f, w * 0.64f, h * 0.36f, w * 0.06f);
                c = Over({0, 0, 0, 0}, {40, 110, 230, 255}, std::max(body, neck));
                c = Over(c, {230, 235, 245, 255}, RoundedRect(x, y, w * 0.32f, 0, w * 0.68f, h * 0.1f, w * 0.05f));
                c = Over(c, kWhite, text->coverage(x, y) / 255.0f * body);
                break;
            }
            case LOOK_GLOW: {
                const float d = std::hypot((fx + 0.5f - w / 2.0f) / (w / 2.0f), (fy + 0.5f - h / 2.0f) / (h / 2.0f));
                c = stRGBA{look.ink.r, look.ink.g, look.ink.b,
                           static_cast<uint8_t>(look.ink.a * std::max(0.0f, 1 - d))};
                break;
            }
            case LOOK_FLAME: {
                const float d = std::hypot((fx + 0.5f - w / 2.0f) / (w / 2.0f), (fy + 0.5f - h * 0.6f) / (h * 0.6f));
                c = Mix({255, 60, 0, 0}, {255, 230, 120, 255}, std::max(0.0f, 1 - d));
                break;
            }
            case LOOK_LAMP:
                c = Over({0, 0, 0, 0}, {230, 30, 30, 255}, RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, side / 2));
                c = Over(c, kWhite, text->coverage(x, y) / 255.0f);
                break;
            case LOOK_LINE: c = Over({0, 0, 0, 0}, look.ink, RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, h / 2.0f)); break;
            case LOOK_SIGN: {
                const char kind = look.text[0];
                const stRGBA face = kind == 'B' ? stRGBA{30, 100, 230, 255}
                                  : kind == 'Y' ? stRGBA{250, 200, 30, 255}
                                  : kind == 'S' ? stRGBA{160, 60, 200, 255} : stRGBA{220, 40, 40, 255};
                c = Over({0, 0, 0, 0}, kWhite, Disc(x, y, w / 2.0f, h / 2.0f, side / 2 - 1));
                c = Over(c, face, Disc(x, y, w / 2.0f, h / 2.0f, side / 2 - 1 - side / 14));
                break;
            }
            case LOOK_FRAME: {
                const float rim = std::max(3.0f, side / 12);
                const float a = RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, rim) -
                                RoundedRect(x, y, rim, rim, w - rim, h - rim, rim / 2);
                c = Over({0, 0, 0, 0}, look.ink, a);
                break;
            }
            case LOOK_BANNER: {
                const float a = RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, side / 5);
                c = stRGBA{look.ink.r, look.ink.g, look.ink.b, static_cast<uint8_t>(look.ink.a * a)};
                c = Over(c, kWhite, a - RoundedRect(x, y, 3, 3, w - 3.0f, h - 3.0f, side / 5 - 3));
                break;
            }
            case LOOK_FLASH: {
                const float d = std::hypot((fx + 0.5f - w / 2.0f) / (w / 2.0f), (fy + 0.5f - h / 2.0f) / (h / 2.0f));
                const float a = std::max(0.0f, 1 - d);
                c = stRGBA{look.ink.r, look.ink.g, look.ink.b, static_cast<uint8_t>(255 * a * a)};
                break;
            }
            case LOOK_BAR:
                c = Over({0, 0, 0, 0}, Mix(look.ink, kOrange, fx / w), RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, h / 2.0f));
                break;
            }
        }
    if (look.look == LOOK_DIAL) DialNumbers(canvas, w, h);
    if (look.look == LOOK_SIGN) {
        const std::string n = look.text == "!" ? "!" : look.text.substr(1);
        const clTextLayout label(n, w, h, 0, w / 5);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t a = label.coverage(x, y);
                stRGBA& c = canvas[size_t(y) * w + x];
                if (a) c = Over(c, look.text[0] == 'Y' ? stRGBA{20, 20, 20, 255} : kWhite, a / 255.0f);
            }
    }
    return canvas;
}

bool PaintAtlas(int id, tdPixelFn* pixel) {
    if (id < 2 || id >= IMAGE_FILE_COUNT) return false;
    std::vector<int> rows;
    for (int r = 2; r < IMAGE_UV_COUNT; ++r)
        if (ImageUVList[r].imageId == id) rows.push_back(r);
    if (rows.empty()) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    auto image = std::make_shared<std::vector<stRGBA>>(size_t(w) * size_t(h), stRGBA{0, 0, 0, 0});
    for (int r : rows) {
        const stImageUVData& row = ImageUVList[r];
        const int x0 = int(std::lround(row.uv[0] * w)), y0 = int(std::lround(row.uv[1] * h));
        const int x1 = int(std::lround(row.uv[2] * w)), y1 = int(std::lround(row.uv[3] * h));
        if (x1 <= x0 || y1 <= y0) continue;
        const auto it = Looks().find(r);
        const stLook look = it != Looks().end() ? it->second : stLook{};
        // Painted at the size the HUD shows it, then fitted to its texels.
        float sw = 0, sh = 0;
        if (!HudRowSize(r, &sw, &sh)) {
            sw = row.uvSize[0] * ImageFileList[id].size[0];
            sh = row.uvSize[1] * ImageFileList[id].size[1];
        }
        const int tw = x1 - x0, th = y1 - y0;
        const int cw = std::max(tw, static_cast<int>(std::lround(sw))), ch = std::max(th, static_cast<int>(std::lround(sh)));
        const std::vector<stRGBA> canvas = Paint(r, look, cw, ch);
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
                // The canvas pixels under this texel, averaged.
                const int cx0 = (x - x0) * cw / tw, cx1 = std::max(cx0 + 1, (x - x0 + 1) * cw / tw);
                const int cy0 = (y - y0) * ch / th, cy1 = std::max(cy0 + 1, (y - y0 + 1) * ch / th);
                float sr = 0, sg = 0, sb = 0, sa = 0;
                int n = 0;
                for (int cy = cy0; cy < cy1 && cy < ch; ++cy)
                    for (int cx = cx0; cx < cx1 && cx < cw; ++cx) {
                        const stRGBA& p = canvas[size_t(cy) * cw + cx];
                        sr += p.r * p.a, sg += p.g * p.a, sb += p.b * p.a, sa += p.a;
                        ++n;
                    }
                stRGBA out{0, 0, 0, 0};
                if (sa > 0)
                    out = {static_cast<uint8_t>(sr / sa), static_cast<uint8_t>(sg / sa), static_cast<uint8_t>(sb / sa),
                           static_cast<uint8_t>(sa / std::max(1, n))};
                (*image)[size_t(y) * w + x] = out;
            }
    }
    *pixel = [image, w](int, int, int x, int y) { return (*image)[size_t(y) * w + x]; };
    return true;
}

// The HUD's own pictures: finish letters and places, plates, marker and
// photo frames, the twelve star pictures.
std::string HudPictureText(int id, stRGBA*) {
    static const char* const kFinish[] = {"F", "H", "I", "N", "S"};  // 131..135: f, h, i, n, s
    if (id >= 131 && id <= 135) return kFinish[id - 131];
    static const char* const kPlaces[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"};
    for (int first : {123, 277, 391})
        if (id >= first && id < first + 8) return kPlaces[id - first];
    if (id >= 143 && id <= 146) return std::to_string(id - 142) + "P";
    if (id == 494) return "RIVAL";
    return std::string();
}

// The spark the player's photo throws as the position climbs: a soft round
// spot, opaque at its centre and fading out to its edge. The HUD draws it
// subtractive with an orange offset added, so a black spot leaves that offset
// alone to say what it takes away (red, some green): a blue tint over the
// race. A white one took every channel away and left black discs.
bool PaintSpark(int id, tdPixelFn* pixel) {
    if (id != 568) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    *pixel = [w, h](int, int, int x, int y) {
        const float r = std::hypot(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f) / (std::min(w, h) / 2.0f);
        const float a = std::max(0.0f, 1.0f - r);
        return stRGBA{0, 0, 0, static_cast<uint8_t>(255 * a * a)};
    };
    return true;
}

// The twelve star pictures of the star reward and the HUD: a five-pointed
// star, gold for a star, silver for a hundred, red for a thousand, glowing
// in the glow and big variants; the value in its middle.
bool PaintStar(int id, tdPixelFn* pixel) {
    static const struct {
        int id, value;
        bool glow;
    } kStars[] = {{400, 1, false},   {551, 100, false},  {663, 1000, false}, {822, 1, true},
                  {1029, 100, true}, {1126, 1000, true}, {664, 1, false},    {899, 100, false},
                  {1030, 1000, false}, {1127, 1, true},  {1389, 100, true},  {1462, 1000, true}};
    int value = 0;
    bool glow = false;
    for (const auto& st : kStars)
        if (st.id == id) value = st.value, glow = st.glow;
    if (!value) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const stRGBA body = value == 1 ? stRGBA{255, 200, 40, 255} : value == 100 ? stRGBA{210, 215, 230, 255}
                                                                             : stRGBA{240, 70, 60, 255};
    auto points = std::make_shared<std::vector<float>>();
    const float cx = w / 2.0f, cy = h / 2.0f + h * 0.04f, R = std::min(w, h) * 0.47f;
    for (int k = 0; k < 10; ++k) {
        const float a = -1.5707963f + k * 0.6283185f, r = k % 2 ? R * 0.45f : R;
        points->push_back(cx + r * std::cos(a)), points->push_back(cy + r * std::sin(a));
    }
    auto label = std::make_shared<clTextLayout>(value == 1 ? "" : std::to_string(value), w, h, 0, w / 3);
    *pixel = [points, label, body, glow, w, h](int, int, int x, int y) {
        // Inside the star by the even-odd rule, its edge antialiased.
        const std::vector<float>& p = *points;
        bool in = false;
        const float px = x + 0.5f, py = y + 0.5f;
        for (size_t i = 0, j = 9; i < 10; j = i, ++i) {
            const float yi = p[2 * i + 1], yj = p[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (p[2 * j] - p[2 * i]) * (py - yi) / (yj - yi) + p[2 * i]) in = !in;
        }
        const float d = PolylineDistance(x, y, p, true);
        const float a = in ? std::min(1.0f, d + 0.5f) : std::max(0.0f, 0.5f - d);
        stRGBA c{0, 0, 0, 0};
        if (glow) {
            const float g = std::max(0.0f, 1 - std::hypot(px - w / 2.0f, py - h / 2.0f) / (std::min(w, h) / 2.0f));
            c = {255, 250, 200, static_cast<uint8_t>(160 * g)};
        }
        c = Over(c, Shade(body, -0.35f), a);
        c = Over(c, body, in ? std::min(1.0f, std::max(0.0f, d - 1.5f)) : 0.0f);
        return Over(c, {30, 30, 40, 255}, label->coverage(x, y) / 255.0f);
    };
    return true;
}

// The photo frames of the HUD and the attract demo are frames: clear inside,
// so the photo under them shows.
bool PaintFrame(int id, tdPixelFn* pixel) {
    static const int attract[10] = {1537, 1539, 1544, 1552, 1547, 1543, 1573, 1540, 1580, 1587};
    const bool rival = id >= 1278 && id <= 1287;
    if (!rival && std::find(std::begin(attract), std::end(attract), id) == std::end(attract) && id != 494)
        return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const stRGBA colour = SpriteColor(id);
    *pixel = [w, h, colour](int, int, int x, int y) {
        const float side = static_cast<float>(std::min(w, h)), rim = std::max(3.0f, side / 10);
        const float a = RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, rim) -
                        RoundedRect(x, y, rim, rim, w - rim, h - rim, rim / 2);
        return Over({0, 0, 0, 0}, colour, a);
    };
    return true;
}

}  // namespace

std::string HudRowText(int row) {
    const auto it = Looks().find(row);
    return it == Looks().end() ? std::string() : it->second.text;
}

const std::vector<int>& DigitRows() {
    // Time, speed, remaining feet, mile marks.
    static const std::vector<int> rows = {154, 201, 223, 246};
    return rows;
}

}  // namespace nsMkdata

MKDATA_PICTURE_PAINTER(nsMkdata::PaintAtlas);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintFrame);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintStar);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintSpark);
MKDATA_PICTURE_TEXT(nsMkdata::HudPictureText);
// The HUD atlases are drawn enlarged: their rectangles are painted at four
// times the table's resolution.
MKDATA_PICTURE_SCALE(70, 4, 4);
MKDATA_PICTURE_SCALE(71, 4, 4);
MKDATA_PICTURE_SCALE(72, 4, 4);
MKDATA_PICTURE_SCALE(73, 4, 4);
MKDATA_PICTURE_SCALE(197, 4, 4);
MKDATA_PICTURE_SCALE(828, 4, 4);
MKDATA_PICTURE_SCALE(901, 4, 4);
MKDATA_PICTURE_SCALE(408, 4, 4);
MKDATA_PICTURE_SCALE(409, 4, 4);
