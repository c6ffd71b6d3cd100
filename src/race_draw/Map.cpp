/*
 * Loads a course's models and area lists from a CSV table and draws the list of the area the race
 * has reached, along with the sky and the other map objects. clMapData turns the course id into
 * paths and collision headers; Load fills m_models first, then the lists, which refer to models by
 * index. Update picks m_currentArea from the tracked line point, and Draw passes it down through
 * DrawRow, DrawList and DrawModel. The fog flag, shadow flag and material mask are shared with
 * other drawing, so DrawRow saves them and puts them back. The observer and the last view matrix
 * are shared by all maps.
 */
#include "race_draw/Map.h"

#include "race_draw/MapOtherObject.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "system/CreateHitData.h"

namespace {

const char* const DATA_CSV_FILE[4] = {
    "data/csv/map/area/map_chicago.csv",
    "data/csv/map/area/map_london.csv",
    "data/csv/map/area/map_san_francisco.csv",
    "data/csv/map/area/map_new_york.csv",
};
const char* const ATRACT_DATA_CSV_FILE[4] = {
    "data/csv/map/area/map_atract_chicago.csv",
    "data/csv/map/area/map_atract_london.csv",
    "data/csv/map/area/map_atract_san_francisco.csv",
    "data/csv/map/area/map_atract_new_york.csv",
};
const char* const MAP_DATA_LIST[4] = {
    "data/model/stage/chicago/chi_sky.bin",
    "data/model/stage/london/lon_sky.bin",
    "data/model/stage/sanfrancisco/san_sky.bin",
    "data/model/stage/newyork/ny_sky.bin",
};

// The material flags DrawList masks out for entries drawn without reflection.
constexpr unsigned long kReflectBits = clDrawMaterial::FLAG_REF | clDrawMaterial::FLAG_ENV;
// The mask holds the 32 material flag bits.
constexpr unsigned long kAllBits = 0xffffffffUL;

// Called with each model just before DrawModel draws it; null means no observer.
clMap::tdDrawObserver g_observer = nullptr;
void* g_observerUser = nullptr;
// Kept outside the class so that GetLastViewMatrix works without a map; the constructor and
// destructor reset it.
clMatrix44f g_lastView;

// A marker position in the sheet; line -1 when not found.
struct stCellPos {
    int line = -1;
    int column = -1;
};

// First line from `from` on that holds key in any cell.
stCellPos FindMarker(const clCSVObject& csv, const char* key, int from) {
    const clCSVObject::tdSheet& sheet = csv.getSheet();
    // A negative from is taken as 0, because casting it to size_t would give a huge start line and
    // find nothing.
    for (size_t y = from < 0 ? 0 : static_cast<size_t>(from); y < sheet.size(); ++y)
        for (size_t x = 0; x < sheet[y].size(); ++x)
            if (sheet[y][x] == key) return {static_cast<int>(y), static_cast<int>(x)};
    return {};
}

// The CSV reader's integer rule on a cell that may not exist (0 then).
int CellInt(const clCSVObject& csv, int x, int y) {
    const std::string& c = csv.getCellOrEmpty(x, y);
    if (c.empty()) return 0;
    return csv.getCellInt(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// Copies at most size - 1 characters and always ends the text. size must be at least 1, since size
// - 1 would wrap around at 0.
void CopyName(char* out, size_t size, const std::string& text) {
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void SetFog(clDrawManager* dm, bool on) {
    // Nothing is sent when the flag already agrees, so the GL switch is touched only on a change.
    // Without fixedFog only the flag moves.
    if (dm->fog == on) return;
    dm->fog = on;
    if (dm->fixedFog) {
        if (on)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
    }
}

}  // namespace

// ---- clMapData ----

clMapData::clMapData(enGameCourseId course, bool attract) : m_data(new stData) {
    // Ids are clamped to 0..4 and stored one lower: course 3 gives index 2, and course 0 gives -1,
    // meaning no course. The getters rely on this range when they index their tables.
    const int c = course < 0 ? 0 : (course > 4 ? 4 : static_cast<int>(course));
    m_data->index = c - 1;
    m_data->attract = attract;
}

clMapData::~clMapData() { delete m_data; }

int clMapData::GetCourseIndex() const { return m_data->index; }

const char* clMapData::GetSkyModelPath() const {
    return m_data->index < 0 ? "" : MAP_DATA_LIST[m_data->index];
}

stGroundCollHeader* clMapData::GetGrdHeader() const {
    switch (m_data->index) {
        case 0: return grd_chi_HIT;
        case 1: return grd_lon_HIT;
        case 2: return grd_san_HIT;
        case 3: return grd_ny_HIT;
        default: return nullptr;
    }
}

stGroundCollHeader* clMapData::GetShadowGrdHeader() const {
    switch (m_data->index) {
        case 0: return grd_chi_drop_shadow;
        // Only this course has a separate drop-shadow set for the attract mode.
        case 1: return m_data->attract ? grd_lon_dropshadow_at : grd_lon_drop_shadow;
        case 2: return grd_san_drop_shadow;
        // Index 3 ends up here as well as no course, so a caller must expect null even where
        // GetGrdHeader returns data.
        default: return nullptr;
    }
}

// ---- clMap ----

void clMap::SetDrawObserver(tdDrawObserver observer, void* user) {
    g_observer = observer;
    g_observerUser = user;
}

clMap::clMap(enGameCourseId course, bool attract)
    : m_course(course < 0 ? 0 : (course > 4 ? 4 : static_cast<int>(course))),
      m_data(new clMapData(course, attract)) {
    g_lastView = clMatrix44f();
    if (m_course != 0) {
        const char* path = (attract ? ATRACT_DATA_CSV_FILE : DATA_CSV_FILE)[m_course - 1];
        const clCSVObjectManager* cache = clCSVObjectManager::getInstance();
        const clCSVObject* csv = cache ? cache->LoadObject(path) : nullptr;
        // If the table is absent or not open, the map has no models or areas, but the sky and the
        // other objects are still made.
        if (csv && csv->isOpen()) Load(*csv);
    }
    m_sky.reset(new clDrawObject(m_data->GetSkyModelPath(), false, true, false, COURSE_BACKGROUND));
    for (clDrawMaterial* m : m_sky->materials) {
        // The sky writes no depth, so it cannot hide what is drawn after it.
        m->isDepthMask = false;
        m->isLighting = false;
    }
    // Must follow Load: data() points into the vector's storage, and resizing m_models later would
    // invalidate that pointer.
    m_other.reset(new clMapOtherObject(course, m_models.data(), m_modelCount));
}

clMap::~clMap() {
    // Goes first, because it was handed the models that the next line deletes.
    m_other.reset();
    for (stModelData& m : m_models) delete m.model;
    // The next race's traffic must not see this race's camera.
    g_lastView = clMatrix44f();
}

void clMap::Load(const clCSVObject& csv) {
    // Models. Without every marker the map has none, and then no areas either
    // (the draw lists could name nothing).
    const stCellPos dir = FindMarker(csv, "<<data-directory>>", 0);
    const stCellPos modelStart = FindMarker(csv, "<<model-data>>", 0);
    if (dir.line < 0 || modelStart.line < 0) return;
    const stCellPos modelEnd = FindMarker(csv, "<</model-data>>", modelStart.line + 1);
    if (modelEnd.line < 0) return;
    // The directory stands in the cell right below its marker.
    const std::string& prefix = csv.getCellOrEmpty(dir.column, dir.line + 1);
    const int count = modelEnd.line - modelStart.line - 1;
    m_modelCount = count > 0 ? count : 0;
    m_models.resize(static_cast<size_t>(m_modelCount));
    for (int k = 0; k < m_modelCount; ++k) {
        stModelData& m = m_models[static_cast<size_t>(k)];
        const std::string& name = csv.getCellOrEmpty(modelStart.column, modelStart.line + 1 + k);
        CopyName(m.name, sizeof m.name, name);
        // A name containing "bkg" marks a background model: it is loaded as COURSE_BACKGROUND, is
        // unlit, and has the shadow flag off while DrawList draws it.
        m.background = std::strstr(m.name, "bkg") != nullptr;
        char path[256];
        std::snprintf(path, sizeof path, "%s%s.bin", prefix.c_str(), m.name);
        // Owned by m_models and deleted in the destructor.
        m.model = new clDrawObject(path, false, true, false, m.background ? COURSE_BACKGROUND : COURSE_SCENERY);
        if (m.background)
            for (clDrawMaterial* mat : m.model->materials) mat->isLighting = false;
    }

    // Areas.
    const stCellPos splitStart = FindMarker(csv, "<<split-data>>", 0);
    if (splitStart.line < 0) return;
    const stCellPos splitEnd = FindMarker(csv, "<</split-data>>", splitStart.line + 1);
    if (splitEnd.line < 0) return;
    const int s = splitStart.column;
    std::vector<int> headers;
    // Headers are collected before any block is read, so m_areas gets its final size once and a
    // row number is the block's order in the table.
    for (stCellPos p = FindMarker(csv, "<<area>>", splitStart.line + 1); p.line >= 0 && p.line < splitEnd.line;
         p = FindMarker(csv, "<<area>>", p.line + 1))
        headers.push_back(p.line);
    m_areaCount = static_cast<int>(headers.size());
    m_areas.resize(headers.size());
    for (size_t a = 0; a < headers.size(); ++a) {
        const int h = headers[a];
        int end = FindMarker(csv, "<</area>>", h).line;
        // An unclosed block ends with the split section.
        if (end < 0 || end > splitEnd.line) end = splitEnd.line;
        const std::string& name = csv.getCellOrEmpty(s + 1, h);
        const bool finish = name.find("FINISH") != std::string::npos;
        // The finish block fills m_finish, and its own row in m_areas stays empty so that the rows
        // after it keep their numbers.
        stSplitMap& list = finish ? m_finish : m_areas[a];
        if (!finish) {
            CopyName(list.name, sizeof list.name, name);
            // The header line holds, from the section's column on, the marker, the name, and the
            // first and last line point of the area.
            list.start = CellInt(csv, s + 2, h);
            list.end = CellInt(csv, s + 3, h);
        }
        for (int y = h + 1; y < end; ++y) {
            const std::string& model = csv.getCellOrEmpty(s, y);
            if (model.empty()) continue;
            int index = -1;
            // The first model with this name wins. Names have to fit stModelData::name, since one
            // that CopyName shortened no longer equals the text here.
            for (int k = 0; k < m_modelCount && index < 0; ++k)
                if (model == m_models[static_cast<size_t>(k)].name) index = k;
            // A line naming no loaded model is dropped, so every stored modelIndex is valid for
            // DrawList.
            if (index < 0) continue;
            stDrawData d;
            d.modelIndex = index;
            d.fog = CellInt(csv, s + 1, y) != 0;
            // An empty cell means reflection on and only a 0 turns it off, whereas an empty fog
            // cell means off.
            d.reflection = csv.getCellOrEmpty(s + 2, y).empty() ? 1 : (CellInt(csv, s + 2, y) != 0);
            list.entries.push_back(d);
        }
        list.count = static_cast<int>(list.entries.size());
    }
}

void clMap::Update() {
    m_sky->update();
    m_other->Update();
    if (m_modelCount == 0) return;
    const clGame* game = clGame::getInstance();
    // After the finish the area and the models stand still, while the sky and the other objects,
    // updated above, go on.
    if (game && game->m_raceFinished) return;
    if (const clLineManager* line = clLineManager::getInstance()) {
        int entry = 0;
        // Without a game, or with an id outside 0..10, entry 0 is followed.
        if (game && game->m_pcbId >= 0 && game->m_pcbId <= 10) entry = game->m_pcbId;
        const int p = line->GetPointData(entry)->pointIndex;
        // An entry not tracked yet has point -1, which would match the
        // finish block's empty slot (-1..-1).
        for (int row = 0; p >= 0 && row < m_areaCount; ++row) {
            const stSplitMap& a = m_areas[static_cast<size_t>(row)];
            // Both ends count, and the first match wins: with areas 0..10 and 10..20, point 10
            // selects the first. If no area matches, the previous one stays current.
            if (a.start <= p && p <= a.end) {
                m_currentArea = row;
                break;
            }
        }
    }
    for (stModelData& m : m_models) m.model->update();
}

void clMap::DrawModel(clDrawObject* model) {
    if (g_observer) g_observer(model, g_observerUser);
    model->draw(true, true, true);
}

// The fog and mask on entry come in as arguments because the loop overwrites both. An entry can
// switch fog or reflection off but not on when the caller had it off.
void clMap::DrawList(const stSplitMap& list, bool fogOnEntry, unsigned long maskOnEntry) {
    clDrawManager* dm = clDrawManager::getInstance();
    for (const stDrawData& e : list.entries) {
        const stModelData& m = m_models[static_cast<size_t>(e.modelIndex)];
        if (dm) {
            dm->shadow = !m.background;
            SetFog(dm, e.fog && fogOnEntry);
        }
        // Reflection needs one of its bits in the caller's mask as well as the entry's own flag.
        // All other bits are set while the list draws, so the caller's mask has to be put back
        // after the loop.
        SetMaterialMask((maskOnEntry & kReflectBits) && e.reflection ? kAllBits : kAllBits & ~kReflectBits);
        DrawModel(m.model);
    }
    SetMaterialMask(maskOnEntry);
}

// Draws a list under the current fog and mask. Only the mask is restored here; the fog and shadow
// flags stay as the last entry left them.
void clMap::DrawSplitMap(const stSplitMap& list) {
    const clDrawManager* dm = clDrawManager::getInstance();
    DrawList(list, dm ? dm->fog : false, GetMaterialMask());
}

void clMap::DrawRow(int row) {
    clDrawManager* dm = clDrawManager::getInstance();
    const bool fog = dm ? dm->fog : false;
    const bool shadow = dm ? dm->shadow : false;
    const unsigned long mask = GetMaterialMask();
    if (m_modelCount > 0 && row >= 0) {
        const clGame* game = clGame::getInstance();
        // Once the race is finished the finish list replaces the area's, whatever row was asked
        // for.
        DrawList(game && game->m_raceFinished ? m_finish : m_areas[static_cast<size_t>(row)], fog, mask);
    }
    // Drawn even when the map has no models, and still before the saved state is put back.
    m_other->Draw();
    if (dm) {
        SetFog(dm, fog);
        dm->shadow = shadow;
    }
    SetMaterialMask(mask);
}

const clMatrix44f& clMap::GetLastViewMatrix() { return g_lastView; }

void clMap::Draw() {
    // Taken before drawing, so it is the camera of this frame; DrawArea leaves the recorded matrix
    // alone.
    if (const clMatrixStack* ms = clMatrixStack::getInstance()) g_lastView = *ms->GetMatrix(MATRIX_VIEW);
    DrawRow(m_currentArea);
}

void clMap::DrawArea(int row) {
    if (row < 0 || row >= m_areaCount - 1) return;
    DrawRow(row);
}

void clMap::DrawSkydoom() {
    clDrawManager* dm = clDrawManager::getInstance();
    const bool fog = dm ? dm->fog : false;
    const bool shadow = dm ? dm->shadow : false;
    clQVVIEW* view = clQVVIEW::active;
    // The far culling distance is raised so the sky is not dropped for being too far away; the old
    // value is kept for the reset below.
    const float far = view ? view->setCullFar(1e9f) : 0.0f;
    if (dm) {
        dm->shadow = false;
        dm->fog = !fog;  // forces the GL switch below when fog is in use
        SetFog(dm, false);
    }
    DrawModel(m_sky.get());
    if (view) view->setCullFar(far);
    if (dm) {
        // Setting the opposite value first makes SetFog see a change, so the saved state is sent
        // to the GL whichever it was.
        dm->fog = !fog;
        SetFog(dm, fog);
        dm->shadow = shadow;
    }
}

const char* clMap::GetAreaName() const {
    if (m_modelCount == 0 || m_currentArea < 0) return "unknwon";
    // The text lies inside m_areas, so the pointer is good only as long as this map exists.
    return m_areas[static_cast<size_t>(m_currentArea)].name;
}

const char* clMap::GetAreaName(int row) const {
    if (m_modelCount == 0 || row < 0 || row >= m_areaCount) return "unknown";
    return m_areas[static_cast<size_t>(row)].name;
}
