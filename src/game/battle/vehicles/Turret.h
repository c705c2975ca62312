#pragma once

#include "engine/scene/Component.h"
#include "game/battle/Common.h"

#include <optional>

namespace Zelkova {

class Gun;
class Unit;
class VehicleDeadReckonNetworkMessage;

/// Turns its object, a direct child of the hull, toward a point at a limited rate.
class Turret : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Turret>& type);

    /// Also elevates its guns.
    void TraverseTo(engine::Vec3 targetPos);
    bool IsTraversing() const { return _isTraversing; }
    /// Starts and stops the traverse sounds.
    void SetIsTraversing(bool isTraversing);
    /// Relative to the hull, in (-180, 180].
    float TurretAngle() const;
    /// Degrees a second, over the last frame.
    float RotationVelocity() const { return _rotationVelocity; }

    bool IsOwnedByLocalClient() const { return _isOwnedByLocalClient; }
    void SetIsOwnedByLocalClient(bool isOwned) { _isOwnedByLocalClient = isOwned; }
    void HandleDeadReckonNetworkMessage(const VehicleDeadReckonNetworkMessage& message);

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    void SetYaw(float degrees);
    void PlayClunk(engine::AudioSource* clunk);

    float _maxTraverseRate = 0.0f;
    engine::Ref<engine::AudioSource> _traverseBegin;
    engine::Ref<engine::AudioSource> _traverseBody;
    engine::Ref<engine::AudioSource> _traverseEnd;

    engine::Ref<Unit> _unit;
    std::vector<engine::Ref<Gun>> _guns;
    /// Clockwise from the hull's forward direction.
    float _desiredAngle = 0.0f;
    bool _isTraversing = false;
    float _previousTraverseBracketSoundTime = 0.0f;
    float _rotationVelocity = 0.0f;
    bool _isOwnedByLocalClient = true;
    float _deadReckonAngularVelocity = 0.0f;
    /// The local rotation that `_angle` was worked out of. The rotation itself is the key, so the
    /// angle is new whenever the turret has turned.
    mutable std::optional<engine::Quat> _angleOf;
    mutable float _angle = 0.0f;
};

} // namespace Zelkova
