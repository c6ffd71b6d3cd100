// The register-a-PIN question after the race: yes or no with a 7-second
// countdown; no is chosen when the time runs out. The answer is clGame's
// m_pinChoice (1 register, 2 do not), set to 1 from construction on.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clOperationManual;
class clSpriteAnime;
class clTimeCount;

class clSeqPinInformationThread : public clFiber {
public:
    static constexpr int kStartCount = 7;
    static constexpr int kAnime = 94;

    clSeqPinInformationThread();
    ~clSeqPinInformationThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    int Choice() const { return m_choice; }
    int Count() const { return m_count; }

private:
    void ShowSide(int side);
    bool AnimeEnded() const;

    float m_seconds = 0;
    int m_choice = 0;  // 0 yes, 1 no
    int m_count = kStartCount;
    std::unique_ptr<clOperationManual> m_guide;
    std::unique_ptr<clSpriteAnime> m_anime;
    std::unique_ptr<clTimeCount> m_countdown;
};

// Created suspended; null without a free fiber slot.
clFiber* CreateSeqPinInformation();
int SeqPinInformation();
