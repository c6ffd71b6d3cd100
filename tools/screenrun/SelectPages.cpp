// The pages of the select menu (the turntable stage with the car, colour and
// course choices in front) and of the single rule pages: each runs the real
// screen next to the page. Keys of the --keys script: "left", "right",
// "accel" and the ten-key digits "0".."9".
#include <memory>
#include <string>

#include "audio/SNDCallLog.h"
#include "game/Game.h"
#include "screenrun/ScreenPage.h"
#include "seq/select/SelectInput.h"
#include "seq/select/SeqGameRuleSingle.h"
#include "seq/select/SeqSelectMenu.h"
#include "system/Application.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

// The keys of the script's current frame, read by every screen in that frame.
nsSeqSelect::stInput g_stamped, g_frame;

template <class T>
class clScreenNextToPage : public clScreenPage {
public:
    explicit clScreenNextToPage(const stOptions& o) {
        // The screens wait for one-shots to end (the decided car's voice, the
        // rule pages' voice); the device plays them in real time, so on a busy
        // machine such a wait takes more frames and a frame-stamped key
        // script misses its screen. Answered from the call log, a one-shot
        // reads as ended at once, as on a machine that keeps up; the sound
        // itself still goes to the device.
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        if (clGame* g = clGame::getInstance()) {
            g->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
            if (g->m_pcbId < 0 || g->m_pcbId >= clGame::kPlayerNum) g->m_pcbId = 0;
            g->m_pinPlayer = o.pin >= 0;
        }
        nsSeqSelect::SetInputSource([] { return g_frame; });
        nsScreenRun::Preload(o);
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<T>() : nullptr) app->RegisterDrawFiber(f);
    }
    ~clScreenNextToPage() override {
        nsSeqSelect::SetInputSource(nullptr);
        nsAudio::nsSNDCallLog::SetRecording(false);
        nsAudio::nsSNDCallLog::Clear();
    }
    // The page's fiber steps before the screens: its keys hold for this frame.
    void Update(int) override {
        g_frame = g_stamped;
        g_stamped = nsSeqSelect::stInput();
    }
    void Draw() override {}
    void Key(const std::string& key) override {
        if (key == "left") g_stamped.move = -1;
        if (key == "right") g_stamped.move = 1;
        if (key == "accel") g_stamped.accel = true;
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') g_stamped.pinKeys = 1u << (key[0] - '0');
    }
};

template <class T>
std::unique_ptr<clScreenPage> Make(const stOptions& o) {
    return std::make_unique<clScreenNextToPage<T>>(o);
}

}  // namespace

SCREENRUN_PAGE("select", Make<clSeqSelectMenuThread>);
SCREENRUN_PAGE("rules", Make<clSeqGameRuleSingleThread>);
