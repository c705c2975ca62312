/*
 * Pins down the conventions of the maths code: handedness, the order and range of Euler angles,
 * clamping, saturation and repeatable randomness. Most cases are small enough to work out by hand.
 * Vectors are compared by distance, while exact comparisons mark results that must not drift at
 * all.
 */
#include "engine/core/Curve.h"
#include "engine/core/Geometry.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

// The tolerance bounds the length of the difference, not each coordinate, and for Euler angles it
// is therefore in degrees.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_LT(Distance(actual, expected), tolerance)
        << actual.x << " " << actual.y << " " << actual.z;
}

TEST(Math, SpaceIsLeftHanded) {
    ExpectNear(Cross(Axis::Forward, Axis::Right), Axis::Up);
    ExpectNear(FromEuler(0, 90, 0) * Axis::Forward, Axis::Right);
    ExpectNear(FromEuler(90, 0, 0) * Axis::Forward, -Axis::Up);
    // Fixes the order as roll, pitch, yaw: the roll takes right to up, the pitch up to forward,
    // the yaw forward to right. Turning in the opposite order would end at left.
    ExpectNear(FromEuler(90, 90, 90) * Axis::Right, Axis::Right);
    EXPECT_FLOAT_EQ(SignedAngle(Axis::Forward, -Axis::Right, Axis::Up), -90);
}

TEST(Math, EulerAnglesReadBackOnTheShortBranch) {
    // Angles read back from 0 up to 360. A pitch of 120 comes back as 60 with yaw and roll turned
    // by 180, and at a pitch of 90, where yaw and roll share an axis, the roll reads as 0.
    const std::pair<Vec3, Vec3> cases[] = {{{-1, 0, 0}, {359, 0, 0}},
                                           {{10, -20, 30}, {10, 340, 30}},
                                           {{120, 0, 0}, {60, 180, 180}},
                                           {{90, 40, 0}, {90, 40, 0}},
                                           {{0, 360, 0}, {0, 0, 0}}};
    for (const auto& [written, read] : cases) {
        ExpectNear(ToEuler(FromEuler(written)), read, 0.05f);
    }
}

TEST(Math, DegenerateDirectionsAreHarmless) {
    ExpectNear(Normalized(Vec3(1e-7f)), Vec3(0));
    EXPECT_EQ(LookRotation(Vec3(0)), NoRotation);
    for (const Vec3& direction :
         {Axis::Up, -Axis::Up, -Axis::Forward, Normalized(Vec3(1, 2, -3))}) {
        ExpectNear(LookRotation(direction) * Axis::Forward, direction);
        // Opposite directions have no single axis to turn about, as their cross product is zero,
        // yet a half turn must still come out.
        ExpectNear(FromToRotation(-direction, direction) * -direction, direction);
    }
}

TEST(Math, TurnsTakeTheShortWayAtALimitedRate) {
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
    // 270 degrees is 90 the other way round, so a step of 30 lands on -30, read as 330.
    ExpectNear(ToEuler(RotateTowards(NoRotation, FromEuler(0, 270, 0), 30)), {0, 330, 0}, 0.01f);
}

TEST(Math, SmoothDampArrivesWhenItsTimeRunsOutAndNeverOvershoots) {
    float value = 0;
    float velocity = 0;
    for (float remaining = 0.5f; remaining > 0;) {
        // Taken off before the call, so the last call has no time remaining and must land on the
        // target.
        remaining -= 1 / 60.0f;
        value = SmoothDamp(value, 90, velocity, remaining, 1 / 60.0f);
        EXPECT_LE(value, 90);
    }
    EXPECT_NEAR(value, 90, 1e-3);

    // At this speed a step of 0.1 would go 100 units, far past the target at 1. The value stops
    // there and the velocity is cleared.
    velocity = 1000;
    EXPECT_EQ(SmoothDamp(0, 1, velocity, 1, 0.1f), 1);
    EXPECT_EQ(velocity, 0);
}

TEST(Math, IntegerConversionsSaturate) {
    EXPECT_EQ(FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(FloorToInt(std::nanf("")), 0);
    // A half goes to the even neighbour here, where std::round would give 3.
    EXPECT_EQ(RoundToInt(2.5f), 2);
}

TEST(Bounds, RaysEnterMissOrStartInside) {
    // The box reaches from 9 to 11 along z and from -1 to 1 along x, so the first ray enters at 9
    // and the one at x = 2 passes by.
    const Bounds box = Bounds::Around({0, 0, 10}, Vec3(2));
    EXPECT_EQ(box.Intersect({{0, 0, 0}, Axis::Forward}), 9);
    EXPECT_EQ(box.Intersect({{0, 0, 10}, Axis::Up}), 0);
    EXPECT_FALSE(box.Intersect({{2, 0, 0}, Axis::Forward}));
    EXPECT_FALSE(box.Intersect({{0, 0, 0}, -Axis::Forward}));
}

TEST(Curve, PassesThroughItsKeysAndOvershootsOnlyWhenTold) {
    const Curve plain({{0, 0}, {0.2f, 1}, {1, 1}});
    EXPECT_FLOAT_EQ(plain.Evaluate(0.6f), 1);
    EXPECT_EQ(plain.Evaluate(-1), 0);
    EXPECT_EQ(plain.Evaluate(2), 1);
    EXPECT_FLOAT_EQ(Curve({{0, 0}, {2, 4}}).Evaluate(0.5f), 1);
    // The third number of a key is what lets this curve rise above its highest key.
    EXPECT_GT(Curve({{0, 0, 6}, {1, 1, 0}}).Evaluate(0.6f), 1);
}

TEST(Random, RepeatsForASeedAndExcludesTheIntegerMaximum) {
    RandomSource first(7);
    RandomSource second(7);
    std::array<int, 3> counts{};
    for (int draw = 0; draw < 3000; ++draw) {
        const int value = first.Range(0, 3);
        ASSERT_EQ(value, second.Range(0, 3));
        // The checked access would throw on a 3, so the excluded maximum is tested as well.
        ++counts.at(value);
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, 1000, 100);
    }
    EXPECT_NE(RandomSource(1).Bits(), RandomSource(2).Bits());
}

TEST(Noise, IsSmoothAndSpansAboutZeroToOne) {
    float low = 1;
    float high = 0;
    for (float x = 0; x < 200; x += 0.01f) {
        const float value = Noise(x, x * 0.3f);
        // Neighbouring samples a hundredth apart may differ by 0.03 at most, which rules out jumps
        // at cell borders.
        ASSERT_NEAR(value, Noise(x + 0.01f, x * 0.3f), 0.03f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_NEAR(low, 0.05f, 0.15f);
    EXPECT_NEAR(high, 0.95f, 0.15f);
}

} // namespace
} // namespace engine
