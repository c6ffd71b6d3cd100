/*
 * Keeps cars in numbered slots and passes updates, part changes and drawing on to them. A slot's
 * index is also the entry number its car is built with. Cars enter through AddCarObject, which
 * looks for a free slot, or ResetCarObject, which fills a given one; the other methods skip empty
 * slots or report them as false.
 */
#include "seq/standin/CarManager.h"

#include "race_draw/standin/StandinLog.h"

namespace {

// Everything is zero but the alpha of the three colours, the third position value and the first
// factor, which are 1.
clCarManager::stCarDrawParam Neutral() {
    clCarManager::stCarDrawParam p{};
    for (auto& c : p.m_color) c[3] = 1.0f;
    p.m_position[2] = 1.0f;
    p.m_factor[0] = 1.0f;
    return p;
}

}  // namespace

// Eleven slots, all empty at first. The two vectors must keep the same length, so code that
// resizes one resizes the other.
clCarManager::clCarManager() : m_objects(11), m_drawParams(11, Neutral()) {}
clCarManager::~clCarManager() = default;

// Takes the lowest empty slot: with 0 and 1 filled and 2 empty it returns 2. It does not grow the
// list, and gives -1 when all slots are taken.
int clCarManager::AddCarObject(const clCarConstructParam& param, bool) {
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i]) {
            m_objects[i].reset(new clCarObject(param, static_cast<int>(i)));
            ++m_added;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void clCarManager::ResetCarObject(int index, const clCarConstructParam& param, bool) {
    if (index < 0) return;
    // An index past the end grows the list: index 14 with 11 slots makes 15, with 11 to 13 left
    // empty. A negative index is ignored.
    if (static_cast<size_t>(index) >= m_objects.size()) {
        m_objects.resize(index + 1);
        m_drawParams.resize(index + 1, Neutral());
    }
    // The old car is destroyed first. With the second reset alone, the new car would be built
    // while the old one still existed.
    m_objects[index].reset();
    m_objects[index].reset(new clCarObject(param, index));
    if (m_objects[index]->m_display) m_objects[index]->m_display->SetDrawOptimize(true);
}

// The car made here borrows the display and does not delete it, so the caller must keep it alive
// as long as the car uses it. Draw optimisation is not switched on for it here.
void clCarManager::ResetCarObject(int index, clCarDisp2* display, const clCarConstructParam& param, bool) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= m_objects.size()) {
        m_objects.resize(index + 1);
        m_drawParams.resize(index + 1, Neutral());
    }
    m_objects[index].reset();
    m_objects[index].reset(new clCarObject(display, param, index));
}

bool clCarManager::ResetCarParts(int index, const stCarParts& parts) {
    clCarObject* o = GetCarObject(index);
    // The result says only whether the slot holds a car; what the car's own ResetCarParts returns
    // is dropped.
    return o && (o->ResetCarParts(parts), true);
}

bool clCarManager::ResetCarParts(int index, const clCarConstructParam& param) {
    clCarObject* o = GetCarObject(index);
    return o && (o->ResetCarParts(param), true);
}

bool clCarManager::SetupParam(int index, const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect,
                              const clCarObject::stNitroInfo& nitro) {
    clCarObject* o = GetCarObject(index);
    if (!o) return false;
    o->SetupParam(disp, effect, nitro);
    return true;
}

void clCarManager::MergeParts() {
    for (auto& o : m_objects)
        if (o && o->m_display) o->m_display->MergeParts();
}

clCarObject* clCarManager::GetCarObject(int index) {
    // Null means either an index out of range or an empty slot; callers can't tell the two apart.
    if (index < 0 || static_cast<size_t>(index) >= m_objects.size()) return nullptr;
    return m_objects[index].get();
}

const clCarObject* clCarManager::GetCarObject(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_objects.size()) return nullptr;
    return m_objects[index].get();
}

void clCarManager::Update() {
    for (auto& o : m_objects)
        if (o) o->Update();
}

void clCarManager::Draw() {
    nsStandinLog::Add("clCarManager::Draw");
    // The pass is the outer loop, so all cars finish pass 0 before any car draws pass 1.
    for (int pass = 0; pass < 3; ++pass)
        for (auto& o : m_objects)
            if (o) o->Draw(static_cast<clCarDispInterface::emDrawID>(pass));
}

void clCarManager::DrawAlpha() { nsStandinLog::Add("clCarManager::DrawAlpha"); }
void clCarManager::DrawEffect() { nsStandinLog::Add("clCarManager::DrawEffect"); }
void clCarManager::DrawEffectFirst() { nsStandinLog::Add("clCarManager::DrawEffectFirst"); }
void clCarManager::DrawEffectSecond() { nsStandinLog::Add("clCarManager::DrawEffectSecond"); }
