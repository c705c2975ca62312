#pragma once

// Metres, seconds, degrees. Space is left-handed: +x right, +y up, +z forward. Positive yaw turns
// right and positive pitch looks down.

#include <glm/common.hpp>
#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Int2 = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float DegToRad = Pi / 180.0f;
inline constexpr float RadToDeg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
} // namespace Axis

inline constexpr Quat NoRotation{1, 0, 0, 0};

// Numbers

constexpr float Square(float value) {
    return value * value;
}
constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
/// -1 for negative values, otherwise 1 (also for zero).
constexpr float Sign(float value) {
    return value < 0.0f ? -1.0f : 1.0f;
}
template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
/// `t` is clamped to 0..1.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between `from` and `to`, clamped to 0..1; 0 when the two are equal.
float InverseLerp(float from, float to, float value);
/// Eases from 0 at `from` to 1 at `to`.
float SmoothStep(float from, float to, float value);
/// Wraps `value` into [0, length).
float Repeat(float value, float length);
float MoveTowards(float current, float target, float maxStep);
/// Equal but for float32 rounding.
bool Approximately(float a, float b);
/// Truncates toward zero; out-of-range values saturate and NaN gives 0.
int SaturatingInt(double value);
int FloorToInt(float value);
int CeilToInt(float value);
/// Halves go to the even neighbour.
int RoundToInt(float value);

/// Critically damped approach to `target` that never overshoots. `velocity` is carried between
/// calls, and `smoothTime` is roughly how long the approach takes.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

// Angles

/// The shortest turn from one heading to another, in (-180, 180].
float DeltaAngle(float from, float to);
float MoveTowardsAngle(float current, float target, float maxStep);

// Vectors

inline float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}
template <int N>
float SqrLength(const glm::vec<N, float>& vector) {
    return glm::dot(vector, vector);
}
template <int N>
float Length(const glm::vec<N, float>& vector) {
    return std::sqrt(SqrLength(vector));
}
inline float SqrDistance(Vec3 a, Vec3 b) {
    return SqrLength(a - b);
}
inline float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}
/// Unit length, or zero for a vector too short to have a direction.
template <int N>
glm::vec<N, float> Normalized(const glm::vec<N, float>& vector) {
    const float length = Length(vector);
    return length > 1e-5f ? vector / length : glm::vec<N, float>(0.0f);
}
/// Shorter than a hundredth of a millimetre.
inline bool IsZero(Vec3 vector) {
    return SqrLength(vector) < 1e-10f;
}
/// The vector without its height.
constexpr Vec3 Flat(Vec3 vector) {
    return {vector.x, 0.0f, vector.z};
}
bool IsFinite(Vec3 vector);
Vec3 ClampLength(Vec3 vector, float maxLength);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);
Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal);
/// The angle between two directions, 0..180; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
/// As `Angle`, negative when the turn about `axis` is to the left.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// The yaw that looks along `direction`, in [-180, 180].
float Heading(Vec3 direction);
/// Turns `current` toward `target` by at most `maxDegrees`, keeping its length.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxDegrees);

// Rotations

Quat AngleAxis(float degrees, Vec3 axis);
/// Roll (z), then pitch (x), then yaw (y).
Quat FromEuler(Vec3 degrees);
inline Quat FromEuler(float pitch, float yaw, float roll) {
    return FromEuler({pitch, yaw, roll});
}
/// Each angle in [0, 360), with the pitch on the short branch: -1 reads 359.
Vec3 ToEuler(Quat rotation);
/// Turns +z onto `forward` with +y as near to `up` as can be. No rotation for a zero `forward`.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);
/// The shortest rotation from one direction to another.
Quat FromToRotation(Vec3 from, Vec3 to);
inline Quat Inverse(Quat rotation) {
    return {rotation.w, -rotation.x, -rotation.y, -rotation.z};
}
/// The angle between two rotations, 0..180.
float Angle(Quat a, Quat b);
/// Along the shorter arc; `t` is clamped to 0..1.
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat current, Quat target, float maxDegrees);

// Matrices

/// Scales, then rotates, then translates.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);
inline Vec3 TransformPoint(const Mat4& matrix, Vec3 point) {
    return Vec3(matrix * Vec4(point, 1.0f));
}

} // namespace engine
