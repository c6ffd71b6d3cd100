/*
 * Keeps cars in numbered slots beside a parallel list of lights, and updates and draws them by
 * walking the slots and skipping empty ones. Draw works in a fixed order: it saves the current
 * scene light, works out a light per slot, picks detail levels, draws passes 0 to 2 and puts the
 * saved light back. DrawAlpha adds one more pass with the lights Draw worked out, so Draw has to
 * run first. The two lists must keep the same length, since both are read with the same index.
 */
#include "race_draw/CarManager.h"

#include <algorithm>
#include <cstring>

#include "common/Config.h"
#include "game/Game.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CourseLight.h"
#include "race_draw/EffectManager.h"
#include "system/LightControl.h"

namespace {

// Nearest first; an empty entry before any car.
struct clCompareFunc {
    bool operator()(const clCarObject* a, const clCarObject* b) const {
        if (!a || !b) return !a && b;
        return a->m_depth < b->m_depth;
    }
};

constexpr int SCENE_LIGHT = 1;
constexpr int FULL_DETAIL_OTHERS = 3;

clCarManager::stCarDrawParam FromControl(const clLightControl::stLight& l) {
    clCarManager::stCarDrawParam p;
    static_assert(sizeof p == sizeof l, "a car light has the layout of a light control light");
    std::memcpy(&p, &l, sizeof p);
    return p;
}

}  // namespace

clCarManager::stCarDrawParam clCarManager::NeutralLight() {
    stCarDrawParam p{};
    for (auto& c : p.m_color) c[3] = 1.0f;
    p.m_position[2] = 1.0f;
    p.m_factor[0] = 1.0f;
    return p;
}

clCarManager::clCarManager() : m_objects(SLOT_COUNT, nullptr), m_drawParams(SLOT_COUNT, NeutralLight()) {}

clCarManager::~clCarManager() { ReleaseCarObjects(); }

// Slots are emptied but not removed, so the list keeps its length and a repeated call finds only
// null entries, which delete ignores.
void clCarManager::ReleaseCarObjects() {
    for (clCarObject*& o : m_objects) {
        delete o;
        o = nullptr;
    }
}

clCarObject* clCarManager::Slot(int index) const {
    return index >= 0 && index < static_cast<int>(m_objects.size()) ? m_objects[static_cast<size_t>(index)] : nullptr;
}

int clCarManager::AddCarObject(const clCarConstructParam& param, bool) {
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i]) continue;
        m_objects[i] = new clCarObject(param, static_cast<int>(i));
        ++m_added;
        return static_cast<int>(i);
    }
    return -1;
}

bool clCarManager::ResetCarObject(int index, const clCarConstructParam& param, bool) {
    if (index < 0) return false;
    if (index >= static_cast<int>(m_objects.size())) {
        // Index 12 on the initial 11 slots grows both lists to 13 and leaves slot 11 empty. The
        // slot reference is taken only after this, because a resize can move the elements.
        m_objects.resize(static_cast<size_t>(index) + 1, nullptr);
        m_drawParams.resize(static_cast<size_t>(index) + 1, NeutralLight());
    }
    clCarObject*& slot = m_objects[static_cast<size_t>(index)];
    delete slot;
    // The old car goes before the new one is built, so the two never exist together. The slot is
    // null meanwhile, so a constructor that throws leaves an empty slot and not a dangling
    // pointer.
    slot = nullptr;
    slot = new clCarObject(param, index);
    if (slot->m_display) slot->m_display->SetDrawOptimize(true);
    return true;
}

bool clCarManager::ResetCarObject(int index, clCarDisp2* display, const clCarConstructParam& param, bool) {
    if (index < 0) return false;
    if (index >= static_cast<int>(m_objects.size())) {
        m_objects.resize(static_cast<size_t>(index) + 1, nullptr);
        m_drawParams.resize(static_cast<size_t>(index) + 1, NeutralLight());
    }
    clCarObject*& slot = m_objects[static_cast<size_t>(index)];
    delete slot;
    slot = nullptr;
    // Replacing or releasing this car leaves the display alive. The display must outlast the car,
    // whose effects are built on it.
    slot = new clCarObject(display, param, index);
    return true;
}

bool clCarManager::ResetCarParts(int index, const stCarParts& parts) {
    clCarObject* o = Slot(index);
    if (!o) return false;
    o->ResetCarParts(parts);
    return true;
}

bool clCarManager::ResetCarParts(int index, const clCarConstructParam& param) {
    clCarObject* o = Slot(index);
    if (!o) return false;
    o->ResetCarParts(param);
    return true;
}

bool clCarManager::SetupParam(int index, const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect,
                              const clCarObject::stNitroInfo& nitro) {
    clCarObject* o = Slot(index);
    if (!o) return false;
    o->SetupParam(disp, effect, nitro);
    return true;
}

void clCarManager::MergeParts() {
    for (clCarObject* o : m_objects)
        if (o && o->m_display) o->m_display->MergeParts();
}

clCarObject* clCarManager::GetCarObject(int index) { return Slot(index); }
const clCarObject* clCarManager::GetCarObject(int index) const { return Slot(index); }

void clCarManager::Update() {
    for (clCarObject* o : m_objects)
        if (o) o->Update();
}

void clCarManager::DrawEffect() {
    for (clCarObject* o : m_objects)
        if (o) o->DrawEffect();
}
void clCarManager::DrawEffectFirst() {
    for (clCarObject* o : m_objects)
        if (o) o->DrawEffectFirst();
}
void clCarManager::DrawEffectSecond() {
    for (clCarObject* o : m_objects)
        if (o) o->DrawEffectSecond();
}

int clCarManager::OwnSlot() const {
    const clGame* game = clGame::getInstance();
    const int id = game ? game->m_pcbId : -1;
    // Without a game, or with an id outside the list, slot 0 counts as the own car and gets full
    // detail in ChooseLevels.
    return id >= 0 && id < static_cast<int>(m_objects.size()) ? id : 0;
}

void clCarManager::ComputeLights(const stCarDrawParam& saved) {
    const clEffectManager* effects = clEffectManager::getInstance();
    const clCourseLight* course = effects ? effects->m_course_light : nullptr;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        stCarDrawParam& p = m_drawParams[i];
        // Each slot starts from the saved light, so an empty slot, or a car with neither mode on,
        // still holds a usable one.
        p = saved;
        const clCarObject* o = m_objects[i];
        if (!o) continue;
        const float rate = o->GetShadowRate();
        if (m_darkenByShadow) {
            // A rate of 0.25 turns a component of 0.8 into 0.6; the fourth component is kept. With
            // both modes on, this one wins.
            for (auto& c : p.m_color)
                for (int k = 0; k < 3; ++k) c[k] *= 1.0f - rate;
        } else if (m_blendCourseLight && course) {
            // The light control keeps diffuse, ambient, specular; clLight
            // keeps ambient first: pair them by role, not by position.
            const clLight& L = course->GetPlayerDefault1Light();
            const float* roles[3] = {L.diffuse, L.ambient, L.specular};
            // Rate 1 keeps the saved light and rate 0 gives the course light. With rate 0.25,
            // saved 0.8 and course 0.4 the result is 0.2 + 0.3 = 0.5.
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) p.m_color[c][k] = saved.m_color[c][k] * rate + roles[c][k] * (1.0f - rate);
        }
    }
}

void clCarManager::ChooseLevels(int own) {
    const clConfig* config = clConfig::getInstance();
    if (!config || !config->FLEXIBLE_LOD) {
        for (clCarObject* o : m_objects)
            if (o && o->m_display) o->m_display->SetLodBaseLv(0);
        return;
    }
    std::vector<clCarObject*> seen;
    seen.reserve(m_objects.size());
    for (size_t i = 0; i < m_objects.size(); ++i) {
        clCarObject* o = m_objects[i];
        if (!o) continue;
        if (static_cast<int>(i) == own) {
            if (o->m_display) o->m_display->SetLodBaseLv(0);
            continue;
        }
        // CheckVisible also refreshes the depth used by the sort below and the in-view flag that
        // clCarObject::Draw tests. A car out of view keeps its previous level.
        if (o->CheckVisible()) seen.push_back(o);
    }
    std::stable_sort(seen.begin(), seen.end(), clCompareFunc());
    for (size_t k = 0; k < seen.size(); ++k)
        if (seen[k]->m_display) seen[k]->m_display->SetLodBaseLv(k < FULL_DETAIL_OTHERS ? 0 : 1);
}

void clCarManager::InstallLight(const stCarDrawParam& light) {
    clLightControl* lc = clLightControl::getInstance();
    if (!lc) return;
    std::memcpy(&lc->getSet(lc->getCurrent()).light[SCENE_LIGHT], &light, sizeof light);
    lc->setup();
}

void clCarManager::Draw() {
    const int own = OwnSlot();
    clLightControl* lc = clLightControl::getInstance();
    const bool lit = PerCarLighting() && lc;
    const stCarDrawParam saved = lc ? FromControl(lc->getSet(lc->getCurrent()).light[SCENE_LIGHT]) : NeutralLight();
    ComputeLights(saved);
    ChooseLevels(own);

    float previous = -1.0f;
    auto drawCar = [&](size_t i, int pass) {
        clCarObject* o = m_objects[i];
        if (!o) return;
        if (lit) {
            const float rate = o->GetShadowRate();
            // The lights come from one saved light and the car's rate, so an equal rate means an
            // equal light and the install can be skipped. The start value of -1 stands for nothing
            // installed yet.
            if (rate != previous) {
                InstallLight(m_drawParams[i]);
                previous = rate;
            }
        }
        o->Draw(clCarDispInterface::emDrawID(pass));
    };
    const clConfig* config = clConfig::getInstance();
    // Without a config each pass covers all cars before the next pass starts; the other branch
    // finishes one car before going on to the next.
    if (!config || config->DRAW_CAR_PASS_BY_PASS) {
        for (int pass = 0; pass < 3; ++pass)
            for (size_t i = 0; i < m_objects.size(); ++i) drawCar(i, pass);
    } else {
        for (size_t i = 0; i < m_objects.size(); ++i)
            for (int pass = 0; pass < 3; ++pass) drawCar(i, pass);
    }
    // Otherwise the last car's light would stay in the set and could be read as the saved light by
    // the next Draw; darkening at rate 0.5 would then halve the colours again each time.
    if (lit) InstallLight(saved);
}

void clCarManager::DrawAlpha() {
    clLightControl* lc = clLightControl::getInstance();
    const bool lit = PerCarLighting() && lc;
    const stCarDrawParam saved = lc ? FromControl(lc->getSet(lc->getCurrent()).light[SCENE_LIGHT]) : NeutralLight();
    // Starts at -1 again because Draw has put the scene light back, so the first car must install
    // its own light anew.
    float previous = -1.0f;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        clCarObject* o = m_objects[i];
        if (!o) continue;
        if (lit) {
            const float rate = o->GetShadowRate();
            if (rate != previous) {
                InstallLight(m_drawParams[i]);
                previous = rate;
            }
        }
        o->Draw(clCarDispInterface::DRAW_BODY_ALPHA);
    }
    if (lit) InstallLight(saved);
}
