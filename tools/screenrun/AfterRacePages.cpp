// The after-race screens as a player meets them, each run as its own fiber
// and drawn by the page. Keys: "LEFT", "RIGHT", "DECIDE" (accelerator),
// "NITRO". It prints the frame the menu input opens ("input F"), and when the
// screen ends ("ended F") what it left in the game state; at the page's end
// the one-shots played ("oneshot ID COUNT"). A test checks what is stored
// beside what is seen.
// starreward: --stars S is the total after the race, which brought 10; the
// star stages are 10, 50, 305, 1000, 2000, 3000, 4000, 5000.
// dressup: the unlock step 1 (a vinyl) on car 2; prints the entry's parts.
// nitroinfo: a player without PIN; prints the answer and the registration.
// consent: prints the photo use and the picture counters.
// continue: --cost C is the continue price, --coins N the credits held, --free
// free play; prints whether the player continued.
// gameover: the game over's words, then its closing picture.
#include <iostream>
#include <memory>
#include <string>

#include "ScreenPage.h"
#include "audio/SNDCallLog.h"
#include "game/Game.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/afterrace/SeqDressUpParts.h"
#include "seq/afterrace/SeqFinishGetStar.h"
#include "seq/afterrace/SeqGameOver.h"
#include "seq/afterrace/SeqNitroInfoToPinRegister.h"
#include "seq/afterrace/SeqUsePixcamLicense.h"
#include "system/Application.h"
#include "system/Coin.h"
#include "system/Fiber.h"
#include "system/FiberControl.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/InputDevicePinKey.h"
#include "system/MenuInput.h"
#include "testmode/TestMode.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

constexpr int kAccel = 2, kNitro = 0x400000;
// The one-shots the after-race screens play, reported at the end.
const int kReported[] = {16,  17,  18,  22,  28,  37,  196, 197, 198, 199, 200, 201, 202, 203, 204,
                         205, 206, 212, 213, 214, 215, 223, 224, 225, 226, 227, 228, 229, 230, 232, 233};

clGame* OwnEntryGame() {
    clGame* game = clGame::getInstance();
    if (game && game->m_pcbId < 0) game->m_pcbId = 0;
    return game;
}

class clAfterRacePage : public clScreenPage {
public:
    ~clAfterRacePage() override {
        if (Live()) m_fiber->Kill();
        // The menu input stays to the process end: a screen's own sub-screen
        // (the PIN information after the nitro screen) may still read it
        // when the page goes.
        for (int id : kReported) {
            const int n = nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(" + std::to_string(id) + ")");
            if (n > 0) std::cout << "oneshot " << id << " " << n << "\n";
        }
        nsAudio::nsSNDCallLog::SetRecording(false);
    }
    void Key(const std::string& k) override {
        if (clMenuInput* menu = clMenuInput::getInstance()) {
            if (k == "LEFT") menu->m_move = -1;
            if (k == "RIGHT") menu->m_move = 1;
        }
        if (k == "DECIDE") m_trigger |= kAccel;
        if (k == "NITRO") m_trigger |= kNitro;
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') m_pinKeys |= clInputDevicePinKey::PinDigit(k[0] - '0');
        if (k == "ENTER") m_pinKeys |= clInputDevicePinKey::PIN_SHARP;
    }
    void Update(int frame) override {
        if (frame == 0 && m_fiber) {
            BeforeResume();
            m_fiber->Resume();
        }
        // The fiber runs after the page in the same pass and sees this frame's keys.
        clInputDevice* input = clInputDevice::getInstance();
        if (input && input->m_key) input->m_key->m_trigger |= uint32_t(m_trigger);
        if (input && input->m_pinkey) input->m_pinkey->m_trigger |= m_pinKeys;
        m_trigger = 0;
        m_pinKeys = 0;
        const clMenuInput* menu = clMenuInput::getInstance();
        if (menu && menu->m_enable && m_inputFrom < 0) {
            m_inputFrom = frame;
            std::cout << "input " << frame << "\n";
        }
        if (m_fiber && !Live() && !m_endReported) {
            m_endReported = true;
            Report();
            std::cout << "ended " << frame << "\n";
        }
    }
    void Draw() override {
        if (Live()) m_fiber->Draw();
    }

protected:
    // Built here, on the main thread that holds the GL context, as the race
    // fiber builds them before the race.
    void Start(clFiber* fiber) {
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        if (clInputDevice* input = clInputDevice::getInstance()) input->addDevice(clInputDevice::DEVICE_PINKEY);
        // The game's main flow creates the menu input before any screen.
        if (!clMenuInput::getInstance()) clMenuInput::create();
        m_fiber = fiber;
        if (m_fiber) m_control = m_fiber->getFiberControl();
    }
    virtual void BeforeResume() {}
    virtual void Report() {}

private:
    bool Live() const {
        if (!m_control) return false;
        pthread_mutex_lock(&m_control->mutex);
        const bool live = nsFiber::IsLive(m_control->state);
        pthread_mutex_unlock(&m_control->mutex);
        return live;
    }
    clFiber* m_fiber = nullptr;
    stFiberControl* m_control = nullptr;
    int m_trigger = 0;
    uint32_t m_pinKeys = 0;
    bool m_endReported = false;
    int m_inputFrom = -1;
};

class clStarRewardPage : public clAfterRacePage {
public:
    explicit clStarRewardPage(const stOptions& o) : m_total(o.stars < 0 ? 55 : o.stars) {
        clGame* game = OwnEntryGame();
        const int held = m_total >= 10 ? m_total - 10 : 0;
        if (game) {
            const int t[8] = {10, 50, 305, 1000, 2000, 3000, 4000, 5000};
            for (int i = 0; i < 8; ++i) game->m_starThresholds[i] = t[i];
            game->m_stars = held;
            game->m_player[game->m_pcbId].m_stars = held;
        }
        Start(CreateFinishGetStar());
    }

private:
    void BeforeResume() override {
        if (clGame* game = clGame::getInstance()) game->m_stars = m_total;  // the race's stars
    }
    int m_total;
};

class clDressUpPage : public clAfterRacePage {
public:
    explicit clDressUpPage(const stOptions& o) {
        if (clGame* game = OwnEntryGame()) {
            stGamePlayer& p = game->m_player[game->m_pcbId];
            clGame::SetStGamePlayerCarId(&p, enGameCarId(2));
            clGame::SetStGamePlayerColor(&p, 3);
            game->m_carProgress = 1;
        }
        nsScreenRun::Preload(o);
        Start(CreateDressUpParts());
    }

private:
    void Report() override {
        if (clGame* game = clGame::getInstance()) {
            const stCarParts& p = *clGame::GetStGamePlayerParts(&game->m_player[game->m_pcbId]);
            std::cout << "parts vinyl " << p.m_vinyl << " step " << game->m_carProgress << "\n";
        }
    }
};

class clNitroInfoPage : public clAfterRacePage {
public:
    explicit clNitroInfoPage(const stOptions& o) {
        if (clGame* game = OwnEntryGame()) game->m_pinPlayer = false;
        nsScreenRun::Preload(o);
        Start(CreateNitroInfoToPinRegister());
    }

private:
    void Report() override {
        if (const clGame* game = clGame::getInstance())
            std::cout << "answer " << game->m_pinChoice << " registered " << game->m_pinRegistered << "\n";
    }
};

class clConsentPage : public clAfterRacePage {
public:
    explicit clConsentPage(const stOptions&) {
        OwnEntryGame();
        Start(CreateUsePixcamLicense());
    }

private:
    void Report() override {
        const clGame* game = clGame::getInstance();
        const clTestMode* tm = clTestMode::getInstance();
        std::cout << "photouse " << (game && game->m_photoUse ? 1 : 0) << " use "
                  << (tm ? tm->m_bookKeeping4[clTestMode::BK4_PIN_USE_PICTURE] : 0) << " nonuse "
                  << (tm ? tm->m_bookKeeping4[clTestMode::BK4_PIN_NONUSE_PICTURE] : 0) << "\n";
    }
};

class clContinuePage : public clAfterRacePage {
public:
    explicit clContinuePage(const stOptions& o) {
        if (clGame* game = OwnEntryGame()) game->m_continueOption = false;
        if (clCoin* coin = clCoin::getInstance())
            if (o.cost >= 0) coin->setCost(COIN_COST_CONTINUE, o.cost);
        clApplication* app = clApplication::getInstance();
        Start(app ? app->CreateFiber<clSeqContinueThread>() : nullptr);
    }

private:
    void Report() override {
        if (const clGame* game = clGame::getInstance())
            std::cout << "continued " << (game->m_continuePlay ? 1 : 0) << "\n";
    }
};

class clGameOverPage : public clAfterRacePage {
public:
    explicit clGameOverPage(const stOptions&) {
        OwnEntryGame();
        clApplication* app = clApplication::getInstance();
        Start(app ? app->CreateFiber<clSeqGameOverThead>() : nullptr);
    }
};

template <class T>
std::unique_ptr<clScreenPage> Make(const stOptions& o) {
    return std::make_unique<T>(o);
}

}  // namespace

SCREENRUN_PAGE("starreward", Make<clStarRewardPage>);
SCREENRUN_PAGE("dressup", Make<clDressUpPage>);
SCREENRUN_PAGE("nitroinfo", Make<clNitroInfoPage>);
SCREENRUN_PAGE("consent", Make<clConsentPage>);
SCREENRUN_PAGE("continue", Make<clContinuePage>);
SCREENRUN_PAGE("gameover", Make<clGameOverPage>);
