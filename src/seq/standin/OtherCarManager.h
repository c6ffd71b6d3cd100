// Stand-in of the background traffic (replaced by the course-scenery issue):
// shows nothing; calls are recorded.
#pragma once

#include "game/GameEnum.h"

class clOtherCarManager {
public:
    explicit clOtherCarManager(enGameCourseId course);
    ~clOtherCarManager();
    void Update();
    void Draw();
};
