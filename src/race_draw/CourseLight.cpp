/*
 * Fills the light sets of clLightControl for a course from its CSV files and keeps the player's
 * lighting up to date during the race. Reset loads the player, map and object sets, the sun
 * vector, the lamps and the object light table; Update then blends the nearest lamps into player
 * light 1, and SetupPlayerLight turns player light 0 with the camera. Both start from separate
 * copies, m_playerDefault1 and m_player0Direction, because they overwrite the set. The Setup
 * methods make a set current and apply it, so they belong before drawing with it. Save writes
 * those copies back.
 */
#include "race_draw/CourseLight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Matrix.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/PointLightData.h"
#include "system/LightControl.h"

namespace {

// Indexed by course 1 to 4; entry 0 stands for no course and is not opened, as Reset skips the
// loading and Save returns first.
const char* const CSV_FILES[5] = {
    nullptr, "data/csv/race/light/light_chicago.csv", "data/csv/race/light/light_london.csv",
    "data/csv/race/light/light_sanfrancisco.csv", "data/csv/race/light/light_newyork.csv"};
const char* const LIGHTING_FILES[5] = {nullptr, "data/csv/break_object_light/chicago_lighting.csv",
                                       "data/csv/break_object_light/london_lighting.csv",
                                       "data/csv/break_object_light/sanfrancisco_lighting.csv",
                                       "data/csv/break_object_light/new_york_lighting.csv"};

enum { SET_PLAYER = 0, SET_MAP = 1, SET_OBJECT = 2 };

// File-wide tables shared by all clCourseLight objects: Reset of a course refills them, so
// pointers from GetObjectLightSettings then show the new values.
clCourseLight::stObjectLightSetting OBJECT_LIGHT_SETTING_CHICAGO[6];
clCourseLight::stObjectLightSetting OBJECT_LIGHT_SETTING_NEWYORK[20];

struct stObjectLightTable {
    clCourseLight::stObjectLightSetting* table;
    int count;
};
// Indexed by course. Only courses 1 and 4 have a table, and count must equal its array size, since
// loops and range checks rely on it.
const stObjectLightTable OBJECT_LIGHT_SETTING[5] = {{nullptr, 0},
                                                    {OBJECT_LIGHT_SETTING_CHICAGO, 6},
                                                    {nullptr, 0},
                                                    {nullptr, 0},
                                                    {OBJECT_LIGHT_SETTING_NEWYORK, 20}};

// Cell reads that never leave the sheet: a cell beyond its line reads empty.
bool HasCell(const clCSVObject& csv, int x, int y) {
    const clCSVObject::tdSheet& s = csv.getSheet();
    return y >= 0 && x >= 0 && static_cast<size_t>(y) < s.size() && static_cast<size_t>(x) < s[y].size();
}
float CellFloat(const clCSVObject& csv, int x, int y) {
    return HasCell(csv, x, y) ? csv.getCellFloat(static_cast<unsigned>(x), static_cast<unsigned>(y)) : 0.0f;
}
int CellInt(const clCSVObject& csv, int x, int y) {
    return HasCell(csv, x, y) ? csv.getCellInt(static_cast<unsigned>(x), static_cast<unsigned>(y)) : 0;
}

// The first line, from line y0 down (before line y1 when given), holding key
// in any cell; and its cell.
bool Find(const clCSVObject& csv, const std::string& key, int y0, int* x, int* y, int y1 = -1) {
    const clCSVObject::tdSheet& s = csv.getSheet();
    // y1 is exclusive, and -1 means to the sheet's end, so callers can pass a failed end marker's
    // -1 straight on. On failure x and y stay unset.
    const size_t end = y1 < 0 ? s.size() : std::min(s.size(), static_cast<size_t>(y1));
    for (size_t j = y0 < 0 ? 0 : static_cast<size_t>(y0); j < end; ++j)
        for (size_t i = 0; i < s[j].size(); ++i)
            if (s[j][i] == key) {
                *x = static_cast<int>(i);
                *y = static_cast<int>(j);
                return true;
            }
    return false;
}
int FindLine(const clCSVObject& csv, const std::string& key, int y0, int y1 = -1) {
    int x, y;
    return Find(csv, key, y0, &x, &y, y1) ? y : -1;
}

// A light block's lines: from its start marker to its end marker (the sheet's
// end when that is missing), so a key missing in one block is never taken
// from the next.
bool Block(const clCSVObject& csv, const char* name, int* start, int* end) {
    char mark[128];
    std::snprintf(mark, sizeof mark, "<<%s>>", name);
    *start = FindLine(csv, mark, 0);
    if (*start < 0) return false;
    std::snprintf(mark, sizeof mark, "<<end-%s>>", name);
    *end = FindLine(csv, mark, *start);
    return true;
}

// The three component columns: given ones kept, negative ones from "ParamN".
void Columns(const clCSVObject& csv, int from, const int in[3], int out[3]) {
    // Given 5, -1, -1, column 5 is kept and the other two are looked up under Param2 and Param3. A
    // title not found leaves -1, which callers must test before use.
    for (int k = 0; k < 3; ++k) {
        out[k] = in[k];
        int x, y;
        if (out[k] < 0 && Find(csv, "Param" + std::to_string(k + 1), from, &x, &y)) out[k] = x;
    }
}

// The order is tied to Part: index 0 to 3 picks ambient, diffuse, specular and position, so the
// direction is kept in the light's position field.
const char* const KEYS[4] = {"Ambient", "Diffuse", "Specular", "Direction"};
float* Part(clLight& l, int k) {
    return k == 0 ? l.ambient : k == 1 ? l.diffuse : k == 2 ? l.specular : l.position;
}
const float* Part(const clLight& l, int k) { return Part(const_cast<clLight&>(l), k); }

// The light-set table's records hold the colours diffuse, ambient, specular.
clLight FromControl(const clLightControl::stLight& s) {
    clLight l;
    for (int i = 0; i < 4; ++i) {
        l.diffuse[i] = s.color[0][i];
        l.ambient[i] = s.color[1][i];
        l.specular[i] = s.color[2][i];
        l.position[i] = s.position[i];
    }
    l.constantAttenuation = s.attenuation[0];
    l.linearAttenuation = s.attenuation[1];
    l.quadraticAttenuation = s.attenuation[2];
    return l;
}
void ToControl(const clLight& l, clLightControl::stLight& s) {
    for (int i = 0; i < 4; ++i) {
        s.color[0][i] = l.diffuse[i];
        s.color[1][i] = l.ambient[i];
        s.color[2][i] = l.specular[i];
        s.position[i] = l.position[i];
    }
    s.attenuation[0] = l.constantAttenuation;
    s.attenuation[1] = l.linearAttenuation;
    s.attenuation[2] = l.quadraticAttenuation;
}

clLightControl* Control() { return clLightControl::getInstance(); }

clLight GetLight(int set, int light) {
    clLightControl* c = Control();
    if (!c || light < 0 || light > 2) return clLight();
    return FromControl(c->getSet(set).light[light]);
}
void SetLight(int set, int light, const clLight& l) {
    if (clLightControl* c = Control())
        if (light >= 0 && light <= 2) ToControl(l, c->getSet(set).light[light]);
}
void SetEnable(int set, int light, bool on) {
    if (clLightControl* c = Control())
        if (light >= 0 && light <= 2) c->getSet(set).enable[light] = on ? 1 : 0;
}
void Setup(int set) {
    if (clLightControl* c = Control()) {
        c->setCurrent(set);
        c->setup();
    }
}

float Det(const float* a) {
    auto d3 = [](float a0, float a1, float a2, float b0, float b1, float b2, float c0, float c1, float c2) {
        return a0 * (b1 * c2 - b2 * c1) - a1 * (b0 * c2 - b2 * c0) + a2 * (b0 * c1 - b1 * c0);
    };
    // Expansion along the first row (elements 0, 4, 8, 12).
    return a[0] * d3(a[5], a[9], a[13], a[6], a[10], a[14], a[7], a[11], a[15]) -
           a[4] * d3(a[1], a[9], a[13], a[2], a[10], a[14], a[3], a[11], a[15]) +
           a[8] * d3(a[1], a[5], a[13], a[2], a[6], a[14], a[3], a[7], a[15]) -
           a[12] * d3(a[1], a[5], a[9], a[2], a[6], a[10], a[3], a[7], a[11]);
}

}  // namespace

// Returns 1 once the block exists, even if keys are missing in it; 0 leaves light untouched. The
// two unnamed numbers are ignored. Of each part the first three values are set, so alpha and the
// fourth position value stay as the caller gave them.
int LoadCSVLightData(clLight* light, const clCSVObject& csv, const char* name, int, int, int column1,
                     int column2, int column3) {
    int start, end;
    if (!light || !name || !Block(csv, name, &start, &end)) return 0;
    const int given[3] = {column1, column2, column3};
    int col[3];
    Columns(csv, start, given, col);
    for (int k = 0; k < 4; ++k) {
        const int y = FindLine(csv, KEYS[k], start, end);
        if (y < 0) continue;
        for (int c = 0; c < 3; ++c)
            if (col[c] >= 0 && HasCell(csv, col[c], y)) Part(*light, k)[c] = CellFloat(csv, col[c], y);
    }
    return 1;
}

// Changes the table in memory; Save writes the file afterwards. Values go into the cells
// LoadCSVLightData reads, found by the same block, key and column search.
int SaveCSVLightData(clCSVObject* csv, const clLight& light, const char* name, int, int, int column1,
                     int column2, int column3) {
    int start, end;
    if (!csv || !name || !Block(*csv, name, &start, &end)) return 0;
    const int given[3] = {column1, column2, column3};
    int col[3];
    Columns(*csv, start, given, col);
    for (int k = 0; k < 4; ++k) {
        const int y = FindLine(*csv, KEYS[k], start, end);
        if (y < 0) continue;
        for (int c = 0; c < 3; ++c) {
            if (col[c] < 0) continue;
            // Just enough for the longest float: sign, 39 digits, point, 6 decimals and the
            // closing zero make 48.
            char v[48];
            std::snprintf(v, sizeof v, "%f", static_cast<double>(Part(light, k)[c]));
            csv->setCell(v, static_cast<unsigned>(col[c]), static_cast<unsigned>(y));
        }
    }
    return 1;
}

// Glides value from the old lamp to the lamp id in twenty calls, so a changed lamp is not switched
// in one call. from holds the values at the start, t the progress from 0 to 1. Once id is current,
// value follows v directly.
void stPointLightFade::Step(int id, const float* v) {
    if (id == current) {
        t = 1;
        std::copy(v, v + VALUES, from);
        std::copy(v, v + VALUES, value);
    } else {
        float f = t >= 1 ? 0 : t;
        // A new target during a fade starts from the present blend with half the progress: at t
        // 0.6 it goes on from 0.3, and this call blends 0.35 of v with 0.65 of from.
        if (id != target) {
            f *= 0.5f;
            std::copy(value, value + VALUES, from);
        }
        f += 0.05f;
        // Twenty steps of 0.05 reach 1 within the float's rounding.
        if (f >= 0.9999f) {
            current = id;
            f = 1;
        }
        t = f;
        for (int i = 0; i < VALUES; ++i) value[i] = f >= 1 ? v[i] : v[i] * f + from[i] * (1 - f);
    }
    target = id;
}

clCourseLight::clCourseLight() = default;

clCourseLight::clCourseLight(int course) { Reset(course); }

// Switches lighting off in the render state and in every set, as the sets belong to clLightControl
// and would otherwise stay enabled.
clCourseLight::~clCourseLight() {
    m_pointLight.reset();
    clLightControl* c = Control();
    if (!c) return;
    if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    c->setCurrent(0);
    for (int s = 0; s < clLightControl::SET_COUNT; ++s) {
        clLightControl::stLightSet& set = c->getSet(s);
        set.lighting = 0;
        for (unsigned char& e : set.enable) e = 0;
    }
}

void clCourseLight::Reset(int course) {
    m_course = course < 0 ? 0 : (course > 4 ? 4 : course);
    clLightControl* ctl = Control();
    if (m_course == 0) m_pointLight.reset();
    if (m_course != 0) {
        const clCSVObjectManager* cache = clCSVObjectManager::getInstance();
        const clCSVObject* csv = cache ? cache->LoadObject(CSV_FILES[m_course]) : nullptr;
        if (csv && csv->isOpen() && ctl) {
            ctl->setCurrent(SET_PLAYER);
            int playerCols[3] = {-1, -1, -1};
            const int player = FindLine(*csv, "<<player>>", 0);
            if (player >= 0) {
                const int none[3] = {-1, -1, -1};
                Columns(*csv, player, none, playerCols);
                for (int i = 0; i < 2; ++i) {
                    clLight l;
                    LoadCSVLightData(&l, *csv, i == 0 ? "light0" : "light1", 0, 0, playerCols[0],
                                     playerCols[1], playerCols[2]);
                    SetLight(SET_PLAYER, i, l);
                    SetEnable(SET_PLAYER, i, true);
                    // Kept apart because SetupPlayerLight overwrites the light's position in the
                    // set.
                    if (i == 0) m_player0Direction = {l.position[0], l.position[1], l.position[2]};
                }
            }
            // Update blends lamps against this copy; the set's own light 1 will hold the last
            // blend.
            m_playerDefault1 = GetLight(SET_PLAYER, 1);
            ctl->getSet(SET_PLAYER).lighting = 1;
            ctl->setCurrent(SET_MAP);
            clLight map;
            LoadCSVLightData(&map, *csv, "map", 0, 0, -1, -1, -1);
            SetLight(SET_MAP, 0, map);
            SetEnable(SET_MAP, 0, true);
            ctl->getSet(SET_MAP).lighting = 1;
            const int other = FindLine(*csv, "<<other-param>>", 0);
            if (other >= 0) {
                const int none[3] = {-1, -1, -1};
                int col[3];
                Columns(*csv, other, none, col);
                const int y = FindLine(*csv, "SunVector", other);
                float* sun[3] = {&m_sun.x, &m_sun.y, &m_sun.z};
                for (int c = 0; y >= 0 && c < 3; ++c)
                    if (col[c] >= 0 && HasCell(*csv, col[c], y)) *sun[c] = CellFloat(*csv, col[c], y);
            }
        }
        m_pointLight = clPointLightData::Build(m_course);
        // Scaled to length 1, so (0, 3, 4) becomes (0, 0.6, 0.8); with a zero or non-finite length
        // the division would spoil the vector, so it is left as it is.
        const float len = std::sqrt(m_sun.x * m_sun.x + m_sun.y * m_sun.y + m_sun.z * m_sun.z);
        if (len != 0 && std::isfinite(len)) m_sun = {m_sun.x / len, m_sun.y / len, m_sun.z / len};
    }
    if (ctl) {
        ctl->setCurrent(SET_OBJECT);
        SetLight(SET_OBJECT, 0, GetLight(SET_MAP, 0));
        SetEnable(SET_OBJECT, 0, true);
        ctl->getSet(SET_OBJECT).lighting = 1;
    }
    const stObjectLightTable& t = OBJECT_LIGHT_SETTING[m_course];
    if (!t.table) return;
    // Cleared before loading, so no entry from an earlier load survives a missing or shorter file.
    // A range of -1 to -1 holds no point index from 0 up.
    for (int i = 0; i < t.count; ++i) {
        for (float& v : t.table[i].value) v = 0;
        t.table[i].start = t.table[i].end = -1;
    }
    const clCSVObjectManager* cache = clCSVObjectManager::getInstance();
    const clCSVObject* csv = cache ? cache->LoadObject(LIGHTING_FILES[m_course]) : nullptr;
    if (!csv || !csv->isOpen()) return;
    const int block = FindLine(*csv, "<<break_obj_lighting>>", 0);
    int x, first, R, y;
    if (block < 0 || !Find(*csv, "0_target_num", block, &x, &first) ||
        !Find(*csv, "R_target_buf", block, &R, &y))
        return;
    // A file with fewer entries leaves the rest cleared: lines past the
    // block's end would otherwise read as the range 0..0.
    int blockEnd = FindLine(*csv, "<<end_break_obj_lighting>>", block);
    if (blockEnd < 0) blockEnd = static_cast<int>(csv->getSheet().size());
    // first is the line of entry 0 and R the column of its first value; each entry takes one line,
    // with 16 values from R on, then start and end at R + 16 and R + 17.
    for (int i = 0; i < t.count && first + i < blockEnd; ++i) {
        stObjectLightSetting& s = t.table[i];
        for (int k = 0; k < 16; ++k) s.value[k] = CellFloat(*csv, R + k, first + i);
        s.start = CellInt(*csv, R + 16, first + i);
        s.end = CellInt(*csv, R + 17, first + i);
    }
}

// Turns light 0 with the camera: the direction is read along the axes of the inverted view matrix
// and stored in the set, then applied. The view matrix must be in place before the call. Without
// an invertible one inv stays zero, and so does the position.
void clCourseLight::SetupPlayerLight() const {
    clLightControl* c = Control();
    if (!c) return;
    c->setCurrent(SET_PLAYER);
    float inv[16] = {};
    if (const clMatrixStack* ms = clMatrixStack::getInstance()) {
        const clMatrix44f* view = ms->GetMatrix(MATRIX_VIEW);
        if (view && std::fabs(Det(view->m)) >= 1e-5f) {
            const clMatrix44f i = view->inverse();
            for (int k = 0; k < 16; ++k) inv[k] = i.m[k];
        }
    }
    float a[3][3];
    for (int col = 0; col < 3; ++col) {
        const float* v = inv + 4 * col;
        const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int r = 0; r < 3; ++r) a[col][r] = len > 0 ? v[r] / len : v[r];
    }
    const clVector3f& d = m_player0Direction;
    float* p = c->getSet(SET_PLAYER).light[0].position;
    // The third axis enters once more (d.z + 1), as the lights were tuned with it.
    for (int r = 0; r < 3; ++r) p[r] = a[0][r] * d.x + a[1][r] * d.y + a[2][r] * (d.z + 1);
    c->setup();
}

namespace {

// z is a squared distance: full weight up to 100 units (10000), none from 370000, about 608 units.
// Halfway, 190000 gives 0.5.
float Weight(float z) { return z <= 10000 ? 1.0f : 1.0f - std::min(1.0f, (z - 10000) / 360000); }

float Ground2(const clVector3f& p, const stVector3& q) {
    const float dx = q.x - p.x, dz = q.z - p.z;
    return dx * dx + dz * dz;
}

// Packs a lamp into the 15 values the fade works on: position at 0, diffuse at 3, ambient at 7,
// specular at 11. Update reads the blend back by these offsets.
void Values(float* v, const stVector3& pos, const float* diffuse, const float* ambient,
            const float* specular) {
    v[0] = pos.x, v[1] = pos.y, v[2] = pos.z;
    std::copy(diffuse, diffuse + 4, v + 3);
    std::copy(ambient, ambient + 4, v + 7);
    std::copy(specular, specular + 4, v + 11);
}

}  // namespace

// The two ends may come in either order, and a negative one leaves its side open: -1 and 50 match
// every point up to 50, -1 and -1 match all.
bool clPointLightInRange(int start, int end, int point) {
    const int lo = std::min(start, end), hi = std::max(start, end);
    return (lo < 0 || lo <= point) && (hi < 0 || point <= hi);
}

// Chooses the two nearest lamps in range, fades their values, mixes them by distance and blends
// the result over the default light 1. Without a line manager, lamps or light control nothing
// changes. Rates move per call, so the speed of the fades depends on how often it runs.
void clCourseLight::Update() {
    const clLineManager* line = clLineManager::getInstance();
    clLightControl* ctl = Control();
    if (!line || !m_pointLight || !ctl) return;
    int entry = 0;
    if (const clGame* game = clGame::getInstance())
        if (game->m_pcbId >= 0 && game->m_pcbId <= 10) entry = game->m_pcbId;
    const clLineManager::stPoint* rec = line->GetPointData(entry);
    const int c = rec->pointIndex;
    const clVector3f P = rec->pos;
    const int saved = ctl->getCurrent();
    ctl->setCurrent(SET_PLAYER);

    float d1 = 1e14f, d2 = 1e14f;
    int id1 = -1, id2 = -1;
    const clPointLightData& data = *m_pointLight;
    for (int g = 0; g < static_cast<int>(data.m_groups.size()); ++g) {
        const clPointLightData::stAreaData& a = data.m_groups[static_cast<size_t>(g)];
        if (c >= 0 && !clPointLightInRange(a.start, a.end, c)) continue;
        for (int k = 0; k < static_cast<int>(a.positions.size()); ++k) {
            const stVector3& q = a.positions[static_cast<size_t>(k)];
            const float dx = q.x - P.x, dy = q.y - P.y, dz = q.z - P.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Group in the upper bits, index in the lower 16: group 2, lamp 5 gives 131077. The
            // fade compares ids, so they must be unique, which holds up to 65536 lamps a group.
            const int id = (g << 16) | k;
            if (d < d1) {
                d2 = d1, id2 = id1;
                d1 = d, id1 = id;
            } else if (d < d2) {
                d2 = d, id2 = id;
            }
        }
    }
    if (id1 < 0) {
        m_pointLightRate = 0;
        SetLight(SET_PLAYER, 1, m_playerDefault1);
    } else {
        const float Z1 = Ground2(P, data.GetPos(id1));
        const float Z2 = Ground2(P, data.GetPos(id2));  // the origin without a second lamp
        const float w1 = Weight(Z1), w2 = Weight(Z2);
        const float target = std::min(1.0f, w1 + w2);
        // The rate moves at most 0.05 a call, so going from 0 to 1 takes about twenty calls.
        if (target - m_pointLightRate > 0.05f)
            m_pointLightRate += 0.05f;
        else if (target - m_pointLightRate < -0.05f)
            m_pointLightRate -= 0.05f;
        else
            m_pointLightRate = target;
        float v[stPointLightFade::VALUES];
        Values(v, data.GetPos(id1), data.GetDiffuse(id1), data.GetAmbient(id1), data.GetSpecular(id1));
        m_fade[0].Step(id1, v);
        const clLight& D = m_playerDefault1;
        // With one lamp alone, the default light takes the second place under id -1, so the second
        // fade still has values to glide to.
        if (id2 >= 0)
            Values(v, data.GetPos(id2), data.GetDiffuse(id2), data.GetAmbient(id2), data.GetSpecular(id2));
        else
            Values(v, stVector3{D.position[0], D.position[1], D.position[2]}, D.diffuse, D.ambient,
                   D.specular);
        m_fade[1].Step(id2, v);
        // Each lamp is weighted by the other's squared distance, so the nearer counts more: 10000
        // and 30000 give 0.75 and 0.25. Once w2 is 0 the first lamp stands alone; the sum test
        // avoids a division by zero.
        float B[stPointLightFade::VALUES];
        for (int i = 0; i < stPointLightFade::VALUES; ++i)
            B[i] = w2 > 0 && Z1 + Z2 > 0
                       ? m_fade[0].value[i] * Z2 / (Z1 + Z2) + m_fade[1].value[i] * Z1 / (Z1 + Z2)
                       : m_fade[0].value[i];
        clLight L = GetLight(SET_PLAYER, 1);
        // The lamp position becomes a direction from the car, so it can be blended with the
        // direction held in the default light's position.
        float dir[3] = {B[0] - P.x, B[1] - P.y, B[2] - P.z};
        const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        const float r = m_pointLightRate;
        for (int i = 0; i < 3; ++i) {
            if (len > 0) dir[i] /= len;
            L.position[i] = dir[i] * r + D.position[i] * (1 - r);
            // A lamp colour's alpha is its intensity.
            L.diffuse[i] = B[3 + i] * B[6] * r + D.diffuse[i] * (1 - r);
            L.ambient[i] = B[7 + i] * B[10] * r + D.ambient[i] * (1 - r);
            L.specular[i] = B[11 + i] * B[14] * r + D.specular[i] * (1 - r);
        }
        SetEnable(SET_PLAYER, 1, true);
        SetLight(SET_PLAYER, 1, L);
    }
    if (saved >= 0 && saved <= 3) ctl->setCurrent(saved);
}

void clCourseLight::SetupMapLight() const { Setup(SET_MAP); }
void clCourseLight::SetupObjectLight() const { Setup(SET_OBJECT); }

clLight clCourseLight::GetPlayerLight(int light) const { return GetLight(SET_PLAYER, light); }
clLight clCourseLight::GetMapLight(int light) const { return GetLight(SET_MAP, light); }
clLight clCourseLight::GetObjectLight(int light) const { return GetLight(SET_OBJECT, light); }

void clCourseLight::SetMapLight(int light, const clLight& l) { SetLight(SET_MAP, light, l); }

// Also renews the copies that SetupPlayerLight and Update start from; without that, their next
// call would undo the change.
void clCourseLight::SetPlayerLight(int light, const clLight& l) {
    if (light < 0 || light > 2) return;
    SetLight(SET_PLAYER, light, l);
    if (light == 0) m_player0Direction = {l.position[0], l.position[1], l.position[2]};
    if (light == 1) m_playerDefault1 = l;
}

// Copies a table entry into the object set but applies nothing; SetupObjectLight must follow. The
// 16 values are ambient, diffuse, specular and position, four each, and attenuation takes the
// defaults of clLight.
void clCourseLight::SetObjectLight(int light, int setting) const {
    const stObjectLightTable& t = OBJECT_LIGHT_SETTING[m_course];
    if (!t.table || setting < 0 || setting >= t.count || light < 0 || light > 2) return;
    const float* v = t.table[setting].value;
    clLight l;
    for (int i = 0; i < 4; ++i) {
        l.ambient[i] = v[i];
        l.diffuse[i] = v[4 + i];
        l.specular[i] = v[8 + i];
        l.position[i] = v[12 + i];
    }
    SetLight(SET_OBJECT, light, l);
}

void clCourseLight::SetPlayerLightEnable(int light, bool on) { SetEnable(SET_PLAYER, light, on); }
void clCourseLight::SetMapLightEnable(int light, bool on) { SetEnable(SET_MAP, light, on); }
void clCourseLight::SetObjectLightEnable(int light, bool on) { SetEnable(SET_OBJECT, light, on); }

// Finds the course point for the position and returns the first entry whose start to end, both
// included, holds it. The result can serve as setting for SetObjectLight, which ignores the -1 of
// a failed search.
int clCourseLight::GetSerchIndex(float x, float y, float z) const {
    const stObjectLightTable& t = OBJECT_LIGHT_SETTING[m_course];
    const clLineManager* line = clLineManager::getInstance();
    if (!t.table || !line) return -1;
    const int point = line->SearchPointAll(clVector3f(x, y, z));
    for (int i = 0; i < t.count; ++i)
        if (t.table[i].start <= point && point <= t.table[i].end) return i;
    return -1;
}

void clCourseLight::Save() {
    if (m_course < 1) return;
    clLightControl* c = Control();
    clCSVObject csv(CSV_FILES[m_course]);
    if (!csv.isOpen() || !c) return;
    const int saved = c->getCurrent();
    c->setCurrent(SET_PLAYER);
    const int player = FindLine(csv, "<<player>>", 0);
    if (player >= 0) {
        const int none[3] = {-1, -1, -1};
        int col[3];
        Columns(csv, player, none, col);
        // Direction and light 1 come from the separate copies: the set may hold the camera-turned
        // direction and a lamp blend, which must not reach the file.
        clLight l0 = GetLight(SET_PLAYER, 0);
        l0.position[0] = m_player0Direction.x;
        l0.position[1] = m_player0Direction.y;
        l0.position[2] = m_player0Direction.z;
        SaveCSVLightData(&csv, l0, "light0", 0, 0, col[0], col[1], col[2]);
        SaveCSVLightData(&csv, m_playerDefault1, "light1", 0, 0, col[0], col[1], col[2]);
    }
    c->setCurrent(SET_MAP);
    SaveCSVLightData(&csv, GetLight(SET_MAP, 0), "map", 0, 0, -1, -1, -1);
    csv.dumpFile(CSV_FILES[m_course]);
    c->setCurrent(saved);
}

// Takes the nearest course for a number outside 0 to 4. Courses without a table give null and
// count 0. The values are those of the last Reset for that course.
const clCourseLight::stObjectLightSetting* clCourseLight::GetObjectLightSettings(int course, int* count) {
    const stObjectLightTable& t = OBJECT_LIGHT_SETTING[course < 0 ? 0 : (course > 4 ? 4 : course)];
    if (count) *count = t.count;
    return t.table;
}
