// clShaderManager: builds the 49 GLSL programs of the shader table at start-up
// and owns them. A table whose programs do not all build ends the program.
#pragma once

#include "common/ShaderObject.h"
#include "common/Singleton.h"

// Row numbers of the shader table.
enum emShaderID {
    SHADER_SPRITE = 0,
    SHADER_SPRITE_MASK,
    SHADER_TONE_MAPPING,
    SHADER_BLOOM,
    SHADER_BLOOM_FIRST_PATH,
    SHADER_BLOOM_FIRST_PATH_DEPTH,
    SHADER_BLOOM_SKYDOOM,
    SHADER_DOWN_SAMPLE,
    SHADER_MULTI_SAMPLE_4_V,
    SHADER_MULTI_SAMPLE_4_H,
    SHADER_MULTI_SAMPLE_8_V,
    SHADER_MULTI_SAMPLE_8_H,
    SHADER_MULTI_SAMPLE_16_V,
    SHADER_MULTI_SAMPLE_16_H,
    SHADER_DEPTH_COPY,
    SHADER_BUFFER_COPY,
    SHADER_SHADOW_MULTI_SAMPLE_V,
    SHADER_SHADOW_MULTI_SAMPLE_H,
    SHADER_SHADOW_RENDER,
    SHADER_REDUCTION_DRAW,
    SHADER_REDUCTION_COPY,
    SHADER_REDUCTION_GAUSS,
    SHADER_BLOOM_COLOR,
    SHADER_BLOOM_COLOR_NB,
    SHADER_BLOOM_COLOR_TONE,
    SHADER_BLOOM_COLOR_TONE_NB,
    SHADER_BLOOM_COLOR_DOF,
    SHADER_BLOOM_COLOR_DOF_NB,
    SHADER_BLOOM_COLOR_TONE_DOF,
    SHADER_BLOOM_COLOR_TONE_DOF_NB,
    SHADER_COLOR_CONTROL,
    SHADER_COLOR_CONTROL_NB,
    SHADER_COLOR_TONE,
    SHADER_COLOR_TONE_NB,
    SHADER_COLOR_DOF,
    SHADER_COLOR_DOF_NB,
    SHADER_COLOR_TONE_DOF,
    SHADER_COLOR_TONE_DOF_NB,
    SHADER_BLUR,
    SHADER_BLUR_WITH_MASK,
    SHADER_RIVAL_MARKER,
    SHADER_MONITOR_3D_LINE_BY_LINE,
    SHADER_MONITOR_3D_VMJ,
    SHADER_MONITOR_3D_VMJ_DEG24,
    SHADER_MONITOR_3D_VMJ_TEST1,
    SHADER_MONITOR_3D_VMJ_TEST2,
    SHADER_MONITOR_3D_NFV_1ST_PASS,
    SHADER_MONITOR_3D_NFV_2ND_PASS,
    SHADER_MONITOR_3D_DRAW_ADD_MESH_DEPTH,
    SHADER_MAX,  // 49
};

extern const stShaderParam ShaderData[SHADER_MAX];

class clShaderManager : public teSingleton<clShaderManager> {
public:
    // Builds every row; when any fails, prints one line per failed row on
    // standard error and ends the program with status 1.
    clShaderManager();
    ~clShaderManager();

    clShaderObject* getShader(emShaderID id) const;  // null outside the table

private:
    clShaderObject* m_objects[SHADER_MAX];
};
