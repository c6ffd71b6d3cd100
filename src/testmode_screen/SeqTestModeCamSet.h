// CAMERA SETTING: the live player camera with its capture window shifted by
// up to 10 pixels each way; SET freezes it, takes the photo and asks to save.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeCamSetThread();

namespace nsTestMode {
struct stCaptureWindow {
    int x, y, w, h;
};
// The capture window inside the 640 x 480 camera frame for the offsets.
stCaptureWindow CaptureWindow(int horizontal, int vertical);
}  // namespace nsTestMode

class clSeqTestModeCamSetThread : public clFiber {
public:
    clSeqTestModeCamSetThread();
    ~clSeqTestModeCamSetThread() override;
    void selectMain();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeCamSetThread"; }

private:
    class clPixcamCapture;
    struct stPimpl;
    std::unique_ptr<clPixcamCapture> m_capture;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeCamSetThread> m_state;
};
