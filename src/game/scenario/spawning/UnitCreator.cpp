/*
 * Instantiates the player's unit and destroys each tagged part below its root before handing the
 * unit over.
 */
#include "game/scenario/spawning/UnitCreator.h"

#include <algorithm>
#include <array>

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::array<std::string_view, 5> PlatformTags{"GearVR", "Desktop", "Mobile", "Steam",
                                                       "OpenVR"};

bool ShouldStrip(const SceneObject& object) {
    return std::ranges::count(PlatformTags, object.Tag()) > 0;
}

// Goes down through the parts that stay, while a destroyed part takes its whole subtree with it.
// The root's own tag is not looked at.
void StripBelow(const SceneObject& parent) {
    for (SceneObject* const child : parent.Children()) {
        if (ShouldStrip(*child)) {
            DestroyNow(*child);
        } else {
            StripBelow(*child);
        }
    }
}

} // namespace

SceneObject& UnitCreator::CreateDevicePlayerUnit(const Template& original, Vec3 pos, Quat rotation,
                                                 SceneObject* parent) {
    SceneObject& unit = Instantiate(original, pos, rotation, parent);
    StripBelow(unit);
    return unit;
}

} // namespace Zelkova
