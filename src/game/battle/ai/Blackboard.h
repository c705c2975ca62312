#pragma once

#include "engine/scene/Component.h"
#include "game/battle/units/ITarget.h"

namespace Zelkova {

/// What the tasks of the tree on this object tell one another.
class Blackboard : public engine::Component {
public:
    engine::Ref<ITarget> Target;
    /// Zero for none.
    engine::Vec3 TargetPosition{};
    /// A direction.
    engine::Vec3 TargetFacing{};
    /// Once set, it stays.
    bool ForceMoveFast = false;
    /// The next `MoveToward` succeeds without moving, and clears this.
    bool OverrideMoveComplete = false;
};

} // namespace Zelkova
