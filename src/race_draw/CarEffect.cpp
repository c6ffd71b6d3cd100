/*
 * Owns one car's effects and drives them from a single record per frame. SetupParam stores the
 * record and lifts its matrix to body height, Update probes the ground under the wheels and hands
 * the record to the effects in a fixed order, and the draw passes render what Update left. Update
 * works on the stored copy, so without a new SetupParam it repeats the previous placement. The
 * shadow rate has a member of its own because SetupParam overwrites the one in the record.
 */
#include "race_draw/CarEffect.h"

#include <cmath>

#include "common/GroundColl.h"
#include "common/Vector.h"
#include "game/Game.h"
#include "race_draw/CarAfterFire.h"
#include "race_draw/CarBlackMark.h"
#include "race_draw/CarEffectData.h"
#include "race_draw/CarFallenLeaves.h"
#include "race_draw/CarLight.h"
#include "race_draw/CarNitroFire.h"
#include "race_draw/CarSmoke.h"
#include "race_draw/CarSpark.h"
#include "race_draw/CarVapor.h"
#include "race_draw/EffectManager.h"
#include "race_draw/StartSmoke.h"

namespace {

// Static, so one observer serves all cars; null, the start value, turns notification off.
clCarEffect::tdUpdateObserver s_observer = nullptr;

void Notify(const char* effect) {
    if (s_observer) s_observer(effect);
}

}  // namespace

void clCarEffect::SetUpdateObserver(tdUpdateObserver observer) { s_observer = observer; }

clCarEffect::clCarEffect(const clCarConstructParam& param, const clCarDispInterface* disp, bool own, int entry)
    : m_param(), m_entry(entry), m_own(own) {
    m_param.m_matrix.identity();
    const clDrawObject* body = disp ? disp->GetBodyModel(clCarDispInterface::emLodID(0)) : nullptr;
    // Lives until the constructor returns, so an effect has to copy what it keeps, as clCarLight
    // does with the car parameters.
    const clCarEffectData data(param);
    m_light.reset(new clCarLight(data, body, own));
    m_smoke.reset(new clCarSmoke(data, own));
    m_spark.reset(new clCarSpark(data, own));
    m_black_mark.reset(new clCarBlackMark(data, own));
    m_after_fire.reset(new clCarAfterFire(data, body));
    m_nitro_fire.reset(new clCarNitroFire(data, own));
    m_vapor.reset(new clCarVapor(data, disp, own, entry));
    m_leaves.reset(new clCarFallenLeaves(data));
    m_start_smoke.reset(new clStartSmoke(data, own));
    m_body_height = disp ? disp->GetBodyHeight() : 0.0f;
}

clCarEffect::~clCarEffect() {
    // The effects give their slots back only to a hub that still exists.
    Notify(clEffectManager::hasInstance() ? "destroy_with_hub" : "destroy");
    m_start_smoke.reset();
    m_leaves.reset();
    m_vapor.reset();
    m_nitro_fire.reset();
    m_after_fire.reset();
    m_black_mark.reset();
    m_spark.reset();
    m_smoke.reset();
    m_light.reset();
}

void clCarEffect::SetupParam(const stUpdateParam& param) {
    m_param = param;
    clMatrix44f& m = m_param.m_matrix;
    // Elements 4 to 6 are the matrix's up axis, 12 to 14 its position. Normalising keeps a scaled
    // matrix from stretching the lift: up (0, 2, 0) with height 5 raises y by 5, not 10.
    clVector3f up(m[4], m[5], m[6]);
    up.normalize();
    m[12] += up.x * m_body_height;
    m[13] += up.y * m_body_height;
    m[14] += up.z * m_body_height;
}

void clCarEffect::Update() {
    for (int i = 0; i < 4; ++i) {
        const clVector3f& w = m_param.m_effect.vWheelPos[i];
        const stVector3 p = {w.x, w.y, w.z};
        float y = 0.0f;
        stVector3 normal;
        unsigned long attribute = 0;
        bool nearest = false;
        // A failed probe leaves the attribute last found for that wheel in place.
        if (clGroundColl::chkPointHeightDifference(0, &p, 5.0f, &y, &normal, &attribute, &nearest))
            m_ground_attribute[i] = attribute;
    }
    Notify("light");
    m_light->Update(m_param);
    Notify("smoke");
    m_smoke->Update(m_param);
    Notify("spark");
    m_spark->Update(m_param);
    Notify("black_mark");
    m_black_mark->Update(m_param);
    Notify("after_fire");
    m_after_fire->Update(m_param);
    Notify("nitro_fire");
    m_nitro_fire->Update(m_param);
    Notify("vapor");
    m_vapor->Update(m_param);
    Notify("start_smoke");
    m_start_smoke->Update(m_param);
    // Runs before the leaves, which read this frame's rate from the record to choose their colour.
    UpdateShadowRate();
    const clGame* game = clGame::getInstance();
    if (game && game->m_course == GAME_COURSE_SAN_FRANCISCO) {
        Notify("leaves");
        m_leaves->Update(m_param, m_ground_attribute);
    }
}

// A quarter step a frame towards in or out of the drop-shadow mesh.
void clCarEffect::UpdateShadowRate() {
    const stVector3 p = {m_param.m_matrix[12], m_param.m_matrix[13], m_param.m_matrix[14]};
    float y0 = 0.0f, y1 = 0.0f;
    stVector3 normal;
    unsigned long attribute = 0;
    bool near0 = true, near1 = true;
    const bool hit0 = clGroundColl::chkPointHeightDifference(0, &p, 2.0f, &y0, &normal, &attribute, &near0);
    const bool hit1 = clGroundColl::chkPointHeightDifference(1, &p, 2.0f, &y1, &normal, &attribute, &near1);
    // The p.y terms cancel: besides two hits with their near flags clear, the layer 1 surface must
    // lie less than 10 above layer 0. With p.y = 12 and y0 = 0, y1 = 8 gives 2 < 4 and counts; y1
    // = 11 gives 2 < 1 and does not.
    const bool shaded = hit0 && hit1 && !near0 && !near1 && (p.y - y0) - 10.0f < (p.y - y1);
    m_shadow_rate += shaded ? 0.25f : -0.25f;
    if (m_shadow_rate < 0.0f) m_shadow_rate = 0.0f;
    if (m_shadow_rate > 1.0f) m_shadow_rate = 1.0f;
    m_param.m_shadow_rate = m_shadow_rate;
}

void clCarEffect::Draw() {
    DrawFirst();
    DrawSecond();
}

void clCarEffect::DrawFirst() {
    Notify("draw_first");
    m_light->DrawFirst();
}

void clCarEffect::DrawSecond() {
    Notify("draw_second");
    m_light->DrawSecond();
    m_after_fire->Draw();
    m_spark->Draw();
}

int32_t clCarEffect::GetGroundAttribute(clCarDispInterface::emTireID tire) const {
    // 0 is also the start value, so it does not tell a bad tire index from a wheel whose probe has
    // yet to hit.
    const int t = static_cast<int>(tire);
    return t >= 0 && t < 4 ? static_cast<int32_t>(m_ground_attribute[t]) : 0;
}
