#pragma once

// Small behaviours that move or turn their own object.

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"
#include "game/shell/display/MainCameraFollower.h"

namespace Zelkova {

/// Points its forward axis at the main camera.
class FaceCamera : public engine::Component {
    void OnFirstFrame() override;
    void OnLateFrame() override;

    MainCameraFollower _camera;
};

/// Points its forward axis at another object.
class LookAt : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LookAt>& type);

private:
    void OnLateFrame() override;

    engine::Ref<engine::SceneObject> _target;
};

/// Copies another object's position and rotation.
class SlavePose : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SlavePose>& type);

private:
    void OnLateFrame() override;

    engine::Ref<engine::SceneObject> _master;
};

/// Bobs between its starting height and `_amplitude` above that.
class SimpleTide : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SimpleTide>& type);

private:
    void OnFirstFrame() override { StartRoutine(Bob()); }
    engine::Routine Bob();

    float _amplitude = 0.0f;
    float _frequency = 0.0f;
};

/// At every activation: waits, rolls from 0 to `_rotateTo`, holds, and rolls back.
class RotateZDelayed : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateZDelayed>& type);

private:
    void OnActivated() override { StartRoutine(RollOutAndBack()); }
    engine::Routine RollOutAndBack();
    engine::Routine Roll(engine::Vec3 from, engine::Vec3 to);

    float _rotateTo = 0.0f;
    float _startDelay = 0.0f;
    float _duration = 0.0f;
    float _holdTime = 0.0f;
};

/// Shifts its parent while the player's unit is inside its trigger.
class TogglePositionTrigger : public engine::Component, public engine::OverlapListener {
public:
    static void Describe(engine::TypeBuilder<TogglePositionTrigger>& type);

    void OnOverlapBegin(engine::Collider& other) override { ShiftFor(other, _offsetWhenEntered); }
    void OnOverlapEnd(engine::Collider& other) override { ShiftFor(other, {}); }

private:
    void OnFirstFrame() override;
    void ShiftFor(const engine::Collider& visitor, engine::Vec3 offset);

    engine::Vec3 _offsetWhenEntered{};
    engine::Vec3 _origPosition{};
};

/// A background soldier who walks the same stretch again and again.
class BaseGrunt : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BaseGrunt>& type);

private:
    void OnFirstFrame() override { StartRoutine(March()); }
    engine::Routine March();

    float _cycleTime = 0.0f;
};

} // namespace Zelkova
