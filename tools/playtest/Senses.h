#pragma once

// What a player has: eyes for the labels and controls, and a hand on the mouse.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace playtest {

/// A label as the player sees it from where he looks.
struct Reading {
    std::string text;
    /// Why it cannot be read, such as "covered"; empty when it can.
    std::string_view hindrance;
};

/// Every label drawn, from the hindmost to the foremost. One can be read only where it is in view,
/// strong enough, large enough and not behind a panel drawn over it.
std::vector<Reading> ReadLabels();

struct Control {
    /// In the world, or in pixels on a screen-space canvas.
    engine::Vec3 center{};
    bool isInWorld = true;
};

/// The foremost visible control with that label or object name; failing that, one whose label
/// contains the text. "Tiger > +" is the "+" beside the label "Tiger".
std::optional<Control> FindControl(std::string_view text);

/// Moves the mouse as far as turns the view by so many degrees. It shows in the next frame.
void TurnView(float yaw, float pitch);
/// Moves the mouse toward `point`, and returns by how many degrees the view is still off.
float TurnViewOnto(engine::Vec3 point);

} // namespace playtest
