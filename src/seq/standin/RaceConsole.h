// Stand-in of the race HUD (replaced by the race HUD issue): speed, position
// and remaining time in sprite text from the game's records, then "GOAL", the
// finishing position or "TIME UP". Calls are recorded.
#pragma once

class clRaceConsole {
public:
    clRaceConsole();
    ~clRaceConsole();
    clRaceConsole(const clRaceConsole&) = delete;
    clRaceConsole& operator=(const clRaceConsole&) = delete;

    void PreloadBGM();
    void StartReadySet();
    void SetGoal();
    void SetGoalZ(float z);
    void SetGoalResultPosition();
    void SetGoalResultPositionZ(float z);
    void SetTimeUp();
    void SetRivalMarkerBackImageReplace(int entry, int image, int replacement);
    void Update();
    void Draw();
    bool IsDispNitroCaution() const { return m_nitro_caution; }

    bool m_nitro_caution = false;  // tests set it to reach the caution blink

private:
    bool m_goal = false;
    bool m_result = false;
    bool m_time_up = false;
};
