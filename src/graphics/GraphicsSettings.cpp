#include "graphics/GraphicsSettings.h"

#include "common/Config.h"

namespace nsGraphicsSettings {
stGraphicsSettings Get() {
    stGraphicsSettings s;
    if (const clConfig* c = clConfig::getInstance()) {
        s.fsaa = c->FSAA;
        s.finishCall = c->FINISH_CALL;
        s.ldr = c->USE_LDR;
        s.renderStencil = c->USE_RENDER_STENCIL;
        s.depth16 = c->USE_DEPTH_16BIT;
    }
    return s;
}
}  // namespace nsGraphicsSettings
