/*
 * Builds a car's drawable levels from its car data, picks one by distance each frame, draws it,
 * and swaps parts or menu mode on the finished car. Construction makes the clPimpl, merges the
 * textures, then sets up materials and nodes. Update only raises requests; the next body draw
 * carries them out in Prepare, which stores the chosen levels and feature switches for later calls
 * to read. Matrices should therefore be set before the first body draw that follows Update, and
 * the body drawn ahead of tires and wheels.
 */
#include "race_draw/CarDisp2.h"

#include <cmath>

#include "common/Config.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "graphics/MatrixStack.h"
#include "race_draw/AttractState.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDispPimpl.h"
#include "race_draw/CarTextureMerge.h"

using nsCarDisp::clDisp;
using nsCarDisp::g_lod;

namespace {

bool ValidTire(int t) { return t >= 0 && t < clCarDispInterface::TIRE_MAX; }

// The attract sequence's product demo shows every car at full detail.
bool ProductDemo() { return nsRaceDrawAttract::ProductDemo(); }

// Works on its own copy and can only turn the screen environment off, never on. With no config
// instance the caller's choice stands.
clCarConstructParam EnvRule(clCarConstructParam p) {
    const clConfig* c = clConfig::getInstance();
    if (c && !c->USE_CAR_ENV_MAP) p.SetScreenEnv(false);
    return p;
}

}  // namespace

// --- construction -----------------------------------------------------------

clCarDisp2::clCarDisp2(const clCarConstructParam& param, bool menu, int slotIndex)
    : m_param(param), m_menu(menu), m_slotIndex(slotIndex) {
    // m_param keeps the setting the caller asked for; only this local copy follows the config
    // switch.
    const clCarConstructParam local = EnvRule(param);
    const clCarData data(local, menu);
    Build(data, local.m_screen);
}

clCarDisp2::clCarDisp2(int carId, int wheelId, bool screenEnv, bool menu) : m_menu(menu) {
    m_param.SetCarId(enGameCarId(carId));
    // A negative wheel id leaves the wheel that m_param holds by default.
    if (wheelId >= 0) m_param.SetWheelId(enCarPartsWheelId(wheelId));
    m_param.SetScreenEnv(screenEnv);
    const clCarConstructParam local = EnvRule(m_param);
    const clCarData data(local, menu);
    Build(data, local.m_screen);
}

clCarDisp2::clCarDisp2(const char* bodyPath, const char* tirePath, const char* wheelPath, bool screenEnv) {
    m_param.SetCarId(enGameCarId(7));
    m_param.SetScreenEnv(screenEnv);
    const clCarConstructParam local = EnvRule(m_param);
    const clCarData data(local, false);
    // The models come from the three paths, while the data of the car id set above still feeds the
    // node setup. InitializeMaterial is not run on this route, so no textures are merged here.
    m_pimpl.reset(new clPimpl(bodyPath, tirePath, wheelPath, local.m_screen));
    m_matrix.identity();
    clCarDisp2::InitializeNode(data);
}

void clCarDisp2::Build(const clCarData& data, bool screenEnv) {
    m_pimpl.reset(new clPimpl(data, screenEnv, m_slotIndex));
    m_matrix.identity();
    clCarDisp2::InitializeMaterial(data);
    clCarDisp2::InitializeNode(data);
}

clCarDisp2::~clCarDisp2() { m_pimpl.reset(); }

// The merges come first because the wheel merge yields the texture id that each level's materials
// are then given. Without a wheel buffer m_wheelTexture keeps its earlier value. Empty level slots
// are skipped.
void clCarDisp2::InitializeMaterial(const clCarData& data) {
    clPimpl& p = *m_pimpl;
    nsCarTextureMerge::MergeBodyTextures(data, p.m_bodyFBO);
    if (p.m_wheelFBO)
        p.m_wheelTexture = static_cast<int>(nsCarTextureMerge::MergeWheelTextures(data, p.m_wheelFBO));
    for (auto& d : p.m_disp)
        if (d) d->InitializeMaterial(data, p.m_menu, p.m_bodyTexture, p.m_wheelTexture);
}

// --- per frame --------------------------------------------------------------

void clCarDisp2::Update() {
    // Nothing is computed here, so repeated calls before a draw cost one Prepare.
    m_pimpl->m_updateRequest = true;
    m_pimpl->m_lodRequest = true;
    m_pimpl->m_envEnabled = true;
    m_pimpl->m_speEnabled = true;
}

// Does its work at most once per Update: the opaque and alpha body passes both call it, and the
// second finds the requests cleared. That keeps both passes on the same level.
void clCarDisp2::clPimpl::Prepare(const clMatrix44f& car) {
    if (m_updateRequest) {
        // The models updated are those of the levels chosen last time, since the new choice is
        // made further down.
        if (clDisp* b = Disp(m_bodyLevel))
            if (b->m_body) b->m_body->update();
        if (clDisp* t = Disp(m_tireLevel)) {
            if (t->m_tire) t->m_tire->update();
            if (t->m_wheel) t->m_wheel->update();
        }
        m_updateRequest = false;
    }
    if (!m_lodRequest) return;
    if (m_menu) {
        // A menu car ignores distance, base level and demo state.
        m_bodyLevel = m_tireLevel = 0;
        m_envEnabled = m_speEnabled = true;
    } else {
        float d = 0.0f;
        if (clMatrixStack* ms = clMatrixStack::getInstance()) {
            ms->PushMatrix(MATRIX_VIEW);
            ms->MultMatrix(MATRIX_VIEW, car);
            // Element 14 is the z translation of view times car, negated so that depth in front of
            // the camera is positive. It is depth along the view axis, not straight-line distance,
            // and a car behind the camera gets a negative value and step 0. The push and pop leave
            // the view matrix as it was.
            d = -(*ms->GetMatrix(MATRIX_VIEW))[14];
            ms->PopMatrix(MATRIX_VIEW);
        }
        const bool demo = ProductDemo();
        // The limits are exclusive: a depth equal to lod_range_high already gives step 1.
        int step = d < g_lod.lod_range_high     ? 0
                   : d < g_lod.lod_range_middle ? 1
                   : d < g_lod.lod_range_low    ? 2
                                                : 3;
        if (demo) step = 0;
        // The base level shifts the distance step and the sum is capped at the lowest detail. Base
        // 1 with step 1 gives level 2; base 1 with step 3 gives 4, capped to 2.
        int level = m_baseLevel + step;
        if (level > 2) level = 2;
        // At exactly the cancel range the feature stays on; it drops out only beyond it.
        m_envEnabled = demo || !(d > g_lod.env_cancel_range);
        m_speEnabled = demo || !(d > g_lod.spe_cancel_range);
        // With its switch off, a part stays at level 0 whatever the base level says.
        m_bodyLevel = g_lod.lod_body ? level : 0;
        m_tireLevel = g_lod.lod_tire ? level : 0;
    }
    // When body and tires share a level, one Place call serves both.
    if (clDisp* b = Disp(m_bodyLevel)) b->Place(car);
    if (m_tireLevel != m_bodyLevel)
        if (clDisp* t = Disp(m_tireLevel)) t->Place(car);
    m_lodRequest = false;
}

// Shader flag, LDR scale and material mask outlive this call, so the old values are saved and put
// back for whatever draws next. Keep any new early return ahead of the first setter.
void clCarDisp2::clPimpl::drawBody(bool alpha) {
    clDisp* d = Disp(m_bodyLevel);
    if (!d) return;
    const clConfig* c = clConfig::getInstance();
    const bool shader = c ? c->USE_CAR_SHADER : true;
    const bool oldShader = SetUseShaderFlag(shader);
    const float oldScale = GetLDRScaleFromFixedPipeline();
    if (!shader) SetLDRScaleFromFixedPipeline(c ? c->CAR_LDR_SCALE : 0.8f);
    unsigned long drop = 0;
    if (!m_envEnabled) drop |= 0x1800;  // environment-map features
    if (!m_speEnabled) drop |= 0x400;   // specular
    // Dropped features are cleared from an otherwise full mask: with both switched off, drop is
    // 0x1c00 and all other bits stay set.
    const unsigned long oldMask = SetMaterialMask(~drop);
    if (d->m_body) {
        if (alpha)
            d->m_body->drawAlpha(true);
        else
            d->m_body->draw(true, true, true);
    }
    SetLDRScaleFromFixedPipeline(oldScale);
    SetUseShaderFlag(oldShader);
    SetMaterialMask(oldMask);
}

void clCarDisp2::Draw(emDrawID id) {
    switch (id) {
        case DRAW_BODY:
        case DRAW_BODY_ALPHA:
            // Only the body cases run Prepare, so tires and wheels drawn first would use the
            // previous levels.
            m_pimpl->Prepare(m_matrix);
            m_pimpl->drawBody(id == DRAW_BODY_ALPHA);
            break;
        case DRAW_TIRE:
            m_pimpl->drawTire(m_matrix);
            break;
        case DRAW_WHEEL:
            m_pimpl->drawWheel(m_matrix);
            break;
        default:
            break;
    }
}

// Only stores the matrix. The levels take it over in Prepare, so a change after that waits for the
// next Update and body draw.
void clCarDisp2::SetMatrix(const clMatrix44f& m) { m_matrix = m; }

void clCarDisp2::SetTireMatrix(emTireID t, const clMatrix44f& m) {
    if (!ValidTire(t)) return;
    m_pimpl->m_tireMatrix[t] = m;
    m_pimpl->m_tireChanged = true;
    // This flag is shared by all tires: whichever of the two matrix setters ran last decides for
    // the whole car, so don't mix them.
    m_pimpl->m_tireLocal = false;
}

void clCarDisp2::SetTireLocalMatrix(emTireID t, const clMatrix44f& m) {
    if (!ValidTire(t)) return;
    m_pimpl->m_tireMatrix[t] = m;
    m_pimpl->m_tireChanged = true;
    m_pimpl->m_tireLocal = true;
}

void clCarDisp2::SetTireSpeedRotateMatrix(emTireID t, const clMatrix44f& m) {
    if (!ValidTire(t)) return;
    m_pimpl->m_tireSpin[t] = m;
    m_pimpl->m_tireChanged = true;
}

void clCarDisp2::SetTireSpeedRotate(emTireID t, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    clMatrix44f m;
    // Rotation about the x axis; the elements not written keep what the default constructor gave
    // them. A quarter turn sets 5 and 10 to about 0, 6 to -1 and 9 to 1.
    m[5] = c;
    m[6] = -s;
    m[9] = s;
    m[10] = c;
    SetTireSpeedRotateMatrix(t, m);
}

void clCarDisp2::SetDrawOptimize(bool on) { m_pimpl->m_drawOptimize = on; }

void clCarDisp2::SetLodBaseLv(int n) {
    // A value out of range is ignored and the old base level stays.
    if (n >= 0 && n <= 2) m_pimpl->m_baseLevel = n;
}

const clMatrix44f& clCarDisp2::GetMatrix() const { return m_matrix; }
const clCarConstructParam& clCarDisp2::GetParam() const { return m_param; }

const clVector3f& clCarDisp2::GetLocalTirePos(emTireID t) const {
    // Static, so the reference returned for a bad id stays valid after the call.
    static const clVector3f s_zero(0.0f, 0.0f, 0.0f);
    return ValidTire(t) ? m_localTirePos[t] : s_zero;
}

// Null if either the level or its model is absent. The level keeps ownership, so don't hold the
// pointer across ResetCarParts, which may rebuild everything.
clDrawObject* clCarDisp2::GetBodyModel(emLodID l) {
    clDisp* d = m_pimpl->Disp(l);
    return d ? d->m_body.get() : nullptr;
}
const clDrawObject* clCarDisp2::GetBodyModel(emLodID l) const {
    const clDisp* d = m_pimpl->Disp(l);
    return d ? d->m_body.get() : nullptr;
}
clDrawObject* clCarDisp2::GetTireModel(emLodID l) {
    clDisp* d = m_pimpl->Disp(l);
    return d ? d->m_tire.get() : nullptr;
}
const clDrawObject* clCarDisp2::GetTireModel(emLodID l) const {
    const clDisp* d = m_pimpl->Disp(l);
    return d ? d->m_tire.get() : nullptr;
}
clDrawObject* clCarDisp2::GetWheelModel(emLodID l) {
    clDisp* d = m_pimpl->Disp(l);
    return d ? d->m_wheel.get() : nullptr;
}
const clDrawObject* clCarDisp2::GetWheelModel(emLodID l) const {
    const clDisp* d = m_pimpl->Disp(l);
    return d ? d->m_wheel.get() : nullptr;
}

// The node belongs to the body level now in use, so ask again after a level change.
const clDrawNode* clCarDisp2::GetVaporNode(emVaporID v) const {
    const clDisp* d = m_pimpl->Disp(m_pimpl->m_bodyLevel);
    if (!d || v < 0 || v >= VAPOR_MAX) return nullptr;
    return d->m_nodes[clDisp::NODE_VAPOR + v];
}

int clCarDisp2::GetLodLv() const { return m_pimpl->m_bodyLevel; }
float clCarDisp2::GetBodyHeight() const { return m_pimpl->m_bodyHeight; }
int clCarDisp2::GetWheelSpork() const { return m_pimpl->m_wheelSpork; }
std::pair<float, float> clCarDisp2::GetShadowScale() const {
    return {m_pimpl->m_shadowScale[0], m_pimpl->m_shadowScale[1]};
}
float clCarDisp2::GetTireRadius(emTireID t) const {
    // A front scale of 1.1 gives 3.454; an unknown id gets the unscaled 3.14.
    if (t == TIRE_FL || t == TIRE_FR) return 3.14f * m_pimpl->m_frontScale;
    if (t == TIRE_RL || t == TIRE_RR) return 3.14f * m_pimpl->m_rearScale;
    return 3.14f;
}
bool clCarDisp2::GetDrawOptimize() const { return m_pimpl->m_drawOptimize; }

// --- parts changes ----------------------------------------------------------

bool clCarDisp2::ResetCarParts(const stCarParts& parts) {
    // Copied before SetParts overwrites it, because ApplyParts decides what to rebuild by
    // comparing old with new.
    const stCarParts before = m_param.GetParts();
    m_param.SetParts(parts);
    ApplyParts(before, parts.m_wheel);
    return true;
}

// Takes over only the parts and the nitro setting; the rest of param, such as its screen
// environment, is ignored.
bool clCarDisp2::ResetCarParts(const clCarConstructParam& param) {
    const stCarParts before = m_param.GetParts();
    m_param.SetParts(param.GetParts());
    m_param.SetNitro(param.m_nitro);
    ApplyParts(before, param.GetParts().m_wheel);
    return true;
}

// A menu car whose m_aero changed is rebuilt whole. Any other car keeps its loaded bodies, and
// only textures, materials, nodes and, if asked for, the wheels are redone.
void clCarDisp2::ApplyParts(const stCarParts& before, int askedWheel) {
    const clCarData data(m_param, m_menu);
    if (m_menu && m_param.GetParts().m_aero != before.m_aero) {
        // A menu car shows one level only: load the other body. The old part
        // gives its buffers back before the new one borrows.
        m_pimpl.reset();
        // State set on the old clPimpl, such as tire matrices and base level, is gone and must be
        // set again by the caller.
        m_pimpl.reset(new clPimpl(data, m_param.m_screen, m_slotIndex));
        InitializeMaterial(data);
        InitializeNode(data);
        return;
    }
    clPimpl& p = *m_pimpl;
    // The asked id counts before range checking: an id out of range still
    // rebuilds the same wheel.
    if (askedWheel != before.m_wheel) {
        if (p.m_wheelFBO)
            p.m_wheelTexture = static_cast<int>(nsCarTextureMerge::MergeWheelTextures(data, p.m_wheelFBO));
        for (auto& d : p.m_disp) {
            if (!d) continue;
            d->ResetWheelModel(data);
            d->InitializeWheelMaterial(data, p.m_menu, p.m_wheelTexture);
        }
    }
    nsCarTextureMerge::MergeBodyTextures(data, p.m_bodyFBO);
    for (auto& d : p.m_disp)
        if (d) d->InitializeWheelMaterial(data, p.m_menu, p.m_wheelTexture);
    for (auto& d : p.m_disp)
        if (d) d->InitializeBodyNode(data);
    // GetLocalTirePos answers from this cached copy, so it is refreshed after the nodes change.
    for (int i = 0; i < TIRE_MAX; ++i) m_localTirePos[i] = p.GetLocalTirePos(i);
}

// Returns false when the mode is already set. Otherwise it switches in place: models stay loaded,
// while nodes, tire positions and material flags are redone.
bool clCarDisp2::ResetMenuSet(bool menu) {
    if (menu == m_menu) return false;
    m_menu = menu;
    m_param.SetScreenEnv(!menu);
    const clCarData data(m_param, menu);
    for (auto& d : m_pimpl->m_disp) {
        if (!d) continue;
        d->InitializeBodyNode(data);
        d->InitializeTireNode();
        d->InitializeTirePos(data);
    }
    const bool env = data.GetParam().m_screen;
    for (auto& d : m_pimpl->m_disp) {
        if (!d) continue;
        for (clDrawObject* model : {d->m_body.get(), d->m_tire.get(), d->m_wheel.get()}) {
            if (!model) continue;
            // The loop ends at the first null material.
            for (int i = 0; clDrawMaterial* m = model->getMaterial(i); ++i) {
                if (env)
                    m->flags |= clDrawMaterial::FLAG_GLOBAL_ENV;
                else
                    m->flags &= ~static_cast<uint32_t>(clDrawMaterial::FLAG_GLOBAL_ENV);
            }
        }
    }
    return true;
}

// Merges the body mesh of each loaded level; tires and wheels are left alone.
void clCarDisp2::MergeParts() {
    for (auto& d : m_pimpl->m_disp)
        if (d && d->m_body) d->m_body->mergeMesh(true);
}
