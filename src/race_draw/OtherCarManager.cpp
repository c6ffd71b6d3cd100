/*
 * Loads the course's traffic polylines and car models, then moves, retires, spawns and draws cars
 * along them. The constructor fills the line, light and wake data once; Update then steps the live
 * cars, sets their head lights and last tries to place one new car where the wake table points.
 * Cars hold a pointer into the manager's line array but only an index for their model. Use counts
 * per model join the two halves: placing and retiring a car change them, and Draw skips a model
 * whose count is zero.
 */
#include "race_draw/OtherCarManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "common/FastMath.h"
#include "common/Random.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/DrawPrimitives.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/Map.h"

namespace {

// London loads all six models and the other cities just the first four, so the order decides which
// cars they can show.
const char* const MODEL_PATH_LIST[6] = {
    "data/model/car/othercar/ot_l.bin",  "data/model/car/othercar/ot_m1.bin", "data/model/car/othercar/ot_m2.bin",
    "data/model/car/othercar/ot_m3.bin", "data/model/car/othercar/ot_lm.bin", "data/model/car/othercar/ot_ll.bin",
};
const char* const MODEL_DATA[4] = {
    "data/model/stage/chicago_other/othercar_line.bin",
    "data/model/stage/london_other/othercar_line.bin",
    "data/model/stage/sanfrancisco_other/othercar_line.bin",
    "data/model/stage/newyork_other/othercar_line.bin",
};
// Group g holds the points named by prefix g and a number from 1, so the first point of Line_A is
// a_1. Both arrays must keep the same order.
const char* const GROUP_DATA[6] = {"Line_A", "Line_B", "Line_C", "Line_D", "Line_E", "Line_F"};
const char* const PREFIX_DATA[6] = {"a_", "b_", "c_", "d_", "e_", "f_"};

using stWake = clOtherCarManager::stWakeData;
// Rows must ascend by playerPoint, because WakePoint takes the first match from the end and
// divides by the gap between neighbours.
const stWake WAKE_CHICAGO[] = {{20, 205, 0},  {30, 197, 0},  {35, 193, 0}, {45, 130, 0}, {64, 105, 0},
                               {77, 64, 0},   {90, 23, 0},   {101, 5, 0},  {107, -1, 0}, {270, 123, 0},
                               {288, 123, 0}, {294, 108, 0}, {302, 97, 0}, {309, 74, 0}, {316, 51, 0},
                               {323, 30, 0},  {332, 7, 0},   {340, 0, 0},  {343, 0, 0},  {352, -1, 0}};
const stWake WAKE_LONDON[] = {{95, 32, 0},  {104, 31, 0}, {110, 26, 0}, {113, 16, 0},
                              {117, 1, 0},  {120, 1, 0},  {125, -1, 0}};
const stWake WAKE_SAN_FRANCISCO[] = {{90, 91, 0},  {106, 91, 0}, {116, 72, 0},
                                     {126, 50, 0}, {134, 26, 0}, {141, -1, 0}};
const stWake WAKE_NEW_YORK[] = {{1, 10, 0},    {5, -1, 0},   {78, 66, 0},  {84, 54, 0},  {85, 7, 0},
                                {90, 44, 0},   {95, 29, 0},  {102, 7, 0},  {105, -1, 0}, {168, 99, 0},
                                {181, 25, 0},  {191, 92, 0}, {194, 85, 0}, {199, 67, 0}, {200, 69, 0},
                                {203, 50, 0},  {206, 30, 0}, {209, 25, 0}, {210, 20, 0}};

const int START_LINE[12] = {0, 1, 2, 3, 1, 2, 0, 1, 2, 3, 1, 2};
const int START_POINT[12] = {46, 53, 42, 49, 50, 43, 35, 38, 40, 30, 31, 33};

inline float fcos(float a) { return fsin(a + 3.14159265f * 0.5f); }

clCarLightDrawManager* Lights() {
    clEffectManager* hub = clEffectManager::getInstance();
    return hub ? hub->GetCarLightDrawManager() : nullptr;
}

clOtherCarLightDrawHandle NewLight() {
    clCarLightDrawManager* m = Lights();
    return m ? m->CreateOtherCarLight() : clOtherCarLightDrawHandle();
}

// Falls back to entry 0 when there is no game or its id lies outside 0 to 10.
int OwnEntry() {
    const clGame* game = clGame::getInstance();
    return game && game->m_pcbId >= 0 && game->m_pcbId <= 10 ? game->m_pcbId : 0;
}

}  // namespace

// ---- clOtherCar ----

clOtherCarManager::clOtherCar::clOtherCar() {
    matrix[12] = matrix[13] = matrix[14] = -1000.0f;
}

// The car heads for point + 1. The matrix is written last because it needs the new position and
// angles.
bool clOtherCarManager::clOtherCar::Update() {
    // Cars are placed at height 0 with the line's height in targetHeight. Taking it over before
    // the direction is computed keeps the first step from pointing upward.
    if (snap) {
        position.y = targetHeight;
        snap = false;
    }
    const int count = line ? line->count : 0;
    if (point + 1 >= count) {
        active = false;
        return false;
    }
    const clVector3f d = line->points[static_cast<size_t>(point + 1)] - position;
    const float dist = d.calcLength();
    clVector3f F = d;
    F.normalize();

    const float sh = fsin(heading), ch = fcos(heading);
    const float xz = std::sqrt(d.x * d.x + d.z * d.z);
    // One minus the cosine of the angle between heading and the way to go: 0 when aligned, 1 at a
    // right angle, 2 when opposite. With heading 0 and the next point along +x it is 1, cut to
    // 0.1, or to 0.03 once age exceeds 40.
    const float a = xz > 0 ? 1.0f - (sh * d.x + ch * d.z) / xz : 0.0f;
    const float turn = std::min(a, age > 40 ? 0.03f : 0.1f);
    // The sign of this cross product gives the shorter way round; in the example above it is
    // positive, so heading grows toward +x.
    if (d.x * ch - sh * d.z < 0)
        heading -= turn;
    else
        heading += turn;
    pitch = -F.y;

    float s = speed;
    // Ends the step exactly on the point, so the car does not overshoot a bend; the rest of the
    // frame's travel is dropped. With 2 units left it moves 2, not 3.7.
    if (speed >= dist) {
        s = dist;
        point += 1;
        if (point + 1 >= count) active = false;
    }
    position += F * s;

    if (!aligned) ++age;
    // Start cars, and spawned cars for their first 40 updates, face straight along the segment.
    // That gives heading time to turn from 0 before the matrix depends on it.
    if (aligned || age <= 40) {
        clVector3f x, y;
        x.cross(clVector3f(0, 1, 0), F).normalize();
        y.cross(F, x).normalize();
        const clVector3f* cols[3] = {&x, &y, &F};
        for (int c = 0; c < 3; ++c) {
            matrix[4 * c] = cols[c]->x;
            matrix[4 * c + 1] = cols[c]->y;
            matrix[4 * c + 2] = cols[c]->z;
            matrix[4 * c + 3] = 0;
        }
    } else {
        const float sp = fsin(pitch), cp = fcos(pitch), sy = fsin(heading), cy = fcos(heading), sr = fsin(roll),
                    cr = fcos(roll);
        const float Rz[3][3] = {{cr, -sr, 0}, {sr, cr, 0}, {0, 0, 1}};
        const float Ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
        const float Rx[3][3] = {{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}};
        float t[3][3], R[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t[i][j] = Ry[i][0] * Rx[0][j] + Ry[i][1] * Rx[1][j] + Ry[i][2] * Rx[2][j];
        // R is Rz * Ry * Rx, so pitch applies first, then heading, then roll.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) R[i][j] = Rz[i][0] * t[0][j] + Rz[i][1] * t[1][j] + Rz[i][2] * t[2][j];
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) matrix[4 * c + r] = R[r][c] * scale[c];
            matrix[4 * c + 3] = 0;
        }
    }
    matrix[12] = position.x;
    // Only the drawn matrix is lifted; position stays on the line, so the offset neither builds up
    // nor tilts the next direction.
    matrix[13] = position.y + 0.5f;
    matrix[14] = position.z;
    matrix[15] = 1;
    return active;
}

// ---- clOtherCarManager ----

clOtherCarManager::clOtherCarManager(enGameCourseId course)
    : m_index(course >= 1 && course <= 4 ? static_cast<int>(course) - 1 : -1) {
    if (m_index < 0) return;  // no traffic outside the four cities
    m_modelCount = m_index == 1 ? 6 : 4;
    for (int i = 0; i < m_modelCount; ++i) {
        m_models[i].reset(new clDrawPrimitives(MODEL_PATH_LIST[i], true, false));
        // A second, temporary load that gives access to the named nodes; only the light positions
        // outlive this pass of the loop.
        const clDrawObject model(MODEL_PATH_LIST[i], false, true, false, COURSE_NONE);
        for (int l = 0; l < 2; ++l)
            if (const clDrawNode* n = model.getNamedNode2(HEAD_LIGHT_NAME[l])) {
                m_headLights[i][l].found = true;
                n->getModelPosition(&m_headLights[i][l].position);
            }
    }

    {
        clDrawObject lines(MODEL_DATA[m_index], false, true, false, COURSE_NONE);
        for (int g = 0; g < LINE_MAX; ++g) {
            const clDrawNode* group = lines.getNamedNode(GROUP_DATA[g]);
            if (!group) continue;
            stLineData& l = m_lines[g];
            // The child count sets the length, but points are looked up by name, so the order of
            // the children does not matter. A missing name leaves a default point in its place.
            l.count = static_cast<int>(group->children.size());
            l.points.resize(static_cast<size_t>(l.count));
            for (int j = 0; j < l.count; ++j) {
                char name[32];
                std::snprintf(name, sizeof name, "%s%d", PREFIX_DATA[g], j + 1);
                if (const clDrawNode* n = lines.getNamedNode(name)) n->getModelPosition(&l.points[static_cast<size_t>(j)]);
            }
        }
    }

    const stWakeData* rows = nullptr;
    int rowCount = 0;
    GetWakeTable(course, &rows, &rowCount);
    m_wake.assign(rows, rows + rowCount);

    for (clOtherCar& car : m_cars) car.light = NewLight();
    if (m_index == 3) {
        m_startCars.resize(START_CAR_MAX);
        for (int i = 0; i < START_CAR_MAX; ++i) {
            clOtherCar& car = m_startCars[static_cast<size_t>(i)];
            car.light = NewLight();
            car.model = Rand::Get(0, m_modelCount);
            car.aligned = true;
            const stLineData& l = m_lines[START_LINE[i]];
            if (l.count == 0) continue;
            car.active = true;
            car.line = &l;
            // Point 46 on a line of 40 points becomes 39, the last one, and such a car retires at
            // its first Update.
            car.point = std::max(0, std::min(START_POINT[i], l.count - 1));
            const clVector3f& p = l.points[static_cast<size_t>(car.point)];
            car.position = clVector3f(p.x, 0, p.z);
            car.targetHeight = p.y;
            ++m_useCount[car.model];
        }
    }
    m_disabled = false;
}

clOtherCarManager::~clOtherCarManager() {
    // The handles go back through the light manager, so nothing is released here once the effect
    // manager is gone.
    if (clCarLightDrawManager* m = Lights()) {
        for (clOtherCar& car : m_cars) m->ReleaseOtherCarLight(&car.light);
        for (clOtherCar& car : m_startCars) m->ReleaseOtherCarLight(&car.light);
    }
}

constexpr const char* clOtherCarManager::HEAD_LIGHT_NAME[2];

void clOtherCarManager::HeadLights(clOtherCar& car) {
    const bool valid = car.active && car.model >= 0 && car.model < m_modelCount && m_models[car.model];
    for (int l = 0; l < 2; ++l) {
        // Model 0 merely gives a valid reference for an unused slot. Its light is still switched
        // off, so a retired car leaves none burning.
        const stHeadLightNode& n = m_headLights[valid ? car.model : 0][l];
        const bool on = valid && n.found;
        car.light.SetHeadlightNodeFlag(l, on);
        if (!on) continue;
        clMatrix44f m = car.matrix;
        const clVector3f& p = n.position;
        // Moves the node from model to world space and keeps the car's axes. With unrotated axes,
        // a car at (100, 0, 50) and a node at (5, 2, 20) give (105, 2, 70).
        m[12] = car.matrix[0] * p.x + car.matrix[4] * p.y + car.matrix[8] * p.z + car.matrix[12];
        m[13] = car.matrix[1] * p.x + car.matrix[5] * p.y + car.matrix[9] * p.z + car.matrix[13];
        m[14] = car.matrix[2] * p.x + car.matrix[6] * p.y + car.matrix[10] * p.z + car.matrix[14];
        car.light.SetHeadlightMatrix(l, m);
    }
}

void clOtherCarManager::GetWakeTable(int course, const stWakeData** rows, int* count) {
    *rows = nullptr;
    *count = 0;
    switch (course) {
        case 1: *rows = WAKE_CHICAGO; *count = static_cast<int>(std::size(WAKE_CHICAGO)); break;
        case 2: *rows = WAKE_LONDON; *count = static_cast<int>(std::size(WAKE_LONDON)); break;
        case 3: *rows = WAKE_SAN_FRANCISCO; *count = static_cast<int>(std::size(WAKE_SAN_FRANCISCO)); break;
        case 4: *rows = WAKE_NEW_YORK; *count = static_cast<int>(std::size(WAKE_NEW_YORK)); break;
        default: break;
    }
}

// Finds the last row at or before P and interpolates toward the next one. In Chicago, P = 25 lies
// halfway between {20, 205} and {30, 197} and gives 201. If the next row is -1 the value is held,
// so P = 105 gives 5. Before the first row there is no traffic; after the last, its value stays in
// force.
int clOtherCarManager::WakePoint(int P) const {
    for (size_t r = m_wake.size(); r-- > 0;) {
        const stWakeData& row = m_wake[r];
        if (row.playerPoint > P) continue;
        int c = row.linePoint;
        if (c < 0) return -1;
        if (r + 1 < m_wake.size() && m_wake[r + 1].linePoint >= 0) {
            const stWakeData& next = m_wake[r + 1];
            c = static_cast<int>(c + static_cast<float>(next.linePoint - c) * static_cast<float>(P - row.playerPoint) /
                                         static_cast<float>(next.playerPoint - row.playerPoint));
        }
        return c;
    }
    return -1;
}

void clOtherCarManager::Remove(clOtherCar& car) {
    car.active = false;
    if (m_useCount[car.model] > 0) --m_useCount[car.model];
}

void clOtherCarManager::Update() {
    const clLineManager* lineManager = clLineManager::getInstance();
    if (m_index < 0 || m_disabled || !lineManager) return;
    ++m_frame;
    const int entry = OwnEntry();
    const int P = lineManager->GetPointData(entry)->pointIndex;
    const int c = WakePoint(P);

    if (m_globalCooldown > 0) --m_globalCooldown;
    for (int& cd : m_lineCooldown)
        if (cd > 0) --cd;

    // The camera of the last map pass stands in for the effect hub's.
    const clMatrix44f Q = clMap::GetLastViewMatrix().inverse();
    const clGame* game = clGame::getInstance();
    if (!game) return;
    const ek::SInfoCarDisp* own = game->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(entry));
    if (!own || !game->m_carParam.m_dispValid[entry]) return;
    // The translation of an inverted view matrix is the camera's position in the world.
    const clVector3f camera(Q[12], Q[13], Q[14]);
    const clVector3f ownPos(own->mBody[12], own->mBody[13], own->mBody[14]);

    for (clOtherCar& car : m_startCars) {
        if (!car.active) continue;
        if (!car.Update()) {
            if (m_useCount[car.model] > 0) --m_useCount[car.model];
            continue;
        }
        // Resetting the counter inside the loop lets just one car go per frame: the others now see
        // 800, and the next frame's increment makes it 801 again.
        if (m_frame > 800) {
            Remove(car);
            m_frame = 800;
        }
    }

    clVector3f u = camera - ownPos;
    u.normalize();
    for (clOtherCar& car : m_cars) {
        if (!car.active) continue;
        if (!car.Update()) {
            if (m_useCount[car.model] > 0) --m_useCount[car.model];
            continue;
        }
        clVector3f v = camera - car.position;
        const float len = v.calcLength();
        v.normalize();
        // u points from the player's car to the camera. With the camera 50 units behind the
        // player, a car 1200 behind gives an opposite v of length 1150 and is removed; one 500
        // behind stays until it is farther off.
        if (v.x * u.x + v.z * u.z <= 0 && len > 1000.0f) Remove(car);
    }

    // Head lights at night, on New York only.
    if (m_index == 3) {
        for (clOtherCar& car : m_cars) HeadLights(car);
        for (clOtherCar& car : m_startCars) HeadLights(car);
    }

    // Spawning comes after the stepping, so a new car gets its first real matrix in the next
    // frame.
    if (c >= 0 && m_globalCooldown == 0) Spawn(c, P);
}

// Takes the first free slot and the first line off cooldown among those allowed at P; does nothing
// if either is lacking.
void clOtherCarManager::Spawn(int c, int P) {
    clOtherCar* car = nullptr;
    for (clOtherCar& k : m_cars)
        if (!k.active) {
            car = &k;
            break;
        }
    if (!car) return;

    int order[6];
    int n = 0;
    auto add = [&](int from, int to) {
        for (int i = from; i <= to; ++i) order[n++] = i;
    };
    switch (m_index) {
        case 0: (P < 35 || P > 110) ? add(4, 5) : add(0, 3); break;
        case 1: add(0, 0); break;
        case 2: add(0, 5); break;
        default: (P < 70 || P > 110) ? add(0, 3) : add(4, 5); break;
    }
    int lineIndex = -1;
    for (int i = 0; i < n && lineIndex < 0; ++i)
        if (m_lineCooldown[order[i]] == 0) lineIndex = order[i];
    if (lineIndex < 0) return;

    int model = Rand::Get(0, m_modelCount);
    if (m_index == 1 && model == 3) model = 5;
    if (m_index == 0 && lineIndex == 0 && model == 0) model = Rand::Get(1, m_modelCount);
    const stLineData& l = m_lines[lineIndex];
    if (l.count > 0) {
        // A reused slot starts as a new car, so it does not keep the last
        // car's heading or climb from height 0 to its line.
        const clOtherCarLightDrawHandle light = car->light;
        *car = clOtherCar();
        car->light = light;
        car->active = true;
        car->line = &l;
        car->point = std::min(c, l.count - 1);
        car->model = model;
        const clVector3f& p = l.points[static_cast<size_t>(car->point)];
        car->position = clVector3f(p.x, 0, p.z);
        car->targetHeight = p.y;
        // The use count follows the cars placed, so an empty line leaves no
        // model bound for nothing.
        ++m_useCount[model];
    }
    // Cooldowns are set even if the line was empty. In Chicago k = 3 blocks the line for 80 frames
    // between points 35 and 110, and for 60 elsewhere.
    const int k = Rand::Get(0, m_lineRange);
    int cooldown;
    switch (m_index) {
        case 0: cooldown = (P >= 35 && P <= 110) ? 10 * k + 50 : 20 * k; break;
        case 1: cooldown = 50 + 10 * k; break;
        case 2: cooldown = 20 * k + 50; break;
        default: cooldown = (P >= 70 && P <= 110) ? 10 * k + 50 : 20 * k + 50; break;
    }
    m_lineCooldown[lineIndex] = cooldown;
    // This gap holds for all lines together: a draw of 2 gives 30 frames until the next spawn.
    m_globalCooldown = 10 + 10 * Rand::Get(0, m_globalRange);
}

void clOtherCarManager::Draw() {
    if (m_index < 0) return;
    const clVector4f white(1, 1, 1, 1);
    // Going model by model needs one bind for all cars that share it.
    for (int i = 0; i < m_modelCount; ++i) {
        if (m_useCount[i] <= 0) continue;
        clDrawPrimitives& prim = *m_models[i];
        prim.bind(false, false);
        for (const clOtherCar& car : m_startCars)
            if (car.active && car.model == i) prim.draw(car.matrix, white);
        for (const clOtherCar& car : m_cars)
            if (car.active && car.model == i) prim.draw(car.matrix, white);
        prim.unbind();
    }
}
