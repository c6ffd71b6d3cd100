// clXclManager: the authored particle effects of a race scene. It owns every
// playing effect (clEffect) with its id, steps them once per frame and
// deletes those that finished, and draws them at the end of the scene's
// particle pass, the quads of consecutive effects with one batch key in one
// flush. It also owns the course's tables (effect list, placement, textures,
// preloaded files), the renderer's vertex buffer and the file loader.
//
// The race scene's effect hub creates it (main thread, GL current), calls
// loadResource(course), then each frame updateStageEffect and Update on the
// race fiber's thread, where no GL context is current: those two make no GL
// call. Draw and the destructor run on the main thread again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "common/Singleton.h"

class clEffect;
class clFileManager;
class clXclResource;
class clXclTexResource;
class clXclTableResource;
class clXclCourseResource;

class clXclManager : public teSingleton<clXclManager> {
public:
    // What the hub passes each race frame: the own car's course-line point (-1: none).
    struct RaceData {
        int32_t m_CoursePoint = -1;
    };
    struct stStartTrigger {
        int32_t point = 0;
        int32_t placementId = -1;  // -1: the first free entry, the end of the list
        int32_t effectId = 0;
        bool done = false;
    };
    enum { START_TRIGGERS = 32, DRAW_GROUPS = 32, VBO_VERTICES = 6000 };

    clXclManager();
    virtual ~clXclManager();
    clXclManager(const clXclManager&) = delete;
    clXclManager& operator=(const clXclManager&) = delete;

    bool Init();
    // Reads the course's tables and preloads its effect files and textures.
    int loadResource(unsigned course);
    void Update();
    void Draw();

    // An effect of row `index` of the effect list (0..255, else 0) or of a
    // path; it plays once something asks it to. 0 when it cannot be made.
    unsigned Request(int index);
    unsigned Request(const char* path);
    clEffect* getEffectObject(unsigned id) const;
    void setEffectTrans(unsigned id, float x, float y, float z);
    void setEffectRotate(unsigned id, float radians);

    int setTexture(const char* folder, const char* name);
    int getGLTextureId(const char* name) const;
    int leaveTexture(const char* name);
    // The texture-table slot of a particle's texture name field; -1 none.
    int getTextureSlot(const char* name, size_t size) const;

    void setupStageEffect();
    void updateStageEffect(RaceData& race);

    const std::list<clEffect*>& effects() const { return m_EffectList; }
    const clXclTableResource* table() const { return m_pTableResource; }
    const clXclCourseResource* course() const { return m_pCourseResource; }
    const clXclTexResource* textures() const { return m_pTexResource; }
    const clXclResource* files() const { return m_pFileResource; }

    std::list<clEffect*> m_EffectList;
    bool m_SetupPending = true;
    clXclResource* m_pFileResource = nullptr;
    clXclTexResource* m_pTexResource = nullptr;
    clXclTableResource* m_pTableResource = nullptr;
    clXclCourseResource* m_pCourseResource = nullptr;
    int32_t m_NextID = 1;
    uint32_t m_Course = 1;
    bool m_StageDisabled = false;
    int32_t m_CourseIndex = 0;
    stStartTrigger m_StartTrigger[START_TRIGGERS];
    int32_t m_DrawGroup[DRAW_GROUPS + 1] = {-1};

private:
    void Cleanup();
    unsigned add(clEffect* effect, int32_t placement);
    // The folder and base name of the effect a placement row names; false when none.
    bool effectOf(int32_t placeId, const char** folder, const char** base) const;
    void placeFromRow(clEffect* effect, int32_t placeId) const;
    void reportDamaged(const clEffect& effect, const char* path);

    std::unique_ptr<clFileManager> m_pOwnFiles;  // the loader, when this manager made it
    std::vector<uint32_t> m_Reported;            // loader ids of damaged files already named
};
