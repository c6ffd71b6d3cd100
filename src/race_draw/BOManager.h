// The breakable street objects of one race: reads the course's placement
// records (loaded into memory once at start-up), creates one object per
// record, tests which objects a car touches, runs their flights and draws
// them, most instanced (up to 20 copies per call) and batched by light.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/GameEnum.h"
#include "race_draw/BOBase.h"

class clCSVObject;
class clCourseLight;
class clDrawPrimitives;
class clDrawPrimitiveVBO;

class clBOManager {
public:
    enum { VBO_MAX_SIZE = 20, VBO_DRAW_STACK_MAX = 50, MODEL_ROWS = BO_MODEL_ROWS, DATA_SLOTS = 10 };

    struct stDrawStack {
        int32_t light = 0;
        int32_t count = 0;
        int32_t row = -1;
        clMatrix44f matrices[VBO_MAX_SIZE];
    };
    struct stDrawEntry {
        uint8_t role;  // 255 shared row, 1 intact row, 2 after-break row
        int32_t index;
    };

    // Start-up, once: reads the race and attract placement files of the four
    // courses into memory (slots 0 and 5 stay empty).
    static void Initialize();
    // The bytes kept for slot 0..9 (empty outside).
    static const std::vector<uint8_t>& ObjectData(int slot);
    // The model path of row 0..61 after "data/model/", or null.
    static const char* ModelPath(int row);

    clBOManager();
    ~clBOManager();
    clBOManager(const clBOManager&) = delete;
    clBOManager& operator=(const clBOManager&) = delete;

    void readEditorObject(const char* courseName, enGameCourseId course);
    void addObject(const stEditorObjectInfo& record, const clCSVObject& table);
    void Update();
    void DrawSetup();
    void Draw(const clCourseLight* light);
    void setupStageLight(const clCourseLight& light);

    void setObjPos(int i, clVector3f p);
    void setObjMat(int i, clMatrix44f m);
    int getModelNum(int i) const;
    clMatrix44f getObjMat(int i) const;
    void setBreakObjLightIndex(int i, int light);

    // For tests and tools.
    int GetObjectSlots() const { return static_cast<int>(m_objects.size()); }
    clBO_Base* GetObject(int i) const;
    int GetLastStack() const { return m_lastStack; }
    const stDrawStack& GetDrawStack(int i) const { return m_drawStacks[i]; }
    int GetSelfDrawCount() const { return m_selfDrawCount; }
    int GetSelfDraw(int k) const { return m_selfDrawList[k]; }

    std::vector<std::unique_ptr<clBO_Base>> m_objects;
    std::unique_ptr<clDrawPrimitives> m_primitives[MODEL_ROWS];
    std::unique_ptr<clDrawPrimitiveVBO> m_instances[MODEL_ROWS];
    std::vector<stDrawEntry> m_drawLists[MODEL_ROWS];
    std::vector<int32_t> m_selfDrawList;
    int32_t m_selfDrawCount = 0;
    std::vector<int32_t> m_objectPoints;
    std::vector<stEditorObjectInfo> m_records;
    std::vector<stDrawStack> m_drawStacks;
    int32_t m_lastStack = -1;

private:
    bool InWindow(int point, int P, int N) const;
    bool InView(const clBO_Base& o, const clVector3f& camPos, const clVector3f& back) const;
    void AddSelfDraw(int j);
    void ApplyLight(const clCourseLight& light, int index) const;
    bool m_ownSound = false, m_ownWater = false;
};
