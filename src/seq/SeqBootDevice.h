// The boot's two device checks. clSeqBootSteerDeviceThread creates the
// steering drive (start-up does not) and runs its self check;
// clSeqBootCameraDeviceThread initialises the camera, or releases it when the
// operator has switched it off. Each sets m_failed when its device is not
// usable and ends; the boot reads the flag and decides what to show.
#pragma once

#include "system/Fiber.h"

class clSeqBootSteerDeviceThread : public clFiber {
public:
    clSeqBootSteerDeviceThread() = default;
    ~clSeqBootSteerDeviceThread() override;
    void Run(void*);

    bool m_failed = false;
};

class clSeqBootCameraDeviceThread : public clFiber {
public:
    clSeqBootCameraDeviceThread() = default;
    ~clSeqBootCameraDeviceThread() override;
    void Run(void*);

    bool m_failed = false;
};

namespace nsBoot {
// The power error the previous drive object reported before the boot destroyed
// it; the steering check sends the board's power-error kick once for it.
bool GetKickbackPowerError();
void SetKickbackPowerError(bool on);
}  // namespace nsBoot
