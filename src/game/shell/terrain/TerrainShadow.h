#pragma once

#include "engine/scene/Component.h"
#include "game/shell/display/MainCameraFollower.h"

namespace engine {
class Light;
class Mesh;
class MeshRenderer;
class Terrain;
} // namespace engine

namespace Zelkova {

/// Stands in for its parent's shadow at the lowest quality level: a small grid draped over the
/// ground. At any other level it removes its object, which is expected to be unscaled.
class TerrainShadow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TerrainShadow>& type);

    /// Makes the next shadow that starts look for its own scene's sun.
    static void Reset() { _mainLight = nullptr; }

private:
    void OnFirstFrame() override;
    void OnLateFrame() override;
    static void FindMainLight();
    void BuildMesh();
    void UpdateMesh();
    bool IsInView();

    static inline engine::Ref<engine::Light> _mainLight;
    /// The level part of the sun's direction: the lower the sun, the longer.
    static inline engine::Vec3 _shadowOffset{};

    float _worldWidth = 10.0f;
    float _worldLength = 10.0f;
    float _visibleDistance = 100.0f;
    float _heightOffset = 0.01f;
    float _shadowOffsetFactor = 1.5f;
    /// The patch starts at the object and turns away from the sun, instead of being shifted.
    bool _fixedAlignment = false;

    engine::Ref<engine::Terrain> _terrain;
    engine::Ref<engine::MeshRenderer> _renderer;
    MainCameraFollower _camera;
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vec3> _vertices;
};

} // namespace Zelkova
