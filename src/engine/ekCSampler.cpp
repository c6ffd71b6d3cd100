/*
 * Records a run as evenly spaced samples, keeps it in a checksummed file and plays it back by
 * interpolation. SamplingConfig allocates the array that Sampling fills after SamplingStart;
 * SamplingFinish then derives the area list, without which Save refuses. Save regroups and
 * delta-codes the sample bytes, and LoadStream undoes both steps and checks each value before
 * accepting the run. Replay lookups by time go through CurRateFromSec, which picks a sample index
 * and a fraction. The sampler owns its file name, sample array and area table, but not the areas
 * the table points to.
 */
#include "engine/ekCSampler.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "engine/area/ekStageData.h"
#include "engine/ekDebug.h"
#include "engine/ekRunSaver.h"

namespace ek {

// Save and LoadStream move single fields as raw 4-byte items, so another size would shift
// everything that follows in the file.
static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4, "run file words");

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Casting the difference to 16 signed bits makes the turn take the short way round. From 65000 to
// 500 the difference is 1036 and not -64500, so t = 0.5 adds 518 and passes through zero.
geo::CAngle BridgeAngle(geo::CAngle a, geo::CAngle b, float t) {
    const int16_t d = static_cast<int16_t>(static_cast<uint16_t>(b.Get() - a.Get()));
    return geo::CAngle(a.Get() + static_cast<int>(d * t));
}

// Gives an empty string for an unknown id or a missing name, so the %s of the print calls gets a
// valid pointer.
const char* AreaName(int id) {
    const char* n = AreaOfId(id) ? AreaName_FromAreaId(id) : nullptr;
    return n ? n : "";
}

// The padding after the three angles is kept zero, so that a run's bytes do not
// depend on what the stack held.
void ClearPad(SSampleInfo091028& s) {
    // These offsets are tied to the struct's layout: moving a field in front of them would make
    // this wipe real data.
    unsigned char* b = reinterpret_cast<unsigned char*>(&s);
    b[22] = b[23] = 0;
}

// Run after the checksum matches, because a correct sum only shows that the bytes are those
// written, not that their values are usable.
bool SampleValid(const SSampleInfo091028& s) {
    const float v[] = {s.fOdo, s.fPX, s.fHeight, s.fSpeed, s.fBoost, s.fWall, s.fHit};
    // Tested before the limits below, since a NaN compares false with everything and would pass
    // them.
    for (float x : v)
        if (!std::isfinite(x)) return false;
    if (std::fabs(s.fOdo) > 1e8f || std::fabs(s.fPX) > 1e6f || std::fabs(s.fHeight) > 1e6f ||
        std::fabs(s.fSpeed) > 1e6f)
        return false;
    if (s.Rot.eOrder < 0 || s.Rot.eOrder > 5) return false;
    return AreaOfId(s.nAreaId) != nullptr;
}

}  // namespace

SAreaData* AreaOfId(int id) { return AreaOfId(id, pAreaAry, static_cast<int>(std::size(pAreaAry))); }

// A negative id, an id at or past count and an empty table slot all give null, so callers need one
// test only.
SAreaData* AreaOfId(int id, SAreaData* const* table, int count) {
    return id >= 0 && id < count ? table[id] : nullptr;
}

// Fields not assigned below, such as the hit id, the flags and the rotation order, come from this
// sample whatever t is. t is not clamped; CurRateFromSec supplies it within 0 to 1.
SSampleInfo091028 SSampleInfo091028::Bridge(const SSampleInfo091028& b, float t) const {
    SSampleInfo091028 r = *this;
    r.fOdo = Lerp(fOdo, b.fOdo, t);
    r.fPX = Lerp(fPX, b.fPX, t);
    r.fHeight = Lerp(fHeight, b.fHeight, t);
    r.fSpeed = Lerp(fSpeed, b.fSpeed, t);
    for (int k = 0; k < 3; ++k) r.Rot.a[k] = BridgeAngle(Rot.a[k], b.Rot.a[k], t);
    // An area id cannot be blended, so the later sample's id is taken, even at t = 0.
    r.nAreaId = b.nAreaId;
    r.fBoost = Lerp(fBoost, b.fBoost, t);
    r.fWall = Lerp(fWall, b.fWall, t);
    r.fHit = Lerp(fHit, b.fHit, t);
    return r;
}

void SSampleInfo091028::Reset() {
    fOdo = fPX = fHeight = fSpeed = 0;
    Rot.a[0] = Rot.a[1] = Rot.a[2] = geo::CAngle(0);
    ClearPad(*this);
    Rot.eOrder = geo::CEuler::ZXY;
    nAreaId = 0;
    // 1 is the neutral value: Sampling multiplies the time step by the average boost, so two
    // samples at 1 count their step in full.
    fBoost = 1.0f;
    fWall = fHit = 0;
    nHitId = 0;
    nFlags = 0;
}

// Keeps the larger wall and hit strength seen so far, which lets a short peak survive until the
// next stored sample.
void SSampleInfo091028::HitInfoMerge(const SSampleInfo091028& o) {
    if (o.fWall > fWall) fWall = o.fWall;
    if (o.fHit > fHit) fHit = o.fHit;
}

void SSampleInfo091028::HitInfoOverWrite(const SSampleInfo091028& o) {
    fWall = o.fWall;
    fHit = o.fHit;
    nHitId = o.nHitId;
}

// Straight distance in the plane of fOdo and fPX; height does not count.
float SSampleInfo091028::GetPathLength(const SSampleInfo091028& o) const {
    const float a = fOdo - o.fOdo, b = fPX - o.fPX;
    return std::sqrt(a * a + b * b);
}

// The 0xffff masks stop a negative 16-bit value from being printed with its sign extended: -1
// shows as ffff.
void SSampleInfo091028::Print() const {
    MesPrint(
        "Odo: %f [ %s ] / fPX= %f, H= %f, Speed= %f, Boost=%f, (rot)(%x, %x, %x) Wall=%f Hit=%f(Id:%d) "
        "nFlag:%x ) \n",
        fOdo, AreaName(nAreaId), fPX, fHeight, fSpeed, fBoost, Rot.a[0].Get() & 0xffff,
        Rot.a[1].Get() & 0xffff, Rot.a[2].Get() & 0xffff, fWall, fHit, nHitId, nFlags & 0xffff);
}

CSampler::~CSampler() {
    SetFileName(nullptr);
    FreeSamples();
    FreeAreas();
}

// The old name is freed before the new one is copied, so path must not point into the current
// pFileName. Null just clears the name.
void CSampler::SetFileName(const char* path) {
    delete[] pFileName;
    pFileName = nullptr;
    if (path) {
        const size_t n = std::strlen(path);
        pFileName = new char[n + 1];
        std::memcpy(pFileName, path, n + 1);
    }
}

// The counts go to 0 with the pointer, so loops over the samples run zero times and a second call
// is harmless.
void CSampler::FreeSamples() {
    delete[] pSampleAry;
    pSampleAry = nullptr;
    nSampleMax = nSampleNum = 0;
}

// Deletes the table of pointers only. The areas themselves are entries of pAreaAry and are shared
// by all samplers.
void CSampler::FreeAreas() {
    delete[] pSampleAreaAry;
    pSampleAreaAry = nullptr;
    nSampleAreaNum = 0;
}

// Stage, branch seed and version are not touched here; SamplingStart sets the first two and Save
// the third.
void CSampler::Reset(const char* path) {
    SetFileName(nullptr);
    FreeSamples();
    FreeAreas();
    SetFileName(path);
    bSampling = 0;
    fGoalOdo = 0;
    bGoalPassed = 0;
    fLapSec = 0;
    nFrameCnt = 0;
    nFrameInterval = 3;
    fFps = 55.0f;
    // Must agree with the two values above: 3 frames / 55 fps = 0.0545 seconds per sample.
    fSampleSec = 0.054545455f;
    HitInfo.Reset();
    fStartSec = 4.0f;
    nLastError = 0;
}

void CSampler::Copy(const CSampler& o) {
    // Without this test a self-copy would free the very arrays it is about to read.
    if (&o == this) return;
    SetFileName(o.pFileName);
    FreeSamples();
    FreeAreas();
    nVersion = o.nVersion;
    // The whole capacity is copied, not just the used samples, so nSampleMax stays true for the
    // new array and recording can go on in the copy.
    if (o.pSampleAry && o.nSampleMax > 0) {
        pSampleAry = new SSampleInfo091028[o.nSampleMax];
        std::memcpy(static_cast<void*>(pSampleAry), o.pSampleAry, sizeof(SSampleInfo091028) * o.nSampleMax);
    }
    nSampleMax = o.pSampleAry ? o.nSampleMax : 0;
    nSampleNum = o.pSampleAry ? o.nSampleNum : 0;
    if (o.pSampleAreaAry) {
        // One extra entry holds a closing null. The area pointers are shared with the source, not
        // duplicated.
        pSampleAreaAry = new SAreaData*[o.nSampleAreaNum + 1];
        for (int i = 0; i < o.nSampleAreaNum; ++i) pSampleAreaAry[i] = o.pSampleAreaAry[i];
        pSampleAreaAry[o.nSampleAreaNum] = nullptr;
        nSampleAreaNum = o.nSampleAreaNum;
    }
    eStage = o.eStage;
    nBranchSeed = o.nBranchSeed;
    fLapSec = o.fLapSec;
    nFrameInterval = o.nFrameInterval;
    fFps = o.fFps;
    fSampleSec = o.fSampleSec;
    nFrameCnt = o.nFrameCnt;
    bSampling = o.bSampling;
    fGoalOdo = o.fGoalOdo;
    bGoalPassed = o.bGoalPassed;
    fStartSec = o.fStartSec;
}

// --- the file ---------------------------------------------------------------

bool CSampler::SaveFail(FILE* fp, int code, size_t got) {
    // got is the item count of the failed write. The file is closed here, so the caller must not
    // use fp again, and what was already written stays on disk.
    MesPrint("########### (CSampler::Save) write file %s  Write Error(err no=%d, size=%d)! \n",
             pFileName ? pFileName : "", code, static_cast<int>(got));
    nLastError = code;
    std::fclose(fp);
    return false;
}

// Code 10 means there is no sample or no name, code 20 that the area list or a count is outside
// what LoadStream accepts.
int CSampler::SaveRefusal() const {
    if (nSampleNum <= 0 || !pSampleAry || !pFileName) return 10;
    // A run is written only as the loader will take it back.
    if (!pSampleAreaAry || nSampleAreaNum < 1 || nSampleAreaNum > kAreaMax || nSampleNum > kSampleMax)
        return 20;
    return 0;
}

bool CSampler::Save() {
    // Checked before the file is opened, because mode "wb" empties an existing file: a refused
    // save leaves the earlier run as it was.
    nLastError = SaveRefusal();
    if (nLastError) return false;
    FILE* fp = std::fopen(pFileName, "wb");
    if (!fp) {
        MesPrint("--(CSampler::Save) cant open write file %s \n", pFileName);
        nLastError = 10;
        return false;
    }
    // A run loaded in the older format is written in the current one, so the version has to change
    // along with the layout.
    nVersion = kVersion;
    unsigned int sum = 0;
    size_t n;
    if ((n = Sum_fwrite(&nVersion, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 10, n);
    const int32_t areas = pSampleAreaAry ? nSampleAreaNum : 0;
    if ((n = Sum_fwrite(&areas, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 20, n);
    for (int i = 0; i < areas; ++i) {
        // An empty entry is written as id 0, and LoadStream takes it back only if id 0 has an
        // area.
        const int32_t id = pSampleAreaAry[i] ? pSampleAreaAry[i]->eAreaId : 0;
        if ((n = Sum_fwrite(&id, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 20, n);
    }
    if ((n = Sum_fwrite(&eStage, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 35, n);
    if ((n = Sum_fwrite(&nBranchSeed, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 36, n);
    if ((n = Sum_fwrite(&fLapSec, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 37, n);
    if ((n = Sum_fwrite(&fStartSec, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 38, n);
    // LoadStream reads and sums these three words but ignores their values.
    const uint32_t reserved[3] = {0, 0, 0};
    if ((n = Sum_fwrite(reserved, 4, 3, fp, &sum)) != 3) return SaveFail(fp, 40, n);
    if ((n = Sum_fwrite(&fSampleSec, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 48, n);
    if ((n = Sum_fwrite(&nSampleNum, 4, 1, fp, &sum)) != 1) return SaveFail(fp, 50, n);

    // Regroups the 48-byte records by byte position. With three samples, block[0..2] holds byte 0
    // of each, block[3..5] byte 1 of each, and so on. Neighbouring samples tend to be alike, so
    // the differences taken next are often small.
    const size_t M = static_cast<size_t>(nSampleNum), bytes = 48 * M;
    std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
    const unsigned char* src = reinterpret_cast<const unsigned char*>(pSampleAry);
    for (size_t i = 0; i < M; ++i)
        for (size_t j = 0; j < 48; ++j) block[j * M + i] = src[i * 48 + j];
    // Runs from the end so that block[k - 1] still has its original value when it is subtracted.
    // 10, 12, 15 becomes 10, 2, 3; the first byte stays as it is. The wrap at 256 is undone by the
    // same wrap on loading.
    for (size_t k = bytes - 1; k > 0; --k) block[k] = static_cast<unsigned char>(block[k] - block[k - 1]);
    if ((n = Sum_fwrite(block.get(), 1, static_cast<unsigned>(bytes), fp, &sum)) != bytes)
        return SaveFail(fp, 80, n);
    // Written with plain fwrite, because the stored sum must not include itself.
    const uint32_t stored = sum;
    if ((n = std::fwrite(&stored, 4, 1, fp)) != 1) return SaveFail(fp, 90, n);
    // A full disc often shows only when the buffer goes out.
    const bool flushed = std::fflush(fp) == 0;
    // Closing is done before either result is tested, so the file is closed even when the flush
    // failed.
    const bool closed = std::fclose(fp) == 0;
    if (!flushed || !closed) {
        MesPrint("########### (CSampler::Save) write file %s  Write Error(err no=%d, size=%d)! \n", pFileName,
                 90, 0);
        nLastError = 90;
        return false;
    }
    return true;
}

// Drops both arrays, so a failed load leaves no half-read run, and no earlier one either. close is
// false when the caller still owns the stream.
bool CSampler::LoadFail(FILE* fp, const char* name, int code, size_t got, bool close) {
    MesPrint("--(CSampler::Load) read file %s\tData Read Error(err no=%d, size=%d)! \n", name, code,
             static_cast<int>(got));
    nLastError = code;
    if (close) std::fclose(fp);
    FreeAreas();
    FreeSamples();
    return false;
}

bool CSampler::Load() {
    // A run still being written beside the frames is read whole.
    RunSaver::Wait();
    nLastError = 0;
    if (!pFileName) {
        nLastError = 1;
        return false;
    }
    FILE* fp = std::fopen(pFileName, "rb");
    if (!fp) {
        MesPrint("--(CSampler::Load) cant open read file %s \n", pFileName);
        nLastError = 1;
        return false;
    }
    // LoadStream leaves the stream open on success and on failure, so this function closes it
    // exactly once.
    const bool ok = LoadStream(fp, pFileName);
    std::fclose(fp);
    return ok;
}

// Reads from the stream's current position and uses name for messages only; pFileName is not
// changed. The order of the reads must match Save, field by field.
bool CSampler::LoadStream(FILE* fp, const char* name) {
    nLastError = 0;
    unsigned int sum = 0;
    size_t n;
    // n is captured by reference, so the message shows the count returned by the latest read.
    auto fail = [&](int code) { return LoadFail(fp, name, code, n, false); };
    if ((n = Sum_fread(&nVersion, 4, 1, fp, &sum)) != 1) return fail(10);
    if (nVersion != kVersion && nVersion != kVersionOld) {
        MesPrint("--(CSampler::Load) read file %s ver (%x) is invalid\n", name, nVersion);
        return fail(20);
    }
    FreeAreas();
    int32_t areas = 0;
    if ((n = Sum_fread(&areas, 4, 1, fp, &sum)) != 1) return fail(30);
    // Counts and ids come from outside: bound them before anything is sized by them.
    if (areas < 1 || areas > kAreaMax) return fail(30);
    pSampleAreaAry = new SAreaData*[areas + 1];
    // Cleared before the ids are read, so the table never holds an uninitialised pointer, and its
    // last entry stays null as the end mark.
    for (int i = 0; i <= areas; ++i) pSampleAreaAry[i] = nullptr;
    nSampleAreaNum = areas;
    for (int i = 0; i < areas; ++i) {
        int32_t id = 0;
        if ((n = Sum_fread(&id, 4, 1, fp, &sum)) != 1) return fail(30);
        SAreaData* const area = AreaOfId(id);
        if (!area) return fail(30);
        pSampleAreaAry[i] = area;
    }
    if ((n = Sum_fread(&eStage, 4, 1, fp, &sum)) != 1) return fail(35);
    if ((n = Sum_fread(&nBranchSeed, 4, 1, fp, &sum)) != 1) return fail(36);
    if ((n = Sum_fread(&fLapSec, 4, 1, fp, &sum)) != 1) return fail(37);
    // The older version has neither a start time nor the reserved words, so reading them would
    // take the sample data out of step. It gets a fixed start time instead.
    if (nVersion == kVersion) {
        if ((n = Sum_fread(&fStartSec, 4, 1, fp, &sum)) != 1) return fail(38);
        if (!std::isfinite(fStartSec) || fStartSec < 0 || fStartSec > 60) return fail(38);
        uint32_t reserved[3];
        if ((n = Sum_fread(reserved, 4, 3, fp, &sum)) != 3) return fail(40);
    } else {
        fStartSec = 8.17f;
    }
    FreeSamples();
    if ((n = Sum_fread(&fSampleSec, 4, 1, fp, &sum)) != 1) return fail(48);
    // Replay divides by this value, so zero must not get through; isfinite is needed because a NaN
    // would pass both comparisons.
    if (!std::isfinite(fSampleSec) || fSampleSec < 0.01f || fSampleSec > 0.2f) return fail(48);
    int32_t M = 0;
    if ((n = Sum_fread(&M, 4, 1, fp, &sum)) != 1) return fail(60);
    if (M < 0 || M > kSampleMax) return fail(60);
    const size_t bytes = 48 * static_cast<size_t>(M);
    // An empty run is accepted and still gets a one-element array: a non-null pSampleAry does not
    // mean there are samples, only nSampleNum tells.
    pSampleAry = new SSampleInfo091028[M > 0 ? M : 1];
    nSampleMax = nSampleNum = M;
    if (M > 0) {
        std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
        if ((n = Sum_fread(block.get(), 1, static_cast<unsigned>(bytes), fp, &sum)) != bytes) return fail(80);
        // Runs forwards, because each byte needs its predecessor already restored: 10, 2, 3 gives
        // back 10, 12, 15. Only then can the bytes be put back into records.
        for (size_t k = 1; k < bytes; ++k) block[k] = static_cast<unsigned char>(block[k] + block[k - 1]);
        unsigned char* dst = reinterpret_cast<unsigned char*>(pSampleAry);
        const size_t m = static_cast<size_t>(M);
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < 48; ++j) dst[i * 48 + j] = block[j * m + i];
    }
    uint32_t stored = 0;
    if ((n = std::fread(&stored, 4, 1, fp)) != 1) return fail(85);
    if (stored != sum) {
        MesPrint("########### (CSample::Load Sum ERROR ! sum(%x) != infile(%x)\n", sum, stored);
        return fail(88);
    }
    // The checks below fail without a read, so the count they report is set to 0.
    n = 0;
    for (int i = 0; i < M; ++i)
        if (!SampleValid(pSampleAry[i])) return fail(80);
    return true;
}

// --- recording --------------------------------------------------------------

void CSampler::SamplingConfig(float maxSec, float fps, int interval, float startSec) {
    // Sampling takes the frame count modulo this interval, so it must not be 0.
    nFrameInterval = interval > 0 ? interval : 1;
    fFps = fps > 1 ? fps : 55.0f;
    fSampleSec = static_cast<float>(nFrameInterval) / fFps;
    const float k = maxSec / fSampleSec;
    // The size is compared as a float before the cast, so a huge maxSec cannot overflow the int.
    // 10 seconds at 64 fps with interval 4 gives 0.0625 seconds per sample, k = 160 and 161
    // entries; a zero or negative maxSec gives one entry.
    nSampleMax =
        k > 0 && k < static_cast<float>(kSampleMax) ? static_cast<int>(k) + 1 : (k > 0 ? kSampleMax : 1);
    delete[] pSampleAry;
    pSampleAry = new SSampleInfo091028[nSampleMax];
    for (int i = 0; i < nSampleMax; ++i) pSampleAry[i].Reset();
    nSampleNum = 0;
    fStartSec = startSec;
}

// Stage and seed are replaced even while a recording is running; everything after the test starts
// afresh only when none is.
void CSampler::SamplingStart(int stage, float goalOdo, uint32_t branchSeed) {
    eStage = stage;
    nBranchSeed = branchSeed;
    if (bSampling) return;
    bSampling = 1;
    HitInfo.Reset();
    nFrameCnt = 0;
    nSampleNum = 0;
    // The old table stays allocated until BuildAreaList frees it, but with a count of 0 a new
    // recording cannot be saved before its list is built.
    nSampleAreaNum = 0;
    fLapSec = 0;
    fGoalOdo = goalOdo;
    bGoalPassed = 0;
}

// Returns false once the array is full. A frame between two samples still counts: with interval 3,
// frames 0, 3 and 6 are stored, and a hit in frame 1 appears in the sample of frame 3.
bool CSampler::Sampling(const SSampleInfo091028& s) {
    if (nSampleNum >= nSampleMax) return false;
    HitInfo.HitInfoMerge(s);
    if (nFrameCnt % nFrameInterval != 0) {
        ++nFrameCnt;
        return true;
    }
    SSampleInfo091028& d = pSampleAry[nSampleNum];
    std::memcpy(static_cast<void*>(&d), &s, sizeof d);
    ClearPad(d);
    // Must follow the memcpy, which has just filled in the strengths of this one frame, and
    // precede the reset of HitInfo.
    d.HitInfoOverWrite(HitInfo);
    // The first sample adds no time, since a step lies between two samples. Boosts of 1.0 and 0.8
    // count 0.9 of fSampleSec; the floor of 0.3 keeps the clock running at very low boost.
    if (!bGoalPassed && nSampleNum > 0) {
        const float r = (d.fBoost + pSampleAry[nSampleNum - 1].fBoost) * 0.5f;
        fLapSec += fSampleSec * (r > 0.3f ? r : 0.3f);
    }
    // Set after the time is added, so the step that crosses the goal is counted in full and later
    // ones not at all.
    if (d.fOdo > fGoalOdo) bGoalPassed = 1;
    HitInfo.Reset();
    ++nSampleNum;
    ++nFrameCnt;
    return true;
}

// Follows the area changes with an index that goes up when fOdo grew and down otherwise, so
// backing over a border adds nothing twice. Areas A, B, A, B, C at odo 10, 20, 15, 25, 30 give
// indices 0, 1, 0, 1, 2 and the list A, B, C. The first pass finds the size, the second fills the
// table.
void CSampler::BuildAreaList() {
    FreeAreas();
    if (nSampleNum <= 0) return;
    int idx = 0, top = 0;
    for (int i = 1; i < nSampleNum; ++i)
        if (pSampleAry[i].nAreaId != pSampleAry[i - 1].nAreaId) {
            idx += pSampleAry[i].fOdo > pSampleAry[i - 1].fOdo ? 1 : -1;
            if (idx > top) top = idx;
        }
    // The highest index is top, so there are top + 1 areas, plus one null at the end.
    pSampleAreaAry = new SAreaData*[top + 2];
    for (int i = 0; i < top + 2; ++i) pSampleAreaAry[i] = nullptr;
    pSampleAreaAry[0] = AreaOfId(pSampleAry[0].nAreaId);
    idx = 0;
    int reached = 0;
    for (int i = 1; i < nSampleNum; ++i)
        if (pSampleAry[i].nAreaId != pSampleAry[i - 1].nAreaId) {
            idx += pSampleAry[i].fOdo > pSampleAry[i - 1].fOdo ? 1 : -1;
            // Only a new highest index is stored. This keeps the first area met at each place and
            // also skips negative indices, which occur when the car backs out of its starting
            // area.
            if (idx > reached) {
                reached = idx;
                pSampleAreaAry[idx] = AreaOfId(pSampleAry[i].nAreaId);
            }
        }
    nSampleAreaNum = top + 1;
}

void CSampler::SamplingFinish() {
    if (!bSampling) return;
    BuildAreaList();
    // A run that never reached the goal gets the largest float, so it loses to any real time in a
    // comparison.
    if (!bGoalPassed) fLapSec = FLT_MAX;
    bSampling = 0;
}

// Rebuilds the list from the current samples without ending a recording or changing the lap time.
void CSampler::SetAreaPtAry() { BuildAreaList(); }

// --- replay -----------------------------------------------------------------

int CSampler::CurRateFromSec(int* index, float* frac, float t) const {
    // With at least three samples the index ends up within 1 to M - 2, so callers may read the
    // sample before it and the one after it. With M = 10 and 0.05 seconds per sample, t = 0.125
    // gives index 2 and fraction 0.5.
    const int M = nSampleNum;
    const float x = (t > 0 ? t : 0) / fSampleSec;
    int i;
    float f;
    // Written as a negation so that a NaN also lands at the end of the run and never reaches the
    // cast to int.
    if (!(x < static_cast<float>(M))) {
        i = M;
        f = 0;
    } else {
        i = static_cast<int>(x);
        f = i > 0 ? x - static_cast<float>(i) : 0;
    }
    // Times within the first step are moved to sample 1 with fraction 0; times past the last
    // sample become index M - 2 with fraction 1, which is the last sample itself.
    if (i < 1) i = 1;
    if (i > M - 2) {
        i = M - 2;
        f = 1;
    }
    if (index) *index = i;
    if (frac) *frac = f;
    return i;
}

SSampleInfo091028 CSampler::GetSample(float t) const {
    float f;
    const int i = CurRateFromSec(nullptr, &f, t);
    return pSampleAry[i].Bridge(pSampleAry[i + 1], f);
}

// Blends the step before the sample with the step after it, so the speed does not jump at each
// sample. Steps of 2 and 4 with f = 0.5 give 3, which at 0.05 seconds per sample is 60 per second.
float CSampler::GetdOdo(float t) const {
    float f;
    const int i = CurRateFromSec(nullptr, &f, t);
    const float d0 = pSampleAry[i].fOdo - pSampleAry[i - 1].fOdo,
                d1 = pSampleAry[i + 1].fOdo - pSampleAry[i].fOdo;
    return (d0 + (d1 - d0) * f) / fSampleSec;
}

// The same blend for fPX; the sign tells which way it is changing.
float CSampler::GetdPX(float t) const {
    float f;
    const int i = CurRateFromSec(nullptr, &f, t);
    const float d0 = pSampleAry[i].fPX - pSampleAry[i - 1].fPX,
                d1 = pSampleAry[i + 1].fPX - pSampleAry[i].fPX;
    return (d0 + (d1 - d0) * f) / fSampleSec;
}

// Finds the time at which a mix of two runs reaches odo, where blend 0 is this run and 1 the
// other. other is read at the same indices, so it needs entries up to nSampleNum - 2.
float CSampler::SecFromOdo_Dual(const SSampleInfo091028* other, float blend, float odo, float tHint) const {
    float frac;
    int i = CurRateFromSec(nullptr, &frac, tHint);
    // When the run covers little distance per step, odo says little about time, so the hint is
    // returned unchanged. At 0.05 seconds per sample the limit is about 416.7 units per step.
    if (i > 0 && pSampleAry[i].fOdo - pSampleAry[i - 1].fOdo < 8333.333f * fSampleSec) return tHint;
    auto b = [&](int k) { return pSampleAry[k].fOdo + (other[k].fOdo - pSampleAry[k].fOdo) * blend; };
    const float c = b(i);
    int index = i;
    float f = frac;
    // Searches outwards from the hint, so the nearest crossing on that side wins if the distance
    // is reached more than once. With b(4) = 1000 and b(5) = 1500, odo 1250 gives index 4 and f =
    // 0.5, or 0.225 seconds at 0.05 per sample. If nothing is found, the hint's own index and
    // fraction stand.
    if (odo > c) {
        for (int k = i + 1; k <= nSampleNum - 2; ++k)
            if (odo < b(k)) {
                const float lo = b(k - 1), hi = b(k);
                index = k - 1;
                f = hi != lo ? (odo - lo) / (hi - lo) : 0;
                break;
            }
    } else {
        for (int k = i - 1; k >= 0; --k)
            if (odo > b(k)) {
                const float lo = b(k), hi = b(k + 1);
                index = k;
                f = hi != lo ? (odo - lo) / (hi - lo) : 0;
                break;
            }
    }
    return (index + f) * fSampleSec;
}

// Starts from 0, so an empty run or one with only negative speeds gives 0.
float CSampler::GetMaxSpeed() const {
    float top = 0;
    for (int i = 0; i < nSampleNum; ++i)
        if (pSampleAry[i].fSpeed > top) top = pSampleAry[i].fSpeed;
    return top;
}

// to is the index of the last sample and is itself read, so it must be below nSampleNum. If from
// is not less than to, the result is 0.
float CSampler::GetPathLength(int from, int to) const {
    float sum = 0;
    for (int i = from; i < to; ++i) sum += pSampleAry[i].GetPathLength(pSampleAry[i + 1]);
    return sum;
}

void CSampler::PrintSample() const {
    if (nSampleNum <= 0) {
        MesPrint("----- NO SAMPLE DATA. ------\n");
        return;
    }
    for (int i = 0; i < nSampleNum; ++i) pSampleAry[i].Print();
    MesPrint("----- %d samples. ------\n", nSampleNum);
}

void CSampler::PrintArea() const {
    if (!pSampleAreaAry) {
        MesPrint("----- NO SampleArea DATA. ------\n");
        return;
    }
    // An empty entry prints as a blank line, so the lines still match the count below.
    for (int i = 0; i < nSampleAreaNum; ++i)
        MesPrint("%s\n", pSampleAreaAry[i] ? AreaName(pSampleAreaAry[i]->eAreaId) : "");
    MesPrint("----- %d areas. ------\n", nSampleAreaNum);
}

}  // namespace ek
