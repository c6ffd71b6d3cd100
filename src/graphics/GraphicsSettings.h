// The configuration values the GL layer reads: multisample level, the fixed
// LDR, render-stencil and 16-bit depth switches and the finish-call switch.
#pragma once

struct stGraphicsSettings {
    int fsaa = 0;                // "FSAA": samples per pixel, 0 for none
    bool finishCall = false;     // "FINISH_CALL": glFinish between passes
    bool ldr = true;             // low dynamic range shaders
    bool renderStencil = false;  // stencil on the race render target
    bool depth16 = true;         // 16-bit depth buffers
};

namespace nsGraphicsSettings {
const stGraphicsSettings& Get();
void Set(const stGraphicsSettings& s);
}  // namespace nsGraphicsSettings
