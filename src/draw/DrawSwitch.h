// Process-wide switches of model drawing. Every setter returns the value it
// replaces, so that a scene can set a switch, draw, and put it back.
#pragma once

bool SetUseShaderFlag(bool on);  // GLSL draw shaders (true) or fixed function
bool GetUseShaderFlag();
bool SetCalcPostureMatrix(bool on);  // nodes multiply their own matrix
bool GetCalcPostureMatrix();
// AND-mask over the material flags: specular 0x400, reflection 0x800,
// environment 0x1000 textures are used only while their bit is set.
unsigned long SetMaterialMask(unsigned long mask);
unsigned long GetMaterialMask();
float SetLDRScaleFromFixedPipeline(float scale);
float GetLDRScaleFromFixedPipeline();
