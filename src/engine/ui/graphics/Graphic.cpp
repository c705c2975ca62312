/*
 * Turns a graphic's settings into a cached mesh, tests rays against it and fills its batch for
 * drawing. The mesh is rebuilt on demand when the size or a setting has changed, while fading and
 * clipping are applied per batch and leave the cache alone. Masks are kept in the space of the
 * context's root, so points are converted between that space and the graphic's own.
 */
#include "engine/ui/graphics/Graphic.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Setting("color", &Graphic::_color)
        .Setting("blocksRays", &Graphic::_blocksRays)
        .Property("Color", &Graphic::GetColor, &Graphic::SetColor);
}

Rectangle& Graphic::GetRectangle() {
    if (!_rectangle) _rectangle = &Rectangle::Of(Object());
    return *_rectangle;
}

const TriangleStream& Graphic::Mesh() {
    // This must precede the check below, since a changed size marks the mesh dirty.
    Change(_builtRect, GetRectangle().LocalRect());
    if (!_isDirty) return _mesh;

    // Cleared before building, so that a mark set during the build leads to another one next time.
    _isDirty = false;
    _mesh.clear();
    BuildMesh(_mesh, _builtRect, _overrideColor.value_or(_color));
    for (MeshEffect* effect : FindAll<MeshEffect>()) {
        if (!effect->IsBeingDestroyed()) effect->ModifyMesh(_mesh);
    }
    return _mesh;
}

bool Graphic::IsSeen(const GraphicContext& context) {
    if (context.alpha <= 0.0f) return false;
    return !context.clip || context.clip->Overlaps(GetRectangle().BoundsIn(*context.root));
}

std::optional<Vec3> Graphic::Raycast(const Ray& ray, const GraphicContext& context) {
    // The readable side is seen when looking along the object's forward direction, so a ray coming
    // from behind passes through.
    const bool facesRay = Dot(ray.direction, Object().Forward()) > 0.0f;
    const Vec3 scale = Object().Scale();
    if (!_blocksRays || !context.blocksRays || !facesRay || scale.x * scale.y == 0.0f) return {};

    const std::optional<Vec3> point = GetRectangle().Intersect(ray);
    // The rectangle is tested in local space, but the mask in the root's.
    if (!point || !GetRectangle().LocalRect().Contains(Object().PointToLocal(*point))) return {};
    if (context.clip && !context.clip->Contains(context.root->PointToLocal(*point))) return {};
    return point;
}

bool Graphic::Fill(OverlayBatch& batch, const GraphicContext& context) {
    batch.vertices = Mesh();
    if (batch.vertices.empty()) return false;
    if (context.alpha < 1.0f) {
        // Fading works on a copy, or the alpha would be multiplied in again on each fill.
        _fadedMesh = _mesh;
        for (UiVertex& vertex : _fadedMesh) {
            vertex.color.a *= context.alpha;
        }
        batch.vertices = _fadedMesh;
    }
    if (context.clip) {
        const auto toLocal = [&](Vec2 point) {
            return Vec2(Object().PointToLocal(context.root->PointToWorld({point, 0.0f})));
        };
        const Vec2 a = toLocal(context.clip->min);
        const Vec2 b = toLocal(context.clip->max);
        // A mirrored object swaps the corners: at a scale of -1, an x range of 10 to 30 becomes
        // -10 to -30, so the lower and upper ends are sorted out again.
        batch.clip = Rect{glm::min(a, b), glm::max(a, b)};
    }
    batch.texture = MeshTexture();
    batch.isDistanceField = batch.texture == &GlyphAtlas::Shared().GetTexture();
    batch.model = Object().Matrix();
    return true;
}

void MeshEffect::MarkGraphicsDirty() const {
    for (Graphic* graphic : FindAll<Graphic>()) {
        graphic->MarkDirty();
    }
}

} // namespace engine
