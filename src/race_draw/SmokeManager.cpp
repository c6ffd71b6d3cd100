/*
 * Keeps up to four pools of puffs and turns the particles that survive into matrices and alphas
 * for one instanced model per layer. Producers add particles, Update steps the pools and then lays
 * out the instances from the hub's camera, and Draw issues what that Update laid out. The arrays
 * live and drawn link these steps: both are refreshed in Update, so the buffer counts and the
 * drawing describe that moment and not later additions.
 */
#include "race_draw/SmokeManager.h"

#include <functional>

#include "draw/DrawMaterial.h"
#include "draw/DrawPrimitiveVBO.h"
#include "race_draw/EffectManager.h"
#include "stage_effect/EffectMath.h"

using namespace nsEffectMath;

namespace {

// Hides the pool's size, a template argument, behind the size-free interface, so that Reduction
// can hand out pools of 600, 500 and 300 slots as one type.
template <int N>
class teReductionPool : public clSmokeManager::clReductionPool {
public:
    clSmokeManager::stReductionSmoke& GetParticle(int index) override { return pool.GetParticle(index); }
    int GetCapacity() const override { return N; }
    clParticleManager<clSmokeManager::stReductionSmoke, N> pool;
};

struct stCamera {
    clMatrix44f rotation;  // the camera matrix's 3 x 3 part
    clVector3f position, back;
};

stCamera HubCamera() {
    stCamera c;
    if (const clEffectManager* hub = clEffectManager::getInstance()) c.rotation = hub->m_camera_matrix;
    c.position = Translation(c.rotation);
    // Column 2 points backwards out of the camera, so a positive dot product with it means behind
    // the camera.
    c.back = Normalised(Column(c.rotation, 2));
    return c;
}

// Walks the pool from the cursor backwards (N - 1 slots: the one just after
// the cursor is not visited), frees what is too close to or behind the
// camera and fills one instance per remaining particle.
template <class Pool>
int Fill(Pool& pool, clDrawPrimitiveVBO* model, const stCamera& cam) {
    const int n = Pool::GetCapacity();
    // With n = 600 and the cursor at 0, stop is 1 and the walk goes 0, 599, 598 down to 2.
    const int stop = (pool.GetCursor() + 1) % n;
    int k = 0;
    for (int i = pool.GetCursor(); i != stop; i = i == 0 ? n - 1 : i - 1) {
        stParticleObject& p = pool.GetParticle(i);
        if (p.age < 0) continue;
        clVector3f d = p.position - cam.position;
        // Only x and y count here, and 16 is the square of 4: a puff at offset (3, 2) gives 13 and
        // is freed, one at (4, 1) gives 17 and stays.
        if (d.x * d.x + d.y * d.y <= 16.0f) {
            p.age = -1;
            continue;
        }
        d.normalize();
        if (d.dot(cam.back) > 0.0f) {
            p.age = -1;
            continue;
        }
        const clMatrix44f m = WithTranslation(Mul3(cam.rotation, RotationScale(p.rotation, p.scale)), p.position);
        // k advances only for particles that are kept, so the instances stay packed from 0 and the
        // returned count is all that Draw needs. It stays below n, which has to match the model's
        // CAPACITY entry.
        model->setMatrix(k, m);
        model->setModulateAlpha(k, p.color.a);
        ++k;
    }
    return k;
}

bool Within(const void* p, const void* begin, const void* end) {
    // std::less orders pointers into unrelated objects consistently, which the plain < operator
    // does not promise.
    const std::less<const void*> less;
    return !less(p, begin) && less(p, end);
}

}  // namespace

// The pool sizes repeat the CAPACITY entries that size the models; change both together, or Fill
// can index past a model's instances.
struct clSmokeManager::stPimpl {
    std::unique_ptr<clDrawPrimitiveVBO> model[4];
    std::unique_ptr<teReductionPool<600>> tire;
    std::unique_ptr<teReductionPool<500>> start;
    std::unique_ptr<clParticleManager<stParticleObject, 600>> steam;
    std::unique_ptr<teReductionPool<300>> snow;
    int drawn[4] = {0, 0, 0, 0};
    int live[4] = {0, 0, 0, 0};

    void MakeModel(int layer) {
        model[layer].reset(new clDrawPrimitiveVBO(MODEL_FILE[layer], CAPACITY[layer], true, false, false));
        clDrawPrimitiveVBO& m = *model[layer];
        // Instances hold alpha 0 until Fill writes a particle's own.
        for (int i = 0; i < CAPACITY[layer]; ++i) m.setModulateAlpha(i, 0.0f);
        if (!m.material) return;
        clMaterial& mat = m.material->material;
        if (layer != LAYER_FULL) {
            mat.isBlend = true;
            mat.isBlendSeparate = true;
            // Colour is weighted by the source alpha, but alpha itself is added with factor one so
            // that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Using the colour
            // factors for alpha would leave it at 0.5.
            mat.blendSrcRGB = GL_SRC_ALPHA;
            mat.blendDstRGB = GL_ONE_MINUS_SRC_ALPHA;
            mat.blendSrcAlpha = GL_ONE;
            mat.blendDstAlpha = GL_ONE_MINUS_SRC_ALPHA;
        }
        mat.isFlatShade = true;
        mat.isFlatShadeHeld = true;
    }

    clReductionPool* Reduction(int layer) const {
        switch (layer) {
            case LAYER_TIRE: return tire.get();
            case LAYER_START: return start.get();
            case LAYER_SNOW: return snow.get();
            default: return nullptr;
        }
    }
};

// Before C++17 a static constexpr array that is indexed at run time also needs this definition
// outside the class.
constexpr const char* clSmokeManager::MODEL_FILE[4];
constexpr int clSmokeManager::CAPACITY[4];

clSmokeManager::clSmokeManager(bool steamLayer, bool snowLayer) : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    p.MakeModel(LAYER_TIRE);
    p.tire.reset(new teReductionPool<600>);
    p.MakeModel(LAYER_START);
    p.start.reset(new teReductionPool<500>);
    if (steamLayer) {
        p.MakeModel(LAYER_FULL);
        p.steam.reset(new clParticleManager<stParticleObject, 600>);
    }
    if (snowLayer) {
        p.MakeModel(LAYER_SNOW);
        p.snow.reset(new teReductionPool<300>);
    }
}

// Defined here because unique_ptr can delete stPimpl only where that type is complete.
clSmokeManager::~clSmokeManager() = default;

void clSmokeManager::Update() {
    stPimpl& p = *m_pimpl;
    // A particle that dies in its step still counts as live this frame.
    p.live[0] = p.tire ? p.tire->pool.UpdateAll() : 0;
    p.live[1] = p.start ? p.start->pool.UpdateAll() : 0;
    p.live[2] = p.steam ? p.steam->UpdateAll() : 0;
    p.live[3] = p.snow ? p.snow->pool.UpdateAll() : 0;
    // Cleared first, since a layer without live particles skips Fill and would otherwise keep the
    // previous count.
    for (int& d : p.drawn) d = 0;
    const stCamera cam = HubCamera();
    // Fill may free particles after live was taken, so live can exceed drawn until the next
    // Update.
    if (p.live[0] > 0) p.drawn[0] = Fill(p.tire->pool, p.model[0].get(), cam);
    if (p.live[1] > 0) p.drawn[1] = Fill(p.start->pool, p.model[1].get(), cam);
    if (p.live[2] > 0) p.drawn[2] = Fill(*p.steam, p.model[2].get(), cam);
    if (p.live[3] > 0) p.drawn[3] = Fill(p.snow->pool, p.model[3].get(), cam);
}

void clSmokeManager::Draw(enLayer layer) {
    if (layer == LAYER_ALL) {
        for (int l = 0; l < 4; ++l) Draw(static_cast<enLayer>(l));
        return;
    }
    // The enum may carry any int, so the range is tested before it indexes the arrays.
    if (layer < 0 || layer > 3) return;
    stPimpl& p = *m_pimpl;
    // The hub's reduced-size pass keeps its program bound: the switch stays as it is.
    if (p.model[layer] && p.live[layer] > 0 && p.drawn[layer] != 0) p.model[layer]->draw(true, p.drawn[layer]);
}

bool clSmokeManager::AddObject(const stParticleObject& particle, enLayer layer) {
    if (layer != LAYER_FULL || !m_pimpl->steam) return false;
    return m_pimpl->steam->Add(particle);
}

bool clSmokeManager::AddReductionSmoke(const stReductionSmoke& smoke, enLayer layer) {
    stPimpl& p = *m_pimpl;
    switch (layer) {
        // The tyre and start pools are made unconditionally by the constructor and need no null
        // test, unlike snow.
        case LAYER_TIRE: return p.tire->pool.Add(smoke);
        case LAYER_START: return p.start->pool.Add(smoke);
        case LAYER_SNOW: return p.snow && p.snow->pool.Add(smoke);
        default: return false;
    }
}

// Returns -1 for a number outside 0 to 3, LAYER_ALL included, and 0 for a layer that was not
// created. Particles added since the last Update are not yet counted.
int clSmokeManager::GetBufferUsed(enLayer layer) const {
    if (layer < 0 || layer > 3) return -1;
    return HasLayer(layer) ? m_pimpl->live[layer] : 0;
}

int clSmokeManager::GetBufferSpace(enLayer layer) const {
    if (layer < 0 || layer > 3) return -1;
    // With 120 live start puffs this gives 500 - 120 = 380.
    return HasLayer(layer) ? CAPACITY[layer] - m_pimpl->live[layer] : 0;
}

clSmokeManager::clReductionPool* clSmokeManager::GetReductionPool(enLayer layer) {
    return m_pimpl->Reduction(layer);
}

void clSmokeManager::ReleaseEmitter(const void* begin, const void* end) {
    for (int layer : {LAYER_TIRE, LAYER_START, LAYER_SNOW}) {
        clReductionPool* pool = m_pimpl->Reduction(layer);
        if (!pool) continue;
        for (int i = 0; i < pool->GetCapacity(); ++i) {
            stReductionSmoke& s = pool->GetParticle(i);
            // The stored address is compared and never followed. Free slots are left as they are,
            // so a pointer in one of them means nothing.
            if (s.age >= 0 && s.emitterVelocity && Within(s.emitterVelocity, begin, end)) s.emitterVelocity = nullptr;
        }
    }
}

bool clSmokeManager::HasLayer(enLayer layer) const {
    switch (layer) {
        case LAYER_TIRE:
        case LAYER_START: return true;
        case LAYER_FULL: return m_pimpl->steam != nullptr;
        case LAYER_SNOW: return m_pimpl->snow != nullptr;
        default: return false;
    }
}

int clSmokeManager::GetDrawnCount(enLayer layer) const {
    return layer >= 0 && layer <= 3 ? m_pimpl->drawn[layer] : 0;
}

stParticleObject* clSmokeManager::GetSteamParticle(int index) {
    return m_pimpl->steam ? &m_pimpl->steam->GetParticle(index) : nullptr;
}

clDrawPrimitiveVBO* clSmokeManager::GetModel(enLayer layer) const {
    return layer >= 0 && layer <= 3 ? m_pimpl->model[layer].get() : nullptr;
}
