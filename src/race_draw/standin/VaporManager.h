// Stand-in of the vapour trails (replaced by the effects issue): owned by the
// effect hub; records its drawing and draws nothing; never hands out a trail.
#pragma once

class clCarDispInterface;

class clVaporManager;

struct clVaporHandle {
    clVaporManager* m_manager = nullptr;
    int m_slot = -1;
};

class clVaporManager {
public:
    // Always the empty handle.
    clVaporHandle CreateVapor(int width, const clCarDispInterface* disp, bool ownCar, int entry);
    void ReleaseVapor(clVaporHandle* handle);
    void Draw();
};
