/*
 * Checks the I/O board link from one fiber. Run() samples the link state once per frame into
 * stPimpl and hands the same flag to clDrawError, and Draw() picks its text from that sample.
 * ENTER ends the loop, after which EndScreen() closes the screen.
 */
#include "testmode_screen/SeqTestModePcb.h"

#include <string>

#include "common/ScreenSize.h"
#include "system/AppSystem.h"
#include "system/DrawError.h"
#include "system/SignalSystemR5.h"
#include "system/SystemR5.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

struct clSeqTestModePcbThread::stPimpl {
    stBlink blink;
    int colour[2] = {COLOR_WHITE, COLOR_WHITE};
    // Counts frames rather than seconds: it rises by one for each frame the link is down.
    int seconds = 0;
    bool down = false;
    stPowerCount power;
};

clSeqTestModePcbThread::clSeqTestModePcbThread() : m_p(new stPimpl) {}

clSeqTestModePcbThread::~clSeqTestModePcbThread() = default;

void clSeqTestModePcbThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    for (;;) {
        if (Pressed(BUTTON_ENTER)) break;
        p.blink.advance();
        p.colour[1] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        p.down = clSystemR5::isError() || !clSystemR5::sm_init_flag;
        clDrawError* status = clDrawError::getInstance();
        if (status) status->m_io_error = p.down;
        if (p.down) {
            const clAppSystem* sys = clAppSystem::getInstance();
            const int rate = sys ? sys->getFrameRate() : 60;
            // At a rate of 60 the 60th down frame sends the request. The count returns to 0 even
            // without a link instance, so the next attempt is again a full count away.
            if (++p.seconds >= rate) {
                if (clSignalSystemR5* link = clSignalSystemR5::sm_instance) link->requestReconnect();
                p.seconds = 0;
            }
        }
        p.power.tick();
        Yield();
    }
    EndScreen();
}

void clSeqTestModePcbThread::Draw() {
    const stPimpl& p = *m_p;
    const float cx = static_cast<float>(SCREEN_W / 2);
    DrawTitle("I/O PCB CHECK");
    DrawFont(clPoint2f(cx, 750), "ENTER SW: ENTER", COLOR_WHITE, 4, 5);
    for (int i = 0; i < 2; ++i)
        DrawFont(clPoint2f(PCBMenu[i].x, PCBMenu[i].y), PCBMenu[i].text, p.colour[i], PCBMenu[i].anchor, 5);
    const clPoint2f state(PCBMenu[0].x + 200, PCBMenu[0].y);
    // Returning here means the board report is fetched only when the last sample found the link
    // up.
    if (p.down) {
        DrawFont(state, "Connect NG!", COLOR_RED, 3, 5);
        return;
    }
    DrawFont(state, "Connect OK", COLOR_GREEN, 3, 5);
    const std::string id = clSystemR5::getPCBReport(clSystemR5::REPORT_IO_ID);
    DrawFont(clPoint2f(cx - 255, 200), id.c_str(), COLOR_WHITE, 4, 5);
}

int SeqTestModePcbThread() { return RunScreen<clSeqTestModePcbThread>("clSeqTestModePcbThread"); }
