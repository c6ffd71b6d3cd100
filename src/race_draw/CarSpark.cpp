/*
 * Turns wall and car contacts into sparks, and for the own car also into a short flash model.
 * Update first takes the car's position and movement, then the two contact methods store each
 * contact as an offset from the car and may replay it for some frames after it ends. They feed
 * WakeSpark and WakeSplashSpark, which scale the number of sparks by strength and movement, so a
 * standing car throws none, and hand them to the pool with a static callback for their motion.
 * Draw shows the flash as Update last placed it.
 */
#include "race_draw/CarSpark.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "common/Random.h"
#include "draw/DrawObject.h"
#include "race_draw/EffectManager.h"
#include "race_draw/SparkManager.h"

namespace {

const int SPARK_MAX_LIST[9] = {0, 1, 1, 2, 2, 2, 3, 3, 3};
const int SPLASH_MAX_LIST[9] = {0, 2, 2, 3, 3, 3, 4, 4, 5};

float FramePer() {
    const clFrameRate* rate = clFrameRate::getInstance();
    return rate ? rate->getFramePer() : 1.0f;
}

clVector3f Normalised(clVector3f v) { return v.normalize(); }

int StrengthIndex(float strength) {
    const float s = strength * 10.0f;
    // Strength 0.35 gives index 3, and 0.8 or more gives 8, the last entry of both lists. Zero,
    // negative and NaN strengths give 0, which means no sparks.
    if (!(s > 0.0f)) return 0;
    return s >= 8.0f ? 8 : static_cast<int>(s);
}

// Frames of sparks after a contact ends, from its speed.
int AfterFrames(const clVector3f& velocity, int most) {
    // A speed of 400 gives v = 1.0 and n = 3.6, so 3 is returned; speeds below 280 give 0.
    const float v = (velocity * (1.0f / 60.0f) * 0.15f).calcLength();
    const float n = (v - 0.7f) * 12.0f;
    if (!(n > 0.0f)) return 0;
    return n >= static_cast<float>(most) ? most : static_cast<int>(n);
}

// The horizontal unit pair (x, z); zero stays zero.
void Side(const clVector3f& v, float& sx, float& sz) {
    sx = -v.z;
    sz = v.x;
    const float l = std::sqrt(sx * sx + sz * sz);
    if (l > 0.0f) {
        sx /= l;
        sz /= l;
    }
}

void Steer(float& vx, float& vz, float gx, float gz, bool randomWeight) {
    // The speed is taken once so that both components blend against the same length, and the
    // non-zero tests below keep s from being a zero divisor. With the fixed blend, velocity (3, 4)
    // and goal (1, 0) give (4, 2). The random blend turns by only 2 to 10% a call, drawn
    // separately for each component.
    const float s = std::sqrt(vx * vx + vz * vz);
    if (vx != 0.0f) {
        const float g = randomWeight ? Rand::GetFloat(0.02f, 0.1f) : 0.5f;
        vx = randomWeight ? (gx * g + (1.0f - g) * vx / s) * s : (gx + vx / s) * 0.5f * s;
    }
    if (vz != 0.0f) {
        const float g = randomWeight ? Rand::GetFloat(0.02f, 0.1f) : 0.5f;
        vz = randomWeight ? (gz * g + (1.0f - g) * vz / s) * s : (gz + vz / s) * 0.5f * s;
    }
}

// The horizontal direction towards the point 5 units in front of the camera.
void Goal(const clMatrix44f& cam, const clVector3f& rel, float& gx, float& gz) {
    gx = -(5.0f * cam[8] + rel.x);
    gz = -(5.0f * cam[10] + rel.z);
    const float l = std::sqrt(gx * gx + gz * gz);
    if (l > 0.0f) {
        gx /= l;
        gz /= l;
    }
}

}  // namespace

clCarSpark::clCarSpark(const clCarEffectData&, bool ownCar) : m_own(ownCar) {
    if (ownCar) m_model.reset(new clDrawObject(MODEL_FILE, false, false, false, COURSE_NONE));
}

clCarSpark::~clCarSpark() = default;

void clCarSpark::Update(const clCarEffect::stUpdateParam& param) {
    if (!clEffectManager::hasInstance()) return;
    m_position = clVector3f(param.m_matrix[12], param.m_matrix[13], param.m_matrix[14]);
    // The contact methods read m_position and m_delta, so both must be set before they run.
    m_delta = m_position - m_previous;
    UpdateWallSpark(param);
    UpdateRivalCarSpark(param);
    m_previous = m_position;
    if (!m_model) return;
    if (m_flash[0].frames >= 0) {
        // A flash put straight into slot 0 by this call is counted down at once and first shows at
        // 3; a queued one moves up at 4, because it does not age while it waits.
        --m_flash[0].frames;
        if (m_flash[0].frames < 0 && m_flash[1].frames >= 0) {
            m_flash[0] = m_flash[1];
            m_flash[1].frames = -1;
        }
    }
    if (m_flash[0].frames >= 0) {
        clMatrix44f m = m_flash[0].matrix;
        const clVector3f at = m_position + m_flash[0].offset;
        m[12] = at.x;
        m[13] = at.y;
        m[14] = at.z;
        // Size grows as the count falls: 2.7 at 3, 3.4 at 2, 4.1 at 1 and 4.8 at 0, while alpha
        // goes 1, 1, 0.5, 0.
        const float s = static_cast<float>(4 - m_flash[0].frames) * 0.7f + 2.0f;
        clMatrix44f scale;
        scale[0] = scale[5] = scale[10] = s;
        *m_model->getMatrix() = scale * m;
        m_model->alpha = m_flash[0].frames >= 2 ? 1.0f : static_cast<float>(m_flash[0].frames) * 0.5f;
    }
}

void clCarSpark::Draw() {
    if (m_model && m_flash[0].frames >= 0) m_model->draw(true, true, true);
}

void clCarSpark::UpdateWallSpark(const clCarEffect::stUpdateParam& param) {
    const ek::SInfoCarEffect& e = param.m_effect;
    stContact& w = m_wall;
    if (e.fWallSpark > 0.0f) {
        w.velocity = e.vWallSparkDir;
        w.strength = e.fWallSpark;
        w.offset = e.vWallSparkPos - m_position;
        w.frames = 1;
        if (m_own && (param.m_flags & 0x01) && m_model && m_delta.dot(m_delta) >= 2.25f) {
            // While a flash is showing, new contacts go to slot 1 and overwrite one another, so
            // just the latest is queued.
            stFlash& f = m_flash[m_flash[0].frames >= 0 ? 1 : 0];
            f.frames = 4;
            f.offset = w.offset;
            clVector3f a = -m_delta;
            a.normalize();
            a.y += static_cast<float>(Rand::Get(-100, 100)) * 0.008f;
            a.normalize();
            // Builds axes around a, which points back along the path with a random tilt: x and the
            // horizontal row (-a.z, 0, a.x) are both at right angles to it. Their length is that
            // of a's horizontal part, so a steep tilt also narrows the model.
            clVector3f x(-a.x * a.y, a.x * a.x + a.z * a.z, -a.y * a.z);
            if (param.m_matrix[8] * f.offset.z - param.m_matrix[10] * f.offset.x > 0.0f) x = -x;
            f.matrix[0] = x.x;
            f.matrix[1] = x.y;
            f.matrix[2] = x.z;
            f.matrix[4] = a.x;
            f.matrix[5] = a.y;
            f.matrix[6] = a.z;
            f.matrix[8] = -a.z;
            f.matrix[9] = 0.0f;
            f.matrix[10] = a.x;
        }
    } else {
        // After the contact ends, the stored values are replayed. A count of 3 gives two more
        // frames of sparks, since the update that brings it to 0 returns.
        if (w.frames <= 0) return;
        if (--w.frames <= 0) return;
    }
    // The factors come to -0.0025, so a reported speed of 400 gives D = 1 and the throw points
    // against the reported direction.
    const clVector3f v = w.velocity * (1.0f / 60.0f) * 0.3f * -0.5f;
    const float D = v.calcLength();
    const clVector3f back = Normalised(-m_delta);
    // A contact without speed throws along the car's path alone.
    const clVector3f along = D > 0.0f ? v * (1.0f / D) : clVector3f();
    const clVector3f dir = Normalised(back * 0.3f + along * 0.7f);
    WakeSpark(param, {w.strength, m_position + w.offset, dir * D, 1, 1, 1, 0.13333334f * D, 1, 1});
    WakeSplashSpark(param, {w.strength, m_position + w.offset, -m_delta, 1, 1, 1, D * 0.011111111f, 1, 1});
    // Set last, and only while the contact lasts, so a replay does not restart its own tail.
    if (e.fWallSpark > 0.0f) w.frames = AfterFrames(w.velocity, 8);
}

void clCarSpark::UpdateRivalCarSpark(const clCarEffect::stUpdateParam& param) {
    const ek::SInfoCarEffect& e = param.m_effect;
    stContact& c = m_car;
    if (e.fCarSpark > 0.0f) {
        c.velocity = e.vCarSparkDir;
        c.strength = e.fCarSpark;
        c.offset = e.vCarSparkPos - m_position;
        c.frames = 1;
    } else {
        if (c.frames <= 0) return;
        if (--c.frames <= 0) return;
    }
    const clVector3f v = c.velocity * (1.0f / 60.0f) * 0.3f * -0.5f;
    const float B = std::min(3.0f * v.calcLength(), 500.0f);
    const clVector3f back = Normalised(-m_delta);
    clVector3f n = Normalised(v);
    const float G = back.dot(n);
    // A throw that points forwards along the car's path is flipped so that the sparks go to the
    // rear; its vertical part keeps its sign.
    if (G < 0.0f) {
        n.x = -n.x;
        n.z = -n.z;
    }
    const clVector3f vel = Normalised(n) * B;
    // Only throws within about 51 degrees of the line of travel make sparks. Returning here during
    // a contact leaves frames at 1, so a glancing one has no tail.
    if (std::fabs(G) <= 0.63f) return;
    WakeSpark(param, {c.strength, m_position + c.offset, vel, 0.25f, 0.85f, 1, 0.05f, 0.25f, 0});
    if (e.fCarSpark > 0.0f) {
        WakeSplashSpark(param,
                        {c.strength, m_position + c.offset, m_delta * -1.05f, 0.8f, 0.8f, 0.8f, n.calcLength() / 85.0f, 0, 1});
        c.frames = AfterFrames(c.velocity, 4);
    }
}

void clCarSpark::WakeSpark(const clCarEffect::stUpdateParam&, const stWakeParam& p) {
    clEffectManager* hub = clEffectManager::getInstance();
    clSparkManager* pool = hub ? hub->GetSparkManager() : nullptr;
    if (!pool) return;
    const float r = p.velocity.calcLength();
    float sx, sz;
    Side(p.velocity, sx, sz);
    const float mv = std::min(0.5f * m_delta.calcLength(), 1.0f);
    // Half the movement, capped at 1, scales the count, and the fraction is dropped: strength 0.35
    // with 1 unit moved gives 2 * 0.5 = 1 spark.
    const int E = static_cast<int>(static_cast<float>(SPARK_MAX_LIST[StrengthIndex(p.strength)]) * mv);
    for (int k = 0; k < E; ++k) {
        const int H = Rand::Get(0, 65535), I = Rand::Get(0, 1000), J = Rand::Get(0, 1000), Y = Rand::Get(-1000, 1000);
        clSparkManager::stObject s;
        // Spreads the sparks back over this frame's path, so a fast car leaves a line and not a
        // clump: three of them sit at 0, 1/3 and 2/3.
        s.position = p.position - m_delta * (static_cast<float>(k) / static_cast<float>(E));
        s.position.y += p.jitter * 0.03f * static_cast<float>((H % 150) - 100);
        const float kick = static_cast<float>((H % 200) - 100) * p.kick * 0.09f * std::max(r, 0.8f) + 0.1f;
        const float spread = 0.0001f * r * 10.0f * p.side * static_cast<float>(Y);
        s.velocity.x = (sx * spread + p.velocity.x * (1.0f - 0.5f * mv)) * (1.0f + 0.8f * static_cast<float>(I) / 1000.0f);
        s.velocity.y = (kick * mv + p.velocity.y * (1.0f - 0.5f * mv)) *
                       (1.0f + 0.8f * static_cast<float>(H % 1000) / 1000.0f);
        s.velocity.z = (sz * spread + p.velocity.z * (1.0f - 0.5f * mv)) * (1.0f + 0.8f * static_cast<float>(J) / 1000.0f);
        const float q = std::min(std::max(static_cast<float>(Rand::Get(0, 1400)) * 0.001f, 0.2f), 1.4f);
        const float u = (s.velocity.calcLength() + r) * (2.0f / 3.0f);
        s.scale = clVector3f(q * 0.2f * std::max(0.65f * u, 0.0f) * p.width, std::min(u * q, 3.0f) * p.length, p.depth);
        s.color = clColor4f(1, 1, 1, 1);
        s.directionWeight = mv * mv;
        s.direction = Normalised(s.velocity * (1.0f - mv) + p.velocity * mv);
        s.groundHeight = m_position.y;
        s.callback = &clCarSpark::UpdateSpark;
        pool->AddObject(s);
    }
}

void clCarSpark::WakeSplashSpark(const clCarEffect::stUpdateParam&, const stWakeSplashParam& p) {
    clEffectManager* hub = clEffectManager::getInstance();
    clSparkManager* pool = hub ? hub->GetSparkManager() : nullptr;
    if (!pool) return;
    const clMatrix44f& cam = hub->GetHostCameraMatrix();
    const clVector3f eye(cam[12], cam[13], cam[14]);
    const float fx = cam[8], fz = cam[10];
    const float A = p.velocity.calcLength();
    float sx, sz;
    Side(p.velocity, sx, sz);
    float nfx = fx, nfz = fz;
    {
        const float l = std::sqrt(nfx * nfx + nfz * nfz);
        if (l > 0.0f) {
            nfx /= l;
            nfz /= l;
        }
    }
    float K = m_position.x - eye.x, L = m_position.z - eye.z;
    {
        const float l = std::sqrt(K * K + L * L);
        if (l > 0.0f) {
            K /= l;
            L /= l;
        }
    }
    // The cross product tells on which side of the view direction the car lies, and flips the
    // sideways push to match.
    const float side = nfx * L - nfz * K > 0.0f ? -p.side : p.side;
    const float d = m_delta.calcLength();
    const int N = static_cast<int>(static_cast<float>(SPLASH_MAX_LIST[StrengthIndex(p.strength)]) * 2.0f *
                                   std::min(0.1f * d, 1.0f));
    const float m = std::min(0.5f * d, 1.0f);
    for (int k = 0; k < N; ++k) {
        const int O = Rand::Get(0, 65535), V = Rand::Get(-1000, 1000);
        clSparkManager::stSplashObject s;
        s.position = p.position - m_delta * (static_cast<float>(k) / static_cast<float>(N));
        s.position.y += static_cast<float>((O % 150) - 100) * 0.03f;
        const float kick = std::min(
            std::max(static_cast<float>(O % 100) * p.kick * 0.1f * std::min(std::max(A, 1.0f), 8.5f) + 0.1f, -1.0f), 10.0f);
        // With the random sideways part at zero, u is -0.94 times the throw, so 1.2 * u plus the
        // throw leaves -0.128 of it, and the factor 8 below makes that about -1.02. As the callers
        // pass the car's movement reversed, the spark then travels roughly along with the car.
        clVector3f u(sx * static_cast<float>(V) * 0.0001f * A * 0.35f - 0.94f * p.velocity.x, -0.94f * p.velocity.y,
                     sz * static_cast<float>(V) * 0.0001f * A * 0.35f - 0.94f * p.velocity.z);
        const float Lu = u.calcLength();
        const float keep = std::min(Lu, A);
        if (Lu > 0.0f) u *= keep / Lu;
        const float lift = A > 0.0f ? kick * m * keep / A : 0.0f;
        s.velocity = clVector3f(1.2f * u.x + p.velocity.x, 1.2f * (u.y + 0.01f + lift) + p.velocity.y,
                                1.2f * u.z + p.velocity.z);
        const float g = Rand::GetFloat(-0.2f, 1.0f);
        s.velocity.x += sx * g * 0.8f * side;
        s.velocity.z += sz * g * 0.8f * side;
        const float h = Rand::GetFloat(0.7f, 1.0f);
        s.velocity.x *= 8.0f * h;
        s.velocity.z *= 8.0f * h;
        s.velocity.y *= 3.0f * h;
        if (s.velocity.y > 1.0f) s.velocity.y -= 1.0f;
        const float t = std::min(std::max(static_cast<float>(Rand::Get(0, 1400)) * 0.001f, 0.2f), 0.9f) *
                        std::max((s.velocity.calcLength() + A) / 3.0f, 1.0f);
        s.scale = clVector3f(p.width, p.length, p.depth) * (0.25f * t);
        s.color = clColor4f(0, 0, 0, 0);
        // Kept relative to the camera, along with the camera's heading in splashAngle, because
        // UpdateSplashSpark rebuilds the world position from these two.
        s.splashPosition = s.position - eye;
        float gx, gz;
        Goal(cam, s.splashPosition, gx, gz);
        Steer(s.velocity.x, s.velocity.z, gx, gz, false);
        s.splashAngle = std::atan2(fx, fz);
        s.callback = &clCarSpark::UpdateSplashSpark;
        pool->AddSplashObject(s);
    }
}

void clCarSpark::UpdateSpark(stParticleObject* p) {
    clSparkManager::stObject& s = *static_cast<clSparkManager::stObject*>(p);
    const float f = FramePer();
    const float c = static_cast<float>(s.age) * f;
    if (c >= 30.0f) s.age = -1;
    s.velocity.y -= 0.01f * f;
    if (c > 1.0f) {
        s.position += s.velocity * f;
        if (s.position.y < s.groundHeight - 7.0f) s.age = -1;
    }
}

void clCarSpark::UpdateSplashSpark(stParticleObject* p) {
    clSparkManager::stSplashObject& s = *static_cast<clSparkManager::stSplashObject*>(p);
    const float f = FramePer();
    const float c = static_cast<float>(s.age) * f;
    if (c >= 90.0f) s.age = -1;
    const float vy = s.velocity.y - 0.02f * f;
    // Drag comes in three phases. With a frame factor of 1, the last one scales horizontal speed
    // by 0.998 to 1.002 and adds up to 0.05 either way, so the sparks waver instead of simply
    // slowing.
    if (c < 5.0f) {
        s.velocity.x *= 0.998f / f;
        s.velocity.z *= 0.998f / f;
        s.velocity.y = vy * 0.998f / f;
    } else if (c < 30.0f) {
        s.velocity.y = vy * 0.9945f / f;
        s.velocity.x *= Rand::GetFloat(0.99f, 0.999f) / f;
        s.velocity.z *= Rand::GetFloat(0.99f, 0.999f) / f;
        s.color.g -= 0.01f;
        s.color.b -= 0.02f;
    } else {
        s.velocity.y = vy * Rand::GetFloat(0.996f, 0.998f) / f;
        s.velocity.x *= Rand::GetFloat(0.998f, 1.002f) / f;
        s.velocity.z *= Rand::GetFloat(0.998f, 1.002f) / f;
        s.velocity.x += Rand::GetFloat(-0.05f, 0.05f) / f;
        s.velocity.z += Rand::GetFloat(-0.05f, 0.05f) / f;
        s.color.g -= 0.003f;
        s.color.b -= 0.007f;
    }
    clEffectManager* hub = clEffectManager::getInstance();
    if (!hub) {
        if (c > 1.0f) s.position += s.velocity * f;
        return;
    }
    const clMatrix44f& cam = hub->GetHostCameraMatrix();
    float gx, gz;
    Goal(cam, s.splashPosition, gx, gz);
    Steer(s.velocity.x, s.velocity.z, gx, gz, true);
    if (c > 1.0f) {
        s.splashPosition += s.velocity * f;
        // Turns the stored offset by the camera's change of heading since the spark was made and
        // adds the camera's position, so the sparks are carried along with the view. With no turn,
        // position is simply splashPosition plus the camera position.
        const float a = std::atan2(cam[8], cam[10]) - s.splashAngle;
        const float ca = std::cos(a), sa = std::sin(a);
        const clVector3f& q = s.splashPosition;
        s.position = clVector3f(ca * q.x + sa * q.z + cam[12], q.y + cam[13], -sa * q.x + ca * q.z + cam[14]);
    }
}
