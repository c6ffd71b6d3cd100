/*
 * Checks the effect file reader against mkdata's writer. A description is written to bytes and
 * copied into a mutable vector, XCL_SetupBinaryFileData checks and fixes up that copy, and
 * XclEmitters, XclParticles and XclArray then find the records through offsets from the image
 * start. Damaged images go through the same call directly and again through clEffect, which loads
 * them from a temporary folder, and both ways must report the same code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "XclFixtures.h"
#include "file/FileManager.h"
#include "particle/Effect.h"
#include "particle/XclBinary.h"
#include "support/TestSupport.h"

namespace {
using namespace nsTestXcl;

// The copy gives the fix-up writable bytes of its own.
std::vector<unsigned char> Image(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

// The returned header points into image, so the vector must outlive it and must not be resized. A
// failed check is reported and the test goes on, because the ASSERT macros cannot be used in a
// function that returns a value.
const stXCLBinaryData* FixedUp(std::vector<unsigned char>& image) {
    EXPECT_EQ(XCL_SetupBinaryFileData(image.data(), static_cast<unsigned>(image.size())), 0);
    return reinterpret_cast<const stXCLBinaryData*>(image.data());
}

TEST(XclbFixUp, SlotsAreOffsetsFromTheImageStart) {
    std::vector<unsigned char> empty = Image(GoldenEmpty());
    ASSERT_EQ(empty.size(), 16u);
    const stXCLBinaryData* h = FixedUp(empty);
    // With no records, both arrays begin right after the 16-byte header, which is also the end of
    // the file.
    EXPECT_EQ(h->emitters, 16u);
    EXPECT_EQ(h->particles, 16u);

    std::vector<unsigned char> oneKey = Image(GoldenOneKey());
    h = FixedUp(oneKey);
    // One emitter record of 1152 bytes follows the header: 16 + 1152 = 1168. One particle record
    // of 1588 bytes then puts the colour keys at 1168 + 1588 = 2756.
    EXPECT_EQ(h->particles, 1168u);
    EXPECT_EQ(XclParticles(h)[0].colorKeys, 2756u);
    EXPECT_EQ(XclEmitters(h)[0].particleList, 1168u);  // an empty array points where the next starts

    stXclbDesc d;
    stXclbEmitter e = Emitter();
    e.timings = {{0, 1}, {10, 1}};
    e.translation.keys.resize(1);
    d.emitters.push_back(e);
    d.particles.push_back(Particle());
    std::vector<unsigned char> keyed = Image(WriteXclb(d));
    h = FixedUp(keyed);
    // An emitter's arrays follow the emitter records in a fixed order: two timings of 8 bytes lead
    // from 1168 to 1184, one translation key of 16 to 1200, and one list entry of 4 to 1204, where
    // the particles begin.
    EXPECT_EQ(XclEmitters(h)[0].timings, 1168u);
    EXPECT_EQ(XclEmitters(h)[0].translation.keys, 1184u);
    EXPECT_EQ(XclEmitters(h)[0].particleList, 1200u);
    EXPECT_EQ(h->particles, 1204u);
}

TEST(XclbFixUp, ASecondRunChangesNothing) {
    for (const std::string& bytes : {GoldenEmpty(), GoldenOneKey(), GoldenMode0(), GoldenMode1()}) {
        std::vector<unsigned char> once = Image(bytes);
        FixedUp(once);
        // Copied after the first run, so that result is kept for comparison while the second run
        // works on its own bytes.
        std::vector<unsigned char> twice = once;
        FixedUp(twice);
        EXPECT_EQ(once, twice);
    }
}

// Fields get values that mostly differ from their neighbours' and from the defaults, so a field
// written to the wrong place or left out shows up when it is read back. A new field in the format
// needs a line in both halves of the test.
TEST(XclbWriter, EveryFieldReadsBack) {
    stXclbDesc d;
    stXclbEmitter e;
    e.delay = 0.25f;
    e.lifeOffset = 0.5f;
    e.lifeMin = 1.5f;
    e.lifeMax = 2.5f;
    e.repeatCount = 3;
    e.loop = e.noWait = true;
    e.emitMode = 1;
    e.eventCount = 7;
    e.eventJitter = 12.5f;
    e.randomEventCount = true;
    e.eventCountBound = 9;
    e.shotCount = 11;
    e.shotCountBound = 13;
    e.randomShotCount = true;
    e.timings = {{5, 6}};
    e.translation.mode = 2;
    e.translation.follow = true;
    e.translation.valueBase = {1, 2, 3};
    e.translation.accelRange = {4, 5, 6};
    // The writer numbers the bounds while the reader names them: index 1 comes back as
    // bounds.velocity, and index 2, used for the particle's rotation below, as bounds.accel.
    e.translation.bounds[1].uniform = true;
    e.translation.bounds[1].max = {7, 8, 9};
    e.translation.keys = {{40, {1, 1, 1}}};
    e.rotation.mode = 3;
    e.rotation.inherit = e.rotation.valueUniform = true;
    e.rotation.valueRange = {10, 11, 12};
    e.rotation.axis[1] = {{30, 2.5f}};
    e.scale.mode = 0;
    e.scale.inheritOnce = e.scale.accelUniform = true;
    e.scale.velocityBase = {13, 14, 15};
    e.childCount = 2;
    e.emitChildren = true;
    e.emitParticles = false;
    e.particleList = {0, 0};
    e.batchKey = "key";
    d.emitters.push_back(e);
    stXclbParticle p;
    p.drawKind = 3;
    p.delay = 0.125f;
    p.pivotX = 0.25f;
    p.pivotY = 0.75f;
    p.rotation.velocityUniform = true;
    p.rotation.bounds[2].base = {16, 17, 18};
    p.scale.axis[2] = {{0, 1}, {100, 2}};
    p.blendMode = 4;
    p.colorKeys = {Key(50, 1, 2, 3, 4)};
    p.colorKeys[0].range[3] = 5;
    p.textureName = "tex.dds";
    p.textureMode = 1;
    p.scrollStartX = 19;
    p.scrollStartY = 20;
    p.textureWidth = 21;
    p.textureHeight = 22;
    p.scrollSpeedX = 23;
    p.scrollSpeedY = 24;
    p.animKeys = {{60, 25, 26, 27, 28}};
    d.particles.push_back(p);

    std::vector<unsigned char> image = Image(WriteXclb(d));
    const stXCLBinaryData* h = FixedUp(image);
    // Counts are asserted before anything is indexed, since reading a record that is not there
    // would run past the image.
    ASSERT_EQ(h->emitterCount, 1u);
    ASSERT_EQ(h->particleCount, 1u);
    const stXCLEmitterLoadParam& re = XclEmitters(h)[0];
    // Floats are compared exactly: the values chosen, such as 0.25 and 12.5, have exact binary
    // forms, and the file must carry them unchanged.
    EXPECT_EQ(re.delay, 0.25f);
    EXPECT_EQ(re.lifeOffset, 0.5f);
    EXPECT_EQ(re.lifeMin, 1.5f);
    EXPECT_EQ(re.lifeMax, 2.5f);
    EXPECT_EQ(re.repeatCount, 3);
    EXPECT_TRUE(re.loop && re.noWait);
    EXPECT_EQ(re.emitMode, 1);
    EXPECT_EQ(re.eventCount, 7);
    EXPECT_EQ(re.eventJitter, 12.5f);
    EXPECT_TRUE(re.randomEventCount);
    EXPECT_EQ(re.eventCountBound, 9);
    EXPECT_EQ(re.shotCount, 11);
    EXPECT_EQ(re.shotCountBound, 13);
    EXPECT_TRUE(re.randomShotCount);
    ASSERT_EQ(re.timingCount, 1);
    EXPECT_EQ(XclArray<stXCLEmitTiming>(h, re.timings)[0].shots, 6);
    EXPECT_EQ(re.translation.mode, 2);
    EXPECT_TRUE(re.translation.follow);
    EXPECT_EQ(re.translation.valueBase.z, 3.0f);
    EXPECT_EQ(re.translation.accelRange.x, 4.0f);
    EXPECT_TRUE(re.translation.bounds.velocity.uniform);
    EXPECT_EQ(re.translation.bounds.velocity.max.y, 8.0f);
    ASSERT_EQ(re.translation.keyCount, 1);
    EXPECT_EQ(XclArray<stXCLKeyFrameTransform>(h, re.translation.keys)[0].time, 40);
    EXPECT_EQ(re.rotation.mode, 3);
    EXPECT_TRUE(re.rotation.inherit && re.rotation.valueUniform);
    // Set for scale but not for rotation, so mixing up inherit and inheritOnce would fail here or
    // at the scale check.
    EXPECT_FALSE(re.rotation.inheritOnce);
    EXPECT_EQ(re.rotation.valueRange.y, 11.0f);
    ASSERT_EQ(re.rotation.axisKeys.count[1], 1);
    EXPECT_EQ(XclArray<stXCLLoadParamKeyFrame2Value>(h, re.rotation.axisKeys.keys[1])[0].value, 2.5f);
    EXPECT_TRUE(re.scale.inheritOnce && re.scale.accelUniform);
    EXPECT_EQ(re.scale.velocityBase.z, 15.0f);
    EXPECT_EQ(re.childCount, 2);
    EXPECT_TRUE(re.emitChildren);
    EXPECT_FALSE(re.emitParticles);
    EXPECT_EQ(re.particleListCount, 2);
    EXPECT_STREQ(re.batchKey, "key");
    const stXCLParticleLoadParam& rp = XclParticles(h)[0];
    EXPECT_EQ(rp.drawKind, 3);
    EXPECT_EQ(rp.delay, 0.125f);
    EXPECT_EQ(rp.pivotX, 0.25f);
    EXPECT_EQ(rp.pivotY, 0.75f);
    EXPECT_TRUE(rp.rotation.velocityUniform);
    EXPECT_EQ(rp.rotation.bounds.accel.base.y, 17.0f);
    ASSERT_EQ(rp.scale.axisKeys.count[2], 2);
    EXPECT_EQ(XclArray<stXCLLoadParamKeyFrame2Value>(h, rp.scale.axisKeys.keys[2])[1].time, 100);
    EXPECT_EQ(rp.blendMode, 4);
    ASSERT_EQ(rp.colorKeyCount, 1);
    const stXCLColorKey& ck = XclArray<stXCLColorKey>(h, rp.colorKeys)[0];
    EXPECT_EQ(ck.time, 50);
    EXPECT_EQ(ck.base[3], 4.0f);
    EXPECT_EQ(ck.range[3], 5.0f);
    EXPECT_STREQ(rp.textureName, "tex.dds");
    EXPECT_EQ(rp.textureMode, 1);
    EXPECT_EQ(rp.scrollStartX, 19);
    EXPECT_EQ(rp.scrollStartY, 20);
    EXPECT_EQ(rp.textureWidth, 21);
    EXPECT_EQ(rp.textureHeight, 22);
    EXPECT_EQ(rp.scrollSpeedX, 23);
    EXPECT_EQ(rp.scrollSpeedY, 24);
    ASSERT_EQ(rp.animKeyCount, 1);
    const stXCLAnimKey& ak = XclArray<stXCLAnimKey>(h, rp.animKeys)[0];
    EXPECT_EQ(ak.time, 60);
    EXPECT_EQ(ak.height, 28);
    // The last array ends the file.
    EXPECT_EQ(rp.animKeys + sizeof(stXCLAnimKey), image.size());
}

TEST(XclbFixUp, EveryDamagedFileFailsItsOwnCheck) {
    nsTest::clTempDir dir;
    clFileManager files;
    const std::vector<stDamaged> damaged = DamagedFiles();
    for (size_t i = 0; i < damaged.size(); ++i) {
        const stDamaged& f = damaged[i];
        SCOPED_TRACE(f.name);
        std::vector<unsigned char> image = Image(f.bytes);
        // An empty vector may return any pointer from data(), so the empty case passes null
        // explicitly, with size 0.
        EXPECT_EQ(XCL_SetupBinaryFileData(image.empty() ? nullptr : image.data(),
                                          static_cast<unsigned>(image.size())),
                  f.code);
        if (f.bytes.empty()) continue;  // the loader leaves an empty file unread
        const std::string path = dir.file(std::to_string(i) + ".xclb");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // clEffect opens it.
        std::ofstream(path, std::ios::binary) << f.bytes;
        clEffect e(path.c_str());
        EXPECT_EQ(e.GetLoadError(), f.code);
        if (f.code == XCL_CHECK_OK) {
            EXPECT_GT(e.emitterCount(), 0u);
            continue;
        }
        EXPECT_EQ(e.emitterCount(), 0u);
        EXPECT_EQ(e.m_pBinary, nullptr);
        // An effect whose file was refused has nothing to emit but must still run its course:
        // playing after the first step, finished after the third. Code that waits for its end is
        // then not held up.
        e.requestPlaying();
        e.Exec(1.0f / 60);
        EXPECT_TRUE(e.isPlaying());
        e.Exec(1.0f / 60);
        e.Exec(1.0f / 60);
        EXPECT_TRUE(e.isFinish());
    }
}

TEST(XclbFixUp, AFileThatWouldMakeTooMuchIsRefused) {
    nsTest::clTempDir dir;
    clFileManager files;
    for (const stDamaged& f : OversizedFiles()) {
        SCOPED_TRACE(f.name);
        // The file has to fit the loader's limit, or it would be turned away for its size and not
        // for its contents. The 14560 emitters come to 16 + 14560 * 1152 = 16773136 bytes, just
        // under 16 MiB (16777216).
        ASSERT_LE(f.bytes.size(), clFileManager::kMaxFileSize);
        const std::string path = dir.file("big.xclb");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << f.bytes;
        clEffect e(path.c_str());
        EXPECT_EQ(e.GetLoadError(), f.code);
        EXPECT_EQ(e.emitterCount(), 0u);
        std::remove(path.c_str());
    }
}

TEST(XclbFixUp, TextFieldsAreReadWithinTheirField) {
    std::vector<unsigned char> image = Image(GoldenMode0());
    stXCLBinaryData* h = reinterpret_cast<stXCLBinaryData*>(image.data());
    ASSERT_EQ(XCL_SetupBinaryFileData(h, static_cast<unsigned>(image.size())), 0);
    stXCLEmitterLoadParam& e = const_cast<stXCLEmitterLoadParam&>(XclEmitters(h)[0]);
    // Fills the whole field and leaves no zero byte, so the length must stop at the field size,
    // 256. With a zero at index 3 it becomes 3.
    std::memset(e.batchKey, 'k', sizeof e.batchKey);
    EXPECT_EQ(XclTextLength(e.batchKey, sizeof e.batchKey), 256u);
    e.batchKey[3] = '\0';
    EXPECT_EQ(XclTextLength(e.batchKey, sizeof e.batchKey), 3u);
}

}  // namespace
