// Reads bytes as the three effect tables (the effect list, a placement file
// and a texture list, cut from the input at its first two zero bytes) and
// queries them by id as the preload and the stage setup do. Shared by the
// fuzz target and the test that replays its seeds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/CSVObject.h"
#include "particle/XclResource.h"

namespace nsTestXcl {

// Returns the rows read from the effect list and the placement file.
inline uint32_t ExerciseTables(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    size_t cut[3] = {size, size, size};
    for (size_t i = 0, n = 0; i < size && n < 2; ++i)
        if (text[i] == '\0') cut[n++] = i;
    clCSVObject def, place, list;
    def.loadString(text, cut[0]);
    if (cut[0] < size) place.loadString(text + cut[0] + 1, cut[1] - cut[0] - 1);
    if (cut[1] < size) list.loadString(text + cut[1] + 1, size - cut[1] - 1);
    std::unique_ptr<clXclTableResource> table(new clXclTableResource);
    std::unique_ptr<clXclCourseResource> course(new clXclCourseResource);
    std::unique_ptr<clXclTexResource> textures(new clXclTexResource);
    table->read(def, "xcl_def.csv");
    course->read(place, "placement.csv");
    textures->read(list, "textures.csv", "data/xcl/fuzz/");
    volatile size_t sum = 0;
    for (uint32_t i = 0; i < course->m_Count; ++i) {
        const int32_t id = static_cast<int32_t>(i);
        if (!course->find(id)) continue;
        const clXclTableResource::ResData* row = table->find(course->getName(id));
        if (row && row->m_NamesFile) {
            char path[63];
            sum += static_cast<size_t>(std::snprintf(path, sizeof path, "data/xcl/%s/%s.xclb", row->m_EffectPath,
                                                     row->m_EffectName));
        }
        uint32_t type = 0, point = 0;
        course->getStartTimming(id, &type, &point);
        course->getEndTimming(id, &type, &point);
        float x, y, z, r;
        course->getPos(id, &x, &y, &z);
        course->getRotate(id, &r);
        sum += point + type;
    }
    for (unsigned index : {0u, 255u, table->m_Count, 256u}) {
        const char* p = table->getPath(index);
        if (p) sum += std::strlen(p);
    }
    (void)sum;
    return table->m_Count + course->m_Count;
}

}  // namespace nsTestXcl
