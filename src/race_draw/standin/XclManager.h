// Stand-in of the courses' authored particle effects (replaced by the
// particle effect system issue): the singleton the effect hub creates and
// steps; it loads and draws nothing.
#pragma once

#include "common/Singleton.h"

class clXclManager : public teSingleton<clXclManager> {
public:
    struct RaceData {
        int point = -1;  // the player's course point
    };

    clXclManager();
    ~clXclManager();
    clXclManager(const clXclManager&) = delete;
    clXclManager& operator=(const clXclManager&) = delete;

    void loadResource(unsigned course);
    void updateStageEffect(RaceData& data);
    void Update();
    void Draw();

    unsigned GetCourse() const { return m_course; }
    int GetPoint() const { return m_point; }

private:
    unsigned m_course = 0;
    int m_point = -1;
};
