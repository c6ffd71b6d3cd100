// The nitro information after the race for a player without PIN: the
// register-a-PIN question, on yes the PIN registration, and after a
// registration the earned animation for at most three seconds.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"
#include "system/Fiber.h"

class clCommonBG;
class clLampPack;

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

private:
    void FrameStep();
    void RunSub(clFiber*& fiber);

    std::unique_ptr<clNitroExplosionBG> m_explosion;
    std::unique_ptr<clLampPack> m_lamps;
    clFiber* m_question = nullptr;
    clFiber* m_register = nullptr;
    std::unique_ptr<clCommonBG> m_background;
    int m_partKind = 0;
    bool m_earned = false;
    bool m_voice2 = false, m_voice3 = false;
};

// Created for the caller to suspend; null without a free fiber slot.
clFiber* CreateNitroInfoToPinRegister();
int SeqNitroInfoToPinRegister();
