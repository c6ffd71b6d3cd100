/*
 * Draws the race figures as sprite text from the game's records and logs the calls defined here.
 * SetGoal, SetGoalResultPosition and SetTimeUp latch flags that Draw reads on later frames.
 * Nothing here clears those flags, so a race that must start without them needs a new console.
 */
#include "seq/standin/RaceConsole.h"

#include <cstdio>
#include <string>

#include "common/SpriteFont.h"
#include "game/Game.h"
#include "race_draw/standin/StandinLog.h"
#include "system/Graphics.h"

clRaceConsole::clRaceConsole() { nsStandinLog::Add("clRaceConsole::clRaceConsole"); }
clRaceConsole::~clRaceConsole() { nsStandinLog::Add("clRaceConsole::~clRaceConsole"); }

void clRaceConsole::PreloadBGM() { nsStandinLog::Add("clRaceConsole::PreloadBGM"); }
void clRaceConsole::StartReadySet() { nsStandinLog::Add("clRaceConsole::StartReadySet"); }

void clRaceConsole::SetGoal() {
    m_goal = true;
    nsStandinLog::Add("clRaceConsole::SetGoal");
}

void clRaceConsole::SetGoalZ(float) { nsStandinLog::Add("clRaceConsole::SetGoalZ"); }

void clRaceConsole::SetGoalResultPosition() {
    m_result = true;
    nsStandinLog::Add("clRaceConsole::SetGoalResultPosition");
}

void clRaceConsole::SetGoalResultPositionZ(float) { nsStandinLog::Add("clRaceConsole::SetGoalResultPositionZ"); }

void clRaceConsole::SetTimeUp() {
    m_time_up = true;
    nsStandinLog::Add("clRaceConsole::SetTimeUp");
}

void clRaceConsole::SetRivalMarkerBackImageReplace(int entry, int image, int replacement) {
    nsStandinLog::Add("clRaceConsole::SetRivalMarkerBackImageReplace(" + std::to_string(entry) + "," +
                      std::to_string(image) + "," + std::to_string(replacement) + ")");
}

void clRaceConsole::Update() { nsStandinLog::Add("clRaceConsole::Update"); }

void clRaceConsole::Draw() {
    nsStandinLog::Add("clRaceConsole::Draw");
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    const clGame* game = clGame::getInstance();
    // The call is already logged above, even when there is nothing to draw with.
    if (!manager || !game) return;
    // Each text has its own font object and is drawn at once from a string copy, which lets buf be
    // reused for the next figure.
    auto text = [manager](float x, float y, const std::string& s) {
        clSpriteFont f(manager);
        f.setFontType(6);
        f.setDatrums(0);
        f.setPosition(x, y);
        f.setString(s, false);
        f.draw();
    };
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d km/h", static_cast<int>(game->m_info2DMeter.fKmh));
    text(440, 400, buf);
    // Counts present rivals with a negative gap, leaving out the own slot. Two such rivals give
    // "POS 3"; none gives "POS 1".
    int ahead = 0;
    const ek::S2DInfoRival& rival = game->m_info2DRival;
    for (int i = 0; i < ek::kVehicleSlotNum; ++i)
        if (rival.bPresent[i] && i != rival.nMyPcbId && rival.fGap[i] < 0) ++ahead;
    std::snprintf(buf, sizeof buf, "POS %d", ahead + 1);
    text(20, 20, buf);
    float rest = game->m_info2DPlay.fRest;
    // The negated test turns NaN into 0 as well as negative times, so the integer casts below get
    // a usable number.
    if (!(rest > 0)) rest = 0;
    // Both parts are cut off, not rounded: 65.5 gives 65 and 6550 % 100 = 50, drawn as "TIME
    // 65.50".
    std::snprintf(buf, sizeof buf, "TIME %02d.%02d", static_cast<int>(rest), static_cast<int>(rest * 100) % 100);
    text(240, 20, buf);
    // Time up hides both the finishing position and GOAL, whatever order the flags were set in.
    // Without it, GOAL at y 200 and the position at y 240 can show together.
    if (m_time_up) {
        text(250, 200, "TIME UP");
    } else if (m_result) {
        std::snprintf(buf, sizeof buf, "%d", ahead + 1);
        text(300, 240, buf);
    }
    if (m_goal && !m_time_up) text(270, 200, "GOAL");
}
