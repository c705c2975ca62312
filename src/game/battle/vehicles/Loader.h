#pragma once

#include "game/battle/vehicles/VehicleComponent.h"
#include "game/battle/weapons/Munitions.h"

#include <optional>

namespace Zelkova {

class Gun;
class ITargetMarker;
class ITarget;

/// Loads a vehicle's main gun with what suits the target, and with the same again after each shot.
class Loader : public CrewMember {
public:
    static void Describe(engine::TypeBuilder<Loader>& type);

    /// Armour-piercing for a vehicle, high-explosive for anything else.
    void LoadForTarget(const ITarget* target);
    /// What is in the breech can still be fired until the new round replaces it.
    void LoadMunition(MunitionType typeToLoad);

private:
    void OnFirstFrame() override;
    void HandleLoadedMunitionChanged();

    engine::Routine Load(MunitionType munitionType);
    engine::Routine ShowProgress(float loadTime);
    ClipPtr LoadedClip(MunitionType munitionType) const;

    engine::Ref<Gun> _gun;
    ClipPtr _loadedApClip;
    ClipPtr _loadedHeClip;
    ClipPtr _loadedHeatClip;
    engine::Ref<engine::AudioSource> _voiceAudioSource;
    engine::Ref<engine::AudioSource> _loadingAudioSource;

    engine::RoutineHandle _loadRoutine;
    std::optional<MunitionType> _currentlyLoadingType;
    engine::Ref<ITargetMarker> _targetViewModel;
    std::optional<MunitionType> _lastLoadedMunitionType;
};

} // namespace Zelkova
