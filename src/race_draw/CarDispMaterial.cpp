// Material set-up of the displayed car: the models are authored with base
// textures; after the merges their materials are re-pointed at the car's
// merged body texture, the course specular map and the chosen wheel's
// textures, and the tyres and wheels of the higher levels are made opaque.
#include <cstring>

#include "draw/DrawMaterial.h"
#include "draw/DrawObject.h"
#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDispPimpl.h"

namespace nsCarDisp {

int GetTexFunc(const clDrawMaterial* m) { return m->difSlot; }
int GetSpcTexFunc(const clDrawMaterial* m) { return m->spcSlot; }
int GetRefTexFunc(const clDrawMaterial* m) { return m->refSlot; }

namespace {

// Slot 0 is a slot like any other; below 0 is none.
bool Holds(int slot, const char* name) {
    if (!name || slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT || !qv_control_texture) return false;
    const clQVTEXCTRL& t = qv_control_texture[slot];
    return t.glTexture > 0 && t.refCount > 0 && std::strcmp(t.name, name) == 0;
}

bool Set(const char* s) { return s != nullptr; }
bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// The pair is dropped when the replacement already is the base.
bool PairUsable(const char* base, const char* replacement) {
    return Set(base) && Set(replacement) && !Contains(replacement, base);
}

enum emSlot { SLOT_DIF, SLOT_SPC, SLOT_REF };

int16_t& SlotOf(clDrawMaterial* m, emSlot s) {
    return s == SLOT_DIF ? m->difSlot : s == SLOT_SPC ? m->spcSlot : m->refSlot;
}
int& NameOf(clDrawMaterial* m, emSlot s) {
    return s == SLOT_DIF ? m->difTexture : s == SLOT_SPC ? m->spcTexture : m->refTexture;
}
int (*ReaderOf(emSlot s))(const clDrawMaterial*) {
    return s == SLOT_DIF ? GetTexFunc : s == SLOT_SPC ? GetSpcTexFunc : GetRefTexFunc;
}

void Swap(clDrawMaterial* m, emSlot s, const char* path) {
    int16_t& slot = SlotOf(m, s);
    clQVTEXCTRL::releaseTexture(slot);
    const int taken = clQVTEXCTRL::acquireTexture(path, GL_REPEAT, false);
    slot = static_cast<int16_t>(taken);
    const int gl = taken >= 0 ? clQVTEXCTRL::getTexture(taken) : -1;
    NameOf(m, s) = gl > 0 ? gl : -1;
}

// Every material of model whose slot holds base is swapped to path; the
// search goes on behind the last swapped one. Returns how many were swapped.
int SwapAll(clDrawObject* model, emSlot s, const char* base, const char* path) {
    int swapped = 0;
    for (clDrawMaterial* m = SearchMaterial(model, base, ReaderOf(s), nullptr); m;
         m = SearchMaterial(model, base, ReaderOf(s), m)) {
        Swap(m, s, path);
        ++swapped;
    }
    return swapped;
}

void Opaque(clDrawMaterial* m, bool alphaTestOff) {
    m->material.blendSrc = GL_ONE;
    m->material.blendDst = GL_ZERO;
    m->material.isBlend = false;
    if (alphaTestOff) m->isAlphaTest = false;
}

}  // namespace

clDrawMaterial* SearchMaterial(clDrawObject* model, const char* textureName,
                               int (*textureOf)(const clDrawMaterial*), clDrawMaterial* after) {
    if (!model || !textureName) return nullptr;
    bool considering = after == nullptr;
    for (int i = 0; clDrawMaterial* m = model->getMaterial(i); ++i) {
        if (!considering) {
            considering = m == after;
            continue;
        }
        if (Holds(textureOf(m), textureName)) return m;
    }
    return nullptr;
}

void clDisp::InitializeMaterial(const clCarData& data, bool menu, int bodyTexture, int wheelTexture) {
    const char* base = data.GetBaseTexName();
    const char* baseSpec = data.GetBaseSpecularTexName();
    const char* courseSpec = data.GetSpecularTexName();
    // The body pair runs the other way round: dropped when the base holds the course map.
    if (Set(baseSpec) && Set(courseSpec) && Contains(baseSpec, courseSpec)) baseSpec = courseSpec = nullptr;
    if (m_body) {
        for (int i = 0; clDrawMaterial* m = m_body->getMaterial(i); ++i) {
            if (m->difSlot < 0) continue;
            if (Set(base) && bodyTexture != 0 && Holds(m->difSlot, base)) {
                clQVTEXCTRL::releaseTexture(m->difSlot);
                m->difSlot = -1;
                m->difTexture = bodyTexture;
            }
            if (Set(baseSpec) && Set(courseSpec) && !menu) {
                if (Holds(m->spcSlot, baseSpec)) Swap(m, SLOT_SPC, courseSpec);
                if (Holds(m->refSlot, baseSpec)) Swap(m, SLOT_REF, courseSpec);
            }
        }
    }
    InitializeWheelMaterial(data, menu, wheelTexture);
    if (m_body)
        for (int i = 0; clDrawMaterial* m = m_body->getMaterial(i); ++i) m->isDepthMask = true;
}

void clDisp::InitializeWheelMaterial(const clCarData& data, bool, int wheelTexture) {
    if (m_level == 0 || m_level == 1) {
        for (clDrawObject* model : {m_tire.get(), m_wheel.get()})
            if (model)
                for (int i = 0; clDrawMaterial* m = model->getMaterial(i); ++i) Opaque(m, true);
    }
    if (m_wheel) {
        clDrawObject* w = m_wheel.get();
        int swapped = 0;
        const char* highBase = data.GetWheelHighBaseTexture();
        const char* highColor = data.GetWheelHighColorTexture();
        const char* highBaseSpec = data.GetWheelHighBaseSpecularMap();
        const char* highSpec = data.GetWheelHighSpecularMap();
        if (PairUsable(highBase, highColor)) swapped += SwapAll(w, SLOT_DIF, highBase, highColor);
        if (PairUsable(highBaseSpec, highSpec)) {
            swapped += SwapAll(w, SLOT_SPC, highBaseSpec, highSpec);
            swapped += SwapAll(w, SLOT_REF, highBaseSpec, highSpec);
        }
        const char* lowBase = data.GetWheelLowBaseTexture();
        if (m_level == 2 && wheelTexture != 0) {
            // The low wheel shows the merged wheel texture.
            for (clDrawMaterial* m = SearchMaterial(w, lowBase, GetTexFunc, nullptr); m;
                 m = SearchMaterial(w, lowBase, GetTexFunc, m)) {
                clQVTEXCTRL::releaseTexture(m->difSlot);
                m->difSlot = -1;
                m->difTexture = wheelTexture;
            }
        } else if (swapped == 0) {
            const char* lowColor = data.GetWheelLowColorTexture();
            const char* lowBaseSpec = data.GetWheelLowBaseSpecularMap();
            const char* lowSpec = data.GetWheelLowSpecularMap();
            const bool colorPair = PairUsable(lowBase, lowColor);
            const bool specPair = PairUsable(lowBaseSpec, lowSpec);
            if (colorPair) SwapAll(w, SLOT_DIF, lowBase, lowColor);
            if (specPair) SwapAll(w, SLOT_SPC, lowBaseSpec, lowSpec);
            if (specPair) SwapAll(w, SLOT_REF, lowBaseSpec, lowSpec);
        }
    }
    // The default wheel is part of the tyre model: give it the wheel colour.
    const char* lowColor = data.GetWheelLowColorTexture();
    const char* lowBase = data.GetWheelLowBaseTexture();
    if (m_level == 0 && m_tire && Set(lowColor) && Set(lowBase) && *lowBase) {
        for (clDrawMaterial* m = SearchMaterial(m_tire.get(), lowBase, GetTexFunc, nullptr); m;
             m = SearchMaterial(m_tire.get(), lowBase, GetTexFunc, m)) {
            Swap(m, SLOT_DIF, lowColor);
            Opaque(m, false);
        }
    }
}

}  // namespace nsCarDisp
