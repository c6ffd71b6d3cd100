/*
 * Builds small effect images in memory, starts particles from them and checks how their
 * translation, scale and rotation tracks move. A particle description becomes an image, the image
 * goes to initialize, and the tests then read the particle's members directly. exec advances the
 * tracks by a time step, while getLoaclMatrix combines their current values with a parent matrix;
 * initialize has to come before both.
 */
#include "particle/XclTrack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "XclFixtures.h"
#include "XclImage.h"
#include "particle/Particle.h"

namespace {
using namespace nsTestXcl;

stXclbDesc OneParticle(const stXclbParticle& p) {
    stXclbDesc d;
    d.emitters.push_back(Emitter());
    d.particles.push_back(p);
    return d;
}

// The image is declared first, so it is built before the particle and destroyed after it.
struct stRun {
    explicit stRun(const stXclbParticle& p) : img(OneParticle(p)) {
        particle.initialize(img.particles(), 64, 64, img.h());
    }
    stImage img;
    clParticle particle;
};

TEST(XclTrack, KeysAreTakenOneAStepAtTheirTime) {
    stXclbParticle p = Particle(2.0f);
    p.translation.mode = 1;
    // Key times are percentages of the life: 50 of 2 s is 1 s. Rising from 0 to 10 in that second
    // gives 1.25 for a step of 0.125 s.
    p.translation.keys = {{0, {0, 0, 0}}, {50, {10, 0, 0}}, {100, {0, 0, 0}}};
    stRun r(p);
    for (int k = 1; k <= 8; ++k) {
        r.particle.exec(0.125f);
        EXPECT_FLOAT_EQ(r.particle.m_Transfer.value.x, 1.25f * static_cast<float>(k)) << "rising, step " << k;
    }
    EXPECT_EQ(r.particle.m_KeyIndex[0], 0);
    // Keys are looked up before the step is added. The eighth step began at 0.875 s and kept key
    // 0; this one begins at 1 s, takes key 1 and moves from 10 to 8.75.
    r.particle.exec(0.125f);  // A = 1.0: the second key, then falling at 10 per second
    EXPECT_EQ(r.particle.m_KeyIndex[0], 1);
    EXPECT_FLOAT_EQ(r.particle.m_Transfer.velocity.x, -10.0f);
    EXPECT_FLOAT_EQ(r.particle.m_Transfer.value.x, 8.75f);
    // On the last key the rate is 0.
    stXCLTransform t;
    r.particle.changeTransformKeyFrame(XclArray<stXCLKeyFrameTransform>(r.img.h(), r.img.particles()->translation.keys),
                                       2, t, 3);
    EXPECT_EQ(t.velocity, xclVector3(0, 0, 0));

    // A step of 1.5 s across keys at 0.5 s and 1 s takes only the first.
    p = Particle(4.0f);
    p.translation.mode = 1;
    p.translation.keys = {{0, {0, 0, 0}}, {12, {1, 0, 0}}, {25, {2, 0, 0}}};
    p.translation.keys[1].time = 12;
    stRun slow(p);
    slow.particle.m_Life = 4.0f;
    // Keys 12 and 25 of a 4 s life fall at 0.48 s and 1 s. The steps begin at 0, 1.5 and 3 s: at
    // 1.5 s both keys are due but just key 1 is taken, and key 2 follows on the third step.
    for (int want : {0, 1, 2}) {
        slow.particle.exec(1.5f);
        EXPECT_EQ(slow.particle.m_KeyIndex[0], want);
    }
}

TEST(XclTrack, RandomDrawsStayInTheirRange) {
    stXclbParticle p = Particle();
    p.translation.valueBase = {1, 2, 3};  // range 0: exactly the base
    p.scale.valueUniform = true;
    p.scale.valueBase = {4, 0, 0};
    // The range is a full width centred on the base: 4 with range 2 gives 3 up to 5. With the
    // uniform flag y and z take the x draw and ignore their own base of 0.
    p.scale.valueRange = {2, 0, 0};
    p.rotation.mode = 2;
    p.rotation.bounds[0].base = {10, 10, 10};
    p.rotation.bounds[0].min = {-1, -1, -1};
    p.rotation.bounds[0].max = {1, 1, 1};
    for (int i = 0; i < 50; ++i) {
        stRun r(p);
        EXPECT_EQ(r.particle.m_Transfer.value, xclVector3(1, 2, 3));
        const xclVector3& s = r.particle.m_Scale.value;
        EXPECT_TRUE(s.x == s.y && s.y == s.z && s.x >= 3.0f && s.x < 5.0f) << s.x << " " << s.y << " " << s.z;
        const xclVector3& a = r.particle.m_Rotate.value;
        EXPECT_TRUE(a.x >= 9 && a.x < 11 && a.z >= 9 && a.z < 11);
    }
}

TEST(XclTrack, LocalMatrixAndParentTerms) {
    {
        SCOPED_TRACE("a scale component of 0 scales by 1");
        stXclbParticle p = Particle();
        p.scale.valueBase = {0, 2, 0};
        stRun r(p);
        xclMatrix m;
        r.particle.getLoaclMatrix(m, xclMatrix());
        EXPECT_EQ(m[0], 1.0f);
        EXPECT_EQ(m[5], 2.0f);
        EXPECT_EQ(m[10], 1.0f);
        EXPECT_EQ(r.particle.m_Scale.value.x, 0.0f);
    }
    for (bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "follow: the parent's position now" : "no follow: the parent's position at the start");
        stXclbParticle p = Particle();
        p.translation.valueBase = {1, 0, 0};
        p.translation.follow = follow;
        stRun r(p);
        xclMatrix parent, m;
        parent.translate(xclVector3(10, 0, 0));
        r.particle.getLoaclMatrix(m, parent);
        EXPECT_EQ(m[12], 11.0f);
        // translate sets the position and does not add to it, so a following particle gets 1 + 20.
        // Without follow, the 10 seen by the first getLoaclMatrix call is kept.
        parent.translate(xclVector3(20, 0, 0));
        r.particle.getLoaclMatrix(m, parent);
        EXPECT_EQ(m[12], follow ? 21.0f : 11.0f);
    }
    {
        SCOPED_TRACE("the rotation taken from a parent scaled by 2 is its pure rotation");
        stXclbParticle p = Particle();
        p.rotation.inherit = true;
        stRun r(p);
        xclMatrix parent, rot, m;
        parent.scale(xclVector3(2, 2, 2)).rotateZ(0.5f);
        rot.rotateZ(0.5f);
        r.particle.getLoaclMatrix(m, parent);
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(m[i], rot[i], 1e-6f) << i;
    }
    {
        SCOPED_TRACE("a parent row of length 0 leaves its elements unscaled");
        stXclbParticle p = Particle();
        p.rotation.inherit = true;
        stRun r(p);
        xclMatrix parent, m;
        // Dividing the x row by its length of 0 would give values that are not finite; the y row
        // of length 3 is still brought to 1.
        parent.scale(xclVector3(0, 3, 1));
        r.particle.getLoaclMatrix(m, parent);
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(m[i])) << i;
        EXPECT_EQ(m[5], 1.0f);
    }
}

TEST(XclTrack, EmptyKeyArraysLeaveTheTrack) {
    stXclbDesc d;
    d.emitters.push_back(Emitter());
    stXclbParticle first = Particle();
    first.translation.valueBase = {5, 6, 7};
    first.rotation.valueBase = {8, 9, 10};
    d.particles.push_back(first);
    stXclbParticle keyed = Particle();
    keyed.translation.mode = 1;  // no keys
    keyed.rotation.mode = 3;     // no axis keys
    keyed.rotation.axis[1] = {{0, 45}};
    d.particles.push_back(keyed);
    stImage img(d);
    clParticle p;
    p.initialize(&img.particles()[0], 64, 64, img.h());
    p.cleanup();
    // The values of the first run survive cleanup. Without keys the translation keeps them; in the
    // rotation just axis 1 has a key, so y alone becomes 45.
    p.initialize(&img.particles()[1], 64, 64, img.h());
    EXPECT_EQ(p.m_Transfer.value, xclVector3(5, 6, 7));
    EXPECT_EQ(p.m_Rotate.value, xclVector3(8, 45, 10));
    p.exec(0.1f);
    EXPECT_EQ(p.m_Transfer.value, xclVector3(5, 6, 7));
}

}  // namespace
