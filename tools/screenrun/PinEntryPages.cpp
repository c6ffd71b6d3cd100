// The PIN screens as a player meets them: the entry, the registration and the
// register-a-PIN question, each run as its own fiber and drawn by the page.
// Keys: a digit, "BS" (correction), "ENTER"; the question takes "LEFT",
// "RIGHT" and "DECIDE". With --pin P the store holds a player with PIN P.
#include <memory>
#include <string>

#include "ScreenPage.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "seq/entry/SeqPinInformation.h"
#include "seq/entry/SeqPinInput.h"
#include "seq/entry/SeqPinRegister.h"
#include "system/Fiber.h"
#include "system/FiberControl.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/InputDevicePinKey.h"
#include "system/MenuInput.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

enum enScreen { SCREEN_ENTRY, SCREEN_REGISTER, SCREEN_QUESTION };

class clPinScreenPage : public clScreenPage {
public:
    clPinScreenPage(const stOptions& o, enScreen screen) : m_screen(screen) {
        clGame* game = clGame::getInstance();
        if (game && game->m_pcbId < 0) game->m_pcbId = 0;
        clGhostManager* store = clGhostManager::getInstance();
        if (store && o.pin >= 0) {
            stGhostPinPlayerData r;
            r.Init();
            r.m_header.m_id = clGhostId(clGhostId::PPL, 1, 0);
            const std::string digits = std::to_string(o.pin);
            for (size_t i = 0; i < 12; ++i) r.m_pin[i] = int8_t(i < digits.size() ? digits[i] - '0' : -1);
            store->addPinPlayerData(r);
        }
        if (clInputDevice* input = clInputDevice::getInstance()) input->addDevice(clInputDevice::DEVICE_PINKEY);
        // Built here, on the main thread that holds the GL context, as the
        // select menu and the nitro information screen build them.
        nsScreenRun::Preload(o);
        if (m_screen == SCREEN_ENTRY) m_fiber = CreateSeqPinInput();
        if (m_screen == SCREEN_REGISTER) m_fiber = CreateSeqPinRegister();
        if (m_screen == SCREEN_QUESTION) m_fiber = CreateSeqPinInformation();
        if (m_fiber) m_control = m_fiber->getFiberControl();
    }
    ~clPinScreenPage() override {
        if (Live()) m_fiber->Kill();
    }
    void Key(const std::string& k) override {
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') m_keys |= clInputDevicePinKey::PinDigit(k[0] - '0');
        if (k == "BS") m_keys |= clInputDevicePinKey::PIN_STAR;
        if (k == "ENTER") m_keys |= clInputDevicePinKey::PIN_SHARP;
        if (clMenuInput* menu = clMenuInput::getInstance()) {
            if (k == "LEFT") menu->m_move = -1;
            if (k == "RIGHT") menu->m_move = 1;
        }
        if (k == "DECIDE") m_decide = true;
    }
    void Update(int frame) override {
        if (frame == 0 && m_fiber) m_fiber->Resume();
        // The fiber runs after the page in the same pass and sees this frame's keys.
        clInputDevice* input = clInputDevice::getInstance();
        if (input && input->m_pinkey) input->m_pinkey->m_trigger |= m_keys;
        if (m_decide && input && input->m_key) input->m_key->m_trigger |= 2;
        m_keys = 0;
        m_decide = false;
    }
    void Draw() override {
        if (Live()) m_fiber->Draw();
    }

private:
    // Asked of the slot: the screen's object is gone once its slot is reaped.
    bool Live() const {
        if (!m_control) return false;
        pthread_mutex_lock(&m_control->mutex);
        const bool live = nsFiber::IsLive(m_control->state);
        pthread_mutex_unlock(&m_control->mutex);
        return live;
    }

    enScreen m_screen;
    clFiber* m_fiber = nullptr;
    stFiberControl* m_control = nullptr;
    uint32_t m_keys = 0;
    bool m_decide = false;
};

template <enScreen S>
std::unique_ptr<clScreenPage> MakePinScreen(const stOptions& o) {
    return std::make_unique<clPinScreenPage>(o, S);
}

}  // namespace

SCREENRUN_PAGE("pinentry", MakePinScreen<SCREEN_ENTRY>);
SCREENRUN_PAGE("pinregister", MakePinScreen<SCREEN_REGISTER>);
SCREENRUN_PAGE("pinquestion", MakePinScreen<SCREEN_QUESTION>);
