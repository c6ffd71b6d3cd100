// The developer shortcuts of every frame: quit, screenshots, coins and
// service credits, the sequence jump, the player-database export, the timing
// overlay, and the steering drive's episode counters of the device log.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/Config.h"
#include "common/DateTime.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/ApplicationPeers.h"
#include "system/CoinErrorProc.h"
#include "system/Console.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "system/KXJVDeviceLogger.h"
#include "system/PerformanceMonitor.h"
#include "system/ProgramEntry.h"
#include "system/SystemR5.h"

namespace {

// All eight bits set. It goes where other calls pass a device constant such as DEVICE_JOYPAD, so
// the query leaves no device bit out.
constexpr unsigned char ANY = 255;

// Succeeds for a directory as well as a file, which the USB mount test below needs. A failed stat
// of whatever cause counts as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Without an input device nothing counts as held or triggered, so the shortcuts need no null check
// of their own.
bool Held(const clInputDevice* in, int bits) { return in && in->getButton(bits, ANY); }
bool Triggered(const clInputDevice* in, int bits, unsigned char mask = ANY) {
    return in && in->getTrigger(bits, mask);
}

// No coin error object means no error, which leaves the coin shortcuts usable.
bool CoinErrorActive() {
    const clCoinErrorProc* coin = clCoinErrorProc::getInstance();
    return coin && coin->m_error;
}

void PrintTimingOverlay() {
    // The table belongs to the console's page 9; the developer console shows
    // only the developer screens' lines, which the table would cover.
    if (clConsole::IsVisible()) return;
    const clPerformanceMonitor* pm = clPerformanceMonitor::getInstance();
    if (!pm) return;
    const clAppSystem* app = clAppSystem::getInstance();
    const double rate = app ? app->getFrameRate() : 60;
    // A timer is shown multiplied by the frame rate: at 60 a stored 0.0125 prints as 0.7500.
    // Counts are printed as stored.
    auto t = [&](int i) { return pm->m_timer[i].last * rate; };
    auto c = [&](int i) { return pm->m_count[i].last; };
    const unsigned white = 0xffffffffu;
    int y = 0;
    // Takes the next row from the shared y, so the order of the statements below is the order on
    // screen and an inserted line pushes the later ones down.
    auto timerLine = [&](int page, const char* format, int timer) {
        clConsole::Print(page, y++, white, format, t(timer));
    };
    // The full table on page 9.
    timerLine(9, "ALL: %0.4f", 0);
    timerLine(9, "JOB: %0.4f", 1);
    timerLine(9, "DRAW:%0.4f", 2);
    timerLine(9, "SWAP:%0.4f", 4);
    clConsole::Print(9, y++, white, " DRAW COUNT        :%d(%d)", c(0), c(1));
    clConsole::Print(9, y++, white, " DRAW PRM COUNT    :%d(%d)", c(2), c(3));
    clConsole::Print(9, y++, white, " DRAW PRM VBO COUNT:%d", c(4));
    clConsole::Print(9, y++, white, " MATERIAL COUNT    :%d", c(5));
    clConsole::Print(9, y++, white, " POLYGON COUNT     :%d", c(8));
    timerLine(9, " MESH    :%0.4f", 6);
    timerLine(9, " MATERIAL:%0.4f", 7);
    timerLine(9, " ALPHA   :%0.4f", 30);
    timerLine(9, " PRIM    :%0.4f", 13);
    clConsole::Print(9, y++, white, " PRIM VBO(DRAW/JOB):%0.4f/%0.4f", t(14), t(15));
    timerLine(9, " MESH SETUP  :%0.4f", 8);
    timerLine(9, " POST EFF    :   %0.4f", 11);
    timerLine(9, " PARTICLE EFF:   %0.4f", 12);
    clConsole::Print(9, y++, white, " [COUNT/DRAW/JOB]");
    clConsole::Print(9, y++, white, " OTHER CAR :%04d/%0.4f/%0.4f", c(9), t(18), t(19));
    clConsole::Print(9, y++, white, " SHADOW    :%04d/%0.4f/0.0000", c(11), t(31));
    clConsole::Print(9, y++, white, " SMOKE     :%04d/%0.4f/%0.4f", c(12), t(32), t(33));
    clConsole::Print(9, y++, white, " SPARK     :%04d/%0.4f/%0.4f", c(13), t(34), t(35));
    clConsole::Print(9, y++, white, " BLACK MARK:%04d/%0.4f/%0.4f", c(14), t(36), t(37));
    clConsole::Print(9, y++, white, " NITRO FIRE:%04d/%0.4f/%0.4f", c(16), t(40), t(41));
    clConsole::Print(9, y++, white, " LENSFLARE :%04d/%0.4f/0.0000", c(17), t(42));
    timerLine(9, "GF:%0.4f", 63);
    timerLine(9, "AF:%0.4f", 61);
    // The short lists of pages 1 and 14.
    for (int page : {1, 14}) {
        // The page 9 table has left y at its own end; each short list starts again at row 0.
        y = 0;
        timerLine(page, "ALL: %0.4f", 0);
        timerLine(page, "JOB: %0.4f", 1);
        timerLine(page, "DRAW:%0.4f", 2);
        timerLine(page, "SWAP:%0.4f", 4);
        timerLine(page, "AF:%0.4f", 61);
        if (page == 1) timerLine(page, "GF:%0.4f", 63);
    }
    // Relies on 14 being the last page of the loop above: y is then 5, the row after its AF line.
    // S1 to S13 read timers 49 to 61.
    for (int s = 1; s <= 13; ++s) clConsole::Print(14, y++, white, "S%d:%0.4f", s, t(48 + s));
}

}  // namespace

// Tries numbers from the counter on and moves the counter past each one tried. With the counter at
// 3 and only number 3 taken, it returns 4 and leaves the counter at 5. After SCREENSHOT_TRIES
// taken numbers it returns -1 and leaves both strings untouched.
int nsApplication::FindScreenshot(int* counter, std::string* colour, std::string* depth) {
    for (int tries = 0; tries < SCREENSHOT_TRIES; ++tries) {
        const int n = (*counter)++;
        char c[64], d[64];
        std::snprintf(c, sizeof c, "./screenshot/screenshot_%d.bmp", n);
        std::snprintf(d, sizeof d, "./screenshot/screenshot_%d_depth.bmp", n);
        // Both names must be free, since one screenshot writes the pair and a lone leftover of
        // either kind must not be overwritten.
        if (!Exists(c) && !Exists(d)) {
            *colour = c;
            *depth = d;
            return n;
        }
    }
    return -1;
}

// Only builds the name. The time goes in unchanged, and without the USB disk the path is relative
// to the working directory.
std::string nsApplication::GhostExportPath(bool usbDisk, const std::string& time) {
    return std::string(usbDisk ? "/media/usbdisk/" : "save0/tmp/") + "ghost_" + time + ".xml";
}

void clApplication::UpdateDebug(clFiber*) {
    clApplicationPeers& peers = clApplicationPeers::get();
    clInputDevice* in = clInputDevice::getInstance();
    const int scene = peers.getScene();

    // Reacts to the held state, not to a press. The return keeps the shortcuts below, which share
    // bits 0x10 and 0x20, from also acting in this tick; it skips the overlay and the monitor step
    // as well.
    if (Held(in, 0x20) && Held(in, 0x10) && Held(in, 0x200) && Held(in, 0x100)) {
        peers.streamStop();
        KillAll();
        m_next_seq = 1;
        // The battle watch keeps these between ticks, so they are dropped along with the sequence
        // they described.
        m_link_trouble = m_link_lost = false;
        m_link_count = 0;
        return;
    }

    if (Held(in, 0x10) && !CoinErrorActive()) {
        if (Triggered(in, 0x40) && !peers.isCoinTestOrBootMode()) {
            peers.addCoin(1);
            // In scene 31 the credit is still added and the sound played, but the coin is neither
            // counted in the books nor saved.
            if (scene != 31) {
                peers.countCoin();
                peers.saveCoin();
            }
            peers.oneshotPlay(peers.isPlayCoinZeroVolume() ? 0 : 1);
        }
        if (Triggered(in, 0x20)) {
            peers.setFade(1.0f, 1.0f, 0.0f, true);
            peers.streamStop();
            KillAll();
            m_next_seq = 2;
        }
    }

    // Accepted from the joypad only and without a modifier button. Scene 31 keeps the service
    // credit out of the books, as with coins.
    if (Triggered(in, 0x20000, clInputDevice::DEVICE_JOYPAD) && !CoinErrorActive() &&
        !peers.isCoinTestOrBootMode()) {
        peers.addService(1);
        if (scene != 31) {
            peers.countService();
            peers.saveCoin();
        }
    }

    if (in && in->isExit()) {
        peers.streamStop();
        KillAll();
        m_next_seq = 1;
    }

    if (Triggered(in, 0x80) && Held(in, 0x20)) {
        std::string colour, depth;
        // A negative result means no free name was found, and nothing is written. A number that
        // was found is used up even if there is no graphics object to save the picture.
        if (nsApplication::FindScreenshot(&m_screenshot_no, &colour, &depth) >= 0)
            if (clGraphics* g = clGraphics::getInstance())
                g->saveBufferBMP(colour.c_str(), depth.c_str(), 0, 0, SCREEN_REAL_W, SCREEN_REAL_H);
    }

    if (Triggered(in, 0x200)) clConsole::SetTarget(clConsole::target + 1);

    PrintTimingOverlay();

    const clConfig* cfg = clConfig::getInstance();
    int presence = 0, status = 0, state = 0;
    // The steering state is read only with the JAMMA flag and the log setting on, and judged only
    // after a successful read. While a condition fails, the logger keeps its last state, so an
    // episode in state 3 that is interrupted by failed reads still counts once when 0 is read.
    if (clSystemR5::sm_jamma_flag && cfg && cfg->USE_STR_DEVICE_LOG &&
        peers.readSteeringState(&presence, &status, &state) && presence != 0 && status == 2) {
        if (state == 0 && m_str_logger.state > 0) {
            // An episode of state 1, 2, 3 or 4-and-above has ended.
            const int entry = m_str_logger.state - 1 < 3 ? m_str_logger.state - 1 : 3;
            // States 1, 2 and 3 go to entries 0, 1 and 2; 4 and above share entry 3, so state 7
            // lands there too. An episode that went from 2 to 3 before ending counts only under 3,
            // its last state.
            ++m_str_logger.count[entry];
            ++m_str_logger.total[entry];
        }
        // Stored after the comparison, which needs the state of the previous good read.
        m_str_logger.state = state;
    }

    if (clKXJVDeviceLogger* logger = clKXJVDeviceLogger::getInstance()) logger->Update();

    if (Triggered(in, 0x800) && Held(in, 0x20) && peers.hasGhostManager()) {
        const std::string path =
            nsApplication::GhostExportPath(Exists("/media/usbdisk/"), clDateTime().toString());
        if (peers.dumpGhostManager(path.c_str())) {
            // Pushes the cached file data out to the disk, as the USB stick may be pulled right
            // after the export. A failed dump skips it.
            sync();
            sync();
            sync();
        }
    }

    // Comes after the overlay, which therefore prints the values as they stood before this step.
    if (clPerformanceMonitor* pm = clPerformanceMonitor::getInstance()) pm->frameStep();
}
