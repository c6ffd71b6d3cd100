// One recorded run in memory: its samples, the areas it passes and its header
// values. The step driver records the player's run into one; target cars and
// ghosts load one from a file and ask it for the sample at a play time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/ekCArea.h"
#include "engine/ekSSampleInfo091028.h"

namespace ek {

// The area a run's area id names in an area table of `count` entries (the
// engine's `pAreaAry` by default); null for an id outside the table, which
// run files and recorded samples can hold.
SAreaData* AreaOfId(int id);
SAreaData* AreaOfId(int id, SAreaData* const* table, int count);

// Three sample indices of a zone of contact.
struct SSmoothZone {
    int32_t nStart = 0;
    int32_t nMiddle = 0;
    int32_t nEnd = 0;
};

class CSampler {
public:
    static constexpr uint32_t kVersion = 0x00100115;
    static constexpr uint32_t kVersionOld = 0x00091203;
    // What a run file may hold: the junction path's limit of areas, and 270 s at
    // 200 fps with 3 steps per sample.
    static constexpr int kAreaMax = 96;
    static constexpr int kSampleMax = 18001;

    char* pFileName = nullptr;
    uint32_t nVersion = 0;
    SSampleInfo091028* pSampleAry = nullptr;
    int32_t nSampleMax = 0;
    int32_t nSampleNum = 0;
    SAreaData** pSampleAreaAry = nullptr;
    int32_t nSampleAreaNum = 0;
    int32_t eStage = 0;
    uint32_t nBranchSeed = 0;
    float fLapSec = 0;
    int32_t nFrameInterval = 3;
    float fFps = 55.0f;
    float fSampleSec = 0.054545455f;
    int32_t nFrameCnt = 0;
    uint8_t bSampling = 0;
    float fGoalOdo = 0;
    uint8_t bGoalPassed = 0;
    float fStartSec = 4.0f;
    SSampleInfo091028 HitInfo;
    // Step code of the last failed Save or Load, 0 after a success.
    int32_t nLastError = 0;

    CSampler() = default;
    CSampler(const CSampler&) = delete;
    CSampler& operator=(const CSampler&) = delete;
    ~CSampler();

    // The reset every owner runs before use.
    void Reset(const char* path);
    void SetFileName(const char* path);
    void FreeSamples();
    void FreeAreas();
    void Copy(const CSampler& o);
    bool StageIsValid(int stage) const { return stage == eStage; }

    // Why Save would write nothing (its error code), 0 when it would write.
    int SaveRefusal() const;
    bool Save();
    bool Save091203() { return Save(); }
    bool Load();
    // Load from an open stream (the file is not closed); the same checks.
    bool LoadStream(FILE* fp, const char* name);

    void SamplingConfig(float maxSec, float fps, int interval, float startSec);
    void SamplingStart(int stage, float goalOdo, uint32_t branchSeed);
    bool Sampling(const SSampleInfo091028& s);
    void SamplingFinish();
    void SetAreaPtAry();

    SSampleInfo091028 GetSample(float t) const;
    float GetdOdo(float t) const;
    float GetdPX(float t) const;
    float SecFromOdo_Dual(const SSampleInfo091028* other, float blend, float odo, float tHint) const;
    float GetMaxSpeed() const;
    float GetLapTime() const { return fLapSec > fStartSec ? fLapSec - fStartSec : 0; }
    float GetLastOdo() const { return pSampleAry[nSampleNum - 1].fOdo; }
    float GetPathLength(int from, int to) const;
    int CurRateFromSec(int* index, float* frac, float t) const;
    float SecFromCurRate(int index, float frac) const { return (index + frac) * fSampleSec; }
    // The play time of the last sample.
    float GetEndSec() const { return (nSampleNum - 1) * fSampleSec; }

    void PrintSample() const;
    void PrintArea() const;

    // Preparation of a loaded run before replay.
    void SmoothCarHit(bool otherWall);
    void SmoothZoneCoordinate(int start, int middle, int end);
    void CorrectZonePhi(const std::vector<geo::CVector2>& pos, const std::vector<geo::CAngle>& head, int from,
                        int to);
    geo::CAngle Sub_GetPseudoSlipAng(const std::vector<geo::CVector2>& pos,
                                     const std::vector<geo::CAngle>& head, int from, int to, int i) const;
    geo::CAngle Sub_GetPseudoPhi(const std::vector<geo::CVector2>& pos, const std::vector<geo::CAngle>& head,
                                 int from, int to, int i) const;
    float Sub_GetPseudoPhiRate(int from, int to, int i) const;
    void SmoothCoordinate();
    void OffsetGrid(float gridOdo, float gridPx);
    void OffsetHeight(float h);

private:
    bool LoadFail(FILE* fp, const char* name, int code, size_t got, bool close);
    bool SaveFail(FILE* fp, int code, size_t got);
    void BuildAreaList();
    void ZonePass(const std::vector<geo::CVector2>& pos, const std::vector<geo::CAngle>& head, int s, int e,
                  bool otherHit);
    void Positions(std::vector<geo::CVector2>& pos, std::vector<geo::CAngle>& head) const;
};

}  // namespace ek
