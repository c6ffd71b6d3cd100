/*
 * Keeps two particle pools, nitro flames and after-fires, and draws each as one instanced batch of
 * camera-facing sprites. Update ages both pools and prepares the flame instances; DrawParticle
 * submits those, then places the after-fires itself from the current view and the matrices their
 * producers lend. An Update has to precede the draw for the flame count and matrices to be
 * current.
 */
#include "race_draw/NitroFireManager.h"

#include <functional>

#include "draw/DrawMaterialEx.h"
#include "draw/DrawPrimitiveVBO.h"
#include "graphics/MatrixStack.h"
#include "race_draw/EffectManager.h"
#include "stage_effect/EffectMath.h"

using namespace nsEffectMath;

// flameDrawn carries the number of prepared instances from Update to DrawParticle.
struct clNitroFireManager::stPimpl {
    std::unique_ptr<clDrawPrimitiveVBO> flameModel;
    std::unique_ptr<clDrawPrimitiveVBO> afterFireModel;
    clParticleManager<stNitroFireParticle, FLAME_COUNT> flames;
    tdAfterFirePool afterFire;
    std::vector<clVector2f> animation;
    int flameDrawn = 0;
    int afterFireDrawn = 0;
};

clNitroFireManager::clNitroFireManager() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    p.flameModel.reset(new clDrawPrimitiveVBO(FLAME_MODEL_FILE, FLAME_COUNT, false, false, false));
    p.afterFireModel.reset(new clDrawPrimitiveVBO(AFTER_FIRE_MODEL_FILE, AFTER_FIRE_COUNT, false, false, false));
    if (p.flameModel->material) {
        clMaterial& m = p.flameModel->material->material;
        m.isBlend = true;
        m.isBlendSeparate = false;
        // Gives source + target * (1 - source), which brightens without passing 1: 0.5 over 0.5
        // makes 0.75.
        m.blendSrc = GL_ONE;
        m.blendDst = GL_ONE_MINUS_SRC_COLOR;
    }
    p.animation = AnimationTable(p.flameModel->material.get());
}

clNitroFireManager::~clNitroFireManager() = default;

std::vector<clVector2f> clNitroFireManager::AnimationTable(const clDrawMaterial* material) {
    const clDrawMaterialEx* ex = dynamic_cast<const clDrawMaterialEx*>(material);
    // No cells, or cells that divide nothing: one frame at (0, 0).
    if (!ex || !(ex->stepU > 0.0f) || !(ex->stepV > 0.0f) || ex->cellCount < 1) return {clVector2f(0, 0)};
    // Cells run along a row, then down. With steps of 0.25 and 0.5 there are 4 columns, so cell 5
    // is column 1 of row 1, at (0.25, 0.5).
    const int cols = static_cast<int>(1.0f / ex->stepU);
    if (cols < 1) return {clVector2f(0, 0)};
    std::vector<clVector2f> table;
    table.reserve(static_cast<size_t>(ex->cellCount));
    for (int i = 0; i < ex->cellCount; ++i)
        table.emplace_back(static_cast<float>(i % cols) * ex->stepU, static_cast<float>(i / cols) * ex->stepV);
    return table;
}

void clNitroFireManager::Update() {
    stPimpl& p = *m_pimpl;
    // Ages move first, so the instances below use this update's ages.
    p.flames.UpdateAll();
    p.afterFire.UpdateAll();
    SetupNitroFire();
}

void clNitroFireManager::SetupNitroFire() {
    stPimpl& p = *m_pimpl;
    clMatrix44f cam;
    if (const clEffectManager* hub = clEffectManager::getInstance()) cam = hub->m_camera_matrix;
    const clVector3f pos = Translation(cam), back = Normalised(Column(cam, 2));
    const int frames = static_cast<int>(p.animation.size());
    int k = 0;
    for (int i = 0; i < FLAME_COUNT; ++i) {
        stNitroFireParticle& f = p.flames.GetParticle(i);
        // A flame whose appearAge has not come yet is left out but stays in the pool.
        if (f.age < 0 || static_cast<float>(f.age) < f.appearAge) continue;
        // The camera's third axis points backwards, so a positive product means the flame is
        // behind it. Such a flame is dropped for good, even if the camera turns round later.
        if (Normalised(f.position - pos).dot(back) > 0.0f) {
            f.age = -1;
            continue;
        }
        // The sprite faces the camera, then each world row is stretched by its scale.
        clMatrix44f m = cam;
        const float row[3] = {1.1f * f.scale.x, 1.1f * f.scale.y, 1.1f * f.scale.z};
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m[4 * c + r] = cam[4 * c + r] * row[r];
        p.flameModel->setMatrix(k, WithTranslation(m, f.position));
        // Past the last cell the flame holds it: with 8 cells, age 12 shows cell 7. The table has
        // at least one entry, so the index is not negative.
        const int frame = f.age < frames - 1 ? f.age : frames - 1;
        p.flameModel->setUVOffset(k, p.animation[static_cast<size_t>(frame)]);
        ++k;
    }
    p.flameDrawn = k;
}

void clNitroFireManager::DrawParticle() {
    stPimpl& p = *m_pimpl;
    clMatrix44f view;
    if (const clMatrixStack* ms = clMatrixStack::getInstance()) view = *ms->GetMatrix(MATRIX_VIEW);
    // The inverse of the view matrix holds the camera's axes and position in world space.
    const clMatrix44f inv = InverseOrZero(view);
    const clVector3f pos = Translation(inv), back = Normalised(Column(inv, 2));
    const clVector3f k0 = Column(inv, 0), k1 = Column(inv, 1), k2 = Column(inv, 2);
    if (p.flameDrawn != 0) p.flameModel->draw(true, p.flameDrawn);
    int k = 0;
    for (int i = 0; i < AFTER_FIRE_COUNT; ++i) {
        stAfterFireParticle& f = p.afterFire.GetParticle(i);
        if (f.age < 0) continue;
        if (!f.baseMatrix) {
            // Its producer has let go of the matrix: nothing to place it on.
            f.age = -1;
            continue;
        }
        const clMatrix44f& m = *f.baseMatrix;
        // Only position.z counts: the sprite sits that far along the base matrix's third axis from
        // its origin, and follows the matrix up to the moment of drawing.
        const clVector3f w(m[8] * f.position.z + m[12], m[9] * f.position.z + m[13], m[10] * f.position.z + m[14]);
        // Skipped for this draw only, unlike a flame, so it can come back into view.
        if (Normalised(w - pos).dot(back) > 0.0f) continue;
        const float s = fsin(f.rotation.z), c = Cos(f.rotation.z);
        // Rolls the camera's right and up axes by rotation.z, so the sprite turns in the screen
        // plane and still faces the viewer.
        p.afterFireModel->setMatrix(
            k, FromAxes((k0 * c + k1 * s) * f.scale.x, (k0 * -s + k1 * c) * f.scale.y, k2 * f.scale.z, w));
        ++k;
    }
    p.afterFireDrawn = k;
    if (k != 0) p.afterFireModel->draw(true, k);
}

bool clNitroFireManager::AddObject(const stNitroFireParticle& flame) { return m_pimpl->flames.Add(flame); }

bool clNitroFireManager::AddAfterFireObject(const stAfterFireParticle& flame) {
    return m_pimpl->afterFire.Add(flame);
}

clNitroFireManager::tdAfterFirePool* clNitroFireManager::GetAfterFirePool() { return &m_pimpl->afterFire; }

// For an owner about to free its matrices: ends each live after-fire whose matrix lies from begin
// up to, but not including, end. It has to be called before that storage goes, as DrawParticle
// reads through the pointer.
void clNitroFireManager::ReleaseAfterFire(const void* begin, const void* end) {
    // std::less orders pointers into unrelated objects reliably, which a plain < does not promise.
    const std::less<const void*> less;
    for (int i = 0; i < AFTER_FIRE_COUNT; ++i) {
        stAfterFireParticle& f = m_pimpl->afterFire.GetParticle(i);
        if (f.age >= 0 && f.baseMatrix && !less(f.baseMatrix, begin) && less(f.baseMatrix, end)) f.age = -1;
    }
}

clParticleManager<clNitroFireManager::stNitroFireParticle, clNitroFireManager::FLAME_COUNT>&
clNitroFireManager::GetFlamePool() {
    return m_pimpl->flames;
}
const std::vector<clVector2f>& clNitroFireManager::GetAnimationTable() const { return m_pimpl->animation; }
int clNitroFireManager::GetFlameDrawnCount() const { return m_pimpl->flameDrawn; }
int clNitroFireManager::GetAfterFireDrawnCount() const { return m_pimpl->afterFireDrawn; }
clDrawPrimitiveVBO* clNitroFireManager::GetFlameModel() const { return m_pimpl->flameModel.get(); }
clDrawPrimitiveVBO* clNitroFireManager::GetAfterFireModel() const { return m_pimpl->afterFireModel.get(); }
