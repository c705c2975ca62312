/*
 * Moves and turns objects in one of three ways. The followers copy or face another object in the
 * late frame, the timed behaviours run as routines that step once a frame, and the trigger acts
 * when a collider enters or leaves. The routines scale their steps by time, so their speed doesn't
 * depend on the frame rate.
 */
#include "game/shell/behaviours/Motion.h"

#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

void FaceCamera::OnFirstFrame() {
    _camera.Subscribe();
    OnLateFrame();
}

void FaceCamera::OnLateFrame() {
    if (const SceneObject* camera = _camera.Pose()) Object().LookAt(camera->Position());
}

void LookAt::Describe(TypeBuilder<LookAt>& type) {
    type.Setting("_target", &LookAt::_target);
}

void LookAt::OnLateFrame() {
    if (_target) Object().LookAt(_target->Position());
}

void SlavePose::Describe(TypeBuilder<SlavePose>& type) {
    type.Setting("_master", &SlavePose::_master);
}

void SlavePose::OnLateFrame() {
    if (_master) Object().SetPose(_master->Position(), _master->Rotation());
}

void SimpleTide::Describe(TypeBuilder<SimpleTide>& type) {
    type.Setting("_amplitude", &SimpleTide::_amplitude)
        .Setting("_frequency", &SimpleTide::_frequency);
}

Routine SimpleTide::Bob() {
    float phase = Random().Value();
    const float row = Random().Value();
    const float lowTide = Object().Position().y;
    while (true) {
        Vec3 position = Object().Position();
        // The height is counted from lowTide each time, so errors don't build up: with noise 0.4
        // and amplitude 0.5 the object is 0.2 above it. Reading x and z anew lets other code move
        // the object sideways.
        position.y = lowTide + Noise(phase, row) * _amplitude;
        Object().SetPosition(position);
        phase += Time::Delta() * _frequency;
        co_await NextFrame();
    }
}

void RotateZDelayed::Describe(TypeBuilder<RotateZDelayed>& type) {
    type.Setting("_rotateTo", &RotateZDelayed::_rotateTo)
        .Setting("_startDelay", &RotateZDelayed::_startDelay)
        .Setting("_duration", &RotateZDelayed::_duration)
        .Setting("_holdTime", &RotateZDelayed::_holdTime);
}

Routine RotateZDelayed::RollOutAndBack() {
    co_await Yielders::WaitSeconds(_startDelay);
    // The roll starts from 0 whatever z angle the object has, so a tilt left by an earlier run
    // isn't added to the next.
    const Vec3 level(Vec2(Object().Euler()), 0.0f);
    const Vec3 rolled(Vec2(level), _rotateTo);
    co_await Roll(level, rolled);
    // Roll last sets an angle short of its target, so the full one is set here before the hold.
    // With a _duration of 0 this line does the whole turn.
    Object().SetEuler(rolled);
    co_await Yielders::WaitSeconds(_holdTime);
    // The way back stops a frame short of level.
    co_await Roll(rolled, level);
}

Routine RotateZDelayed::Roll(Vec3 from, Vec3 to) {
    for (float elapsed = 0.0f; elapsed < _duration;) {
        Object().SetEuler(Lerp(from, to, elapsed / _duration));
        elapsed += Time::Delta();
        co_await NextFrame();
    }
}

void TogglePositionTrigger::Describe(TypeBuilder<TogglePositionTrigger>& type) {
    type.Setting("_offsetWhenEntered", &TogglePositionTrigger::_offsetWhenEntered);
}

void TogglePositionTrigger::OnFirstFrame() {
    if (const SceneObject* parent = Object().Parent()) _origPosition = parent->Position();
}

void TogglePositionTrigger::ShiftFor(const Collider& visitor, Vec3 offset) {
    const Unit* const player = Unit::DevicePlayerUnit();
    if (!player || visitor.FindAbove<Unit>() != player || !Object().Parent()) return;
    // Both offsets are added to the recorded position, not the present one, so repeated entries
    // don't push the parent further each time.
    Object().Parent()->SetPosition(_origPosition + offset);
}

void BaseGrunt::Describe(TypeBuilder<BaseGrunt>& type) {
    type.Setting("_cycleTime", &BaseGrunt::_cycleTime);
}

Routine BaseGrunt::March() {
    constexpr float WalkingSpeed = 1.5f;
    const Vec3 start = Object().Position();
    while (true) {
        const float startTime = Time::Now();
        // The body runs at least once, so each round of the outer loop suspends, even with a
        // negative _cycleTime. At 4 seconds the walk covers about 6 units before it starts over.
        do {
            Object().SetPosition(Object().Position() +
                                 Object().Forward() * WalkingSpeed * Time::Delta());
            co_await NextFrame();
        } while (Time::Now() - startTime <= _cycleTime);
        Object().SetPosition(start);
    }
}

} // namespace Zelkova
