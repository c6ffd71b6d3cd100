/*
 * Turns a model file's material record into render state and into a choice between a shader
 * program and the fixed pipeline. The constructor translates the record into flags, featureMask
 * and texture slots. setup() has applyState() push and fill the render state when the material or
 * alpha differs from the manager's current one, then looks the mask up in shaderMap; a null result
 * means the fixed pipeline draws. cancel(), reached through clDrawManager::endMaterial(), pops
 * what applyState() pushed, so the two have to stay paired. flags and featureMask persist between
 * draws, and applyState() updates both.
 */
#include "draw/DrawMaterial.h"

#include <algorithm>
#include <cstdio>

#include "common/Config.h"
#include "common/UseProgram.h"
#include "draw/DrawManager.h"
#include "draw/DrawShader.h"
#include "draw/DrawSwitch.h"
#include "draw/ModelFormat.h"
#include "draw/QVTexture.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "draw/DrawHost.h"

namespace {

bool UseDrawShader() {
    const clConfig* c = clConfig::getInstance();
    return !c || c->USE_DRAW_SHADER;
}
// The three settings fall back differently without a config: draw shaders and LDR count as on, map
// shaders as off.
bool UseMapShader() {
    const clConfig* c = clConfig::getInstance();
    return c && c->USE_MAP_SHADER;
}
bool UseLDR() {
    const clConfig* c = clConfig::getInstance();
    return !c || c->USE_LDR;
}

// The texture named by index of the root, shared or loaded; -1 for none.
int16_t LookupTexture(const char* directory, const MDLRoot& root, int index) {
    const char* name = root.textureName(index);
    char path[256];
    std::snprintf(path, sizeof path, "%s%s", directory ? directory : "", name ? name : "");
    return static_cast<int16_t>(clQVTEXCTRL::acquireTexture(path, GL_REPEAT));
}

bool Taken(const MDLRoot& root, int index) { return index >= 0 && index < root.textureCount(); }

// A texture name of 0 or below is never bound.
int Bindable(int texture) { return texture > 0 ? texture : 0; }

// Callers with a two-argument operation pass the existing source2_rgb to leave that source
// unchanged; the default GL_CONSTANT would replace it.
void SetCombineRGB(stTextureCombine& c, int op, int s0, int s1, int s2 = GL_CONSTANT) {
    c.combine_rgb = op;
    c.source0_rgb = s0;
    c.source1_rgb = s1;
    c.source2_rgb = s2;
    c.operand0_rgb = c.operand1_rgb = c.operand2_rgb = GL_SRC_COLOR;
}
void SetCombineAlpha(stTextureCombine& c, int op, int s0, int s1) {
    c.combine_alpha = op;
    c.source0_alpha = s0;
    c.source1_alpha = s1;
}

}  // namespace

// Acquires a slot for each texture it takes from the record, which the destructor gives back. A
// null or empty root or record returns at once with nothing acquired.
clDrawMaterial::clDrawMaterial(const char* directory, const MDLRoot* rootPtr, const MDLMaterial* recordPtr,
                               bool materialFlagA, bool materialFlagB, enCourseId course) {
    if (!rootPtr || !recordPtr || !*rootPtr || !*recordPtr) return;
    const MDLRoot& root = *rootPtr;
    const MDLMaterial& r = *recordPtr;
    const uint32_t rf = r.flags();
    isCull = r.cullEnable();
    isAlphaTest = r.alphaTest();
    isDepthTest = r.depthTest();
    isDepthMask = r.depthWrite();
    isLighting = r.lighting();
    material.isBlend = r.blendEnable();
    cullFace = r.cullFace();
    alphaFunc = r.alphaFunc();
    alphaRef = r.alphaRef();
    material.blendSrc = r.blendSrc();
    material.blendDst = r.blendDst();
    r.diffuse(material.diffuse);
    r.specular(material.specular);
    r.ambient(material.ambient);
    r.emission(material.emission);
    // GL accepts shininess from 0 to 128 only; a larger value, say 200, would raise an error and
    // leave the old one in place.
    material.shininess = std::min(r.shininess(), 128.0f);

    if (r.alphaTest()) flags |= FLAG_TRANSPARENT;
    if (rf & (MDLMaterial::FLAG_TRANSLUCENT | MDLMaterial::FLAG_SUBTRACT)) flags |= FLAG_TRANSPARENT;
    if (rf & MDLMaterial::FLAG_ROAD_REFLECTION) flags |= FLAG_ROAD_REFLECTION;
    if (rf & MDLMaterial::FLAG_SUBTRACT) material.blendEquation = GL_FUNC_REVERSE_SUBTRACT;
    if (material.shininess > 0.0f) featureMask |= 0x1000;
    if (materialFlagA) flags |= FLAG_A;
    // Receiving shadows displaces FLAG_A: applyState() maps them to 0x4 and 0x2, which
    // isBuiltMask() never accepts together. The scenery and background courses receive shadows
    // whatever the record says.
    if ((rf & MDLMaterial::FLAG_RECEIVE_SHADOW) || course == COURSE_SCENERY || course == COURSE_BACKGROUND) {
        flags &= ~FLAG_A;
        flags |= FLAG_RECEIVE_SHADOW;
    }
    if (course == COURSE_BACKGROUND) flags |= FLAG_BACKGROUND;

    if (Taken(root, r.diffuseTexture())) {
        difSlot = LookupTexture(directory, root, r.diffuseTexture());
        // Transparent only through its alpha test, with a cut-out texture:
        // draw it alpha-tested in the opaque pass instead.
        if ((flags & FLAG_TRANSPARENT) &&
            !(rf & (MDLMaterial::FLAG_TRANSLUCENT | MDLMaterial::FLAG_SUBTRACT)) &&
            clQVTEXCTRL::isAlphaCutout(difSlot)) {
            if (isAlphaTest) {
                // The reference is 254/255, so with 8-bit alpha only the value 255 passes, and
                // soft edge texels are cut away instead of writing depth.
                alphaFunc = GL_GREATER;
                alphaRef = 0.99607843f;
            }
            isDepthMask = true;
            flags &= ~FLAG_TRANSPARENT;
            if (r.blendEnable()) {
                material.isBlend = false;
                material.blendSrc = GL_ONE;
                material.blendDst = GL_ZERO;
            }
        }
        difTexture = clQVTEXCTRL::getTexture(difSlot);
        featureMask |= 0x10;
        flags |= FLAG_DIF;
    }
    // Without draw shaders only the diffuse slot is acquired; the destructor stops at the same
    // point.
    if (!UseDrawShader()) return;

    if (isLighting && Taken(root, r.specularTexture())) {
        spcSlot = LookupTexture(directory, root, r.specularTexture());
        spcTexture = clQVTEXCTRL::getTexture(spcSlot);
        flags |= FLAG_SPC;
        featureMask |= 0x20;
    }
    bool envTaken = false;
    // 0x80 marks the environment map and 0x800 its cube form. Road-reflection materials skip it
    // while map shaders are on, which also rules out the reflection texture below, as that one is
    // loaded only beside an environment map.
    if (!((flags & FLAG_ROAD_REFLECTION) && UseMapShader()) && Taken(root, r.environmentTexture())) {
        envSlot = LookupTexture(directory, root, r.environmentTexture());
        envTexture = clQVTEXCTRL::getTexture(envSlot);
        flags |= FLAG_ENV;
        if (materialFlagB) flags |= FLAG_GLOBAL_ENV;
        featureMask |= 0x80;
        if (clQVTEXCTRL::isCubeMap(envSlot)) featureMask |= 0x800;
        envTaken = true;
    }
    if (envTaken && Taken(root, r.reflectionTexture())) {
        refSlot = LookupTexture(directory, root, r.reflectionTexture());
        refTexture = clQVTEXCTRL::getTexture(refSlot);
        flags |= FLAG_REF;
        featureMask |= 0x40;
    }
    // Normal and colour textures share nmlTexture, FLAG_NML and so one texture unit; the normal
    // one wins when both exist. Separate slots and the bits 0x100 and 0x200 tell them apart.
    if (Taken(root, r.normalTexture())) {
        nmlSlot = LookupTexture(directory, root, r.normalTexture());
        nmlTexture = clQVTEXCTRL::getTexture(nmlSlot);
        flags |= FLAG_NML;
        featureMask |= 0x100;
    } else if (Taken(root, r.colorTexture())) {
        colSlot = LookupTexture(directory, root, r.colorTexture());
        nmlTexture = clQVTEXCTRL::getTexture(colSlot);
        flags |= FLAG_NML;
        featureMask |= 0x200;
    }
}

clDrawMaterial::~clDrawMaterial() {
    clDrawManager* dm = clDrawManager::getInstance();
    // A pointer left here would make a later endMaterial() call cancel() on a destroyed object.
    if (dm && dm->currentMaterial == this) dm->currentMaterial = nullptr;
    auto release = [](int16_t& slot) {
        if (slot != -1) clQVTEXCTRL::releaseTexture(slot);
        slot = -1;
    };
    release(difSlot);
    const clConfig* c = clConfig::getInstance();
    if (c && !c->USE_DRAW_SHADER) return;
    release(spcSlot);
    release(refSlot);
    release(envSlot);
    release(nmlSlot);
    release(colSlot);
}

// Pushes the render state first, so that what is set through rs below is undone by the Pop() in
// cancel(). setup() calls it only with a manager and a render state present, after ending the
// previous material.
void clDrawMaterial::applyState(float alpha, bool hasColors) {
    clRenderState* rs = clRenderState::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    rs->Push();

    stWriteState w = rs->GetWriteState();
    w.b.is_cull = isCull;
    w.cull_face = cullFace;
    // Mirroring reverses the winding on screen, so front and back culling swap; another cull face
    // is left alone.
    if (dm && dm->mirror) {
        if (cullFace == GL_FRONT)
            w.cull_face = GL_BACK;
        else if (cullFace == GL_BACK)
            w.cull_face = GL_FRONT;
    }
    w.b.is_alpha_test = isAlphaTest;
    w.alpha_func = alphaFunc;
    w.alpha_clamp = alphaRef;
    w.b.is_depth_test = isDepthTest;
    w.b.is_depth_mask = isDepthMask;
    w.depth_func = GL_LEQUAL;
    rs->SetWriteState(w);

    bool lighting = rs->GetLightState().b.is_lighting;
    // A material can only switch lighting off, never on: one marked lit stays unlit in an unlit
    // pass.
    if (lighting && !isLighting) {
        rs->SetLighting(false);
        flags |= FLAG_UNLIT;
        lighting = false;
    }
    if (lighting) {
        if (flags & FLAG_A)
            featureMask |= 0x3;
        else if (flags & FLAG_RECEIVE_SHADOW)
            featureMask |= 0x5;
        else
            featureMask |= 0x1;
        if (flags & FLAG_BACKGROUND) featureMask |= 0x8;
        if (!material.isFlatShadeHeld) material.isFlatShade = false;
    } else {
        // featureMask survives from earlier draws, so the lit bits must be removed: a FLAG_A
        // material last drawn lit carries 0x3, which would pick a lit shader here.
        featureMask &= ~0x3u;
        if (flags & FLAG_RECEIVE_SHADOW) featureMask |= 0x4;
        if (flags & FLAG_BACKGROUND) featureMask |= 0x8;
        if (!material.isFlatShadeHeld) material.isFlatShade = !hasColors;
    }

    stTextureState ts = rs->GetTextureState();
    if (flags & FLAG_DIF) {
        ts[0].enable = true;
        ts[0].bind_type = GL_TEXTURE_2D;
        ts[0].bind_id = Bindable(difTexture);
        ts[0].tex_env = GL_MODULATE;
    } else {
        ts[0].enable = false;
        ts[0].bind_id = 0;
        ts[0].tex_env = GL_ADD;
    }
    // The specular, reflection and environment maps take effect only when their bit is in both
    // this mask and flags; the diffuse and FLAG_NML textures ignore the mask.
    const unsigned long m = GetMaterialMask();
    const bool useLDR = dm && dm->useLDRScale;
    const float ldr = GetLDRScaleFromFixedPipeline();
    const clDrawEnvironment* g = clDrawEnvironment::get();
    // The global map replaces the texture but not its type: the bind target below comes from
    // envSlot, so both have to be the same kind, cube or 2D.
    const int envBind = Bindable(
        (flags & FLAG_GLOBAL_ENV) ? (g ? static_cast<int>(g->getEnvironmentTexture()) : 0) : envTexture);
    const bool envCube = clQVTEXCTRL::isCubeMap(envSlot) != 0;
    // With shaders each map has a fixed unit: 0 diffuse, 1 specular, 2 reflection, 3 environment,
    // 4 FLAG_NML. The other branch packs its stages instead.
    if (GetUseShaderFlag() && UseDrawShader() && dm && dm->useShader) {
        flags |= FLAG_SHADER;
        if (m & flags & FLAG_SPC) {
            ts[1].enable = true;
            ts[1].bind_type = GL_TEXTURE_2D;
            ts[1].bind_id = Bindable(spcTexture);
        }
        if (m & flags & FLAG_REF) {
            ts[2].enable = true;
            ts[2].bind_type = GL_TEXTURE_2D;
            ts[2].bind_id = Bindable(refTexture);
        }
        if (m & flags & FLAG_ENV) {
            ts[3].enable = true;
            ts[3].bind_id = envBind;
            ts[3].bind_type = envCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        }
        if (flags & FLAG_NML) {
            ts[4].enable = true;
            ts[4].bind_type = GL_TEXTURE_2D;
            ts[4].bind_id = Bindable(nmlTexture);
            ts[4].filter_bias = -5.0f;
        }
    } else {
        // unit is the first stage left free for the final scale: 1 without an environment map, 2
        // with one, 3 with a reflection texture as well. scaled records that stage 2 already
        // applied the LDR factor.
        int unit = 1;
        bool scaled = false;
        if (m & flags & FLAG_ENV) {
            ts[1].enable = true;
            ts[1].bind_id = envBind;
            ts[1].b.is_gen_s = 1;
            ts[1].b.is_gen_t = 1;
            if (envCube) {
                ts[1].bind_type = GL_TEXTURE_CUBE_MAP;
                ts[1].b.is_gen_r = 1;
                ts[1].gen_mode_s = ts[1].gen_mode_t = ts[1].gen_mode_r = GL_REFLECTION_MAP;
            } else {
                ts[1].bind_type = GL_TEXTURE_2D;
                ts[1].gen_mode_s = ts[1].gen_mode_t = GL_SPHERE_MAP;
            }
            if (!(m & flags & FLAG_REF)) {
                ts[1].tex_env = GL_ADD;
                unit = 2;
            } else {
                stTextureCombine c1 = rs->GetTextureCombineState(1);
                stTextureCombine c2 = rs->GetTextureCombineState(2);
                ts[1].tex_env = GL_COMBINE;
                ts[2].enable = true;
                ts[2].bind_type = GL_TEXTURE_2D;
                ts[2].bind_id = Bindable(refTexture);
                ts[2].tex_env = GL_COMBINE;
                if (!(flags & FLAG_ROAD_REFLECTION)) {
                    // The result is environment * reflection + previous * (1 - reflection), with
                    // GL_TEXTURE2 read from the next stage's texture. For environment 0.8,
                    // previous 0.4 and reflection 0.25 that gives 0.2 + 0.3 = 0.5. Alpha passes
                    // through unchanged.
                    SetCombineRGB(c1, GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE2);
                    c1.combine_alpha = GL_REPLACE;
                    c1.source0_alpha = GL_PREVIOUS;
                    // Stage 2 has to be enabled for stage 1 to read its texture; its own combiner
                    // just passes the colour on or applies the LDR factor.
                    if (!useLDR) {
                        c2.combine_rgb = GL_REPLACE;
                        c2.source0_rgb = GL_PREVIOUS;
                    } else {
                        SetCombineRGB(c2, GL_MODULATE, GL_PREVIOUS, GL_CONSTANT, c2.source2_rgb);
                        c2.env_color[0] = c2.env_color[1] = c2.env_color[2] = ldr;
                        scaled = true;
                    }
                    c2.combine_alpha = GL_REPLACE;
                    c2.source0_alpha = GL_PREVIOUS;
                } else {
                    // Roads compute (environment * reflection + diffuse) * primary colour over
                    // three stages: with 0.5, 0.4, 0.3 and 0.8 that is (0.2 + 0.3) * 0.8 = 0.4.
                    // The flag tells cancel() to pop the texture matrix pushed below.
                    flags |= FLAG_ROAD_MATRIX_PUSHED;
                    ts[0].tex_env = GL_COMBINE;
                    stTextureCombine c0 = rs->GetTextureCombineState(0);
                    SetCombineRGB(c0, GL_MODULATE, GL_TEXTURE1, GL_TEXTURE2, c0.source2_rgb);
                    rs->SetTextureCombineState(0, c0);
                    SetCombineRGB(c1, GL_ADD, GL_PREVIOUS, GL_TEXTURE0, c1.source2_rgb);
                    SetCombineRGB(c2, GL_MODULATE, GL_PREVIOUS, GL_PRIMARY_COLOR, c2.source2_rgb);
                    clMatrixStack* ms = clMatrixStack::getInstance();
                    ms->PushMatrix(MATRIX_TEXTURE1);
                    ms->LoadMatrix(MATRIX_TEXTURE1, *dm->getRoadReflectMatrix());
                }
                rs->SetTextureCombineState(1, c1);
                rs->SetTextureCombineState(2, c2);
                unit = 3;
            }
        }
        stTextureUnitState& u = ts[unit];
        // This stage computes from the previous colour and a constant alone; a texture is bound
        // because GL treats an enabled stage without a complete texture as off. A previous alpha
        // of 0.8 at alpha 0.5 leaves 0.4.
        if (useLDR && !scaled) {
            u.enable = true;
            u.bind_id = Bindable(difTexture);
            u.tex_env = GL_COMBINE;
            stTextureCombine c = rs->GetTextureCombineState(unit);
            SetCombineRGB(c, GL_MODULATE, GL_PREVIOUS, GL_CONSTANT, c.source2_rgb);
            if (alpha >= 1.0f) {
                c.combine_alpha = GL_REPLACE;
                c.source0_alpha = GL_PREVIOUS;
            } else {
                SetCombineAlpha(c, GL_MODULATE, GL_PREVIOUS, GL_CONSTANT);
            }
            c.env_color[0] = c.env_color[1] = c.env_color[2] = ldr;
            c.env_color[3] = alpha;
            rs->SetTextureCombineState(unit, c);
        } else if (!useLDR && alpha < 1.0f) {
            u.enable = true;
            u.bind_id = Bindable(difTexture);
            u.tex_env = GL_COMBINE;
            stTextureCombine c = rs->GetTextureCombineState(unit);
            c.combine_rgb = GL_REPLACE;
            c.source0_rgb = GL_PREVIOUS;
            c.operand0_rgb = GL_SRC_COLOR;
            SetCombineAlpha(c, GL_MODULATE, GL_PREVIOUS, GL_CONSTANT);
            c.env_color[0] = c.env_color[1] = c.env_color[2] = 1.0f;
            c.env_color[3] = alpha;
            rs->SetTextureCombineState(unit, c);
        }
    }
    const float threshold = 1.0f;
    rs->SetTextureState(ts);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);

    stWriteState w2 = rs->GetWriteState();
    w2.shade_model = material.isFlatShade ? GL_FLAT : GL_SMOOTH;
    rs->SetWriteState(w2);

    stColorState cs = rs->GetColorState();
    cs.b.is_color_blend = material.isBlend;
    if (material.isBlend) {
        cs.is_blend_separate = material.isBlendSeparate;
        if (material.isBlendSeparate) {
            cs.blend_func_src_rgb = material.blendSrcRGB;
            cs.blend_func_dst_rgb = material.blendDstRGB;
            cs.blend_func_src_alpha = material.blendSrcAlpha;
            cs.blend_func_dst_alpha = material.blendDstAlpha;
        } else {
            cs.blend_func_src = material.blendSrc;
            cs.blend_func_dst = material.blendDst;
        }
        cs.blend_equation = material.blendEquation;
        std::copy(material.blendColor, material.blendColor + 4, cs.blend_color);
    }
    rs->SetColorState(cs);

    if (alpha < threshold) {
        stColorState c2 = rs->GetColorState();
        // A fading mesh needs real blending, so a material with none, or with the replacing GL_ONE
        // and GL_ZERO pair, gets ordinary alpha blending. Other blend factors are kept.
        if (!c2.b.is_color_blend || (c2.blend_func_src == GL_ONE && c2.blend_func_dst == GL_ZERO)) {
            c2.b.is_color_blend = 1;
            c2.blend_func_src = GL_SRC_ALPHA;
            c2.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
            rs->SetColorState(c2);
        }
        // Fading lowers the alpha under test: a cut-out texel at 1.0 with alpha 0.5 becomes 0.5
        // and would fail the 254/255 test, making the mesh vanish. GL_GEQUAL against 0 lets it
        // through.
        if (isAlphaTest) {
            stWriteState w3 = rs->GetWriteState();
            w3.alpha_func = GL_GEQUAL;
            w3.alpha_clamp = 0.0f;
            rs->SetWriteState(w3);
        }
    }
}

clDrawShader* clDrawMaterial::setup(float alpha, int featureBits, bool hasColors) {
    clDrawManager* dm = clDrawManager::getInstance();
    if (!dm) return nullptr;  // the lazy state lives in the manager
    bool apply = true;
    {
        if (dm->currentMaterial) {
            // Only material and alpha are compared. For a change of lighting to be picked up,
            // endMaterial() has to come first, as in drawAlphaMesh().
            if (dm->currentMaterial == this && dm->currentAlpha == alpha) {
                apply = false;
            } else {
                dm->endMaterial();
                dm->currentMaterial = this;
                dm->currentAlpha = alpha;
            }
        } else {
            dm->currentMaterial = this;
            dm->currentAlpha = alpha;
        }
    }
    if (apply && clRenderState::getInstance()) applyState(alpha, hasColors);

    if (!GetUseShaderFlag() || !UseDrawShader()) return nullptr;
    int mask = featureBits | static_cast<int>(featureMask);
    const unsigned long m = GetMaterialMask();
    // Dependent bits leave with their map, since isBuiltMask() refuses 0x40 or 0x800 without 0x80.
    // A mask of 0x1091 with environment and specular both masked off comes down to 0x0011.
    if (!(m & flags & FLAG_ENV)) mask &= ~(0x40 | 0x80 | 0x800);
    if (!(m & flags & FLAG_SPC)) mask &= ~(0x20 | 0x1000);
    if (!dm->useShader) return nullptr;
    // A negative featureBits stays negative through the OR and the clearing above, and so forces
    // the fixed pipeline.
    if (mask < 0) {
        dm->endShader();
        return nullptr;
    }
    if (dm->useLDRScale && UseLDR()) mask |= 0x400;
    auto it = dm->shaderMap.find(mask);
    clDrawShader* shader = it != dm->shaderMap.end() ? it->second : nullptr;
    // A permutation that was never built, or failed to build, draws through
    // the fixed pipeline set up above.
    if (!shader || !shader->program) {
        dm->endShader();
        return nullptr;
    }
    // Uniforms act on the current program, so the switch precedes them. The shadow switch is sent
    // only here: a changed dm->shadow reaches a program already in use only when it is made
    // current again.
    if (shader != dm->currentShader) {
        dm->currentShader = shader;
        glpackUseProgramObjectARB(shader->program);
        if (mask & 0x4) glUniform1i(shader->location[clDrawShader::SHADOW], dm->shadow ? 1 : 0);
    }
    if (flags & FLAG_RECEIVE_SHADOW) {
        clMatrix44f textureMatrix, lightMatrix;  // identity
        if (const clDrawShadowBind* bind = clDrawShadowBind::get())
            bind->GetBindData(nullptr, &textureMatrix, &lightMatrix);
        glUniformMatrix4fv(shader->location[clDrawShader::SHADOW_TEX_MAT], 1, GL_FALSE, textureMatrix.data());
        glUniformMatrix4fv(shader->location[clDrawShader::SHADOW_LIGHT_MAT], 1, GL_FALSE, lightMatrix.data());
    }
    shader->setModulateAlpha(alpha);
    return shader;
}

// Undoes applyState(), the texture matrix first and the render state last. The road flag keeps
// PopMatrix() matched to its PushMatrix(). With popState false nothing changes and the state stays
// pushed.
void clDrawMaterial::cancel(bool popState) {
    if (!popState) return;
    flags &= ~(FLAG_SHADER | FLAG_UNLIT);
    if (flags & FLAG_ROAD_MATRIX_PUSHED) {
        if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->PopMatrix(MATRIX_TEXTURE1);
        flags &= ~FLAG_ROAD_MATRIX_PUSHED;
    }
    if (clRenderState* rs = clRenderState::getInstance()) rs->Pop();
}
