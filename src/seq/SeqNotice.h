// The notice: the first attract screen after power-on, a fixed text with a
// ten-second countdown. Once it has run to its end the game's notice-shown
// flag keeps the attract loop from showing it again.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSpriteManager;

class clSeqNoticeThread : public clFiber {
public:
    static constexpr int kFrames = 600;  // ten seconds at 60 fps
    static constexpr int kLineNum = 11;
    static const char* const kLines[kLineNum];

    clSeqNoticeThread();
    ~clSeqNoticeThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    void NoticeFontDraw();
    void TimerFontDraw();

    int GetFramesLeft() const { return m_frames; }
    // "SS.HH" of a frame count (seconds and hundredths at 60 fps).
    static void FormatTimer(int frames, char* out, int size);

private:
    int m_frames = kFrames;
    std::unique_ptr<clSpriteManager> m_sprites;
    bool m_savedUse3D = false;
};

int SeqNotice();
