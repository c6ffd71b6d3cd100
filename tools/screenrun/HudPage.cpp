// screenrun hud --course C [--km] [--level L] [--goal F [--place P]]: the
// race HUD over a headless race. The race runs through the game object as
// gamerun runs it (the seven default players of level L, the auto-pilot);
// the console is updated after each engine frame and drawn over a cleared
// screen with the engine's camera. With --goal the player finishes at frame
// F in place P (1st by default), as the race scene tells the console when
// the play state reaches the finish and the place is settled, so the finish
// shows without a whole race.
#include <algorithm>
#include <iostream>
#include <memory>

#include "common/MatrixBuilder.h"
#include "engine/ekSeq.h"
#include "game/Game.h"
#include "gamerun/GameRun.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "race_console/RaceConsole.h"
#include "screenrun/ScreenPage.h"
#include "testmode/TestMode.h"

namespace {

using namespace nsScreenRun;

class clHudPage : public clScreenPage {
public:
    explicit clHudPage(const stOptions& o) : m_goalFrame(o.goal), m_place(o.place) {
        clGame* game = clGame::getInstance();
        const int course = o.course >= 1 && o.course <= 4 ? o.course : 1;
        if (clTestMode* t = clTestMode::getInstance()) t->m_units = o.km ? 1 : 0;
        game->ClearAll(GAME_MODE_SINGLE, enGameCourseId(course));
        game->m_pcbId = 0;
        if (!nsGameRun::FillDefaultSlots(course, o.level)) std::cerr << "screenrun: no default players\n";
        nsGameRun::stResult res;
        m_running = nsGameRun::Begin(res);
        if (!m_running) std::cerr << "screenrun: " << res.trace;
        // The race fiber's race-display flags.
        for (int i = 0; i < clGame::kPlayerNum; ++i)
            game->m_player[i].m_carEntered = clGame::GetStGamePlayer(&game->m_player[i]) != 0;
        m_console.reset(new clRaceConsole);
        m_console->StartReadySet();
    }
    ~clHudPage() override {
        m_console.reset();
        if (m_running) {
            clGame* game = clGame::getInstance();
            game->m_raceFinished = true;
            game->m_raceActive = false;
            game->CSeqEnd();
        }
    }
    void Update(int frame) override {
        clGame* game = clGame::getInstance();
        if (m_running) nsGameRun::Frame(frame + 1, 260);
        const int state = game->m_playState.eState;
        if (frame == m_goalFrame && !m_goal) {
            game->m_playResult.nPlace = std::min(std::max(m_place, 1), 8) - 1;
            m_goal = m_placed = true;
            m_console->SetGoal();
            m_console->SetGoalResultPosition();
        }
        if (state == ek::EPlayState_Goal && !m_goal) m_goal = true, m_console->SetGoal();
        if (m_goal && !m_placed && game->UpdateResult()) m_placed = true, m_console->SetGoalResultPosition();
        if (state == ek::EPlayState_TimeUp && !m_timeUp) m_timeUp = true, m_console->SetTimeUp();
        m_console->Update();
    }
    void Draw() override {
        clMatrixStack* ms = clMatrixStack::getInstance();
        ek::SInfoCarCamera cam;
        if (ms && ek::CSeq::GetInfoCarCamera(&cam)) {
            clMatrix44f proj;
            CreatePerspectiveMatrix(&proj, cam.fFov * 57.29578f, 1360.0f / 768.0f, cam.fNear > 0 ? cam.fNear : 0.1f,
                                    1000000.0f);
            ms->LoadMatrix(0, proj);
            ms->LoadMatrix(1, cam.mCamera);
            ms->LoadIdentity(2);
        }
        glClearColor(0.1f, 0.1f, 0.15f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_console->Draw();
    }

private:
    std::unique_ptr<clRaceConsole> m_console;
    int m_goalFrame, m_place;
    bool m_running = false, m_goal = false, m_placed = false, m_timeUp = false;
};

std::unique_ptr<clScreenPage> MakeHud(const stOptions& o) { return std::make_unique<clHudPage>(o); }

}  // namespace

SCREENRUN_PAGE("hud", MakeHud);
