// Recorded-run files are outside input: the loader takes a run or refuses it,
// and a run it takes can be prepared and replayed without reading outside it.
#include <cstdint>
#include <cstdio>

#include "engine/area/ekStageData.h"
#include "engine/ekCSampler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_areas = (ek::Init_AllArea(), true);
    (void)s_areas;
    if (size == 0) return 0;
    FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!fp) return 0;
    ek::CSampler s;
    s.Reset("fuzz");
    const bool ok = s.LoadStream(fp, "fuzz");
    std::fclose(fp);
    if (!ok || s.nSampleNum < 3) return 0;
    const float end = s.GetEndSec();
    for (float t : {-1.0f, 0.0f, end * 0.5f, end, end + 1})
        (void)(s.GetSample(t).fOdo + s.GetdOdo(t) + s.GetdPX(t));
    (void)s.SecFromOdo_Dual(s.pSampleAry, 1, s.pSampleAry[s.nSampleNum / 2].fOdo, end * 0.5f);
    s.OffsetGrid(s.pSampleAry[0].fOdo + 4000, s.pSampleAry[0].fPX - 1500);
    s.SmoothCarHit(true);
    return 0;
}
