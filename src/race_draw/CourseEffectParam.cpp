/*
 * Moves a course's effect settings between a CSV table and stCourseEffectParam. Find locates a
 * marked section and its value columns, and the small readers then look up a key's line inside
 * that section, so equal keys such as Enable stay apart. Reading overwrites the fields it finds
 * values for and collects problems in one report printed at the end. Writing runs the same lookups
 * on the unchanged table but puts the new text into a copy, from which the result is made.
 */
#include "race_draw/CourseEffectParam.h"

#include <cstdio>

#include "common/CSVObject.h"
#include "race_draw/EffectTable.h"

using nsEffectTable::stRange;

namespace {

const char* const kFiles[4] = {
    "data/csv/effect/map/map_effect_chicago.csv",
    "data/csv/effect/map/map_effect_london.csv",
    "data/csv/effect/map/map_effect_sanfrancisco.csv",
    "data/csv/effect/map/map_effect_newyork.csv",
};

// Columns stay -1 when the section or its title is missing; WriteCourseEffectParam skips such a
// cell.
struct stSection {
    stRange range;
    int column[3] = {-1, -1, -1};  // "Param" or "Param1".."Param3"
};

// With three set, the titles Param1 to Param3 are looked up for colours; single values in such a
// section sit in column[0], under Param1.
stSection Find(const clCSVObject& csv, const char* start, const char* end, bool three) {
    stSection s;
    s.range = nsEffectTable::Section(csv, start, end, nsEffectTable::Whole(csv));
    if (s.range.empty()) return s;
    if (three) {
        const char* titles[3] = {"Param1", "Param2", "Param3"};
        for (int i = 0; i < 3; ++i) s.column[i] = nsEffectTable::FindCell(csv, titles[i], s.range);
    } else {
        s.column[0] = nsEffectTable::FindCell(csv, "Param", s.range);
    }
    return s;
}

// Changes out only after a successful read; 1 gives true, 0 and negative values give false.
void Enable(const clCSVObject& csv, const stSection& s, bool* out, nsEffectTable::clReport* r) {
    int v = 0;
    if (nsEffectTable::ReadInt(csv, s.range, s.column[0], "Enable", &v, r)) *out = v > 0;
}

void Float(const clCSVObject& csv, const stSection& s, const char* key, float* out,
           nsEffectTable::clReport* r) {
    nsEffectTable::ReadFloat(csv, s.range, s.column[0], key, out, r);
}

// One key line holds the three components side by side, so the key stays the same and only the
// column moves.
void Colour(const clCSVObject& csv, const stSection& s, const char* key, clVector3f* out,
            nsEffectTable::clReport* r) {
    float* c[3] = {&out->x, &out->y, &out->z};
    for (int i = 0; i < 3; ++i) nsEffectTable::ReadFloat(csv, s.range, s.column[i], key, c[i], r);
}

// The next row block at or after `from`: its <<data>> line and its
// <<end-data>> line, the latter -1 when the block is not closed before the
// next <<data>> line or the section's end.
void NextBlock(const clCSVObject& csv, stRange section, int from, int* data, int* end) {
    *data = nsEffectTable::FindLine(csv, "<<data>>", section, from);
    *end = -1;
    if (*data < 0) return;
    const int close = nsEffectTable::FindLine(csv, "<<end-data>>", section, *data);
    const int next = nsEffectTable::FindLine(csv, "<<data>>", section, *data + 1);
    if (close >= 0 && (next < 0 || close < next)) *end = close;
}

void Rows(const clCSVObject& csv, const stSection& s, std::vector<stToneMapData>* rows,
          nsEffectTable::clReport* r) {
    int count = 0;
    // Counts the start markers first, closed or not, so rows can be sized once. The step past a
    // found marker keeps the search from finding it again forever.
    for (int y = s.range.first; y >= 0;) {
        y = nsEffectTable::FindLine(csv, "<<data>>", s.range, y);
        if (y < 0) break;
        ++count;
        ++y;
    }
    // Old rows are dropped, so a second read does not append; unclosed blocks remain as default
    // rows and the order of the file is kept.
    rows->assign(static_cast<size_t>(count), stToneMapData());
    int from = s.range.first;
    for (stToneMapData& row : *rows) {
        int data = -1, end = -1;
        NextBlock(csv, s.range, from, &data, &end);
        if (data < 0) break;
        if (end < 0) {
            // An unclosed block keeps its defaults; the next one starts after its marker.
            from = data + 1;
            continue;
        }
        from = end + 1;
        // The keys are searched within one block, so a key missing here is not taken from the next
        // row.
        const stRange b{data, end};
        const int col = s.column[0];
        nsEffectTable::ReadInt(csv, b, col, "StartPoint", &row.startPoint, r);
        nsEffectTable::ReadInt(csv, b, col, "EndPoint", &row.endPoint, r);
        nsEffectTable::ReadFloat(csv, b, col, "Rate", &row.rate, r);
        nsEffectTable::ReadFloat(csv, b, col, "InCounter", &row.inCounter, r);
        nsEffectTable::ReadFloat(csv, b, col, "OutCounter", &row.outCounter, r);
        nsEffectTable::ReadFloat(csv, b, col, "Bloom", &row.bloom, r);
        // The frame counts are integers in the file.
        int frames = 0;
        // Reading into an int first keeps the default when the read fails, as the field is
        // assigned only on success.
        if (nsEffectTable::ReadInt(csv, b, col, "FocusOut", &frames, r))
            row.focusOut = static_cast<float>(frames);
        if (nsEffectTable::ReadInt(csv, b, col, "FocusWait", &frames, r))
            row.focusWait = static_cast<float>(frames);
        if (nsEffectTable::ReadInt(csv, b, col, "FocusReverse", &frames, r))
            row.focusReverse = static_cast<float>(frames);
    }
}

}  // namespace

const char* CourseEffectFile(int course) { return course >= 1 && course <= 4 ? kFiles[course - 1] : nullptr; }

// A section that is absent or empty leaves its fields as the caller set them, so defaults must be
// in out before the call.
void ReadCourseEffectParam(const clCSVObject& csv, const char* file, stCourseEffectParam* out) {
    nsEffectTable::clReport report(file ? file : "effect settings");
    const stSection colour = Find(csv, "<<color-control>>", "<<end-color-control>>", false);
    if (!colour.range.empty()) {
        Enable(csv, colour, &out->useColorControl, &report);
        Float(csv, colour, "Gamma", &out->gamma, &report);
        Float(csv, colour, "Contrast", &out->contrast, &report);
    }
    const stSection fog = Find(csv, "<<fog>>", "<<end-fog>>", true);
    if (!fog.range.empty()) {
        Enable(csv, fog, &out->fogEnable, &report);
        Float(csv, fog, "Near", &out->fogNear, &report);
        Float(csv, fog, "Far", &out->fogFar, &report);
        Colour(csv, fog, "Color", &out->fogColor, &report);
    }
    const stSection bloom = Find(csv, "<<bloom>>", "<<end-bloom>>", true);
    if (!bloom.range.empty()) {
        Enable(csv, bloom, &out->bloomEnable, &report);
        Float(csv, bloom, "DispersionRev", &out->dispersionRev, &report);
        Float(csv, bloom, "DispersionSun", &out->dispersionSun, &report);
        Float(csv, bloom, "SkyMinRate", &out->skyMinRate, &report);
        Float(csv, bloom, "SkyMaxRate", &out->skyMaxRate, &report);
        Float(csv, bloom, "SkyAttenuation", &out->skyAttenuation, &report);
        Colour(csv, bloom, "SkyColor", &out->skyColor, &report);
        Float(csv, bloom, "BrightRate", &out->brightRate, &report);
    }
    const stSection tone = Find(csv, "<<tone-mapping>>", "<<end-tone-mapping>>", false);
    if (!tone.range.empty()) {
        Enable(csv, tone, &out->toneMapEnable, &report);
        Rows(csv, tone, &out->rows, &report);
    }
    report.Print();
}

// The passed object stays as it was; a caller that wants the changes on disk must store the
// returned text itself.
bool WriteCourseEffectParam(const clCSVObject& csv, const stCourseEffectParam& p, std::string* text) {
    if (!text || csv.getSheet().empty()) return false;
    clCSVObject::tdSheet sheet = csv.getSheet();
    // A key or column that was not found is passed over, so no new lines are made. format serves
    // the float case; integers are printed with a fixed %d.
    auto put = [&](const stSection& s, int column, const char* key, const char* format, double v,
                   bool isInt) {
        const int line = nsEffectTable::FindLine(csv, key, s.range);
        if (line < 0 || column < 0) return;
        // 64 characters hold the longest float in %f form: a sign, 39 digits, the point and 6
        // decimals make 47.
        char cell[64];
        if (isInt)
            std::snprintf(cell, sizeof cell, "%d", static_cast<int>(v));
        else
            std::snprintf(cell, sizeof cell, format, v);
        nsEffectTable::SetCell(sheet, line, column, cell);
    };
    auto f = [&](const stSection& s, int column, const char* key, float v) {
        put(s, column, key, "%f", v, false);
    };
    auto i = [&](const stSection& s, const char* key, bool v) {
        put(s, s.column[0], key, "%d", v ? 1 : 0, true);
    };
    const stSection colour = Find(csv, "<<color-control>>", "<<end-color-control>>", false);
    i(colour, "Enable", p.useColorControl);
    f(colour, colour.column[0], "Gamma", p.gamma);
    f(colour, colour.column[0], "Contrast", p.contrast);
    const stSection fog = Find(csv, "<<fog>>", "<<end-fog>>", true);
    i(fog, "Enable", p.fogEnable);
    f(fog, fog.column[0], "Near", p.fogNear);
    f(fog, fog.column[0], "Far", p.fogFar);
    // The components go to the columns Colour reads them from: x to Param1, y to Param2, z to
    // Param3.
    f(fog, fog.column[0], "Color", p.fogColor.x);
    f(fog, fog.column[1], "Color", p.fogColor.y);
    f(fog, fog.column[2], "Color", p.fogColor.z);
    const stSection bloom = Find(csv, "<<bloom>>", "<<end-bloom>>", true);
    i(bloom, "Enable", p.bloomEnable);
    f(bloom, bloom.column[0], "DispersionRev", p.dispersionRev);
    f(bloom, bloom.column[0], "DispersionSun", p.dispersionSun);
    f(bloom, bloom.column[0], "SkyMinRate", p.skyMinRate);
    f(bloom, bloom.column[0], "SkyMaxRate", p.skyMaxRate);
    f(bloom, bloom.column[0], "SkyAttenuation", p.skyAttenuation);
    f(bloom, bloom.column[0], "SkyColor", p.skyColor.x);
    f(bloom, bloom.column[1], "SkyColor", p.skyColor.y);
    f(bloom, bloom.column[2], "SkyColor", p.skyColor.z);
    f(bloom, bloom.column[0], "BrightRate", p.brightRate);
    const stSection tone = Find(csv, "<<tone-mapping>>", "<<end-tone-mapping>>", false);
    // Only the switch is written; the row blocks keep the text they had in the table.
    i(tone, "Enable", p.toneMapEnable);
    *text = nsEffectTable::TableText(sheet);
    return true;
}
