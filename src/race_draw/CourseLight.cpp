#include "race_draw/CourseLight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Matrix.h"
#include "game/LineManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/LightControl.h"

namespace {

const char* const CSV_FILES[5] = {
    nullptr, "data/csv/race/light/light_chicago.csv", "data/csv/race/light/light_london.csv",
    "data/csv/race/light/light_sanfrancisco.csv", "data/csv/race/light/light_newyork.csv"};
const char* const LIGHTING_FILES[5] = {nullptr, "data/csv/break_object_light/chicago_lighting.csv",
                                       "data/csv/break_object_light/london_lighting.csv",
                                       "data/csv/break_object_light/sanfrancisco_lighting.csv",
                                       "data/csv/break_object_light/new_york_lighting.csv"};

enum { SET_PLAYER = 0, SET_MAP = 1, SET_OBJECT = 2 };

clCourseLight::stObjectLightSetting OBJECT_LIGHT_SETTING_CHICAGO[6];
clCourseLight::stObjectLightSetting OBJECT_LIGHT_SETTING_NEWYORK[20];

struct stObjectLightTable {
    clCourseLight::stObjectLightSetting* table;
    int count;
};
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
    for (int k = 0; k < 3; ++k) {
        out[k] = in[k];
        int x, y;
        if (out[k] < 0 && Find(csv, "Param" + std::to_string(k + 1), from, &x, &y)) out[k] = x;
    }
}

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
            char v[48];
            std::snprintf(v, sizeof v, "%f", static_cast<double>(Part(light, k)[c]));
            csv->setCell(v, static_cast<unsigned>(col[c]), static_cast<unsigned>(y));
        }
    }
    return 1;
}

clCourseLight::clCourseLight() = default;

clCourseLight::clCourseLight(int course) { Reset(course); }

clCourseLight::~clCourseLight() {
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
                    if (i == 0) m_player0Direction = {l.position[0], l.position[1], l.position[2]};
                }
            }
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
    for (int i = 0; i < t.count && first + i < blockEnd; ++i) {
        stObjectLightSetting& s = t.table[i];
        for (int k = 0; k < 16; ++k) s.value[k] = CellFloat(*csv, R + k, first + i);
        s.start = CellInt(*csv, R + 16, first + i);
        s.end = CellInt(*csv, R + 17, first + i);
    }
}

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

void clCourseLight::SetupMapLight() const { Setup(SET_MAP); }
void clCourseLight::SetupObjectLight() const { Setup(SET_OBJECT); }

clLight clCourseLight::GetPlayerLight(int light) const { return GetLight(SET_PLAYER, light); }
clLight clCourseLight::GetMapLight(int light) const { return GetLight(SET_MAP, light); }
clLight clCourseLight::GetObjectLight(int light) const { return GetLight(SET_OBJECT, light); }

void clCourseLight::SetMapLight(int light, const clLight& l) { SetLight(SET_MAP, light, l); }

void clCourseLight::SetPlayerLight(int light, const clLight& l) {
    if (light < 0 || light > 2) return;
    SetLight(SET_PLAYER, light, l);
    if (light == 0) m_player0Direction = {l.position[0], l.position[1], l.position[2]};
    if (light == 1) m_playerDefault1 = l;
}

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

const clCourseLight::stObjectLightSetting* clCourseLight::GetObjectLightSettings(int course, int* count) {
    const stObjectLightTable& t = OBJECT_LIGHT_SETTING[course < 0 ? 0 : (course > 4 ? 4 : course)];
    if (count) *count = t.count;
    return t.table;
}
