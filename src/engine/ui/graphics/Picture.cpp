/*
 * Builds the meshes of pictures: a sprite that is stretched, sliced or fitted, or a panel that is
 * plain or has smooth edges. A partial fill is cut from the finished triangles, so it works alike
 * for all these shapes. The choice of texture has to match the mesh, because smooth edges take
 * their coordinates from the glyph atlas. A raw picture is a single quad with a texture or a
 * camera's picture.
 */
#include "engine/ui/graphics/Picture.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    return std::make_shared<Sprite>(Assets::Load<Texture>(path));
}

std::shared_ptr<Sprite> Sprite::FromInline(const Json& json) {
    json.AllowOnly({"texture", "border"});
    // Without a "border" the margins are read from a plain 0.
    return std::make_shared<Sprite>(Assets::FromSetting<Texture>(json["texture"]),
                                    Margins::FromJson(json.Get("border", Json(0))));
}

void Picture::Describe(TypeBuilder<Picture>& type) {
    type.Extends<Graphic>()
        .Setting("sprite", &Picture::_sprite)
        .Setting("sliced", &Picture::_isSliced)
        .Setting("keepAspect", &Picture::_keepsAspect)
        .Setting("radius", &Picture::_radius)
        .Setting("border", &Picture::_border)
        .Setting("borderColor", &Picture::_borderColor)
        .Setting("fill", &Picture::_fillMode)
        .Setting("fillAmount", &Picture::_fillAmount);
}

void Picture::SetNativeSize() {
    const Sprite* const sprite = ShownSprite();
    if (!sprite) return;
    Rectangle& rectangle = GetRectangle();
    const Vec2 anchor = (rectangle.AnchorMin() + rectangle.AnchorMax()) * 0.5f;
    // Both anchors move to their midpoint, so the parent's size no longer adds to the rectangle's:
    // anchors at 0 and 1 both become 0.5, and the size offset alone decides.
    rectangle.SetAnchors(anchor, anchor);
    rectangle.SetSizeOffset(sprite->GetTexture()->Size());
}

void Picture::BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) {
    // An empty mesh makes the graphic's `Fill` return false, so nothing is drawn.
    if (_fillAmount <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    if (ShownSprite()) {
        BuildSprite(mesh, rect, color);
    } else {
        BuildPanel(mesh, rect, color);
    }
    if (_fillAmount < 1.0f) CutToFill(mesh, rect);
}

const Texture* Picture::MeshTexture() const {
    if (const Sprite* const sprite = ShownSprite()) return sprite->GetTexture().get();
    // This asks the same question as `BuildPanel`: a rounded or bordered panel samples the atlas's
    // ramp, a plain one needs no texture.
    return HasSmoothEdges() ? &GlyphAtlas::Shared().GetTexture() : nullptr;
}

void Picture::BuildSprite(TriangleStream& mesh, const Rect& rect, Color color) const {
    const Vec2 pixels = ShownSprite()->GetTexture()->Size();
    if (_isSliced) {
        const Vec4 border(ShownSprite()->Border().low, ShownSprite()->Border().high);
        // The border is given in pixels for the place and as a share of the texture for the uvs:
        // 16 pixels of a 64 pixel texture are 0.25.
        return AppendNineSlice(mesh, rect, border, border / Vec4(pixels, pixels), color);
    }
    if (!_keepsAspect) return AppendQuad(mesh, rect, WholeTexture, color);

    // The smaller ratio makes the whole sprite fit: 200 by 100 pixels in a square of 100 units
    // scale by 0.5, so `half` is 50 by 25.
    const Vec2 half = pixels * std::min(rect.Width() / pixels.x, rect.Height() / pixels.y) * 0.5f;
    AppendQuad(mesh, {rect.Center() - half, rect.Center() + half}, WholeTexture, color);
}

void Picture::BuildPanel(TriangleStream& mesh, const Rect& rect, Color color) const {
    if (!HasSmoothEdges()) return AppendQuad(mesh, rect, WholeTexture, color);

    // The face ends under the middle of the border, so that neither shows a seam.
    const Vec2 inset(_border * 0.5f);
    // The radius shrinks with the inset so that the corners keep their centres: a radius of 12 and
    // a border of 4 give a face inset by 2 with a radius of 10. A negative result is clamped to 0
    // by the outline.
    AppendRoundedRect(mesh, {rect.min + inset, rect.max - inset}, _radius - inset.x, color);
    if (_border > 0.0f) AppendRoundedOutline(mesh, rect, _radius, _border, _borderColor);
}

void Picture::CutToFill(TriangleStream& mesh, const Rect& rect) const {
    // Holds the filled length on both axes, and the normal picks the one that counts. A width of
    // 200 filled to 0.25 from the left keeps what lies up to 50 from the left edge.
    const Vec2 filled = rect.Size() * _fillAmount;
    switch (_fillMode) {
    case FillMode::FromLeft: return KeepHalfPlane(mesh, rect.min + filled, {-1, 0});
    case FillMode::FromRight: return KeepHalfPlane(mesh, rect.max - filled, {1, 0});
    case FillMode::FromBottom: return KeepHalfPlane(mesh, rect.min + filled, {0, -1});
    case FillMode::FromTop: return KeepHalfPlane(mesh, rect.max - filled, {0, 1});
    case FillMode::Clockwise: return KeepSector(mesh, rect.Center(), _fillAmount);
    }
}

void RawPicture::Describe(TypeBuilder<RawPicture>& type) {
    type.Extends<Graphic>()
        .Setting("texture", &RawPicture::_texture)
        .Setting("camera", &RawPicture::_camera)
        .Setting("uv", &RawPicture::_uv);
}

void RawPicture::BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) {
    // The quad does not depend on the texture, so a new texture needs no rebuild.
    AppendQuad(mesh, rect, _uv, color);
}

const Texture* RawPicture::MeshTexture() const {
    // A camera takes precedence over a texture.
    return _camera ? _camera->Picture().get() : _texture.get();
}

} // namespace engine
