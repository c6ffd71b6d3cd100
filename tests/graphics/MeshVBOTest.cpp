/*
 * Checks meshes from their client-side lists to the pixels they draw. A mesh first gets an
 * attribute mask, then lists and primitives that fit it, then an upload, and only after that setup
 * and draw. The first three tests cover the lists alone and need no context; the others upload to
 * real buffers, and read a pixel back or count recorded GL calls. The enabled client arrays are
 * shared by all meshes through g_mesh_attribute, so one mesh's setup depends on which mesh was set
 * up before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "glrecorder/GLRecorder.h"
#include "graphics/GLTestContext.h"
#include "graphics/mesh/MeshVBO.h"

namespace {

using nsGLRecorder::Count;

// Returns the arguments of the first recorded call of that name. With no such call the result is
// empty, so a comparison fails without reading out of bounds.
std::vector<double> FirstArgs(const std::string& name) {
    for (const auto& c : nsGLRecorder::Calls())
        if (c.name == name) return c.args;
    return {};
}

// A quad over the whole viewport as a triangle strip: (-1,-1) (1,-1) (-1,1) (1,1).
clVector3 g_quad[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};

TEST(MeshVBOTest, ListsNeedTheirBitAndConcatenate) {
    clMeshVBO m;
    clVector3 v[4] = {};
    clVector2 t[4] = {};
    clColorRGBA c[4] = {};
    unsigned short idx[4] = {0, 1, 2, 3};
    EXPECT_FALSE(m.setVertexList(v, 4));  // no mask yet
    EXPECT_FALSE(m.addPrimitive(2, 3));
    // The shift selects texture unit 1 alone, which is why unit 0 is refused below and unit 1
    // accepted. The mask can be set once: the second call fails and leaves it as it was.
    ASSERT_TRUE(m.setAttribute(MESH_ATTR_VERTEX | (MESH_ATTR_TEXTURE0 << 1)));
    EXPECT_FALSE(m.setAttribute(MESH_ATTR_NORMAL));
    EXPECT_EQ(m.getAttribute(), MESH_ATTR_VERTEX | (MESH_ATTR_TEXTURE0 << 1));

    // These sets must fail because their bit is missing from the mask or, for units 8 and -1,
    // because the unit does not exist. The getters afterwards show that nothing was stored before
    // the refusal.
    const std::function<bool()> refused[] = {
        [&] { return m.setNormalList(v, 4); },        [&] { return m.setColorList(c, 4); },
        [&] { return m.setIndexList(idx, 4); },       [&] { return m.setTextureList(0, t, 4); },
        [&] { return m.setTextureList(8, t, 4); },    [&] { return m.setTextureList(-1, t, 4); },
        [&] { return m.setColorList(c, 4, idx, 4); },
    };
    for (const auto& f : refused) EXPECT_FALSE(f());
    EXPECT_TRUE(m.getNormalList().empty());
    EXPECT_TRUE(m.getColorList().empty());
    EXPECT_TRUE(m.getIndexList().empty());

    EXPECT_TRUE(m.setVertexList(v, 4));
    EXPECT_TRUE(m.setVertexList(v, 3));
    // A second set appends instead of replacing: 4 + 3 = 7.
    EXPECT_EQ(m.getVertexList().size(), 7u);
    EXPECT_TRUE(m.setTextureList(1, t, 4));
    // Texture coordinates are stored as single floats, so four pairs make 8 elements.
    EXPECT_EQ(m.getTextureList(1).size(), 8u);
    // Empties the lists but keeps the mask, as the next set is accepted. Without it the size would
    // be 9.
    m.freeList();
    EXPECT_TRUE(m.setVertexList(v, 2));
    EXPECT_EQ(m.getVertexList().size(), 2u);
}

TEST(MeshVBOTest, IndexedSetsRefuseIndicesOutOfRange) {
    clMeshVBO m;
    ASSERT_TRUE(m.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_NORMAL | MESH_ATTR_COLOR | MESH_ATTR_TEXTURE0));
    clVector3 v[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    clColorRGBA c[3] = {};
    clVector2 t2[3] = {};
    clVector4 t4[3] = {};
    unsigned short good[4] = {2, 0, 1, 2};
    // Index 3 is one past the last of three elements and comes after two valid ones. The lists
    // must still be empty afterwards, so a refused set may not leave a partial copy.
    unsigned short bad[4] = {2, 0, 3, 1};
    EXPECT_FALSE(m.setVertexList(v, 3, bad, 4));
    EXPECT_FALSE(m.setNormalList(v, 3, bad, 4));
    EXPECT_FALSE(m.setColorList(c, 3, bad, 4));
    EXPECT_FALSE(m.setTextureList(0, t2, 3, bad, 4));
    EXPECT_FALSE(m.setTextureList(0, t4, 3, bad, 4));
    EXPECT_TRUE(m.getVertexList().empty());
    EXPECT_TRUE(m.getNormalList().empty());
    EXPECT_TRUE(m.getColorList().empty());
    EXPECT_TRUE(m.getTextureList(0).empty());

    // An indexed set stores the elements expanded in index order: {2, 0, 1, 2} gives x values 3,
    // 1, 2, 3.
    ASSERT_TRUE(m.setVertexList(v, 3, good, 4));
    ASSERT_EQ(m.getVertexList().size(), 4u);
    EXPECT_EQ(m.getVertexList()[0].x, 3.0f);
    EXPECT_EQ(m.getVertexList()[1].x, 1.0f);
}

TEST(MeshVBOTest, PrimitivesAndColourBytes) {
    clMeshVBO m;
    ASSERT_TRUE(m.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_COLOR));
    ASSERT_TRUE(m.addPrimitive(2, 6));
    ASSERT_TRUE(m.addPrimitive(2, 3));
    int more[2] = {4, 5};
    // An array of lengths adds one primitive per length. Each starts where the previous one ends,
    // so the lengths 6, 3, 4 and 5 start at 0, 6, 9 and 13 and total 18.
    ASSERT_TRUE(m.addPrimitive(9, more, 2));
    EXPECT_EQ(m.getPrimitiveCount(), 4);
    EXPECT_EQ(m.getElementTotal(), 18);
    EXPECT_EQ(m.getPrimitive(1)->first, 6);
    EXPECT_EQ(m.getPrimitive(1)->mode, static_cast<unsigned>(GL_TRIANGLES));
    EXPECT_EQ(m.getPrimitive(3)->first, 13);
    EXPECT_EQ(m.getPrimitive(3)->mode, static_cast<unsigned>(GL_POINTS));

    clVector3 c3[1] = {{-0.5f, 0.5f, 2.0f}};
    clColorRGBA c4[1] = {{1.0f, 0.999f, 0.0f, 0.25f}};
    ASSERT_TRUE(m.setColorList(c3, 1));
    ASSERT_TRUE(m.setColorList(c4, 1));
    // Colours are clamped to 0..1, scaled by 255 and truncated: 0.5 gives 127.5 and so 127, 0.999
    // gives 254, and 0.25 gives 63. The three-component set adds no alpha byte, hence 3 + 4 = 7
    // bytes.
    const std::vector<unsigned char> want = {0, 127, 255, 255, 254, 0, 63};
    EXPECT_EQ(m.getColorList(), want);
}

class MeshDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        glViewport(0, 0, 64, 64);
        // With lighting and the depth test off, the vertex colour reaches the pixel unchanged and
        // a later quad at the same depth still covers an earlier one.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        nsGLRecorder::Stop();
        // The record of enabled arrays is global, while a new context starts with them all
        // disabled. Left set, it would make the next test's setup skip enables that its context
        // needs.
        clMeshVBO::forcibly_cancel();
    }
    static std::vector<int> Centre() { return nsTest::ReadPixel(32, 32); }
    nsTest::clGLTestContext m_ctx;
};

// Draws the same quad by three upload paths, in a different colour each time, so that a draw that
// does nothing leaves the previous colour and fails.
TEST_F(MeshDrawTest, PlainIndexedAndInterleavedDrawWhatTheyHold) {
    clColorRGBA red[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    clColorRGBA green[4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    clColorRGBA blue[4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    unsigned short strip[4] = {0, 1, 2, 3};

    clMeshVBO plain;
    plain.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_COLOR);
    plain.setVertexList(g_quad, 4);
    plain.setColorList(red, 4);
    plain.addPrimitive(5, 4);
    ASSERT_TRUE(plain.transfer(true));
    ASSERT_TRUE(plain.setup());
    plain.draw();
    plain.cancel();
    EXPECT_TRUE(nsTest::Near(Centre(), 255, 0, 0));

    clMeshVBO indexed;
    indexed.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_COLOR | MESH_ATTR_INDEX);
    indexed.setVertexList(g_quad, 4);
    indexed.setColorList(green, 4);
    indexed.setIndexList(strip, 4);
    indexed.addPrimitive(5, 4);
    ASSERT_TRUE(indexed.transfer(true));
    ASSERT_TRUE(indexed.setup());
    indexed.draw();
    EXPECT_TRUE(nsTest::Near(Centre(), 0, 255, 0));

    clMeshVBO inter;
    inter.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_COLOR | MESH_ATTR_INDEX);
    inter.setVertexList(g_quad, 4);
    inter.setColorList(blue, 4);
    inter.setIndexList(strip, 4);
    inter.addPrimitive(5, 4);
    nsGLRecorder::Start();
    ASSERT_TRUE(inter.transferElementsStride());
    // Two attributes for four vertices make 8 writes. The indices are not among them.
    EXPECT_EQ(Count("glBufferSubData"), 8);  // one per attribute per vertex
    nsGLRecorder::Stop();
    // The indexed mesh was not cancelled, so this setup has to take over from the arrays and
    // buffers that one left active.
    ASSERT_TRUE(inter.setup());
    inter.draw();
    EXPECT_TRUE(nsTest::Near(Centre(), 0, 0, 255));
    clMeshVBO::forcibly_cancel();
    EXPECT_EQ(g_mesh_attribute, 0u);
}

TEST_F(MeshDrawTest, InterleavedUploadRefusesShortLists) {
    clColorRGBA c[2] = {};
    clMeshVBO m;
    m.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_COLOR);
    m.setVertexList(g_quad, 4);
    m.setColorList(c, 2);
    // An interleaved record needs both attributes for each vertex. Two colours for four positions
    // cannot fill the records, so the upload is refused.
    EXPECT_FALSE(m.transferArraysStride());
}

TEST_F(MeshDrawTest, PartialUpdateRewritesOnlyItsLists) {
    clColorRGBA red[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    clVector3 normals[4] = {};
    clMeshVBO m;
    m.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_NORMAL | MESH_ATTR_COLOR);
    m.setVertexList(g_quad, 4);
    m.setNormalList(normals, 4);
    m.setColorList(red, 4);
    m.addPrimitive(5, 4);
    // The lists must survive this upload, because transfer2 sends from them and the colours are
    // edited in place below.
    ASSERT_TRUE(m.transfer(false));

    nsGLRecorder::Start();
    ASSERT_TRUE(m.transfer2(MESH_ATTR_VERTEX, 2));
    ASSERT_EQ(Count("glBufferSubData"), 1) << nsGLRecorder::Text();
    // The arguments are target, byte offset and byte size: two positions of three floats are 24
    // bytes from the start of the buffer.
    EXPECT_EQ(FirstArgs("glBufferSubData"), (std::vector<double>{GL_ARRAY_BUFFER, 0, 24}));
    // New colours: offset past positions (48) and normals (48).
    for (int i = 0; i < 4; ++i) {
        // Four bytes per vertex: clearing red and raising blue turns the red quad blue without
        // touching green or alpha.
        m.getColorList()[i * 4 + 0] = 0;
        m.getColorList()[i * 4 + 2] = 255;
    }
    nsGLRecorder::Clear();
    // A count of -1 sends the whole list, here 4 vertices of 4 bytes.
    ASSERT_TRUE(m.transfer2(MESH_ATTR_COLOR, -1));
    ASSERT_EQ(Count("glBufferSubData"), 1);
    EXPECT_EQ(FirstArgs("glBufferSubData"), (std::vector<double>{GL_ARRAY_BUFFER, 96, 16}));
    nsGLRecorder::Stop();
    ASSERT_TRUE(m.setup());
    m.draw();
    EXPECT_TRUE(nsTest::Near(Centre(), 0, 0, 255));
}

TEST_F(MeshDrawTest, DrawCountsAndClientArrayDifferences) {
    clVector3 v[6] = {};
    clVector3 n[6] = {};
    clColorRGBA c[6] = {};
    clVector2 t[6] = {};
    clMeshVBO a, b, never;
    a.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_NORMAL | MESH_ATTR_TEXTURE0);
    a.setVertexList(v, 6);
    a.setNormalList(n, 6);
    a.setTextureList(0, t, 6);
    a.addPrimitive(2, 6);
    a.transfer(true);
    b.setAttribute(MESH_ATTR_VERTEX | MESH_ATTR_COLOR);
    b.setVertexList(v, 6);
    b.setColorList(c, 6);
    b.addPrimitive(2, 6);
    b.transfer(true);

    nsGLRecorder::Start();
    ASSERT_TRUE(a.setup());
    // The limit caps the count but never raises it: 4 draws 4, 10 draws the 6 present, and -1
    // means no limit.
    for (int max : {4, 10, -1}) a.draw(max);
    std::vector<double> drawn;
    for (const auto& call : nsGLRecorder::Calls()) {
        if (call.name == "glDrawArrays") drawn.push_back(call.args[2]);
    }
    EXPECT_EQ(drawn, (std::vector<double>{4, 6, 6}));

    nsGLRecorder::Clear();
    // Setup compares the new mask with the enabled arrays. Normals and texture coordinates go off
    // and colours come on, while the vertex array, which both meshes use, is not touched.
    ASSERT_TRUE(b.setup());
    EXPECT_EQ(Count("glDisableClientState", GL_NORMAL_ARRAY), 1);
    EXPECT_EQ(Count("glDisableClientState", GL_TEXTURE_COORD_ARRAY), 1);
    EXPECT_EQ(Count("glEnableClientState", GL_COLOR_ARRAY), 1);
    EXPECT_EQ(Count("glEnableClientState", GL_VERTEX_ARRAY) + Count("glDisableClientState", GL_VERTEX_ARRAY),
              0);

    // Texture-coordinate arrays are enabled on every set-up of a mesh that has them.
    ASSERT_TRUE(a.setup());
    nsGLRecorder::Clear();
    ASSERT_TRUE(a.setup());
    EXPECT_EQ(Count("glEnableClientState"), 1) << nsGLRecorder::Text();
    EXPECT_EQ(Count("glEnableClientState", GL_TEXTURE_COORD_ARRAY), 1);

    ASSERT_TRUE(b.setup());
    nsGLRecorder::Clear();
    clMeshVBO::forcibly_cancel();
    EXPECT_EQ(Count("glDisableClientState", GL_VERTEX_ARRAY), 1);
    EXPECT_EQ(Count("glDisableClientState", GL_COLOR_ARRAY), 1);
    ASSERT_FALSE(nsGLRecorder::Calls().empty());
    // Ends with client texture unit 0 selected, GL's default, so that later texture pointer calls
    // apply to that unit.
    EXPECT_EQ(nsGLRecorder::Calls().back().name, "glClientActiveTexture");
    EXPECT_EQ(nsGLRecorder::Calls().back().args[0], GL_TEXTURE0);
    EXPECT_EQ(g_mesh_attribute, 0u);

    // A mesh that was never uploaded is refused, and the record of enabled arrays stays at 0.
    EXPECT_FALSE(never.setup());
    EXPECT_EQ(g_mesh_attribute, 0u);
}

}  // namespace
