#include "sound/core/KlarCoreFx.h"

#include <cstring>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreFxFrvb.h"
#include "sound/core/KlarCoreMain.h"

namespace {
constexpr int kSlots = 12;
KLAR_FX_INFO s_fx[kSlots];
int s_numFx = 0;

struct stStoreEntry {
    uint32_t id;
    alignas(16) uint8_t area[KLAR_FX_STORE_AREA];
};
stStoreEntry* s_store = nullptr;
int32_t s_storeEntries = 0;

const KLAR_FX_INFO* Find(uint32_t id) {
    if (id == 0) return nullptr;
    for (int i = 0; i < kSlots; ++i)
        if (s_fx[i].nFxID == id) return &s_fx[i];
    return nullptr;
}

stStoreEntry* Entry(int32_t entry) {
    if (!s_store || entry < 0 || entry >= s_storeEntries) return nullptr;
    return &s_store[entry];
}

bool FrvbCreate(void* area, const void* setting) { return klarCoreFxFRVBInit(area, setting); }
bool FrvbChange(void* area, const void* setting) {
    return klarCoreFxFRVBSetParam(area, static_cast<const KLAR_FX_FRVB_PARAM*>(setting));
}
}  // namespace

uint32_t klarCoreFxRegister(const KLAR_FX_INFO* info) {
    if (s_numFx >= kSlots) return 0;
    s_fx[s_numFx++] = *info;
    return info->nFxID;
}

#define KLAR_FX_FIELD(name, type, field, none) \
    type name(uint32_t id) {                   \
        const KLAR_FX_INFO* f = Find(id);      \
        return f ? f->field : none;            \
    }
KLAR_FX_FIELD(klarCoreFxGetFunc, KLAR_FX_FUNC, pFxFunc, nullptr)
KLAR_FX_FIELD(klarCoreFxGetCreateFunc, KLAR_FX_CREATE, pFxCreateFunc, nullptr)
KLAR_FX_FIELD(klarCoreFxGetDestroyFunc, KLAR_FX_DESTROY, pFxDestroyFunc, nullptr)
KLAR_FX_FIELD(klarCoreFxGetChangeParamFunc, KLAR_FX_CHANGE, pFxChangeParamFunc, nullptr)
KLAR_FX_FIELD(klarCoreFxGetParamSize, int32_t, nParamSize, 0)
KLAR_FX_FIELD(klarCoreFxGetStatusSize, int32_t, nStatusSize, 0)
#undef KLAR_FX_FIELD

void klarCoreFxInit() { std::memset(s_fx, 0, sizeof(s_fx)); }

void klarCoreFxQuit() {
    std::memset(s_fx, 0, sizeof(s_fx));
    s_numFx = 0;
}

void klarCoreFxRegisterDefault() {
    const KLAR_FX_INFO mix = {KlarFourCC("MIX "), klarCoreFxMix, 0, 0, nullptr, nullptr, nullptr};
    const KLAR_FX_INFO ptch = {KlarFourCC("PTCH"), klarCoreFxPitch, 12, 0, nullptr, nullptr, nullptr};
    const KLAR_FX_INFO volp = {KlarFourCC("VOLP"), klarCoreFxVolumePan, 64, 32, nullptr, nullptr, nullptr};
    const KLAR_FX_INFO frvb = {KlarFourCC("FRVB"), klarCoreFxFRVB,     24,        0,
                               FrvbCreate,         klarCoreFxFRVBQuit, FrvbChange};
    klarCoreFxRegister(&mix);
    klarCoreFxRegister(&ptch);
    klarCoreFxRegister(&volp);
    klarCoreFxRegister(&frvb);
}

bool klarCoreFxStoreInit(int32_t entries) {
    if (s_store) return true;
    s_store =
        static_cast<stStoreEntry*>(klarCoreGetHeapAllocFunc()(uint32_t(sizeof(stStoreEntry) * entries)));
    if (!s_store) return false;
    std::memset(static_cast<void*>(s_store), 0, sizeof(stStoreEntry) * entries);
    s_storeEntries = entries;
    return true;
}

void klarCoreFxStoreQuit() {
    for (int32_t i = 0; i < s_storeEntries; ++i) klarCoreFxStoreDestroy(i);
    if (s_store) klarCoreHeapFree(s_store);
    s_store = nullptr;
    s_storeEntries = 0;
}

bool klarCoreFxStoreCreate(int32_t entry, uint32_t id, const void* setting) {
    stStoreEntry* e = Entry(entry);
    if (!e || e->id != 0) return false;
    const KLAR_FX_INFO* f = Find(id);
    if (!f || !f->pFxCreateFunc) return false;
    // The reverb's delay lines do not fit; it is created by its owner instead.
    const uint32_t need =
        id == KlarFourCC("FRVB") ? klarCoreFxFRVBGetBufferSize() : uint32_t(f->nParamSize + f->nStatusSize);
    if (need > KLAR_FX_STORE_AREA) return false;
    if (!f->pFxCreateFunc(e->area, setting)) return false;
    e->id = id;
    return true;
}

void klarCoreFxStoreDestroy(int32_t entry) {
    stStoreEntry* e = Entry(entry);
    if (!e || e->id == 0) return;
    KLAR_FX_DESTROY destroy = klarCoreFxGetDestroyFunc(e->id);
    if (destroy) destroy(e->area);
    e->id = 0;
}

bool klarCoreFxStoreChange(int32_t entry, const void* setting) {
    stStoreEntry* e = Entry(entry);
    if (!e || e->id == 0) return false;
    KLAR_FX_CHANGE change = klarCoreFxGetChangeParamFunc(e->id);
    return change ? change(e->area, setting) : false;
}

bool klarCoreFxStoreIsCreated(int32_t entry) {
    stStoreEntry* e = Entry(entry);
    return e && e->id != 0;
}

uint32_t klarCoreFxStoreGetID(int32_t entry) {
    stStoreEntry* e = Entry(entry);
    return e ? e->id : 0;
}

void* klarCoreFxStoreGetParam(int32_t entry) {
    stStoreEntry* e = Entry(entry);
    return e ? e->area : nullptr;
}
