// clStencilShadow: darkens the ground under the cars with stencil shadow
// volumes. drawShadow counts in the stencil buffer how many volume faces lie
// in front of each visible surface (two-sided, depth-pass); fillShadowArea
// then blends 50 % black wherever that count is not zero. Both passes need
// the target that holds the scene's depth and a stencil buffer bound.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/ShadowVolume.h"
#include "common/Singleton.h"

class clStencilShadow : public teSingleton<clStencilShadow> {
public:
    static const char* const MODEL_PATH;  // the shadow-volume model file

    explicit clStencilShadow(unsigned int count);
    ~clStencilShadow();

    // The first free slot, or -1 when none is left; a slot stays taken.
    int createShadow(int key);
    void destroyShadow(int slot);
    // The posture with its 3x3 part scaled by 1.1; untaken slots are left alone.
    void setPostureMatrix(int slot, const clMatrix44f& m);
    const clMatrix44f* getPostureMatrix(int slot) const;  // null outside the slots

    void drawShadow();
    void fillShadowArea();

    // Where createShadow gets its model instances from.
    static void setVolumeFactory(tdShadowVolumeFactory factory);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
