// The configuration values the GL layer reads, taken from clConfig when it
// exists and the configuration's built-in values otherwise (tools and tests
// that draw without a configuration).
#pragma once

struct stGraphicsSettings {
    int fsaa = 0;                // "FSAA": samples per pixel, 0 for none
    bool finishCall = false;     // "FINISH_CALL": glFinish between passes
    bool ldr = true;             // low dynamic range shaders
    bool renderStencil = false;  // stencil on the race render target
    bool depth16 = true;         // 16-bit depth buffers
};

namespace nsGraphicsSettings {
stGraphicsSettings Get();
}  // namespace nsGraphicsSettings
