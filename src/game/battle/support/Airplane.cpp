/*
 * Flies one strafing run in three legs: straight at the target, a climbing turn, and a timed
 * flight away. `Strafe` starts the flight and, for the leader, two sound routines that run beside
 * it on their own clocks. The manifest lists the plane until the turn is over, and the object
 * stays active until the last leg ends.
 */
#include "game/battle/support/Airplane.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/UnitManifest.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

/// It breaks away this long before it would reach the target.
constexpr float PullUpSeconds = 1.0f;
// Together with `MaxBank` this sets the length of the turn: 60 / 30 makes 2 seconds to roll in and
// 2 to roll out.
constexpr float TurnRate = 30.0f;
constexpr float MaxBank = 60.0f;
constexpr float ExitSeconds = 20.0f;
constexpr int MachineGunBursts = 6;

} // namespace

void Airplane::Describe(TypeBuilder<Airplane>& type) {
    type.Setting("_strafingRunSpeed", &Airplane::_strafingRunSpeed)
        .Setting("_strafingRunSound", &Airplane::_strafingRunSound)
        .Setting("_exitSound", &Airplane::_exitSound)
        .Setting("_strafeMgSound", &Airplane::_strafeMgSound);
}

void Airplane::Strafe() {
    if (auto* const manifest = Services::Find<UnitManifest>()) manifest->Register(*this);
    if (_isLeader) {
        StartRoutine(PlayEngineSounds());
        StartRoutine(PlayMachineGuns());
    }
    StartRoutine(Fly());
}

void Airplane::Advance() {
    Object().SetPosition(Object().Position() +
                         Object().Forward() * _strafingRunSpeed * Time::Delta());
}

// At a speed of 80 the run ends within 80 of the target. The first loop has no other way out,
// which is why the plane must be headed for its target.
Routine Airplane::Fly() {
    do {
        Advance();
        co_await NextFrame();
    } while (Distance(Object().Position(), _target) > _strafingRunSpeed * PullUpSeconds);

    co_await BreakAway();
    // From here on `AAGun` finds this plane no longer and begins no new burst at it.
    if (auto* const manifest = Services::Find<UnitManifest>()) manifest->Unregister(*this);

    for (float elapsed = 0.0f; elapsed < ExitSeconds; elapsed += Time::Delta()) {
        Advance();
        co_await NextFrame();
    }
    // Takes back the sound that `PlayRunSound` detached, so that it belongs to the plane again.
    if (_strafingRunSound) _strafingRunSound->Object().SetParent(&Object());
    Object().SetActive(false);
}

Routine Airplane::BreakAway() {
    // Counts the roll alone. Yaw and pitch change only while the plane rolls in, so rolling out
    // levels the wings but keeps the new heading and the climb. The last step may pass `MaxBank`;
    // the roll out starts from the value actually reached.
    float bank = 0.0f;
    while (bank < MaxBank) {
        const float turn = TurnRate * Time::Delta();
        Object().Rotate(Axis::Forward * turn);
        Object().Rotate(Axis::Up * -turn);
        Object().Rotate(Axis::Right * -turn);
        Advance();
        bank += turn;
        co_await NextFrame();
    }
    while (bank > 0.0f) {
        const float turn = TurnRate * Time::Delta();
        Object().Rotate(Axis::Forward * -turn);
        Advance();
        bank -= turn;
        co_await NextFrame();
    }
}

Routine Airplane::PlayEngineSounds() {
    if (_exitSound) _exitSound->Stop();
    if (_strafingRunSound) co_await PlayRunSound();
    if (_exitSound) co_await PlayExitSound();
}

Routine Airplane::PlayRunSound() {
    _strafingRunSound->Stop();
    co_await NextFrame();

    _strafingRunSound->Object().SetParent(nullptr);
    // Halfway down the run: with 1500 still to go, the sound hangs 750 short of the target.
    _strafingRunSound->Object().SetPosition(Lerp(Object().Position(), _target, 0.5f));
    _strafingRunSound->Play();
    // The exit sound follows when this one ends, so the length of the clip sets its start, not the
    // plane's position.
    co_await While([&] { return _strafingRunSound->IsPlaying(); });
}

Routine Airplane::PlayExitSound() {
    _exitSound->SetVolume(1.0f);
    _exitSound->Play();
    while (_exitSound->Volume() > 0.0f) {
        co_await NextFrame();
        // Fades from 1 to 0 over the length of the exit leg: a frame of 0.02 seconds takes off
        // 0.001.
        _exitSound->SetVolume(_exitSound->Volume() - Time::Delta() / ExitSeconds);
    }
}

// The last burst sounds 4 to 7 seconds into the run: 1 second, then six waits of 0.5 to 1 second.
Routine Airplane::PlayMachineGuns() {
    co_await Yielders::WaitSeconds(1.0f);
    for (int burst = 0; burst < MachineGunBursts; ++burst) {
        co_await Yielders::WaitSeconds(SoundRandom().Range(0.5f, 1.0f));
        PlaySound(_strafeMgSound);
    }
}

} // namespace Zelkova
