#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

/// Opens a window and the sound card, and plays the current `World` in real time until it asks to
/// quit, the window is closed or the program is told to end. Throws an `Error` when there is no
/// display or no usable OpenGL.
void RunOnDesktop(const std::string& title, Int2 size);

} // namespace engine
