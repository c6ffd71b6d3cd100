/*
 * Tests the sampler that records a run, saves it to a file, loads it back and answers queries by
 * time. The file tests build runs with an independent writer, change single fields or bytes, and
 * check both the loaded values and the step code left by a refusal. The rest cover recording with
 * its capacity and lap time, queries past the ends, copies, and the capacity chosen for a single
 * race. The area table has to be initialised before a run is recorded or loaded, because runs name
 * their areas by table id.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/area/ekStageData.h"
#include "engine/ekCSampler.h"
#include "engine/ekSeq.h"
#include "mkdata/TrailFile.h"
#include "support/TestSupport.h"

// The standard libFuzzer entry point, declared here so that an ordinary test can call it with
// bytes of its own and needs no fuzzing driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using nsMkdata::stTrail;
using nsMkdata::TrailBytes;

std::string Bytes(const std::string& path) { return nsTest::ReadFile(path); }

// Loads bytes through a file, as the engine reads a run.
bool LoadBytes(ek::CSampler& s, const nsTest::clTempDir& dir, const std::string& bytes) {
    // The same file name is written anew on each call, so one directory and one sampler can serve
    // many loads. After a refusal nLastError tells which step gave up.
    const std::string f = dir.file("run.bin");
    nsTest::WriteFile(f, bytes);
    s.Reset(f.c_str());
    return s.Load();
}

// A boost of 1 makes the lap clock run at the plain sample period, and area 3 matches the stage
// the tests record on.
ek::SSampleInfo091028 Sample(float odo, float boost = 1, int area = 3) {
    ek::SSampleInfo091028 s;
    s.Reset();
    s.fOdo = odo;
    s.fBoost = boost;
    s.nAreaId = area;
    return s;
}

}  // namespace

TEST(ekCSamplerFile, TwoSamplesOneAreaByteForByte) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    const std::string f = dir.file("a.bin");
    ek::CSampler s;
    s.Reset(f.c_str());
    // Three frames at 60 a second make a sample period of 0.05 s. Of the four samples below, the
    // first and the fourth are therefore stored, with odo 1.0 and 2.0.
    s.SamplingConfig(1, 60, 3, 8.16f);
    s.SamplingStart(3, 1e9f, 0x01020304);
    s.Sampling(Sample(1.0f));
    s.Sampling(Sample(1.5f));  // steps between samples are not stored
    s.Sampling(Sample(1.5f));
    s.Sampling(Sample(2.0f));
    s.SamplingFinish();
    ASSERT_EQ(s.nSampleNum, 2);
    // Lap time and period are set by hand to values with known bytes. The goal at 1e9 is never
    // reached, so the recording itself would leave FLT_MAX as the lap time.
    s.fLapSec = 1.5f;
    s.fSampleSec = 0.05f;
    ASSERT_TRUE(s.Save());
    const unsigned char expect[] = {
        // version, area count, area id, stage, seed, lap 1.5, start 8.16, reserved, period 0.05, count
        0x15, 0x01, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04,
        0x03, 0x02, 0x01, 0x00, 0x00, 0xc0, 0x3f, 0x5c, 0x8f, 0x02, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xcd, 0xcc, 0x4c, 0x3d, 0x02, 0x00, 0x00, 0x00,
        // byte planes of odo 1.0 and 2.0, order 4, area 3, boost 1.0, delta coded
        0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x3f, 0x01, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0xfc,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0xfd, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x80, 0x00, 0xbf, 0x00, 0xc1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // byte sum
        0x88, 0x0a, 0x00, 0x00};
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(Bytes(f), std::string(reinterpret_cast<const char*>(expect), sizeof expect));

    // The independent writer gives the same bytes for the same samples.
    stTrail t;
    t.areas = {3};
    t.stage = 3;
    t.seed = 0x01020304;
    t.lapSec = 1.5f;
    t.period = 0.05f;
    t.samples.resize(2);
    t.samples[0].odo = 1;
    t.samples[1].odo = 2;
    t.samples[0].areaId = t.samples[1].areaId = 3;
    // The start seconds are not set on the trail, so the match also depends on the writer's
    // default being 8.16.
    EXPECT_EQ(TrailBytes(t), Bytes(f));
}

TEST(ekCSamplerFile, RoundTripsExactlyAndMatchesTheWriter) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    struct {
        std::vector<int32_t> areas;
        int samples;
    } cases[] = {{{3}, 500}, {{1, 2, 4}, 37}, {{2}, 1}};
    for (const auto& c : cases) {
        stTrail t = nsMkdata::SampleTrail(3, c.samples, 120000, 60);
        t.areas = c.areas;
        // Each field gets a pattern of its own, so that mixed-up fields show. The rotation passes
        // the 16-bit range in the run of 500 samples: 338 * 97 = 32786 wraps to -32750, which
        // tests negative values too.
        for (size_t i = 0; i < t.samples.size(); ++i) {
            t.samples[i].px = -1234.5f + static_cast<float>(i);
            t.samples[i].rot[1] = static_cast<int16_t>(i * 97);
            t.samples[i].hit = static_cast<float>(i % 5) * 100;
            t.samples[i].hitId = static_cast<int16_t>(i % 9);
        }
        const std::string bytes = TrailBytes(t);
        // 48 fixed bytes including the sum, 4 for each area and 48 for each sample: three areas
        // and 37 samples make 48 + 12 + 1776 = 1836.
        ASSERT_EQ(bytes.size(), 48 + 4 * c.areas.size() + 48 * static_cast<size_t>(c.samples));
        ek::CSampler s;
        ASSERT_TRUE(LoadBytes(s, dir, bytes)) << s.nLastError;
        EXPECT_EQ(s.nVersion, 0x00100115u);
        ASSERT_EQ(s.nSampleAreaNum, static_cast<int>(c.areas.size()));
        for (size_t i = 0; i < c.areas.size(); ++i) EXPECT_EQ(s.pSampleAreaAry[i], ek::pAreaAry[c.areas[i]]);
        // The area list has one slot more than its count, and a null pointer there ends it.
        EXPECT_EQ(s.pSampleAreaAry[c.areas.size()], nullptr);
        EXPECT_EQ(s.eStage, 3);
        EXPECT_EQ(s.nBranchSeed, 0x2468ace0u);
        EXPECT_EQ(s.fLapSec, t.lapSec);
        EXPECT_EQ(s.fStartSec, 8.16f);
        EXPECT_EQ(s.fSampleSec, t.period);
        ASSERT_EQ(s.nSampleNum, c.samples);
        EXPECT_EQ(s.nSampleMax, c.samples);
        EXPECT_EQ(s.pSampleAry[c.samples - 1].fPX, t.samples.back().px);
        // Saved again, the file is the writer's byte for byte.
        const std::string f2 = dir.file("again.bin");
        s.SetFileName(f2.c_str());
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(Bytes(f2), bytes);
    }
}

TEST(ekCSamplerFile, OldVersionLoadsWithItsStartSeconds) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    stTrail t = nsMkdata::SampleTrail(2, 10, 5000, 30);
    t.version = 0x00091203;
    const std::string bytes = TrailBytes(t);
    // The old header is 16 bytes shorter than the current one: 516 bytes here against 532 once the
    // run is saved again. The start seconds are not taken from the file but set to 8.17.
    EXPECT_EQ(bytes.size(), 32 + 4 + 48 * 10u);
    ek::CSampler s;
    ASSERT_TRUE(LoadBytes(s, dir, bytes));
    EXPECT_EQ(s.fStartSec, 8.17f);
    EXPECT_EQ(s.fSampleSec, 0.1f);
    EXPECT_EQ(s.nSampleNum, 10);
    // The engine writes the current version only.
    const std::string f2 = dir.file("new.bin");
    s.SetFileName(f2.c_str());
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(s.nVersion, 0x00100115u);
    EXPECT_EQ(Bytes(f2).size(), 48 + 4 + 48 * 10u);
}

TEST(ekCSamplerFile, RefusalsWithTheirStepCodes) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    const stTrail good = nsMkdata::SampleTrail(3, 20, 1000, 60);
    const std::string bytes = TrailBytes(good);
    ek::CSampler s;

    stTrail v = good;
    v.version = 0x00100116;
    EXPECT_FALSE(LoadBytes(s, dir, TrailBytes(v)));
    EXPECT_EQ(s.nLastError, 20);

    std::string sum = bytes;
    // One flipped bit in the stored sum leaves the data itself intact, so only the comparison at
    // the very end can refuse the file. By then areas and samples have been read, and they must be
    // dropped again.
    sum.back() = static_cast<char>(sum.back() ^ 0x40);
    EXPECT_FALSE(LoadBytes(s, dir, sum));
    EXPECT_EQ(s.nLastError, 88);
    EXPECT_EQ(s.nSampleNum, 0);
    EXPECT_EQ(s.pSampleAry, nullptr);
    EXPECT_EQ(s.nSampleAreaNum, 0);

    // A file cut anywhere inside a field fails with that field's code.
    size_t start = 0;
    for (const nsMkdata::stTrailField& f : nsMkdata::TrailFields(good)) {
        // f.end is the offset just past the field. A field from 4 to 8 is cut at 4, 6 and 7,
        // leaving none, half or all but one of its bytes. For the first field the cut at 0 makes
        // an empty file.
        for (size_t cut : {start, (start + f.end) / 2, f.end - 1}) {
            EXPECT_FALSE(LoadBytes(s, dir, bytes.substr(0, cut))) << cut;
            EXPECT_EQ(s.nLastError, f.code) << "cut at " << cut;
            EXPECT_EQ(s.nSampleNum, 0);
        }
        start = f.end;
    }
    EXPECT_TRUE(LoadBytes(s, dir, bytes));

    // A missing file changes nothing of the sampler.
    s.SetFileName(dir.file("none.bin").c_str());
    // Unlike a damaged file, which empties the sampler, one that cannot be opened leaves the 20
    // samples loaded before.
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.nSampleNum, 20);
}

TEST(ekCSamplerFile, DamagedFixturesOutsideTheBounds) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct stCase {
        const char* name;
        int code;
        void (*damage)(stTrail&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // stCase.
    static const stCase cases[] = {
        {"no areas", 30, [](stTrail& t) { t.areas.clear(); }},
        {"97 areas", 30, [](stTrail& t) { t.areas.assign(97, 3); }},
        {"area count huge", 30,
         [](stTrail& t) {
             // The override makes the stored count differ from the list the writer really has, so
             // the count must be refused before it is used to size or read anything.
             t.overrideAreaCount = true;
             t.areaCount = 0x7fffffff;
         }},
        {"area count negative", 30,
         [](stTrail& t) {
             t.overrideAreaCount = true;
             t.areaCount = -5;
         }},
        {"area id 9", 30, [](stTrail& t) { t.areas = {9}; }},
        {"area id -1", 30,
         [](stTrail& t) {
             t.areas = {3, -1};
         }},
        {"area id 0", 30, [](stTrail& t) { t.areas = {0}; }},
        {"area id 5", 30,
         [](stTrail& t) {
             t.areas = {3, 5};
         }},
        {"sample count negative", 60,
         [](stTrail& t) {
             t.overrideSampleCount = true;
             t.sampleCount = -1;
         }},
        {"sample count 18002", 60,
         [](stTrail& t) {
             t.overrideSampleCount = true;
             t.sampleCount = 18002;
         }},
        {"sample count 2^28", 60,
         [](stTrail& t) {
             t.overrideSampleCount = true;
             t.sampleCount = 1 << 28;
         }},
        {"period NaN", 48, [](stTrail& t) { t.period = std::numeric_limits<float>::quiet_NaN(); }},
        {"period 0.005", 48, [](stTrail& t) { t.period = 0.005f; }},
        {"period 0.3", 48, [](stTrail& t) { t.period = 0.3f; }},
        {"period negative", 48, [](stTrail& t) { t.period = -0.05f; }},
        {"start NaN", 38, [](stTrail& t) { t.startSec = std::numeric_limits<float>::quiet_NaN(); }},
        {"start negative", 38, [](stTrail& t) { t.startSec = -1; }},
        {"start 61", 38, [](stTrail& t) { t.startSec = 61; }},
        {"odo NaN", 80, [](stTrail& t) { t.samples[3].odo = std::numeric_limits<float>::quiet_NaN(); }},
        {"odo 2e8", 80, [](stTrail& t) { t.samples[3].odo = 2e8f; }},
        {"px inf", 80, [](stTrail& t) { t.samples[0].px = std::numeric_limits<float>::infinity(); }},
        {"px 2e6", 80, [](stTrail& t) { t.samples[0].px = -2e6f; }},
        {"height 2e6", 80, [](stTrail& t) { t.samples[5].height = 2e6f; }},
        {"speed 2e6", 80, [](stTrail& t) { t.samples[5].speed = 2e6f; }},
        {"boost NaN", 80, [](stTrail& t) { t.samples[7].boost = std::numeric_limits<float>::quiet_NaN(); }},
        {"wall inf", 80, [](stTrail& t) { t.samples[7].wall = std::numeric_limits<float>::infinity(); }},
        {"hit NaN", 80, [](stTrail& t) { t.samples[19].hit = std::numeric_limits<float>::quiet_NaN(); }},
        {"axis order 6", 80, [](stTrail& t) { t.samples[2].order = 6; }},
        {"axis order -1", 80, [](stTrail& t) { t.samples[2].order = -1; }},
        {"sample area 0", 80, [](stTrail& t) { t.samples[9].areaId = 0; }},
        {"sample area 9", 80, [](stTrail& t) { t.samples[9].areaId = 9; }},
    };
    (void)nan;
    (void)inf;
    for (const stCase& c : cases) {
        stTrail t = nsMkdata::SampleTrail(3, 20, 1000, 60);
        c.damage(t);
        ek::CSampler s;
        // Undamaged trails from the same writer load, so the byte sum fits the damaged data as
        // well. The refusal comes from the field's own check and not from the sum, which would
        // give 88.
        EXPECT_FALSE(LoadBytes(s, dir, TrailBytes(t))) << c.name;
        EXPECT_EQ(s.nLastError, c.code) << c.name;
        EXPECT_EQ(s.nSampleNum, 0) << c.name;
        EXPECT_EQ(s.pSampleAry, nullptr) << c.name;
        EXPECT_EQ(s.pSampleAreaAry, nullptr) << c.name;
    }
    // The bounds themselves are accepted.
    stTrail t = nsMkdata::SampleTrail(3, 20, 1000, 60);
    t.areas.assign(96, 3);
    t.period = 0.2f;
    t.startSec = 60;
    t.samples[0].odo = 1e8f;
    t.samples[0].order = 0;
    t.samples[1].order = 5;
    ek::CSampler s;
    EXPECT_TRUE(LoadBytes(s, dir, TrailBytes(t))) << s.nLastError;
}

// A run names its areas by the ids of the area table: the four cities 1..4
// are taken; 0, the reserved 5..8 and every id outside the table are
// refused, the last before they index it.
TEST(ekCSamplerFile, AreaIdsOutsideTheTableAreRefused) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    for (int id = -1; id <= 9; ++id) {
        SCOPED_TRACE("area id " + std::to_string(id));
        stTrail t = nsMkdata::SampleTrail(3, 20, 1000, 60);
        // The tested id stands second, behind a valid 3, so the check has to reach past the first
        // entry.
        t.areas = {3, id};
        ek::CSampler s;
        const bool known = id >= 1 && id <= 4;
        EXPECT_EQ(LoadBytes(s, dir, TrailBytes(t)), known);
        if (known) {
            ASSERT_EQ(s.nSampleAreaNum, 2);
            EXPECT_EQ(s.pSampleAreaAry[1], ek::pAreaAry[id]);
        } else {
            EXPECT_EQ(s.nLastError, 30);
            EXPECT_EQ(s.pSampleAreaAry, nullptr);
        }
    }
}

// Every area id a run holds is looked up within its table. Read one past a
// table, the slot there decides: in the engine's own table it happens to be
// null, so a lookup that overruns it goes unseen there. This table has areas
// in every slot and one more behind its end.
TEST(ekCSamplerFile, AnAreaIdIsLookedUpWithinItsTable) {
    ek::SAreaData areas[10]{};
    ek::SAreaData* table[10];
    for (int i = 0; i < 10; ++i) table[i] = &areas[i];
    // Only nine of the ten slots are declared to the lookup. Id 9 is the telling case: reading
    // slot 9 would return a real area, where null is expected. Id 8 is the last one allowed, and
    // -1 and 10 lie outside the array itself.
    for (int id : {-1, 0, 8, 9, 10}) {
        SCOPED_TRACE("area id " + std::to_string(id));
        EXPECT_EQ(ek::AreaOfId(id, table, 9), id >= 0 && id < 9 ? table[id] : nullptr);
    }
    EXPECT_EQ(ek::AreaOfId(0, table, 0), nullptr);
    EXPECT_EQ(ek::AreaOfId(9), nullptr);
    EXPECT_EQ(ek::AreaOfId(3), ek::pAreaAry[3]);
}

TEST(ekCSamplerFile, SaveFailures) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    ek::CSampler s;
    const std::string f = dir.file("empty.bin");
    s.Reset(f.c_str());
    s.SamplingConfig(10, 60, 3, 8.16f);
    s.SamplingStart(3, 0, 1);
    s.SamplingFinish();
    EXPECT_FALSE(s.Save());
    // The refusal comes before the file is opened for writing: not even an empty one may be left
    // behind.
    EXPECT_FALSE(std::fopen(f.c_str(), "rb"));

    // A device that is full: the buffered bytes fail on their way out.
    s.SetFileName("/dev/full");
    s.SamplingStart(3, 0, 1);
    // One call in three is stored, so there are at most ten samples and 532 bytes. That fits into
    // a usual stdio buffer, so the write error appears only when the buffer is flushed or the file
    // is closed.
    for (int i = 0; i < 30; ++i) s.Sampling(Sample(static_cast<float>(i)));
    s.SamplingFinish();
    ASSERT_GT(s.nSampleNum, 0);
    EXPECT_FALSE(s.Save());
    EXPECT_NE(s.nLastError, 0);
    s.SetFileName(dir.file("no/such/dir.bin").c_str());
    EXPECT_FALSE(s.Save());
    // Without its area list a run could not be loaded back: none is written.
    const std::string g = dir.file("noareas.bin");
    s.SetFileName(g.c_str());
    s.FreeAreas();
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(std::fopen(g.c_str(), "rb"));
}

TEST(ekCSamplerFile, FuzzedFilesAreReadWithinTheirBytes) {
    ek::Init_AllArea();
    // A fixed seed repeats the same edits on each run of one build. The two draws inside the
    // insert call below have no fixed order, so another compiler may produce other files.
    std::mt19937 rng(20261227);
    const std::string seeds[] = {TrailBytes(nsMkdata::SampleTrail(3, 120, 1000, 60)),
                                 TrailBytes(nsMkdata::SampleTrail(1, 3, 1000, 200)), std::string(48, '\0')};
    for (int n = 0; n < 3000; ++n) {
        std::string b = seeds[n % 3];
        const int edits = 1 + static_cast<int>(rng() % 8);
        // An edit can cut the data down to nothing; the loop then ends, as rng() % 0 would be
        // undefined.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            const size_t at = rng() % b.size();
            switch (rng() % 4) {
                case 0:
                    b[at] = static_cast<char>(rng());
                    break;
                case 1:
                    b.resize(at);
                    break;
                case 2:
                    b.insert(at, 1 + rng() % 8, static_cast<char>(rng()));
                    break;
                default:
                    b[at] = static_cast<char>(b[at] ^ (1u << (rng() % 8)));
                    break;
            }
        }
        // Half the files get a matching byte sum, so that the checks behind it are reached.
        if (n % 2 && b.size() >= 4) {
            uint32_t sum = 0;
            // The sum leaves out the last four bytes, where it is stored itself, lowest byte
            // first. As n % 2 and n % 3 run through their six combinations, each seed is tried
            // both with and without a matching sum.
            for (size_t k = 0; k + 4 < b.size(); ++k) sum += static_cast<unsigned char>(b[k]);
            for (int k = 0; k < 4; ++k) b[b.size() - 4 + k] = static_cast<char>(sum >> (8 * k));
        }
        // There is no expectation on the result: a bad read shows as a crash, or as a report when
        // the test is built with a sanitizer.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    }
    for (const std::string& b : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

TEST(ekCSampler, RecordingCapacityLapTimeAndGoal) {
    ek::Init_AllArea();
    ek::CSampler s;
    s.Reset(nullptr);
    s.SamplingConfig(0.5f, 60, 3, 8.16f);  // 0.5 s / 0.05 s + 1
    ASSERT_EQ(s.nSampleMax, 11);
    EXPECT_FLOAT_EQ(s.fSampleSec, 0.05f);
    s.SamplingStart(3, 1e9f, 7);
    int stored = 0;
    // Steps 0 to 30 are 31 calls, and the stored ones are 0, 3, ... 30. That is exactly the
    // capacity of 11, so the last call of the loop still succeeds.
    for (int step = 0; step <= 30; ++step) {
        EXPECT_TRUE(s.Sampling(Sample(step * 100.0f, 0.1f)));
        stored = s.nSampleNum;
    }
    EXPECT_EQ(stored, 11);
    EXPECT_EQ(s.pSampleAry[1].fOdo, 300.0f);  // steps 0, 3, 6, ...
    const int frames = s.nFrameCnt;
    // With the buffer full the call is refused and changes nothing, not even the frame count.
    EXPECT_FALSE(s.Sampling(Sample(1)));
    EXPECT_EQ(s.nFrameCnt, frames);
    EXPECT_EQ(s.nSampleNum, 11);
    // Boost 0.1 counts as 0.3: ten periods.
    EXPECT_NEAR(s.fLapSec, 10 * 0.05f * 0.3f, 1e-6f);
    s.SamplingFinish();
    EXPECT_EQ(s.fLapSec, FLT_MAX);  // never passed the goal
    EXPECT_EQ(s.GetLapTime(), FLT_MAX);
    ASSERT_EQ(s.nSampleAreaNum, 1);
    EXPECT_EQ(s.pSampleAreaAry[0], ek::pAreaAry[3]);
    EXPECT_EQ(s.pSampleAreaAry[1], nullptr);

    // The crossing sample still adds its period, later ones add nothing.
    ek::CSampler g;
    g.Reset(nullptr);
    g.SamplingConfig(10, 60, 1, 2.0f);
    g.SamplingStart(3, 250, 7);
    for (int i = 0; i < 10; ++i) g.Sampling(Sample(i * 100.0f, 2.0f));
    g.SamplingFinish();
    // The samples lie at 0, 100, 200 and 300, and the last of these crosses the goal at 250. The
    // first adds no time, so three periods of 1/60 s at boost 2 make 0.1 s.
    EXPECT_NEAR(g.fLapSec, 3 * (1 / 60.0f) * 2, 1e-5f);
    // 0.1 s less the 2 s start time would be negative; the result is limited to 0.
    EXPECT_NEAR(g.GetLapTime(), 0, 1e-6f);  // lap seconds below the start seconds
}

TEST(ekCSampler, QueriesAtTheEndsAndIndependentCopies) {
    ek::Init_AllArea();
    nsTest::clTempDir dir;
    stTrail t = nsMkdata::SampleTrail(3, 5, 1000, 60);
    t.samples[2].areaId = 1;
    ek::CSampler s;
    ASSERT_TRUE(LoadBytes(s, dir, TrailBytes(t)));
    // Time 0 does not return sample 0 but sample 1, which is also what a negative time gives. The
    // position is that of sample 1, while the area already comes from sample 2, changed above.
    const ek::SSampleInfo091028 a = s.GetSample(0);
    EXPECT_EQ(a.fOdo, s.pSampleAry[1].fOdo);
    EXPECT_EQ(a.nAreaId, 1);  // a bridge takes the later sample's area
    // Five samples end at 4 * 0.05 s. An index computed from 1e30 or infinity would not fit an
    // int, so the time has to be limited before it is converted.
    for (float tt : {4 * 0.05f, 5.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
        const ek::SSampleInfo091028 e = s.GetSample(tt);
        EXPECT_EQ(e.fOdo, s.pSampleAry[4].fOdo) << tt;
    }
    EXPECT_EQ(s.GetSample(-3).fOdo, s.pSampleAry[1].fOdo);
    EXPECT_NEAR(s.GetdOdo(0.12f), 27777.777f, 1);
    EXPECT_NEAR(s.GetMaxSpeed(), 27777.777f, 1e-2f);

    ek::CSampler c;
    c.Copy(s);
    ASSERT_EQ(c.nSampleNum, 5);
    EXPECT_NE(c.pSampleAry, s.pSampleAry);
    EXPECT_EQ(0, std::memcmp(c.pSampleAry, s.pSampleAry, 5 * 48));
    EXPECT_EQ(c.pSampleAreaAry[0], s.pSampleAreaAry[0]);
    // Resetting the source shows that the copy owns its samples and its area list. The areas it
    // points to belong to the global table and are shared.
    s.Reset(nullptr);
    EXPECT_EQ(c.pSampleAry[4].fOdo, t.samples[4].odo);
    EXPECT_EQ(c.pSampleAreaAry[0], ek::pAreaAry[3]);

    // Slower than 30 km/h at the hint: the hint stands.
    stTrail slow = nsMkdata::SampleTrail(3, 10, 1000, 60);
    // 10 mm in each period of 0.05 s is 200 mm/s, or 0.72 km/h.
    for (size_t i = 0; i < slow.samples.size(); ++i)
        slow.samples[i].odo = 1000 + 10.0f * static_cast<float>(i);
    ek::CSampler w;
    ASSERT_TRUE(LoadBytes(w, dir, TrailBytes(slow)));
    EXPECT_EQ(w.SecFromOdo_Dual(w.pSampleAry, 1, 1000, 0.2f), 0.2f);
}

TEST(ekCSampler, CapacityOfASingleRaceAt60Fps) {
    nsTest::clTempDir dir;
    const std::string f = dir.file("own.bin");
    // Indexed by the course number, which starts at 1, so the first entry is only a filler.
    const int expect[5] = {0, 3344, 3744, 3344, 3744};
    for (int course = 1; course <= 4; ++course) {
        ek::SConfigPlay c;
        c.SetDefault();
        c.RaceField.eCourse = course;
        c.eGameMode = 1;
        c.Friend.bPcbAry[0] = 1;
        // The config holds a bare pointer into f, so the string is declared outside the loop and
        // outlives the sequence.
        c.Sampling.pFile = f.c_str();
        ASSERT_EQ(ek::CSeq::Init(c).bError, 0);
        ASSERT_TRUE(ek::CSeq::GetSampler());
        EXPECT_EQ(ek::CSeq::GetSampler()->nSampleMax, expect[course]) << course;
        EXPECT_EQ(ek::CSeq::GetSampler()->eStage, course);
        EXPECT_EQ(ek::CSeq::GetSampler()->nBranchSeed, 0x12345678u);
        // The sequence is shared static state, so each course is ended before the next Init.
        ek::CSeq::End();
    }
}
