/*
 * Fills the space around the camera with falling flakes, divided into depth bands that each own a
 * pool. The manager's Update first lets the bands spawn and move their flakes, then has them write
 * into one shared instanced model in turn, and Draw submits the resulting count. A band moves its
 * spawn range away at high speed and leaves out flakes inside the area of its current gate until
 * the car passes that gate.
 */
#include "stage_effect/SnowEffect3D.h"

#include <cmath>

#include "common/Random.h"
#include "draw/DrawPrimitiveVBO.h"
#include "game/Game.h"
#include "stage_effect/EffectMath.h"
#include "stage_effect/OwnCar.h"
#include "stage_effect/StageEffectHost.h"

using namespace nsEffectMath;

// Each row is read as lowest x, highest x, highest z, lowest z.
const float clSnowEffect3DManager::SNOW_AREA[3][4] = {
    {6314, 6914, 597, -3486}, {-571, -151, -8000, -8500}, {-1945, -1282, -8100, -8700}};
// Each row holds the two ends of a gate line as x, z, x, z. The row index is shared with
// SNOW_AREA, so both tables must keep the same order.
const float clSnowEffect3DManager::SNOW_POINT[3][4] = {
    {6458, -3494, 6763, -3495}, {-578, -8229, -564, -8415}, {-1957, -8434, -1917, -8658}};

// ---- one band ----

clSnowEffect3D::clSnowEffect3D(int min, int max, float) : m_pimpl(new stPimpl) {
    m_pimpl->rangeMin = min;
    m_pimpl->rangeMax = max;
}

clSnowEffect3D::~clSnowEffect3D() = default;

// Sets the base along with the current range, because Update shifts the range and holds it between
// the base and 50 above it.
void clSnowEffect3D::SetParam(int min, int max, int height) {
    m_pimpl->rangeMin = m_pimpl->baseMin = min;
    m_pimpl->rangeMax = m_pimpl->baseMax = max;
    m_pimpl->height = height;
}

// Returns the filled slot, or 0 for a full pool, so a 0 alone does not tell slot 0 from a dropped
// flake.
int clSnowEffect3D::AddObject(const stSnowParticle& flake) {
    tdPool& pool = m_pimpl->pool;
    if (!pool.Add(flake)) return 0;
    // Add leaves its cursor on the slot it filled.
    stSnowParticle& p = pool.GetParticle(pool.GetCursor());
    p.matrix = clMatrix44f();
    return pool.GetCursor();
}

void clSnowEffect3D::Update() {
    stPimpl& p = *m_pimpl;
    // A hidden band stands still: its flakes do not age and its gate does not advance.
    if (!p.visible) return;
    const clMatrix44f inv = InverseOrZero(clStageEffectHost::ViewMatrix());
    const clVector3f right = Column(inv, 0), back = Column(inv, 2), cp = Translation(inv);

    const float s = nsOwnCar::HitSpeed();
    // Above a hit speed of 200 the range moves out by 1 per update, otherwise back. A base of 121
    // to 200 thus becomes 171 to 250 after 50 fast updates.
    const int step = s * 0.5f > 100.0f ? 1 : -1;
    p.rangeMin += step;
    p.rangeMax += step;
    if (p.rangeMax < p.baseMax) p.rangeMax = p.baseMax;
    if (p.rangeMax > p.baseMax + 50) p.rangeMax = p.baseMax + 50;
    if (p.rangeMin < p.baseMin) p.rangeMin = p.baseMin;
    if (p.rangeMin > p.baseMin + 50) p.rangeMin = p.baseMin + 50;

    const clGame* game = clGame::getInstance();
    const float lift = game && game->m_info2DMeter.eView == 1 ? 0.01f : 0.08f;
    for (int i = 0; i < p.spawnCount; ++i) {
        stSnowParticle f;
        f.Reset();
        f.callback = &clSnowEffect3D::UpdateStageEffect;
        // The back axis points behind the camera, so a negative v lies in front: a draw of 200
        // gives -1200. The nearest band starts at -30, which gives 180, behind the camera.
        const float v = -6.0f * static_cast<float>(Rand::Get(p.rangeMin, p.rangeMax));
        const float l = 3.0f * static_cast<float>(Rand::Get(0, 200) - 100);
        // As v is negative ahead, the lift raises distant flakes: at -1200 the factor 0.08 adds 96
        // to the height and 0.01 adds 12.
        f.position = cp + right * l + back * v + clVector3f(0, static_cast<float>(p.height) - lift * v, 0);
        f.age = 0;
        f.velocity.y = 0.07f * static_cast<float>(Rand::Get(1, 5));
        // Flakes ahead start smaller: v = -12 gives 1.2, and from -24 outwards the floor of 0.6
        // holds.
        float scale = 1.8f + 0.05f * v;
        scale = scale < 0.6f ? 0.6f : (scale > 1.8f ? 1.8f : scale);
        f.scale = clVector3f(scale, scale, scale);
        // Full brightness within 150, then darker with distance: v = -180 gives 0.64, and from
        // -200 outwards it stays at 0.6.
        float c = -v < 150.0f ? 1.0f : 1.0f + 0.002f * v;
        if (c < 0.6f) c = 0.6f;
        f.color = clColor4f(c, c, c, 1.0f);
        f.velocity.x = 0.001f * static_cast<float>(Rand::Get(0, 200) - 100);
        f.velocity.z = 0.001f * static_cast<float>(Rand::Get(0, 200) - 100);
        f.rotationSpeed.x = 0.01f * static_cast<float>(Rand::Get(0, 10));
        f.rotationSpeed.y = 0.01f * static_cast<float>(Rand::Get(0, 10));
        f.rotationSpeed.z = 0.01f * static_cast<float>(Rand::Get(0, 10));
        if (p.gate < 3) {
            const float* a = clSnowEffect3DManager::SNOW_AREA[p.gate];
            if (a[0] < f.position.x && f.position.x < a[1] && a[3] < f.position.z && f.position.z < a[2]) continue;
        }
        AddObject(f);
    }

    if (p.gate < 3) {
        const clVector3f car = nsOwnCar::Position();
        const float* g = clSnowEffect3DManager::SNOW_POINT[p.gate];
        const float dx = g[2] - g[0], dz = g[3] - g[1];
        const float dd = dx * dx + dz * dz;
        // Guards the division by the squared length of the gate line.
        if (dd > 0.0f) {
            // Projects the car onto the gate line, with t running from 0 to 1 between its ends.
            // For the first gate, a car at x 6600, z -3490 gives t of about 0.47 and a distance of
            // about 4.5, so the gate counts as passed.
            const float t = (dx * (car.x - g[0]) + dz * (car.z - g[1])) / dd;
            const float ex = car.x - (g[0] + t * dx), ez = car.z - (g[1] + t * dz);
            if (t >= 0.0f && t <= 1.0f && std::sqrt(ex * ex + ez * ez) <= 10.0f) ++p.gate;
        }
    }

    for (int i = 0; i < CAPACITY; ++i) {
        stSnowParticle& f = p.pool.GetParticle(i);
        if (f.age < 0) continue;
        f.Update();
        // Rebuilt even for a flake its callback has just freed.
        f.matrix = WithTranslation(RotationScale(f.rotation, f.scale), f.position);
    }
}

// Velocity is subtracted, so a positive y means falling, and the car's effect speed adds to the
// fall. A flake fades once it is more than 3 below the car or behind the camera.
void clSnowEffect3D::UpdateStageEffect(stParticleObject* p) {
    const float e = nsOwnCar::EffectSpeed();
    const float h = nsOwnCar::Position().y;
    const clMatrix44f cam = clStageEffectHost::CameraMatrix();
    const float cx = cam[12], cz = cam[14], bx = cam[8], bz = cam[10];
    p->position.x -= p->velocity.x;
    p->position.z -= p->velocity.z;
    p->position.y = p->position.y - e * 0.00006f - p->velocity.y;
    if (p->position.y < h - 3.0f) p->colorSpeed.a = -0.1f;
    const float dx = cx - p->position.x, dz = cz - p->position.z;
    // Squared ground distance, scaled: below 2.5 means within 500 of the camera, and below 2
    // within about 447.
    const float q = (dx * dx + dz * dz) * 0.00001f;
    // Brightens a flake that was spawned dark as it comes near, by 0.01 per call up to the limit
    // of 1.
    if (q < 2.5f) p->colorSpeed.r = p->colorSpeed.g = p->colorSpeed.b = 0.01f;
    if (nsOwnCar::HitSpeed() * 0.5f > 80.0f && q < 2.0f) p->scaleSpeed = clVector3f(0.002f, 0.002f, 0.002f);
    p->rotation += p->rotationSpeed;
    p->scale += p->scaleSpeed;
    if (p->scale.x > 1.8f) p->scale.x = 1.8f;
    if (p->scale.y > 1.8f) p->scale.y = 1.8f;
    if (p->scale.z > 1.8f) p->scale.z = 1.8f;
    auto clamp = [](float v) { return v < 0.3f ? 0.3f : (v > 1.0f ? 1.0f : v); };
    p->color.r = clamp(p->color.r + p->colorSpeed.r);
    p->color.g = clamp(p->color.g + p->colorSpeed.g);
    p->color.b = clamp(p->color.b + p->colorSpeed.b);
    p->color.a += p->colorSpeed.a;
    if (bx * dx + bz * dz < 0.0f) p->colorSpeed.a = -0.1f;
    // Alpha takes colorSpeed.a here as well as above, so a fading flake loses 0.2 per call and
    // goes from 1 to nothing in about five.
    p->color.a += p->colorSpeed.a;
    if (p->color.a <= 0.0f) p->age = -1;
}

// Writes from instance first onwards and returns the next unused index, which is the start for the
// next band. A hidden band returns first unchanged.
int clSnowEffect3D::SetDraw(clDrawPrimitiveVBO* model, int first) {
    stPimpl& p = *m_pimpl;
    if (!p.visible || !model) return first;
    // Opens one more slot on every sixth call, so the snow thickens gradually.
    if (++p.drawCounter > 5) {
        ++p.drawLimit;
        p.drawCounter = 0;
    }
    // From here the limit alternates between 98 and 99, so the pool needs at least 99 slots and
    // the model room for 99 instances per band.
    if (p.drawLimit >= 100) p.drawLimit = 98;
    if (p.drawLimit <= 0) return first;
    int n = first;
    for (int i = 0; i < p.drawLimit; ++i) {
        const stSnowParticle& f = p.pool.GetParticle(i);
        if (f.age <= 0) continue;
        model->setMatrix(n, f.matrix);
        model->setModulateColor(n, clVector4f(f.color.r, f.color.g, f.color.b, f.color.a));
        ++n;
    }
    return n;
}

// ---- the manager ----

struct clSnowEffect3DManager::stPimpl {
    std::unique_ptr<clSnowEffect3D> bands[BAND_COUNT];
    std::unique_ptr<clDrawPrimitiveVBO> model;
    int drawnCount = 0;
};

clSnowEffect3DManager::clSnowEffect3DManager() : m_pimpl(new stPimpl) {
    for (std::unique_ptr<clSnowEffect3D>& b : m_pimpl->bands) b.reset(new clSnowEffect3D(0, 0, 0.0f));
    m_pimpl->model.reset(new clDrawPrimitiveVBO(MODEL_FILE, INSTANCE_COUNT, true, false, false));
    for (int i = 0; i < INSTANCE_COUNT; ++i) m_pimpl->model->setOffsetColor(i, clVector4f(1, 1, 1, 0));
    SetVisibFlag(false);
    // The ranges adjoin, from the farthest band to the one around the camera. Multiplied by 6 in
    // Update they reach about 726 to 1200, 366 to 720 and -180 to 360 ahead.
    m_pimpl->bands[0]->SetParam(121, 200, 250);
    m_pimpl->bands[1]->SetParam(61, 120, 200);
    m_pimpl->bands[2]->SetParam(-30, 60, 90);
}

clSnowEffect3DManager::~clSnowEffect3DManager() {
    m_pimpl->model.reset();
    for (std::unique_ptr<clSnowEffect3D>& b : m_pimpl->bands) b.reset();
}

void clSnowEffect3DManager::Update() {
    for (std::unique_ptr<clSnowEffect3D>& b : m_pimpl->bands) b->Update();
    int n = 0;
    // Runs after the bands have updated, so the instances receive this update's matrices; n
    // carries the packing from one band to the next.
    for (std::unique_ptr<clSnowEffect3D>& b : m_pimpl->bands) n = b->SetDraw(m_pimpl->model.get(), n);
    m_pimpl->drawnCount = n;
}

void clSnowEffect3DManager::Draw() {
    // Uses what the last Update wrote, so Update must come first; with the bands hidden the count
    // is 0 and nothing is drawn.
    if (m_pimpl->drawnCount != 0) m_pimpl->model->draw(true, m_pimpl->drawnCount);
}

void clSnowEffect3DManager::SetVisibFlag(bool on) {
    for (std::unique_ptr<clSnowEffect3D>& b : m_pimpl->bands) b->SetVisibFlag(on);
}

// Band 0 answers for the others, which holds as long as visibility is changed through SetVisibFlag
// of the manager.
bool clSnowEffect3DManager::GetVisibFlag() const { return m_pimpl->bands[0]->GetPimpl().visible; }
clSnowEffect3D& clSnowEffect3DManager::GetBand(int i) { return *m_pimpl->bands[i < 0 ? 0 : (i > 2 ? 2 : i)]; }
int clSnowEffect3DManager::GetDrawnCount() const { return m_pimpl->drawnCount; }
clDrawPrimitiveVBO* clSnowEffect3DManager::GetModel() const { return m_pimpl->model.get(); }
