/*
 * Maps the course number kept by the constructor to that course's mapped collision headers; both
 * getters return null for a course without a case.
 */
#include "seq/standin/MapData.h"

#include "system/CreateHitData.h"

clMapData::clMapData(enGameCourseId course, bool attract) : m_course(course), m_attract(attract) {}
clMapData::~clMapData() = default;

stGroundCollHeader* clMapData::GetGrdHeader() const {
    switch (m_course) {
        case 1: return grd_chi_HIT;
        case 2: return grd_lon_HIT;
        case 3: return grd_san_HIT;
        case 4: return grd_ny_HIT;
        default: return nullptr;
    }
}

stGroundCollHeader* clMapData::GetShadowGrdHeader() const {
    switch (m_course) {
        case 1: return grd_chi_drop_shadow;
        // Course 2 alone has a separate attract table, so m_attract changes nothing elsewhere.
        case 2: return m_attract ? grd_lon_dropshadow_at : grd_lon_drop_shadow;
        case 3: return grd_san_drop_shadow;
        default: return nullptr;
    }
}
