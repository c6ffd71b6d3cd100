// The photo shot before the race: the live camera picture under a chooser of
// ten photo frames, a 15-second countdown with a big 3-2-1, and the shot at 0
// or on NITRO. The photo (120 x 160 RGB) goes into the own photo slot 2326;
// the chosen frame number and the photo-taken flag go to clGame. Nothing is
// saved here: the continue screen stores the photo.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clPixcamCapture;

class clSeqPixcamShotThread : public clFiber {
public:
    static constexpr int kJoinState = 14;
    static constexpr int PIXCAM_SIZE_W = 120;
    static constexpr int PIXCAM_SIZE_H = 160;
    static constexpr int kPhotoBytes = PIXCAM_SIZE_W * PIXCAM_SIZE_H * 3;
    // The photo's region of the capture window: the middle 338 x 451, a
    // little below centre so the player's face is not cut at the top.
    static constexpr int kRegionX = 151, kRegionY = 13, kRegionW = 338, kRegionH = 451;

    clSeqPixcamShotThread();
    ~clSeqPixcamShotThread() override;
    void Draw() override;
    const char* SeqName() const override { return "PHOTO"; }
    void Run(void*);
    void Yield();

    void PixcamNoticeBegin();
    void CameraFrameSelect();
    void PixcamNoticeEnd();
    void DownCount(int n);

    // The border by the smallest course skill above 0 (0: none, 1-8).
    static int SkillClass(const int (&skills)[4]);
    static int SkillImage(int skillClass);

    // What tests and screenrun watch.
    int Phase() const;
    int SecondsLeft() const;
    int Selected() const;
    bool CameraFailed() const;
    bool MessageShown() const;
    bool DigitsPending() const;
    int ShownDigitImage() const;  // the big count's digit picture (image 472's replacement)
    const clPixcamCapture& GetCapture() const { return *m_capture; }

    struct stPimpl;

private:
    void CountdownStep();
    void TakePhoto();
    void DumpRaw();

    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clPixcamCapture> m_capture;
    bool m_captureRequest = false;
};

int SeqPixcamShot();
