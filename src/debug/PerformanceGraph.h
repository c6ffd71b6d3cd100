// The performance log drawn as line graphs: the frame with the frame-rate
// guide lines and the course areas, and one curve per timer, scaled so that
// one frame time of `fps` reaches y 200 and the records fill the width. Draws
// only between Begin and End, on the main thread.
#pragma once

#include <memory>
#include <vector>

#include "common/Vector.h"
#include "debug/PerformanceLogger.h"

class clSpriteManager;

class clPerformanceGraph {
public:
    using tdLog = std::vector<clPerformanceLogger::stLog>;

    clPerformanceGraph();
    ~clPerformanceGraph();
    clPerformanceGraph(const clPerformanceGraph&) = delete;
    clPerformanceGraph& operator=(const clPerformanceGraph&) = delete;

    void Begin();
    void End();
    void DrawFrame(const tdLog& log);
    void DrawTotal(const tdLog& log, const clVector4f& colour);
    void DrawJob(const tdLog& log, const clVector4f& colour);
    void DrawDraw(const tdLog& log, const clVector4f& colour);
    void DrawSwap(const tdLog& log, const clVector4f& colour);
    void DrawMap(const tdLog& log, const clVector4f& colour);
    // The totals averaged in groups of count records; an incomplete last group draws nothing.
    void DrawTotalAverage(const tdLog& log, const clVector4f& colour, int count);

    // The scale: a value in milliseconds to y, record i of n to x.
    float Y(float ms) const;
    float X(int i, int n) const;
    // The lines an area name is cut into under its stretch of width d: the
    // name without its first five characters in pieces of int((d - 10) / 6)
    // characters, at most 15 of them each; none for a name of five or fewer.
    static std::vector<std::string> AreaLines(const char* name, float d);

    std::unique_ptr<clSpriteManager> m_sprite;
    float m_colour[4] = {1, 1, 1, 1};
    int fps = 55;
    float left = 50, top = 0, right = 1350, bottom = 700;
    float width = 1300, height = 700;

private:
    void Strip(const tdLog& log, const clVector4f& colour, float clPerformanceLogger::stLog::*field);
};
