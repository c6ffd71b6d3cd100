// Stand-in of the car-light draw manager (replaced by the effects issue):
// owned by the effect hub; records its drawing and draws nothing.
#pragma once

class clCarLightDrawManager;

struct clCarLightHandle {
    clCarLightDrawManager* m_manager = nullptr;
    int m_slot = -1;
};

class clCarLightDrawManager {
public:
    clCarLightHandle CreateOtherCarLight();  // always the empty handle
    void DrawFirst();
    void DrawSecond();
};
