#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

class ITarget;

/// The scene's service for rays whose only answer is whether and where they hit.
class Raycaster : public engine::Component {
public:
    struct RaycastResult {
        bool isHit = false;
        /// Of the last ray that hit.
        engine::Vec3 hitPos{};
    };

    /// `dir` need not have unit length. The next cast overwrites the result.
    const RaycastResult& Raycast(engine::Vec3 origin, engine::Vec3 dir, float maxDistance,
                                 std::uint32_t layerMask);
    /// Only ground and buildings block sight: units, trees and soft buildings do not.
    bool IsInSight(engine::Vec3 from, engine::Vec3 to);
    /// As `IsInSight` for a point of `target`, which a building stands in: a line that meets the
    /// target itself on the way has reached it.
    bool IsInSight(engine::Vec3 from, const ITarget& target, engine::Vec3 to);

private:
    void OnCreated() override;

    RaycastResult _result;
};

} // namespace Zelkova
