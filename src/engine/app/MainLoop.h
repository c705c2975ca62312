#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

// These open a window and the sound card, and play the current `World` in real time until it asks
// to quit, the window is closed or the program is told to end. They throw an `Error` when there is
// no display, no usable OpenGL or no headset.

void RunOnDesktop(const std::string& title, Int2 size);
/// The window mirrors the left eye.
void RunInHeadset(const std::string& title, Int2 size);

} // namespace engine
