/*
 * Tests the per-entry store of car display, hit, effect and camera data, first filled by hand and
 * then by Update from a running race. Setting an item makes it valid, while Init or a failed
 * engine query makes it invalid. The copying getters and GetSInfoCarHitResult report that state,
 * whereas the one-argument getters return a pointer to the data without reporting it. The second
 * test has to start the engine and step it before Update can find a car.
 */
#include <gtest/gtest.h>

#include "engine/ekSeq.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/RaceCarParam.h"

namespace {

// The diagonal of a 4x4 matrix stored as 16 values falls on the multiples of 5 (0, 5, 10, 15). The
// comparison is exact because a cleared matrix is assigned, not computed.
bool IsIdentity(const clMatrix44f& m) {
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
    return true;
}

ek::SConfigPlay Solo(int course) {
    ek::SConfigPlay c;
    // Comes first so that the values below override the defaults.
    c.SetDefault();
    c.RaceField.eCourse = course;
    c.eGameMode = GAME_MODE_SINGLE;
    c.MyCar.eAtMt = 1;
    c.Friend.bPcbAry[0] = 1;
    return c;
}

}  // namespace

TEST(RaceCarParam, ClearedStateAndEntryBounds) {
    clRaceCarParam p;
    ek::SInfoCarCamera cam;
    EXPECT_FALSE(p.GetSInfoCarCamera(&cam));
    EXPECT_FALSE(p.GetSInfoCarCamera(nullptr));
    EXPECT_TRUE(IsIdentity(cam.mCamera));
    EXPECT_FLOAT_EQ(cam.fFov, 0.8f);
    EXPECT_FLOAT_EQ(cam.fNear, 5.0f);
    EXPECT_EQ(cam.fNitro[0], 0.0f);
    for (int e = 0; e < clRaceCarParam::kEntryNum; ++e) {
        SCOPED_TRACE(e);
        // The pointer form gives default data, a visible car with identity matrices, even though
        // nothing was set and the copying form below fails for the same entry.
        const ek::SInfoCarDisp* d = p.GetSInfoCarDisp(enGameEntry(e));
        EXPECT_EQ(d->bVisible, 1);
        EXPECT_TRUE(IsIdentity(d->mBody));
        EXPECT_TRUE(IsIdentity(d->mWheel[3]));
        EXPECT_TRUE(IsIdentity(d->mTire[0]));
        EXPECT_EQ(d->fSpinAngle[2], 0.0f);
        EXPECT_EQ(p.GetSInfoCarHit(enGameEntry(e))->nCount, 0);
        EXPECT_EQ(p.GetSInfoCarEffect(enGameEntry(e))->fNitroVapour, 0.0f);
        ek::SInfoCarDisp out;
        EXPECT_FALSE(p.GetSInfoCarDisp(enGameEntry(e), &out));
        EXPECT_FALSE(p.GetSInfoCarHitResult(enGameEntry(e)));
    }

    // Setters take entries 0..10; the pointer getters read entry 0 for others.
    ek::SInfoCarHit hit{};
    // Entry 0 gets 3, then 7 is offered to entry 12. Reading entry 12 or -1 falls back to entry 0,
    // so 3 shows that the second write was dropped; 7 would mean it had landed on entry 0.
    hit.nCount = 3;
    p.SetSInfoCarHit(enGameEntry(0), hit);
    hit.nCount = 7;
    p.SetSInfoCarHit(enGameEntry(12), hit);
    EXPECT_EQ(p.GetSInfoCarHit(enGameEntry(12))->nCount, 3);
    EXPECT_EQ(p.GetSInfoCarHit(enGameEntry(-1))->nCount, 3);
    ek::SInfoCarHit out{};
    // The copying form has no such fallback: an entry out of range fails.
    EXPECT_FALSE(p.GetSInfoCarHit(enGameEntry(12), &out));
    EXPECT_EQ(out.nCount, 0);  // nothing copied
    EXPECT_TRUE(p.GetSInfoCarHit(enGameEntry(0), &out));
    EXPECT_EQ(out.nCount, 3);
    EXPECT_TRUE(p.GetSInfoCarHitResult(enGameEntry(0)));
    EXPECT_FALSE(p.GetSInfoCarHitResult(enGameEntry(11)));

    ek::SInfoCarDisp disp{};
    disp.bHeadLamp = 1;
    p.SetSInfoCarDisp(enGameEntry(10), disp);
    ek::SInfoCarDisp dout{};
    EXPECT_TRUE(p.GetSInfoCarDisp(enGameEntry(10), &dout));
    EXPECT_EQ(dout.bHeadLamp, 1);
    ek::SInfoCarEffect fx{};
    fx.bBackFire = 1;
    p.SetSInfoCarEffect(enGameEntry(4), fx);
    ek::SInfoCarEffect fout{};
    EXPECT_TRUE(p.GetSInfoCarEffect(enGameEntry(4), &fout));
    // A null target fails even though entry 4 is valid, so false alone does not prove an entry
    // invalid.
    EXPECT_FALSE(p.GetSInfoCarEffect(enGameEntry(4), nullptr));
    EXPECT_EQ(fout.bBackFire, 1);
    p.SetSInfoCarCamera(cam);
    EXPECT_TRUE(p.GetSInfoCarCamera(&cam));

    // Init drops the contents along with the validity: the count of 3 in entry 0 goes back to 0.
    p.Init();
    EXPECT_FALSE(p.GetSInfoCarHitResult(enGameEntry(0)));
    EXPECT_FALSE(p.GetSInfoCarCamera(&cam));
    EXPECT_EQ(p.GetSInfoCarHit(enGameEntry(0))->nCount, 0);
}

// In a single race the engine reports this cabinet's car, the camera and the
// contacts; every other entry's queries fail and are marked invalid.
TEST(RaceCarParam, UpdateCopiesWhatTheEngineReportsAndMarksTheRestInvalid) {
    clGame game;
    clRaceCarParam& p = game.m_carParam;
    // Made valid beforehand, so that a failure after Update shows that Update itself cleared it.
    p.SetSInfoCarDisp(enGameEntry(5), ek::SInfoCarDisp{});
    p.Update();  // no race: every query fails
    EXPECT_FALSE(p.GetSInfoCarDisp(enGameEntry(5), nullptr) || p.GetSInfoCarHitResult(enGameEntry(5)));
    ek::SInfoCarDisp d;
    EXPECT_FALSE(p.GetSInfoCarDisp(enGameEntry(5), &d));

    ASSERT_EQ(ek::CSeq::Init(Solo(GAME_COURSE_CHICAGO)).bError, 0);
    clGameInput in;
    for (int i = 0; i < 3; ++i) ek::CSeq::Exec(in);
    // The own car is stored under the cabinet's id; an id of -1 falls back to entry 0.
    const struct { int pcb, own; } cases[] = {{0, 0}, {2, 2}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pcb);
        game.m_pcbId = c.pcb;
        p.Init();
        // A leftover valid entry: after Update it may stay valid only if the engine reports a car
        // there.
        p.SetSInfoCarDisp(enGameEntry(9), ek::SInfoCarDisp{});
        p.Update();
        ek::SInfoCarCamera cam;
        EXPECT_TRUE(p.GetSInfoCarCamera(&cam));
        for (int e = 0; e < clRaceCarParam::kEntryNum; ++e) {
            // Other entries hold what the engine's per-slot query gives (the
            // ghost slots' cars); the linked humans' entries have no car here.
            ek::SInfoCarDisp rival;
            // Entry 0 is expected only as the own car and is never looked up as a rival. With
            // cabinet 2, entries 0, 1 and 3 must therefore all fail.
            const bool want = e == c.own || (e != 0 && ek::CSeq::GetInfoRivalCarDisp(e, &rival, nullptr));
            if (e != c.own && e < 4) {
                EXPECT_FALSE(want) << e;
            }
            EXPECT_EQ(p.GetSInfoCarDisp(enGameEntry(e), &d), want) << e;
            ek::SInfoCarEffect fx;
            EXPECT_EQ(p.GetSInfoCarEffect(enGameEntry(e), &fx), want) << e;
        }
        // The own car's copy is the engine's.
        ek::SInfoCarDisp engine;
        ASSERT_TRUE(ek::CSeq::GetInfoMyCarDisp(&engine, nullptr));
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(p.GetSInfoCarDisp(enGameEntry(c.own))->mBody.m[i], engine.mBody.m[i]);
    }
    // The engine is driven through static calls, so its race would outlive this test's objects.
    ek::CSeq::End();
}
