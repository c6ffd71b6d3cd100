// Stand-in of the course map (replaced by the course-scenery issue): draws
// the triangles of the course's ground-collision layer once, flat grey under
// the map light, so the road the engine drives shows; the sky is the clear
// colour. Its areas are equal slices of the course line.
#pragma once

#include <memory>

#include "game/GameEnum.h"

class clMap {
public:
    clMap(enGameCourseId course, bool attract);
    ~clMap();
    clMap(const clMap&) = delete;
    clMap& operator=(const clMap&) = delete;

    void Update();
    void Draw();
    void DrawSkydoom();
    // One area's models; rows outside 0..GetAreaIndexMax() - 2 draw nothing.
    void DrawArea(int row);
    int GetAreaIndexMax() const;
    // The area holding the own entry's course-line point; -1 before the first.
    int GetAreaIndex() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
