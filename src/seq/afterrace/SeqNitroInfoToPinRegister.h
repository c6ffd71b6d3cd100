// The nitro information after the race for a player without PIN: the car as
// it now stands, the register-a-PIN question, on yes the PIN registration
// under a blur, and after a registration the earned animation (without the
// car) for at most three seconds.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"
#include "system/Fiber.h"

class clCommonBG;
class clLampPack;
class clMenuGauss;

namespace nsDressUpParts {
class cl2DMenuForCarDisp;
}

class clSeqNitroInfoToPinRegisterThread : public clFiber {
public:
    static constexpr int kJoinState = 24;

    // The earned animation: hidden until Decide plays it once and holds.
    class clNitroExplosionBG : public cl2DAnimeBase {
    public:
        static constexpr int kAnime = 90;
        clNitroExplosionBG();
        ~clNitroExplosionBG() override;
        void Decide() override;
        void Update() override;
        void Draw() override;
    };

    clSeqNitroInfoToPinRegisterThread();
    ~clSeqNitroInfoToPinRegisterThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    int PartKind() const { return m_partKind; }
    bool Earned() const { return m_earned; }
    bool BlurMode() const { return m_blurMode; }
    const nsDressUpParts::cl2DMenuForCarDisp& CarDisp() const { return *m_carDisp; }
    const clMenuGauss& Blur() const { return *m_blur; }

private:
    void FrameStep();
    void SetupCar();
    void RunSub(clFiber*& fiber, bool blurIn);

    std::unique_ptr<clNitroExplosionBG> m_explosion;
    std::unique_ptr<clMenuGauss> m_blur;
    std::unique_ptr<clLampPack> m_lamps;
    clFiber* m_question = nullptr;
    clFiber* m_register = nullptr;
    std::unique_ptr<clCommonBG> m_background;
    std::unique_ptr<nsDressUpParts::cl2DMenuForCarDisp> m_carDisp;
    int m_partKind = 0;
    bool m_earned = false;
    bool m_blurMode = true;
    bool m_voice2 = false, m_voice3 = false;
};

// Created for the caller to suspend; null without a free fiber slot.
clFiber* CreateNitroInfoToPinRegister();
int SeqNitroInfoToPinRegister();
