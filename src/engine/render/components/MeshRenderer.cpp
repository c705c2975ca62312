/*
 * Lists the renderer while it is active and gives it a material of its own only once something is
 * to change: SetTexture, and through it the picture of a camera, goes by way of OwnMaterial.
 */
#include "engine/render/components/MeshRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Setting("mesh", &MeshRenderer::_mesh)
        .Setting("material", &MeshRenderer::_material)
        .Setting("castsShadows", &MeshRenderer::_castsShadows)
        .Setting("maxDistance", &MeshRenderer::_maxDistance)
        .Setting("pictureOf", &MeshRenderer::_pictureOf);
}

Material& MeshRenderer::OwnMaterial() {
    // A copy of this object shares the material until one of the two changes it.
    const bool isShared = _material.use_count() != 1;
    // The users were counted before this lock, because the locked pointer is a user too and would
    // raise the count of an unshared material to 2. The weak pointer itself adds none.
    std::shared_ptr<Material> own = _ownMaterial.lock();
    // Without a material the count is 0, which passes for shared, so two null pointers that
    // compare equal do not end in a null reference here.
    if (own == _material && !isShared) return *own;

    own = std::make_shared<Material>();
    if (_material) {
        *own = *_material;
    } else if (_mesh && !_mesh->Parts().empty()) {
        *own = _mesh->Parts().front().material;
    }
    _ownMaterial = own;
    _material = own;
    return *own;
}

void MeshRenderer::SetTexture(std::shared_ptr<const Texture> texture) {
    OwnMaterial().texture = std::move(texture);
}

Bounds MeshRenderer::WorldBounds() const {
    return _mesh ? _mesh->GetBounds().Transformed(Object().Matrix()) : Bounds();
}

std::vector<Vec3> MeshRenderer::TriangleCorners() const {
    std::vector<Vec3> corners;
    if (!_mesh) return corners;
    for (const MeshPart& part : _mesh->Parts()) {
        for (const std::uint32_t index : part.indices) {
            // Positions stay in the mesh's own space, whereas WorldBounds applies the object's
            // matrix.
            corners.push_back(part.vertices[index].position);
        }
    }
    return corners;
}

void MeshRenderer::OnFirstFrame() {
    if (_pictureOf) SetTexture(_pictureOf->Picture());
}

void MeshRenderer::OnActivated() {
    Graphics::Get().Active().meshes.push_back(this);
}

void MeshRenderer::OnDeactivated() {
    std::erase(Graphics::Get().Active().meshes, this);
}

} // namespace engine
