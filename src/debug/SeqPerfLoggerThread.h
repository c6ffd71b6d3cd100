// The graph screen after a test race: the performance log as graphs until
// decide is pressed. In its second frame it writes the graphs as BMP pictures
// under screenshot/ (made when missing), named after the course and the time.
#pragma once

#include <string>

#include "debug/PerformanceGraph.h"
#include "system/Fiber.h"

class clSeqPerfLoggerThread : public clFiber {
public:
    // fps: the frame rate the graph's scale is built on.
    explicit clSeqPerfLoggerThread(int fps);
    ~clSeqPerfLoggerThread() override;
    void Run(void*);
    void Draw() override;

    // The pictures' name stem: "screenshot/graph_<course>_<time>".
    static std::string PictureStem(const std::string& course, const std::string& time);
    // Makes the folder of the pictures when missing; false when it cannot be.
    static bool MakePictureFolder();

    clPerformanceGraph m_graph;
    bool m_capture = false;
    // The pictures failed on this screen (one message is enough).
    bool m_capture_failed = false;
};

// Runs the graph screen over l_perf_logger at the application's frame rate;
// the frame loop's result, or 0 without a free fiber slot.
int SeqPerfLogger();
