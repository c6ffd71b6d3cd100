#include "system/InitSystem.h"

#include "graphics/GL.h"
#include "graphics/GraphicsSettings.h"
#include "system/ProgramEntry.h"

stInitializeXSystemData MakeXSystemRequest(bool fullScreen, bool verticalSync) {
    const stGraphicsSettings cfg = nsGraphicsSettings::Get();
    stInitializeXSystemData req{};
    req.fullScreen = fullScreen;
    req.verticalSync = verticalSync;
    req.keepSystemCursor = false;
    req.multiSample = cfg.fsaa;
    req.width = SCREEN_W;
    req.height = SCREEN_H;
    req.depthBits = cfg.depth16 ? 16 : 24;
    return req;
}

bool InitSystem(bool fullScreen, bool verticalSync) {
    if (!InitializeXSystem(MakeXSystemRequest(fullScreen, verticalSync))) return false;
    if (glGetError() != GL_NO_ERROR) return false;
    if (nsGraphicsSettings::Get().fsaa != 0) {
        glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_FASTEST);
        // Drivers without the NV hint raise GL_INVALID_ENUM here; the hint is
        // optional, so the error must not be left for the next check to find.
        glGetError();
        glEnable(GL_MULTISAMPLE);
    } else {
        glDisable(GL_MULTISAMPLE);
    }
    return true;
}

bool QuitSystem() {
    QuitXSystem();
    return true;
}
