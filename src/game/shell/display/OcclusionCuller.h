#pragma once

#include "engine/scene/Component.h"
#include "game/shell/display/MainCameraFollower.h"

namespace engine {
class Collider;
class Drawable;
} // namespace engine

namespace Zelkova {

/// An object that is hidden while an occluder's bounding box stands between it and the camera.
class Occludee {
public:
    using Occluders = std::vector<engine::Ref<engine::Collider>>;

    /// `visualFocus` is the point that is tested. `occluders` outlives this.
    Occludee(engine::SceneObject& sceneObject, engine::SceneObject& visualFocus,
             const Occluders& occluders);

    const engine::SceneObject* Source() const { return _source; }
    bool IsCulled() const { return _isCulled; }
    void SetIsCulled(bool isCulled);
    void Occlude();

private:
    engine::Ref<engine::SceneObject> _source;
    engine::Ref<engine::SceneObject> _visualFocus;
    std::vector<engine::Ref<engine::Drawable>> _renderers;
    const Occluders& _occluders;
    MainCameraFollower _camera;
    bool _isCulled = false;
};

/// The scene's service that tests one occludee a frame against the objects tagged "Occluder".
class OcclusionCuller : public engine::Component {
public:
    void RegisterOccludee(engine::SceneObject& sceneObject, engine::SceneObject& visualFocus);
    /// Shows the object again.
    void UnregisterOccludee(const engine::SceneObject& sceneObject);

private:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

    Occludee::Occluders _occlusionColliders;
    std::vector<std::unique_ptr<Occludee>> _occludees;
    std::size_t _currentOccludeeIndex = 0;
};

} // namespace Zelkova
