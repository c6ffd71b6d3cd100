// The stage's geometry without GL: the eight cars stand apart on their ring,
// and the turn to a car brings that car in front of the car-select camera.
#include <gtest/gtest.h>

#include <cmath>

#include "common/Vector.h"
#include "seq/select/SelectStage.h"

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

// A point through a matrix in GL order (element 4c + r is column c, row r).
clVector3f Apply(const clMatrix44f& m, const clVector3f& v) {
    return clVector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                      m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
}

float Length(const clVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

clVector3f Origin(const clMatrix44f& m) { return clVector3f(m[12], m[13], m[14]); }

// Eye-space position of place p's car as the stage draws it: view, then the turn.
clVector3f InEye(const clSeqSelectMenuThread::clBackGround& s, int p) {
    const clVector3f w = Origin(s.CarMatrix(p, nsSeqSelect::PlaceAngle(p), 0.0f));
    const float c = std::cos(s.turnAngle * kDeg), n = std::sin(s.turnAngle * kDeg);
    return Apply(s.viewMatrix, clVector3f(c * w.x - n * w.z, w.y, n * w.x + c * w.z));
}

TEST(SelectStage, CarsStandApartOnTheirRing) {
    clSeqSelectMenuThread::clBackGround stage(false);
    for (int p = 0; p < 8; ++p) {
        const clVector3f a = Origin(stage.CarMatrix(p, nsSeqSelect::PlaceAngle(p), 0.0f));
        const clVector3f b = Origin(stage.CarMatrix((p + 1) % 8, nsSeqSelect::PlaceAngle((p + 1) % 8), 0.0f));
        EXPECT_NEAR(std::hypot(a.x, a.z), stage.radius, 0.01f) << p;
        EXPECT_NEAR(a.y, nsSeqSelect::tire_transY_tbl[p], 1e-4f) << p;
        const float angle = std::atan2(-a.z, a.x) / kDeg;
        EXPECT_NEAR(std::remainder(angle - nsSeqSelect::PlaceAngle(p), 360.0f), 0.0f, 0.01f) << p;
        if (p < 7) {
            EXPECT_NEAR(std::hypot(a.x - b.x, a.z - b.z), 2 * stage.radius * std::sin(20 * kDeg), 0.05f) << p;
        }
    }
}

TEST(SelectStage, ChosenCarTurnsToTheFrontOfTheCamera) {
    clSeqSelectMenuThread::clBackGround stage(false);
    stage.SetCarSelect();
    stage.SkipChange();
    stage.Update();
    ASSERT_EQ(stage.viewMatrix, stage.carSelectView);
    for (int car : {7, 2, 1, 5, 3, 8, 4, 6}) {
        stage.SetCarId(car);
        for (int f = 0; f < 20; ++f) stage.Update();
        const int p = nsSeqSelect::CarIndex[car - 1];
        const clVector3f e = InEye(stage, p);
        EXPECT_LT(e.z, -20.0f) << "car " << car << " in front of the eye";
        EXPECT_LT(std::fabs(e.x), 0.1f * -e.z) << "car " << car << " in the middle";
        EXPECT_LT(std::fabs(e.y), std::tan(22.5f * kDeg) * -e.z) << "car " << car << " inside the view";
        const clVector3f far = InEye(stage, (p + 4) % 8);
        EXPECT_GT(Length(far), Length(e) + stage.radius) << "car " << car << ": the car across the ring stays far";
    }
}

}  // namespace
