// Stand-in of the map data (replaced by the course-scenery issue): the ground
// and drop-shadow collision headers of the course, from the mapped files.
#pragma once

#include "game/GameEnum.h"

struct stGroundCollHeader;

class clMapData {
public:
    clMapData(enGameCourseId course, bool attract);
    ~clMapData();

    stGroundCollHeader* GetGrdHeader() const;        // null outside courses 1..4
    stGroundCollHeader* GetShadowGrdHeader() const;  // null for New York

private:
    enGameCourseId m_course;
    bool m_attract;
};
