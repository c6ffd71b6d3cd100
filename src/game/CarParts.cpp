/*
 * Turns part names into ids and fills the record a displayed car is built from. A name's index in
 * its table is its id, so tables and enums must stay in the same order. The record's setters drop
 * a value outside its range, and both the constructor and SetParts go through them, so a bad id
 * affects only its own slot.
 */
#include "game/CarParts.h"

#include <cstring>

namespace {

// N comes from the array, so a longer table needs no change here. "None" and an unknown name both
// give 0 and cannot be told apart; "GT-Wing 3D" in the wing table gives 3.
template <int N>
int Find(const char* const (&table)[N], const char* text) {
    if (!text) return 0;
    for (int i = 0; i < N; ++i)
        if (std::strcmp(table[i], text) == 0) return i;
    return 0;
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

namespace CarParts {
enCarPartsAeroId GetAeroId(const char* t) { return enCarPartsAeroId(Find(detail::kAero, t)); }
enCarPartsFinId GetFinId(const char* t) { return enCarPartsFinId(Find(detail::kFin, t)); }
enCarPartsWingId GetWingId(const char* t) { return enCarPartsWingId(Find(detail::kWing, t)); }
enCarPartsBonnetId GetBonnetId(const char* t) { return enCarPartsBonnetId(Find(detail::kBonnet, t)); }
enCarPartsBodyColorId GetBodyColorId(const char* t) {
    return enCarPartsBodyColorId(Find(detail::kBodyColor, t));
}
enCarPartsVinylId GetVinylId(const char* t) { return enCarPartsVinylId(Find(detail::kVinyl, t)); }
enCarPartsWheelId GetWheelId(const char* t) { return enCarPartsWheelId(Find(detail::kWheel, t)); }
}  // namespace CarParts

clCarConstructParam::clCarConstructParam(bool screen, enGameCarId car, enCarPartsBodyColorId colour,
                                         enCarPartsVinylId vinyl, enCarPartsAeroId aero, enCarPartsFinId fin,
                                         enCarPartsWingId wing, enCarPartsBonnetId bonnet,
                                         enCarPartsWheelId wheel, bool nitro)
    : m_screen(screen), m_nitro(nitro) {
    // Rejected arguments leave the member defaults: 7 for the car and 1 for each part. The stage
    // is no argument and stays GAME_COURSE_NONE until SetStageId.
    SetCarId(car);
    SetColorId(colour);
    SetVinylId(vinyl);
    SetAeroId(aero);
    SetFinId(fin);
    SetWingId(wing);
    SetBonnetId(bonnet);
    SetWheelId(wheel);
}

void clCarConstructParam::SetCarId(enGameCarId car) {
    if (In(car, 1, 8)) m_car = car;
}
// Both ends of the range count: 1 and 8 are stored, while 0 and 9 leave the earlier colour, which
// need not be the default.
void clCarConstructParam::SetColorId(enCarPartsBodyColorId v) {
    if (In(v, 1, CAR_PARTS_BODY_COLOR_MAX)) m_parts[0] = v;
}
void clCarConstructParam::SetVinylId(enCarPartsVinylId v) {
    if (In(v, 1, CAR_PARTS_VINYL_MAX)) m_parts[1] = v;
}
void clCarConstructParam::SetAeroId(enCarPartsAeroId v) {
    if (In(v, 1, CAR_PARTS_AERO_SET)) m_parts[2] = v;
}
void clCarConstructParam::SetFinId(enCarPartsFinId v) {
    if (In(v, 1, CAR_PARTS_FIN_SET)) m_parts[3] = v;
}
void clCarConstructParam::SetWingId(enCarPartsWingId v) {
    if (In(v, 1, CAR_PARTS_WING_MAX)) m_parts[4] = v;
}
void clCarConstructParam::SetBonnetId(enCarPartsBonnetId v) {
    if (In(v, 1, CAR_PARTS_BONNET_MAX)) m_parts[5] = v;
}
void clCarConstructParam::SetWheelId(enCarPartsWheelId v) {
    if (In(v, 1, CAR_PARTS_WHEEL_MAX)) m_parts[6] = v;
}
void clCarConstructParam::SetStageId(enGameCourseId stage) {
    if (In(stage, 1, 4)) m_stage = stage;
}

// Parts are judged one by one: a record with wing 9 and wheel 5 keeps the old wing but takes the
// new wheel.
void clCarConstructParam::SetParts(const stCarParts& p) {
    SetColorId(enCarPartsBodyColorId(p.m_bodyColor));
    SetVinylId(enCarPartsVinylId(p.m_vinyl));
    SetAeroId(enCarPartsAeroId(p.m_aero));
    SetFinId(enCarPartsFinId(p.m_fin));
    SetWingId(enCarPartsWingId(p.m_wing));
    SetBonnetId(enCarPartsBonnetId(p.m_bonnet));
    SetWheelId(enCarPartsWheelId(p.m_wheel));
}

stCarParts clCarConstructParam::GetParts() const {
    stCarParts p;
    // The slot numbers must match those in the setters, or one part would come back as another.
    p.m_bodyColor = m_parts[0];
    p.m_vinyl = m_parts[1];
    p.m_aero = m_parts[2];
    p.m_fin = m_parts[3];
    p.m_wing = m_parts[4];
    p.m_bonnet = m_parts[5];
    p.m_wheel = m_parts[6];
    return p;
}
