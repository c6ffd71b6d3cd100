/*
 * Starts single particles straight from their file records and steps them by fixed times, checking
 * colour, texture corners, acceleration and draw parameters. With wraps the records in a file
 * description, stImage writes it and fixes up the bytes, and initialize takes a record together
 * with the header of its image. The image stays in scope for as long as its particles run. No
 * emitter is run here, so ages and delays advance solely through the exec calls.
 */
#include "particle/Particle.h"

#include <gtest/gtest.h>

#include <vector>

#include "XclFixtures.h"
#include "XclImage.h"

namespace {
using namespace nsTestXcl;

stXclbDesc With(const std::vector<stXclbParticle>& particles) {
    stXclbDesc d;
    d.emitters.push_back(Emitter());
    d.particles = particles;
    return d;
}

// Gives a particle a colour table of its own. The particle gets a raw pointer into the vector, so
// colours is declared before p: it exists first, is destroyed last and must not be resized.
struct stOwn {
    std::vector<xclColor> colours = std::vector<xclColor>(16);
    clParticle p;
    stOwn() { p.setColorTable(colours.data(), 16); }
};

// Corner 0 is the start (u0, v0) and corner 3 the end (u1, v1); corner 1 shares the end u and
// corner 2 the end v.
void ExpectCorners(const clParticle& p, float u0, float v0, float u1, float v1, const char* what) {
    EXPECT_FLOAT_EQ(p.m_TexCoord[0].x, u0) << what;
    EXPECT_FLOAT_EQ(p.m_TexCoord[0].y, v0) << what;
    EXPECT_FLOAT_EQ(p.m_TexCoord[3].x, u1) << what;
    EXPECT_FLOAT_EQ(p.m_TexCoord[3].y, v1) << what;
    EXPECT_FLOAT_EQ(p.m_TexCoord[1].x, u1) << what;
    EXPECT_FLOAT_EQ(p.m_TexCoord[2].y, v1) << what;
}

TEST(Particle, ColourFollowsItsKeys) {
    stXclbParticle p = Particle(1.0f);
    p.colorKeys = {Key(0, 255, 255, 0, 0), Key(100, 0, 255, 0, 0)};
    stImage img(With({p}));
    stOwn o;
    o.p.initialize(img.particles(), 64, 64, img.h());
    EXPECT_EQ(o.p.m_PackedColor, 0xFFFF0000u);  // the first key's colour from the start
    // With a life of 1 s the steps reach ages 0.3, 0.6, 0.9 and 1.2. Alpha is 1 - age, and past
    // the last key it holds 0 instead of going negative.
    for (float want : {0.7f, 0.4f, 0.1f, 0.0f}) {
        o.p.exec(0.3f);
        EXPECT_NEAR(o.p.m_Color.a, want, 1e-5f);
    }
    EXPECT_EQ(o.p.m_PackedColor >> 24, 0u);
    EXPECT_EQ(o.p.m_PackedColor & 0xFFFFFFu, 0xFF0000u);

    p.colorKeys = {Key(0, 250, 250, 250, 250)};
    // Alpha and red may gain up to 10 on top of 250, so a sum could reach 260; it has to stop at
    // 255, which is 1.0 in m_Color.
    p.colorKeys[0].range[0] = p.colorKeys[0].range[1] = 10;
    stImage bright(With({p}));
    for (int i = 0; i < 40; ++i) {
        stOwn c;
        c.p.initialize(bright.particles(), 64, 64, bright.h());
        EXPECT_GE(c.p.m_Color.r, 250.0f / 255 - 1e-6f);
        EXPECT_LE(c.p.m_Color.r, 1.0f);
        EXPECT_LE(c.colours[0].a, 255.0f);
    }
}

TEST(Particle, ParticlesOfDifferentRecordsKeepTheirOwnColours) {
    stXclbParticle red = Particle(1.0f), blue = Particle(1.0f);
    red.colorKeys = {Key(0, 255, 255, 0, 0), Key(50, 255, 0, 255, 0)};
    blue.colorKeys = {Key(0, 255, 0, 0, 255), Key(50, 255, 255, 255, 255)};
    stImage img(With({red, blue}));
    stOwn a, b;
    a.p.initialize(&img.particles()[0], 64, 64, img.h());
    // Started after a, so a colour table shared by both would now hold the blue record's keys.
    b.p.initialize(&img.particles()[1], 64, 64, img.h());
    for (int i = 0; i < 7; ++i) a.p.exec(0.1f);  // past its second key
    a.p.exec(0.1f);
    EXPECT_EQ(a.p.m_ColorKeyIndex, 1);
    EXPECT_EQ(a.p.m_PackedColor, 0xFF00FF00u);  // its own green, not the blue record's white
}

TEST(Particle, AReusedObjectStartsClean) {
    stXclbParticle anim = Particle(1.0f);
    anim.textureMode = 2;
    anim.textureWidth = 64;
    anim.textureHeight = 32;
    anim.animKeys = {{0, 32, 0, 32, 32}};
    anim.translation.mode = 1;
    anim.translation.keys = {{0, {0, 0, 0}}, {100, {1, 0, 0}}};
    stXclbParticle fixed = Particle(1.0f);
    fixed.colorKeys = {Key(0, 255, 0, 255, 0)};
    fixed.translation.accelBase = {0, -9, 0};
    // Keeps the acceleration of -9 copied from fixed, so the zero expected at the end shows that
    // mode 1 ignores it.
    stXclbParticle keyed = fixed;
    keyed.colorKeys.clear();
    keyed.translation.mode = 1;
    keyed.translation.keys = {{0, {0, 0, 0}}};
    stImage img(With({anim, fixed, keyed}));
    stOwn o;
    o.p.initialize(&img.particles()[0], 64, 32, img.h());
    // The key's rectangle starts at x 32 and is 32 wide: 32 / 64 = 0.5 to 64 / 64 = 1.
    ExpectCorners(o.p, 0.5f, 0, 1, 1, "animation key 0");
    o.p.exec(0.1f);
    o.p.cleanup();
    o.p.initialize(&img.particles()[1], 64, 64, img.h());
    ExpectCorners(o.p, 0, 0, 1, 1, "mode 0: the whole texture");
    EXPECT_EQ(o.p.m_PackedColor, 0xFF00FF00u);
    EXPECT_EQ(o.p.m_Transfer.acceleration, xclVector3(0, -9, 0));
    o.p.cleanup();
    o.p.initialize(&img.particles()[2], 64, 64, img.h());
    EXPECT_EQ(o.p.m_PackedColor, 0xFFFFFFFFu);  // no keys: opaque white
    EXPECT_EQ(o.p.m_Transfer.acceleration, xclVector3(0, 0, 0));  // keys set no pull
}

TEST(Particle, TextureScrollsAndSteps) {
    stXclbParticle s = Particle(10.0f);
    s.textureMode = 1;
    s.textureWidth = 128;
    s.textureHeight = 32;
    s.scrollSpeedX = 64;
    stXclbParticle a = Particle(2.0f);
    a.textureMode = 2;
    a.animKeys = {{0, 0, 0, 32, 32}, {50, 32, 0, 32, 32}};
    stXclbParticle tiny = Particle(1.0f);
    tiny.textureMode = 1;
    tiny.textureWidth = 0;  // a size below 1 counts as 1
    stImage img(With({s, a, tiny}));
    clParticle p;
    p.initialize(&img.particles()[0], 128, 32, img.h());
    for (int i = 0; i < 4; ++i) p.exec(0.25f);
    // 64 texels a second for 4 * 0.25 s over a width of 128 give 0.5; the right edge runs on to
    // 1.5 and is not wrapped.
    EXPECT_FLOAT_EQ(p.m_TexCoord[0].x, 0.5f);
    EXPECT_FLOAT_EQ(p.m_TexCoord[1].x, 1.5f);
    EXPECT_FLOAT_EQ(p.m_TexCoord[3].y, 1.0f);

    clParticle q;
    q.initialize(&img.particles()[1], 64, 32, img.h());
    ExpectCorners(q, 0, 0, 0.5f, 1, "before half the life");
    // The second key, at 50 percent of 2 s, is due at 1.0 s. The fourth step still picks its key
    // at 0.75 s, so the fifth is the first to show it.
    for (int i = 0; i < 4; ++i) q.exec(0.25f);
    ExpectCorners(q, 0, 0, 0.5f, 1, "A = 0.75 before this step's advance");
    q.exec(0.25f);
    ExpectCorners(q, 0.5f, 0, 1, 1, "from A = 1.0 on");

    clParticle t;
    // As unsigned, -4 becomes 4294967292; neither that nor a width of 0 may give an infinite or
    // undefined coordinate.
    t.initialize(&img.particles()[2], 0, static_cast<unsigned>(-4), img.h());
    t.exec(0.1f);
    for (const clVector2f& c : t.m_TexCoord) EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

TEST(Particle, WaitsThenHandsItsStateToTheRenderer) {
    stXclbParticle p = Particle(5.0f);
    p.delay = 0.2f;
    p.translation.valueBase = {1, 2, 3};
    p.translation.velocityBase = {1, 0, 0};
    p.scale.valueBase = {2, 2, 2};
    p.rotation.valueBase = {0, 90, 0};
    stImage img(With({p}));
    clParticle c;
    c.initialize(img.particles(), 64, 64, img.h());
    c.exec(0.1f);
    c.exec(0.1f);
    EXPECT_EQ(c.getState(), clParticle::STATE_WAIT);
    stXCLParticleDrawParam d{};
    c.getDrawParam(d);
    EXPECT_EQ(d.position, xclVector3(1, 2, 3));
    EXPECT_EQ(d.scale, xclVector3(2, 2, 2));
    EXPECT_EQ(d.rotation, xclVector3(0, 90, 0));
    EXPECT_EQ(d.color, 0xFFFFFFFFu);
    // Two steps used up the delay without leaving the wait state. This third one activates the
    // particle and already moves it: 1 + 1 * 0.1 = 1.1.
    c.exec(0.1f);
    EXPECT_EQ(c.getState(), clParticle::STATE_ACTIVE);
    c.getDrawParam(d);
    EXPECT_FLOAT_EQ(d.position.x, 1.1f);
    EXPECT_EQ(d.color, 0xFFFFFFFFu);  // without keys it stays white once packed
}

}  // namespace
