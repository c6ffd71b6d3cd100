// The steering drive's answers are outside input: whatever arrives on its
// line (answer codes, error codes, position reports, noise, a stray byte
// between answers), the drive's tick reads and decodes it within its
// three-byte answer and the driver's state.
//
// Input: the bytes the drive sends, in the pieces of one tick each: a
// length byte (modulo 16), then that many bytes. Each three bytes are also
// decoded directly.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/r5Jvio.h"

namespace {

int g_drive = -1;  // the drive's end of the line
double g_seconds = 0;

// The settling second after the port opens passes in a few reads.
double FastClock() { return g_seconds += 0.05; }

void Drain() {
    uint8_t buf[256];
    while (read(g_drive, buf, sizeof buf) > 0) {
    }
}

bool OpenLine() {
    int slave = -1;
    char name[64];
    if (openpty(&g_drive, &slave, name, nullptr, nullptr) != 0) return false;
    // The slave stays open here so the line survives the driver's reopening.
    nsKickbackSetting::Set(stKickbackSetting{name});
    clKickback::setClock(FastClock);
    clKickback::create();
    return clKickback::getInstance() != nullptr && fcntl(g_drive, F_SETFL, O_NONBLOCK) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = OpenLine();
    if (!ready) std::abort();
    clKickback* kb = clKickback::getInstance();
    if (kb->init(511) != 0) std::abort();
    kb->setTRQPowerType(1 + (size ? data[0] % 2 : 0));
    kb->onTrq(true);
    Drain();
    for (size_t at = 0; at < size;) {
        const size_t n = std::min<size_t>(data[at] % 16, size - at - 1);
        // The driver reads one answer (three bytes) a tick: a drive that sends
        // more fills the line's queue, and what no longer fits is lost, as on
        // a real line (a short write, or none at all).
        if (n && write(g_drive, data + at + 1, n) < 0 && errno != EAGAIN) std::abort();
        kb->exec();
        Drain();
        at += 1 + n;
    }
    for (int i = 0; i < 4; ++i) {
        kb->exec();
        Drain();
    }
    (void)kb->getErrorString();
    (void)kb->getPowerError();
    for (size_t at = 0; at + 3 <= size; at += 3) (void)kb->decordResultCode(data + at);
    return 0;
}
