#pragma once

#include "engine/core/Math.h"

namespace Zelkova {

class ITarget;

/// A unit's mover, as the tasks of its behaviour trees drive it.
class ISteerable {
public:
    /// A destination farther than this from the navigation mesh is ignored.
    static constexpr float MaxDestinationOffset = 10.0f;

    /// True once the mover faces the point; false while it turns, and when it cannot act.
    virtual bool Face(engine::Vec3 targetPos, ITarget* target) = 0;
    /// The mover keeps heading for the point on its own.
    virtual void MoveTo(engine::Vec3 targetPos) = 0;
    virtual void Stop() = 0;
    virtual bool ForceMoveFast() const = 0;
    virtual void SetForceMoveFast(bool isForced) = 0;

protected:
    virtual ~ISteerable() = default;
};

} // namespace Zelkova
