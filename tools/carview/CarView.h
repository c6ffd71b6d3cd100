// The car viewer's scene: the drawing singletons, the generated cars and the
// two frames it draws into the main buffer of clGraphics, from which it
// writes BMP screenshots. Needs a current GL context and the generated data
// under the working directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/CarParts.h"

namespace nsCarView {

struct stOptions {
    bool showroom = true;
    int car = 1;  // single-car mode
    stCarParts parts;
    float distance = 80.0f;  // view depth of the single car
    float turn = 30.0f;      // degrees about the vertical axis
    std::string out = "carview.bmp";
};

// "showroom [OUT]" or "car ID [--parts c,v,a,f,w,b,wh] [--distance D]
// [--turn DEG] [OUT]"; false with a message for anything else.
bool ParseOptions(int argc, char** argv, stOptions* options, std::string* error);

class clScene {
public:
    static constexpr int WIDTH = 1024, HEIGHT = 256;

    clScene();  // the singletons the cars need
    ~clScene();
    clScene(const clScene&) = delete;
    clScene& operator=(const clScene&) = delete;

    // The eight cars side by side on a floor, car k in colour k with its own
    // vinyl and parts, under one light set.
    void DrawShowroom();
    // One car; returns the level of detail it drew at.
    int DrawSingle(const stOptions& options);
    // The frame drawn last, from the main buffer.
    bool SaveBMP(const std::string& path);
    // RGBA of a pixel of the frame drawn last (y from the bottom).
    std::vector<int> Pixel(int x, int y);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

}  // namespace nsCarView
