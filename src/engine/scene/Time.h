#pragma once

#include <cstdint>

/// The clocks, in seconds. Game time starts with the program and runs on across scenes.
namespace engine::Time {

/// The length of a physics step.
inline constexpr float FixedDelta = 0.02f;

/// Game time at this frame, or at this physics step while one runs.
float Now();
/// `Now` without the rounding that a float suffers after some hours.
double Precise();
/// The length of this frame, or `FixedDelta` inside a physics step.
float Delta();
/// How many frames have begun.
std::int64_t Frame();
/// How far the frame's time is past the last physics step, as a fraction of a step.
float StepFraction();
/// Time since the start as the player feels it. It equals game time in a scripted run.
float Real();
/// How many pictures the player has been shown. A scripted run counts its frames.
std::int64_t PicturesShown();

} // namespace engine::Time
