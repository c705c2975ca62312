/*
 * Turns what the player selects into a target marker, a spoken call and an EngageTargetMessage. A
 * selected point without an object is passed on at once, while an enemy or neutral object goes
 * through Engage, which waits for the call to be spoken before it raises the message.
 * _engagingTarget remembers the object in hand, so selecting it again does nothing until Disengage
 * clears it. The subscriptions are made only on the player's unit, so other commanders do not
 * react to these messages.
 */
#include "game/battle/vehicles/Commander.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/components/Drawable.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/vehicles/ITargetMarker.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/shell/behaviours/BakedMeshAnimator.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr int HoursOnClock = 12;
constexpr float DegreesPerHour = 360.0f / HoursOnClock;

} // namespace

void Commander::Describe(TypeBuilder<Commander>& type) {
    type.Extends<VehicleComponent>()
        .Setting("_binocsObjects", &Commander::_binocsObjects)
        .Setting("_voiceAudioSource", &Commander::_voiceAudioSource)
        .Setting("_oClockClips", &Commander::_oClockClips)
        .Setting("_gunnerTankClip", &Commander::_gunnerTankClip)
        .Setting("_gunnerVehicleClip", &Commander::_gunnerVehicleClip)
        .Setting("_gunnerInfantryClip", &Commander::_gunnerInfantryClip)
        .Setting("_gunnerBuildingClip", &Commander::_gunnerBuildingClip)
        .Setting("_gunnerSuppressionClip", &Commander::_gunnerSuppressionClip);
}

void Commander::OnFirstFrame() {
    CrewMember::OnFirstFrame();
    if (!IsOnPlayerUnit()) return;

    SetBinocularsUp(false);
    Messages::Subscribe<BinocularsActiveMessage>(
        this,
        [this](const BinocularsActiveMessage& message) { SetBinocularsUp(message.IsActive); });
    Messages::Subscribe<ScenarioEndedMessage>(this, [this] {
        // Set before the call and never cleared, so a later message cannot raise the binoculars
        // again.
        _hasScenarioEnded = true;
        SetBinocularsUp(false);
    });
    Messages::Subscribe<CenterTurretMessage>(this, &Commander::Disengage);
    Messages::Subscribe<SelectedMessage>(this, &Commander::HandleSelected);
}

void Commander::Die() {
    CrewMember::Die();
    // Drivers subscribe to this message and stop their vehicles on it, so the death of any other
    // commander must not raise it.
    if (IsOnPlayerUnit()) Messages::Raise(DevicePlayerKilledMessage{});
    for (Drawable* const drawable : FindAllBelow<Drawable>()) {
        drawable->SetEnabled(false);
    }
    for (BakedMeshAnimator* const animator : FindAllBelow<BakedMeshAnimator>()) {
        animator->SetEnabled(false);
    }
    HideMarker();
}

void Commander::HandleSelected(const SelectedMessage& message) {
    if (!message.SelectedObject) {
        // Drops the earlier target first, so that its marker goes and the same object can be
        // selected again later.
        Disengage();
        Messages::Raise(EngageTargetMessage{.SelectedPos = message.SelectedPos});
    } else if (message.Disposition == OverObjectDisposition::Enemy ||
               message.Disposition == OverObjectDisposition::Neutral) {
        // Any other disposition is ignored and leaves the current engagement as it is.
        StartRoutine(Engage(message.SelectedObject, message.SelectedPos));
    }
}

// Both parameters are taken by value because the routine outlives the call that started it;
// references into the message could dangle after the wait.
Routine Commander::Engage(Ref<SceneObject> object, Vec3 point) {
    if (_engagingTarget == object) co_return;
    _engagingTarget = object;
    // The object selected may be just a part of the target, so the search goes upwards. If nothing
    // is found, the point is still engaged, without a marker and with the suppression call.
    const ITarget* const target = object->FindAbove<ITarget>();
    if (target) {
        ShowMarker(*target);
    } else {
        HideMarker();
    }

    if (_voiceAudioSource) {
        std::vector<ClipPtr> callOut{ClassClip(target)};
        const auto hour = static_cast<std::size_t>(ComputeClockDirection(object->Position()));
        // A clip list with fewer than twelve entries only costs the call its direction.
        if (hour < _oClockClips.size()) callOut.push_back(_oClockClips[hour]);
        const RoutineHandle speech = AudioUtils::PlayClipSequence(_voiceAudioSource, callOut);
        // Holds the order back until the call has been spoken. Without a voice source this block
        // is skipped and the order goes out immediately.
        co_await speech;
    }
    Messages::Raise(EngageTargetMessage{.SelectedPos = point, .SelectedObject = object});
}

void Commander::HandleGunnerEngaged(bool /*fired*/) {
    // A shot and a lost target end the engagement alike, hence the unused argument.
    Disengage();
}

void Commander::Disengage() {
    _engagingTarget = nullptr;
    HideMarker();
}

const ClipPtr& Commander::ClassClip(const ITarget* target) const {
    // A missing target is treated as suppression, so there is a clip for every case, and a value
    // outside the listed ones falls through to the same clip.
    switch (target ? target->Classification() : TargetClassification::Suppression) {
    case TargetClassification::Tank: return _gunnerTankClip;
    case TargetClassification::Vehicle: return _gunnerVehicleClip;
    case TargetClassification::Infantry: return _gunnerInfantryClip;
    case TargetClassification::Building: return _gunnerBuildingClip;
    case TargetClassification::Suppression: break;
    }
    return _gunnerSuppressionClip;
}

int Commander::ComputeClockDirection(Vec3 point) const {
    // Height is removed so that a target on a hill gets the same direction as one on level ground.
    // The angle to the front has no sign, so the sideways component has to tell right from left.
    const Vec3 local = Flat(Object().DirectionToLocal(point - Object().Position()));
    float bearing = Angle(Axis::Forward, local);
    if (local.x > 0.0f) {
        bearing -= DegreesPerHour / 2.0f;
    } else if (local.x < 0.0f) {
        bearing = 360.0f - bearing + DegreesPerHour / 2.0f;
    }
    // Holds the result within 0 to 11. Engage converts it to an unsigned index, where a negative
    // number would turn into a huge one.
    return std::clamp(FloorToInt(bearing / DegreesPerHour), 0, HoursOnClock - 1);
}

void Commander::SetBinocularsUp(bool areUp) {
    // The stored state is the one applied, not the one asked for, so AreBinocularsUp() answers
    // false after the scenario has ended.
    _areBinocularsUp = areUp && !_hasScenarioEnded;
    SetAllActive(_binocsObjects, _areBinocularsUp);
}

ITargetMarker* Commander::Marker() {
    // Looked up on first use and again on later calls for as long as none is found. On other
    // vehicles it stays null, which is why Die can call HideMarker there without touching the
    // player's marker.
    if (!_targetViewModel && IsOnPlayerUnit()) _targetViewModel = ITargetMarker::InScene();
    return _targetViewModel;
}

void Commander::ShowMarker(const ITarget& target) {
    if (ITargetMarker* const marker = Marker()) marker->ShowTarget(target.AimCenter());
}

void Commander::HideMarker() {
    ITargetMarker* const marker = Marker();
    if (!marker) return;
    marker->SetEngageTargetProgress(0.0f);
    marker->HideTarget();
}

} // namespace Zelkova
