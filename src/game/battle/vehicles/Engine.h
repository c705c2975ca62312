#pragma once

#include "game/battle/vehicles/VehicleComponent.h"

namespace Zelkova {

/// A vehicle's engine and the noise of its running gear. Without it the vehicle has no torque.
class Engine : public VehicleComponent {
public:
    static void Describe(engine::TypeBuilder<Engine>& type);

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void Die() override;
    void OnRepaired() override;

    void UpdateEngineSound(float load);
    void UpdateDriveTrainSound(float turning);
    void StartFadeOut();
    engine::Routine FadeOut();

    engine::Ref<engine::AudioSource> _engineAudio;
    engine::Ref<engine::AudioSource> _driveTrainAudio;

    float _defaultEngineAudioVolume = 1.0f;
    engine::RoutineHandle _fadeOut;
};

} // namespace Zelkova
