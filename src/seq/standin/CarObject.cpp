/*
 * Ties one car's display, effects and shadow together. SetupParam takes the engine's records,
 * places the body and tyres, feeds the effects and sets whether the car is drawn; Update and the
 * draw methods then work from that state. The display either belongs to the car or is lent to it,
 * depending on the constructor.
 */
#include "seq/standin/CarObject.h"

#include <string>

#include "game/Game.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/standin/StandinLog.h"

namespace {

// Without a game no entry counts as the own one. The answer is stored at construction and does not
// follow a later change of m_pcbId.
bool IsOwnEntry(int entry) {
    const clGame* game = clGame::getInstance();
    return game && game->m_pcbId == entry;
}

}  // namespace

// Builds and owns its display. The display is made in the initialiser list because the effect in
// the body needs its pointer.
clCarObject::clCarObject(const clCarConstructParam& param, int entry)
    : m_display(new clCarDisp2(param, false, entry)), m_entry(entry), m_ownsDisplay(true), m_isOwn(IsOwnEntry(entry)) {
    m_effect.reset(new clCarEffect(param, m_display, m_isOwn, entry));
    if (clShadowManager* shadows = clShadowManager::getInstance()) m_shadow = shadows->CreateShadow(nullptr);
    nsStandinLog::Add("clCarObject::clCarObject(" + std::to_string(entry) + ")");
}

// Borrows the caller's display, so m_ownsDisplay is false and the destructor leaves it alone.
clCarObject::clCarObject(clCarDisp2* display, const clCarConstructParam& param, int entry)
    : m_display(display), m_entry(entry), m_ownsDisplay(false), m_isOwn(IsOwnEntry(entry)) {
    m_effect.reset(new clCarEffect(param, m_display, m_isOwn, entry));
    if (clShadowManager* shadows = clShadowManager::getInstance()) m_shadow = shadows->CreateShadow(nullptr);
    nsStandinLog::Add("clCarObject::clCarObject(disp," + std::to_string(entry) + ")");
}

clCarObject::~clCarObject() {
    if (m_ownsDisplay) delete m_display;
    m_effect.reset();
}

void clCarObject::Update() {
    if (m_display) m_display->Update();
    m_effect->Update();
}

void clCarObject::Draw(clCarDispInterface::emDrawID pass) {
    // Needs a display and both flags: m_drawn follows the engine's record, m_inView is separate
    // and starts true.
    if (m_display && m_drawn && m_inView) m_display->Draw(pass);
}

void clCarObject::DrawEffect() {
    // The own car's effects are drawn even while its body is hidden; other cars lose both
    // together.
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

// Keeps the stored matrix, the shadow and the display in step; setting m_matrix directly would
// move neither of the other two.
void clCarObject::SetMatrix(const clMatrix44f& m) {
    m_matrix = m;
    m_shadow.SetMatrix(m);
    if (m_display) m_display->SetMatrix(m);
}

void clCarObject::SetTireMatrix(clCarDispInterface::emTireID tire, const clMatrix44f& m) {
    if (m_display) m_display->SetTireMatrix(tire, m);
}

float clCarObject::GetShadowRate() const { return m_effect->GetShadowRate(); }

bool clCarObject::CheckVisible() { return m_inView; }

void clCarObject::SetupParam(const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect, const stNitroInfo&) {
    m_last_disp = disp;
    m_last_effect = effect;
    // Must come before the effect's parameters are filled, since they take the body position from
    // m_matrix.
    SetMatrix(disp.mBody);
    for (int t = 0; t < 4; ++t) SetTireMatrix(static_cast<clCarDispInterface::emTireID>(t), disp.mWheel[t]);
    clCarEffect::stUpdateParam up{};
    up.m_matrix = m_matrix;
    up.m_effect = effect;
    // Bit 0 is set when the car is hidden, bit 1 for the brake lamp, bit 2 for bLamp2, and the
    // head lamp sets bits 3 and 4 together. A visible car with brake and head lamps on gives 2 + 8
    // + 16 = 26.
    up.m_flags = static_cast<uint8_t>((disp.bVisible ? 0 : 1) | ((disp.bBrakeLamp & 1) << 1) |
                                      ((disp.bLamp2 & 1) << 2) | ((disp.bHeadLamp & 1) << 3) |
                                      ((disp.bHeadLamp & 1) << 4));
    for (int t = 0; t < 4; ++t)
        up.m_ground_attribute[t] =
            static_cast<uint32_t>(m_effect->GetGroundAttribute(static_cast<clCarDispInterface::emTireID>(t)));
    m_effect->SetupParam(up);
    // Car and shadow are switched by the same value, so a hidden car leaves no shadow flagged for
    // drawing.
    m_drawn = disp.bVisible != 0;
    m_shadow.SetDrawFlag(m_drawn);
}
