#pragma once

#include "game/battle/units/ITarget.h"
#include "game/battle/vehicles/VehicleComponent.h"

namespace Zelkova {

class ITargetMarker;
struct SelectedMessage;

/// The crew member whom the player embodies. He turns the player's picks into spoken orders for the
/// gun crew, and his death is the player's. In any other vehicle he is only along for the ride.
class Commander : public CrewMember {
public:
    static void Describe(engine::TypeBuilder<Commander>& type);

    bool AreBinocularsUp() const { return _areBinocularsUp; }
    /// The gunner has fired or lost the target.
    void HandleGunnerEngaged(bool fired);
    /// The index into `_oClockClips` of the point's direction: 0..5 down the right side and 6..11
    /// up the left.
    int ComputeClockDirection(engine::Vec3 point) const;

private:
    void OnFirstFrame() override;
    void Die() override;

    void HandleSelected(const SelectedMessage& message);
    engine::Routine Engage(engine::Ref<engine::SceneObject> object, engine::Vec3 point);
    void Disengage();
    const ClipPtr& ClassClip(const ITarget* target) const;
    void SetBinocularsUp(bool areUp);

    /// None but on the player's vehicle.
    ITargetMarker* Marker();
    void ShowMarker(const ITarget& target);
    void HideMarker();

    ObjectList _binocsObjects;
    engine::Ref<engine::AudioSource> _voiceAudioSource;
    std::vector<ClipPtr> _oClockClips;
    ClipPtr _gunnerTankClip;
    ClipPtr _gunnerVehicleClip;
    ClipPtr _gunnerInfantryClip;
    ClipPtr _gunnerBuildingClip;
    ClipPtr _gunnerSuppressionClip;

    engine::Ref<engine::SceneObject> _engagingTarget;
    engine::Ref<ITargetMarker> _targetViewModel;
    bool _areBinocularsUp = false;
    bool _hasScenarioEnded = false;
};

} // namespace Zelkova
