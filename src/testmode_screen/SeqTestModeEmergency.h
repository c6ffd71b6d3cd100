// EMERGENCY MODE SETTING: steering power, the camera (automatic, or manual
// on or off) and the 3D effect, each switched off when its part has failed.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeEmergencyThread();

class clSeqTestModeEmergencyThread : public clFiber {
public:
    clSeqTestModeEmergencyThread();
    ~clSeqTestModeEmergencyThread() override;
    void selectMain();
    void selectFlag();
    void selectCamFlag();
    void selectCamManualFlag();
    void select3dEffectFlag();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeEmergencyThread"; }

private:
    void Save();
    bool Toggled();
    // Restarts the camera; false when it never became ready in time.
    bool RestartCamera();
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeEmergencyThread> m_state;
};
