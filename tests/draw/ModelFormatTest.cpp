/*
 * Writes model and motion containers in memory, opens them through the loaders and checks both the
 * views they give and the files they refuse. A loader checks the whole container once and returns
 * a root that tests false on failure; nodes, meshes and tracks are then reached from that root as
 * light views. Null or out-of-range views read as empty and do not fail. The damage tests work out
 * field offsets from a good file, then patch a fresh copy of it for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "draw/ModelFormat.h"
#include "draw/MotionFormat.h"
#include "mkdata/ModelContainer.h"

namespace {
using namespace nsMkdata;

// Overwrites four bytes in place, in the machine's byte order. The caller must keep off + 4 within
// the string, as nothing here checks it; memcpy also allows offsets that are not aligned.
void Put32(std::string& s, uint32_t off, uint32_t v) { std::memcpy(&s[off], &v, 4); }
void PutF(std::string& s, uint32_t off, float v) { std::memcpy(&s[off], &v, 4); }
uint32_t Get32(const std::string& s, uint32_t off) { return nsContainer::U32(s.data(), off); }

// The root is opened on the string's own bytes, so keep the string alive and unresized while
// reading through the root.
MDLRoot Open(const std::string& s) { return OpenModelContainer(s.data(), static_cast<unsigned>(s.size())); }
MTNRoot OpenM(const std::string& s) { return OpenMotionContainer(s.data(), static_cast<unsigned>(s.size())); }

TEST(ModelFormat, SampleCarReadsItsTree) {
    const std::string bytes = WriteModelContainer(SampleCar());
    const MDLRoot root = Open(bytes);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.materialCount(), 2);
    EXPECT_STREQ(root.textureName(1), "ot_m1_tire.dds");
    // The sample has two textures, so index 2 is the first one past the end and gives null, not an
    // error.
    EXPECT_EQ(root.textureName(2), nullptr);
    ASSERT_EQ(root.rootNodeCount(), 1);
    const MDLNode body = root.rootNode(0);
    EXPECT_TRUE(body.visible());
    EXPECT_FLOAT_EQ(body.transform().translation[1], 0.9f);
    ASSERT_EQ(body.childCount(), 4);
    EXPECT_FLOAT_EQ(body.child(1).transform().translation[0], 0.85f);
    ASSERT_EQ(body.meshCount(), 1);
    const MDLMesh mesh = body.mesh(0);
    EXPECT_EQ(mesh.vertexCount(), 24);
    EXPECT_EQ(mesh.triangleCount(), 12);
    ASSERT_NE(mesh.normals(), nullptr);
    EXPECT_EQ(mesh.colors(), nullptr);
    EXPECT_EQ(mesh.boneWeights(), nullptr);
    EXPECT_FLOAT_EQ(mesh.positions()[0], -0.9f);
    ASSERT_EQ(root.namedNodeCount(), 5);
    EXPECT_STREQ(root.namedNode(2).name(), "wheel_fr");
    // The named entry and the tree lead to the same node in the file, not to two copies of it.
    EXPECT_EQ(root.namedNode(2).node(), body.child(1));
    EXPECT_EQ(root.material(1).diffuseTexture(), 1);
    EXPECT_EQ(root.material(1).cullFace(), 0x405u);
}

TEST(ModelFormat, SkinStripKeepsBoneLinksAndWeights) {
    const std::string bytes = WriteModelContainer(SampleSkinStrip());
    const MDLRoot root = Open(bytes);
    ASSERT_TRUE(root);
    ASSERT_EQ(root.boneLinkCount(), 2);
    EXPECT_EQ(root.boneLink(1).skinNode(), root.rootNode(0));
    EXPECT_EQ(root.boneLink(1).boneNode(), root.rootNode(0).child(1));
    EXPECT_EQ(root.boneLink(1).boneId(), 1);
    const MDLMesh strip = root.rootNode(0).mesh(0);
    EXPECT_EQ(strip.boneCount(), 2);
    // Bits 0 and 1 are set, one for each of the two bones.
    EXPECT_EQ(strip.boneMask(), 0x3u);
    const int n = strip.vertexCount();
    // Weights are stored bone after bone: n for the first bone, then n for the second. Index n + n
    // - 1 is therefore the second bone's weight on the last vertex.
    EXPECT_FLOAT_EQ(strip.boneWeights()[n + n - 1], 1.0f);  // the strip's far end follows the second bone
    EXPECT_EQ(root.motionNodeCount(), 2);
}

TEST(ModelFormat, HeaderAndRootOnlyIsAnEmptyModel) {
    // A 12-byte header followed by a 44-byte root whose counts and offsets are all zero. Byte 4
    // stays 0, which marks the model kind.
    std::string s(12 + 44, '\0');
    std::memcpy(&s[0], "BIKE", 4);
    s[6] = 1;
    // The root's offset is stored at byte 8 of the header; here the root follows the header
    // directly.
    Put32(s, 8, 12);
    const MDLRoot root = Open(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.materialCount(), 0);
    EXPECT_EQ(root.rootNodeCount(), 0);
    EXPECT_EQ(root.boneLinkCount(), 0);
    EXPECT_FALSE(root.material(0));
}

TEST(ModelFormat, NullViewsReadAsEmpty) {
    const std::string bytes = WriteModelContainer(SampleArm());
    const MDLRoot root = Open(bytes);
    ASSERT_TRUE(root);
    const MDLMaterial outside = root.material(5);
    EXPECT_FALSE(outside);
    // A null material answers -1 for its texture, since 0 would name the first one.
    EXPECT_EQ(outside.diffuseTexture(), -1);
    EXPECT_EQ(outside.flags(), 0u);
    EXPECT_FALSE(outside.animRecord());
    const MDLNode none;
    EXPECT_EQ(none.childCount(), 0);
    EXPECT_EQ(none.meshCount(), 0);
    EXPECT_FALSE(none.child(0));
    // Null views can be chained: a missing node gives a missing mesh, which gives a null array.
    EXPECT_EQ(none.mesh(0).positions(), nullptr);
    EXPECT_EQ(none.transform().scale[0], 0.0f);
    EXPECT_FALSE(root.rootNode(3));
    EXPECT_EQ(MTNRoot().nodeCount(), 0);
    EXPECT_FALSE(MTNNode().track(0));
    EXPECT_EQ(MTNTrack().keyValue(0), 0.0f);
}

TEST(ModelFormat, CountWithoutArrayReadsAsEmpty) {
    stModelDesc d = SampleArm();
    std::string s = WriteModelContainer(d);
    // The count sits at 0x08 of the root and the table's offset at 0x0c, which stays zero. This is
    // read as no textures, whereas a mesh with vertices but no positions is refused.
    Put32(s, 12 + 0x08, 7);  // seven texture names, no table
    const MDLRoot root = Open(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.textureCount(), 0);
}

// Damaged copies of a good file: each must be refused, never read wild.
TEST(ModelFormat, DamagedFilesGiveNoRoot) {
    const std::string good = WriteModelContainer(SampleCar());
    const MDLRoot r = Open(good);
    ASSERT_TRUE(r);
    // Offsets are measured on the undamaged file and hold for the copies as well, because each
    // copy starts out byte for byte the same.
    const uint32_t root = r.offset();
    const MDLNode body = r.rootNode(0);
    const MDLMesh mesh = body.mesh(0);
    // The node's field at 0x3c holds the offset of its child list, and this reads that offset.
    const uint32_t children = Get32(good, body.offset() + 0x3c);
    // Unlike children, this is the place of the field itself, so that a case can point the wheel
    // at another list.
    const uint32_t wheelChildren = body.child(0).offset() + 0x3c;
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"truncated header", [](std::string& s) { s.resize(10); }},
        {"truncated in the tree", [](std::string& s) { s.resize(s.size() / 2); }},
        {"bad magic", [](std::string& s) { s[1] = 'X'; }},
        {"motion kind", [](std::string& s) { s[4] = 1; }},
        {"version 2", [](std::string& s) { s[6] = 2; }},
        {"no root", [](std::string& s) { Put32(s, 8, 0); }},
        {"root past the end", [](std::string& s) { Put32(s, 8, static_cast<uint32_t>(s.size()) - 4); }},
        {"materials past the end", [&](std::string& s) { Put32(s, root + 0x00, 100000); }},
        {"huge material count", [&](std::string& s) { Put32(s, root + 0x00, 0x7fffffff); }},
        {"texture name unterminated",
         [&](std::string& s) {
             const uint32_t table = Get32(s, root + 0x0c);
             // The first name now starts at the file's last byte. With that byte set to x, no
             // terminator is found before the data ends.
             Put32(s, table, static_cast<uint32_t>(s.size()) - 1);
             s.back() = 'x';
         }},
        {"root list past the end",
         [&](std::string& s) { Put32(s, root + 0x18, static_cast<uint32_t>(s.size())); }},
        {"cyclic child list",
         [&](std::string& s) {
             // wheel_fl gets body as its child: body -> wheel_fl -> body.
             const uint32_t list = Get32(s, root + 0x18);
             Put32(s, wheelChildren, list);
         }},
        {"shared child", [&](std::string& s) { Put32(s, children + 4, Get32(s, children)); }},
        {"child list without end",
         [&](std::string& s) {
             // Child lists end with a zero offset. The loop finds that zero and replaces it with a
             // node's offset, so that nothing ends the list.
             for (uint32_t p = children; p + 4 <= s.size(); p += 4)
                 if (Get32(s, p) == 0) {
                     Put32(s, p, body.child(0).offset());
                     break;
                 }
             // Four children take 16 bytes and the overwritten terminator 4 more, so the file now
             // stops right where the list does, after 20 bytes.
             s.resize(children + 20);
         }},
        {"misaligned node", [&](std::string& s) { Put32(s, children, body.child(0).offset() + 1); }},
        {"index past the vertices",
         [&](std::string& s) {
             const uint32_t idx = Get32(s, mesh.offset() + 0x3c);
             // Indices take two bytes, low byte first. The mesh has 24 vertices, so 23 is the last
             // valid index and 24 the first bad one.
             s[idx] = 24;
             s[idx + 1] = 0;
         }},
        {"positions past the end",
         [&](std::string& s) { Put32(s, mesh.offset() + 0x20, static_cast<uint32_t>(s.size()) - 8); }},
        {"vertices without positions", [&](std::string& s) { Put32(s, mesh.offset() + 0x20, 0); }},
        {"negative vertex count", [&](std::string& s) { Put32(s, mesh.offset() + 0x1c, 0xffffffff); }},
        {"misaligned normals",
         [&](std::string& s) { Put32(s, mesh.offset() + 0x24, Get32(s, mesh.offset() + 0x24) + 2); }},
        {"bones without weights", [&](std::string& s) { Put32(s, mesh.offset() + 0x40, 2); }},
        {"named node outside the tree",
         [&](std::string& s) { Put32(s, Get32(s, root + 0x14) + 4, r.material(0).offset()); }},
    };
    for (const auto& c : cases) {
        // Every case starts from an undamaged copy, so a refusal comes from that case's damage
        // alone.
        std::string s = good;
        c.damage(s);
        EXPECT_FALSE(Open(s)) << c.what;
    }
    EXPECT_FALSE(OpenModelContainer(nullptr, 0));
}

// n nodes, each the only child of the one before.
stModelDesc Chain(int n) {
    stModelDesc d;
    d.nodes.resize(n);
    // Stops one short of the end, so the last node is a leaf; with n = 1 the loop does not run.
    for (int i = 0; i + 1 < n; ++i) d.nodes[i].children = {i + 1};
    d.roots = {0};
    return d;
}

// The tree's users walk it recursively: the loader refuses a tree deeper than
// its stated bound, however the file is otherwise sound.
TEST(ModelFormat, TreesDeeperThanTheBoundAreRefused) {
    // The bound itself is allowed and one level more is refused.
    EXPECT_TRUE(Open(WriteModelContainer(Chain(MDLRoot::MAX_NODE_DEPTH))));
    EXPECT_FALSE(Open(WriteModelContainer(Chain(MDLRoot::MAX_NODE_DEPTH + 1))));
    // A chain far past the bound must be refused as well, without exhausting the stack on the way.
    EXPECT_FALSE(Open(WriteModelContainer(Chain(40000))));
    // Depth counts along each path: a second root at the bound and a wide
    // level beside a deep one are taken.
    stModelDesc d = Chain(MDLRoot::MAX_NODE_DEPTH);
    const int second = static_cast<int>(d.nodes.size());
    // Room for two groups of MAX_NODE_DEPTH nodes: the first becomes the second root's chain, the
    // other becomes leaves directly under node 0. A check that added up nodes, and not depth along
    // a path, would refuse this tree.
    d.nodes.resize(second + 2 * MDLRoot::MAX_NODE_DEPTH);
    for (int i = 0; i + 1 < MDLRoot::MAX_NODE_DEPTH; ++i) d.nodes[second + i].children = {second + i + 1};
    for (int i = 0; i < MDLRoot::MAX_NODE_DEPTH; ++i)
        d.nodes[0].children.push_back(second + MDLRoot::MAX_NODE_DEPTH + i);
    d.roots = {0, second};
    EXPECT_TRUE(Open(WriteModelContainer(d)));
}

// A node's children come out in file order, each view holding its own lists.
TEST(ModelFormat, WideNodeListsEveryChild) {
    stModelDesc d;
    // One parent and 20000 children, numbered from 1.
    d.nodes.resize(20001);
    for (int i = 1; i <= 20000; ++i) d.nodes[0].children.push_back(i);
    d.nodes[20000].children = {};
    d.roots = {0};
    const std::string s = WriteModelContainer(d);
    const MDLRoot r = Open(s);
    ASSERT_TRUE(r);
    const MDLNode n = r.rootNode(0);
    ASSERT_EQ(n.childCount(), 20000);
    uint32_t last = 0;
    for (int i = 0; i < n.childCount(); ++i) {
        const MDLNode c = n.child(i);
        ASSERT_TRUE(c) << i;
        // Strictly rising offsets show that no child is repeated or out of order. Starting from 0
        // works because the header comes before any node.
        ASSERT_GT(c.offset(), last) << i;
        EXPECT_EQ(c.childCount(), 0);
        last = c.offset();
    }
    EXPECT_FALSE(n.child(20000));
    // Indices outside 0 to childCount() - 1 give a null view at either end.
    EXPECT_FALSE(n.child(-1));
    EXPECT_EQ(MDLNode().childCount(), 0);
    EXPECT_FALSE(MDLNode().child(0));
}

TEST(ModelFormat, HeaderChecksKindAndVersion) {
    const std::string motion = WriteMotionContainer(SampleArmMotion());
    // CheckHeader returns 0 to refuse a header; a sound motion file is refused here only because a
    // model was asked for.
    EXPECT_EQ(nsContainer::CheckHeader(motion.data(), static_cast<unsigned>(motion.size()),
                                       nsContainer::KIND_MODEL),
              0u);
    EXPECT_FALSE(Open(motion));
    EXPECT_TRUE(OpenM(motion));
}

TEST(MotionFormat, SampleMotionReadsTracks) {
    const std::string bytes = WriteMotionContainer(SampleArmMotion());
    const MTNRoot root = OpenM(bytes);
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(root.endFrame(), 30.0f);
    ASSERT_EQ(root.nodeCount(), 2);
    EXPECT_STREQ(root.node(1).name(), "arm");
    // Tracks are looked up by a fixed slot number; a slot without keys, such as 0 here, gives a
    // null view.
    const MTNTrack swing = root.node(1).node().track(5);
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing.keyCount(), 3);
    EXPECT_FLOAT_EQ(swing.keyTime(1), 15.0f);
    EXPECT_FLOAT_EQ(swing.keyValue(1), 0.5f);
    EXPECT_FALSE(root.node(1).node().track(0));
    // The base transform is read from the node itself, apart from its tracks.
    EXPECT_FLOAT_EQ(root.node(1).node().base().translation[1], 1.5f);
}

TEST(MotionFormat, NodeTableOffsetZeroGivesNoEntries) {
    std::string s = WriteMotionContainer(SampleArmMotion());
    // Only the table's offset, at 0x10 of the root, is cleared. The entry count before it stays as
    // written, yet the motion reads as having no nodes.
    Put32(s, 12 + 0x10, 0);
    const MTNRoot root = OpenM(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.nodeCount(), 0);
}

TEST(MotionFormat, TrackWithoutKeysIsAbsent) {
    std::string s = WriteMotionContainer(SampleArmMotion());
    const MTNRoot r = OpenM(s);
    // A motion node keeps its track offsets from 0x24 on, four bytes each, so 4 * 4 reaches track
    // 4.
    const uint32_t track = Get32(s, r.node(0).node().offset() + 0x24 + 4 * 4);
    // In a track record the key count is at +4 and the key array's offset at +8.
    Put32(s, track + 4, 0);
    Put32(s, track + 8, 0);  // keys of an empty track are never read
    // Opened again, because r was checked against the bytes before they were changed.
    const MTNRoot root = OpenM(s);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root.node(0).node().track(4));
}

TEST(MotionFormat, DamagedMotionsGiveNoRoot) {
    const std::string good = WriteMotionContainer(SampleArmMotion());
    const MTNRoot r = OpenM(good);
    ASSERT_TRUE(r);
    const uint32_t root = r.offset();
    // Each table entry holds a name offset at +0 and a node offset at +4.
    const uint32_t entry = Get32(good, root + 0x10);
    // Track 5 of the second node has real keys, so damage to its record cannot pass as an absent
    // track.
    const uint32_t track = Get32(good, r.node(1).node().offset() + 0x24 + 4 * 5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"end before start", [&](std::string& s) { PutF(s, root + 4, -1.0f); }},
        {"start not finite", [&](std::string& s) { PutF(s, root, nan); }},
        {"end infinite", [&](std::string& s) { PutF(s, root + 4, INFINITY); }},
        {"range above 100000 frames", [&](std::string& s) { PutF(s, root + 4, 100001.0f); }},
        {"model kind", [](std::string& s) { s[4] = 0; }},
        {"node count past the end", [&](std::string& s) { Put32(s, root + 0x0c, 1000000); }},
        {"entry without a name", [&](std::string& s) { Put32(s, entry, 0); }},
        {"entry without a node", [&](std::string& s) { Put32(s, entry + 4, 0); }},
        {"track past the end",
         [&](std::string& s) {
             // Points the node's first track slot four bytes before the end of the data, where a
             // record of at least 12 bytes does not fit.
             Put32(s, r.node(1).node().offset() + 0x24, static_cast<uint32_t>(s.size()) - 4);
         }},
        {"keys without an array", [&](std::string& s) { Put32(s, track + 8, 0); }},
        {"keys past the end", [&](std::string& s) { Put32(s, track + 4, 1000000); }},
        {"no value per key", [&](std::string& s) { Put32(s, track, 0); }},
        {"huge values per key", [&](std::string& s) { Put32(s, track, 0x7fffffff); }},
    };
    for (const auto& c : cases) {
        std::string s = good;
        c.damage(s);
        EXPECT_FALSE(OpenM(s)) << c.what;
    }
}

}  // namespace
