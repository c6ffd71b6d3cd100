// clMap: the drawable city course of one race scene. The course is a list of
// model files named in the course's area CSV, which also splits the course
// line into areas, each with its own draw list (per-entry fog and reflection
// switches). Every frame the area holding the local player's course point is
// drawn; after the player's finish, the finish list instead. The map owns the
// sky dome and the city's moving objects too.
//
// clMapData: the per-course lookups of the map, the race scene and the bloom
// pass: course index, sky model path, ground-collision and drop-shadow tables.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "game/GameEnum.h"

class clCSVObject;
class clDrawObject;
class clMapOtherObject;
struct stGroundCollHeader;

class clMapData {
public:
    clMapData(enGameCourseId course, bool attract);
    ~clMapData();
    clMapData(const clMapData&) = delete;
    clMapData& operator=(const clMapData&) = delete;

    int GetCourseIndex() const;  // -1 or 0..3
    const char* GetSkyModelPath() const;  // "" for index -1
    stGroundCollHeader* GetGrdHeader() const;
    stGroundCollHeader* GetShadowGrdHeader() const;  // null for New York

private:
    struct stData {
        int index;
        bool attract;
    };
    stData* m_data;
};

class clMap {
public:
    struct stModelData {
        clDrawObject* model = nullptr;
        char name[64] = {};
        bool background = false;
    };
    struct stDrawData {
        int modelIndex;
        unsigned char fog;
        unsigned char reflection;
    };
    struct stSplitMap {
        int start = -1;
        int end = -1;
        std::vector<stDrawData> entries;
        int count = 0;
        char name[256] = {};
    };

    clMap(enGameCourseId course, bool attract);
    ~clMap();
    clMap(const clMap&) = delete;
    clMap& operator=(const clMap&) = delete;

    void Update();
    void DrawSkydoom();
    void Draw();
    void DrawArea(int row);
    void DrawSplitMap(const stSplitMap& list);

    int GetAreaIndex() const { return m_currentArea; }
    int GetAreaIndexMax() const { return m_areaCount; }
    const char* GetAreaName() const;
    const char* GetAreaName(int row) const;
    void SaveParam() {}

    int GetModelCount() const { return m_modelCount; }
    const stModelData& GetModel(int i) const { return m_models[static_cast<size_t>(i)]; }
    const stSplitMap& GetArea(int row) const { return m_areas[static_cast<size_t>(row)]; }
    const stSplitMap& GetFinishList() const { return m_finish; }
    clDrawObject* GetSkyModel() const { return m_sky.get(); }
    clMapOtherObject* GetOtherObject() const { return m_other.get(); }

    // Sees every model draw of the map with the switches in force, so that
    // tests and tools can check what a frame submits.
    using tdDrawObserver = void (*)(const clDrawObject* model, void* user);
    static void SetDrawObserver(tdDrawObserver observer, void* user);

    // The view matrix on the matrix stack at the last Draw of this race's map
    // (identity before the first, and again once the map is gone): the camera
    // of the scenery's objects while no effect hub keeps one.
    static const clMatrix44f& GetLastViewMatrix();

private:
    void Load(const clCSVObject& csv);
    void DrawList(const stSplitMap& list, bool fogOnEntry, unsigned long maskOnEntry);
    void DrawRow(int row);
    static void DrawModel(clDrawObject* model);

    int m_course;
    std::unique_ptr<clMapData> m_data;
    std::unique_ptr<clDrawObject> m_sky;
    std::unique_ptr<clMapOtherObject> m_other;
    int m_currentArea = -1;
    int m_modelCount = 0;
    int m_areaCount = 0;
    std::vector<stModelData> m_models;
    std::vector<stSplitMap> m_areas;
    stSplitMap m_finish;
};
