/*
 * Holds the slot tables that own the cars' light objects, and routes owners' handle calls to them.
 * Creating a light fills the first empty slot, stamps the object with a number from one counter
 * shared by both tables, and returns a handle with pointer, slot and number. The handle setters
 * find the manager through the effect manager's singleton and test the handle there before
 * writing, so a stale handle or an absent manager turns the call into a no-op. What the setters
 * store is read later by the passes started from DrawSecond and DrawTailLight.
 */
#include "race_draw/CarLightDrawManager.h"

#include "draw/DrawPrimitives.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "race_draw/CarEffectData.h"
#include "race_draw/CarLightDrawPimpl.h"
#include "race_draw/EffectManager.h"

// The array is indexed at run time, which needs a real object; before C++17 the in-class constexpr
// declaration does not supply one.
constexpr const char* clCarLightDrawManager::HEAD_TEXTURE_FILE[2];

namespace {

clCarLightDrawManager* HubManager() {
    clEffectManager* hub = clEffectManager::getInstance();
    return hub ? hub->GetCarLightDrawManager() : nullptr;
}

// The handle is tested against the hub's current manager, not one remembered by the handle. Null
// covers no hub, no manager and a stale handle alike.
clCarLightDrawObject* Live(const clCarLightDrawHandle& h) {
    const clCarLightDrawManager* m = HubManager();
    return m && m->IsLive(h) ? h.object : nullptr;
}

clOtherCarLightDrawObject* Live(const clOtherCarLightDrawHandle& h) {
    const clCarLightDrawManager* m = HubManager();
    return m && m->IsLive(h) ? h.object : nullptr;
}

}  // namespace

// ---- objects ----

clCarLightDrawObject::clCarLightDrawObject(const clCarEffectData& data) {
    tailCurve.SetCapacity(TRAIL_LENGTH);
    for (int i = 0; i < HEAD_NODE_COUNT; ++i) headNodeFlag[i] = false;
    for (int i = 0; i < TAIL_NODE_COUNT; ++i) {
        tailNodeFlag[i] = false;
        tailGlow[i] = tailGlowTarget[i] = 0.0f;
        // The cast relies on the tail nodes here having the same order and count, 8, as
        // clCarLight::emTailNodeId.
        tailWidth[i] = data.GetTailLightParam(static_cast<clCarLight::emTailNodeId>(i)).ScaleY;
    }
}

void clCarLightDrawObject::ClearTail() {
    for (int n = 0; n < TAIL_NODE_COUNT; ++n) {
        for (stTailPoint& p : tailTrail[n]) {
            if (p.intensity < 0.0f) break;
            // Age -1 makes Update pass the point over, and zero intensity ends the run of points
            // that DrawTailLight counts.
            p.age = -1;
            p.intensity = 0.0f;
        }
        tailGlow[n] = tailGlowTarget[n] = 0.0f;
    }
}

// ---- handles ----

void clCarLightDrawHandle::SetHeadlightMatrix(int node, const clMatrix44f& m) const {
    if (clCarLightDrawObject* o = Live(*this))
        if (node >= 0 && node < clCarLightDrawObject::HEAD_NODE_COUNT) o->headMatrix[node] = m;
}
void clCarLightDrawHandle::SetHeadlightNodeFlag(int node, bool on) const {
    if (clCarLightDrawObject* o = Live(*this))
        if (node >= 0 && node < clCarLightDrawObject::HEAD_NODE_COUNT) o->headNodeFlag[node] = on;
}
void clCarLightDrawHandle::SetHeadlightDrawFlag(bool on) const {
    if (clCarLightDrawObject* o = Live(*this)) o->headDrawFlag = on;
}
void clCarLightDrawHandle::SetHeadlightFogDrawFlag(bool on) const {
    if (clCarLightDrawObject* o = Live(*this)) o->headFogDrawFlag = on;
}
void clCarLightDrawHandle::SetTaillightMatrix(int node, const clMatrix44f& m) const {
    if (clCarLightDrawObject* o = Live(*this))
        if (node >= 0 && node < clCarLightDrawObject::TAIL_NODE_COUNT) o->tailMatrix[node] = m;
}
void clCarLightDrawHandle::SetTaillightNodeFlag(int node, bool on) const {
    if (clCarLightDrawObject* o = Live(*this))
        if (node >= 0 && node < clCarLightDrawObject::TAIL_NODE_COUNT) o->tailNodeFlag[node] = on;
}
void clCarLightDrawHandle::SetTaillightDrawFlag(bool on) const {
    clCarLightDrawObject* o = Live(*this);
    if (!o) return;
    // Only the change from on to off clears the trails. While the flag is off they neither age nor
    // grow, so old points left in place would show up as a streak from the former position when
    // the lights return.
    if (o->tailDrawFlag && !on) o->ClearTail();
    o->tailDrawFlag = on;
}

void clOtherCarLightDrawHandle::SetHeadlightMatrix(int node, const clMatrix44f& m) const {
    if (clOtherCarLightDrawObject* o = Live(*this))
        if (node >= 0 && node < 2) o->headMatrix[node] = m;
}
void clOtherCarLightDrawHandle::SetHeadlightNodeFlag(int node, bool on) const {
    if (clOtherCarLightDrawObject* o = Live(*this))
        if (node >= 0 && node < 2) o->headNodeFlag[node] = on;
}
void clOtherCarLightDrawHandle::SetHeadlightDrawFlag(bool on) const {
    if (clOtherCarLightDrawObject* o = Live(*this)) o->headDrawFlag = on;
}

// ---- manager ----

int clCarLightDrawManager::BindableTexture(int slot) {
    // Callers take 0 to mean "nothing to draw", so a non-positive name is folded into 0 as well.
    if (!clQVTEXCTRL::isLoaded(slot)) return 0;
    const int name = clQVTEXCTRL::getTexture(slot);
    return name > 0 ? name : 0;
}

clCarLightDrawManager::clCarLightDrawManager(bool daytime) : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    p.daytime = daytime;
    p.fogModel.reset(new clDrawPrimitives(FOG_MODEL_FILE, false, false));
    p.tailModel.reset(new clDrawPrimitives(TAIL_MODEL_FILE, false, false));
    // The values kept are texture-table slots, not GL names; the draw passes turn them into names
    // through BindableTexture.
    p.tailTexture = clQVTEXCTRL::acquireTexture(TAIL_TEXTURE_FILE, GL_REPEAT);
    for (int i = 0; i < 2; ++i) p.headTexture[i] = clQVTEXCTRL::acquireTexture(HEAD_TEXTURE_FILE[i], GL_REPEAT);
}

// Must be defined where stPimpl is complete, since the header only declares it and the unique_ptr
// has to delete it.
clCarLightDrawManager::~clCarLightDrawManager() {
    stPimpl& p = *m_pimpl;
    clQVTEXCTRL::releaseTexture(p.tailTexture);
    clQVTEXCTRL::releaseTexture(p.headTexture[0]);
    clQVTEXCTRL::releaseTexture(p.headTexture[1]);
    for (std::unique_ptr<clCarLightDrawObject>& o : p.carLights) o.reset();
    for (std::unique_ptr<clOtherCarLightDrawObject>& o : p.otherCarLights) o.reset();
    p.tailModel.reset();
    p.fogModel.reset();
}

clCarLightDrawHandle clCarLightDrawManager::CreateCarLight(const clCarEffectData& data) {
    for (int i = 0; i < CAR_SLOT_COUNT; ++i)
        if (!m_pimpl->carLights[i]) {
            m_pimpl->carLights[i].reset(new clCarLightDrawObject(data));
            // The counter is raised before use, so the first object gets 1 and 0 stays free to
            // mean "compare the pointer alone". A raced car created first and a traffic car second
            // get 1 and 2.
            m_pimpl->carLights[i]->serial = ++m_pimpl->serial;
            return clCarLightDrawHandle(m_pimpl->carLights[i].get(), i, m_pimpl->serial);
        }
    // A full table yields a default handle; its null object makes every setter and the release do
    // nothing.
    return clCarLightDrawHandle();
}

clOtherCarLightDrawHandle clCarLightDrawManager::CreateOtherCarLight() {
    for (int i = 0; i < OTHER_CAR_SLOT_COUNT; ++i)
        if (!m_pimpl->otherCarLights[i]) {
            m_pimpl->otherCarLights[i].reset(new clOtherCarLightDrawObject);
            m_pimpl->otherCarLights[i]->serial = ++m_pimpl->serial;
            return clOtherCarLightDrawHandle(m_pimpl->otherCarLights[i].get(), i, m_pimpl->serial);
        }
    return clOtherCarLightDrawHandle();
}

void clCarLightDrawManager::ReleaseCarLight(clCarLightDrawHandle* h) {
    // Emptying the slot makes all copies of the handle stale at once. The caller's handle is not
    // altered, and releasing it a second time fails the IsLive test.
    if (h && IsLive(*h)) m_pimpl->carLights[h->slot].reset();
}

void clCarLightDrawManager::ReleaseOtherCarLight(clOtherCarLightDrawHandle* h) {
    if (h && IsLive(*h)) m_pimpl->otherCarLights[h->slot].reset();
}

bool clCarLightDrawManager::IsLive(const clCarLightDrawHandle& h) const {
    // The order matters: h.object is dereferenced for its serial only after the slot is shown to
    // still own that pointer, so a dangling handle is never followed. If slot 3 is freed and a new
    // object with serial 9 lands at the same address, an old handle with serial 5 is refused.
    return h.object && h.slot >= 0 && h.slot < CAR_SLOT_COUNT && m_pimpl->carLights[h.slot].get() == h.object &&
           (h.serial == 0 || h.serial == h.object->serial);
}

bool clCarLightDrawManager::IsLive(const clOtherCarLightDrawHandle& h) const {
    return h.object && h.slot >= 0 && h.slot < OTHER_CAR_SLOT_COUNT &&
           m_pimpl->otherCarLights[h.slot].get() == h.object && (h.serial == 0 || h.serial == h.object->serial);
}

void clCarLightDrawManager::DrawSecond() {
    DrawFog();
    DrawSpots();
    DrawGlows();
}

bool clCarLightDrawManager::IsDaytime() const { return m_pimpl->daytime; }
int clCarLightDrawManager::GetHeadTexture(int i) const { return i >= 0 && i < 2 ? m_pimpl->headTexture[i] : -1; }
int clCarLightDrawManager::GetTailTexture() const { return m_pimpl->tailTexture; }
clCarLightDrawObject* clCarLightDrawManager::GetCarLight(int slot) const {
    return slot >= 0 && slot < CAR_SLOT_COUNT ? m_pimpl->carLights[slot].get() : nullptr;
}
clOtherCarLightDrawObject* clCarLightDrawManager::GetOtherCarLight(int slot) const {
    return slot >= 0 && slot < OTHER_CAR_SLOT_COUNT ? m_pimpl->otherCarLights[slot].get() : nullptr;
}
