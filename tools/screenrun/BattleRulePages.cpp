// The battle rule screen on a cabinet without partners: the rule pages, then
// the title page with the own car on its turntable, the stars and the menu
// background, with the real screen running next to the page. The game stays
// in single mode: a battle without partners is a link failure that the frame
// loop would end after a few seconds.
#include <memory>

#include "audio/SNDCallLog.h"
#include "game/Game.h"
#include "screenrun/ScreenPage.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "system/Application.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

class clBattleRulePage : public clScreenPage {
public:
    explicit clBattleRulePage(const stOptions& o) {
        // The screen waits for its voice to end; the device plays it in real
        // time, so on a busy machine that wait takes more frames and a
        // frame-numbered shot misses its page. Answered from the call log, a
        // one-shot reads as ended at once; the sound still goes to the device.
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(true);
        if (clGame* g = clGame::getInstance()) {
            g->ClearAll(GAME_MODE_SINGLE, enGameCourseId(o.course >= 1 && o.course <= 4 ? o.course : 1));
            g->m_pcbId = 0;
            stGamePlayer& p = g->m_player[0];
            p.m_kind = GAME_PLAYER_OWN;
            p.m_car = enGameCarId(4);
            p.m_parts.m_bodyColor = 3;
            p.m_stars = o.stars >= 0 ? o.stars : 120;
        }
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<clSeqGameRuleBattleThread>() : nullptr)
            app->RegisterDrawFiber(f);
    }
    ~clBattleRulePage() override {
        nsAudio::nsSNDCallLog::SetRecording(false);
        nsAudio::nsSNDCallLog::Clear();
    }
    void Update(int) override {}
    void Draw() override {}
};

std::unique_ptr<clScreenPage> Make(const stOptions& o) { return std::make_unique<clBattleRulePage>(o); }

}  // namespace

SCREENRUN_PAGE("battlerules", Make);
