/*
 * Turns successive road frame samples into tab-separated speed tables, one per area. Both
 * recorders compare each sample with the position and area stored by the previous call, and write
 * when a distance mark has been crossed or the area has changed. FileOpen has to come before
 * Sampling, and FileClose reports whether any write failed on the way.
 */
#include "engine/ekCSpeedKeyer.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "engine/area/ekStageData.h"

namespace ek {
namespace {

constexpr float kStepAZ = 20000;   // mm between keyer lines
constexpr float kToKmh = 0.0036f;  // mm/s to km/h

void Put(std::FILE* fp, bool& ok, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Clears ok on failure and never sets it, so one bad write is remembered until the file is closed.
void Put(std::FILE* fp, bool& ok, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    if (std::vfprintf(fp, format, ap) < 0) ok = false;
    va_end(ap);
}

// The fraction is cut off, not rounded: 50100 mm/s is 180.36 km/h and prints as 180.
int Kmh(float v) { return static_cast<int>(v * kToKmh); }

const char* NameOf(int areaId) {
    const char* n = AreaName_FromAreaId(areaId);
    return n ? n : "NONE_AREA";
}

bool Close(std::FILE*& fp, bool ok) {
    Put(fp, ok, "SampleFinish\tNONE_AREA\t//====================\n\n\n");
    // Flushing first brings out errors still held in the buffer. The file is closed even after a
    // failure, and the cleared pointer lets FileOpen start again.
    if (std::fflush(fp) != 0 || std::ferror(fp)) ok = false;
    if (std::fclose(fp) != 0) ok = false;
    fp = nullptr;
    return ok;
}

}  // namespace

std::FILE* CSpeedKeyer::fp = nullptr;
float CSpeedKeyer::fAZ_ = 0;
float CSpeedKeyer::fAbsSpeed_ = 0;
int32_t CSpeedKeyer::eAreaId_ = 0;
bool CSpeedKeyer::bWriteOk_ = true;

bool CSpeedKeyer::FileOpen(const char* path) {
    // With a file already open the path is ignored and earlier write failures stay recorded.
    if (!fp) {
        if (!path) return false;
        fp = std::fopen(path, "a");
        if (!fp) return false;
        bWriteOk_ = true;
    }
    fAZ_ = 0;
    fAbsSpeed_ = 0;
    eAreaId_ = 0;
    Put(fp, bWriteOk_, "SampleStart\tNONE_AREA\n");
    return true;
}

// In km/h: above 305 a change of 3 is needed, above 275 it is 6, above 240 it is 8, and below that
// 5. The highest limit must be tested first, since such speeds pass the lower tests too.
float CSpeedKeyer::GetSpeedStep(float v) {
    if (v > 84722.22f) return 833.3333f;
    if (v > 76388.89f) return 1666.6666f;
    if (v > 66666.664f) return 2222.2222f;
    return 1388.8889f;
}

void CSpeedKeyer::Sampling(const CSlit& frame, float v) {
    if (!fp) return;
    const SAreaData* area = frame.Info.pArea;
    const float az = frame.fOdo - frame.fOdoBase;
    const int32_t id = area ? area->eAreaId : 0;
    const int px = static_cast<int>(frame.fPX);
    if (id == eAreaId_) {
        // Going from 39500 to 40200 moves the step from 1 to 2, and the line carries the mark
        // 40000, not the sampled position.
        const int step = static_cast<int>(az / kStepAZ);
        if (step > static_cast<int>(fAZ_ / kStepAZ) && std::fabs(v - fAbsSpeed_) > GetSpeedStep(v)) {
            Put(fp, bWriteOk_, "\t %ff // %d\t, %d\n", double(step * kStepAZ), Kmh(v), px);
            fAbsSpeed_ = v;
        }
    } else if (eAreaId_ != 0) {
        // With eAreaId_ at 0, as after FileOpen, a change of area is stored without writing a
        // table.
        Put(fp, bWriteOk_, "SampleFinish\t%s\n", NameOf(eAreaId_));
        Put(fp, bWriteOk_, "\n");
        Put(fp, bWriteOk_, "SampleStart\t%s\n", NameOf(id));
        Put(fp, bWriteOk_, "\t %ff // %d\t, %d\n", 0.0, Kmh(v), px);
    }
    // Stored on each call, written line or not, so a step counts as new just once.
    fAZ_ = az;
    eAreaId_ = id;
}

bool CSpeedKeyer::FileClose() {
    if (!fp) return false;
    return Close(fp, bWriteOk_);
}

std::FILE* CSpeedSampler::fp = nullptr;
float CSpeedSampler::fAZ_ = 0;
int32_t CSpeedSampler::eAreaId_ = 0;
bool CSpeedSampler::bWriteOk_ = true;

bool CSpeedSampler::FileOpen(const char* path) {
    if (!fp) {
        if (!path) return false;
        fp = std::fopen(path, "a");
        if (!fp) return false;
        bWriteOk_ = true;
    }
    fAZ_ = 0;
    eAreaId_ = 0;
    Put(fp, bWriteOk_, " // SampleStart\tNONE_AREA\n");
    return true;
}

void CSpeedSampler::Sampling(const CSlit& frame, float v) {
    if (!fp) return;
    const SAreaData* area = frame.Info.pArea;
    const float az = frame.fOdo - frame.fOdoBase;
    const int32_t id = area ? area->eAreaId : 0;
    if (id == eAreaId_) {
        if (area) {
            const float k = area->GetSpeedCellKeyAZ(az);
            // The half-open range writes a row start once: from 9900 to 10100 a key of 10000
            // matches, and in the next call it lies behind fAZ_. A sample exactly on the key waits
            // for the following call.
            if (fAZ_ <= k && k < az) Put(fp, bWriteOk_, "\t %d // %f \n", Kmh(v), double(k));
        }
    } else if (eAreaId_ != 0) {
        // The speed on leaving becomes the closing row of the old area and the row at 0 of the new
        // one.
        Put(fp, bWriteOk_, "\t %d // ekMaxAZ_%s ,\n", Kmh(v), NameOf(eAreaId_));
        Put(fp, bWriteOk_, "SampleFinish\t%s\n", NameOf(eAreaId_));
        Put(fp, bWriteOk_, "\n");
        Put(fp, bWriteOk_, "SampleStart\t%s\n", NameOf(id));
        Put(fp, bWriteOk_, "\t %d // %f \n", Kmh(v), 0.0);
    }
    fAZ_ = az;
    eAreaId_ = id;
}

bool CSpeedSampler::FileClose() {
    if (!fp) return false;
    return Close(fp, bWriteOk_);
}

}  // namespace ek
