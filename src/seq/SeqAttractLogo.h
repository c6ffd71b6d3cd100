// The attract logo screens: the game logo after power-on (the fiction notice,
// then the logo), the maker logo (shown on the first loop only; later loops
// pass through it in one black frame) and the car makers' logo, which only
// a developer menu starts. Each shows its widget between fades; the frame
// loop's coin, start and test-mode handling may end any of them early.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqAttractLogoThread : public clFiber {
public:
    static constexpr int kScene = 1;
    static constexpr int kImageGroupFreed = 49;  // the game-over pictures
    static constexpr int kLogoFrames = 120;

    clSeqAttractLogoThread();
    ~clSeqAttractLogoThread() override;
    void Run(void*);
    void Draw() override;

    int GetFrame() const;
    int GetPicture() const;  // 0 fiction notice, 1 logo

    struct stPimpl;

private:
    // One waiting frame; both: the fiction notice advances with the logo.
    void Yield(bool both);
    void FadeWait(float from, float to);

    std::unique_ptr<stPimpl> m_pimpl;
};

class clSeqAttractDreloLogoThread : public clFiber {
public:
    static constexpr int kScene = 2;
    static constexpr int kLogoFrames = 120;

    clSeqAttractDreloLogoThread();
    ~clSeqAttractDreloLogoThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;

    bool IsLogoShown() const;
    int GetLowestIdle() const { return m_lowestIdle; }

    struct stPimpl;

private:
    void CopyIdleCabinetIds();

    std::unique_ptr<stPimpl> m_pimpl;
    int m_lowestIdle = 10;
};

class clSeqAttractCarMakerLogoThread : public clFiber {
public:
    static constexpr int kScene = 3;
    static constexpr int kLogoFrames = 120;

    clSeqAttractCarMakerLogoThread();
    ~clSeqAttractCarMakerLogoThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;

    int GetLowestConnected() const { return m_lowestConnected; }

    struct stPimpl;

private:
    void CopyConnectedCabinetIds();
    bool BattleEntrySeen() const;

    std::unique_ptr<stPimpl> m_pimpl;
    int m_lowestConnected = 10;
};

int SeqAttractLogo();
int SeqAttractDreloLogo();
int SeqAttractCarMakerLogo();
