// The stage table generator: enumerates every sequence of areas a car can
// drive from each ramp (start place) over the ramp's distance, with the
// probability of taking it (halved at every fork), and writes the stage and
// ramp tables as source text to paste into the course tables. A developer
// tool: nothing in a race calls it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/area/ekRampData.h"
#include "engine/ekCArea.h"

namespace ek {

// One enumerated area sequence: a future stage.
struct SRampBranchInfo {
    int32_t nAreaNum = 0;
    int32_t* pAreaIdAry = nullptr;  // owned, nAreaNum ids
    float fProbab = 0;

    void Print() const;
};

class CRampDB {
public:
    int32_t nRampNum = 0;
    int32_t* pInfoNumAry = nullptr;  // per ramp: branch infos up to and including it
    std::vector<SRampBranchInfo> InfoVec;
    std::vector<int32_t> AreaIdVec;  // the path being explored

    CRampDB() = default;
    CRampDB(const CRampDB&) = delete;
    CRampDB& operator=(const CRampDB&) = delete;
    ~CRampDB() { End(); }

    // Enumerates the compiled-in ramp rows over the compiled-in areas.
    void Init();
    void InfoVec_SetBase();
    // The same over other tables: rows end with a row of null name; areas
    // are indexed by area id (areaCount entries, null where none).
    void Init(const SRampInfoEntry* rows, SAreaData* const* areas, int areaCount);
    void AreaIdVec_Recursive(float covered, float target, float probab);
    void InfoVec_Delete();
    void End();
    void Print() const;

    // Each writes its file ("w") and returns true only when it opened, every
    // line was written in full and the close succeeded.
    bool Write_StageEnum(const char* path) const;
    bool Write_StagesAreaAry(const char* path) const;
    bool Write_StageAry(const char* path) const;
    bool Write_RampEnum(const char* path) const;
    bool Write_RampsStageAry(const char* path) const;
    bool Write_RampAry(const char* path) const;

    // Branch infos of ramp j: [First(j), First(j + 1)).
    int First(int ramp) const { return ramp <= 0 ? 0 : pInfoNumAry[ramp - 1]; }
    int Count(int ramp) const { return pInfoNumAry[ramp] - First(ramp); }

private:
    const SRampInfoEntry* pRows_ = nullptr;
    SAreaData* const* pAreas_ = nullptr;
    int nAreaCount_ = 0;

    SAreaData* Area(int id) const { return (id >= 0 && id < nAreaCount_) ? pAreas_[id] : nullptr; }
    const char* AreaName(int id) const;
};

}  // namespace ek
