// The street lamps of Chicago and New York: one light model per course whose
// group nodes carry the lamp groups' names and whose child nodes stand at the
// lamp bulbs, one every second course-line point of the group's stretch (a
// stretch from a higher to a lower point runs on across the start line), on
// the right pavement of the city layout's nearest road section, 60 units up.
#include "mkdata/StreetLights.h"

#include <string>

#include "mkdata/CityLayout.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/PointLightData.h"

namespace nsMkdata {

stModelDesc StreetLightModel(int course) {
    stModelDesc d;
    const clPointLightData::stCourseRow& row = clPointLightData::CourseRow(course);
    const std::vector<stVector3> line = CourseLinePoints(course);
    const int n = static_cast<int>(line.size());
    const stCityLayout& layout = CityLayout(course);
    stNodeDesc root;
    root.name = "root";
    d.nodes.push_back(root);
    d.roots = {0};
    for (int g = 0; g < row.count && n > 1; ++g) {
        const clPointLightData::stGroupRow& r = row.groups[g];
        const int group = static_cast<int>(d.nodes.size());
        d.nodes[0].children.push_back(group);
        stNodeDesc node;
        node.name = r.node;
        node.named = true;
        d.nodes.push_back(node);
        const int count = (r.end - r.start + n) % n + 1;
        for (int k = 0; k < count; k += 2) {
            const int p = (r.start + k) % n;
            const stVector3& a = line[static_cast<size_t>(p)];
            const stCityStation* near = nullptr;
            float best = 0;
            for (const stCityStation& st : layout.stations) {
                const float dx = st.centre.x - a.x, dz = st.centre.z - a.z;
                if (!near || dx * dx + dz * dz < best) near = &st, best = dx * dx + dz * dz;
            }
            stNodeDesc lamp;
            lamp.name = std::string(r.node) + "_" + std::to_string(k / 2);
            // A third of the way across the right pavement, from the kerb.
            const stVector3 kerb = near ? near->pt[4] : a, outer = near ? near->pt[5] : a;
            lamp.transform.translation[0] = kerb.x + (outer.x - kerb.x) * 0.3f;
            lamp.transform.translation[1] = kerb.y + 60.0f;
            lamp.transform.translation[2] = kerb.z + (outer.z - kerb.z) * 0.3f;
            d.nodes[static_cast<size_t>(group)].children.push_back(static_cast<int>(d.nodes.size()));
            d.nodes.push_back(lamp);
        }
    }
    return d;
}

namespace {

bool WriteStreetLights(const std::string& root, std::string& error) {
    for (int c : {1, 4}) {
        const clPointLightData::stCourseRow& row = clPointLightData::CourseRow(c);
        if (!WriteDataFile(root, row.model, WriteModelContainer(StreetLightModel(c)), error)) return false;
    }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("stage/street_lights", nsMkdata::WriteStreetLights);
