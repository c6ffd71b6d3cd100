// Stand-in for the scene's effect hub until it exists: holds the course light.
#pragma once

#include "common/Singleton.h"
#include "game/GameEnum.h"

class clCourseLight;

class clEffectManager : public teSingleton<clEffectManager> {
public:
    explicit clEffectManager(enGameCourseId course) : m_course(course) {}
    ~clEffectManager() = default;

    clCourseLight* m_courseLight = nullptr;  // the race's course light, not owned
    enGameCourseId m_course;
};
