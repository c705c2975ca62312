/*
 * Keeps the gun supplied with rounds. An order names a type, either directly or by way of the
 * target, and LoadMunition starts a routine that waits out the loading time and then hands the
 * round to the gun. When the gun reports that it is empty, the type ordered last is loaded again.
 * One field marks the load in progress and another the type to repeat, and both guard against
 * needless restarts.
 */
#include "game/battle/vehicles/Loader.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/ITarget.h"
#include "game/battle/vehicles/ITargetMarker.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Gun.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

void Loader::Describe(TypeBuilder<Loader>& type) {
    type.Extends<VehicleComponent>()
        .Setting("_gun", &Loader::_gun)
        .Setting("_loadedApClip", &Loader::_loadedApClip)
        .Setting("_loadedHeClip", &Loader::_loadedHeClip)
        .Setting("_loadedHeatClip", &Loader::_loadedHeatClip)
        .Setting("_voiceAudioSource", &Loader::_voiceAudioSource)
        .Setting("_loadingAudioSource", &Loader::_loadingAudioSource);
}

void Loader::OnFirstFrame() {
    CrewMember::OnFirstFrame();
    if (!_gun && GetVehicle()) _gun = GetVehicle()->FindBelow<Gun>();
    if (_gun) _gun->OnLoadedMunitionChanged.Add(this, &Loader::HandleLoadedMunitionChanged);

    if (IsOnPlayerUnit()) {
        Messages::Subscribe<EngageTargetMessage>(this, [this](const EngageTargetMessage& message) {
            if (message.SelectedObject) LoadForTarget(message.SelectedObject->FindAbove<ITarget>());
        });
    }
    Messages::Subscribe<DevicePlayerKilledMessage>(this, [this] { SetEnabled(false); });
}

void Loader::HandleLoadedMunitionChanged() {
    // Without an earlier order there is nothing to repeat, so the first round has to be ordered.
    if (_gun->LoadedMunition() == MunitionType::None && _lastLoadedMunitionType) {
        LoadMunition(*_lastLoadedMunitionType);
    }
}

void Loader::LoadForTarget(const ITarget* target) {
    if (!target || !IsAlive()) return;
    LoadMunition(target->TargetObject().FindAbove<Vehicle>() ? MunitionType::Ap : MunitionType::He);
}

void Loader::LoadMunition(MunitionType typeToLoad) {
    if (!_gun || !IsActiveAndEnabled()) return;
    // An order for what is in the breech or on its way changes nothing; otherwise each repeat
    // would start the wait from zero.
    if (_gun->LoadedMunition() == typeToLoad || _currentlyLoadingType == typeToLoad) return;
    // A change of type throws away the time already spent: switching 3 seconds into a load still
    // costs the full loading time.
    _loadRoutine.Stop();
    _loadRoutine = StartRoutine(Load(typeToLoad));
    // Set when loading starts, not when it ends. A shot fired meanwhile therefore asks for the
    // type already on its way, and the check above ignores it.
    _lastLoadedMunitionType = typeToLoad;
}

Routine Loader::Load(MunitionType munitionType) {
    _currentlyLoadingType = munitionType;
    PlaySound(_loadingAudioSource);
    if (IsOnPlayerUnit()) {
        co_await ShowProgress(_gun->LoadTime());
    } else {
        // A loading time of 5 seconds takes between 4 and 6.
        co_await Seconds(_gun->LoadTime() * Random().Range(0.8f, 1.2f));
    }

    if (IsAlive() && _gun) {
        Say(_voiceAudioSource, LoadedClip(munitionType));
        _gun->SetLoadedMunition(munitionType);
    }
    // Cleared even if the loader died, as a leftover value would make LoadMunition refuse this
    // type.
    _currentlyLoadingType.reset();
}

Routine Loader::ShowProgress(float loadTime) {
    if (!_targetViewModel) _targetViewModel = ITargetMarker::InScene();
    // A loading time of zero skips the loop, and with it the division.
    for (float elapsed = 0.0f; elapsed < loadTime; elapsed += Time::Delta()) {
        if (_targetViewModel) _targetViewModel->SetEngageTargetProgress(elapsed / loadTime);
        co_await NextFrame();
    }
}

ClipPtr Loader::LoadedClip(MunitionType munitionType) const {
    switch (munitionType) {
    case MunitionType::Ap: return _loadedApClip;
    case MunitionType::He: return _loadedHeClip;
    case MunitionType::Heat: return _loadedHeatClip;
    case MunitionType::None: break;
    }
    return nullptr;
}

} // namespace Zelkova
