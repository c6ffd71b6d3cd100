/*
 * Walks the operator through five captures of raw wheel and pedal readings, then offers to keep or
 * drop them. Run holds the step counter: a VIEW press stores the current reading and advances, and
 * step 3 also waits in CentreStep for the drive's own centre. Captures go to a working copy of the
 * stored calibration, so cancelling leaves the old one in place. Saving updates the running input
 * device first, then the store, and requests the switch test, which the I/O menu opens next.
 */
#include "testmode_screen/SeqTestModeIFInitialize.h"

#include <cstdint>

#include "common/ScreenSize.h"
#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"
#include "system/Kickback.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
// Menu rows 0 and 1 show live readings and cannot be selected; the cursor takes 2 or 3.
constexpr int kCancel = 2, kSave = 3;
// Store order: 0 centre, 1 gas rest, 2 and 3 carried, 4 drive centre,
// 5 full left, 6 full right, 7 gas full, 8 brake rest.
enum { V_CENTRE = 0, V_ACCEL_REST = 1, V_DRIVE = 4, V_LEFT = 5, V_RIGHT = 6, V_ACCEL_FULL = 7, V_BRAKE = 8 };
constexpr int kDriveWait = 60;

// Indexed by step - 1, so the order has to match the switch in Run: full left, full right, centre,
// gas pressed, feet off, finished.
const char* const kStep[6] = {
    "ステアリングを「左」に最大まで切って視点切替ボタンを押してください。",
    "ステアリングを「右」に最大まで切って視点切替ボタンを押してください。",
    "ステアリングを「中央」で合わせて視点切替ボタンを押してください。",
    "右のペダルを一番奥まで踏んで視点切替ボタンを押してください。",
    "ペダルから足を離し、視点切替ボタンを押してください。",
    "イニシャライズが終了しました。",
};
const char kStep6Line2[] = "SAVE SETTINGを選んで初期化作業を終了してください。";
const char kRule[] = "*********************************************************";

stCabinetRawInput Raw() { return clInputCabinetSource::get().read(); }
}  // namespace

struct clSeqTestModeIFInitializeThread::stPimpl {
    int cursor = kCancel;
    int colour[4] = {};
    uint16_t value[clTestMode::CALIBRATION_NUM] = {};
    stBlink blink;
    stRepeat repeat;
    int step = 1;
    bool asking = false;  // the drive's position request is set
    stPowerCount power;
};

clSeqTestModeIFInitializeThread::clSeqTestModeIFInitializeThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeIFInitializeThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
    if (const clTestMode* s = clTestMode::getInstance())
        for (int i = 0; i < clTestMode::CALIBRATION_NUM; ++i) {
            // NaN fails both comparisons below and reads 0 as well. A value past 16 bits wraps:
            // 70000 becomes 4464.
            const float f = s->m_calibration[i];
            // Truncated to the 16-bit word the channel gives; a damaged file's
            // value outside any integer range reads 0.
            const long v = (f > -2e9f && f < 2e9f) ? static_cast<long>(f) : 0;
            m_p->value[i] = static_cast<uint16_t>(v);
        }
}

// A fiber ended during the centre wait must not leave the drive asked.
clSeqTestModeIFInitializeThread::~clSeqTestModeIFInitializeThread() {
    if (m_p->asking)
        if (clKickback* drive = clKickback::getInstance()) drive->positionRequest = false;
}

void clSeqTestModeIFInitializeThread::selectMain() {
    stPimpl& p = *m_p;
    // MoveCursor is given a row of 0 or 1, so the two choices are shifted down by 2 for the call
    // and back up afterwards.
    int row = p.cursor - kCancel;
    if (MoveCursor(&row, 2, p.repeat.step(20))) p.blink.count = 0;
    p.cursor = row + kCancel;
}

// The drive reports its own centre when it is fitted and powered; it gets
// at most a second to answer, and the screen goes on drawing meanwhile.
void clSeqTestModeIFInitializeThread::CentreStep() {
    clKickback* drive = clKickback::getInstance();
    // Without a powered drive the stored drive centre stays in the working copy, as it does after
    // a timeout.
    if (!drive || drive->getTRQPowerType() == 0) return;
    // Cleared before the request goes out, so an earlier report cannot pass for the answer.
    drive->positionReported = false;
    drive->positionRequest = true;
    m_p->asking = true;
    bool arrived = false;
    for (int i = 0; i < kDriveWait; ++i) {
        if ((arrived = drive->positionReported.load())) break;
        Yield();
    }
    // The loop checks before each yield, so an answer that comes during the last one is first seen
    // here.
    if (!arrived) arrived = drive->positionReported.load();
    drive->positionRequest = false;
    m_p->asking = false;
    if (arrived) m_p->value[V_DRIVE] = static_cast<uint16_t>(drive->getVolume());
}

void clSeqTestModeIFInitializeThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    for (;;) {
        // The menu is dead until step 6, so the cursor rests on row 2 and ENTER during the
        // captures leaves without saving.
        if (p.step == 6) (this->*m_state)();
        p.blink.advance();
        for (int& c : p.colour) c = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        if (Pressed(BUTTON_VIEW)) {
            const stCabinetRawInput raw = Raw();
            switch (p.step) {
                case 1:
                    p.value[V_LEFT] = raw.steering;
                    break;
                case 2:
                    p.value[V_RIGHT] = raw.steering;
                    break;
                case 3:
                    p.value[V_CENTRE] = raw.steering;
                    // Yields inside the step, so the counter still shows 3 until the drive answers
                    // or the wait runs out.
                    CentreStep();
                    break;
                case 4:
                    p.value[V_ACCEL_FULL] = raw.accel;
                    break;
                case 5:
                    p.value[V_ACCEL_REST] = raw.accel;
                    p.value[V_BRAKE] = raw.brake;
                    break;
                default:
                    break;
            }
            if (p.step < 6) ++p.step;
        }
        if (Pressed(BUTTON_ENTER)) {
            if (p.cursor == kCancel) break;
            if (p.cursor == kSave) {
                clInputDevice::setJammaHandleLeftMax(p.value[V_LEFT]);
                clInputDevice::setJammaHandleRightMax(p.value[V_RIGHT]);
                clInputDevice::setJammaHandleCenter(p.value[V_CENTRE]);
                clInputDevice::setJammaAccelMax(p.value[V_ACCEL_FULL]);
                clInputDevice::setJammaAccelCenter(p.value[V_ACCEL_REST]);
                // The running device takes the brake as it stands now; the step 5 reading goes to
                // the store below.
                clInputDeviceJamma::m_left_pedal_std = Raw().brake;
                if (clTestMode* s = clTestMode::getInstance()) s->m_switchTestRequest = 1;
                break;
            }
        }
        p.power.tick();
        Yield();
    }
    if (p.cursor == kSave)
        if (clTestMode* s = clTestMode::getInstance()) {
            // Writes the whole working copy, so entries 2 and 3 go back as the constructor loaded
            // them, cut to 16 bits.
            for (int i = 0; i < clTestMode::CALIBRATION_NUM; ++i) s->m_calibration[i] = p.value[i];
            s->saveIFInitParam(false);
        }
    EndScreen();
}

void clSeqTestModeIFInitializeThread::Draw() {
    const stPimpl& p = *m_p;
    const float cx = static_cast<float>(SCREEN_W / 2);
    DrawTitle("I/F INITIALIZE (STEERING & GAS)");
    DrawHelp();
    DrawFont(clPoint2f(cx - 200, 250), kRule, COLOR_WHITE, 4, 5);
    DrawFontNum(COLOR_WHITE, clPoint2f(150, 280), 3, "[STEP%d]", p.step);
    DrawFont(clPoint2f(150, 310), kStep[p.step - 1], COLOR_WHITE, 3, 5);
    if (p.step == 6) DrawFont(clPoint2f(150, 340), kStep6Line2, COLOR_WHITE, 3, 5);
    DrawFont(clPoint2f(cx - 200, 400), kRule, COLOR_WHITE, 4, 5);
    const stCabinetRawInput raw = Raw();
    // Shown without the low 6 bits, so 32768 reads 512; the captures keep the full reading.
    DrawFontNum(COLOR_WHITE, clPoint2f(IFMenu[0].x + 230, IFMenu[0].y), 3, "%lu",
                static_cast<unsigned long>(raw.steering >> 6));
    DrawFontNum(COLOR_WHITE, clPoint2f(IFMenu[1].x + 230, IFMenu[1].y), 3, "%lu",
                static_cast<unsigned long>(raw.accel >> 6));
    for (int i = 0; i < 4; ++i)
        DrawFont(clPoint2f(IFMenu[i].x, IFMenu[i].y), IFMenu[i].text, p.colour[i], IFMenu[i].anchor, 5);
}

int SeqTestModeIFInitialize() {
    return RunScreen<clSeqTestModeIFInitializeThread>("clSeqTestModeIFInitializeThread");
}
