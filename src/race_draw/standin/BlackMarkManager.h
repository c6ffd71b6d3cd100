// Stand-in of the tyre-mark manager (replaced by the smoke, spark, debris and
// weather effects issue): owned by the effect hub; never hands out a strip.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"

class clBlackMarkManager;

struct clBlackMarkHandle {
    clBlackMarkManager* m_manager = nullptr;
    int m_slot = -1;
    void AddData(float strength, const clVector3f& position, const clMatrix44f& matrix);  // ignored
    void SetDrawFlag(bool on);                                                            // ignored
};

class clBlackMarkManager {
public:
    clBlackMarkManager();
    void Update();
    void Draw();
    clBlackMarkHandle CreateBlackMark(int capacity);  // always the empty handle
    void ReleaseBlackMark(clBlackMarkHandle* handle);
};
