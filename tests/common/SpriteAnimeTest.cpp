/*
 * Plays generated .anm data through clSpriteAnime and checks frame stepping, load failures,
 * drawing, picture replacement and sprite loading. An animation takes its data from memory or from
 * an index into sprite_anime_data_file, advances in update, and turns the parts of a frame into
 * entries of a clSpriteManager in draw. Entries are inspected between the manager's begin and the
 * next begin, without rendering them. A stProbe stands in for a picture to capture the transform
 * and colour it is handed, and the last test drives several animations through
 * clSpriteAnimeCluster.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/SpriteAnime.h"
#include "common/SpriteAnimeCluster.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/AnimeResource.h"

namespace {

using nsMkdata::stAnmPart;

// Four frames, frame f showing picture 10 + f.
std::string FourFrames() {
    std::vector<std::vector<stAnmPart>> frames(4);
    for (int f = 0; f < 4; ++f) {
        stAnmPart p;
        p.image = 10 + f;
        frames[f].push_back(p);
    }
    return nsMkdata::WriteAnm(frames);
}

// Records what an animation reports for a replaced picture.
struct stProbe : clSpriteAnimeReplace {
    // Selects which setters the animation uses: setMatrix when true, setScale and setPosition when
    // false.
    bool matrixType = false;
    // The scales start at -1 so that a probe nobody touched differs from a hidden one, which
    // receives scale 0.
    float m[6] = {}, sx = -1, sy = -1, x = 0, y = 0, z = 0;
    int colour[8] = {};
    int calls = 0;
    bool isMatrixType() const override { return matrixType; }
    void setMatrix(const float* v) override { std::copy(v, v + 6, m), ++calls; }
    void setScale(float a, float b) override { sx = a, sy = b; }
    void setPosition(float a, float b) override { x = a, y = b; }
    void setZ(float v) override { z = v; }
    // The first four values are the colour multipliers, where 256 means 1.0, and the last four are
    // the offsets.
    void setColorTransform(int a, int b, int c, int d, int e, int f, int g, int h) override {
        const int v[8] = {a, b, c, d, e, f, g, h};
        std::copy(v, v + 8, colour);
    }
};

// Adds file-backed animations to the sprite fixture: put stores bytes under the table's name for
// an index, and setAnime with that index then reads them. The ASSERT inside put ends put alone, so
// the calling test continues after a failed write.
class SpriteAnimeTest : public nsTest::clSpriteTest {
protected:
    void put(int index, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), sprite_anime_data_file[index], bytes, error))
            << error;
    }
};

TEST_F(SpriteAnimeTest, EveryPlayModeStepsItsFrames) {
    const std::string file = FourFrames();
    // Each row plays all four frames at one tick per frame, so the first pass ends at the fourth
    // update. Modes with bit 128 set run backwards from frame 3: mode 134 gives 2, 1, 0 and then 3
    // again.
    const struct {
        int mode;
        std::vector<int> frames;  // after each update
        int boundAt;              // first update after which it is bound
        bool hiddenAtEnd;
        // Modes 3, 4, 131 and 132 turn into mode 1 once their pass is over, so the mode read back
        // can differ from the one set.
        int modeAtEnd;
    } cases[] = {
        {1, {1, 2, 3, 3, 3}, 4, false, 1},
        {2, {1, 2, 3, 3}, 4, true, 2},
        {3, {1, 2, 3, 0, 0}, 4, false, 1},
        {4, {1, 2, 3, 3, 3}, 4, false, 1},
        {5, {1, 2, 3, 3}, 4, true, 5},
        {6, {1, 2, 3, 0, 1, 2, 3, 0}, 4, false, 6},
        {7, {1, 2, 3, 2, 1, 0, 1, 2}, 4, false, 7},
        {131, {2, 1, 0, 3, 3}, 4, false, 1},
        {132, {2, 1, 0, 0, 0}, 4, false, 1},
        {133, {2, 1, 0, 0}, 4, true, 133},
        {134, {2, 1, 0, 3, 2, 1, 0, 3}, 4, false, 134},
        {135, {2, 1, 0, 1, 2, 3, 2}, 4, false, 135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        clSpriteAnime a;
        // With frame skipping off one update is one tick, which the per-update frame lists rely
        // on.
        a.setAnimeSkipFrame(false);
        // A count of 0 means all frames from the start frame to the end of the file.
        a.setAnime(file.data(), static_cast<int>(file.size()), c.mode, 0, 0, 1);
        ASSERT_TRUE(static_cast<bool>(a));
        EXPECT_EQ(a.getFrame(), (c.mode & 128) ? 3 : 0);
        // Modes 2 and 5 both end hidden, but mode 2 is also hidden before its first update.
        EXPECT_EQ((a.getFlags() & clSpriteAnime::FLAG_HIDDEN) != 0, c.mode == 2);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            a.update();
            EXPECT_EQ(a.getFrame(), c.frames[i]) << "update " << i + 1;
            EXPECT_EQ(a.isBound(), static_cast<int>(i) + 1 >= c.boundAt) << "update " << i + 1;
        }
        EXPECT_EQ((a.getFlags() & clSpriteAnime::FLAG_HIDDEN) != 0, c.hiddenAtEnd);
        EXPECT_EQ(a.getMode() & 0xFF, c.modeAtEnd & 0xFF);
    }
}

TEST_F(SpriteAnimeTest, IntervalsFrameFactorAndStop) {
    const std::string file = FourFrames();
    clSpriteAnime a;
    a.setAnimeSkipFrame(false);
    a.setAnime(file.data(), static_cast<int>(file.size()), 6, 1, 2, 2);  // frames 1-2, two ticks each
    // The picture changes on every second update: to 2 on the second, back to 1 on the fourth, to
    // 2 again on the sixth.
    const int want[] = {1, 2, 2, 1, 1, 2};
    for (int w : want) {
        a.update();
        EXPECT_EQ(a.getFrame(), w);
    }
    a.stop();  // bound at once, then holds at the end of the pass
    EXPECT_TRUE(a.isBound());
    for (int i = 0; i < 6; ++i) a.update();
    EXPECT_EQ(a.getFrame(), 2);

    // A one-frame ping-pong never leaves its frame.
    a.setAnime(7, 3, 1, 1);
    for (int i = 0; i < 5; ++i) {
        a.update();
        EXPECT_EQ(a.getFrame(), 3);
    }
}

TEST_F(SpriteAnimeTest, FilesAndTheirFailures) {
    // Index 17 is the good file that the recovery checks at the end load again.
    put(17, FourFrames());
    clSpriteAnime a;
    a.setAnime(17, 6, 0, 0, 1);
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_EQ(a.getFrames(), 4);

    const struct {
        const char* what;
        std::string bytes;
        // FourFrames has frames 0 to 3, so start 4 is just past the end, and start 2 with count 3
        // would need a frame 4. Each row uses its own index, so no row reads a file left by an
        // earlier one.
        int index, mode, start, count;
        unsigned flags;
        // Two failures, zero frames and a start at the end, report bound at once, so a caller
        // waiting on isBound goes on although nothing can play.
        bool bound;
    } cases[] = {
        {"empty path", "", 0, 1, 0, 0, clSpriteAnime::FLAG_NOT_LOADED, false},
        {"bad index", "", 147, 1, 0, 0, clSpriteAnime::FLAG_NOT_LOADED, false},
        {"missing file", "", 18, 1, 0, 0, clSpriteAnime::FLAG_NOT_LOADED, false},
        {"eight bytes", std::string(8, '\1'), 19, 1, 0, 0, clSpriteAnime::FLAG_NOT_LOADED, false},
        {"zero frames", std::string(9, '\0'), 20, 1, 0, 0, clSpriteAnime::FLAG_NOT_LOADED, true},
        {"frame table cut short", FourFrames().substr(0, 20), 21, 3, 0, 0, clSpriteAnime::FLAG_NOT_LOADED,
         false},
        {"start at the end", FourFrames(), 22, 1, 4, 0, clSpriteAnime::FLAG_RANGE_ERROR, true},
        {"past the end", FourFrames(), 23, 6, 2, 3, clSpriteAnime::FLAG_RANGE_ERROR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty bytes mean that no file is written, which is how the first three rows get a path
        // that cannot be loaded.
        if (!c.bytes.empty()) put(c.index, c.bytes);
        clSpriteAnime b;
        b.setAnime(c.index, c.mode, c.start, c.count, 1);
        EXPECT_EQ(b.getFlags() & 0xFFu, c.flags);
        EXPECT_EQ(b.isBound(), c.bound);
        // A range error comes after a successful load, so the frame count stays 4; a failed load
        // reports 0.
        EXPECT_EQ(b.getFrames(), c.flags == clSpriteAnime::FLAG_NOT_LOADED ? 0 : 4);
        EXPECT_EQ(b.getFrame(), 0);
        b.setAnime(6, 0, 0, 1);  // the restart form does not cure it
        EXPECT_FALSE(static_cast<bool>(b));
        // Updating and drawing a failed animation must do no harm, since callers may not check it
        // first.
        b.update();
        b.draw(false);
    }
    // A new file recovers; a range error needs one.
    clSpriteAnime c;
    c.setAnime(17, 6, 9, 0, 1);
    EXPECT_FALSE(static_cast<bool>(c));
    c.setAnime(17, 6, 0, 0, 1);
    EXPECT_TRUE(static_cast<bool>(c));
}

TEST_F(SpriteAnimeTest, DrawCombinesTransformsColoursAndReplacements) {
    std::vector<std::vector<stAnmPart>> frames(2);
    stAnmPart p;
    p.image = 300;
    // With the position (100, 50) the first corner lands at (5 + 100, 7 + 50) = (105, 57), and the
    // 64 x 64 picture is stretched to 128 x 192.
    p.a = 2, p.d = 3, p.tx = 5, p.ty = 7;
    // The multiplier 128 / 256 = 0.5 meets the animation's own 0.5 to give 0.25, and the offset 32
    // / 256 gives 0.125.
    p.mul[0] = 128, p.add[1] = 32, p.blend = 8;
    frames[0].push_back(p);
    stAnmPart q;
    q.image = 301;
    q.blend = 9;
    frames[0].push_back(q);
    stAnmPart uv;
    uv.image = -2;  // atlas rectangle row 2
    frames[0].push_back(uv);
    // None of these ids names a picture or a rectangle row. Each is skipped alone, so the part for
    // picture 302 behind them is still handled.
    for (int bad : {0, 1, -1, 2341, -407, -1000}) {
        stAnmPart x;
        x.image = bad;
        frames[0].push_back(x);
    }
    stAnmPart r;
    r.image = 302;
    frames[0].push_back(r);
    // The second frame leaves out picture 302, which the check for hiding its replacement object
    // needs.
    frames[1].push_back(q);
    const std::string file = nsMkdata::WriteAnm(frames);

    clSpriteManager m(32);
    clSpriteAnime a(&m);
    a.setAnime(file.data(), static_cast<int>(file.size()), 6, 0, 0, 1);
    a.setPosition(100, 50, 4);
    a.setColorTransform(128, 256, 256, 256, 0, 0, 0, 16);
    a.setLayer(nsSpriteLayer::LAYER_FREE);
    a.setStereoVisualZ(0.5f);
    // Overrides the depth 0.5 for this one picture, so the second entry carries 2.0 while the
    // first keeps 0.5.
    a.setImageStereoVisualZ(301, 2.0f);
    a.setImageLayer(302, nsSpriteLayer::LAYER_FG);
    a.setImageStereoVisualZ(302, 9.0f);  // not on layer 3: no effect
    stProbe probe;
    a.setImageReplace(302, &probe);
    // Keeps the entries in part order, so that getDrawEntry indexes match the order in which the
    // parts were added.
    m.sortEntries = false;
    m.begin();
    a.draw(false);
    m.end();
    // Of the ten parts, six have bad ids and one goes to the probe, which leaves pictures 300 and
    // 301 and the atlas rectangle.
    ASSERT_EQ(m.getDrawCount(), 3);
    const auto& e0 = *m.getDrawEntry(0);
    EXPECT_EQ(e0.image, 300);
    EXPECT_FLOAT_EQ(e0.corner[0][0], 105);  // the part's matrix moved by the position
    EXPECT_FLOAT_EQ(e0.corner[0][1], 57);
    EXPECT_FLOAT_EQ(e0.corner[2][0], 105 + 2 * 64);
    EXPECT_FLOAT_EQ(e0.corner[2][1], 57 + 3 * 64);
    EXPECT_FLOAT_EQ(e0.depth, 4);
    EXPECT_FLOAT_EQ(e0.modulateColor[0], 0.25f);  // 128 of 128
    EXPECT_FLOAT_EQ(e0.offsetColor[1], 0.125f);
    EXPECT_FLOAT_EQ(e0.offsetColor[3], 0.0625f);
    EXPECT_EQ(e0.blendMode, 1);
    EXPECT_FLOAT_EQ(e0.stereoDepth, 0.5f);
    EXPECT_EQ(e0.layer, nsSpriteLayer::LAYER_FREE);
    const auto& e1 = *m.getDrawEntry(1);
    EXPECT_EQ(e1.blendMode, 3);
    EXPECT_FLOAT_EQ(e1.stereoDepth, 2.0f);
    const auto& e2 = *m.getDrawEntry(2);
    EXPECT_EQ(e2.image, ImageUVList[2].imageId);
    EXPECT_FLOAT_EQ(e2.uv[0][0], ImageUVList[2].uv[0]);
    EXPECT_FLOAT_EQ(e2.corner[2][0], 100 + ImageUVList[2].uvSize[0] * 256);
    // The rectangle part takes depth 0, not the 4 given to setPosition.
    EXPECT_FLOAT_EQ(e2.depth, 0);
    EXPECT_EQ(e2.blendMode, 0);  // automatic on a picture with alpha
    EXPECT_FLOAT_EQ(probe.sx, 1);
    EXPECT_FLOAT_EQ(probe.x, 100);
    EXPECT_FLOAT_EQ(probe.z, 4);
    EXPECT_EQ(probe.colour[0], 128);

    // A frame without the replaced picture hides its object; a hidden animation
    // leaves it. The second update shows the frame the first one reached.
    a.update();
    a.update();
    m.begin();
    a.draw(false);
    EXPECT_FLOAT_EQ(probe.sx, 0);
    // A marker value: mode 2 starts hidden, so the draw below must leave the probe as it is
    // instead of writing 0 or 1.
    probe.sx = 7;
    a.setAnime(2, 0, 0, 1);
    a.draw(false);
    EXPECT_FLOAT_EQ(probe.sx, 7);

    // Rotation and scale turn about the position; a matrix object takes the full matrix.
    probe.matrixType = true;
    a.setAnime(6, 0, 0, 1);
    // A quarter turn at scale 2 makes the cosine terms 0 and the sine term m[3] equal to 2; m[2]
    // holds the x position, 100.
    a.setRotate(static_cast<float>(M_PI / 2));
    a.setScale(2, 2);
    a.draw(false);
    EXPECT_NEAR(probe.m[0], 0, 1e-5);
    EXPECT_NEAR(probe.m[3], 2, 1e-5);
    EXPECT_NEAR(probe.m[2], 100, 1e-4);
}

TEST_F(SpriteAnimeTest, ReplacedPicturesAndBrokenFrames) {
    std::vector<std::vector<stAnmPart>> frames(1);
    stAnmPart p;
    p.image = 10;
    frames[0].push_back(p);
    std::string file = nsMkdata::WriteAnm(frames);
    clSpriteManager m(8);
    clSpriteAnime a(&m);
    a.setAnime(file.data(), static_cast<int>(file.size()), 6, 0, 0, 1);
    a.setImageReplace(10, 64);
    m.begin();
    a.draw(false);
    a.setImageReplaceUV(10, 401);
    a.draw(false);
    // Picture id 0 cancels the replacement, so the third draw shows picture 10 again.
    a.setImageReplace(10, 0);
    a.draw(true);  // in front of the list
    m.end();
    ASSERT_EQ(m.getDrawCount(), 3);
    // The third draw went in front of the list, so picture 10 comes first, then 64, then 202 from
    // rectangle row 401.
    EXPECT_EQ(m.getDrawEntry(0)->image, 10);
    EXPECT_EQ(m.getDrawEntry(1)->image, 64);
    EXPECT_EQ(m.getDrawEntry(2)->image, 202);

    // Part records past the end of the bytes are not read.
    file.resize(file.size() - 1);
    clSpriteAnime cut(&m);
    cut.setAnime(file.data(), static_cast<int>(file.size()), 6, 0, 0, 1);
    // begin empties the list of the three earlier entries, so the count of 0 below speaks for the
    // cut animation alone.
    m.begin();
    cut.draw(false);
    cut.loadSprite();
    EXPECT_EQ(m.getDrawCount(), 0);
    EXPECT_FALSE(images().isLive(10));
}

// Damaged values: an id of INT_MIN names no rectangle row (it is not negated),
// and colour multipliers and offsets at the ends of the int range clamp to it
// instead of overflowing.
TEST_F(SpriteAnimeTest, DamagedValuesClampOrAreSkipped) {
    std::vector<std::vector<stAnmPart>> frames(1);
    stAnmPart bad;
    bad.image = INT_MIN;
    frames[0].push_back(bad);
    stAnmPart big;
    big.image = 300;
    // Doubling INT_MAX or INT_MIN by the multiplier 512 leaves the int range, while 2147483000
    // meets 256, which is 1.0, and stays in range.
    big.mul[0] = INT_MAX, big.mul[1] = INT_MIN, big.mul[2] = 2147483000;
    big.add[0] = INT_MAX, big.add[1] = INT_MIN, big.add[2] = 100;
    frames[0].push_back(big);
    const std::string file = nsMkdata::WriteAnm(frames);

    clSpriteManager m(8);
    clSpriteAnime a(&m);
    a.setAnime(file.data(), static_cast<int>(file.size()), 6, 0, 0, 1);
    // The offsets 1, -1 and INT_MAX push the part's INT_MAX, INT_MIN and 100 past the ends of the
    // range, so each sum has to clamp.
    a.setColorTransform(512, 512, 256, 256, 1, -1, INT_MAX, 0);
    m.sortEntries = false;
    m.begin();
    a.draw(false);
    // loadSprite walks the same parts as draw, so it must pass over the INT_MIN id as well.
    a.loadSprite();
    m.end();
    ASSERT_EQ(m.getDrawCount(), 1);
    const auto& e = *m.getDrawEntry(0);
    EXPECT_EQ(e.image, 300);
    EXPECT_FLOAT_EQ(e.modulateColor[0], static_cast<float>(INT_MAX) / 256.0f);
    EXPECT_FLOAT_EQ(e.modulateColor[1], INT_MIN / 256.0f);
    // The expected value goes through float, where neighbours are 128 apart at this size:
    // 2147483000 becomes 2147483008, still below INT_MAX.
    EXPECT_FLOAT_EQ(e.modulateColor[2], static_cast<int>(2147483000.0f) / 256.0f);  // in range: unchanged
    EXPECT_FLOAT_EQ(e.offsetColor[0], static_cast<float>(INT_MAX) / 256.0f);
    EXPECT_FLOAT_EQ(e.offsetColor[1], INT_MIN / 256.0f);
    EXPECT_FLOAT_EQ(e.offsetColor[2], static_cast<float>(INT_MAX) / 256.0f);

    // A replaced picture's object receives the same clamped values.
    stProbe probe;
    a.setImageReplace(300, &probe);
    a.draw(false);
    EXPECT_EQ(probe.colour[0], INT_MAX);
    EXPECT_EQ(probe.colour[1], INT_MIN);
    EXPECT_EQ(probe.colour[4], INT_MAX);
    EXPECT_EQ(probe.colour[5], INT_MIN);
    EXPECT_EQ(probe.colour[6], INT_MAX);
}

TEST_F(SpriteAnimeTest, SpritesLoadAndFreeEveryFramesPictures) {
    std::vector<std::vector<stAnmPart>> frames(2);
    stAnmPart p;
    p.image = 10;
    frames[0].push_back(p);
    frames[1].push_back(p);
    stAnmPart uv;
    uv.image = -130;  // on atlas 70
    frames[1].push_back(uv);
    const std::string file = nsMkdata::WriteAnm(frames);
    clSpriteAnime a;
    // Playback is limited to frame 1, but loadSprite covers every frame of the file, so picture 10
    // is held twice.
    a.setAnime(file.data(), static_cast<int>(file.size()), 6, 1, 1, 1);
    a.loadSprite();
    EXPECT_TRUE(images().isLive(10));
    EXPECT_TRUE(images().isLive(70));
    // Takes the holds on picture 10 from two to one, so it stays live.
    images().free(10, true);
    EXPECT_TRUE(images().isLive(10));  // held once per frame that shows it
    // Restores the second hold, so that freeSprite, which releases one per frame, brings the count
    // back to zero.
    images().load(10, true);
    a.freeSprite();
    EXPECT_FALSE(images().isLive(10));
    EXPECT_FALSE(images().isLive(70));
}

TEST_F(SpriteAnimeTest, ClusterUpdatesAndDrawsInKeyOrder) {
    const std::string file = FourFrames();
    clSpriteManager m(8);
    // Animations created by the cluster are given no manager, so they draw into the default one.
    // The inner block destroys them before the default is cleared and m goes away.
    clSpriteManager::setDefault(&m);
    {
        clSpriteAnimeCluster cluster;
        m.begin();
        // Indexing creates an animation for an unknown key, so key 5 counts towards the size
        // although it has no data.
        cluster[5];
        cluster.draw();  // a new key draws nothing
        EXPECT_EQ(m.getDrawCount(), 0);
        // Key 9 is set up before key 2, so the drawing order below can come only from the keys.
        cluster[9].setAnime(file.data(), static_cast<int>(file.size()), 6, 3, 1, 1);
        cluster[2].setAnime(file.data(), static_cast<int>(file.size()), 6, 0, 0, 1);
        cluster[2].setAnimeSkipFrame(false);
        cluster.update();
        EXPECT_EQ(cluster[2].getFrame(), 1);
        cluster.draw();
        m.end();
        ASSERT_EQ(m.getDrawCount(), 2);
        // The update moved key 2 on to frame 1, but draw shows the frame from before that update.
        EXPECT_EQ(m.getDrawEntry(0)->image, 10);  // key 2 drew frame 0 first
        EXPECT_EQ(m.getDrawEntry(1)->image, 13);
        // Clearing an unknown key does nothing; clearing key 2 then leaves keys 5 and 9.
        cluster.clear(77);
        cluster.clear(2);
        EXPECT_EQ(cluster.size(), 2u);
        cluster.clear();
        // A second clear on an empty cluster must be harmless.
        cluster.clear();
        EXPECT_EQ(cluster.size(), 0u);
    }
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
