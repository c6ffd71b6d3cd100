// The pages of the attract logo screens: each runs the real screen next to
// the page from frame 0, as the attract loop's first pass starts it.
#include <memory>

#include "game/Game.h"
#include "screenrun/ScreenPage.h"
#include "seq/SeqAttractLogo.h"
#include "system/Application.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

template <class T>
class clAttractScreenPage : public clScreenPage {
public:
    explicit clAttractScreenPage(const stOptions&) {
        if (clGame* g = clGame::getInstance()) {
            g->m_logoFlag = true;
            if (g->m_pcbId < 0 || g->m_pcbId >= clGame::kPlayerNum) g->m_pcbId = 0;
        }
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<T>() : nullptr) app->RegisterDrawFiber(f);
    }
    void Update(int) override {}
    void Draw() override {}
};

template <class T>
std::unique_ptr<clScreenPage> Make(const stOptions& o) {
    return std::make_unique<clAttractScreenPage<T>>(o);
}

}  // namespace

SCREENRUN_PAGE("attract_logo", Make<clSeqAttractLogoThread>);
SCREENRUN_PAGE("attract_maker_logo", Make<clSeqAttractDreloLogoThread>);
SCREENRUN_PAGE("attract_car_maker_logo", Make<clSeqAttractCarMakerLogoThread>);
