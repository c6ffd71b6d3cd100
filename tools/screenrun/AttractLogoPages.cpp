// The pages of the attract screens. The logo screens: the real screens one after another,
// as the attract loop's first pass shows them, then the car makers' logo:
// the logo from frame 0 (fiction notice, then the logo; it ends by frame
// 484), the maker logo from frame 490 and the car makers' logo from 740.
#include <memory>

#include "game/Game.h"
#include "screenrun/ScreenPage.h"
#include "seq/Seq3dExplanation.h"
#include "seq/SeqAttractLogo.h"
#include "seq/SeqTitle.h"
#include "system/Application.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

class clAttractLogosPage : public clScreenPage {
public:
    explicit clAttractLogosPage(const stOptions& o) : m_options(o) {
        if (clGame* g = clGame::getInstance()) {
            g->m_logoFlag = true;
            if (g->m_pcbId < 0 || g->m_pcbId >= clGame::kPlayerNum) g->m_pcbId = 0;
        }
    }
    void Update(int frame) override { m_frame = frame; }
    // Screens load their pictures when they are made: on the main thread.
    void Draw() override {
        if (m_frame == m_started) return;
        m_started = m_frame;
        if (m_frame == 0) nsScreenRun::Preload(m_options);
        if (m_frame == 0) Start<clSeqAttractLogoThread>();
        if (m_frame == 490) Start<clSeqAttractDreloLogoThread>();
        if (m_frame == 740) Start<clSeqAttractCarMakerLogoThread>();
    }

private:
    stOptions m_options;
    int m_frame = -1;
    int m_started = -1;

    template <class T>
    static void Start() {
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<T>() : nullptr) app->RegisterDrawFiber(f);
    }
};

std::unique_ptr<clScreenPage> Make(const stOptions& o) { return std::make_unique<clAttractLogosPage>(o); }

// One screen from frame 0: the 3D explanation (the movie to frame 933, the
// turning car after) or the title (its layout from the fade-in on, ten
// seconds).
template <class T>
class clOneScreenPage : public clScreenPage {
public:
    explicit clOneScreenPage(const stOptions&) {}
    void Update(int) override {}
    void Draw() override {
        if (m_started) return;
        m_started = true;
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<T>() : nullptr) app->RegisterDrawFiber(f);
    }

private:
    bool m_started = false;
};

template <class T>
std::unique_ptr<clScreenPage> MakeOne(const stOptions& o) {
    return std::make_unique<clOneScreenPage<T>>(o);
}

}  // namespace

SCREENRUN_PAGE("attract_logos", Make);
SCREENRUN_PAGE("explanation", MakeOne<clSeq3dExplanationThread>);
SCREENRUN_PAGE("title", MakeOne<clSeqTitleThread>);
