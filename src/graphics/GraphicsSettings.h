// The configuration values the GL layer reads. The configuration sits above
// this layer, so it installs itself as their source while it exists; without
// one (tools and tests that draw without a configuration) they are the
// configuration's built-in values.
#pragma once

struct stGraphicsSettings {
    int fsaa = 0;                // "FSAA": samples per pixel, 0 for none
    bool finishCall = false;     // "FINISH_CALL": glFinish between passes
    bool ldr = true;             // low dynamic range shaders
    bool renderStencil = false;  // stencil on the race render target
    bool depth16 = true;         // 16-bit depth buffers
};

namespace nsGraphicsSettings {
// Null gives the built-in values.
using tdSource = stGraphicsSettings (*)();
void SetSource(tdSource source);
stGraphicsSettings Get();
}  // namespace nsGraphicsSettings
