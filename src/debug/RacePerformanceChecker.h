// The race's frame timers measured and shown: the checker keeps minimum,
// maximum and sum of 24 named timers over the counted frames and prints the
// current values; the bar draws the whole frame's and the map's time as two
// live bars at the right edge of the screen, filled by one frame time. Both
// read the monitor's values of the last frame directly and allocate nothing.
#pragma once

#include <cstdio>
#include <memory>

class clRacePerformanceChecker {
public:
    enum { ENTRY_MAX = 24 };
    struct stPimpl {
        float min[ENTRY_MAX];
        float max[ENTRY_MAX];
        float sum[ENTRY_MAX];
        int frames = 0;
        int vram_now = 0;
        int vram_before = 0;
    };

    clRacePerformanceChecker();
    ~clRacePerformanceChecker();

    // Once per drawn frame. A frame in which free video memory went down, or
    // the frame after it, is not counted; nor is one without a TOTAL time.
    void Update();
    // The statistics start again; the video memory values stay.
    void Reset();
    void Disp() const {}
    void DispNow() const {}
    // One line per timer with its current value.
    void DispFile(FILE* file) const;

    // The entry's 13-character name and timer number; "" and -1 outside 0..23.
    static const char* EntryName(int entry);
    static int EntryTimer(int entry);
    const stPimpl& Stats() const { return *m_p; }

private:
    std::unique_ptr<stPimpl> m_p;
};

class clRacePerformanceBar {
public:
    struct stPimpl {
        unsigned char flags = 0;  // bit 0 the total bar, bit 1 the map bar
        float total_ms = 0;
        float map_ms = 0;
    };
    // Where a value turns the bar yellow and red, in milliseconds: the frame
    // times of 60 and 55 frames per second, and the map's budget.
    static constexpr float TOTAL_LOWER = 16.666668f, TOTAL_UPPER = 18.181818f;
    static constexpr float MAP_LOWER = 3.1f, MAP_UPPER = 3.6f;

    clRacePerformanceBar();
    ~clRacePerformanceBar();

    void SetDrawFlag(bool total, bool map);
    void Update();
    // On the main thread, over whatever was drawn.
    void Draw() const;
    const stPimpl& Values() const { return *m_p; }

private:
    std::unique_ptr<stPimpl> m_p;
};
