// screenrun's page registry: a page owns the widgets of one screen and drives
// them frame by frame. Each file of pages registers its own with
// SCREENRUN_PAGE, so the program's main never lists them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nsScreenRun {

struct stOptions {
    std::string page;
    int frames = 600;                                // ends after this many frames (0: until killed)
    std::vector<std::pair<int, std::string>> shots;  // frame, file (PPM)
    std::string keys;                                // frame-stamped key presses, "FRAME KEY" a line
    int cost = -1, coins = -1;                       // -1: the page's own script
    bool freePlay = false;
    int stars = -1;
    long long pin = -1;
    int course = 1;   // hud: 1..4
    int level = 3;    // hud: the default players' level
    bool km = false;  // hud: kilometres
    int goal = -1;    // hud: the frame the player finishes at (-1: when the race ends)
    int place = 1;    // hud: the finishing place then, 1..8
    std::string preload;  // preload lists, comma-separated (see Preload)
};

// With --preload, enters the named lists under their own key, loads them
// whole before the page's screen is made, and counts from then on the files
// the page reads from disk (printed at the end). A page calls it once the
// game state its screen reads is set, right before it makes the screen.
void Preload(const stOptions& o);

class clScreenPage {
public:
    virtual ~clScreenPage() = default;
    // Once per frame from the page's fiber, frame counting from 0.
    virtual void Update(int frame) = 0;
    virtual void Draw() = 0;
    // A key of the --keys script, in the frame it is stamped with.
    virtual void Key(const std::string&) {}
};

using tdPageFactory = std::unique_ptr<clScreenPage> (*)(const stOptions&);
// A flow of screens the program runs on its main thread, as the game flow
// runs them, while the page's fiber runs beside them; it returns when the
// flow ends.
using tdPageFlow = int (*)();

std::map<std::string, tdPageFactory>& Pages();
std::map<std::string, tdPageFlow>& PageFlows();

struct stPageRegistrar {
    stPageRegistrar(const char* name, tdPageFactory factory, tdPageFlow flow = nullptr) {
        Pages()[name] = factory;
        if (flow) PageFlows()[name] = flow;
    }
};

}  // namespace nsScreenRun

#define SCREENRUN_CONCAT2(a, b) a##b
#define SCREENRUN_CONCAT(a, b) SCREENRUN_CONCAT2(a, b)
#define SCREENRUN_PAGE(name, factory) \
    static ::nsScreenRun::stPageRegistrar SCREENRUN_CONCAT(s_screenPage_, __LINE__)(name, factory)
#define SCREENRUN_FLOW_PAGE(name, factory, flow) \
    static ::nsScreenRun::stPageRegistrar SCREENRUN_CONCAT(s_screenPage_, __LINE__)(name, factory, flow)
