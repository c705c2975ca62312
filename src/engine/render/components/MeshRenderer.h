#pragma once

#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Drawable.h"
#include "engine/scene/TriangleSource.h"

namespace engine {

class Camera;

/// Shows a mesh at its object's pose.
class MeshRenderer : public Drawable, public TriangleSource {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    /// What all parts of the mesh are drawn with; none while they keep their own materials.
    const std::shared_ptr<const Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<const Material> material) { _material = std::move(material); }
    /// Its material for changing, such as the colour or the texture offset. Nothing else shares it:
    /// it begins as a copy of what was shown.
    Material& OwnMaterial();
    void SetTexture(std::shared_ptr<const Texture> texture) override;

    bool CastsShadows() const { return _castsShadows; }
    /// Metres from the camera beyond which it is not drawn, at a level-of-detail bias of 1.
    float MaxDistance() const { return _maxDistance; }
    /// Empty without a mesh.
    Bounds WorldBounds() const;
    std::vector<Vec3> TriangleCorners() const override;

private:
    void OnFirstFrame() override;
    void OnActivated() override;
    void OnDeactivated() override;

    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<const Material> _material;
    bool _castsShadows = true;
    float _maxDistance = Infinity;
    /// A camera whose picture it shows as its texture.
    Ref<Camera> _pictureOf;
    std::weak_ptr<Material> _ownMaterial;
};

} // namespace engine
