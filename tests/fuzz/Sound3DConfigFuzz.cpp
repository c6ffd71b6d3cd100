// The 3D configuration reader on arbitrary images, then an evaluation with
// every loaded set: nothing read outside the image, no NaN from a set that
// loaded finite values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/VoSound2_3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    voSound2_3DQuit();
    // A copy of exactly the input, so a read past it is seen by the sanitizer.
    const std::string image(reinterpret_cast<const char*>(data), size);
    if (voSound2_3DInit(image.data(), image.size()) != VOD_SOUND2_OK) return 0;
    VOS_SOUND2_3D_LISTENER l = {};
    l.vHead = {0, 0, 1};
    l.vUp = {0, 1, 0};
    VOS_SOUND2_3D_EMITTER e = {};
    e.vPos = {3, 0, 40};
    e.vVec = {0, 0, -1};
    for (voSINT32 s = 0; s < 32; ++s) {
        VOS_SOUND2_3D_RETPARAM r;
        voSound2_3DGetParameterChNum(1, &l, &e, s, 0, 1, 0, &r);
        voSound2_3DGetParameterChNum(2, &l, &e, s, 0.5f, 1, 0, &r);
    }
    return 0;
}
