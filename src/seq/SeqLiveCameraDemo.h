// The live camera screen: the cabinet camera's picture for ten seconds in its
// own frame, with the credit display, the link indicator and the attract
// lamps. Linked cabinets start it together and end it together; another
// cabinet's battle entry ends it with 23. No flow starts it: it is complete
// for the attract loop that wants it.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clCreditConsole;
class clEmergency2d;
class clLampPack;
class clPixcamCapture;
struct clDrawScreen;

class clSeqSeqLiveCameraDemoThread : public clFiber {
public:
    static constexpr int kScene = 5;
    static const int img_link_id[4];

    clSeqSeqLiveCameraDemoThread();
    ~clSeqSeqLiveCameraDemoThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    void InitLinkedAnime();
    void UpdateLinkedAnime();

    // The live picture's quad for a screen width: x, y (upwards), u, v.
    static clDrawScreen PictureQuad(int screenW, unsigned texture);
    // Whether the floating notice shows for the camera.
    static bool CameraNotice();

    int GetLinkImageIndex() const;
    bool IsCreditShown() const;
    bool IsChallengerSeen() const { return m_challenger; }
    const clPixcamCapture& GetCapture() const { return *m_capture; }

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clPixcamCapture> m_capture;
    std::unique_ptr<clCreditConsole> m_credit;
    std::unique_ptr<clEmergency2d> m_emergency;
    std::unique_ptr<clLampPack> m_lamps;
    bool m_challenger = false;
};

int SeqSeqLiveCameraDemoThread();
