/*
 * Turns a vehicle's throttle, steering and speed into two sounds, one for the engine and one for
 * the running gear, and silences both when the engine dies. OnFrame polls the vehicle while the
 * component is alive. Death and the message that the device's player was killed lead to the same
 * fade of the engine sound. While that fade runs, the update on each frame leaves the engine sound
 * alone, so the two do not fight over its volume. A repair stops the fade and switches the source
 * on again.
 */
#include "game/battle/vehicles/Engine.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

/// How hard full steering works the engine, as a share of full throttle.
constexpr float SteeringLoad = 0.25f;
// The speed at which rolling noise reaches full volume; at 5 it is at half.
constexpr float FullDriveTrainNoiseSpeed = 10.0f;
// From the player's loudest engine, 0.3 + 0.05 = 0.35, silence takes 1.75 seconds.
constexpr float FadePerSecond = 0.2f;

} // namespace

void Engine::Describe(TypeBuilder<Engine>& type) {
    type.Extends<VehicleComponent>()
        .Setting("_engineAudio", &Engine::_engineAudio)
        .Setting("_driveTrainAudio", &Engine::_driveTrainAudio);
}

void Engine::OnFirstFrame() {
    VehicleComponent::OnFirstFrame();
    // Read before the updates overwrite it, as a repair puts this volume back.
    if (_engineAudio) _defaultEngineAudioVolume = _engineAudio->Volume();
    Messages::Subscribe<DevicePlayerKilledMessage>(this, &Engine::StartFadeOut);
}

void Engine::OnFrame() {
    const Vehicle* const vehicle = GetVehicle();
    if (!IsAlive() || !vehicle) return;
    const float turning = SteeringLoad * std::abs(vehicle->Steering());
    UpdateEngineSound(std::max(std::abs(vehicle->Throttle()), turning));
    UpdateDriveTrainSound(turning);
}

void Engine::UpdateEngineSound(float load) {
    if (!_engineAudio || _fadeOut.IsRunning()) return;
    // The player sits right on top of his.
    _engineAudio->SetVolume(IsOnPlayerUnit() ? 0.3f * load + 0.05f : 0.4f * load + 0.15f);
    _engineAudio->SetPitch(0.5f * load + 0.9f);
}

void Engine::UpdateDriveTrainSound(float turning) {
    if (!_driveTrainAudio || !GetUnit()) return;
    const float rolling = Clamp01(Length(GetUnit()->Velocity()) / FullDriveTrainNoiseSpeed);
    const float volume = std::max(rolling, turning);
    if (volume <= 0.0f) {
        _driveTrainAudio->Stop();
        return;
    }
    if (!_driveTrainAudio->IsPlaying()) _driveTrainAudio->Play();
    _driveTrainAudio->SetVolume(volume);
}

void Engine::Die() {
    VehicleComponent::Die();
    StartFadeOut();
    // After death OnFrame returns early, so no later update would quieten this sound.
    if (_driveTrainAudio) _driveTrainAudio->SetVolume(0.0f);
    if (GetUnit() && !IsOnPlayerUnit()) GetUnit()->HandleImmobilized();
}

void Engine::OnRepaired() {
    if (!_engineAudio) return;
    _fadeOut.Stop();
    _engineAudio->SetEnabled(true);
    _engineAudio->SetVolume(_defaultEngineAudioVolume);
}

void Engine::StartFadeOut() {
    if (!_fadeOut.IsRunning()) _fadeOut = StartRoutine(FadeOut());
}

Routine Engine::FadeOut() {
    while (_engineAudio && _engineAudio->Volume() > 0.0f) {
        _engineAudio->SetVolume(_engineAudio->Volume() - FadePerSecond * Time::Delta());
        co_await NextFrame();
    }
    if (_engineAudio) _engineAudio->SetEnabled(false);
}

} // namespace Zelkova
