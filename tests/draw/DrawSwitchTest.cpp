/*
 * Checks the global drawing switches: each setter returns the value it replaces, which lets a
 * caller change a switch and put it back later. The defaults are checked before and after, so
 * other tests in the process find them unchanged.
 */
#include <gtest/gtest.h>

#include "draw/DrawSwitch.h"

TEST(DrawSwitch, SettersReturnWhatTheyReplaceAndRestore) {
    EXPECT_TRUE(GetUseShaderFlag());
    EXPECT_TRUE(GetCalcPostureMatrix());
    EXPECT_EQ(GetMaterialMask(), 0xFFFFFFFFul);
    EXPECT_FLOAT_EQ(GetLDRScaleFromFixedPipeline(), 0.5f);

    const bool shader = SetUseShaderFlag(false);
    // Returns the false set just above, not the default.
    EXPECT_FALSE(SetUseShaderFlag(false));
    const bool posture = SetCalcPostureMatrix(false);
    const unsigned long mask = SetMaterialMask(0);
    EXPECT_EQ(SetMaterialMask(0x400), 0ul);
    const float scale = SetLDRScaleFromFixedPipeline(1.0f);
    EXPECT_FLOAT_EQ(SetLDRScaleFromFixedPipeline(2.0f), 1.0f);

    SetLDRScaleFromFixedPipeline(scale);
    SetMaterialMask(mask);
    SetCalcPostureMatrix(posture);
    SetUseShaderFlag(shader);
    EXPECT_TRUE(GetUseShaderFlag());
    EXPECT_TRUE(GetCalcPostureMatrix());
    EXPECT_EQ(GetMaterialMask(), 0xFFFFFFFFul);
    EXPECT_FLOAT_EQ(GetLDRScaleFromFixedPipeline(), 0.5f);
}
