// The warm-up cameras of the four cities: one camera-to-world matrix per map
// area, looking along the road from inside the area. Generated at build time
// from the course generator.
#pragma once

#include "common/Matrix.h"

struct stAreaData {
    const clMatrix44f* m_cameras;
    int m_count;
};

extern const clMatrix44f CHICAGO_AREA[24];
extern const clMatrix44f LONDON_AREA[57];
extern const clMatrix44f SANFRANCISCO_AREA[24];
extern const clMatrix44f NEWYORK_AREA[61];
// By course id - 1.
extern const stAreaData AREA_DATA[4];
