/*
 * Keeps the drawing switches in file-local variables that only these functions reach. Each setter
 * swaps in the new value and returns the old one.
 */
#include "draw/DrawSwitch.h"

#include <utility>

namespace {
bool shader_use_flag = true;
bool calc_posture_flag = true;
unsigned long material_mask = 0xFFFFFFFFul;
float ldr_scale = 0.5f;
}  // namespace

bool SetUseShaderFlag(bool on) { return std::exchange(shader_use_flag, on); }
bool GetUseShaderFlag() { return shader_use_flag; }
bool SetCalcPostureMatrix(bool on) { return std::exchange(calc_posture_flag, on); }
bool GetCalcPostureMatrix() { return calc_posture_flag; }
unsigned long SetMaterialMask(unsigned long mask) {
    // Where unsigned long has 64 bits, the AND drops the upper half, so the stored mask stays
    // within 32 bits.
    return std::exchange(material_mask, mask & 0xFFFFFFFFul);
}
unsigned long GetMaterialMask() { return material_mask; }
float SetLDRScaleFromFixedPipeline(float scale) { return std::exchange(ldr_scale, scale); }
float GetLDRScaleFromFixedPipeline() { return ldr_scale; }
