// The drawing environment shared by every sprite manager: the two sprite
// programs and what the current draw last set (program, pictures, colours,
// blend mode, depth flags), so that consecutive batches change only what
// differs. The first manager creates it, the last one destroys it.
#pragma once

#include <memory>

#include "common/Shader.h"

namespace nsSpriteManager {

class clSpriteEnvironmentManager {
public:
    static clSpriteEnvironmentManager* getInstance() { return sm_instance; }
    static void addRef();
    static void release();
    static int getRemain() { return sm_remain; }

    void reset();  // at the start of each draw
    void setBlendMode(int mode);

    bool useShader = true;
    int currentShader = -1;
    std::unique_ptr<clShader> shader[2];
    float modulateColor[4] = {};
    float offsetColor[4] = {};
    int currentImage = -1;
    int currentMaskImage = -1;
    int currentBlendMode = 7;
    int currentDepthTest = -1;
    int currentDepthWrite = -1;

private:
    clSpriteEnvironmentManager();
    ~clSpriteEnvironmentManager();
    static clSpriteEnvironmentManager* sm_instance;
    static int sm_remain;
};

}  // namespace nsSpriteManager
