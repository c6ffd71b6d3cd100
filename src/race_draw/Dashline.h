// clDashline: the speed lines of the nitro boost, one full-screen texture
// laid over the finished frame at the opacity the hub's nitro timeline sets,
// mirrored in a seven-frame cycle (plain, u, u, v, v, both, both) so that
// the lines flicker.
#pragma once

#include <memory>

#include "common/Matrix.h"

class clDashline {
public:
    static constexpr const char* TEXTURE_PATH = "data/model/effect/dashline/ef_C_Line01.dds";

    clDashline();
    ~clDashline();
    clDashline(const clDashline&) = delete;
    clDashline& operator=(const clDashline&) = delete;

    void SetRate(float rate);
    void Update();
    void Draw();

    float GetRate() const;
    int GetFrameCounter() const;  // -1 while off
    int GetTextureSlot() const;
    const clMatrix44f& GetTextureMatrix() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
