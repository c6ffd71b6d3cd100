/*
 * Loads a course's effect files and textures, creates its placed effects, and steps and draws the
 * live ones each frame. loadResource comes before setupStageEffect, which turns placement ids into
 * file paths through the tables it fills. Listed effects belong to the manager: Update deletes the
 * finished ones and Cleanup the rest. Update also numbers the effects by batch key, and Draw walks
 * the same list in the same order to know where to flush the vertex buffer.
 */
#include "particle/XclManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/FrameRate.h"
#include "common/Log.h"
#include "file/FileManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "particle/Effect.h"
#include "particle/XclRender.h"
#include "particle/XclResource.h"

namespace {

// The course placement files by course id; the fourth name is spelt so.
struct stStageHaichi {
    int course;
    const char* path;
};
const stStageHaichi __gStageHaichiCsv[] = {{1, "data/xcl/chicago.csv"},
                                          {2, "data/xcl/london.csv"},
                                          {3, "data/xcl/sanfrancisco.csv"},
                                          {4, "data/xcl/newyoke.csv"},
                                          {-1, nullptr}};

// Time step of one frame: 30 frames per second give about 0.033 seconds. Without a rate object, or
// with a rate of 0 or less, 60 is used, so the division never meets 0.
float FrameSeconds() {
    const clFrameRate* rate = clFrameRate::getInstance();
    const int fps = rate ? rate->getFrameRate() : 60;
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

// Keys are compared by length and bytes, so they need no closing zero. A null key equals nothing,
// not even another null.
bool SameKey(const char* a, size_t na, const char* b, size_t nb) {
    return a && b && na == nb && std::memcmp(a, b, na) == 0;
}

}  // namespace

clXclManager::clXclManager() {
    for (stStartTrigger& t : m_StartTrigger) t = stStartTrigger();
    xclRender::createVBO(VBO_VERTICES);
    Init();
}

clXclManager::~clXclManager() {
    Cleanup();
    xclRender::cleanupVBO();
}

// Creates only what is missing, so a repeated call keeps the existing objects and a call after
// Cleanup builds them again.
bool clXclManager::Init() {
    if (!clFileManager::getInstance()) m_pOwnFiles.reset(new clFileManager);
    if (!m_pTableResource) m_pTableResource = new clXclTableResource;
    if (!m_pFileResource) m_pFileResource = new clXclResource;
    if (!m_pTexResource) m_pTexResource = new clXclTexResource;
    if (!m_pCourseResource) m_pCourseResource = new clXclCourseResource;
    return true;
}

void clXclManager::Cleanup() {
    for (clEffect* e : m_EffectList) delete e;
    m_EffectList.clear();
    delete m_pTexResource;
    m_pTexResource = nullptr;
    delete m_pFileResource;
    m_pFileResource = nullptr;
    delete m_pCourseResource;
    m_pCourseResource = nullptr;
    delete m_pTableResource;
    m_pTableResource = nullptr;
    m_pOwnFiles.reset();
}

bool clXclManager::effectOf(int32_t placeId, const char** folder, const char** base) const {
    if (!m_pCourseResource || !m_pTableResource) return false;
    const clXclTableResource::ResData* row = m_pTableResource->find(m_pCourseResource->getName(placeId));
    if (!row || !row->m_NamesFile) return false;
    *folder = row->m_EffectPath;
    *base = row->m_EffectName;
    return true;
}

int clXclManager::loadResource(unsigned course) {
    m_Course = course;
    int row = 0;
    while (__gStageHaichiCsv[row].course != -1 && __gStageHaichiCsv[row].course != static_cast<int>(course)) ++row;
    // The closing -1 row ends the search; an unknown course leaves m_CourseIndex and the loaded
    // tables as they were.
    if (__gStageHaichiCsv[row].course == -1) return 0;
    m_CourseIndex = row;
    if (m_pTableResource) m_pTableResource->loadResource("data/xcl/xcl_def.csv");
    if (m_pCourseResource) m_pCourseResource->loadResource(__gStageHaichiCsv[row].path);
    if (!m_pFileResource || !m_pCourseResource || m_pCourseResource->m_Count == 0) return 0;
    for (uint32_t i = 0; i < m_pCourseResource->m_Count; ++i) {
        const int32_t id = static_cast<int32_t>(i);
        if (!m_pCourseResource->find(id)) continue;  // an id gap places nothing
        const char* folder = nullptr;
        const char* base = nullptr;
        if (!effectOf(id, &folder, &base)) continue;
        char path[63];
        std::snprintf(path, sizeof path, "data/xcl/%s/%s.xclb", folder, base);
        m_pFileResource->setResource(path);
        if (m_pTexResource) {
            char list[63], dir[31];
            std::snprintf(list, sizeof list, "data/xcl/%s/%s.csv", folder, base);
            std::snprintf(dir, sizeof dir, "data/xcl/%s/", folder);
            m_pTexResource->loadResource(list, dir);
        }
    }
    return 0;
}

void clXclManager::reportDamaged(const clEffect& effect, const char* path) {
    if (effect.GetLoadError() == 0) return;
    const uint32_t id = effect.file().GetID();
    if (std::find(m_Reported.begin(), m_Reported.end(), id) != m_Reported.end()) return;
    m_Reported.push_back(id);
    nsLog::Error("xcl", "%s: damaged effect file, %s; it plays nothing", path ? path : "",
                 XCL_CheckName(effect.GetLoadError()));
}

// The list owns the effect from here on. A null effect, as a failed nothrow new leaves it, gives 0
// and uses up no id.
unsigned clXclManager::add(clEffect* effect, int32_t placement) {
    if (!effect) return 0;
    effect->m_ID = m_NextID++;
    effect->m_PlacementID = placement;
    m_EffectList.push_back(effect);
    return static_cast<unsigned>(effect->m_ID);
}

unsigned clXclManager::Request(int index) {
    // An index outside the table gives 0, but one past m_Count, or a row without a file, still
    // gets an effect, its path left as initialised.
    if (index < 0 || index >= nsXcl::kRows || !m_pTableResource) return 0;
    const clXclTableResource::ResData& row = m_pTableResource->m_Data[index];
    char path[256] = "";
    if (static_cast<uint32_t>(index) < m_pTableResource->m_Count && row.m_NamesFile)
        std::snprintf(path, sizeof path, "data/xcl/%s/%s.xclb", row.m_EffectPath, row.m_EffectName);
    clEffect* e = new (std::nothrow) clEffect(path);
    if (e) reportDamaged(*e, path);
    // Placement -1 matches no row: the stage timing leaves requested effects alone.
    return add(e, -1);
}

unsigned clXclManager::Request(const char* path) {
    clEffect* e = new (std::nothrow) clEffect(path);
    if (e) reportDamaged(*e, path);
    return add(e, -1);
}

// Gives null once Update has deleted the effect, so the setters below ignore the ids of finished
// effects.
clEffect* clXclManager::getEffectObject(unsigned id) const {
    for (clEffect* e : m_EffectList)
        if (static_cast<unsigned>(e->m_ID) == id) return e;
    return nullptr;
}

void clXclManager::setEffectTrans(unsigned id, float x, float y, float z) {
    if (clEffect* e = getEffectObject(id)) e->setBaseTrans(x, y, z);
}

void clXclManager::setEffectRotate(unsigned id, float radians) {
    if (clEffect* e = getEffectObject(id)) e->setBaseRotate(radians);
}

int clXclManager::setTexture(const char* folder, const char* name) {
    return m_pTexResource ? m_pTexResource->setTextureFileName(folder, name) : 0;
}

int clXclManager::getGLTextureId(const char* name) const {
    return m_pTexResource ? m_pTexResource->getGLTextureId(name) : -1;
}

int clXclManager::leaveTexture(const char* name) {
    return m_pTexResource ? m_pTexResource->leaveTexture(name) : 1;
}

int clXclManager::getTextureSlot(const char* name, size_t size) const {
    return m_pTexResource ? m_pTexResource->getTextureSlot(name, size) : -1;
}

void clXclManager::Update() {
    const float dt = FrameSeconds();
    const clMatrix44f identity;
    int group = 0, n = 0;
    bool haveKey = false;
    const char* key = nullptr;
    size_t keyLength = 0;
    for (auto it = m_EffectList.begin(); it != m_EffectList.end();) {
        clEffect* e = *it;
        e->SetWorldMatrix(identity);
        e->Exec(dt);
        // Deleted before its key is looked at, so a finished effect does not split a run of equal
        // keys and key never points into a deleted one.
        if (e->isFinish()) {
            delete e;
            it = m_EffectList.erase(it);
            continue;
        }
        size_t length = 0;
        const char* k = e->batchKey(&length);
        // Consecutive effects with equal keys share a group: keys A, A, B give 0, 0, 1. Behind an
        // effect without a key haveKey is false, so the next one stays in its group.
        if (haveKey && !SameKey(key, keyLength, k, length)) ++group;
        key = k;
        keyLength = length;
        haveKey = k != nullptr;
        // Only what Draw draws gets a group, so the flushes fall between the right effects.
        if (n < DRAW_GROUPS && e->m_Started && e->isPlaying()) m_DrawGroup[n++] = group;
        ++it;
    }
    // n can reach DRAW_GROUPS, so this end mark needs one element beyond the groups.
    m_DrawGroup[n] = -1;
}

void clXclManager::Draw() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    const clMatrix44f view = ms ? *ms->GetMatrix(MATRIX_VIEW) : clMatrix44f();
    clMatrix44f inverse;
    D3DXMatrixInverse(&inverse, nullptr, &view);
    // The translation row of the inverted view matrix is the camera's world position: a view that
    // only shifts by (0, 0, -5) gives (0, 0, 5).
    const clVector3f camera(inverse.m[12], inverse.m[13], inverse.m[14]);
    const clVector3f lookAt(0, 0, 0);
    if (rs) rs->Push();
    xclRender::beginVBO();
    int i = 0;
    for (clEffect* e : m_EffectList) {
        // Must be the same test as in Update, because i pairs drawn effects with m_DrawGroup by
        // order alone; an effect skipped in just one of them would shift all later pairs.
        if (!e->m_Started || !e->isPlaying()) continue;
        e->Draw(camera, lookAt, view);
        if (i < DRAW_GROUPS && m_DrawGroup[i] != -1) {
            // Groups 0, 0, 1, -1 flush after the second and the third effect; the end mark differs
            // from any group, so the last listed group is flushed too.
            if (m_DrawGroup[i] != m_DrawGroup[i + 1]) xclRender::drawVBO();
            ++i;
        }
    }
    if (rs) rs->Pop();
    xclRender::endVBO();
}

void clXclManager::placeFromRow(clEffect* effect, int32_t placeId) const {
    float x = 0, y = 0, z = 0, r = 0;
    m_pCourseResource->getPos(placeId, &x, &y, &z);
    m_pCourseResource->getRotate(placeId, &r);
    effect->setBaseTrans(x, y, z);
    effect->setBaseRotate(r);
}

void clXclManager::setupStageEffect() {
    // Reset before the early return, so triggers of an earlier course do not survive even when
    // this one places nothing.
    for (stStartTrigger& t : m_StartTrigger) t = stStartTrigger();
    if (!m_pCourseResource || !m_pFileResource || !m_pTexResource || m_pCourseResource->m_Count == 0) return;
    int triggers = 0;
    for (uint32_t j = 0; j < m_pCourseResource->m_Count; ++j) {
        const int32_t id = static_cast<int32_t>(j);
        if (!m_pCourseResource->find(id)) continue;  // an id gap: no effect
        const char* folder = nullptr;
        const char* base = nullptr;
        char path[64] = "";
        if (effectOf(id, &folder, &base)) std::snprintf(path, sizeof path, "data/xcl/%s/%s.xclb", folder, base);
        uint32_t type = 0, point = 0;
        m_pCourseResource->getStartTimming(id, &type, &point);
        clEffect* e = new (std::nothrow) clEffect(path);
        if (!e) continue;
        reportDamaged(*e, path);
        // add hands out m_ID, which the trigger below stores, so it has to come first.
        add(e, id);
        placeFromRow(e, id);
        // Type 1 is asked to play at once and type 2 is entered as a trigger with its point. Other
        // types, and type 2 once START_TRIGGERS are taken, are listed without either.
        if (type == 1) {
            e->requestPlaying();
        } else if (type == 2 && triggers < START_TRIGGERS) {
            stStartTrigger& t = m_StartTrigger[triggers++];
            t.point = static_cast<int32_t>(point);
            t.placementId = id;
            t.effectId = e->m_ID;
            t.done = false;
        }
    }
}
