/*
 * Places the aiming ring in the world, works out what it points at and picks its material to
 * match. Each late frame builds a ray, from the camera for gaze or from the controller's pointer
 * through the ring, and casts it for up to two purposes: where the ring sits and what lies under
 * it. Messages change the state that this reads, such as binoculars, an order being picked or the
 * player's death. The gunner and the ground cursor are looked up by a routine, so the frame code
 * has to work without them.
 */
#include "game/input/Reticle.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/VrPointer.h"
#include "engine/ui/widgets/Selectable.h"
#include "game/battle/Common.h"
#include "game/battle/units/Building.h"
#include "game/battle/units/Selector.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Gunner.h"
#include "game/shell/LayerManager.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;
using namespace LayerManager;

namespace {

constexpr LayerMask GroundLayers = LayerTerrainMask | LayerBuildingsMask;
/// Units are reached through their selectors, even behind trees.
constexpr LayerMask PointingLayers = GroundLayers | LayerSelectorMask;
// The ring may rest on a tree or a hull, while the pointing ray passes through the tree to a
// selector behind it.
constexpr LayerMask PlacementLayers = PointingLayers | LayerUnitsMask | LayerTreesMask;

// Size grows with distance, so the ring looks equally large near and far.
constexpr float ScalePerMetre = 0.01f;
/// Undoes the binoculars' magnification.
constexpr float BinocularsScale = 0.2f;
/// Over a panel the ring shrinks to a point between the letters of its labels, and a button's own
/// highlight shows what is pointed at.
constexpr float OverPanelScale = 0.4f;

bool IsOverUi() {
    const EventSystem* const events = EventSystem::Current();
    return events && events->IsPointerOverUi() && VrPointer::CurrentHit().object;
}

bool IsOverUsableControl() {
    const EventSystem* const events = EventSystem::Current();
    const SceneObject* const object = VrPointer::CurrentHit().object;
    if (!events || !events->IsPointerOverUi() || !object) return false;
    // The search goes upwards, so a label inside a button counts as the button.
    const auto* const control = object->FindAbove<Selectable>();
    return control && control->IsInteractable();
}

} // namespace

void MoveToWorldCursor::OnFirstFrame() {
    Services::Register(this);
}

void Reticle::Describe(TypeBuilder<Reticle>& type) {
    type.Setting("_neutralMaterial", &Reticle::_neutralMaterial)
        .Setting("_friendlyMaterial", &Reticle::_friendlyMaterial)
        .Setting("_enemyMaterial", &Reticle::_enemyMaterial)
        .Setting("_noneMaterial", &Reticle::_noneMaterial)
        .Setting("_moveToMaterial", &Reticle::_moveToMaterial)
        .Setting("_isGaze", &Reticle::_isGaze)
        .Setting("_isUiOnly", &Reticle::_isUiOnly)
        .Setting("_maxDistance", &Reticle::_maxDistance)
        .Setting("_defaultDistance", &Reticle::_defaultDistance);
}

void Reticle::Position(Vec3 origin, Vec3 dir) {
    Place(origin, dir, Physics::Raycast(origin, dir, _maxDistance, PlacementLayers));
}

void Reticle::Place(Vec3 origin, Vec3 dir, const std::optional<RaycastHit>& hit) {
    // When the ray meets nothing, the ring floats at the default distance.
    const float distance = hit ? hit->distance : _defaultDistance;
    const float magnifiedScale = _areBinocularsActive ? BinocularsScale : 1.0f;
    Object().SetPosition(origin + dir * distance);
    Object().LookAlong(dir);
    // A hit at 50 metres gives a scale of 0.5, or 0.1 through the binoculars.
    Object().SetLocalScale(Vec3(distance * ScalePerMetre * magnifiedScale));
}

void Reticle::OnCreated() {
    Services::Register(this);
    Object().SetLayer(LayerUI);
}

void Reticle::OnActivated() {
    _activeInstance = this;
    // When the controller comes and goes, two reticles take turns.
    Services::Register(this);
}

void Reticle::OnDeactivated() {
    // The other reticle may already have made itself the active one, and must not be cleared by
    // this one leaving.
    if (_activeInstance == this) _activeInstance = nullptr;
}

void Reticle::OnFirstFrame() {
    _renderer = FindBelow<MeshRenderer>(Inactive::Include);
    Messages::Subscribe<AppPauseStateMessage>(
        this, [this](const AppPauseStateMessage& message) { SetShown(!message.IsAppPaused); });
    Messages::Subscribe<FadeScreenMessage>(this, [this](const FadeScreenMessage& message) {
        if (message.Direction == FadeScreenMessage::Fade::In) SetShown(false);
    });
    if (!_isUiOnly) ListenToBattle();
    StartRoutine(FindCollaborators());
}

void Reticle::OnLateFrame() {
    const std::optional<Ray> ray = PointingRay();
    if (!ray) return;

    // Both results are cleared before each new look, so a target lasts no longer than the frame
    // that found it.
    _overObject = nullptr;
    _overDisposition = OverObjectDisposition::None;
    const bool pointsIntoWorld = !_isUiOnly && !_isDevicePlayerDead;
    const LayerMask pointingLayers = _pickingOrder ? GroundLayers : PointingLayers;
    if (_isGaze && pointsIntoWorld) {
        // The two rays set out alike, so one search of the colliders serves both.
        const auto [placement, pointing] = Physics::RaycastBoth(
            ray->origin, ray->direction, _maxDistance, {PlacementLayers, pointingLayers});
        Place(ray->origin, ray->direction, placement);
        PointIntoWorld(pointing);
    } else if (_isGaze) {
        // For a reticle of the interface alone, or after the player's death, the ring still
        // follows the gaze but picks out nothing in the world.
        Position(ray->origin, ray->direction);
    } else if (pointsIntoWorld) {
        // Without gaze the ring is not placed here; its position is an input to the ray.
        PointIntoWorld(Physics::Raycast(ray->origin, ray->direction, _maxDistance, pointingLayers));
    }
    // This comes after the look into the world, so a usable button in front of an enemy turns the
    // ring friendly.
    if (IsOverUsableControl()) _overDisposition = OverObjectDisposition::Friendly;
    // Its size was set afresh this frame, by `Place` or by the controller's pointer.
    if (IsOverUi()) Object().SetLocalScale(Object().LocalScale() * OverPanelScale);
    if (_renderer) _renderer->SetMaterial(CurrentMaterial());
}

void Reticle::ListenToBattle() {
    Messages::Subscribe<BinocularsActiveMessage>(this,
                                                 [this](const BinocularsActiveMessage& message) {
                                                     _areBinocularsActive = message.IsActive;
                                                 });
    Messages::Subscribe<DevicePlayerKilledMessage>(this, [this] { _isDevicePlayerDead = true; });
    Messages::Subscribe<PickForOrderMessage>(this, &Reticle::HandlePickForOrder);
}

Routine Reticle::FindCollaborators() {
    if (!_isUiOnly) {
        co_await NextFrame();
        const Unit* const player = Unit::DevicePlayerUnit();
        // A null gunner is a valid state: the checks below then skip the line of fire.
        _devicePlayerGunner = player ? player->FindBelow<Gunner>() : nullptr;
    }
    // The cursor registers itself on its first frame, so it has to start active and is hidden only
    // once found. Until then `PlaceCursor` does nothing.
    co_await Until([] { return Services::Find<MoveToWorldCursor>() != nullptr; });
    _moveToWorldCursor = Services::Find<MoveToWorldCursor>();
    _moveToWorldCursor->Object().SetActive(false);
}

void Reticle::HandlePickForOrder(const PickForOrderMessage& message) {
    _pickingOrder = message.IsActive ? std::optional(message.Order) : std::nullopt;
    if (!message.IsActive && _moveToWorldCursor) _moveToWorldCursor->Object().SetActive(false);
}

// Only the renderer is switched. The object stays active, so the ray and its results go on while
// the ring is hidden.
void Reticle::SetShown(bool isShown) {
    if (_renderer) _renderer->SetEnabled(isShown);
}

std::optional<Ray> Reticle::PointingRay() {
    if (!_transformRoot && _isGaze) _transformRoot = MainCameraObject();
    if (!_transformRoot && !_isGaze && VrPointer::Current()) {
        _transformRoot = &VrPointer::Current()->Object();
    }
    // The root is sought again each frame while there is none.
    if (!_transformRoot) return std::nullopt;

    const Vec3 origin = _transformRoot->Position();
    // Gaze looks straight ahead. Otherwise the direction runs from the pointer to the ring: from
    // (0, 1, 0) to (0, 1, 10) it is (0, 0, 1).
    return Ray{origin,
               _isGaze ? _transformRoot->Forward() : Normalized(Object().Position() - origin)};
}

void Reticle::PointIntoWorld(const std::optional<RaycastHit>& hit) {
    // A miss leaves `_aimPosition` at the last point that was hit.
    if (!hit) return;

    _aimPosition = hit->point;
    // Picking comes first and overrides units and buildings. The ray is then limited to the ground
    // layers, so the cursor lands on terrain or a building.
    if (_pickingOrder) {
        _overDisposition = OverObjectDisposition::MoveTo;
        PlaceCursor(*hit);
    } else if (const auto* const selector = hit->collider->Find<Selector>()) {
        // A selector without a unit yields no target, and no building is sought in its place.
        if (selector->GetUnit()) PointAtUnit(*selector->GetUnit());
    } else if (Building* const building = hit->collider->FindAbove<Building>()) {
        PointAtBuilding(*building);
    }
}

/// A house is neither friend nor foe, and is offered, as an enemy is, only where the gun reaches
/// it, and only while the reticle shows that it is: the gun's rays cost more than the rest.
void Reticle::PointAtBuilding(Building& building) {
    if (!Unit::DevicePlayerUnit() || (_renderer && !_renderer->IsEnabled())) return;
    if (_devicePlayerGunner && !_devicePlayerGunner->HasLineOfFire(building)) return;
    _overObject = &building.Object();
    _overDisposition = OverObjectDisposition::Neutral;
}

void Reticle::PointAtUnit(Unit& unit) {
    // Set before the player is looked up: with no player the unit is still reported, but the
    // disposition stays `None`.
    _overObject = &unit.Object();
    const Unit* const player = Unit::DevicePlayerUnit();
    if (!player) return;

    if (unit.ForceIndex() == player->ForceIndex()) {
        _overDisposition = OverObjectDisposition::Friendly;
    } else if (!_devicePlayerGunner || _devicePlayerGunner->HasLineOfFire(unit)) {
        _overDisposition = OverObjectDisposition::Enemy;
    } else {
        // An enemy out of the line of fire is withdrawn, so the ring looks as it does over empty
        // ground.
        _overObject = nullptr;
    }
}

void Reticle::PlaceCursor(const RaycastHit& hit) {
    if (!_moveToWorldCursor) return;
    _moveToWorldCursor->Object().SetActive(true);
    // The cursor lies flat on the surface: on level ground the normal equals the up axis and the
    // rotation is none, while on a slope it tilts to match.
    _moveToWorldCursor->Object().SetPose(hit.point, FromToRotation(Axis::Up, hit.normal));
}

const Reticle::MaterialPtr& Reticle::CurrentMaterial() const {
    switch (_overDisposition) {
    case OverObjectDisposition::Neutral: return _neutralMaterial;
    case OverObjectDisposition::Friendly: return _friendlyMaterial;
    case OverObjectDisposition::Enemy: return _enemyMaterial;
    case OverObjectDisposition::MoveTo: return _moveToMaterial;
    case OverObjectDisposition::None: break;
    }
    return _noneMaterial;
}

} // namespace Zelkova
