// The boot: from power-on, or from the end of a visit to the test mode, to a
// cabinet that may start a credit. One fiber, clSeqBootThread, runs the
// steering drive check, the camera check and the link check in that order on
// three fibers of their own, loads the player database on the first boot after
// power-on, and waits for the course preload, while it draws a plain status
// screen. A failed steering drive, an I/O board fault in the steering check or
// a duplicate PCB id keep the cabinet on that screen until the test switch.
#pragma once

#include "seq/BootFiberRef.h"
#include "system/Fiber.h"

class clSeqBootNetThread;
class clSeqBootSteerDeviceThread;
class clSeqBootCameraDeviceThread;
class clSeqBootRunThread;
class clSpriteAnime;

class clSeqBootThread : public clFiber {
public:
    enum emStep { STEP_LINK = 1, STEP_STEERING = 2, STEP_CAMERA = 3, STEP_PRELOAD = 4 };
    enum emCheckState { CHECK_NONE = 0, CHECK_RUNNING = 1, CHECK_ERROR = 2, CHECK_OK = 3 };

    clSeqBootThread();
    ~clSeqBootThread() override;
    void Draw() override;
    void Run(void*);

    // The operator's link settings into the link object.
    static void SetNetConf();
    // The operator's volumes into the sound layer.
    static void SetAudioConf();
    // Every frame of the boot: the boot scene, one frame, the error panel's update.
    void Yield();

    int m_step = 0;
    teBootFiberRef<clSeqBootNetThread> m_net;  // empty when no fiber slot was free
    teBootFiberRef<clSeqBootSteerDeviceThread> m_steer;
    teBootFiberRef<clSeqBootCameraDeviceThread> m_camera;
    teBootFiberRef<clSeqBootRunThread> m_preload;  // empty when none or once it has finished
    int m_steerState = CHECK_NONE;
    int m_cameraState = CHECK_NONE;
    clSpriteAnime* m_asterisk = nullptr;
    bool m_hideTimerOn = false;
    int m_hideTimer = 0;
    bool m_ghostLoadPending = false;  // only "PLEASE WAIT..." while set
    bool m_preloadFinished = false;   // the preload ran to its end in this boot

    // What the screen shows of the link check, copied every frame: the link
    // fiber's slot is reclaimed soon after it ends, the screen stays.
    struct stLinkView {
        bool ng = false;
        int remainingTime = 0;
        int linkState[4] = {};
        bool mergeRunning = false;
        bool finished = false;
    } m_link;

private:
    void SyncLink();
    bool SteeringStep();  // false: the loop ends
    void CameraStep();
    bool LinkStep();     // false: the loop ends
    bool PreloadStep();  // false: the loop ends
};

// Runs the boot through the frame loop: 0 when it ended by itself, 5 for the
// test switch, other codes only from the frame loop's own handlers.
int SeqBoot();
