// Stand-in of the vapour trails (replaced by the smoke, spark, debris and
// weather effects issue): owned by the effect hub; never hands out a trail.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"

class clCarDispInterface;
class clVaporManager;

struct clVaporHandle {
    clVaporManager* m_manager = nullptr;
    int m_slot = -1;
    void AddData(float angle, const clMatrix44f& m, const clMatrix44f& m2, int side, const clVector3f& point,
                 float sign, float textureV, float half);  // ignored
};

class clVaporManager {
public:
    clVaporManager();
    void Update();
    void Draw();
    clVaporHandle CreateVapor(int width, const clCarDispInterface* disp, bool ownCar, int entry);  // empty
    void ReleaseVapor(clVaporHandle* handle);
};
