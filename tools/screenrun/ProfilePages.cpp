// The profile check and the dress-up car display as a player meets them.
// checkprofile: with --pin P the store holds a player with PIN P who drove cars
// 2, 3 and 6 (last car 6, photo frame 3), typed in as the select menu leaves
// it; the screen runs as its own fiber. dressupcars: the three cars of the
// dress-up choice; "LEFT" and "RIGHT" turn the row, "DECIDE" launches the
// centre car.
#include <memory>
#include <string>

#include "ScreenPage.h"
#include "common/Fader.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/ShadowManager.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/SeqCheckProfile.h"
#include "system/Fiber.h"
#include "system/FiberControl.h"
#include "system/Graphics.h"
#include "system/LightControl.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

// Both pages index m_player with m_pcbId, so a negative id becomes 0 here first. The result is
// null when there is no game, and callers test for that.
clGame* OwnEntryGame() {
    clGame* game = clGame::getInstance();
    if (game && game->m_pcbId < 0) game->m_pcbId = 0;
    return game;
}

// The constructor stores the player and builds the fiber, the first Update starts it, and Draw and
// the destructor touch it only while its control slot reports it live.
class clCheckProfilePage : public clScreenPage {
public:
    explicit clCheckProfilePage(const stOptions& o) {
        clGame* game = OwnEntryGame();
        clGhostManager* store = clGhostManager::getInstance();
        if (game && store && o.pin >= 0) {
            stGhostPinPlayerData r;
            r.Init();
            r.m_header.m_id = clGhostId(clGhostId::PPL, 1, 0);
            const std::string digits = std::to_string(o.pin);
            int8_t pin[12];
            // Digits fill the array from the left and -1 marks the unused places: a pin of 1234
            // gives 1, 2, 3, 4 and eight times -1. The number carries no leading zeros, so 42
            // gives just 4, 2 and ten times -1.
            for (size_t i = 0; i < 12; ++i) pin[i] = int8_t(i < digits.size() ? digits[i] - '0' : -1);
            for (size_t i = 0; i < 12; ++i) r.m_pin[i] = pin[i];
            // m_custom is indexed by car number less one, so entries 1, 2 and 5 are cars 2, 3 and
            // 6; m_history.m_car below takes the car number itself.
            r.m_custom[1].m_count = 9u;
            r.m_custom[2].m_count = 5u;
            r.m_custom[5].m_count = 3u;
            r.m_custom[5].m_dress.set(5, 2, 2, 3, 4, 6, 7);
            r.m_history.m_car = int8_t(6);
            r.m_photo.m_camera_frame = 3;
            for (int c = 0; c < 4; ++c) r.m_trail[c].m_skill = int8_t(c + 2);
            store->addPinPlayerData(r);
            // The player gets the same twelve values as the stored record, padding included, so
            // the two agree. Both are in place before the fiber is created.
            clGame::SetStGamePlayerPinCode(&game->m_player[game->m_pcbId], pin);
        }
        // A negative option leaves the game's star count as it is.
        if (game && o.stars >= 0) game->m_stars = o.stars;
        m_fiber = CreateSeqProfile();
        if (m_fiber) m_control = m_fiber->getFiberControl();
    }
    ~clCheckProfilePage() override {
        if (Live()) m_fiber->Kill();
    }
    void Update(int frame) override {
        // The fiber is resumed once, at frame 0; later frames have nothing to do here.
        if (frame != 0 || !m_fiber) return;
        m_fiber->Resume();
        // The select menu fades in while the profile already counts.
        if (const clGraphics* g = clGraphics::getInstance())
            if (clFader* fader = g->getFader()) fader->setFade(0, 1, 0.5f, true);
    }
    void Draw() override {
        if (Live()) m_fiber->Draw();
    }

private:
    // m_control is set only when a fiber was created, so a true result also tells callers that
    // m_fiber is not null. The state is read under the slot's mutex because it is shared with the
    // fiber control.
    bool Live() const {
        if (!m_control) return false;
        pthread_mutex_lock(&m_control->mutex);
        const bool live = nsFiber::IsLive(m_control->state);
        pthread_mutex_unlock(&m_control->mutex);
        return live;
    }
    clFiber* m_fiber = nullptr;
    stFiberControl* m_control = nullptr;
};

// This page runs no fiber: it owns the display and updates and draws it directly. Key only notes a
// press, and the next Update acts on it.
class clDressUpCarsPage : public clScreenPage {
public:
    explicit clDressUpCarsPage(const stOptions&) {
        if (clGame* game = OwnEntryGame()) {
            clGame::SetStGamePlayerCarId(&game->m_player[game->m_pcbId], enGameCarId(2));
            clGame::SetStGamePlayerColor(&game->m_player[game->m_pcbId], 3);
        }
        // Row 0 of the unlock table: a vinyl, which the centre car turns for.
        nsDressUpParts::stDressUpCarParam param = nsDressUpParts::stDressUpCarParam::Defaults();
        param.turnSpeed = 0.01f;
        m_disp = std::make_unique<nsDressUpParts::cl2DMenuForCarDisp>(0, GET_PARTS_VINYL, param, 0, 0);
        m_disp->InitLight();
        if (clLightControl* lc = clLightControl::getInstance()) lc->getSet(lc->getCurrent()).lighting = 1;
        if (clShadowManager* shadows = clShadowManager::getInstance()) {
            shadows->SetLightVector(0, clVector3f(0, 1, 0));
            shadows->ReleaseShadowAll();
            m_disp->shadowHandle = shadows->CreateShadow("");
            m_disp->shadowHandle.SetDrawFlag(true);
            m_disp->shadowHandle.SetPolygonDraw(true);
            m_disp->shadowHandle.SetPolyScale(m_disp->shadowScale[0], m_disp->shadowScale[1]);
        }
    }
    void Key(const std::string& k) override {
        // A later press replaces an earlier one: LEFT then RIGHT before the next Update leaves +1.
        if (k == "LEFT") m_turn = -1;
        if (k == "RIGHT") m_turn = +1;
        if (k == "DECIDE") m_decide = true;
    }
    void Update(int) override {
        nsDressUpParts::cl2DMenuForCarDisp& d = *m_disp;
        if (m_turn && !d.getMode) d.Change(m_turn);
        // Cleared even when the turn was refused, so a press made after the decision is dropped
        // and not kept for later.
        m_turn = 0;
        if (m_decide && !d.getMode) {
            d.getMode = true;
            // All three cars are marked decided, but only the one in slot 1, the centre, stays
            // visible for the launch.
            for (int i = 0; i < 3; ++i) {
                d.cars[i]->decided = true;
                if (d.cars[i]->slot != 1) d.cars[i]->visible = false;
            }
        }
        m_decide = false;
        if (d.getMode) {
            // The car in the centre depends on how far the row has turned, so it is looked up
            // through the current rotation.
            nsDressUpParts::clCarMenu* centre = d.cars[nsDressUpParts::car_index_arr[d.rotation][1]];
            // The matrix is taken once, before the first LaunchCar call, so the smoke keeps the
            // place the car started from. While the car has no disp yet, this is tried again each
            // frame.
            if (!d.smokeStarted && centre->disp) {
                d.smokeMatrix = centre->disp->GetMatrix();
                d.smokeStarted = true;
            }
            centre->LaunchCar();
        }
        d.Update();
    }
    void Draw() override { m_disp->Draw(true); }

private:
    std::unique_ptr<nsDressUpParts::cl2DMenuForCarDisp> m_disp;
    int m_turn = 0;
    bool m_decide = false;
};

std::unique_ptr<clScreenPage> MakeProfile(const stOptions& o) { return std::make_unique<clCheckProfilePage>(o); }
std::unique_ptr<clScreenPage> MakeDressUpCars(const stOptions& o) { return std::make_unique<clDressUpCarsPage>(o); }

}  // namespace

SCREENRUN_PAGE("checkprofile", MakeProfile);
SCREENRUN_PAGE("dressupcars", MakeDressUpCars);
