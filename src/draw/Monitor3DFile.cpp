/*
 * Turns stereo settings into CSV text and back, and puts that text on disk. ReadFile parses a
 * table and hands it to Read, which looks each key up by label through clReader, clamps the number
 * and stores it over the value the caller preset. Text goes the other way: it walks kKeys by
 * position and not by name, so the order of its line calls and the order of the table are one
 * format. FloatText keeps exponents out of that text for finite values. WriteFile takes any text
 * and replaces the target through a temporary file, with errors passed back as a string.
 */
#include "draw/Monitor3DFile.h"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "common/CSVObject.h"
#include "common/FileSystem.h"

namespace nsMonitor3DFile {

namespace {

using stSetting = clMonitor3D::stSetting;
using stParallaxParam = clMonitor3D::stParallaxParam;

// The index of a word is the switch number that Keyword returns and SwitchKeyword takes, so the
// order is part of the format.
const char* const kSwitch[3] = {"2D", "3D-NORMAL", "3D-MAX"};
// Indexed by the type's enum value in both directions; a new type needs its word at the same
// position.
const char* const kType[clMonitor3D::TYPE_MAX] = {"SIDE_BY_SIDE", "LINE_BY_LINE", "VMJ_RRLLL", "VMJ_RRRLL",
                                                 "VMJ_RRMLL",    "VMJ_R2RMLL2",  "NFV"};

// The comment written after each value, as the file has always carried it.
struct stKey {
    const char* key;
    // Starts with the commas that fill the unused value columns: three after a single value, two
    // after MONITOR_SIZE, whose value already takes Param1 and Param2.
    const char* suffix;
};
// Text takes these entries strictly in sequence. Moving, adding or removing one needs the same
// change in the calls there, or values end up beside the wrong key; Read finds keys by name and
// does not depend on the order.
const stKey kKeys[] = {
    {"USE_3D", ",,,// 立体視モニタを使用するか,"},
    {"SWITCH_TYPE", ",,,// 視差強さの種類[2D, 3D-NORMAL, 3D-MAX],"},
    {"TYPE", ",,,// 立体視モニタの種類[SIDE_BY_SIDE, LINE_BY_LINE,VMJ_RRLLL, VMJ_RRRLL, VMJ_RRMLL, VMJ_R2RMLL2, NFV],"},
    {"FLIP", ",,,// L/R反転するか,"},
    {"MONITOR_LENGTH", ",,,// モニターまでの視点距離(単位:mm),"},
    {"MONITOR_SIZE", ",,\"// モニターの大きさ(w, h)(単位:mm)\","},
    {"EYE_WIDTH", ",,,// 目と目の距離(単位:mm),"},
    {"PARALLAX_RATIO", ",,,// EYE_WIDTHの調整用倍率,"},
    {"GAME_SCREEN_LENGTH", ",,,// ゲーム内のスクリーンまでの距離,"},
    {"RATIO_2D", ",,,// 2Dのぶれ強さ（倍率）,"},
    {"RATIO_2D_BG", ",,,// BGレイヤーの2Dのぶれ強さ（倍率）,"},
    {"RATIO_2D_CENTER", ",,,// CENTERレイヤーの2Dのぶれ強さ（倍率）,"},
    {"RATIO_2D_FG", ",,,// FGレイヤーの2Dのぶれ強さ（倍率）,"},
    {"3DMAX_EYE_WIDTH", ",,,// 3DMAX時の目と目の距離(単位:mm),"},
    {"3DMAX_PARALLAX_RATIO", ",,,// 3DMAX時のEYE_WIDTHの調整用倍率,"},
    {"3DMAX_GAME_SCREEN_LENGTH", ",,,// 3DMAX時のゲーム内のスクリーンまでの距離,,"},
    {"3DMAX_RATIO_2D", ",,,// 3DMAX時の2Dのぶれ強さ（倍率）,"},
    {"3DMAX_RATIO_2D_BG", ",,,// 3DMAX時のBGレイヤーの2Dのぶれ強さ（倍率）,"},
    {"3DMAX_RATIO_2D_CENTER", ",,,// 3DMAX時のCENTERレイヤーの2Dのぶれ強さ（倍率）,"},
    {"3DMAX_RATIO_2D_FG", ",,,// 3DMAX時のFGレイヤーの2Dのぶれ強さ（倍率）,"},
    {"MAP_RENDER_SIDE_SPACE", ",,,// map can't rendering space in screen sides,"},
    {"MAP_RENDER_TOP_SPACE", ",,,// map can't rendering space in screen top,"},
    {"MAP_RENDER_BOTTOM_SPACE", ",,,// map can't rendering space in screen bottom,"},
    {"3D_CHANGE_TIME", ",,,// 3d/2d switch change time,"},
    {"SCENE_CHANGE_TIME", ",,,// scene start 3d/2d change time,"},
    {"VMJ_SLOPE_MODE", ",,,// VMJ方式の傾斜モード[DEG18, DEG24, DEG18]"},
    {"VMJ_SHIFT_PIXEL", ",,,// type-VMJ: shift x pixels.,"},
    {"VMJ_ERASE_L2", ",,,// type-VMJ: erase image left-2.,"},
    {"VMJ_ERASE_L1", ",,,// type-VMJ: erase image left-1.,"},
    {"VMJ_ERASE_M", ",,,// type-VMJ: erase image center(M).,"},
    {"VMJ_ERASE_R1", ",,,// type-VMJ: erase image right-1.,"},
    {"VMJ_ERASE_R2", ",,,// type-VMJ: erase image right-2.,"},
    {"VMJ_DEBUG_MODE", ",,,// type-VMJ: デバッグ用描画.,"},
    {"NFV_DEPTH_FOCUS", ",,,// type-nFV: 視点から焦点までの距離（単位：ゲーム内数値）.,"},
    {"NFV_DEPTH_MAX", ",,,// type-nFV: 振幅の変化.,"},
    {"NFV_DEPTH_LEVEL", ",,,// type-nFV: 中心付近の傾き.,"},
    {"NFV_CALC_LOOP", ",,,// type-nFV: 深度計算の回数.,"},
    {"NFV_ADJUST", ",,,// type-nFV: 方向の補正をするか.,"},
    {"NFV_LENS_SLANT", ",,,// type-nFV: レンズの角度.,"},
    {"NFV_LENS_PITCH", ",,,// type-nFV: レンズがピッチに掛かる係数.,"},
    {"NFV_LENS_SHIFTX", ",,,// type-nFV: レンズの横ずれ量の割合.,"},
    {"NFV_LENS_FOCUS", ",,,// type-nFV: レンズの焦点距離に掛かる係数.,"},
    {"NFV_DEBUG_MODE", ",,,// type-nFV: デバッグ用描画.,"},
    {"USE_BACK_MARKER_SCALE", ",,,// Sprite: use back rival marker Scaling?.,"},
    {"BACK_MARKER_RATIO", ",,,// Sprite: back rival marker 3D Ratio.,"},
    {"BACK_MARKER_FUNCTION", ",,,// Sprite: back rival marker 3D function curve ratio.,"},
};
constexpr int KEY_COUNT = sizeof kKeys / sizeof kKeys[0];
// Guards the length of the table, not its order. Text makes 46 line calls to match: 6 up to
// MONITOR_SIZE, 14 for the two parallax sets and 26 after them.
static_assert(KEY_COUNT == 46, "the file has 46 keys");

float Clamp(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;  // NaN too
    return v > hi ? hi : v;
}
int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The cell reader of one table: the key's line, the value columns.
class clReader {
public:
    explicit clReader(const clCSVObject& csv) : m_csv(csv) {}

    // Must succeed before a cell is read, as it sets the two column numbers that Cell uses. Label
    // and Param3 are checked for presence but their positions are not kept.
    bool Columns() {
        m_param1 = m_csv.getRowNo("Param1", 0, 0, 0, 0);
        m_param2 = m_csv.getRowNo("Param2", 0, 0, 0, 0);
        return m_csv.getRowNo("Label", 0, 0, 0, 0) >= 0 && m_param1 >= 0 && m_param2 >= 0 &&
               m_csv.getRowNo("Param3", 0, 0, 0, 0) >= 0;
    }
    // The value cell of a key; false when the key is missing.
    bool Cell(const char* key, std::string* cell, bool second = false) {
        // The key's line number goes in as the second index of getCellOrEmpty, after the column. A
        // missing key leaves *cell alone and sets the flag that makes Read fail at its end, so the
        // callers below can simply keep the preset value.
        const int line = m_csv.getColumnNo(key, 0, 0, 0, 0);
        if (line < 0) {
            m_missing = true;
            return false;
        }
        *cell = m_csv.getCellOrEmpty(second ? m_param2 : m_param1, line);
        return true;
    }
    // The match is exact: "true", "1" or an empty cell store false and do not keep the preset.
    void Bool(const char* key, bool* out) {
        std::string c;
        if (Cell(key, &c)) *out = c == "TRUE";
    }
    // With second set the number comes from Param2 instead of Param1. A NaN ends up as lo through
    // Clamp.
    void Float(const char* key, float* out, float lo, float hi, bool second = false) {
        std::string c;
        if (Cell(key, &c, second))
            *out = Clamp(strToFloat(c.data(), static_cast<int>(c.size())), lo, hi);
    }
    // Out-of-range numbers move to the nearer limit: a cell of 7 with the range 0 to 4 stores 4.
    void Int(const char* key, int* out, int lo, int hi) {
        std::string c;
        if (Cell(key, &c)) *out = ClampInt(IntOf(c), lo, hi);
    }
    // Returns the index of the matching word. An unknown word and a missing key both give the
    // fallback, but only the missing key is recorded as an error.
    int Keyword(const char* key, const char* const* words, int count, int fallback) {
        std::string c;
        if (!Cell(key, &c)) return fallback;
        for (int i = 0; i < count; ++i)
            if (c == words[i]) return i;
        return fallback;
    }
    bool Missing() const { return m_missing; }
    // Forgets every key missed so far, so optional keys have to be read before this call and
    // required ones after it.
    void ClearMissing() { m_missing = false; }

private:
    // The table's int rule: one leading non-digit allowed ('-' negates), then digits.
    static int IntOf(const std::string& c) {
        // For example "-12x" skips the sign, reads 12, stops at x and gives -12; "x5" gives 5, and
        // an empty cell gives 0.
        size_t i = 0;
        bool negative = false;
        if (!c.empty() && (c[0] < '0' || c[0] > '9')) {
            negative = c[0] == '-';
            i = 1;
        }
        long long v = 0;
        // Capping at 2^40 in each step keeps a long run of digits from overflowing, since ten
        // times the cap still fits in 64 bits. The cap is above the int range, so the last clamp
        // still sees the number as too large.
        for (; i < c.size() && c[i] >= '0' && c[i] <= '9'; ++i) v = std::min(v * 10 + (c[i] - '0'), 1LL << 40);
        if (negative) v = -v;
        return static_cast<int>(std::max(-2147483647LL, std::min(v, 2147483647LL)));
    }
    // Held by reference: the table must outlive the reader.
    const clCSVObject& m_csv;
    int m_param1 = -1, m_param2 = -1;
    bool m_missing = false;
};

// Reads the seven keys that exist once per parallax set, with the prefix "" for 3D-NORMAL and
// "3DMAX_" for 3D-MAX. The rest of *p stays as it was.
void ReadSetRest(clReader& r, stParallaxParam* p, const char* prefix) {
    const std::string k(prefix);
    r.Float((k + "EYE_WIDTH").c_str(), &p->conf.eyeWidth, 0, 10000);
    r.Float((k + "PARALLAX_RATIO").c_str(), &p->conf.parallaxRatio, 0, 2);
    r.Float((k + "GAME_SCREEN_LENGTH").c_str(), &p->gameScreenLength, 5, 200);
    r.Float((k + "RATIO_2D").c_str(), &p->ratio2D, -10, 10);
    r.Float((k + "RATIO_2D_BG").c_str(), &p->layerRatio[0], -10, 10);
    r.Float((k + "RATIO_2D_CENTER").c_str(), &p->layerRatio[1], -10, 10);
    r.Float((k + "RATIO_2D_FG").c_str(), &p->layerRatio[2], -10, 10);
}

}  // namespace

// A number out of range gives the first word, so Text writes a word that Read knows.
const char* SwitchKeyword(int sw) { return sw >= 0 && sw < 3 ? kSwitch[sw] : kSwitch[0]; }
const char* TypeKeyword(int type) {
    return type >= 0 && type < clMonitor3D::TYPE_MAX ? kType[type] : kType[0];
}

bool Read(const clCSVObject& csv, stSetting* out) {
    if (!out) return false;
    clReader r(csv);
    if (!r.Columns()) return false;
    stSetting& s = *out;
    r.Bool("USE_3D", &s.use3D);
    // Passing the present value as the fallback keeps the preset when the word is unknown.
    s.sw = r.Keyword("SWITCH_TYPE", kSwitch, 3, s.sw);
    r.ClearMissing();  // these two may be missing
    s.type = r.Keyword("TYPE", kType, clMonitor3D::TYPE_MAX, s.type);
    r.Bool("FLIP", &s.flip);
    stParallaxParam& n = s.parallax[clMonitor3D::PARALLAX_NORMAL];
    r.Float("MONITOR_LENGTH", &n.conf.monitorLength, 0, 10000);
    // One line holds both sizes: the width in Param1 and the height in Param2.
    r.Float("MONITOR_SIZE", &n.conf.monitorWidth, 0, 10000);
    r.Float("MONITOR_SIZE", &n.conf.monitorHeight, 0, 10000, true);
    // Has to be complete before the copy below, which hands these values to 3D-MAX as its starting
    // point.
    ReadSetRest(r, &n, "");
    // 3D-MAX takes the monitor, near and far of 3D-NORMAL; only its own keys differ.
    s.parallax[clMonitor3D::PARALLAX_MAX] = n;
    ReadSetRest(r, &s.parallax[clMonitor3D::PARALLAX_MAX], "3DMAX_");
    r.Float("MAP_RENDER_SIDE_SPACE", &s.mapSideSpace, 0, 200);
    r.Float("MAP_RENDER_TOP_SPACE", &s.mapTopSpace, 0, 200);
    r.Float("MAP_RENDER_BOTTOM_SPACE", &s.mapBottomSpace, 0, 200);
    r.Float("3D_CHANGE_TIME", &s.changeTime3D, 0, 5);
    r.Float("SCENE_CHANGE_TIME", &s.sceneChangeTime, 0, 5);
    {
        std::string c;
        // Any word other than DEG24 selects slope 0; the preset survives only when the key is
        // missing.
        if (r.Cell("VMJ_SLOPE_MODE", &c)) s.vmj.slopeMode = c == "DEG24" ? 1 : 0;
    }
    r.Int("VMJ_SHIFT_PIXEL", &s.vmj.shiftPixel, 0, 4);
    r.Bool("VMJ_ERASE_L2", &s.vmj.erase[0]);
    r.Bool("VMJ_ERASE_L1", &s.vmj.erase[1]);
    r.Bool("VMJ_ERASE_M", &s.vmj.erase[2]);
    r.Bool("VMJ_ERASE_R1", &s.vmj.erase[3]);
    r.Bool("VMJ_ERASE_R2", &s.vmj.erase[4]);
    r.Int("VMJ_DEBUG_MODE", &s.vmj.debugMode, 0, 5);
    r.Float("NFV_DEPTH_FOCUS", &s.nfv.depthFocus, -10, 2000);
    r.Float("NFV_DEPTH_MAX", &s.nfv.depthMax, 0.01f, 2);
    r.Float("NFV_DEPTH_LEVEL", &s.nfv.depthLevel, 0.01f, 10);
    r.Int("NFV_CALC_LOOP", &s.nfv.calcLoop, 0, 5);
    r.Bool("NFV_ADJUST", &s.nfv.adjust);
    r.Float("NFV_LENS_SLANT", &s.nfv.lensSlant, -2, 2);
    r.Float("NFV_LENS_PITCH", &s.nfv.lensPitch, 0.8f, 1.2f);
    r.Float("NFV_LENS_SHIFTX", &s.nfv.lensShiftX, 0, 1);
    r.Float("NFV_LENS_FOCUS", &s.nfv.lensFocus, 0.8f, 1.2f);
    r.Int("NFV_DEBUG_MODE", &s.nfv.debugMode, 0, 10);
    r.Bool("USE_BACK_MARKER_SCALE", &s.sprite.useBackMarkerScale);
    r.Float("BACK_MARKER_RATIO", &s.sprite.backMarkerRatio, 0, 10);
    r.Float("BACK_MARKER_FUNCTION", &s.sprite.backMarkerFunction, 0.1f, 10);
    // A missing key does not stop the reading; the keys after it are still stored, and the failure
    // shows here.
    return !r.Missing();
}

bool ReadFile(const char* path, stSetting* out) {
    if (!path) return false;
    const clCSVObject csv(path);
    return csv.isOpen() && Read(csv, out);
}

std::string FloatText(float v) {
    std::ostringstream o;
    o << v;
    std::string t = o.str();
    // Zero prints as "0" without an e, so it returns here and the logarithm below never sees it.
    // Infinities and NaN return as the stream wrote them.
    if (t.find('e') == std::string::npos || !std::isfinite(v)) return t;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(v)))));
    // 0.00001234 has exponent -5 and so 10 decimals, giving 0.0000123400. 1234567 has exponent 6,
    // which would ask for -1 decimals; the floor of 0 prints 1234567.
    const int decimals = std::max(0, 5 - exponent);
    // The longest case is a negative number near 1.4e-45: 50 decimals, 53 characters, within the
    // buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

std::string Text(const stSetting& s) {
    std::string out = ",,,,,\nLabel,Param1,Param2,Param3,// Comment,\n";
    int k = 0;
    // Writes one whole row and steps to the next key, so each call must bring the value of the key
    // whose turn it is.
    auto line = [&](const std::string& value) {
        out += kKeys[k].key;
        out += ',';
        out += value;
        out += kKeys[k].suffix;
        out += '\n';
        ++k;
    };
    auto b = [](bool v) { return std::string(v ? "TRUE" : "FALSE"); };
    auto f = [](float v) { return FloatText(v); };
    auto i = [](int v) { return std::to_string(v); };
    const stParallaxParam& n = s.parallax[clMonitor3D::PARALLAX_NORMAL];
    const stParallaxParam& m = s.parallax[clMonitor3D::PARALLAX_MAX];
    line(b(s.use3D));
    line(SwitchKeyword(s.sw));
    line(TypeKeyword(s.type));
    line(b(s.flip));
    line(f(n.conf.monitorLength));
    line(f(n.conf.monitorWidth) + "," + f(n.conf.monitorHeight));
    // 3D-NORMAL first, then 3D-MAX, seven rows each in the order of ReadSetRest.
    for (const stParallaxParam* p : {&n, &m}) {
        line(f(p->conf.eyeWidth));
        line(f(p->conf.parallaxRatio));
        line(f(p->gameScreenLength));
        line(f(p->ratio2D));
        for (int l = 0; l < 3; ++l) line(f(p->layerRatio[l]));
    }
    line(f(s.mapSideSpace));
    line(f(s.mapTopSpace));
    line(f(s.mapBottomSpace));
    line(f(s.changeTime3D));
    line(f(s.sceneChangeTime));
    line(s.vmj.slopeMode == 1 ? "DEG24" : "DEG18");
    line(i(s.vmj.shiftPixel));
    // Index 0 to 4 is L2, L1, M, R1, R2, as Read assigns them.
    for (bool e : s.vmj.erase) line(b(e));
    line(i(s.vmj.debugMode));
    line(f(s.nfv.depthFocus));
    line(f(s.nfv.depthMax));
    line(f(s.nfv.depthLevel));
    line(i(s.nfv.calcLoop));
    line(b(s.nfv.adjust));
    line(f(s.nfv.lensSlant));
    line(f(s.nfv.lensPitch));
    line(f(s.nfv.lensShiftX));
    line(f(s.nfv.lensFocus));
    line(i(s.nfv.debugMode));
    line(b(s.sprite.useBackMarkerScale));
    line(f(s.sprite.backMarkerRatio));
    line(f(s.sprite.backMarkerFunction));
    return out;
}

bool WriteFile(const char* path, const std::string& text, std::string* error) {
    // Returns false so that a failing step can report and leave in one statement; error may be
    // null.
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!path || !*path) return fail("no path");
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    // Beside the target, so the rename stays within one directory.
    const std::string temp = std::string(path) + ".tmp";
    const int fd = io.open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return fail("cannot create " + temp + ": " + std::strerror(errno));
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // A short write goes on from the offset reached, and an interrupted one is tried again. A
        // return of 0 counts as failure, which keeps the loop from spinning.
        const ssize_t n = io.pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok = false;
    }
    std::string what = ok ? "" : "cannot write " + temp;
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (ok && io.fsync(fd) != 0) ok = false, what = "cannot sync " + temp;
    // Runs after a failed write too, so the descriptor is released; an earlier error message is
    // kept.
    if (io.close(fd) != 0 && ok) ok = false, what = "cannot close " + temp;
    if (ok && io.rename(temp, path) != 0) ok = false, what = "cannot rename " + temp + " to " + path;
    if (ok) return true;
    io.unlink(temp);
    return fail(what);
}

}  // namespace nsMonitor3DFile
