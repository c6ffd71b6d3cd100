/*
 * Places a course's breakable objects from a preloaded file, tests them against the cars and draws
 * them. Initialize has to fill the file buffers before a manager is constructed; the constructor
 * then creates the objects, loads only the models they use and enters each object in the draw list
 * of its model row. Every frame Update applies hits, moves the objects and lets DrawSetup sort the
 * visible ones into stacks of equal model and light. Draw renders those stacks, then the objects
 * on the self-draw list, which draw themselves. It also saves the camera that the next Update
 * culls with.
 */
#include "race_draw/BOManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "common/BreakObjectNames.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/GroundColl.h"
#include "draw/DrawManager.h"
#include "draw/DrawPrimitiveVBO.h"
#include "draw/DrawPrimitives.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/AttractState.h"
#include "race_draw/BOHydrant.h"
#include "race_draw/BOKinds.h"
#include "race_draw/BOPieceKinds.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ObjectSoundManager.h"
#include "system/LightControl.h"

namespace {

// Indexed by course id, so the order matters. Entry 0 has no file.
const char* const kCourseFile[5] = {nullptr, "chicago", "london", "sanfrancisco", "newyork"};
const char* const kTable = "data/csv/break_object/break_object.csv";
// The record count is the first four bytes, but the records start only after twelve.
constexpr std::size_t kHeader = 12, kRecord = sizeof(stEditorObjectInfo);

// Shared by successive managers, so the files are read once in Initialize and not for each race.
std::vector<uint8_t> l_object_data[clBOManager::DATA_SLOTS];


// Rows below BO_TYPE_NUM are the whole models, the rest the after-break ones. A row without a name
// stays empty, and ModelPath reports that as null.
struct stPaths {
    std::string row[BO_MODEL_ROWS];
    stPaths() {
        for (int r = 0; r < BO_TYPE_NUM; ++r) row[r] = std::string("effect/destroy_object/") + BOModelName(r) + ".bin";
        for (int r = BO_TYPE_NUM; r < BO_MODEL_ROWS; ++r)
            if (const char* n = BreakObjectAfterName(r)) row[r] = std::string("effect/break_object_after/") + n + ".bin";
    }
};
// Built on first use and never changed afterwards, so the pointers ModelPath hands out stay valid.
const stPaths& Paths() {
    static const stPaths p;
    return p;
}

int OwnEntry(const clGame* g) { return g && g->m_pcbId >= 0 && g->m_pcbId <= 10 ? g->m_pcbId : 0; }

bool Attract() {
    const clGame* g = clGame::getInstance();
    return g && g->m_attractDemo;
}

clVector3f Translation(const clMatrix44f& m) { return clVector3f(m[12], m[13], m[14]); }

}  // namespace

// Slots 0 to 4 are the race layouts and the next five the attract ones: slot 7 gives 7 % 5 = 2,
// hence atract_london.bin. A missing file leaves its slot empty, and the course then gets no
// objects.
void clBOManager::Initialize() {
    for (int i = 0; i < DATA_SLOTS; ++i) {
        l_object_data[i].clear();
        const char* name = kCourseFile[i % 5];
        if (!name) continue;
        const std::string path = std::string("data/editor/object_bin_file/ajust_game/") + (i < 5 ? "" : "atract_") + name + ".bin";
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        l_object_data[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

// A slot out of range yields a shared empty vector, so the returned reference can be used either
// way.
const std::vector<uint8_t>& clBOManager::ObjectData(int slot) {
    static const std::vector<uint8_t> none;
    return slot >= 0 && slot < DATA_SLOTS ? l_object_data[slot] : none;
}

const char* clBOManager::ModelPath(int row) {
    if (row < 0 || row >= BO_MODEL_ROWS || Paths().row[row].empty()) return nullptr;
    return Paths().row[row].c_str();
}

// Starts with 32 empty object slots, which remain if no layout can be read. The order below
// matters: objects first, then use counts, then models and lists sized by those counts, and last
// the list entries.
clBOManager::clBOManager() : m_objects(32), m_drawStacks(VBO_DRAW_STACK_MAX) {
    if (!clObjectSoundManager::getInstance()) {
        new clObjectSoundManager;
        // Remembers that this manager created the singleton, so the destructor deletes only what
        // it made.
        m_ownSound = true;
    }
    if (!clWaterSoundManager::getInstance()) {
        new clWaterSoundManager;
        m_ownWater = true;
    }
    const clGame* game = clGame::getInstance();
    const enGameCourseId course = game ? game->m_course : GAME_COURSE_NONE;
    if (course >= 0 && course <= 4) readEditorObject(kCourseFile[course], course);

    // Counts how many objects may need each model row. Three objects with row 3 and broken row 46
    // give 3 in both; an object whose broken row equals its own counts once.
    int uses[MODEL_ROWS] = {};
    for (const auto& o : m_objects) {
        if (!o) continue;
        const int r = o->GetModelIndex(), a = o->m_brokenModel;
        ++uses[r];
        if (a >= 0 && a < MODEL_ROWS && a != r) ++uses[a];
    }
    const clLineManager* line = clLineManager::getInstance();
    // One place per object is enough, because AddSelfDraw refuses duplicates.
    m_selfDrawList.assign(m_objects.size(), -1);
    // -1 means no known course point, which InWindow treats as always near.
    m_objectPoints.assign(m_objects.size(), -1);
    for (std::size_t j = 0; j < m_objects.size(); ++j)
        if (m_objects[j] && line) m_objectPoints[j] = line->SearchPointAll(Translation(m_objects[j]->m_matrix));
    m_selfDrawCount = 0;

    for (int r = 0; r < MODEL_ROWS; ++r) {
        if (!ModelPath(r) || uses[r] == 0) continue;
        const std::string path = std::string("data/model/") + ModelPath(r);
        m_primitives[r].reset(new clDrawPrimitives(path.c_str(), false, false));
        // An unusable model leaves its list empty, and its objects are put on the self-draw list
        // further down.
        if (m_primitives[r]->invalid) {
            m_primitives[r].reset();
            continue;
        }
        // Instancing is set up only where at least two objects share the model.
        if (uses[r] >= 2)
            m_instances[r].reset(new clDrawPrimitiveVBO(path.c_str(), std::min(uses[r], int(VBO_MAX_SIZE)), false, true, false));
        // The extra entry keeps index -1 and ends the scan in DrawSetup.
        m_drawLists[r].assign(static_cast<std::size_t>(uses[r]) + 1, stDrawEntry{255, -1});
    }
    auto take = [&](int row, int j, uint8_t role) {
        for (stDrawEntry& e : m_drawLists[row])
            if (e.index < 0) {
                e.index = j;
                e.role = role;
                return;
            }
    };
    // Role 255 marks an object with a single model, role 1 the whole model of an object that also
    // has a broken one, and role 2 that broken model. DrawSetup chooses between 1 and 2 by
    // BO_FLAG_BROKEN.
    for (std::size_t j = 0; j < m_objects.size(); ++j) {
        const clBO_Base* o = m_objects[j].get();
        if (!o) continue;
        const int r = o->m_type, a = o->m_brokenModel;
        if (!m_drawLists[r].empty())
            take(r, static_cast<int>(j), (a == -1 || a == r) ? 255 : 1);
        else
            AddSelfDraw(static_cast<int>(j));
        if (a >= 0 && a < MODEL_ROWS && a != r && !m_drawLists[a].empty()) take(a, static_cast<int>(j), 2);
    }
}

// The water manager goes first because it holds raw pointers to hydrants. The sound manager goes
// last because the hydrants' destructors still stop the water sound through it.
clBOManager::~clBOManager() {
    if (m_ownWater) delete clWaterSoundManager::getInstance();
    m_objects.clear();
    if (m_ownSound) delete clObjectSoundManager::getInstance();
}

void clBOManager::readEditorObject(const char* courseName, enGameCourseId course) {
    if (!courseName) return;
    // Attract layouts sit five slots after the race layout of the same course.
    const int slot = course + (Attract() ? 5 : 0);
    if (slot < 0 || slot >= DATA_SLOTS) return;
    const std::vector<uint8_t>& data = l_object_data[slot];
    if (data.size() < 4) return;
    int32_t count;
    std::memcpy(&count, data.data(), 4);
    if (count <= 0) return;
    // The count must fit the file before anything is sized by it: a damaged
    // or hostile count places nothing and keeps the empty slots.
    if (data.size() < kHeader || static_cast<uint64_t>(count) > (data.size() - kHeader) / kRecord) return;
    // Replaces the 32 default slots with exactly one per record, so addObject cannot run out while
    // the records are read.
    m_objects.clear();
    m_objects.resize(static_cast<std::size_t>(count));
    m_records.resize(static_cast<std::size_t>(count));
    std::memcpy(m_records.data(), data.data() + kHeader, kRecord * static_cast<std::size_t>(count));
    const clCSVObjectManager* cache = clCSVObjectManager::getInstance();
    // Without the cache or the file the objects are built from an empty table instead of being
    // left out.
    const clCSVObject* table = cache ? cache->LoadObject(kTable) : nullptr;
    const clCSVObject empty;
    for (const stEditorObjectInfo& r : m_records)
        if (r.type >= 0 && r.type <= BO_TYPE_NUM) addObject(r, table ? *table : empty);
}

// Takes the first empty slot, so an unplaced type leaves no gap: records of types 3, 5 and 9 put 3
// in slot 0 and 9 in slot 1, and slot 2 stays empty. Object indices therefore need not match
// record indices.
void clBOManager::addObject(const stEditorObjectInfo& record, const clCSVObject& table) {
    auto slot = std::find_if(m_objects.begin(), m_objects.end(), [](const std::unique_ptr<clBO_Base>& p) { return !p; });
    if (slot == m_objects.end()) return;
    clBO_Base* o = nullptr;
    switch (record.type) {
        case 0: o = new clBO_ArrowBoard(record, table); break;
        case 1: o = new clBO_Benti01(record, table); break;
        case 2: o = new clBO_Benti02(record, table); break;
        case 4: o = new clBO_BigCone(record, table); break;
        case 6: o = new clBO_BusStop(record, table); break;
        case 16: o = new clBO_Hanbai_01(record, table); break;
        case 17: o = new clBO_Hanbai_02(record, table); break;
        case 18: o = new clBO_Hanbai_03(record, table); break;
        case 19: o = new clBO_PlasticFence(record, table); break;
        case 3: o = new clBO_Bicycle(record, table); break;
        case 7: o = new clBO_BusStopSign(record, table); break;
        case 8: o = new clBO_CardBoard(record, table); break;
        case 9: o = new clBO_ConeSankaku(record, table); break;
        case 10: o = new clBO_Dust_Box01(record, table); break;
        case 11: o = new clBO_Dust_Box02(record, table); break;
        case 13: o = new clBO_Fence01(record, table); break;
        case 14: o = new clBO_Guard_Pipe(record, table); break;
        case 15: o = new clBO_GuidePost(record, table); break;
        case 20: o = new clBO_RoadWay_Sign01(record, table); break;
        case 21: o = new clBO_RoadWay_Sign02(record, table); break;
        case 22: o = new clBO_RoadWay_Sign03(record, table); break;
        case 23: o = new clBO_San_SBench(record, table); break;
        case 24: o = new clBO_San_SGPipe(record, table); break;
        case 25: o = new clBO_San_SGuard(record, table); break;
        case 26: o = new clBO_San_SPole(record, table); break;
        case 27: o = new clBO_San_SRoof(record, table); break;
        case 28: o = new clBO_Shruddery(record, table); break;
        case 29: o = new clBO_Syoukasen01(record, table); break;
        case 30: o = new clBO_Telephone_Room(record, table); break;
        default:
            if (record.type >= BO_TYPE_LETTER_FIRST && record.type < BO_TYPE_NUM)
                o = new clBO_Exclamation(record, table, record.type);
            // 5, 12 and 43 place nothing: the slot stays empty.
    }
    slot->reset(o);
}

// Compares course points, p for the object and P for the car, out of N on the lap. Near the car it
// accepts from 30 points below to 15 above. Larger gaps are taken as a wrap over the lap's end:
// with N = 200 and P = 195, p = 3 gives -192 + 200 = 8 and passes, while p = 8 gives 13 and does
// not.
bool clBOManager::InWindow(int p, int P, int N) const {
    if (p < 0) return true;
    const int d = p - P;
    if (std::abs(d) <= 30) return !(d > 15);
    return !(d + N > 10);
}

clBO_Base* clBOManager::GetObject(int i) const {
    return i >= 0 && i < static_cast<int>(m_objects.size()) ? m_objects[i].get() : nullptr;
}

// The linear search keeps each object on the list once; a second entry would draw it twice.
void clBOManager::AddSelfDraw(int j) {
    for (int k = 0; k < m_selfDrawCount; ++k)
        if (m_selfDrawList[k] == j) return;
    if (m_selfDrawCount < static_cast<int>(m_selfDrawList.size())) m_selfDrawList[m_selfDrawCount++] = j;
}

// Hits come before the object's own Update, so a struck object starts moving in the same frame.
// The water sound follows once the hydrants have released ended sprays, and DrawSetup comes last
// to collect the final matrices.
void clBOManager::Update() {
    clGame* game = clGame::getInstance();
    const clLineManager* line = clLineManager::getInstance();
    const int own = OwnEntry(game);
    const int P = line ? line->GetPointData(own)->pointIndex : 0;
    const int N = line ? static_cast<int>(line->m_pointCount) : 0;
    if (clObjectSoundManager* s = clObjectSoundManager::getInstance()) s->Update();
    // Cars hit objects until the race is over for this cabinet.
    const bool over = game && (game->m_raceFinished || game->m_timeUp ||
                               game->m_playState.eState == ek::EPlayState_TimeUp);
    for (std::size_t j = 0; j < m_objects.size(); ++j) {
        clBO_Base* o = m_objects[j].get();
        if (!o) continue;
        // Limits only the collision tests. o->Update() below still runs for objects outside the
        // window and after the race, so flights under way go on.
        if (game && !over && InWindow(m_objectPoints[j], P, N)) {
            for (int i = 0; i <= GAME_ENTRY_MAX; ++i) {
                if (game->m_player[i].m_kind == GAME_PLAYER_NONE) continue;
                // Other cars can knock over hydrants only; everything else reacts to this
                // cabinet's car alone.
                if (i != own && o->m_type != BO_TYPE_HYDRANT) continue;
                const ek::SInfoCarDisp* disp = game->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(i));
                const ek::SInfoCarHit* hit = game->m_carParam.GetSInfoCarHit(static_cast<enGameEntry>(i));
                if (!disp || !hit) continue;
                const clVector3f pos = Translation(disp->mBody);
                if (!o->CheckCollision1(pos, *hit) && !o->CheckCollision2(pos, *hit)) continue;
                // A velocity of length 100 or more is fast, 99.9 is slow. The flag must be set
                // before HitMoment, which picks model, box and sound by it.
                o->m_flags |= hit->vVelocity.calcLength() < 100.0f ? BO_FLAG_HIT_SLOW : BO_FLAG_HIT_FAST;
                o->m_hitEntry = i;
                o->HitMoment(disp->mBody, hit->vVelocity);
                const int r = o->m_type, a = o->m_brokenModel;
                // An object on the stacks changes to its broken row there, so it needs the
                // self-draw list only if that row has no draw list. One flagged BO_FLAG_SELF_DRAW
                // is skipped by DrawSetup and has to be added; if its own row had no list, the
                // constructor has already done so.
                if (!(o->m_flags & BO_FLAG_SELF_DRAW)) {
                    if (a >= 0 && (a >= MODEL_ROWS || m_drawLists[a].empty())) AddSelfDraw(static_cast<int>(j));
                } else if (!m_drawLists[r].empty()) {
                    AddSelfDraw(static_cast<int>(j));
                }
                // The first car that hits settles it; no other car is tested against this object
                // in this frame.
                break;
            }
        }
        o->Update();
    }
    if (clWaterSoundManager* w = clWaterSoundManager::getInstance()) w->Update();
    DrawSetup();
}

bool clBOManager::InView(const clBO_Base& o, const clVector3f& Q, const clVector3f& back) const {
    const clVector3f T = Translation(o.m_matrix);
    const float dx = T.x - Q.x, dy = T.y - Q.y;
    // The limit is 3000 units, squared to avoid a root, and is measured in x and y only, so height
    // does not count.
    if (dx * dx + dy * dy >= 9000000.0f) return false;
    clVector3f d = T - Q;
    d.normalize();
    // back points behind the camera, so -0.3 or less means the object lies within about 72.5
    // degrees of the view direction. An object straight ahead gives -1 and passes; one exactly to
    // the side gives 0 and is left out.
    return !(d.dot(back) > -0.3f);
}

// Rebuilds the stacks from nothing each frame. The camera is the one saved by the latest Draw, so
// culling here runs one drawn frame behind.
void clBOManager::DrawSetup() {
    const clMatrix44f& Qm = clBO_Base::sm_camera;
    const clVector3f Q = Translation(Qm);
    clVector3f back(Qm[8], Qm[9], Qm[10]);
    back.normalize();
    const clGame* game = clGame::getInstance();
    const clLineManager* line = clLineManager::getInstance();
    const int P = line ? line->GetPointData(OwnEntry(game))->pointIndex : 0;
    const int N = line ? static_cast<int>(line->m_pointCount) : 0;
    m_lastStack = -1;
    for (int r = 0; r < MODEL_ROWS; ++r) {
        const std::vector<stDrawEntry>& list = m_drawLists[r];
        if (list.empty() || list[0].index < 0) continue;
        for (const stDrawEntry& e : list) {
            // Entries are filled from the front, so the first free one ends the list.
            if (e.index < 0) break;
            const clBO_Base* o = m_objects[e.index].get();
            if (!o) continue;
            const bool broken = (o->m_flags & BO_FLAG_BROKEN) != 0;
            // Exactly one of an object's two entries passes: the whole model until it is hit and
            // broken, the broken one after that.
            const bool drawn = (o->m_flags & BO_FLAG_HIT) ? (e.role == 255 || (e.role == 1 && !broken) || (e.role == 2 && broken))
                                                         : e.role != 2;
            if (!drawn || !o->Visible() || !o->m_alive || (o->m_flags & BO_FLAG_SELF_DRAW)) continue;
            if (!InWindow(m_objectPoints[e.index], P, N) || !InView(*o, Q, back)) continue;
            stDrawStack* s = m_lastStack >= 0 ? &m_drawStacks[m_lastStack] : nullptr;
            // Only the latest stack is compared, so equal lights share a stack only when they
            // follow each other: lights 4, 5, 4 in one row make three stacks.
            if (!s || s->light != o->m_lightIndex || s->row != r || s->count >= VBO_MAX_SIZE) {
                // Out of stacks: the rest is not drawn this frame.
                if (m_lastStack + 1 >= VBO_DRAW_STACK_MAX) return;
                s = &m_drawStacks[++m_lastStack];
                s->light = o->m_lightIndex;
                s->count = 0;
                s->row = r;
            }
            s->matrices[s->count++] = o->m_matrix;
        }
    }
}

// An index of 0 or more selects a course object light, -2 the dimmed sun and -3 a fixed light; any
// other value gives the plain map light.
void clBOManager::ApplyLight(const clCourseLight& light, int index) const {
    if (index >= 0) {
        light.SetObjectLight(0, index);
        light.SetupObjectLight();
        return;
    }
    if (index != -2 && index != -3) {
        light.SetupMapLight();
        return;
    }
    light.SetupObjectLight();
    clLightControl* ctl = clLightControl::getInstance();
    if (!ctl) return;
    clLightControl::stLight& l = ctl->getSet(2).light[0];
    if (index == -2) {
        // In shade: the map sun, dimmed.
        const clLight map = light.GetMapLight(0);
        for (int i = 0; i < 4; ++i) {
            l.color[0][i] = map.diffuse[i];
            l.color[1][i] = map.ambient[i];
            l.color[2][i] = map.specular[i];
            l.position[i] = map.position[i];
        }
        l.attenuation[0] = map.constantAttenuation;
        l.attenuation[1] = map.linearAttenuation;
        l.attenuation[2] = map.quadraticAttenuation;
        // Overwrites red, green and blue after the full copy, so the fourth component keeps the
        // map's value. A map diffuse of 1.0 becomes 0.3, an ambient of 1.0 becomes 0.5, and
        // specular goes to zero.
        for (int i = 0; i < 3; ++i) {
            l.color[1][i] = map.ambient[i] * 0.5f;
            l.color[0][i] = map.diffuse[i] * 0.3f;
            l.color[2][i] = 0.0f;
        }
    } else {
        // The zero in the last place makes this a directional light, so the distance to the object
        // has no effect.
        const float pos[4] = {0, 0, 1, 0};
        for (int i = 0; i < 3; ++i) l.color[0][i] = l.color[1][i] = 1.5f, l.color[2][i] = 0.0f;
        for (int c = 0; c < 3; ++c) l.color[c][3] = 1.0f;
        std::memcpy(l.position, pos, sizeof pos);
        l.attenuation[0] = 1, l.attenuation[1] = 0, l.attenuation[2] = 0;
    }
    // The values were written into set 2, so that set has to be current before setup() is called.
    ctl->setCurrent(2);
    ctl->setup();
}

void clBOManager::Draw(const clCourseLight* light) {
    // The camera of this frame; the flights of the next frame aim at it.
    if (const clMatrixStack* ms = clMatrixStack::getInstance()) {
        const clMatrix44f inv = ms->GetMatrix(MATRIX_VIEW)->inverse();
        // Keeps the previous camera when the inverse has a zero here; for an ordinary view matrix
        // this element is 1.
        if (inv[15] != 0.0f) clBO_Base::sm_camera = inv;
    }
    const clMatrix44f& Qm = clBO_Base::sm_camera;
    const clVector3f Q = Translation(Qm);
    clVector3f back(Qm[8], Qm[9], Qm[10]);
    back.normalize();
    clDrawManager* dm = clDrawManager::getInstance();
    // Matches no index that setupStageLight gives out, so the first stack sets its light.
    int applied = -999;
    const clVector4f white(1, 1, 1, 1);
    for (int k = 0; k < std::min(m_lastStack + 1, int(VBO_DRAW_STACK_MAX)); ++k) {
        const stDrawStack& s = m_drawStacks[k];
        if (s.count <= 0) continue;
        if (light && s.light != applied) {
            ApplyLight(*light, s.light);
            applied = s.light;
        }
        const int n = std::min(s.count, int(VBO_MAX_SIZE));
        // A single matrix, or a row without an instance buffer, is drawn through the plain model.
        // The count fits the buffer because an object enters a row's list once and the buffer was
        // sized by the same uses.
        if (n > 1 && m_instances[s.row]) {
            for (int i = 0; i < n; ++i) m_instances[s.row]->setMatrix(i, s.matrices[i]);
            m_instances[s.row]->draw(false, n);
        } else if (m_primitives[s.row]) {
            m_primitives[s.row]->bind(false, false);
            for (int i = 0; i < n; ++i) m_primitives[s.row]->draw(s.matrices[i], white);
            m_primitives[s.row]->unbind();
        }
        // Called for each stack while its light is still set, before the next one can change it.
        if (dm) dm->drawAlphaMesh();
    }
    const clGame* game = clGame::getInstance();
    const clLineManager* line = clLineManager::getInstance();
    const int P = line ? line->GetPointData(OwnEntry(game))->pointIndex : 0;
    const int N = line ? static_cast<int>(line->m_pointCount) : 0;
    // The showcase's objects stand and fly wherever its recording puts them.
    const bool showcase = nsRaceDrawAttract::ProductDemo();
    // Forget the stacks' last light so that the first self-drawn object applies its own.
    applied = -999;
    for (int k = 0; k < m_selfDrawCount; ++k) {
        const int j = m_selfDrawList[k];
        clBO_Base* o = m_objects[j].get();
        if (!o || !o->Visible() || !o->m_alive) continue;
        // Objects flagged BO_FLAG_SELF_DRAW skip the view test on m_matrix and are drawn until
        // BO_FLAG_DONE; the others must pass it, except in the showcase.
        if (o->m_flags & BO_FLAG_SELF_DRAW) {
            if (o->m_flags & BO_FLAG_DONE) continue;
        } else if (!showcase && !InView(*o, Q, back)) {
            continue;
        }
        if (!showcase && !InWindow(m_objectPoints[j], P, N)) continue;
        if (light && o->m_lightIndex != applied) {
            // Comes before the light change, so alpha meshes left by the objects drawn so far do
            // not get the next object's light.
            if (dm) dm->drawAlphaMesh();
            ApplyLight(*light, o->m_lightIndex);
            applied = o->m_lightIndex;
        }
        o->Draw();
    }
    if (clRenderState* rs = clRenderState::getInstance()) rs->Setup();
}

// Gives each object the light index that ApplyLight reads. A course light found at its position
// wins; otherwise the ground within a height of 2.0 decides, where a hit not marked as nearest
// gives -2 for shade and everything else -1. It uses the positions at the time of the call, so a
// moved object keeps its index until this runs again.
void clBOManager::setupStageLight(const clCourseLight& light) {
    for (const auto& o : m_objects) {
        if (!o) continue;
        const clVector3f T = Translation(o->m_matrix);
        const int index = light.GetSerchIndex(T.x, T.y, T.z);
        if (index >= 0) {
            o->m_lightIndex = index;
            continue;
        }
        stVector3 p{T.x, T.y, T.z}, n{0, 1, 0};
        float y = 0;
        unsigned long attr = 0;
        bool nearest = false;
        const bool found = clGroundColl::chkPointHeightDifference(1, &p, 2.0f, &y, &n, &attr, &nearest);
        o->m_lightIndex = found && !nearest ? -2 : -1;
    }
}

void clBOManager::setObjPos(int i, clVector3f p) {
    clBO_Base* o = GetObject(i);
    if (!o) return;
    o->SetPos(p);
    // Its activity window follows it to its new course point.
    const clLineManager* line = clLineManager::getInstance();
    // An object without a course point keeps -1 and so stays active everywhere.
    if (line && static_cast<size_t>(i) < m_objectPoints.size() && m_objectPoints[static_cast<size_t>(i)] >= 0)
        m_objectPoints[static_cast<size_t>(i)] = line->SearchPointAll(Translation(o->m_matrix));
}
// Unlike setObjPos, this leaves the object's course point as it was.
void clBOManager::setObjMat(int i, clMatrix44f m) {
    if (clBO_Base* o = GetObject(i)) o->SetMat(m);
}
// Returns 0 for an empty slot, which is also the type of the arrow board; GetObject tells the two
// apart.
int clBOManager::getModelNum(int i) const {
    const clBO_Base* o = GetObject(i);
    return o ? o->m_type : 0;
}
clMatrix44f clBOManager::getObjMat(int i) const {
    const clBO_Base* o = GetObject(i);
    return o ? o->m_matrix : clMatrix44f();
}
// Holds until setupStageLight runs again and replaces the index.
void clBOManager::setBreakObjLightIndex(int i, int light) {
    if (clBO_Base* o = GetObject(i)) o->m_lightIndex = light;
}
