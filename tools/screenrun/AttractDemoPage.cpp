// The attract demo from its first frame: the showcase (its background, the
// title letters and, after the hold, the car), then the London replay.
#include <memory>

#include "game/Game.h"
#include "screenrun/ScreenPage.h"
#include "seq/attract/SeqAttractDemo.h"
#include "system/Application.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

class clAttractDemoPage : public clScreenPage {
public:
    explicit clAttractDemoPage(const stOptions& o) : m_options(o) {
        if (clGame* g = clGame::getInstance())
            if (g->m_pcbId < 0 || g->m_pcbId >= clGame::kPlayerNum) g->m_pcbId = 0;
    }
    void Update(int) override {}
    // The demo loads its recordings and models when it is made: on the main thread.
    void Draw() override {
        if (m_started) return;
        m_started = true;
        nsScreenRun::Preload(m_options);
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<clSeqAttractDemoThread>("") : nullptr) app->RegisterDrawFiber(f);
    }

private:
    stOptions m_options;
    bool m_started = false;
};

std::unique_ptr<clScreenPage> Make(const stOptions& o) { return std::make_unique<clAttractDemoPage>(o); }

}  // namespace

SCREENRUN_PAGE("attract_demo", Make);
