#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"
#include "game/battle/units/ITarget.h"
#include "game/battle/units/Order.h"

#include <optional>

namespace engine {
class Collider;
class NavigationAgent;
class Rigidbody;
} // namespace engine

namespace Zelkova {

class PlatoonUnit;
class Selector;

/// The face that every tank, soldier and towed gun shows to the rest of the game: its side, its aim
/// points, its order and its place in a formation. It sits on the unit's root, beside the body.
class Unit : public engine::Component, public ITarget {
public:
    static void Describe(engine::TypeBuilder<Unit>& type);

    /// The unit that the player rides, from its first frame on; also once it is knocked out.
    static Unit* DevicePlayerUnit() { return _devicePlayerUnit; }
    static void Reset() { _devicePlayerUnit = nullptr; }

    engine::SceneObject& AimCenter() const override { return _aimCenter ? *_aimCenter : Object(); }
    engine::SceneObject& AimHigh() const override { return _aimHigh ? *_aimHigh : AimCenter(); }
    bool IsKnockedOut() const override { return _isVisiblyKnockedOut; }
    TargetClassification Classification() const override { return _classification; }
    engine::SceneObject& TargetObject() const override { return Object(); }

    /// The side, 0 or 1.
    int ForceIndex() const { return _forceIndex; }
    void SetForceIndex(int forceIndex) { _forceIndex = forceIndex; }
    int EnemyForceIndex() const { return _forceIndex == 0 ? 1 : 0; }

    bool IsDevicePlayer() const { return _isDevicePlayer; }
    bool IsDebug() const { return _isDebug; }
    /// Dug in: it does not move.
    bool IsFortified() const { return _isFortified; }
    float PreferredEngagementRange() const { return _preferredEngagementRange; }
    bool PrioritizeVehicleTargets() const { return _classification == TargetClassification::Tank; }
    /// The catalogue's record of this type of unit, or none.
    std::shared_ptr<PlatoonUnit> PlatoonUnitDefinition() const;

    /// These two are known from the first frame on, and either may be none.
    engine::Rigidbody* Body() const { return _rigidBody; }
    engine::NavigationAgent* Agent() const { return _agent; }
    engine::Vec3 Velocity() const;

    /// False for the copy of an opponent's unit, which neither thinks nor drives. Setting it back
    /// to true turns nothing on again.
    bool IsOwnedByLocalClient() const { return _isOwnedByLocalClient; }
    void SetIsOwnedByLocalClient(bool isOwned);

    Order CurrentOrder() const { return _currentOrder; }
    void SetCurrentOrder(Order order);
    engine::Vec3 CurrentOrderTargetPos() const { return _currentOrderTargetPos; }
    void SetCurrentOrderTargetPos(engine::Vec3 position) { _currentOrderTargetPos = position; }

    // Losses

    /// Takes the unit out of its formation and its squad.
    void HandleImmobilized();
    /// Takes it out of the manifest, so that nobody looks for it any more.
    void LeaveManifest();
    /// Marks it as knocked out for good and records the casualty. Its body calls this once.
    void SetVisiblyKnockedOut();

    // As a member of a formation

    Unit* FormationLeader() const { return _formationLeader; }
    /// The slot that it holds in its leader's formation.
    std::optional<int> FormationOrdinal() const { return _formationOrdinal; }
    void SetFormationOrdinal(std::optional<int> ordinal) { _formationOrdinal = ordinal; }
    void LeaveFormation();

    // As the leader of a formation

    /// Makes it the leader of exactly these units, not counting itself. All slots are vacated.
    void SetFormationMembers(const std::vector<Unit*>& members);
    void JoinFormation(Unit& member);
    void LeaveFormation(Unit& member);
    bool IsInFormation(const Unit& member) const;
    /// The empty slots, ascending.
    std::vector<int> AvailableFormationOrdinals() const;
    void UseFormationMemberOrdinal(int ordinal, Unit& member);

    // Free ground

    /// A point on the ground within 50 m on either axis, whatever `radius` says; a free one if a
    /// few tries find it.
    engine::Vec3 FindOnoccupiedPosition(engine::Vec3 nearPos, float radius = 0.0f) const;
    /// Whether a building or another unit of this side is within 3 m.
    bool IsPositionOccupiedByFriendlies(engine::Vec3 pos) const;

private:
    void OnFirstFrame() override;
    void OnDeactivated() override;

    void CreateSelector();
    void ClearFormationPlace();

    static inline engine::Ref<Unit> _devicePlayerUnit;

    int _forceIndex = 0;
    engine::Ref<engine::SceneObject> _aimCenter;
    engine::Ref<engine::SceneObject> _aimHigh;
    bool _isDevicePlayer = false;
    engine::TemplatePtr _selectorTemplate;
    TargetClassification _classification = TargetClassification::Tank;
    Order _currentOrder = Order::SecureObjective;
    engine::Vec3 _currentOrderTargetPos{};
    float _preferredEngagementRange = 400.0f;
    bool _isDebug = false;
    bool _isFortified = false;
    /// A path, because the record holds this unit's template in turn.
    std::string _platoonUnitDefinition;

    engine::Ref<engine::Rigidbody> _rigidBody;
    engine::Ref<engine::NavigationAgent> _agent;
    std::vector<engine::Ref<engine::Collider>> _unitColliders;
    /// By slot; none in an empty one.
    std::vector<engine::Ref<Unit>> _formationMemberOrdinals;
    std::vector<engine::Ref<Unit>> _formationMembers;
    engine::Ref<Unit> _formationLeader;
    std::optional<int> _formationOrdinal;
    bool _isVisiblyKnockedOut = false;
    engine::Ref<Selector> _selector;
    bool _isOwnedByLocalClient = true;
};

} // namespace Zelkova
