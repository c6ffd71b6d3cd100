/*
 * Caches the drawing state last sent for sprites and counts the managers that share the cache.
 * addRef creates the single instance and release deletes it with the last reference. In between,
 * each draw must call reset first, because batches compare their wishes with the cached values and
 * stale ones would suppress a needed change.
 */
#include "common/SpriteEnvironmentManager.h"

#include "common/ShaderManager.h"
#include "common/UseProgram.h"
#include "graphics/GL.h"
#include "graphics/RenderState.h"

namespace nsSpriteManager {

clSpriteEnvironmentManager* clSpriteEnvironmentManager::sm_instance = nullptr;
int clSpriteEnvironmentManager::sm_remain = 0;

clSpriteEnvironmentManager::clSpriteEnvironmentManager() {
    // Without the shader table (a bare GL context) sprites draw with the
    // fixed-function texture environment.
    if (!clShaderManager::getInstance()) {
        useShader = false;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        shader[i].reset(new clShader(i == 0 ? SHADER_SPRITE : SHADER_SPRITE_MASK));
        // Uniform values go to the program in use, so each one is bound before they are set.
        shader[i]->bind();
        shader[i]->setUniform1i(0, 0);
        if (i == 1) shader[i]->setUniform1i(3, 1);
    }
    // A program left bound would make reset see a nonzero GetGLUseProgram and turn useShader off.
    shader[1]->unbind();
}

clSpriteEnvironmentManager::~clSpriteEnvironmentManager() {
    clRenderState* rs = clRenderState::getInstance();
    if (useShader && currentMaskImage >= 0 && rs) {
        stTextureState ts = rs->GetTextureState();
        ts[1].enable = false;
        rs->SetTextureState(ts);
    }
}

void clSpriteEnvironmentManager::addRef() {
    if (!sm_instance) sm_instance = new clSpriteEnvironmentManager;
    ++sm_remain;
}

void clSpriteEnvironmentManager::release() {
    // A surplus release returns here, so the count never drops below zero.
    if (sm_remain <= 0 || --sm_remain > 0) return;
    delete sm_instance;
    sm_instance = nullptr;
    sm_remain = 0;
}

void clSpriteEnvironmentManager::reset() {
    currentShader = currentImage = currentMaskImage = currentDepthTest = currentDepthWrite = -1;
    currentBlendMode = 7;
    for (int i = 0; i < 4; ++i) modulateColor[i] = offsetColor[i] = -1.0f;
    // A caller that made its own program current draws the sprites with it.
    useShader = shader[0] != nullptr && GetGLUseProgram() == 0;
}

void clSpriteEnvironmentManager::setBlendMode(int mode) {
    if (mode == currentBlendMode) return;
    clRenderState* rs = clRenderState::getInstance();
    stColorState cs = rs->GetColorState();
    cs.b.is_color_blend = 1;
    cs.is_blend_separate = false;
    cs.blend_func_src = GL_SRC_ALPHA;
    cs.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    cs.blend_equation = GL_FUNC_ADD;
    // Modes 1 and 5 add to the destination, 3 subtracts from it, and the rest keep plain alpha
    // blending.
    switch (mode) {
        case 1:
        case 5:
            cs.blend_func_dst = GL_ONE;
            break;
        case 3:
            cs.blend_func_dst = GL_ONE;
            cs.blend_equation = GL_FUNC_REVERSE_SUBTRACT;
            break;
        default:
            break;
    }
    rs->SetColorState(cs);
    currentBlendMode = mode;
}

}  // namespace nsSpriteManager
