// clDrawShader: one GLSL program of model drawing, built for one material
// feature mask from "./data/draw/" sources. It looks up the uniforms the mask
// needs, binds the samplers to their fixed texture units, and afterwards
// uploads fog, offset colour and modulate alpha only when they change.
#pragma once

class clDrawShader {
public:
    enum emUniform {
        DIF_TEX = 0,
        SPC_TEX,
        REF_TEX,
        ENV_TEX,
        NML_TEX,
        COL_TEX,
        COL_COORD,
        BONE_MTX1,  // 7..12, never looked up
        SHADOW = 13,
        SHADOW_TEX,
        SHADOW_TEX_MAT,
        SHADOW_LIGHT_MAT,
        FOG_NEAR,
        FOG_FAR,
        FOG_COLOR,
        OFFSET_COLOR,
        MODULATE_ALPHA,
        UNIFORM_COUNT
    };
    static const char* const uniform[UNIFORM_COUNT];

    // Null file names leave that stage out; any geometry file fails the
    // build. A failed build leaves program 0 and is otherwise silent.
    clDrawShader(const char* vertexFile, const char* geometryFile, const char* fragmentFile, int mask);
    ~clDrawShader();
    clDrawShader(const clDrawShader&) = delete;
    clDrawShader& operator=(const clDrawShader&) = delete;

    // The caller has made this program current.
    void setFogLength(float nearDistance, float farDistance);
    void setFogColor(float r, float g, float b);
    void setOffsetColor(float r, float g, float b);
    void setModulateAlpha(float alpha);

    int mask;
    unsigned program;
    int location[UNIFORM_COUNT];
    float fogNear, fogFar;
    float fogColor[3];
    float offsetColor[3];
    float modulateAlpha;

private:
    bool build(const char* vertexFile, const char* geometryFile, const char* fragmentFile);
    void resetCache();
};
