// Stand-in of the breakable street objects (replaced by the course-scenery
// issue): shows nothing; calls are recorded.
#pragma once

#include "common/Matrix.h"

class clCourseLight;

class clBOManager {
public:
    clBOManager();
    ~clBOManager();
    void setupStageLight(const clCourseLight& light);
    void Update();
    void Draw(const clCourseLight* light);
    void setObjMat(const clMatrix44f& m);
    void setBreakObjLightIndex(int index);
};
