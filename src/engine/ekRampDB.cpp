/*
 * Walks the area graph depth first from each ramp's start area and keeps every path that outruns
 * the ramp's distance. Init appends the paths to InfoVec ramp by ramp and records running totals
 * in pInfoNumAry, from which First and Count cut out one ramp's slice. Print and the Write_
 * functions only read that result. The writers number a ramp's sequences from 1 in the same order,
 * so the names in one generated table match those in the next. The rows and areas given to Init
 * are kept as pointers and must stay alive as long as the results are used.
 */
#include "engine/ekRampDB.h"

#include <cstdarg>
#include <cstdio>

#include "engine/area/ekStageData.h"
#include "engine/ekDebug.h"

namespace ek {
namespace {

// A file being written: remembers whether any line fell short.
class COutFile {
public:
    explicit COutFile(const char* path) : fp_(path ? std::fopen(path, "w") : nullptr) {}
    ~COutFile() {
        if (fp_) std::fclose(fp_);
    }
    bool IsOpen() const { return fp_ != nullptr; }
    void Put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list ap;
        va_start(ap, format);
        va_list copy;
        va_copy(copy, ap);
        // A dry run gives the full length of the line, so that a short write shows as a
        // difference. It needs its own copy of the list, because formatting uses the list up and
        // vfprintf still has to read it.
        int want = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        int n = std::vfprintf(fp_, format, ap);
        va_end(ap);
        if (n < 0 || n != want) bOk_ = false;
    }
    // Closes the file: true when every line went out and the close succeeded.
    bool Close() {
        // Buffered text may fail only when it reaches the disk, so the flush is checked as well as
        // the individual lines.
        bool flushed = std::fflush(fp_) == 0 && !std::ferror(fp_);
        bool closed = std::fclose(fp_) == 0;
        // Keeps the destructor from closing the stream a second time.
        fp_ = nullptr;
        return bOk_ && flushed && closed;
    }

private:
    std::FILE* fp_;
    bool bOk_ = true;
};

}  // namespace

void SRampBranchInfo::Print() const {
    for (int i = 0; i < nAreaNum; ++i) {
        const char* name = AreaName_FromAreaId(pAreaIdAry[i]);
        MesPrint(" %s", name ? name : "NONE");
    }
    MesPrint("\n");
}

void CRampDB::Init() { Init(RampInfoAry, pAreaAry, 9); }

void CRampDB::InfoVec_SetBase() { Init(); }

void CRampDB::Init(const SRampInfoEntry* rows, SAreaData* const* areas, int areaCount) {
    // Frees the result of an earlier call, so Init can be repeated without leaking or appending to
    // old sequences.
    End();
    pRows_ = rows;
    pAreas_ = areas;
    nAreaCount_ = areaCount;
    int n = 0;
    while (rows[n].pName && rows[n].pName[0]) ++n;
    nRampNum = n;
    pInfoNumAry = new int32_t[n > 0 ? n : 1];
    AreaIdVec.clear();
    for (int j = 0; j < n; ++j) {
        SAreaData* start = Area(rows[j].eAreaId);
        if (start) {
            AreaIdVec.push_back(rows[j].eAreaId);
            // The car starts fStartAZ into the area, so only the remainder counts: length 1000
            // with start 300 covers 700, and a distance of 600 is then met by the start area
            // alone.
            AreaIdVec_Recursive(start->fLength - rows[j].fStartAZ, rows[j].fDistance, 1.0f);
            AreaIdVec.pop_back();
        }
        // Written even when the ramp gave nothing, since the next ramp's slice starts here. Ramps
        // with 2, 0 and 3 sequences store 2, 2 and 5, so Count(1) is 0 and First(2) is 2.
        pInfoNumAry[j] = int32_t(InfoVec.size());
    }
}

// On entry covered includes the last area of AreaIdVec. The comparison is strict: a path exactly
// as long as the target takes one more area.
void CRampDB::AreaIdVec_Recursive(float covered, float target, float probab) {
    if (covered > target) {
        SRampBranchInfo info;
        info.nAreaNum = int32_t(AreaIdVec.size());
        // The ids are copied out because AreaIdVec goes on changing. Copies of the record share
        // this array, so it is freed in one place only, InfoVec_Delete.
        info.pAreaIdAry = new int32_t[AreaIdVec.size()];
        for (size_t i = 0; i < AreaIdVec.size(); ++i) info.pAreaIdAry[i] = AreaIdVec[i];
        info.fProbab = probab;
        InfoVec.push_back(info);
        return;
    }
    const SAreaData* a = Area(AreaIdVec.back());
    // A broken link ends the path where it is; no sequence comes of it.
    if (!a || !a->pNext[0]) return;
    const SAreaData* second = a->pNext[1];
    // Both branches get the halved value, so a path through two forks ends with 0.25.
    if (second) probab *= 0.5f;
    for (const SAreaData* next : {static_cast<const SAreaData*>(a->pNext[0]), second}) {
        if (!next || next->fLength <= 0) continue;  // a zero-length loop would never end
        AreaIdVec.push_back(next->eAreaId);
        AreaIdVec_Recursive(covered + next->fLength, target, probab);
        // Each push is undone here, so the second branch starts from the same prefix as the first.
        AreaIdVec.pop_back();
    }
}

void CRampDB::InfoVec_Delete() {
    for (SRampBranchInfo& info : InfoVec) delete[] info.pAreaIdAry;
    InfoVec.clear();
    delete[] pInfoNumAry;
    pInfoNumAry = nullptr;
}

void CRampDB::End() {
    InfoVec_Delete();
    // The loops over ramps run up to this count, so zeroing it keeps them away from the
    // pInfoNumAry just freed.
    nRampNum = 0;
}

// Gives "NONE" for an id out of range, an empty entry or an area without a name, so the result can
// go straight to %s.
const char* CRampDB::AreaName(int id) const {
    const SAreaData* a = Area(id);
    return (a && a->pName) ? a->pName : "NONE";
}

void CRampDB::Print() const {
    MesPrint("ramps: %d  stages: %d\n", nRampNum, int(InfoVec.size()));
    for (int j = 0; j < nRampNum; ++j) {
        MesPrint("ramp %s: %d\n", pRows_[j].pName, Count(j));
        for (int k = First(j); k < pInfoNumAry[j]; ++k) {
            MesPrint(" %f :", double(InfoVec[k].fProbab));
            for (int i = 0; i < InfoVec[k].nAreaNum; ++i) MesPrint(" %s", AreaName(InfoVec[k].pAreaIdAry[i]));
            MesPrint("\n");
        }
    }
}

bool CRampDB::Write_StageEnum(const char* path) const {
    COutFile f(path);
    if (!f.IsOpen()) return false;
    for (int j = 0; j < nRampNum; ++j) {
        // Numbers restart at 01 for each ramp: the third sequence of a ramp named X becomes
        // EStage_Target_X03, the name Write_RampsStageAry refers to.
        for (int k = 0; k < Count(j); ++k) f.Put("\tEStage_Target_%s%02d,\n", pRows_[j].pName, k + 1);
        f.Put("\n");
    }
    f.Put("\n");
    return f.Close();
}

bool CRampDB::Write_StagesAreaAry(const char* path) const {
    COutFile f(path);
    if (!f.IsOpen()) return false;
    for (int j = 0; j < nRampNum; ++j) {
        for (int k = 0; k < Count(j); ++k) {
            const SRampBranchInfo& info = InfoVec[First(j) + k];
            f.Put("static SAreaData  * const       Target_%s%02d_Ary[] = {\n", pRows_[j].pName, k + 1);
            for (int i = 0; i < info.nAreaNum; ++i)
                f.Put("\t\t\t\t\t\t& Area_%s,\n", AreaName(info.pAreaIdAry[i]));
            f.Put("\t\t\t\t\tNULL };\n");
        }
        f.Put("\n");
    }
    f.Put("\n");
    return f.Close();
}

bool CRampDB::Write_StageAry(const char* path) const {
    COutFile f(path);
    if (!f.IsOpen()) return false;
    for (int j = 0; j < nRampNum; ++j) {
        const char* course = Course_To_CourseName(pRows_[j].eCourse);
        for (int k = 0; k < Count(j); ++k) {
            f.Put("  {\t\"Target_%s%02d\",\n", pRows_[j].pName, k + 1);
            f.Put("\t Target_%s%02d_Ary,\tECourse_%s, EJctOperation_Straight },\n\n", pRows_[j].pName, k + 1,
                  course ? course : "NONE");
        }
        f.Put("\n");
    }
    f.Put("\n");
    return f.Close();
}

bool CRampDB::Write_RampEnum(const char* path) const {
    COutFile f(path);
    if (!f.IsOpen()) return false;
    // ERamp_NONE comes first here just as the NONE row does in Write_RampAry, so enumerators and
    // rows keep the same order.
    f.Put("\n\tERamp_NONE,\n\n");
    for (int j = 0; j < nRampNum; ++j) f.Put("\tERamp_%s, \n", pRows_[j].pName);
    f.Put("\n\tERamp_TERMINAL\n\n");
    return f.Close();
}

bool CRampDB::Write_RampsStageAry(const char* path) const {
    COutFile f(path);
    if (!f.IsOpen()) return false;
    for (int j = 0; j < nRampNum; ++j) {
        f.Put("static const   SStageProbab    %s_Ary[] = {\n", pRows_[j].pName);
        for (int k = 0; k < Count(j); ++k)
            f.Put("\t\t\t\t{  EStage_Target_%s%02d,   %ff },\n", pRows_[j].pName, k + 1,
                  double(InfoVec[First(j) + k].fProbab));
        // This closing row is written for a ramp without sequences too, so its array is never
        // empty. Count leaves it out.
        f.Put("\t\t\t\t{  EStage_NONE,       0.f },\n};\n");
    }
    f.Put("\n\n");
    return f.Close();
}

bool CRampDB::Write_RampAry(const char* path) const {
    COutFile f(path);
    if (!f.IsOpen()) return false;
    f.Put("\n  {      \"NONE\",               NONE_Ary,       0 },\n\n");
    for (int j = 0; j < nRampNum; ++j)
        f.Put("  {\t\"%s\",\t\t\t%s_Ary,\t%d   },\n", pRows_[j].pName, pRows_[j].pName, Count(j));
    f.Put("\n\n");
    return f.Close();
}

}  // namespace ek
