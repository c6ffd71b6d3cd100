/*
 * Runs a one-entry selection screen as a fiber: the loop polls input and yields once a pass, until
 * the decide trigger sets the application's m_next_seq to 0 and ends it; Draw prints the title
 * independently of that state.
 */
#include "seq/benchmark/SeqBenchmark.h"

#include "common/SpriteFont.h"
#include "common/SpriteManager.h"
#include "system/Application.h"
#include "system/InputDevice.h"

namespace {

constexpr int kDecide = 2;
constexpr int kUp = 0x10000000;
constexpr int kDown = 0x20000000;
constexpr int kEntries = 1;

}  // namespace

clSeqBenchmarkThread::clSeqBenchmarkThread() : m_cursor(new int(0)) {}
clSeqBenchmarkThread::~clSeqBenchmarkThread() = default;

void clSeqBenchmarkThread::Run(void*) {
    for (;;) {
        const clInputDevice* input = clInputDevice::getInstance();
        if (input && input->getTrigger(kDecide, 255)) {
            if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
            return;
        }
        int step = 0;
        if (input && input->getTrigger(kUp, 255))
            step = -1;
        else if (input && input->getTrigger(kDown, 255))
            step = 1;
        int c = *m_cursor + step;
        // Both clamps keep the cursor in 0..kEntries - 1. With kEntries at 1 a step of -1 or 1
        // lands on 0 again, and raising kEntries is enough to widen the range.
        if (c < 0) c = 0;
        if (c > kEntries - 1) c = kEntries - 1;
        *m_cursor = c;
        Yield();
    }
}

void clSeqBenchmarkThread::Draw() {
    clSpriteFont f(clSpriteManager::getDefault());
    f.setFontType(1);
    f.setDatrums(3);
    f.setPosition(100, 100);
    f.setString(kTitle, false);
    f.draw();
}

int SeqBenchmark() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqBenchmarkThread>();
}
