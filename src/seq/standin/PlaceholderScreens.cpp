/*
 * Runs one table-driven fiber for whichever screen is asked for. Run passes the screen to the
 * application's RunSequence; the fiber copies its table entry and logs the name when constructed,
 * publishes its scene and join state, yields for its length and leaves its result in m_next_seq.
 * The table and the log are shared, so a change made through Screen reaches only fibers
 * constructed after it.
 */
#include "seq/standin/PlaceholderScreens.h"

#include <array>

#include "common/SpriteFont.h"
#include "game/Game.h"
#include "network/Net.h"
#include "system/Application.h"
#include "system/Graphics.h"

namespace nsSeqPlaceholder {
namespace {

// Scenes outside the attract range (1..8, 34) keep the frame loop's coin
// handling off the screens of a play.
const std::array<stScreen, SCREEN_NUM> kDefaults = {{
    {"SELECT MENU", 11, 120, 0, false},       {"RULES", 13, 120, 0, false},
    {"BATTLE RULES", 15, 120, 26, false},     {"WAITING CHALLENGERS", 7, 60, 53, false},
    {"ENTRY LIST", 14, 120, 0, false},        {"PHOTO", 12, 120, 0, false},
    {"CONTINUE WAIT", 23, 60, 0, false},      {"CONTINUE", 24, 60, 0, false},
    {"GAME OVER", 8, 120, 0, false},          {"TEST MODE", 31, 0, 0, false},
}};

std::array<stScreen, SCREEN_NUM> l_screens = kDefaults;
std::vector<std::string> l_log;

class clSeqPlaceholderThread : public clFiber {
public:
    explicit clSeqPlaceholderThread(enScreen screen) : m_screen(screen), m_entry(Screen(screen)) {
        l_log.emplace_back(m_entry.name);
    }

    void Run(void*) {
        if (clGame* game = clGame::getInstance()) game->m_scene = static_cast<enGameScene>(m_entry.scene);
        if (clNet* net = clNet::getInstance()) net->setJoinState(m_entry.scene);
        // Other screens leave m_continuePlay as they found it.
        if (m_screen == CONTINUE)
            if (clGame* game = clGame::getInstance()) game->m_continuePlay = m_entry.setContinue;
        // An entry with 120 frames yields 120 times. With 0, as for TEST MODE, the condition stays
        // true, so the result below is not stored.
        for (int frame = 0; m_entry.frames <= 0 || frame < m_entry.frames; ++frame) Yield();
        if (clApplication* app = clApplication::getInstance()) app->m_next_seq = m_entry.result;
    }

    void Draw() override {
        const clGraphics* g = clGraphics::getInstance();
        clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
        if (!manager) return;
        const char* lines[2] = {m_entry.name, "not built yet"};
        for (int i = 0; i < 2; ++i) {
            clSpriteFont f(manager);
            f.setFontType(6);
            f.setDatrums(4);
            f.setPosition(320.0f, 220.0f + 40.0f * i);
            f.setString(lines[i], false);
            f.draw();
        }
    }

    const char* SeqName() const override { return m_entry.name; }

private:
    enScreen m_screen;
    stScreen m_entry;  // copied: a test may change the table meanwhile
};

int Run(enScreen screen) {
    clApplication* app = clApplication::getInstance();
    // Without an application no fiber is built, nothing is logged and the code is 0.
    return app ? app->RunSequence<clSeqPlaceholderThread>(screen) : 0;
}

}  // namespace

// The screen indexes the table directly, so SCREEN_NUM is not a valid argument. The reference
// stays usable after Reset, which assigns into the same array.
stScreen& Screen(enScreen screen) { return l_screens[screen]; }

void Reset() {
    l_screens = kDefaults;
    l_log.clear();
}

const std::vector<std::string>& RunLog() { return l_log; }

}  // namespace nsSeqPlaceholder

int SeqPixcamShot() { return nsSeqPlaceholder::Run(nsSeqPlaceholder::PIXCAM_SHOT); }
