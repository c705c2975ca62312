/*
 * Computes scalar easing, angle wrapping, vector helpers and quaternion conversions from plain
 * values; apart from the `velocity` that `SmoothDamp` updates, nothing is kept between calls.
 * Degenerate directions follow one path: `Normalized` turns them into zero, `IsZero` notices, and
 * the rotation builders answer with `NoRotation` or another fallback. Angle functions rest on
 * `Repeat`, and turning a vector goes through the quaternion functions.
 */
#include "engine/core/Math.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

/// Some unit vector at a right angle to `direction`.
Vec3 AnyPerpendicular(Vec3 direction) {
    // The cross product vanishes only when `direction` lies along the x axis, and then Up is
    // certain to be at a right angle to it.
    const Vec3 candidate = Normalized(Cross(direction, Axis::Right));
    return IsZero(candidate) ? Normalized(Cross(direction, Axis::Up)) : candidate;
}

/// Rounding leaves level rotations a hair below zero, which must read as 0 and not as 359.99997.
float EulerDegrees(float radians) {
    const float degrees = radians * RadToDeg;
    return std::abs(degrees) < 1e-4f ? 0.0f : Repeat(degrees, 360.0f);
}

} // namespace

float InverseLerp(float from, float to, float value) {
    // The equality test prevents a division by zero. A descending range works too: from 10 to 0,
    // the value 2.5 gives -7.5 / -10 = 0.75.
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}

float SmoothStep(float from, float to, float value) {
    const float t = InverseLerp(from, to, value);
    return t * t * (3.0f - 2.0f * t);
}

float Repeat(float value, float length) {
    // Rounding down, not toward zero, lifts negative values into range: -30 with length 360 gives
    // -30 + 360 = 330.
    const float wrapped = value - std::floor(value / length) * length;
    // A tiny negative value can round up to exactly `length` after the addition, which lies
    // outside the half-open range, so it becomes 0. NaN fails both comparisons and also gives 0.
    return wrapped >= 0.0f && wrapped < length ? wrapped : 0.0f;
}

float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + Sign(target - current) * maxStep;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand: around 1000 a difference of 0.001 passes. Next
    // to zero only the smallest normal float is allowed.
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) <= std::max(tolerance, std::numeric_limits<float>::min());
}

int SaturatingInt(double value) {
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value)) return 0;
    using Limits = std::numeric_limits<int>;
    // A double holds both int limits exactly, so a clamped value always fits. As a float, the
    // upper limit would round up to 2147483648 and overflow.
    return static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

int FloorToInt(float value) {
    return SaturatingInt(std::floor(value));
}

int CeilToInt(float value) {
    return SaturatingInt(std::ceil(value));
}

int RoundToInt(float value) {
    return SaturatingInt(std::nearbyint(value));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The spring's exact solution is (change + (v + omega * change) * t) * exp(-omega * t); the
    // polynomial stands in for the exponential.
    constexpr float MinSmoothTime = 0.0001f;
    // The lower bound on the time keeps omega finite, at most 20000, when `smoothTime` is zero or
    // negative.
    const float omega = 2.0f / std::max(smoothTime, MinSmoothTime);
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float drift = (velocity + omega * change) * deltaTime;
    const float result = target + (change + drift) * decay;
    velocity = (velocity - omega * drift) * decay;

    // Going from 0 to 10, a result of 10.2 makes both comparisons true, so the value snaps to 10
    // and the velocity is dropped; otherwise the next call would start by moving away.
    const bool passedTarget = (target > current) == (result > target);
    if (!passedTarget) return result;
    velocity = 0.0f;
    return target;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference -340 wraps to 20, a right turn. From 10 to 350 it is 340, past
    // the half circle, so it becomes -20.
    const float turn = Repeat(to - from, 360.0f);
    return turn > 180.0f ? turn - 360.0f : turn;
}

float MoveTowardsAngle(float current, float target, float maxStep) {
    const float turn = DeltaAngle(current, target);
    // The sum is not wrapped: from 350 toward 10 by 15 gives 365. Within reach, the target comes
    // back exactly as passed.
    return std::abs(turn) <= maxStep ? target : current + Sign(turn) * maxStep;
}

bool IsFinite(Vec3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

Vec3 ClampLength(Vec3 vector, float maxLength) {
    return SqrLength(vector) > Square(maxLength) ? Normalized(vector) * maxLength : vector;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    const float distance = Distance(current, target);
    // With a negative `maxStep` the first test fails even at the target, so the second one guards
    // the division below.
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + (target - current) * (maxStep / distance);
}

Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal) {
    const Vec3 unit = Normalized(normal);
    return vector - unit * Dot(vector, unit);
}

float Angle(Vec3 from, Vec3 to) {
    if (IsZero(from) || IsZero(to)) return 0.0f;
    // Unlike acos of the dot product, this keeps its precision near 0 and 180 degrees.
    return std::atan2(Length(Cross(from, to)), Dot(from, to)) * RadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // `Sign` counts zero as positive, so exactly opposite directions give +180.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

float Heading(Vec3 direction) {
    // With x before z, yaw is 0 along +z and 90 along +x; height plays no part.
    return std::atan2(direction.x, direction.z) * RadToDeg;
}

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxDegrees) {
    // The full turn is found first, then walked from no rotation by at most `maxDegrees`. A zero
    // vector on either side yields no turn, leaving `current` as it is.
    return RotateTowards(NoRotation, FromToRotation(current, target), maxDegrees) * current;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = Normalized(axis);
    return IsZero(unit) ? NoRotation : glm::angleAxis(degrees * DegToRad, unit);
}

Quat FromEuler(Vec3 degrees) {
    // The rightmost factor acts first. `ToEuler` takes angles apart in this same order, so the two
    // must change together.
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) *
           AngleAxis(degrees.z, Axis::Forward);
}

Vec3 ToEuler(Quat rotation) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const Vec3 right = axes[0];
    const Vec3 up = axes[1];
    const Vec3 forward = axes[2];
    const float level = Length(Flat(forward));
    const float pitch = EulerDegrees(std::atan2(-forward.y, level));
    // Looking straight up or down, yaw and roll turn about one axis; yaw gets all of it.
    if (level < 1e-4f) return {pitch, EulerDegrees(std::atan2(-right.z, right.x)), 0.0f};
    // The heights of the right and up axes are sin(roll) and cos(roll), both scaled by cos(pitch),
    // which cancels in the ratio; near vertical it approaches zero, hence the branch above.
    return {pitch, EulerDegrees(std::atan2(forward.x, forward.z)),
            EulerDegrees(std::atan2(right.y, up.y))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = Normalized(forward);
    if (IsZero(z)) return NoRotation;
    const Vec3 x = Normalized(Cross(Normalized(up), z));
    // When `forward` is parallel to `up`, or `up` is zero, no right axis can be derived, so the
    // shortest turn from +z is used.
    if (IsZero(x)) return FromToRotation(Axis::Forward, z);
    return glm::normalize(glm::quat_cast(glm::mat3(x, Cross(z, x), z)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    if (IsZero(a) || IsZero(b)) return NoRotation;
    const float cosine = Dot(a, b);
    // For opposite directions both 1 + cosine and the cross product approach zero, leaving nothing
    // to normalize; a half turn about any perpendicular axis does the job.
    if (cosine < -0.999999f) return AngleAxis(180.0f, AnyPerpendicular(a));
    // This quaternion points along the half-angle one, so normalizing suffices. At 90 degrees it
    // is 1 plus a unit axis, which scales to cos 45 and sin 45.
    return glm::normalize(Quat(1.0f + cosine, Cross(a, b)));
}

float Angle(Quat a, Quat b) {
    // `Inverse` only negates the vector part, so both rotations must have unit length. The
    // absolute w below makes a quaternion and its negation count as the same rotation.
    const Quat turn = Inverse(a) * b;
    return 2.0f * std::atan2(Length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadToDeg;
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quat RotateTowards(Quat current, Quat target, float maxDegrees) {
    const float angle = Angle(current, target);
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3. Equal rotations return early for
    // any limit from zero up, before the division.
    return angle <= maxDegrees ? target : Slerp(current, target, maxDegrees / angle);
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0.0f), Vec4(axes[1] * scale.y, 0.0f),
            Vec4(axes[2] * scale.z, 0.0f), Vec4(position, 1.0f)};
}

} // namespace engine
