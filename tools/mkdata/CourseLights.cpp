// The course lights: one light CSV per city (player lights, the map light
// from the city layout's sun, the sun vector; New York at night) and the
// break-object lighting of Chicago and New York over even stretches of the
// course line, darker and brighter in turn. London and San Francisco get an
// empty lighting block.
#include "mkdata/CourseLights.h"

#include <cstdio>
#include <string>

#include "mkdata/CityLayout.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

const char* const kCity[5] = {"", "chicago", "london", "sanfrancisco", "newyork"};
const char* const kLighting[5] = {"", "chicago_lighting", "london_lighting", "sanfrancisco_lighting",
                                  "new_york_lighting"};

std::string Row(const char* key, float a, float b, float c) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s,%.6f,%.6f,%.6f\n", key, static_cast<double>(a), static_cast<double>(b),
                  static_cast<double>(c));
    return buf;
}

struct stColours {
    float ambient, diffuse, specular;
};

std::string Light(const char* name, const stColours& c, const stVector3& dir, bool params) {
    std::string s = std::string("<<") + name + ">>\n";
    if (params) s += ",Param1,Param2,Param3\n";
    s += Row("Ambient", c.ambient, c.ambient, c.ambient * 1.05f);
    s += Row("Diffuse", c.diffuse, c.diffuse * 0.97f, c.diffuse * 0.92f);
    s += Row("Specular", c.specular, c.specular, c.specular);
    s += Row("Direction", dir.x, dir.y, dir.z);
    return s + "<<end-" + name + ">>\n";
}

}  // namespace

std::string CourseLightCsv(int course) {
    const bool night = course == 4;
    const stVector3 sun = CityLayout(course).sun;
    const stColours car = night ? stColours{0.25f, 0.45f, 0.3f} : stColours{0.35f, 0.75f, 0.5f};
    const stColours fill = night ? stColours{0.0f, 0.15f, 0.0f} : stColours{0.0f, 0.25f, 0.0f};
    const stColours map = night ? stColours{0.2f, 0.35f, 0.1f} : stColours{0.4f, 0.7f, 0.2f};
    std::string s = "// course lights\n<<player>>\n,Param1,Param2,Param3\n";
    // Player light 0 in view space, from above and behind the camera; light 1 a
    // fill from the sun's side.
    s += Light("light0", car, stVector3{0.0f, 0.6f, 0.8f}, false);
    s += Light("light1", fill, stVector3{sun.x, sun.y, sun.z}, false);
    s += "<<end-player>>\n";
    s += Light("map", map, sun, true);
    // The sky's sun, which the glow, the lens flare and the cars' shadows
    // follow. San Francisco's stands low (about 7 degrees), ahead of the
    // cars on the streets that head north-west before the planes' stretch
    // (points about 210-265 of its line): out of view at the grid, and
    // behind the cars where the planes' smoke crosses the sky. The map light
    // keeps the layout's sun. The other cities' stands too high for the race
    // camera to see (New York's is night).
    const stVector3 sky = course == 3 ? stVector3{-0.26f, 0.12f, -0.958f} : sun;
    s += "<<other-param>>\n,Param1,Param2,Param3\n" + Row("SunVector", sky.x, sky.y, sky.z) +
         "<<end-other-param>>\n";
    return s;
}

std::string BreakObjectLightingCsv(int course) {
    const int count = course == 1 ? 6 : course == 4 ? 20 : 0;
    std::string s = "<<break_obj_lighting>>\n";
    if (count > 0) {
        s += ",R_target_buf\n";
        const int points = CourseLinePointCount(course);
        const bool night = course == 4;
        for (int i = 0; i < count; ++i) {
            const float level = (night ? 0.35f : 0.55f) * (i % 2 ? 1.3f : 0.7f);
            const float v[16] = {level * 0.5f,
                                 level * 0.5f,
                                 level * 0.55f,
                                 1,
                                 level,
                                 level * 0.95f,
                                 level * 0.85f,
                                 1,
                                 0,
                                 0,
                                 0,
                                 1,
                                 0.3f,
                                 0.8f,
                                 0.5f,
                                 0};
            char buf[64];
            std::snprintf(buf, sizeof buf, "%d_target_num", i);
            s += buf;
            for (float f : v) {
                std::snprintf(buf, sizeof buf, ",%.6f", static_cast<double>(f));
                s += buf;
            }
            std::snprintf(buf, sizeof buf, ",%d,%d\n", points * i / count, points * (i + 1) / count - 1);
            s += buf;
        }
    }
    return s + "<<end_break_obj_lighting>>\n";
}

namespace {

bool WriteCourseLights(const std::string& root, std::string& error) {
    for (int c = 1; c <= 4; ++c) {
        if (!WriteDataFile(root, std::string("data/csv/race/light/light_") + kCity[c] + ".csv",
                           CourseLightCsv(c), error) ||
            !WriteDataFile(root, std::string("data/csv/break_object_light/") + kLighting[c] + ".csv",
                           BreakObjectLightingCsv(c), error))
            return false;
    }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("race/lights", nsMkdata::WriteCourseLights);
