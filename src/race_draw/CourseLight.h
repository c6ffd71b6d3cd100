// clCourseLight: the GL lighting of one city course during a race. It reads
// the course's light CSV (player, map and sun blocks) and, for Chicago and New
// York, the break-object lighting CSV, writes the three light sets it uses
// into the shared clLightControl (0 player cars, 1 map, 2 break objects) and
// loads a set into the render state before the race scene draws cars, course
// or objects.
//
// The light-set table belongs to the presentation: without one (tests
// without it) the set-up and setter calls do nothing and the getters give the
// default light. Missing files, blocks, keys or "ParamN" cells leave the
// affected values at what they held; no cell outside the sheet is read.
#pragma once

#include <memory>

#include "common/Vector.h"

class clCSVObject;
class clPointLightData;

// One GL light, copied by value. position with w = 0 is the direction
// towards the light.
struct clLight {
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {0, 0, 0, 1};
    float specular[4] = {0, 0, 0, 1};
    float position[4] = {0, 0, 1, 0};
    float constantAttenuation = 1;
    float linearAttenuation = 0;
    float quadraticAttenuation = 0;
};

// Reads the light block "<<name>>".."<<end-name>>" (found by its markers; the
// line arguments are not used) into light: only the keys found are written. A
// negative column is looked up as the "ParamN" cell from the block's start
// line. 1 when the block was found; 0 when not or when light is null.
int LoadCSVLightData(clLight* light, const clCSVObject& csv, const char* name, int startLine, int endLine,
                     int column1, int column2, int column3);
// Writes the light's red, green, blue (x, y, z for "Direction") into the key
// lines found in the block, "%f" formatted. 1 when the block was found.
int SaveCSVLightData(clCSVObject* csv, const clLight& light, const char* name, int startLine, int endLine,
                     int column1, int column2, int column3);

// The cross-fade of one street lamp's values (position 3, diffuse, ambient,
// specular 4 each): a new lamp fades in over 20 calls, and a change of lamp
// during a fade restarts from half the progress.
struct stPointLightFade {
    enum { VALUES = 15 };
    int current = -1;  // lamp fully faded in
    int target = -1;   // lamp of the last call
    float t = 0;
    float from[VALUES] = {};
    float value[VALUES] = {};

    void Step(int id, const float* v);
};

// Whether a lamp group's stretch of the course line holds the point: start
// to end, or end to start when start is larger (never across the start line);
// a negative bound leaves that side open.
bool clPointLightInRange(int start, int end, int point);

class clCourseLight {
public:
    struct stObjectLightSetting {
        float value[16];  // ambient, diffuse, specular rgba, position xyzw
        int start, end;   // course-line points, inclusive
    };

    clCourseLight();
    explicit clCourseLight(int course);
    ~clCourseLight();
    clCourseLight(const clCourseLight&) = delete;
    clCourseLight& operator=(const clCourseLight&) = delete;

    void Reset(int course);
    // Per frame: the second player light comes from the street lamps nearest
    // to the local player, faded in and out by distance.
    void Update();

    // Select set 0, 1 or 2 and load it into the render state; the set stays current.
    void SetupPlayerLight() const;
    void SetupMapLight() const;
    void SetupObjectLight() const;

    // Light 0..2 of set 0, 1 or 2; the default light for another index.
    clLight GetPlayerLight(int light) const;
    clLight GetMapLight(int light) const;
    clLight GetObjectLight(int light) const;
    void SetMapLight(int light, const clLight& l);
    void SetPlayerLight(int light, const clLight& l);
    // Set 2's light becomes the course's break-object setting (its enable switch unchanged).
    void SetObjectLight(int light, int setting) const;
    void SetPlayerLightEnable(int light, bool on);
    void SetMapLightEnable(int light, bool on);
    void SetObjectLightEnable(int light, bool on);

    // The first break-object setting whose point range holds the course-line
    // point nearest to (x, y, z); -1 when none or the course has no settings.
    int GetSerchIndex(float x, float y, float z) const;

    clVector3f GetSunVector() const { return m_sun; }
    float GetPointLightRate() const { return m_pointLightRate; }
    const clLight& GetPlayerDefault1Light() const { return m_playerDefault1; }
    int GetCourse() const { return m_course; }

    // Writes the player and map lights back into the course's light CSV.
    void Save();

    // The course's break-object settings (6 for Chicago, 20 for New York), or
    // null with count 0 for the other courses.
    static const stObjectLightSetting* GetObjectLightSettings(int course, int* count);

private:
    int m_course = 0;
    clVector3f m_sun{0, 1, 0};
    clVector3f m_player0Direction{0, 0, 0};  // view space, as read
    clLight m_playerDefault1;
    float m_pointLightRate = 0;
    stPointLightFade m_fade[2];  // nearest and second-nearest lamp
    std::unique_ptr<clPointLightData> m_pointLight;
};
