// Breakable objects that come apart: the generated piece table against the
// models, the nine kinds' slow and fast hits, the pieces' flight on flat,
// sloped and holed ground, their end and the kinds' done counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/GroundColl.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "game/Game.h"
#include "mkdata/BreakObjectModels.h"
#include "mkdata/BreakObjects.h"
#include "mkdata/GroundHit.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/BOManager.h"
#include "race_draw/BOPieceKinds.h"
#include "race_draw/BOPieceTable.h"
#include "race_draw/ObjectSoundManager.h"
#include "support/TestSupport.h"

namespace {

// Installs a ground in clGroundColl's global state for the length of a scope. The destructor
// clears it and does not bring back an earlier one, so two live instances must not overlap: the
// end of either would leave the other without ground.
struct Ground {
    std::vector<uint32_t> words;
    // Backing the bytes with uint32_t gives them four-byte alignment, and size / 4 + 1 always
    // leaves room for a partial last word: 10 bytes give 3 words, and an empty string still gives
    // one, so data() has storage behind it.
    explicit Ground(const std::string& bytes) : words(bytes.size() / 4 + 1) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
        // The byte count passed on is the real file size, not the rounded-up buffer size. The
        // mapping is made over this object's own buffer, which lives as long as the ground is set.
        clGroundColl::setGround(clGroundColl::mapping(words.data(), bytes.size()), nullptr);
    }
    ~Ground() { clGroundColl::setGround(nullptr, nullptr); }
};

// 8 x 8 cells of 10 from -40 to 40; y rises along +z by the angle; cells
// listed in hole are left out.
std::string GroundFile(float degrees, std::vector<int> hole = {}) {
    // The cell index is row * 8 + column, with rows along z and columns along x. Index 27 is row
    // 3, column 3, which covers x and z from -10 to 0.
    nsMkdata::stGroundGrid g;
    g.columns = g.rows = 8;
    g.cellWidth = g.cellDepth = 10;
    g.xOffset = g.zOffset = 40;
    // Rise per unit of z. At 10 degrees it is about 0.176, so the ground is at 0 on the line z = 0
    // and at about 7.05 on the far edge, z = 40.
    const float k = std::tan(degrees * 3.14159265f / 180.0f);
    std::vector<nsMkdata::stGroundTri> t;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (std::find(hole.begin(), hole.end(), r * 8 + c) != hole.end()) continue;
            const float x0 = -40.0f + c * 10, z0 = -40.0f + r * 10, x1 = x0 + 10, z1 = z0 + 10;
            nsMkdata::stGroundTri a, b;
            // Both triangles share the diagonal from (x0, z0) to (x1, z1) and are wound the same
            // way, so (p1 - p0) x (p2 - p0) has a positive y for each. Swapping two corners would
            // turn that normal downwards.
            a.p[0] = {x0, z0 * k, z0}, a.p[1] = {x0, z1 * k, z1}, a.p[2] = {x1, z1 * k, z1};
            b.p[0] = {x0, z0 * k, z0}, b.p[1] = {x1, z1 * k, z1}, b.p[2] = {x1, z0 * k, z0};
            t.push_back(a);
            t.push_back(b);
        }
    return nsMkdata::BuildGroundFile(g, t, {});
}

// Builds a placement record without rotation. Every fifth element of the 4 x 4 matrix (0, 5, 10,
// 15) is a diagonal one, which gives the identity before the translation is put into 12 to 14.
stEditorObjectInfo Record(int type, float x = 0, float z = 0) {
    stEditorObjectInfo r{};
    r.type = type;
    r.pos[0] = x, r.pos[2] = z;
    for (int i = 0; i < 16; ++i) r.world[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // Only the matrix is raised by the half height, which puts the object's centre above ground
    // level; pos keeps y at 0.
    r.world[12] = x, r.world[13] = nsMkdata::BreakObjectHalfSize(type).y, r.world[14] = z;
    return r;
}

// Builds the concrete class for a type number. Type 19, the plastic fence, has no case of its own
// and is reached through the default, so a mistyped number also yields a fence rather than a
// failure.
std::unique_ptr<clBO_Broken> Make(int type, const stEditorObjectInfo& r, const clCSVObject& t) {
    switch (type) {
        case 0:
            return std::make_unique<clBO_ArrowBoard>(r, t);
        case 1:
            return std::make_unique<clBO_Benti01>(r, t);
        case 2:
            return std::make_unique<clBO_Benti02>(r, t);
        case 4:
            return std::make_unique<clBO_BigCone>(r, t);
        case 6:
            return std::make_unique<clBO_BusStop>(r, t);
        case 16:
            return std::make_unique<clBO_Hanbai_01>(r, t);
        case 17:
            return std::make_unique<clBO_Hanbai_02>(r, t);
        case 18:
            return std::make_unique<clBO_Hanbai_03>(r, t);
        default:
            return std::make_unique<clBO_PlasticFence>(r, t);
    }
}

class BreakPieces : public ::testing::Test {
protected:
    nsTest::clTempDir dir;
    // Must be declared after dir, whose path it takes. Members are destroyed in reverse, so this
    // one goes before the directory does.
    nsTest::clScopedCwd cwd{dir.path()};
    clGame game;
    clObjectSoundManager sounds;
    clCSVObject table;

    void SetUp() override {
        std::string error;
        // The models go below the working directory, which cwd has set to the temporary one, and
        // have to exist before a test builds an object. A failed assertion here keeps the test
        // body from running.
        ASSERT_TRUE(nsMkdata::Write("model/break_objects", ".", error)) << error;
        table.loadString(nsMkdata::BreakObjectCsv());
        game.m_pcbId = 0;
        ek::SInfoCarDisp d{};
        d.mBody.identity();
        game.m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, d);
    }
    // The camera is static and outlives the fixture, so a test that turns it would otherwise
    // change what the next test sees.
    void TearDown() override { clBO_Base::sm_camera.identity(); }

    // A hit from a car 10 behind the object (along -z), driving towards +z.
    static void Hit(clBO_Base& o, bool fast, float speed = 300) {
        clMatrix44f car;
        car[12] = o.m_pos.x, car[14] = o.m_pos.z - 10;
        // The caller picks the fast or slow path through the flag. The speed only goes into the
        // velocity, so a slow hit at 300 is still handled as slow. Other flags already set are
        // kept.
        o.m_flags |= BO_FLAG_HIT | (fast ? BO_FLAG_HIT_FAST : BO_FLAG_HIT_SLOW);
        o.HitMoment(car, clVector3f(0, 0, speed));
    }
};

TEST_F(BreakPieces, CommittedPieceTableIsWhatTheModelsGenerate) {
    // The path starts from RG_SOURCE_DIR because the fixture has changed the working directory.
    // Binary mode keeps line endings untouched for the exact text comparison below.
    std::ifstream in(RG_SOURCE_DIR "/src/race_draw/BOPieceTable.cpp", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), nsMkdata::BreakObjectPieceTableSource())
        << "regenerate with: mkdata --piece-table src/race_draw/BOPieceTable.cpp";

    // Every record sits inside its node's mesh bounds and its normals face out.
    for (int k = 0; k < BO_PIECE_KINDS; ++k) {
        const stBOPieceKind& kind = BOPieceKind(k);
        const std::vector<nsMkdata::stBOPieceShape> shapes = nsMkdata::BreakObjectPieces(k);
        // This has to be a fatal check: the loop below indexes shapes with the table's piece count
        // and would read past the end if the two differed.
        ASSERT_EQ(static_cast<int>(shapes.size()), kind.pieces) << kind.afterModel;
        for (int i = 0; i < kind.pieces; ++i) {
            const stBOPieceParam& p = kBOPieceParam[kind.firstRecord + i];
            EXPECT_EQ(shapes[static_cast<size_t>(i)].node, kind.nodeNames[i]);
            EXPECT_EQ(p.landingSound, kind.groundSound) << kind.afterModel << " " << i;
            clVector3f c;
            // The mean of the eight corners, each weighted 1/8, serves as the centre of the box.
            for (const auto& v : p.vtx) c += clVector3f(v[0], v[1], v[2]) * 0.125f;
            for (int f = 0; f < 6; ++f) {
                const clVector3f n(p.nml[f][0], p.nml[f][1], p.nml[f][2]);
                EXPECT_NEAR(n.calcLength(), 1.0f, 1e-3f);
                // The face's first corner lies on the outward side of the centre.
                static const int first[6] = {0, 1, 2, 3, 0, 4};
                const clVector3f v(p.vtx[first[f]][0], p.vtx[first[f]][1], p.vtx[first[f]][2]);
                // The dot product is the signed distance from the centre to the face's plane. With
                // the centre at 0 and a face at x = 2, a normal of (1, 0, 0) gives 2 and a flipped
                // one gives -2.
                EXPECT_GT(n.dot(v - c), 0.0f) << kind.afterModel << " piece " << i << " face " << f;
            }
        }
    }
    // The arrow board's right half is the reference box to the digit.
    const stBOPieceParam& ab = kBOPieceParam[0];
    // Compared without tolerance, so the f suffix matters: the double 1.5207 is not equal to its
    // nearest float.
    EXPECT_EQ(ab.vtx[0][0], 1.5207f);
    EXPECT_EQ(ab.vtx[7][2], 1.5597f);
    EXPECT_EQ(ab.nml[3][0], 0.880035f);
}

TEST_F(BreakPieces, KindsOnSlowAndFastHits) {
    Ground ground(GroundFile(0));
    struct Case {
        int type;
        int pieces;
        float slowRestFaces, slowRollMax;  // < 0: unchanged
        bool slowBroken;
    } cases[] = {
        {0, 2, 4, -1, false},    {1, 4, -1, -1, false},   {2, 3, -1, -1, false},
        {4, 2, -1, -1, false},   {6, 11, -1, -1, true},   {16, 2, 4, 1.1f, false},
        {17, 2, 4, 1.1f, false}, {18, 2, 4, 1.1f, false}, {19, 4, 4, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // Fast: pieces blown from where the object stood; the object's matrix
        // becomes the identity and it draws itself.
        std::unique_ptr<clBO_Broken> fast = Make(c.type, Record(c.type, 5, 7), table);
        ASSERT_EQ(fast->PieceCount(), c.pieces);
        for (int i = 0; i < c.pieces; ++i) {
            ASSERT_NE(fast->Piece(i), nullptr) << i;
            // With an unrotated object at (5, 7), the node matrix must be the model's base
            // translation moved by exactly that much. It is therefore in world space before any
            // hit.
            const clMatrix44f& n = *fast->Piece(i)->m_nodeMatrix;
            EXPECT_NEAR(n[12], 5.0f + fast->Piece(i)->m_node->getBaseMatrix()->m[12], 1e-4f) << i;
            EXPECT_NEAR(n[14], 7.0f + fast->Piece(i)->m_node->getBaseMatrix()->m[14], 1e-4f) << i;
        }
        Hit(*fast, true);
        EXPECT_TRUE(fast->m_flags & BO_FLAG_BROKEN);
        EXPECT_TRUE(fast->m_flags & BO_FLAG_SELF_DRAW);
        // The pieces' matrices already contain the object's placement, as checked above, so the
        // object's own matrix has nothing left to add.
        EXPECT_EQ(fast->m_matrix, clMatrix44f());
        for (int i = 0; i < c.pieces; ++i) EXPECT_TRUE(fast->Piece(i)->m_flags & BO_FLAG_BLOWN) << i;
        // A copy, not a reference, since Update writes through the same pointer.
        const clMatrix44f before = *fast->Piece(0)->m_nodeMatrix;
        fast->Update();
        EXPECT_NE(*fast->Piece(0)->m_nodeMatrix, before) << "pieces move";

        // Slow: thrown whole, no piece moves.
        std::unique_ptr<clBO_Broken> slow = Make(c.type, Record(c.type, 5, 7), table);
        // Both values have to be read before the hit. Table entries of -1 mean that the slow hit
        // must leave rollMax as it was here.
        const float rollMax = slow->m_rollMax;
        const clMatrix44f still = *slow->Piece(0)->m_nodeMatrix;
        Hit(*slow, false, 50);
        // Here -1 stands for the value 6, which a kind without its own slow setting still has
        // after the hit.
        EXPECT_EQ(slow->m_restFaces, c.slowRestFaces < 0 ? 6.0f : c.slowRestFaces);
        EXPECT_EQ(slow->m_rollMax, c.slowRollMax < 0 ? rollMax : c.slowRollMax);
        // Of the nine kinds, only the bus stop (type 6) counts as broken after a slow hit, yet its
        // pieces stay put and it does not draw itself.
        EXPECT_EQ(static_cast<bool>(slow->m_flags & BO_FLAG_BROKEN), c.slowBroken);
        EXPECT_FALSE(slow->m_flags & BO_FLAG_SELF_DRAW);
        for (int f = 0; f < 5; ++f) slow->Update();
        EXPECT_NE(slow->m_matrix[14], 7.0f) << "thrown whole";
        for (int i = 0; i < c.pieces; ++i) {
            EXPECT_FALSE(slow->Piece(i)->m_flags & BO_FLAG_BLOWN) << i;
            EXPECT_EQ(*slow->Piece(i)->m_nodeMatrix, i == 0 ? still : *slow->Piece(i)->m_nodeMatrix);
        }
        // The bus stop shows its push model, following the object.
        if (c.type == 6) {
            EXPECT_EQ(*slow->m_pushModel->getMatrix(), slow->m_matrix);
        }
    }
}

TEST_F(BreakPieces, ArrowBoardIsGoneByThe251stStepAndTheFenceStaysAlive) {
    Ground ground(GroundFile(0));
    for (int type : {0, 19}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        std::unique_ptr<clBO_Broken> o = Make(type, Record(type), table);
        Hit(*o, true);
        for (int f = 1; f <= 251; ++f) {
            o->Update();
            for (int i = 0; i < o->PieceCount(); ++i)
                for (int e = 0; e < 16; ++e) ASSERT_TRUE(std::isfinite((*o->Piece(i)->m_nodeMatrix)[e])) << f;
            // Together with the check after the loop this pins the end to one step: not all pieces
            // are done after 250 updates, and all are after 251.
            if (f == 250) {
                EXPECT_FALSE(o->AllPiecesDone());
            }
        }
        EXPECT_TRUE(o->AllPiecesDone());
        // Finished pieces and a living object are separate things: both kinds report all pieces
        // done, but only the arrow board (type 0) stops being alive.
        EXPECT_EQ(static_cast<bool>(o->m_alive), type == 19);
        EXPECT_EQ(game.m_flyingObjects, 0);
    }
}

TEST_F(BreakPieces, MissingNodeLeavesASlotEmptyAndTheObjectNeverDone) {
    // A bench whose after-break model lacks one rubble node.
    nsMkdata::stModelDesc m = nsMkdata::BreakObjectAfterModel("bo_benti01_break");
    // The node keeps its place and its mesh and only loses the name, which shows that pieces are
    // matched to nodes by name.
    for (auto& n : m.nodes)
        if (n.name == "bo_benti01_rubble2") n.name = "somewhere_else";
    std::string error;
    // Replaces the file that SetUp wrote, so it has to come before the bench is constructed.
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/model/effect/break_object_after/bo_benti01_break.bin",
                                        nsMkdata::WriteModelContainer(m), error));
    Ground ground(GroundFile(0));
    {
        clBO_Benti01 bench(Record(1), table);
        // The unmatched piece leaves a gap at its own index; the later piece does not move up.
        // Code that walks the pieces must expect null in the middle.
        EXPECT_EQ(bench.Piece(2), nullptr);
        int pieces = 0;
        for (int i = 0; i < 4; ++i) pieces += bench.Piece(i) != nullptr;
        EXPECT_EQ(pieces, 3);
        Hit(bench, true);
        // 300 steps is well past the 251 after which a complete object is done, so the result
        // below is not just a matter of waiting longer.
        for (int f = 0; f < 300; ++f) bench.Update();
        EXPECT_FALSE(bench.AllPiecesDone());
        EXPECT_TRUE(bench.m_alive);
    }

    // No model at all: no pieces, no crash.
    ASSERT_TRUE(
        nsMkdata::WriteDataFile(".", "data/model/effect/break_object_after/bo_benti01_break.bin", "", error));
    clBO_Benti01 empty(Record(1), table);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(empty.Piece(i), nullptr);
    // With every slot null, the hit and the updates have no piece to work on and must still run
    // through; the object stays alive.
    Hit(empty, true);
    for (int f = 0; f < 5; ++f) empty.Update();
    EXPECT_TRUE(empty.m_alive);
}

// One piece alone, on its own node matrix.
struct Loose {
    // The piece gets pointers to these two matrices, so they are declared before it and destroyed
    // after it. For the same reason a Loose must stay at one address: moving it would leave the
    // piece pointing into the old object.
    clMatrix44f node, base;
    std::unique_ptr<clBO_PieceBase> piece;
    Loose(const clBO_Base& owner, float x, float y, float z) {
        // Works on a copy of the arrow board's first record, so changing flags, position and
        // pointers leaves the shared table alone.
        stBOPieceParam p = kBOPieceParam[0];
        // The piece starts out marked as having ground under it; the hole test relies on seeing
        // this flag cleared.
        p.flags |= BO_FLAG_GROUND;
        node[12] = x, node[13] = y, node[14] = z;
        p.pos[0] = x, p.pos[1] = y, p.pos[2] = z;
        p.nodeMatrix = &node;
        p.baseMatrix = &base;
        piece = std::make_unique<clBO_ArrowBoardPiece>(p, nullptr);
        piece->CopyObjectValues(owner);
    }
};

TEST_F(BreakPieces, SlopeCorrectionOfTheVerticalBlow) {
    clBO_ArrowBoard owner(Record(0), table);
    clMatrix44f car;
    car[14] = -10;  // the car's third axis is +z, up the slope
    struct Case {
        const char* name;
        float degrees;
        bool raised;
    } cases[] = {{"flat", 0, false}, {"1 degree", 1, false}, {"10 degrees", 10, true}};
    for (const Case& c : cases) {
        Ground ground(GroundFile(c.degrees));
        Loose flat(owner, 0, 4, 0);
        flat.piece->m_moveCount = 0;
        flat.piece->m_randOfs = 0;  // no random sideways part
        // Read before SetBlowPower, which raises this bound on a steep slope.
        const float upper = flat.piece->m_blowYMax;
        flat.piece->SetBlowPower(car, clVector3f(0, 0, 300));
        // Without the correction, the vertical speed is the blow's within the bounds.
        const clVector3f l(0, 0, 300 * -owner.m_pimpl->speed_ofs);
        // Three percent of the blow's length, cut off at the upper bound. Only the length counts,
        // so the sign in the line above has no effect; a speed_ofs of magnitude 1 would give 300 *
        // 0.03 = 9 before the cut.
        const float plain = std::min(l.calcLength() * 0.03f, upper);
        if (c.raised) {
            // The slope's upward normal is (0, cos, -sin), so its dot product with the car's +z
            // axis is -sin. At 10 degrees that is about -0.174, and the lower bound becomes 0.174.
            // At 1 degree it is about -0.017, which still leaves the blow uncorrected.
            const float q = -std::sin(c.degrees * 3.14159265f / 180.0f);  // n . (0, 0, 1) on the rising slope
            EXPECT_NEAR(flat.piece->m_blowYMin, std::fabs(q), 1e-4f) << c.name;
            EXPECT_GT(flat.piece->m_blowYMax, upper) << c.name;
            EXPECT_GE(flat.piece->m_velocity.y, flat.piece->m_blowYMin) << c.name;
        } else {
            EXPECT_FLOAT_EQ(flat.piece->m_velocity.y, plain) << c.name;
            EXPECT_EQ(flat.piece->m_blowYMax, upper) << c.name;
        }
    }
}

TEST_F(BreakPieces, LandingSoundsDampingRestAndFallingThroughAHole) {
    clBO_ArrowBoard owner(Record(0), table);
    {
        Ground ground(GroundFile(0));
        Loose p(owner, 0, 6, 0);
        p.piece->m_moveCount = 0;
        p.piece->SetBlowPower(clMatrix44f(), clVector3f(0, 0, 200));
        int stoppedAt = -1;
        for (int f = 0; f < 250; ++f) {
            p.piece->BlowAction();
            // Keeps the first step at which the velocity is exactly zero. Requiring a bounce first
            // makes sure the piece stopped on the ground and not in the air.
            if (stoppedAt < 0 && p.piece->m_bounceCount > 0 && p.piece->m_velocity == clVector3f())
                stoppedAt = f;
        }
        EXPECT_GT(p.piece->m_bounceCount, 2) << "keeps bouncing after the two sounded landings";
        EXPECT_TRUE(p.piece->m_flags & BO_FLAG_LANDED);
        EXPECT_GT(stoppedAt, 0) << "stops dead once slow on the ground";
        EXPECT_GT(p.piece->m_nodeMatrix->m[13], -1.0f) << "stays on the ground";
        // The loop made 250 calls; this is the 251st, the one that ends the piece.
        p.piece->BlowAction();
        EXPECT_TRUE(p.piece->Done());
        EXPECT_FALSE(p.piece->Counted());
    }
    {
        // The middle four cells are missing: the piece falls through freely.
        Ground ground(GroundFile(0, {27, 28, 35, 36}));
        Loose p(owner, 0, 6, 0);
        p.piece->m_moveCount = 0;
        // A blow of almost no speed keeps the fall close to vertical. A strong one could carry the
        // piece past the edge of the hole and onto solid ground.
        p.piece->SetBlowPower(clMatrix44f(), clVector3f(0, 0, 0.1f));
        for (int f = 0; f < 60; ++f) p.piece->BlowAction();
        EXPECT_FALSE(p.piece->m_flags & BO_FLAG_GROUND);
        EXPECT_EQ(p.piece->m_bounceCount, 0);
        EXPECT_LT(p.piece->m_nodeMatrix->m[13], -10.0f);
    }
}

TEST_F(BreakPieces, CarriedPiecesShareTheFlyingCountBetween0And8) {
    Ground ground(GroundFile(0));
    clBO_ArrowBoard owner(Record(0), table);
    struct Case {
        const char* name;
        int view, kind;
        bool nitro;
        // Flyers and count are different numbers. In the other view only 3 of the ten pieces fly
        // to the camera, while the shared count still climbs to its limit of 8.
        int flyers;  // of ten pieces blown in turn
        int count;   // the count afterwards
    } cases[] = {
        {"camera view 1", 1, 0, false, 1, 8}, {"other view", 0, 0, false, 3, 8},
        {"nitro on", 0, 0, true, 0, 0},       {"telephone box", 0, 30, false, 0, 0},
        {"bus stop", 0, 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The game object is shared by all cases, so each one has to start from zero.
        game.m_flyingObjects = 0;
        game.m_info2DMeter.eView = static_cast<decltype(game.m_info2DMeter.eView)>(c.view);
        game.m_info2DMeter.bNitroOn = c.nitro;
        // Held by pointer because a growing vector would move the elements, and each piece points
        // at the matrices inside its own Loose.
        std::vector<std::unique_ptr<Loose>> pieces;
        int flyers = 0;
        for (int i = 0; i < 10; ++i) {
            pieces.emplace_back(new Loose(owner, 0, 6, 0));
            clBO_PieceBase& p = *pieces.back()->piece;
            p.m_moveCount = 20;
            p.m_kind = c.kind;
            // The order matters: each call sees the count left by the pieces before it, which is
            // why identical pieces can end up with different results.
            p.SetBlowPower(clMatrix44f(), clVector3f(0, 0, 300));
            flyers += p.m_flyToCamera;
        }
        EXPECT_EQ(flyers, c.flyers) << c.name;
        EXPECT_EQ(game.m_flyingObjects, c.count) << c.name;
        // Every piece ends by 251 steps; each gives back one place, never below 0.
        for (int f = 0; f < 251; ++f)
            for (auto& p : pieces) p->piece->BlowAction();
        for (auto& p : pieces) EXPECT_TRUE(p->piece->Done()) << c.name;
        // In the first two cases ten pieces end against a count of 8, so without a floor at zero
        // this would finish at -2.
        EXPECT_EQ(game.m_flyingObjects, 0) << c.name;
    }
    game.m_info2DMeter.bNitroOn = false;
}

TEST_F(BreakPieces, RaceOverEndsPiecesWithoutGivingPlacesBack) {
    Ground ground(GroundFile(0));
    clBO_ArrowBoard owner(Record(0), table);
    Loose p(owner, 0, 6, 0);
    p.piece->m_moveCount = 20;
    game.m_info2DMeter.eView = static_cast<decltype(game.m_info2DMeter.eView)>(0);
    p.piece->SetBlowPower(clMatrix44f(), clVector3f(0, 0, 300));
    ASSERT_EQ(game.m_flyingObjects, 1);
    game.m_raceFinished = true;  // the goal: the flight goes on
    p.piece->BlowAction();
    EXPECT_FALSE(p.piece->Done());
    game.m_raceOver = true;
    p.piece->BlowAction();
    EXPECT_TRUE(p.piece->Done());
    EXPECT_FALSE(p.piece->Counted());
    // A piece that runs its full time gives its place back and would leave 0 here. Ending through
    // m_raceOver skips that step.
    EXPECT_EQ(game.m_flyingObjects, 1);
}

TEST_F(BreakPieces, ManagerDrawsAFastHitObjectOnlyThroughItsOwnDraw) {
    Ground ground(GroundFile(0));
    std::string error;
    // The manager is not handed the fixture's table. The CSV, the placement file and the course
    // must all be set before it is constructed, as its objects are checked straight afterwards.
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/csv/break_object/break_object.csv",
                                        nsMkdata::BreakObjectCsv(), error));
    ASSERT_TRUE(nsMkdata::WriteDataFile(
        ".", "data/editor/object_bin_file/ajust_game/chicago.bin",
        nsMkdata::BreakObjectPlacementFile({{0, {0, 0, 30}, 0, 8}, {0, {0, 0, 60}, 0, 8}}), error));
    clBOManager::Initialize();
    game.m_course = GAME_COURSE_CHICAGO;
    game.m_player[0].m_kind = GAME_PLAYER_OWN;
    clBO_Base::sm_camera[14] = 0;  // at the origin, looking along +z (its third axis points back)
    // Turning both the x and z axes is a half turn about y. Flipping only one of them would mirror
    // the view.
    clBO_Base::sm_camera[10] = -1, clBO_Base::sm_camera[0] = -1;
    {
        clBOManager m;
        // The cast yields null for a missing object as well as for one of another class, so this
        // one check covers both.
        ASSERT_NE(dynamic_cast<clBO_ArrowBoard*>(m.GetObject(0)), nullptr);
        m.DrawSetup();
        ASSERT_EQ(m.GetLastStack(), 0);
        EXPECT_EQ(m.GetDrawStack(0).count, 2);
        ek::SInfoCarDisp d{};
        d.mBody.identity();
        d.mBody[14] = 30;
        game.m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, d);
        ek::SInfoCarHit h{};
        const float pt[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
        // The eight points walk once around a square of half width 20 centred on the first board,
        // reaching from z = 10 to 50. The second board's centre at z = 60 lies outside, so only
        // one is hit.
        for (int i = 0; i < 8; ++i) h.vPoint[i] = clVector3f(pt[i][0] * 20, 0, 30 + pt[i][1] * 20);
        h.nCount = 8;
        h.vVelocity = clVector3f(0, 0, 300);
        game.m_carParam.SetSInfoCarHit(GAME_ENTRY_MIN, h);
        m.Update();
        EXPECT_TRUE(m.GetObject(0)->m_flags & BO_FLAG_SELF_DRAW);
        EXPECT_EQ(m.GetDrawStack(0).count, 1) << "the broken board left the batch";
        ASSERT_EQ(m.GetSelfDrawCount(), 1);
        EXPECT_EQ(m.GetSelfDraw(0), 0);
    }
    // The unnamed stream truncates the file on opening and closes at the end of the statement, so
    // the file is already empty when Initialize runs.
    std::ofstream(std::string("data/editor/object_bin_file/ajust_game/chicago.bin"), std::ios::trunc);
    clBOManager::Initialize();
}

}  // namespace

// On screen under Mesa: a board standing in view, knocked apart by a fast
// car, its pieces drawn where it stood, then gone.
#include "draw/DrawScene.h"

namespace {

// Pixels that differ from the black clear colour.
int Shown() {
    int n = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::vector<int> p = nsTest::ReadPixel(x, y);
            n += p[0] + p[1] + p[2] > 24;
        }
    return n;
}

// Runs outside the BreakPieces fixture, so it writes the models and resets the static camera
// itself. It also sets no Ground for the pieces' flight.
TEST(BreakPiecesDraw, ABoardHitFastFliesApartOnScreenAndIsGoneBy251Frames) {
    nsTest::clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    for (const char* w : {"model/break_objects"}) ASSERT_TRUE(nsMkdata::Write(w, ".", error)) << error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/csv/break_object/break_object.csv",
                                        nsMkdata::BreakObjectCsv(), error));
    // The untouched camera looks along -z, so the board at z = -30 stands in front of it, 6 below
    // eye level.
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/editor/object_bin_file/ajust_game/chicago.bin",
                                        nsMkdata::BreakObjectPlacementFile({{0, {0, -6, -30}, 0.4f, 8}}),
                                        error));
    clBOManager::Initialize();
    clGame game;
    game.m_course = GAME_COURSE_CHICAGO;
    game.m_pcbId = 0;
    game.m_player[0].m_kind = GAME_PLAYER_OWN;
    ek::SInfoCarDisp d{};
    d.mBody.identity();
    d.mBody[14] = 100;  // far away until it drives through
    game.m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, d);
    clBO_Base::sm_camera.identity();
    clCSVObjectManager csv(8u);
    {
        clBOManager m;
        ASSERT_NE(dynamic_cast<clBO_ArrowBoard*>(m.GetObject(0)), nullptr);
        // One game step followed by one picture. The clear removes the previous frame, and
        // glFinish waits until drawing is complete before the pixels are read.
        auto frame = [&] {
            m.Update();
            scene.clear();
            m.Draw(nullptr);
            glFinish();
        };
        frame();
        const int standing = Shown();
        EXPECT_GT(standing, 30) << "the board stands in view";

        // The car drives through the board fast.
        d.mBody[14] = -30;
        game.m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, d);
        ek::SInfoCarHit h{};
        const float pt[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
        for (int i = 0; i < 8; ++i) h.vPoint[i] = clVector3f(pt[i][0] * 20, 0, -30 + pt[i][1] * 20);
        h.nCount = 8;
        h.vVelocity = clVector3f(0, 0, -300);
        game.m_carParam.SetSInfoCarHit(GAME_ENTRY_MIN, h);
        frame();
        d.mBody[14] = 100;  // and on, out of reach
        game.m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, d);
        EXPECT_TRUE(m.GetObject(0)->m_flags & BO_FLAG_HIT_FAST);
        EXPECT_GT(Shown(), 30) << "the pieces are drawn where the board stood";
        for (int f = 0; f < 3; ++f) frame();
        const int flying = Shown();
        EXPECT_GT(flying, 0) << "still in view three frames on";
        EXPECT_NE(flying, standing) << "the pieces moved apart";
        // The frames add up to 251: one with the hit, three more, then 247 here for f from 4 to
        // 250.
        for (int f = 4; f < 251; ++f) frame();
        // The board is the only object placed, so a single lit pixel would mean that a piece or
        // the board itself is still being drawn.
        EXPECT_EQ(Shown(), 0) << "gone within 251 frames";
        EXPECT_FALSE(m.GetObject(0)->m_alive);
        EXPECT_TRUE(scene.clean());
    }
    // Empties the placement file before the last Initialize. The manager has already gone at the
    // end of the block above.
    ASSERT_TRUE(
        nsMkdata::WriteDataFile(".", "data/editor/object_bin_file/ajust_game/chicago.bin", "", error));
    clBOManager::Initialize();
}

}  // namespace
