#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "game/input/OverObjectDisposition.h"
#include "game/input/PickForOrderMessage.h"

namespace engine {
struct Material;
class MeshRenderer;
struct RaycastHit;
} // namespace engine

namespace Zelkova {

class Building;
class Gunner;
class Unit;

/// Marks the point on the ground that a move order would send the units to. The reticle shows and
/// places it.
class MoveToWorldCursor : public engine::Component {
private:
    void OnFirstFrame() override;
};

/// The player's pointer into the world: it finds out what he is pointing at, and takes the look of
/// that. It works in the late frame, so others read the frame before. Of the reticles in a scene,
/// the one that was activated last is the service.
class Reticle : public engine::Component {
public:
    using OverObjectDisposition = Zelkova::OverObjectDisposition;

    static void Describe(engine::TypeBuilder<Reticle>& type);

    /// The enabled one, or none.
    static Reticle* ActiveInstance() { return _activeInstance; }

    /// Where the ray starts: the main camera or the controller's pointer.
    engine::SceneObject* TransformRoot() const { return _transformRoot; }
    void SetTransformRoot(engine::SceneObject* root) { _transformRoot = root; }

    /// The last point that the ray hit; it stays while the ray goes into the sky.
    engine::Vec3 AimPosition() const { return _aimPosition; }
    /// The unit under the ray, or none.
    engine::SceneObject* OverObject() const { return _overObject; }
    OverObjectDisposition OverDisposition() const { return _overDisposition; }

    /// Puts it on the first thing along the ray, at a size that looks the same from any distance.
    void Position(engine::Vec3 origin, engine::Vec3 dir);

private:
    using MaterialPtr = std::shared_ptr<const engine::Material>;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

    void ListenToBattle();
    engine::Routine FindCollaborators();
    void HandlePickForOrder(const PickForOrderMessage& message);
    void SetShown(bool isShown);

    std::optional<engine::Ray> PointingRay();
    void Place(engine::Vec3 origin, engine::Vec3 dir, const std::optional<engine::RaycastHit>& hit);
    void PointIntoWorld(const std::optional<engine::RaycastHit>& hit);
    void PointAtUnit(Unit& unit);
    void PointAtBuilding(Building& building);
    void PlaceCursor(const engine::RaycastHit& hit);
    const MaterialPtr& CurrentMaterial() const;

    static inline engine::Ref<Reticle> _activeInstance;

    MaterialPtr _neutralMaterial;
    MaterialPtr _friendlyMaterial;
    MaterialPtr _enemyMaterial;
    MaterialPtr _noneMaterial;
    MaterialPtr _moveToMaterial;
    /// It follows the view; otherwise the controller's pointer carries it.
    bool _isGaze = false;
    bool _isUiOnly = false;
    float _maxDistance = 1300.0f;
    float _defaultDistance = 10.0f;

    engine::Ref<engine::SceneObject> _transformRoot;
    engine::Vec3 _aimPosition{};
    engine::Ref<engine::SceneObject> _overObject;
    OverObjectDisposition _overDisposition = OverObjectDisposition::None;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<Gunner> _devicePlayerGunner;
    engine::Ref<MoveToWorldCursor> _moveToWorldCursor;
    std::optional<Order> _pickingOrder;
    bool _isDevicePlayerDead = false;
    bool _areBinocularsActive = false;
};

} // namespace Zelkova
