// The race scene's test car display: drives every car effect at a strength
// chosen in the configuration so the effects' load can be seen, and does the
// first-frame warm-up drawing of a race (every texture and map area drawn once
// before the first frame is shown).
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "engine/ekSInfo.h"
#include "game/GameEnum.h"
#include "race_draw/CarObject.h"

class clMap;
class clRaceScene;

class clTestCarDisp {
public:
    clTestCarDisp();
    clTestCarDisp(const clTestCarDisp&) = delete;  // its queued passes hold `this`
    clTestCarDisp& operator=(const clTestCarDisp&) = delete;

    void SetPosture(const clMatrix44f& m) { m_posture = m; }
    void SetPlayerSpeed(const clVector3f& v) { m_player_speed = v; }
    const clMatrix44f& GetPosture() const { return m_posture; }

    // Rewrites one car's effect record in place; nothing when a record is null.
    void SetupCarParam(ek::SInfoCarDisp* disp, ek::SInfoCarEffect* effect, clCarObject::stNitroInfo* nitro, int entry,
                       const clRaceScene& scene) const;
    // Feeds the formation cars of the ghost slots when they are switched on.
    void Update(clRaceScene& scene);

    // Once per scene: the texture pass, then the map pass. While a screen
    // change is being built the passes are pieces of its build queue, the
    // map's areas kWarmUpAreasPerPiece a piece; otherwise they run at once.
    void DrawFirstFrame(enGameCourseId course, clMap* map);
    void DrawFirstFrameTexture();
    // Areas [first, last) of the map pass; last < 0: to the end.
    void DrawFirstFrameMap(enGameCourseId course, clMap* map, int first = 0, int last = -1);
    bool IsFirstFrame() const { return m_first_frame; }
    // The areas of the map pass (the finish block stands last and is left out).
    static int WarmUpAreaCount(enGameCourseId course, const clMap* map);
    static constexpr int kWarmUpAreasPerPiece = 8;

    // Kept when 0 <= base < 1024; other values leave it unchanged.
    static void SetFirstDrawBase(int base);
    static int GetFirstDrawBase();

private:
    bool m_first_frame = true;
    std::shared_ptr<const void> m_life = std::make_shared<char>();  // for the queued passes
    clMatrix44f m_posture;
    clVector3f m_player_speed;
};
