// The entry list before a race: the own player at entry 0 and seven ghosts,
// each in another car and colour and each a default player with its default
// photo, as the rule pages leave them, with the real screen running next to
// the page. It plays in, holds, plays out and closes the shutter.
#include <memory>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "screenrun/ScreenPage.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"
#include "system/Application.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

class clEntryListPage : public clScreenPage {
public:
    explicit clEntryListPage(const stOptions& o) {
        if (clGame* g = clGame::getInstance()) {
            g->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
            g->m_pcbId = 0;
            for (int e = 0; e < 8; ++e) {
                stGamePlayer& p = g->m_player[e < 1 ? 0 : e + 3];
                p.m_kind = e == 0 ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST;
                p.m_car = enGameCarId(e + 1);
                p.m_parts.m_bodyColor = (e * 3) % 8 + 1;
                p.m_stars = e == 0 && o.stars >= 0 ? o.stars : 40 * e;
            }
        }
        if (clGhost* ghost = clGhost::getInstance()) {
            for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
                stGhostExtract slot;
                slot.m_pcb = 0;
                slot.m_db = GHOST_DB_DEFAULT;
                slot.m_car = k + 2;
                ghost->SetExtract(k, &slot);
                ghost->SetExtractDefaultFace(k);
            }
            ghost->ExtractFaceLoad();
        }
        nsScreenRun::Preload(o);
        clApplication* app = clApplication::getInstance();
        if (clFiber* f = app ? app->CreateFiber<clSeqWaitRivalCarAndEntryListThread>() : nullptr)
            app->RegisterDrawFiber(f);
    }
    void Update(int) override {}
    void Draw() override {}
};

std::unique_ptr<clScreenPage> Make(const stOptions& o) { return std::make_unique<clEntryListPage>(o); }

}  // namespace

SCREENRUN_PAGE("entrylist", Make);
