// Stand-in of the course steam (replaced by the smoke, spark, debris and
// weather effects issue): owned by the effect hub; draws nothing.
#pragma once

class clStageSteamer {
public:
    clStageSteamer();
    void Update();
    void Draw();
};
