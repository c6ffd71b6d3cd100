/*
 * Shows cabinet inputs live. Run() stores the coin count and the scaled wheel and pedal readings
 * in stPimpl each frame, while Draw() prints those and reads the buttons and keypad directly. The
 * constructor puts the coin unit into its switch-test modes and the destructor undoes that, so the
 * object's lifetime bounds the special coin handling. The scaling functions are free functions
 * that depend only on their arguments and the calibration values of clInputDeviceJamma.
 */
#include "testmode_screen/SeqTestModeSwitchTest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "common/Config.h"
#include "common/ScreenSize.h"
#include "system/Coin.h"
#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"
#include "system/InputDevicePinKey.h"
#include "system/Kickback.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {

// Clamps before converting, because casting a float outside the int range is undefined; NaN and
// infinity give 0. The cast drops the fraction towards zero, so -3.7 becomes -3.
int Truncate(float v, int lo, int hi) {
    if (!std::isfinite(v)) return 0;
    v = std::min(static_cast<float>(hi), std::max(static_cast<float>(lo), v));
    return static_cast<int>(v);
}

// The drive lost its power set-up: send the board's PL command once more,
// with the I/O tick paused around it.
void ResendPowerSetup() {
    // Does nothing unless the JAMMA flag is set and the drive reports a power error. Otherwise it
    // blocks for at least 40 ms, which is why it belongs before the frame loop and not inside it.
    clKickback* drive = clKickback::getInstance();
    if (!clSystemR5::sm_jamma_flag || !drive || !drive->getPowerError()) return;
    clSignalService* service = clSignalService::getInstance();
    if (service) service->lock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r5JvioAckTxVsync();
    r5JvioTxPl(1, 20, 254, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (service) service->unlock();
}

}  // namespace

// A side whose calibrated span is 0 or less reads 0, as the input hub reads it.
int nsTestMode::SwitchTestSteering(unsigned raw, float margin) {
    // Each side has its own span, shortened by the margin so that full scale comes before the
    // mechanical end. With centre 500, right end 900 and margin 0.1 the span is 360: raw 680 gives
    // 180 / 360 * 500 = 250, and raw 860 or more gives 500.
    const long centre = clInputDeviceJamma::sm_handle_center;
    float e = static_cast<float>(static_cast<long>(raw) - centre);
    float span = 1.0f;
    if (e < 0) span = static_cast<float>(centre - clInputDeviceJamma::sm_handle_left_max) * (1.0f - margin);
    if (e > 0) span = static_cast<float>(clInputDeviceJamma::sm_handle_right_max - centre) * (1.0f - margin);
    // Written as a negated comparison so that a NaN span is caught as well as zero and negative
    // ones.
    if (!(span > 0.0f)) return 0;
    e /= span;
    return Truncate(e * 500.0f, -500, 500);
}

int nsTestMode::SwitchTestAccel(unsigned raw, float margin) {
    // Maps the range from centre to the shortened top onto 0 to 1000. With centre 100, maximum
    // 1100 and margin 0.1 the top is 1000 and the span 900, so raw 550 gives 450 * 1000 / 900 =
    // 500. Readings below the centre clamp to 0.
    const long centre = clInputDeviceJamma::sm_accel_center;
    const float top = static_cast<float>(centre) +
                      (1.0f - margin) * static_cast<float>(clInputDeviceJamma::sm_accel_max - centre);
    long span = 1;
    // A top that is not finite or is huge is never cast to long. The span then stays 1, as it does
    // for a calibration with no positive range, which also avoids dividing by zero.
    if (std::isfinite(top) && std::fabs(top) < 1e15f) span = static_cast<long>(top) - centre;
    if (span <= 0) span = 1;
    return Truncate(static_cast<float>(static_cast<long>(raw) - centre) * 1000.0f / static_cast<float>(span), 0,
                    1000);
}

int nsTestMode::SwitchTestBrake(float brake) { return Truncate(brake * 1000.0f, 0, 1000); }

struct clSeqTestModeSwitchTestThread::stPimpl {
    int coin = 0;
    int steering = 0, accel = 0, brake = 0;
    stPowerCount power;
};

// Each coin mode set here has its counterpart in the destructor, so the two must be changed
// together.
clSeqTestModeSwitchTestThread::clSeqTestModeSwitchTestThread() : m_p(new stPimpl) {
    if (clTestMode* s = clTestMode::getInstance()) s->m_switchTestRequest = 0;
    if (clCoin* coin = clCoin::getInstance()) {
        coin->setSoundTestMode(true);
        coin->setTestMode(false, 0, true);
        coin->SetTestModeSwitchTest(true);
    }
}

clSeqTestModeSwitchTestThread::~clSeqTestModeSwitchTestThread() {
    if (clCoin* coin = clCoin::getInstance()) {
        coin->setServiceOnly(0, 0);
        // Bounded: a unit that stops taking credits back must not hang here.
        for (int i = 0; i < 1000 && coin->getCoin(0) > 0; ++i)
            if (!coin->addCoin(0, -1)) break;
        // The modes are switched back only after the credits have been taken off, and clear()
        // comes last.
        coin->setSoundTestMode(false);
        coin->setTestMode(true, 0, true);
        coin->SetTestModeSwitchTest(false);
        coin->clear();
    }
}

void clSeqTestModeSwitchTestThread::Run(void*) {
    StartScreenLoad();
    ResendPowerSetup();
    stPimpl& p = *m_p;
    const clConfig* cfg = clConfig::getInstance();
    // The margins are read once, so a configuration change takes effect the next time the screen
    // is opened. Without a configuration both are 0.1.
    const float steerMargin = cfg ? cfg->STR_STEERING_MARGIN : 0.1f;
    const float accelMargin = cfg ? cfg->STR_ACCEL_MARGIN : 0.1f;
    for (;;) {
        // Leaving takes two buttons held together, because UP and ENTER are themselves under test
        // and must work singly.
        if (Held(BUTTON_UP) && Held(BUTTON_ENTER)) break;
        if (clCoin* coin = clCoin::getInstance()) {
            p.coin = coin->getCoin(0);
            // Past 999 the shown count and the coin unit restart from zero together; otherwise the
            // next frame would read the old count again.
            if (p.coin > 999) {
                p.coin = 0;
                coin->clear();
            }
        }
        const stCabinetRawInput raw = clInputCabinetSource::get().read();
        p.steering = SwitchTestSteering(raw.steering, steerMargin);
        p.accel = SwitchTestAccel(raw.accel, accelMargin);
        const clInputDevice* in = clInputDevice::getInstance();
        // The brake comes from the input device rather than the raw cabinet reading, and reads 0
        // without a device.
        p.brake = SwitchTestBrake(in ? in->getBrake() : 0.0f);
        p.power.tick();
        Yield();
    }
    EndScreen();
}

namespace {

void OnOff(int row, bool on) {
    DrawFontNum(on ? COLOR_RED : COLOR_WHITE, clPoint2f(SwTMenu[row].x + 400, SwTMenu[row].y), 3, "%s",
                on ? "ON" : "OFF");
}

void Signed(int row, int value) {
    // Zero counts as positive here and is shown as "+0".
    DrawFontNum(COLOR_WHITE, clPoint2f(SwTMenu[row].x + 400, SwTMenu[row].y), 3, value >= 0 ? "+%d" : "%d", value);
}

void Mark(int row, const char* text) {
    DrawFont(clPoint2f(SwTMenu[row].x + 550, SwTMenu[row].y), text, COLOR_GREEN, 3, 5);
}

}  // namespace

void clSeqTestModeSwitchTestThread::Draw() {
    const stPimpl& p = *m_p;
    const float cx = static_cast<float>(SCREEN_W / 2);
    DrawTitle("SWITCH TEST");
    // Both strings are drawn at the same point; the spaces in each leave room for the other, so
    // one word can have its own colour.
    DrawFont(clPoint2f(cx, 70), "[ON:   ]", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(cx, 70), "   RED", COLOR_RED, 4, 5);
    DrawFont(clPoint2f(cx, 700), "UP SELECT SW ＋ ENTER SW：EXIT", COLOR_WHITE, 4, 5);
    for (const stMenuEntry& e : SwTMenu) DrawFont(clPoint2f(e.x, e.y), e.text, COLOR_WHITE, e.anchor, 5);

    DrawFontNum(COLOR_WHITE, clPoint2f(SwTMenu[0].x + 400, SwTMenu[0].y), 3, "%d", p.coin);
    OnOff(1, Held(BUTTON_SERVICE));
    OnOff(2, Held(BUTTON_TEST));
    const clPoint2f select(SwTMenu[3].x + 400, SwTMenu[3].y);
    if (Held(BUTTON_UP))
        DrawFontNum(COLOR_RED, select, 3, "%s", "UP");
    else if (Held(BUTTON_DOWN))
        DrawFontNum(COLOR_RED, select, 3, "%s", "DOWN");
    else
        DrawFontNum(COLOR_WHITE, select, 3, "%s", "OFF");
    OnOff(4, Held(BUTTON_ENTER));

    Signed(5, p.steering);
    // Only a full-scale reading earns the side marks, and CENTER covers -9 to 9. Between those
    // bands no mark is drawn.
    if (p.steering >= 500)
        Mark(5, "RIGHT OK");
    else if (p.steering <= -500)
        Mark(5, "LEFT OK");
    else if (p.steering > -10 && p.steering < 10)
        Mark(5, "CENTER");
    Signed(6, p.accel);
    if (p.accel >= 1000) Mark(6, "OK");
    const clConfig* cfg = clConfig::getInstance();
    // Without a configuration the brake is treated as digital, where any reading above 0 is ON.
    // The analogue form is marked OK from 320, that is getBrake() at about 0.32.
    if (!cfg || cfg->STR_BRAKE_DIGITAL) {
        OnOff(7, p.brake > 0);
    } else {
        Signed(7, p.brake);
        if (p.brake >= 320) Mark(7, "OK");
    }

    const clInputDevice* in = clInputDevice::getInstance();
    const uint32_t keys = in && in->m_pinkey ? in->m_pinkey->m_button : 0;
    const clPoint2f keypad(SwTMenu[8].x + 400, SwTMenu[8].y);
    // One key is shown at a time: the lowest pressed digit wins, then star, then sharp. "N" means
    // none of them is down.
    int digit = -1;
    for (int d = 0; d < 10 && digit < 0; ++d)
        if (keys & clInputDevicePinKey::PinDigit(d)) digit = d;
    if (digit >= 0)
        DrawFontNum(COLOR_RED, keypad, 3, "%d", digit);
    else if (keys & clInputDevicePinKey::PIN_STAR)
        DrawFontNum(COLOR_RED, keypad, 3, "%s", "*");
    else if (keys & clInputDevicePinKey::PIN_SHARP)
        DrawFontNum(COLOR_RED, keypad, 3, "%s", "#");
    else
        DrawFontNum(COLOR_WHITE, keypad, 3, "%s", "N");
    OnOff(9, Held(BUTTON_NITRO));
    OnOff(10, Held(BUTTON_VIEW));
    OnOff(11, Held(BUTTON_3D));
}

int SeqTestModeSwitchTestThread() {
    return RunScreen<clSeqTestModeSwitchTestThread>("clSeqTestModeSwitchTestThread");
}
