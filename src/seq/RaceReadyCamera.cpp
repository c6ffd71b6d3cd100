#include "seq/RaceReadyCamera.h"

#include <cmath>
#include <memory>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/FrameRate.h"

namespace {

const char* const kFile = "data/csv/adjust_2d/menu_param.csv";
const float kOneFrame = 0.016667f;  // s

// The key's cell of the "RaceReadyCamera" line, under the header line of the
// section that names it; 0 when anything is missing or the value is not finite.
float ReadKey(const clCSVObject& csv, int first, int count, int valueLine, const char* key) {
    int header = csv.getColumnNo(key, 0, first, 0, count);
    if (header < 0) return 0.0f;
    int cell = csv.getRowNo(key, 0, header, 0, 1);
    if (cell < 0) return 0.0f;
    if (static_cast<unsigned>(cell) >= csv.getRow(valueLine).size()) return 0.0f;
    float v = csv.getCellFloat(cell, valueLine);
    return std::isfinite(v) ? v : 0.0f;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

struct clRaceReadyCamera::stPimpl {
    float m_progress = 0;
    float m_scale_magni = 0;
    float m_slow_change = 0;
    float m_scale_rest = 0;
    float m_remain_time = 0;
    float m_scale = 0;
    float m_distance = 0;
};

clRaceReadyCamera::clRaceReadyCamera() : m_p(new stPimpl) {
    std::unique_ptr<clCSVObject> own;
    const clCSVObject* csv = nullptr;
    if (clCSVObjectManager* manager = clCSVObjectManager::getInstance()) {
        csv = manager->LoadObject(kFile);
    } else {
        own.reset(new clCSVObject(kFile));
        csv = own.get();
    }
    if (csv && csv->isOpen()) {
        int first = csv->getColumnNo("<<menu_param>>", 0, 0, 0, 0);
        int last = first < 0 ? -1 : csv->getColumnNo("<<end_menu_param>>", 0, first, 0, 0);
        if (first >= 0) {
            int count = last > first ? last - first + 1 : 0;
            int line = csv->getColumnNo("RaceReadyCamera", 0, first, 0, count);
            if (line >= 0) {
                m_p->m_distance = ReadKey(*csv, first, count, line, "distance");
                m_p->m_remain_time = ReadKey(*csv, first, count, line, "remain_time");
                m_p->m_scale_magni = ReadKey(*csv, first, count, line, "scale_magni");
                m_p->m_slow_change = ReadKey(*csv, first, count, line, "sllow_change");
            }
        }
    }
    // A glide shorter than one frame lasts one frame: a tinier (denormal) time
    // made distance / time overflow to infinity and the pull-back NaN.
    if (m_p->m_remain_time > 0.0f && m_p->m_remain_time < kOneFrame) m_p->m_remain_time = kOneFrame;
    m_p->m_scale_rest = 1.0f - m_p->m_scale_magni;
    m_p->m_scale = 0.0f;
}

clRaceReadyCamera::~clRaceReadyCamera() = default;

void clRaceReadyCamera::Update(float* view_z) {
    stPimpl& s = *m_p;
    const float framePer = clFrameRate::getInstance() ? clFrameRate::getInstance()->getFramePer() : 1.0f;
    // Without a usable duration there is no glide: it has already ended.
    if (!(s.m_remain_time > 0.0f)) {
        s.m_progress = 1.0f;
        s.m_scale = 0.0f;
        return;
    }
    s.m_progress += 0.016667f / s.m_remain_time * framePer;
    if (s.m_progress > 1.0f) s.m_progress = 1.0f;
    const float slow = Clamp01(s.m_slow_change);
    const float halfPi = 1.5707963267948966f;
    if (s.m_progress < slow) {
        s.m_scale = std::cos(s.m_progress / slow * halfPi) * s.m_scale_magni + s.m_scale_rest;
    } else if (slow < 1.0f) {
        s.m_scale = (1.0f - std::sin((s.m_progress - slow) / (1.0f - slow) * halfPi)) * s.m_scale_rest;
    } else {
        s.m_scale = 0.0f;  // the second curve has no length
    }
    if (view_z) *view_z -= s.m_distance * (s.m_distance / s.m_remain_time * 0.016666668f * s.m_scale);
}

float clRaceReadyCamera::GetProgress() const { return m_p->m_progress; }
float clRaceReadyCamera::GetScale() const { return m_p->m_scale; }
