// clOtherCarManager: the background traffic of a city course. Up to 20 cars
// (and, in New York, 12 cars already on the road at the start) drive at a
// fixed speed per frame along the six polylines of the course's traffic line
// model. They appear ahead of the player by the course's wake table, which
// maps the player's course point to a point on the lines, and vanish behind
// the camera. Traffic is drawn only: no collision, no part in the race.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/GameEnum.h"
#include "race_draw/CarLightDrawManager.h"

class clDrawObject;
class clDrawPrimitives;

class clOtherCarManager {
public:
    enum { CAR_MAX = 20, START_CAR_MAX = 12, LINE_MAX = 6, MODEL_MAX = 6 };
    static constexpr float SPEED = 3.70370364f;  // 80 km/h at 60 frames per second, 0.1 m units

    struct stWakeData {
        int playerPoint;
        int linePoint;  // -1: no traffic in this stretch
        int unused;
    };
    struct stLineData {
        std::vector<clVector3f> points;  // model space of the line model
        int count = 0;
    };

    struct clOtherCar {
        const stLineData* line = nullptr;
        bool active = false;
        int model = 0;
        int point = 0;
        float speed = SPEED;
        clVector3f position;
        clMatrix44f matrix;
        float targetHeight = 0;
        bool snap = true;
        float pitch = 0, heading = 0, roll = 0;
        float scale[3] = {1, 1, 1};
        int age = 0;
        bool aligned = false;
        clOtherCarLightDrawHandle light;  // its head-light slot; kept when the slot is reused

        clOtherCar();
        // One frame along the line; false when the car left it (now inactive).
        bool Update();
    };

    explicit clOtherCarManager(enGameCourseId course);
    ~clOtherCarManager();
    clOtherCarManager(const clOtherCarManager&) = delete;
    clOtherCarManager& operator=(const clOtherCarManager&) = delete;

    void Update();
    void Draw();

    int GetModelCount() const { return m_modelCount; }
    int GetUseCount(int model) const { return m_useCount[model]; }
    const stLineData& GetLine(int i) const { return m_lines[i]; }
    const clOtherCar& GetCar(int i) const { return m_cars[i]; }
    const clOtherCar& GetStartCar(int i) const { return m_startCars[i]; }
    bool HasHeadLightNode(int model, int light) const { return m_headLights[model][light].found; }
    int GetStartCarCount() const { return static_cast<int>(m_startCars.size()); }
    int GetLineCooldown(int line) const { return m_lineCooldown[line]; }
    int GetGlobalCooldown() const { return m_globalCooldown; }
    // The compiled wake table of course 1..4 (none for other ids).
    static void GetWakeTable(int course, const stWakeData** rows, int* count);
    // The wake table's line point for a player point, -1 for none.
    int WakePoint(int playerPoint) const;

private:
    void Spawn(int c, int P);
    void Remove(clOtherCar& car);

    int m_index;  // course id - 1; -1 outside the four cities
    void HeadLights(clOtherCar& car);

    struct stHeadLightNode {
        bool found = false;
        clVector3f position;  // model space
    };
    static constexpr const char* HEAD_LIGHT_NAME[2] = {"HL_NULL_L1", "HL_NULL_R1"};

    int m_modelCount = 0;
    std::unique_ptr<clDrawPrimitives> m_models[MODEL_MAX];
    stHeadLightNode m_headLights[MODEL_MAX][2];
    int m_useCount[MODEL_MAX] = {};
    stLineData m_lines[LINE_MAX];
    int m_lineCooldown[LINE_MAX] = {};
    int m_globalCooldown = 0;
    int m_globalRange = 5;
    int m_lineRange = 15;
    std::vector<stWakeData> m_wake;
    clOtherCar m_cars[CAR_MAX];
    std::vector<clOtherCar> m_startCars;
    int m_frame = 0;
    bool m_disabled = true;
};
