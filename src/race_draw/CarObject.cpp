/*
 * Ties one car's display, effects and shadow together. SetupParam takes the engine's records,
 * places body, tyres and shadow, and turns visibility and lamps into the flag byte handed to the
 * effects. Draw then depends on two flags set elsewhere: m_drawn by SetupParam and m_inView by
 * CheckVisible. The display may be null and is tested before use.
 */
#include "race_draw/CarObject.h"

#include "common/Config.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/MatrixStack.h"
#include "race_draw/CarDisp2.h"

namespace {

using Flags = clCarObject;

// Without a game no car counts as the own one. The constructors store the answer, so a later
// change of m_pcbId does not reach existing cars.
bool IsOwnEntry(int entry) {
    const clGame* game = clGame::getInstance();
    return game && entry == game->m_pcbId;
}

}  // namespace

clCarObject::clCarObject(const clCarConstructParam& param, int entry)
    : m_display(new clCarDisp2(param, false, entry)),
      m_entry(entry),
      m_ownsDisplay(true),
      m_isOwn(IsOwnEntry(entry)) {
    Init(param);
}

clCarObject::clCarObject(clCarDisp2* display, const clCarConstructParam& param, int entry)
    : m_display(display), m_entry(entry), m_ownsDisplay(false), m_isOwn(IsOwnEntry(entry)) {
    Init(param);
}

void clCarObject::Init(const clCarConstructParam& param) {
    // Made before the early return below, because Update, SetupParam and GetShadowRate use
    // m_effect without a test, even when there is no shadow manager.
    m_effect = std::make_unique<clCarEffect>(param, m_display, m_isOwn, m_entry);
    clShadowManager* shadows = clShadowManager::getInstance();
    if (!shadows) return;
    m_shadow = shadows->CreateShadow(nullptr);
    m_shadow.SetDrawFlag(true);
    const clConfig* config = clConfig::getInstance();
    // The polygon shadow wins when both settings are on.
    if (config && config->USE_POLYGON_CAR_SHADOW) {
        m_shadow.SetPolygonDraw(true);
        const std::pair<float, float> scale = m_display ? m_display->GetShadowScale() : std::make_pair(1.0f, 1.0f);
        m_shadow.SetPolyScale(scale.first, scale.second);
    } else if (config && config->USE_STENCIL_CAR_SHADOW) {
        m_shadow.SetStencilDraw(true);
    }
}

// The effects hold nodes of the body model: they go first.
clCarObject::~clCarObject() {
    // Members are destroyed only after this body has run, so without the explicit reset the
    // display would be deleted first.
    m_effect.reset();
    if (m_ownsDisplay) delete m_display;
}

void clCarObject::Update() {
    if (m_display) m_display->Update();
    m_effect->Update();
}

void clCarObject::Draw(clCarDispInterface::emDrawID pass) {
    if (m_display && m_drawn && m_inView) m_display->Draw(pass);
}

void clCarObject::DrawEffect() {
    if (m_drawn || m_isOwn) m_effect->Draw();
}
void clCarObject::DrawEffectFirst() {
    if (m_drawn || m_isOwn) m_effect->DrawFirst();
}
void clCarObject::DrawEffectSecond() {
    if (m_drawn || m_isOwn) m_effect->DrawSecond();
}

bool clCarObject::ResetCarParts(const stCarParts& parts) { return m_display && m_display->ResetCarParts(parts); }
bool clCarObject::ResetCarParts(const clCarConstructParam& param) {
    return m_display && m_display->ResetCarParts(param);
}

void clCarObject::SetMatrix(const clMatrix44f& m) {
    m_matrix = m;
    m_shadow.SetMatrix(m);
    if (m_display) m_display->SetMatrix(m);
}

void clCarObject::SetTireMatrix(clCarDispInterface::emTireID tyre, const clMatrix44f& m) {
    if (m_display) m_display->SetTireMatrix(tyre, m);
}

float clCarObject::GetShadowRate() const { return m_effect->GetShadowRate(); }

bool clCarObject::CheckVisible() {
    clVector3f origin(0, 0, 0);
    if (clMatrixStack* ms = clMatrixStack::getInstance()) {
        ms->PushMatrix(MATRIX_VIEW);
        ms->MultMatrix(MATRIX_VIEW, m_matrix);
        const clMatrix44f& eye = *ms->GetMatrix(MATRIX_VIEW);
        // Elements 12 to 14 are the car's position in camera space. They are copied out before the
        // pop, since eye refers to the matrix on the stack.
        origin = clVector3f(eye[12], eye[13], eye[14]);
        ms->PopMatrix(MATRIX_VIEW);
    }
    // Points in front of the camera have negative z, so a car at z = -30 gets depth 30 and nearer
    // cars sort first.
    m_depth = -origin.z;
    m_inView = clQVVIEW::active ? clQVVIEW::active->chkFrustum(origin, 22.5f) : true;
    return m_inView;
}

uint8_t clCarObject::DisplayFlags(const ek::SInfoCarDisp& disp) {
    uint8_t f = 0;
    if (!disp.bVisible) f |= Flags::EFFECT_HIDDEN;
    if (disp.bBrakeLamp & 1) f |= Flags::EFFECT_BRAKE_LAMP;
    if (disp.bLamp2 & 1) f |= Flags::EFFECT_LAMP2;
    // One switch lights both head and tail lamps: a visible car with only brake and head lamps on
    // gets 0x02 + 0x08 + 0x10 = 0x1A.
    if (disp.bHeadLamp & 1) f |= Flags::EFFECT_HEAD_LAMP | Flags::EFFECT_TAIL_LAMP;
    return f;
}

void clCarObject::SetupParam(const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect, const stNitroInfo&) {
    // Has to come before the effect record is filled, which copies m_matrix.
    SetMatrix(disp.mBody);
    for (int t = 0; t < clCarDispInterface::TIRE_MAX; ++t)
        SetTireMatrix(clCarDispInterface::emTireID(t), disp.mTire[t]);
    if (m_display) {
        for (int t = 0; t < clCarDispInterface::TIRE_MAX; ++t)
            m_display->SetTireSpeedRotate(clCarDispInterface::emTireID(t), -disp.fSpinAngle[t]);
    }

    clCarEffect::stUpdateParam p{};
    p.m_matrix = m_matrix;
    p.m_effect = effect;
    p.m_shadow_rate = 0.0f;
    p.m_flags = DisplayFlags(disp);

    const clGame* game = clGame::getInstance();
    if (m_isOwn) {
        // The record's bVisible does not hide the own car's effects; only eView 1 does, and only
        // until the race is finished.
        p.m_flags &= uint8_t(~Flags::EFFECT_HIDDEN);
        if (game && game->m_info2DMeter.eView == 1 && !game->m_raceFinished) p.m_flags |= Flags::EFFECT_HIDDEN;
    }
    const clLineManager* line = clLineManager::getInstance();
    const clLineManager::stPoint* point = line ? line->GetPointData(m_entry) : nullptr;
    // Without an active point the lamps stay as the record has them. By day outside a tunnel 0x1A
    // becomes 0x02, as the brake lamp bit is left alone.
    if (point && point->active) {
        const uint8_t attribute = line->GetAttribute(point->pointIndex);
        const bool night = game && game->GetGameTime() == GAME_TIME_NIGHT;
        if (night) {
            // Tail-lamp glows drown beside bright buildings.
            if (attribute & clLineManager::emAttributeBrightBuilding) p.m_flags &= uint8_t(~Flags::EFFECT_TAIL_LAMP);
        } else if (!(attribute & clLineManager::emAttributeTunnel)) {
            // By day lamps show only in tunnels.
            p.m_flags &= uint8_t(~(Flags::EFFECT_HEAD_LAMP | Flags::EFFECT_TAIL_LAMP));
        }
    }
    // The ground attributes come from the effect object itself and are read before it receives the
    // new record.
    for (int t = 0; t < clCarDispInterface::TIRE_MAX; ++t)
        p.m_ground_attribute[t] = static_cast<uint32_t>(m_effect->GetGroundAttribute(clCarDispInterface::emTireID(t)));
    m_effect->SetupParam(p);

    m_drawn = disp.bVisible != 0;
    // The shadow follows the body's visibility, so a hidden own car loses its shadow while its
    // effects may still draw.
    m_shadow.SetDrawFlag(m_drawn);
}
