/*
 * Runs two particle pools, streaks and splash sprites, and draws each through its own instanced
 * model. Update steps both pools and then lays out the splashes from the hub's camera, while the
 * streaks are laid out inside Draw from the view on the matrix stack. Both layouts free particles
 * behind their camera and pack the rest from instance 0. Draw therefore changes the streak pool,
 * and it relies on the last Update for the splashes.
 */
#include "race_draw/SparkManager.h"

#include "draw/DrawPrimitiveVBO.h"
#include "graphics/MatrixStack.h"
#include "race_draw/EffectManager.h"
#include "stage_effect/EffectMath.h"

using namespace nsEffectMath;

struct clSparkManager::stPimpl {
    std::unique_ptr<clDrawPrimitiveVBO> sparkModel;
    clParticleManager<stObject, SPARK_COUNT> sparks;
    std::unique_ptr<clDrawPrimitiveVBO> splashModel;
    clParticleManager<stSplashObject, SPLASH_COUNT> splashes;
    int splashDrawn = 0;
    int sparkDrawn = 0;

    void SetupSplashSpark() {
        clMatrix44f cam;
        if (const clEffectManager* hub = clEffectManager::getInstance()) cam = hub->m_camera_matrix;
        const clVector3f p = Translation(cam), r = Column(cam, 0), u = Column(cam, 1), b = Column(cam, 2);
        const clVector3f bn = Normalised(b);
        int k = 0;
        for (int i = 0; i < SPLASH_COUNT; ++i) {
            stSplashObject& s = splashes.GetParticle(i);
            if (s.age < 0) continue;
            // The third camera axis points backwards, so a positive dot product puts the splash
            // behind the camera.
            if (Normalised(s.position - p).dot(bn) > 0.0f) {
                s.age = -1;
                continue;
            }
            // Two of the three axes are negated, which is a half turn about the up axis and not a
            // mirroring, so the winding of the faces is kept. A scale of (2, 3, 1) gives the axes
            // -2r, 3u and -b.
            splashModel->setMatrix(k, FromAxes(r * -s.scale.x, u * s.scale.y, b * -s.scale.z, s.position));
            splashModel->setOffsetColor(k, clVector4f(s.color.r, s.color.g, s.color.b, s.color.a));
            ++k;
        }
        splashDrawn = k;
    }

    void DrawSpark() {
        clMatrix44f view;
        if (const clMatrixStack* ms = clMatrixStack::getInstance()) view = *ms->GetMatrix(MATRIX_VIEW);
        // The view matrix maps world to camera; its inverse holds the camera's world position and
        // axes.
        const clMatrix44f inv = InverseOrZero(view);
        const clVector3f p = Translation(inv), b = Normalised(Column(inv, 2));
        int k = 0;
        for (int i = 0; i < SPARK_COUNT; ++i) {
            stObject& s = sparks.GetParticle(i);
            if (s.age < 0) continue;
            const clVector3f d = Normalised(s.position - p);
            if (d.dot(b) > 0.0f) {
                // The slot is freed for good, so a later Draw with another view no longer finds
                // this spark.
                s.age = -1;
                continue;
            }
            const clVector3f v = Normalised(s.velocity);
            // A fifth of the motion is mixed in, so even at weight 1 the streak leans slightly
            // towards its path.
            const clVector3f u = Normalised(s.direction + v * 0.2f);
            const float w = s.directionWeight;
            // The blend is not normalised, so weights between 0 and 1 also shorten the streak.
            // With v = (1, 0, 0), direction (0, 1, 0) and w = 0.5, a is about (0.60, 0.49, 0), or
            // 0.77 of the full length.
            const clVector3f a = u * w + v * (1.0f - w);
            // The width axis is perpendicular to both the streak and the line of sight, which
            // turns the streak's flat side to the viewer; n then completes the frame and points
            // towards the camera.
            const clVector3f side = Normalised(Cross(a, -d));
            const clVector3f n = Normalised(Cross(side, a));
            sparkModel->setMatrix(k, FromAxes(side * s.scale.x, a * s.scale.y, n * s.scale.z, s.position));
            ++k;
        }
        sparkDrawn = k;
        if (k != 0) sparkModel->draw(false, k);
    }
};

clSparkManager::clSparkManager() : m_pimpl(new stPimpl) {
    m_pimpl->sparkModel.reset(new clDrawPrimitiveVBO(SPARK_MODEL_FILE, SPARK_COUNT, false, false, false));
    m_pimpl->splashModel.reset(new clDrawPrimitiveVBO(SPLASH_MODEL_FILE, SPLASH_COUNT, true, false, false));
}

clSparkManager::~clSparkManager() = default;

// The pools step first, so a splash that dies in this step gets no instance. One added afterwards
// waits for the next Update.
void clSparkManager::Update() {
    m_pimpl->sparks.UpdateAll();
    m_pimpl->splashes.UpdateAll();
    m_pimpl->SetupSplashSpark();
}

void clSparkManager::Draw() {
    m_pimpl->DrawSpark();
    if (m_pimpl->splashDrawn != 0) m_pimpl->splashModel->draw(false, m_pimpl->splashDrawn);
}

bool clSparkManager::AddObject(const stObject& spark) { return m_pimpl->sparks.Add(spark); }
bool clSparkManager::AddSplashObject(const stSplashObject& splash) { return m_pimpl->splashes.Add(splash); }
clParticleManager<clSparkManager::stObject, clSparkManager::SPARK_COUNT>& clSparkManager::GetSparkPool() {
    return m_pimpl->sparks;
}
clParticleManager<clSparkManager::stSplashObject, clSparkManager::SPLASH_COUNT>& clSparkManager::GetSplashPool() {
    return m_pimpl->splashes;
}
int clSparkManager::GetSplashDrawnCount() const { return m_pimpl->splashDrawn; }
int clSparkManager::GetSparkDrawnCount() const { return m_pimpl->sparkDrawn; }
clDrawPrimitiveVBO* clSparkManager::GetSparkModel() const { return m_pimpl->sparkModel.get(); }
clDrawPrimitiveVBO* clSparkManager::GetSplashModel() const { return m_pimpl->splashModel.get(); }
