// clPointLightData: the street lamps of a course, as groups with one colour
// each that apply on a stretch of the course line. The lamp positions are the
// child nodes of the group nodes of the course's light model (never drawn).
// Chicago and New York have lamps; the other courses have no groups.
#pragma once

#include <memory>
#include <vector>

#include "common/Vector.h"

class clDrawObject;

class clPointLightData {
public:
    struct stGroupRow {
        const char* node;
        float diffuse[4], ambient[4], specular[4];
        int start, end;  // course-line points; start > end counts from end to start
    };
    struct stCourseRow {
        const char* model;
        const stGroupRow* groups;
        int count;
    };
    struct stAreaData {
        std::vector<stVector3> positions;
        float diffuse[4], ambient[4], specular[4];
        int start, end;
    };

    clPointLightData();
    ~clPointLightData();
    clPointLightData(const clPointLightData&) = delete;
    clPointLightData& operator=(const clPointLightData&) = delete;

    // The course's groups with the lamps its light model holds (none when the
    // model or a group node is missing).
    static std::unique_ptr<clPointLightData> Build(int course);
    // Course 1..4; the row of no lamps for another id.
    static const stCourseRow& CourseRow(int course);

    // A lamp id is (group << 16) | lamp; an id without data gives zeros.
    const stVector3& GetPos(int id) const;
    const float* GetDiffuse(int id) const;
    const float* GetAmbient(int id) const;
    const float* GetSpecular(int id) const;

    int m_groupCount = 0;
    std::vector<stAreaData> m_groups;

private:
    const stAreaData* Group(int id) const;
    std::unique_ptr<clDrawObject> m_model;
};
