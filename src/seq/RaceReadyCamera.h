// Pulls the race camera back along its view at the start of the ready count
// and glides it into the engine's position by the start signal.
#pragma once

#include <memory>

class clRaceReadyCamera {
public:
    clRaceReadyCamera();  // reads data/csv/adjust_2d/menu_param.csv
    ~clRaceReadyCamera();

    // One frame: subtracts this frame's pull-back from the value at view_z
    // (element 14 of the engine's fresh view matrix).
    void Update(float* view_z);

    float GetProgress() const;
    float GetScale() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
