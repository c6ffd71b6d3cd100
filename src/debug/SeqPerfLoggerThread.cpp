/*
 * Shows the logged frame times as a graph and saves it once as a set of pictures. Run and Draw
 * work together through m_capture: Run raises it and yields, Draw sees it and writes the files
 * from the frame buffer, and Run lowers it again. After that the combined graph stays on screen
 * until decide is pressed.
 */
#include "debug/SeqPerfLoggerThread.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/DateTime.h"
#include "common/Fader.h"
#include "common/Log.h"
#include "debug/DebugScreen.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "system/AppSystem.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"

namespace {

const char kFolder[] = "screenshot";

clFader* Fader() {
    clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

}  // namespace

clSeqPerfLoggerThread::clSeqPerfLoggerThread(int fps) { m_graph.fps = fps; }
clSeqPerfLoggerThread::~clSeqPerfLoggerThread() = default;

// Course "abc" and time "123" give "screenshot/graph_abc_123"; Draw adds the suffix and the file
// type. The path is relative to the working directory.
std::string clSeqPerfLoggerThread::PictureStem(const std::string& course, const std::string& time) {
    return std::string(kFolder) + "/graph_" + course + "_" + time;
}

bool clSeqPerfLoggerThread::MakePictureFolder() {
    // EEXIST also comes back when a plain file has that name, so stat has the last word on whether
    // it is a folder.
    if (::mkdir(kFolder, 0775) == 0 || errno == EEXIST) {
        struct stat st {};
        return ::stat(kFolder, &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

void clSeqPerfLoggerThread::Run(void*) {
    if (clFader* f = Fader()) f->setFade(1, 1, 0, true);
    if (clMonitor3D* mon = GetGraphicsMonitor3D()) {
        const bool use3D = mon->Use3D();
        // 3D output is off while the pictures are taken. The first Yield lets a frame pass in the
        // new mode before the capture, and the old setting returns afterwards.
        mon->SetUse3D(false);
        Yield();
        m_capture = true;
        Yield();
        mon->SetUse3D(use3D);
    } else {
        m_capture = true;
        Yield();
    }
    // Lowered before the wait, or Draw would write the pictures again in each frame of it.
    m_capture = false;
    while (!nsDebugScreen::Trigger(nsDebugScreen::BUTTON_DECIDE)) Yield();
    Yield();
    nsDebugScreen::SetResultZero();
}

void clSeqPerfLoggerThread::Draw() {
    const clPerformanceGraph::tdLog& log = l_perf_logger.GetLog();
    const clVector4f red(1, 0, 0, 1), green(0, 1, 0, 1), magenta(1, 0, 1, 1), yellow(1, 1, 0, 1),
        blue(0.3f, 0, 1, 1);
    clGraphics* g = clGraphics::getInstance();
    std::string stem;
    bool ok = true;
    // One failed picture marks the set as failed, but the rest are still tried. The stem is
    // captured by reference, so it has to be filled in before the first save.
    auto save = [&](const char* suffix) {
        if (g && !g->saveBufferBMP((stem + suffix).c_str(), nullptr, 0, 0, SCREEN_REAL_W, SCREEN_REAL_H))
            ok = false;
    };
    m_graph.Begin();
    if (m_capture) {
        const clGame* game = clGame::getInstance();
        // The time is read once, so all seven pictures share one stem.
        stem = PictureStem(game ? game->GetCourseName(game->m_course) : "", clDateTime().toString());
        if (!MakePictureFolder()) ok = false;
        // A null function marks the average, whose draw call takes one more argument and does not
        // fit the pointer type.
        struct {
            void (clPerformanceGraph::*draw)(const clPerformanceGraph::tdLog&, const clVector4f&);
            const clVector4f* colour;
            const char* suffix;
        } const series[] = {{&clPerformanceGraph::DrawTotal, &red, "_total.bmp"},
                            {nullptr, &red, "_average.bmp"},
                            {&clPerformanceGraph::DrawJob, &green, "_job.bmp"},
                            {&clPerformanceGraph::DrawDraw, &magenta, "_draw.bmp"},
                            {&clPerformanceGraph::DrawSwap, &yellow, "_swap.bmp"},
                            {&clPerformanceGraph::DrawMap, &blue, "_map.bmp"}};
        for (const auto& s : series) {
            m_graph.DrawFrame(log);
            if (s.draw)
                (m_graph.*s.draw)(log, *s.colour);
            else
                m_graph.DrawTotalAverage(log, *s.colour, 30);
            save(s.suffix);
            // Wipes the curve just saved, so the next picture, and the combined graph after the
            // last one, starts empty.
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    m_graph.DrawFrame(log);
    m_graph.DrawTotal(log, red);
    m_graph.DrawJob(log, green);
    m_graph.DrawDraw(log, magenta);
    m_graph.DrawSwap(log, yellow);
    m_graph.DrawMap(log, blue);
    if (m_capture) {
        save("_all.bmp");
        // The race's end is unaffected; one line says the pictures are missing.
        if (!ok && !m_capture_failed)
            nsLog::Error("perf", "graph pictures %s_*.bmp could not be written", stem.c_str());
        // Once set it stays set, so the message is logged at most once for this screen.
        m_capture_failed = m_capture_failed || !ok;
    }
    m_graph.End();
}

int SeqPerfLogger() {
    const clAppSystem* app = clAppSystem::getInstance();
    // Falls back to 60 frames a second when there is no application system to ask.
    const int r = nsDebugScreen::Start<clSeqPerfLoggerThread>(app ? app->getFrameRate() : 60);
    return r == nsDebugScreen::NO_SLOT ? 0 : r;
}
